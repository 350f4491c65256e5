// A bending plate radiating into the narrow cavity of a double wall.
#include "junction_types.h"
#include "radiation_coupling.h"

namespace powerflow {

void junction_type32(Model& m, int j) { plate_to_space(m, j, 32); }

}  // namespace powerflow
