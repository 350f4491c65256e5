// One operation per junction type, each in its own file.
#pragma once

#include "model.h"

namespace powerflow {

void junction_type3(Model& m, int j);   // point junction of three beams
void junction_type23(Model& m, int j);  // line junction of three plates

}  // namespace powerflow
