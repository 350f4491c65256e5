#pragma once

// Panel 28 as the equipment types use it: control numbers and the small steps every
// set-up and computation repeats. Everything works on `calculator_panel`.

#include <initializer_list>
#include <string>
#include <vector>

namespace est {

// Rings and switches.
enum {
    TYPE_RING = 78,
    KIND_RING = 67,
    RING_66 = 66,
    RING_77 = 77,
    RING_68 = 68,
    RING_69 = 69,
    RING_70 = 70,
    RING_72 = 72,
    RING_76 = 76,
    RING_75 = 75,
    RING_74 = 74,
    RING_71 = 71,
    RING_73 = 73,
    SWITCH_124 = 124,
    CAPTION_154 = 154,
    GRAPH = 80,
    CURSOR_SWITCH = 25,
    AREA_CAPTION = 128,
};

// The 23 numeric inputs, in the frame's order.
constexpr int kInputs[23] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95, 94,
                             93,  92,  91,  90,  87, 89, 88, 86, 84, 85, 102};
// The scalar results and their captions.
constexpr int kResults[14] = {118, 113, 112, 111, 110, 104, 105, 106, 107, 109, 117, 114, 116, 115};
constexpr int kCaptions[6] = {149, 145, 146, 147, 148, 150};

// Result rows 1 to 6 (index 0 to 5): radio button, caption and the nine band controls.
constexpr int kRowRadio[6] = {123, 122, 121, 120, 108, 98};
constexpr int kRowCaption[6] = {137, 135, 136, 141, 140, 139};
constexpr int kRowBands[6][9] = {
    {62, 63, 79, 65, 64, 61, 60, 59, 58}, {53, 54, 57, 56, 55, 52, 51, 50, 49},
    {44, 45, 48, 47, 46, 43, 42, 41, 40}, {34, 35, 39, 38, 36, 33, 32, 31, 17},
    {26, 27, 37, 30, 29, 24, 23, 22, 9},  {18, 19, 28, 21, 20, 16, 15, 14, 8},
};

// ---- reading ----------------------------------------------------------------------------
float value(int control);
int ring(int control);

// ---- laying out -----------------------------------------------------------------------------
void show(int control, bool visible = true);
void hide(int control);
void dim(int control, bool dimmed = true);
void label(int control, const char* text);
void text(int control, const char* text);
// Fills a ring with items valued 0, 1, 2, ... and shows it.
void fill_ring(int control, const char* caption, std::initializer_list<const char*> items);
// Fills a ring with items valued first, first + 1, ...
void fill_ring_from(int control, const char* caption, int first, std::initializer_list<const char*> items);
struct Item {
    const char* text;
    int value;
};
// Fills a ring with items of their own values (list order need not follow the values).
void fill_ring_items(int control, const char* caption, std::initializer_list<Item> items);
// Selects the item of a ring valued v when the ring offers it; false when it does not.
bool select(int control, int v);
// A numeric input: shown, labelled, its decimals and its default value.
void input(int control, const char* caption, int decimals, double value);
// A scalar result: shown, labelled, its decimals and a placeholder value.
void result(int control, const char* caption, int decimals, double value = 750);
void set(int control, double v);
// Shows the caption of the result area (128).
void area_caption(const char* caption);
// The y-axis title of graph 80.
void axis_title(const char* title);
// Typed (black, editable) or computed (blue indicator) style of a numeric control.
void typed_style(int control);
void computed_style(int control);

// ---- result rows (row 1 to 6) ----------------------------------------------------------------
void show_row(int row, const char* caption);
void hide_row(int row);
void row_caption(int row, const char* caption);
// Writes nine octave values into a row; row 1 is also kept in `res_oct`.
void set_row(int row, const float* values);

// The gas ring 72 with the constants panel's gas list (0 the user-defined gas), showing it.
void fill_gas_ring();
// The gas of ring 72: a listed gas writes its molar mass and ratio of specific heats into
// the two controls (computed style); the user-defined gas reads them (input style). False,
// after its one "Unreasonable Input", for a molar mass of 0 or less or a ratio of specific
// heats of 1 or less.
bool read_gas(int molar_control, int gamma_control, double& molar_mass, double& gamma);

// Octave types: row 1 the bands (kept in `res_oct`), row 2 their A-weighted bands (kept in
// `est_oct_a`).
void octave_rows(const float* bands, const float* a_bands);

// ---- input checks --------------------------------------------------------------------------------
// True when every listed control holds a value above 0; otherwise shows
// "Unreasonable Input" "<caption> cannot be less than or equal to 0" for the first that
// does not.
bool positive(std::initializer_list<int> controls);
// The one "Unreasonable Input" message of a value no equipment can have; false, so that a
// check reads `return refuse(...)` and nothing is computed from the value.
bool refuse(const std::string& why);
// The upstream and downstream pressures (MPa) of controls `up` and `down`, converted to Pa;
// false after the one refusal of a pressure of 0 or less (`positive`), then of a downstream
// pressure not below the upstream one.
bool read_pressures(int up, int down, double& p1, double& p2);
// True when the temperature (degrees C) of `control` is above -273; otherwise shows
// "<caption> must be above -273 degrees C".
bool above_absolute_zero(int control);
// True for a ratio of specific heats above 1 (the jet and wall formulas divide by
// gamma - 1); otherwise shows "Ratio of specific heats must be greater than 1".
bool gamma_above_one(double gamma);

// ---- calculation programs ----------------------------------------------------------------------
// Writes `input` into `in_file`, deletes `out_file` (a failed run must not show an earlier
// run's results), starts functions/<program>, waits for it and reads `out_file` whole.
// False after an "Error" message naming the file that failed (`what` names the program).
bool run_program(const char* program, const char* what, const char* in_file, const std::string& input,
                 const char* out_file, std::string& output);
// The message for an output file that holds too few numbers.
void program_output_unreadable(const char* what, const char* out_file);

// ---- plotting ---------------------------------------------------------------------------------------
// One row a type offers as a curve: its values (9 octaves or 27 one-third octaves) and
// the graph's y-axis title.
struct Curve {
    int row;
    const float* values;
    int count;
    const char* axis;
    int first = 0;  // an octave curve drawn from this band on (the bands below are not valid)
    int end = -1;   // ... and up to this band (exclusive; -1: all)
};
// Plots the chosen row's curve and keeps it in the figure history. A chosen row that the
// type does not offer selects row 1 instead.
void plot(std::initializer_list<Curve> curves);
void plot(const std::vector<Curve>& curves);

}  // namespace est
