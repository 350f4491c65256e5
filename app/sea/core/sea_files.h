// The exchange files of the SEA front end: what it writes for `powerflow` and `torsion`
// and what it reads back from them. Writers build the whole text; readers check every
// count, index and number before they hand anything back, so a damaged file changes
// nothing.
#pragma once

#include "app/sea/core/sea_tables.h"

#include <string>
#include <string_view>
#include <vector>

struct SeaJunction;

namespace sea_core {

// "%f", or "%e" for a value below 1e-3 in magnitude (not 0), which "%f" would cut to
// a few digits or to 0.
std::string fixed_or_exp(double v);

// ---- "powerflow.inp" ---------------------------------------------------------------------------
struct SubsystemFile {
    float frequency = 0, density = 0, sound_speed = 0;
    int n = 0;
    int type[kMaxSubsystems] = {};
    float data[kLines][kMaxSubsystems] = {};
};
std::string write_subsystem_file(const SubsystemFile& f);
// False with a message when the file is not one the page can take (N 1 to 50, types 1 to
// 25, 38 lines of N finite numbers). Line 14 of a sandwich type comes back as 1.1 or 2.1.
bool read_subsystem_file(std::string_view text, SubsystemFile& f, std::string& err);
// The four head values (frequency, N, density, sound speed); false when they do not read.
bool read_subsystem_head(std::string_view text, float& frequency, int& n, float& density, float& sound_speed);

// ---- beam sections -----------------------------------------------------------------------------
std::string write_torsion_input(const float input[kSections][4]);
// The first section whose dimensions no beam can have, as a sentence naming the section
// and the dimension ("" when all nine are real sections): the torsion program would stop
// at it.
std::string beam_section_refusal(const float input[kSections][4]);
// Nine lines of the section number and five results.
bool read_torsion_output(std::string_view text, float output[kSections][5], std::string& err);

// ---- "powerflowcoupl.inp" -------------------------------------------------------------------
std::string write_junction_file(const SeaJunction* junctions, int n);
// False with a message unless the count is 1 to 50, each type one of the list, group counts
// 1 to 6, subsystems and flexible subsystems 0 to 50 and every number finite.
bool read_junction_file(std::string_view text, SeaJunction* junctions, int& n, std::string& err);

// ---- "SEApage5.INP" ----------------------------------------------------------------------------
std::string write_options_file(float frequency, float bandwidth, int invert, int passes);

// ---- the solver's results ----------------------------------------------------------------------
// A real field as the solver writes it: a number, Infinity, -Infinity or NaN.
bool parse_solver_real(std::string_view token, double& v);
// The text a cell shows for a solver value ("Infinity" and so on for what is not finite).
std::string solver_value_text(double v);

struct ErrorReport {
    int inversion = 999;
    double condition = 0, bandwidth_hz = 0;
    std::vector<std::string> subsystem_lines, junction_lines;
};
bool read_error_report(std::string_view text, ErrorReport& r, std::string& err);
// The item a list shows for an error line: a leading "Error:" goes.
std::string error_item(const std::string& line);

struct SubsystemEntry {
    int number = 0, type = 0;
    std::string name;
};
struct DataLine {
    double value = 0;
    int subsystem = 0, line = 0;
    std::string label;
};
struct SubsystemData {
    std::vector<SubsystemEntry> subsystems;
    std::vector<std::vector<DataLine>> blocks;  // one per subsystem, each ending at line 100
};
bool read_subsystem_data(std::string_view text, SubsystemData& d, std::string& err);

struct JunctionRow {
    int junction = 0, group = 0, type = 0, variant = 0;
    int sub[5] = {};
    double clf1 = 0, clf2 = 0, tau = 0, tl = 0;
};
constexpr int kMaxJunctionRows = 500;
bool read_junction_results(std::string_view text, std::vector<JunctionRow>& rows, std::string& err);

struct ResultRow {
    int subsystem = 0;
    long long modes = 0;
    double msv = 0, velocity_level = 0, msp = 0, spl = 0;
};
bool read_results(std::string_view text, std::vector<ResultRow>& rows, std::string& err);

}  // namespace sea_core
