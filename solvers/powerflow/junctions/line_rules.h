// Line impedances of plate edges and the conversions of the line junctions.
#pragma once

#include "junction.h"
#include "plate_sets.h"

namespace powerflow {

// Line impedances of a semi-infinite plate edge on the junction line.
Complex plate_in_plane_impedance(const Model& m, int s);
Complex plate_bending_force_impedance(const Model& m, int s);
Complex plate_bending_moment_impedance(const Model& m, int s);

// The waves by which a subsystem takes part in a line junction: in-plane waves
// travel at c_L, bending waves at c_B with the group speed 2 c_B.
struct LineWave {
  double group = 0, phase = 0;
};
LineWave plate_wave(const Model& m, int s, bool in_plane);

// The same, also kept as the subsystem's group and trace speeds.
LineWave keep_wave(Model& m, int s, bool in_plane);

// Coupling loss factor from subsystem a, of area S_a, through a line of length L
// with transmission coefficient tau: a diffuse field of energy density e meets
// the line with the power e c_g L / pi, so eta = tau c_g L / (pi w S_a).
double line_clf(const Model& m, int a, double tau, double group_speed, double length);
// The transmission coefficient that gives eta from a.
double line_tau(const Model& m, int a, double eta, double group_speed, double length);

// Which of a and b a line pair's factor is taken from: the side with the faster
// trace speed, where waves of every angle of incidence reach the other side and
// tau stands for the angular mean; a tie takes a.
bool line_factor_from_a(double phase_a, double phase_b);

// Both orders of trans_coeff and of clf for a line pair with transmission
// coefficient tau: the factor of the faster side by the line rule, the reverse
// by reciprocity of the modal densities.
void line_pair(Model& m, int a, int b, double tau, LineWave wa, LineWave wb, double length);

// A user factor eta from a to b: clf(a, b) = eta, the reverse by reciprocity, and
// the transmission coefficient that the line rule gives for it.
void line_pair_user(Model& m, int a, int b, double eta, LineWave wa, double length);

// line_pair with the speeds that the junction kept for a and b; `from_a` takes the
// factor from a whatever the speeds (the pair of a user value).
void line_clf_from_tau(Model& m, int a, int b, double length, bool from_a = false);

}  // namespace powerflow
