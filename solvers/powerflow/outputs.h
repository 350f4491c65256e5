// The nine output files of a run, built in memory and written at the end.
#pragma once

#include <string>

#include "model.h"

namespace powerflow {

struct Outputs {
  std::string report;            // "powerflow.OUT"
  std::string subsysdat;         // "Subsysdat.txt"
  std::string junctiondat;       // "Junctiondat.txt"
  std::string searesults;        // "SEAresults.txt"
  std::string errordata;         // "Errordata.txt"
  std::string clf;               // "CLF.txt"
  std::string tloss;             // "TLOSS.txt"
  std::string junction_results;  // "Junction_results.txt"
  std::string responses;         // "SEA_responses.txt"
};

// The file names in the order they are prepared, and their buffers.
constexpr int kOutputCount = 9;
extern const char* const kOutputNames[kOutputCount];
std::string* output_buffer(Outputs& o, int k);

// Power-balance solution with its refinement passes; writes the pass blocks.
void solve_power_balance(Model& m, std::string& report);

// Modes in band for the results (band edges by the relative bandwidth).
void results_modes_in_band(Model& m);
void response_quantities(Model& m);
std::string errordata_text(Model& m);
std::string searesults_text(const Model& m);
std::string responses_text(const Model& m);
std::string subsysdat_text(Model& m);

// First junction pass: duplicate check and the transmission coefficient matrix.
void junction_results_first_pass(Model& m);
// Second pass: fills the three junction files.
void junction_results_second_pass(Model& m, Outputs& o);
// Transmission coefficient of pair (a, b) of group (j, g).
double junction_pair_tau(const Model& m, int j, int g, int a, int b);

void report_results_section(Model& m, std::string& report);
std::string clf_text(const Model& m);

// One report row: the values as E11.3 fields followed by the label.
void append_row(std::string& s, const float* values, int n, const std::string& label);
void append_row(std::string& s, const double* values, int n, const std::string& label);

}  // namespace powerflow
