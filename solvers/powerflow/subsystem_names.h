#pragma once

#include <string>

namespace powerflow {

// The name the solver prints for a subsystem type, with its leading blank.
std::string subsystem_type_name(int type);

}  // namespace powerflow
