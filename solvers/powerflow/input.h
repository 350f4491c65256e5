// Reading the solver's three input files (list-directed, one record per read)
// with the checks made while reading.
#pragma once

#include <string>
#include <string_view>

#include "model.h"

namespace powerflow {

constexpr int kMaxIterations = 100;

// The file of `dir` whose name equals `name` ignoring case (the exact spelling
// first); empty when there is none.
std::string find_input_file(const std::string& dir, const std::string& name);

// Each parser fills the model from the text of one file and returns false, with
// a message, when a value cannot be read as a number of the required kind.
bool parse_subsystem_file(Model& m, std::string_view text, std::string& error);
bool parse_junction_file(Model& m, std::string_view text, std::string& error);
bool parse_options_file(Model& m, std::string_view text, std::string& error);

// Reads a whole file; false when it cannot be opened.
bool read_text_file(const std::string& path, std::string& text);

}  // namespace powerflow
