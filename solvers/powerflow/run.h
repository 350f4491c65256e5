// One run of the SEA solver in a working directory.
#pragma once

#include <string>

#include "model.h"
#include "outputs.h"

namespace powerflow {

// Reads the three input files of `dir`, computes and writes the nine output
// files there. Returns 0, or non-zero with a message when an input file is
// missing or unreadable or an output cannot be written (the outputs are then
// left empty).
int run_powerflow(const std::string& dir, std::string& message);

// The computing stages on a model whose input files have been parsed.
void compute(Model& m, Outputs& o);

}  // namespace powerflow
