#pragma once

#include "model.h"

namespace powerflow {

// Junction types 31 and 32: a plate (position 2) coupled to the space at position 1.
void plate_to_space(Model& m, int j, int type);

// Whether a subsystem type can radiate as a bending plate in these junctions.
bool radiating_plate_type(int t);

}  // namespace powerflow
