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
