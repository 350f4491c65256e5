// A bending plate radiating into a duct or a room.
#include "junction_types.h"
#include "radiation_rules.h"
#include "radiation_coupling.h"

namespace powerflow {

void junction_type31(Model& m, int j) { plate_to_space(m, j, 31); }

}  // namespace powerflow
