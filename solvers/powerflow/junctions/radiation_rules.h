// Radiation efficiencies of the part of a plate that faces an acoustic space,
// and the non-resonant transmission of a partition.
#pragma once

#include "model.h"

namespace powerflow {

struct PlateRadiation {
  double plane = 0;       // plane-wave excitation
  double lyon = 0;        // into a room
  double fahy = 0;        // into a room
  double maidanik = 0;    // into a narrow cavity
  double leppington = 0;  // into a narrow cavity
  double craik = 0;       // into a narrow cavity
};

// Effective area of a plate behind a wall of area w: min(w, S) when w > 1e-6.
double effective_wall_area(const Model& m, int plate, double wall);

// The efficiencies of plate s (capped at 3) for the effective area ae; c1 is
// the sound speed of the space it faces.
PlateRadiation plate_radiation(const Model& m, int s, double ae, double c1);

// Non-resonant transmission coefficient of a partition of surface mass M and
// area A into fluid 1; f1, fc the first mode and critical frequencies.
double nonresonant_tau(const Model& m, double M, double A, double rho1, double c1, double k1, double f1,
                       double fc, int method);


}  // namespace powerflow
