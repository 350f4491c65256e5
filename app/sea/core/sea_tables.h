// Tables of the SEA front end (calculator 96): subsystem types, the labels and option
// lists of the subsystem page by type, the data lines 30 to 43 that depend on the chosen
// options, and the junction page set up by junction type. Pure data and functions.
#pragma once

#include <string>
#include <vector>

namespace sea_core {

constexpr int kMaxSubsystems = 50;
constexpr int kMaxJunctions = 50;
constexpr int kMaxGroups = 6;
constexpr int kLines = 38;  // data lines 6 to 43
constexpr int kFirstLine = 6;
constexpr int kLastLine = 43;
constexpr int kTypes = 25;

// Index of data line k (6 to 43) in a column of 38 values.
constexpr int row(int line) { return line - kFirstLine; }

// The solver's name of subsystem type 1 to 25 ("" outside).
const char* type_name(int type);
bool fluid_type(int type);  // 14 to 17
bool sandwich_type(int type);  // 12, 23, 24, 25

// The text written after the values of data line k in the subsystem file.
const char* row_label(int line);
// The page-1 control of data line k (6 to 43), and back (0 when none).
int line_control(int line);
int control_line(int control);

// ---- subsystem page by type ---------------------------------------------------------------
extern const char* const kNoData;  // "No data to be entered by user"
// Label of data line 6 to 29 for subsystem type 1 to 25 (kNoData when the type has no use
// for it, and for a type outside 1 to 25).
const char* line_label(int type, int line);
bool line_used(int type, int line);

struct Item {
    std::string label;
    double value = 0;
};
// Lines whose control is an option list: 14, 15, 16, 17, 19, 20, 22, 23, 24, 25.
bool option_line(int line);
// The items the option list of `line` offers for `type` (empty when none).
std::vector<Item> option_items(int type, int line);

// Buttons and line 43 by type: the material list (control 2), the subsystem gas (7), the
// beam-section page (6).
struct TypeButtons {
    bool material = false, gas = false, beam_page = false, line43 = false;
};
TypeButtons type_buttons(int type);

// What the options of a subsystem make of data lines 30 to 43: which are shown, the labels
// of lines 30 and 31 when line 19 asks for measured data, and the values that hidden lines
// take. `values` is the column of 38 values (index row(k)), changed in place; `used(k)` is
// line_used for lines 6 to 29.
struct DependentLines {
    bool shown[kLines] = {};         // by row(k); lines 31 to 42 only
    std::string label30, label31;    // empty: the resource labels
};
DependentLines dependent_lines(int type, float values[kLines]);

// ---- beam sections ---------------------------------------------------------------------------
constexpr int kSections = 9;
extern const float kInitialSectionInput[kSections][4];
// What `torsion` gives for the initial dimensions.
extern const float kInitialSectionOutput[kSections][5];

// ---- junction page by junction type --------------------------------------------------------
// Junction types in the order of the type list: 1 to 12, 20 to 24, 31 to 36, 40.
const std::vector<int>& junction_types();
bool junction_type_valid(int type);
// "1 - two like beams joined at a point" and so on ("" outside).
std::string junction_type_label(int type);
// What the picture positions of a type are.
const char* junction_positions(int type);
int group_limit(int type);  // upper limit of the group count
// Items of the coupling method list and whether the list is live for the type.
std::vector<Item> clf_method_items(int type, bool& enabled);
// Positions 1 to 5 that take a subsystem (the others hold only "0").
void enabled_positions(int type, bool enabled[5]);

}  // namespace sea_core
