// Impedances and conversions shared by the point junctions of beams.
#pragma once

#include "junction.h"

namespace powerflow {

// Point impedances of a semi-infinite beam ending at the junction.
Complex beam_axial_force_impedance(const Model& m, int s);
Complex beam_bending_force_impedance(const Model& m, int s);
Complex beam_bending_moment_impedance(const Model& m, int s);

// Coupling loss factors of the pairs of a point junction from the symmetric
// transmission coefficients: clf(a,b) = tau / (w n_a), clf(b,a) by reciprocity.
void point_clf_from_tau(Model& m, int a, int b);

}  // namespace powerflow

namespace powerflow {

// Torsional point impedance of a semi-infinite beam: rho I cL.
Complex beam_torsion_impedance(const Model& m, int s);

// Plate thickness: the two skins and the core of a sandwich plate.
double plate_thickness(const Model& m, int s);

// Point force impedance of a plate, coef sqrt(m'' D) (8 infinite, 3.5 edge).
Complex plate_point_force_impedance(const Model& m, int s, double coef);

// The thick-plate point impedance (G cS / (scale w^2)) / (X + iY), with d the
// contact dimension; the thin value z when the plate is not thick (h <= 0.8 cS / f).
Complex thick_plate_force_impedance(const Model& m, int s, double h, double d, double scale, Complex z);

// Moment impedance of a plate edge for a moment of arm b: 10.6 pi f m'' / (kB^4 (1 + (1.46 Lg)^2)),
// imaginary component 1.46 Lg times it, Lg = ln(0.89 kB b / 2).
Complex plate_edge_moment_impedance(const Model& m, int s, double b);

// In-plane point impedance of a plate loaded over a width b:
// Re = b^2 k m'', Im = -Re cL / (pi f b) (k = pi f at an edge, w inside).
Complex plate_in_plane_point_impedance(const Model& m, int s, double b, double k, double mass);

// A user coupling loss factor of a point pair: clf(a,b) = eta exactly, the
// reverse by reciprocity, tau = eta w n_a.
void set_user_point_clf(Model& m, int a, int b, double eta);

// 4 Re a Re b / ((Re a + Re b)^2 + (Im a + Im b + extra)^2).
double pair_term(Complex a, Complex b, double extra);

// A spring of stiffness k in series when the connector sits at position p.
void spring_at(const Model& m, int j, int g, int p, Complex& z, bool rotational);

// A joint of two positions carrying force and moment: keeps both impedance
// sums and returns the force term plus, unless the joint is pinned, the moment
// term, at most 1. extra_f and extra_m as in pair_term.
double force_moment_tau(Model& m, int j, const Complex* zf, const Complex* zm, double extra_f, double extra_m);

// A beam contact dimension left unset in group (j, g) is marked and replaced by `fallback`.
void default_beam_dimension(Model& m, int j, int g, float fallback);

// Beams ending at one point of a plate (types 6 and 7): the groups share the
// point, so per case (1 axial force, 2 in-plane force, 3 moment) the beams add
// up and the plate enters its sum once.
struct SharedPoint {
  Complex force, in_plane, moment;
  bool plate_added[4] = {};
  int beam[kG] = {}, plate[kG] = {};  // subsystems of each group, 0 when it was skipped
  void add(int c, Complex z_beam, Complex z_plate);
};

// Keeps the sums of a shared point and couples each of its groups: a user value
// as given, otherwise the transmission through the sum of the group's case.
void couple_shared_point(Model& m, int j, const SharedPoint& sp);

}  // namespace powerflow
