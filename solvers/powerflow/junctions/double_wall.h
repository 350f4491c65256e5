#pragma once

#include "model.h"

namespace powerflow {

// The five positions of a double wall: space, leaf, cavity, leaf, space.
bool double_wall_ok(const Model& m, int j, int g);

}  // namespace powerflow
