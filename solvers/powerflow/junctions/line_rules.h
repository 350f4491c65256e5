// Line impedances of plate edges and the conversions of the line junctions.
#pragma once

#include "junction.h"
#include "plate_sets.h"

namespace powerflow {

// Line impedances of a semi-infinite plate edge on the junction line.
Complex plate_in_plane_impedance(const Model& m, int s);
Complex plate_bending_force_impedance(const Model& m, int s);
Complex plate_bending_moment_impedance(const Model& m, int s);

// Group speed of a subsystem taking part through its in-plane or bending waves.
double plate_group_speed(const Model& m, int s, bool in_plane);

// The same, also kept as the subsystem's group speed.
double keep_group_speed(Model& m, int s, bool in_plane);

// clf of both orders of the pair from the symmetric tau of the pair, with the
// junction length L: tau c_g L / (4 pi f S).
void line_clf_from_tau(Model& m, int a, int b, double length);

// Transmission coefficient that gives the coupling loss factor eta from a.
double line_tau_from_clf(const Model& m, int a, double eta, double length);

}  // namespace powerflow

namespace powerflow {

// Writes tau for both orders and the two coupling loss factors of a line pair
// with explicit group speeds: clf(a,b) = tau ca L / (4 pi f S(a)).
void line_pair(Model& m, int a, int b, double tau, double ca, double cb, double length);

// A user factor of a line pair: tau from the inverse, clf(a,b) = eta exactly.
void line_pair_user(Model& m, int a, int b, double eta, double ca, double cb, double length);

}  // namespace powerflow
