#pragma once

// Four-pole muffler model of calculator 59 and its exchange files with the solver
// `transfermat`: the input file the calculator writes and reads back, the five result
// files it reads, the narrow-band plot range and the gas constants of an element.
// Readers bound every count and index they take from a file and refuse the whole file
// otherwise; a value the solver could not compute (its 1e10 sentinel, or any value that
// is not finite) comes back as NaN, "not computed".

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace reactive::fourpole {

constexpr int kMaxElements = 200;
constexpr int kMaxParams = 13;
constexpr int kMaxPoints = 10000;
constexpr int kTypes = 15;  // element types the solver computes
constexpr int kThirds = 27;  // one-third octaves 12.5 Hz to 5 kHz
constexpr int kOctaves = 9;  // octaves 16 Hz to 4 kHz

// Parameter count of element types 1 to 16 (index 0 unused); type 16 exists in the
// table only.
extern const int kParamCount[17];
int param_count(int type);  // 0 outside 1..16

// Whether parameter j (1..13) of an element of `type` is dimmed and held at 0: those
// beyond the type's count, and parameter 3 except for types 6 and 7.
bool param_dimmed(int type, int j);
// The label of parameter j (1..13) for an element of `type`, with its unit.
std::string param_label(int type, int j);

// ---- "transfermat.inp" ----------------------------------------------------------------------

struct InputHeader {
    int n_elements = 3;
    float rho = 1.206f, c = 342.9f, mach = 0;
    float d_inlet = 0.027f, d_tail = 0.027f, l_ref = 0.51f;
    float zs_re = 1e5f, zs_im = 0;
    float n_points = 2000;  // written as a real, read back truncated
    float f_single = 500;
    int anechoic_source = 0, anechoic_outlet = 0;
};

struct ElementRow {
    int type = 1;
    int count = 5;  // parameters on the line (the type's count when written)
    std::array<float, kMaxParams> p{};
};

struct InputFile {
    InputHeader h;
    std::vector<ElementRow> elements;
};

// The text of the input file: the header line, then one line per element with the
// type's parameter count from the table.
std::string format_input(const InputFile& f);
// Reads an input file. False, with a one-line reason, unless it holds 1 to 200 elements
// of types 1 to 15 with at most 13 parameters each and 1 to 10000 points, every value a
// finite number.
bool parse_input(std::string_view text, InputFile& f, std::string& error);

// One element line "type count p1 p2 ...": a type of 1 to 15 and a count of 0 to 13, then
// the parameters, every one a finite number. With `table_count` the type's own count is
// read whatever count the line holds (values after them are not looked at); otherwise the
// line's count, and nothing may follow.
bool parse_element_line(std::string_view line, bool table_count, ElementRow& e, std::string& error);

// ---- result files ------------------------------------------------------------------------------

struct LengthRow {
    int element = 0;
    float la = 0, lb = 0, lc = 0;
};

struct OutResult {
    float f_limit = 0, t_round_trip = 0;
    int points_flag = 0, elements_flag = 0;
    std::vector<LengthRow> lengths;
    float f1 = 0, tl1 = 0, il1 = 0;    // the single frequency
    std::vector<float> freq, tl, il;  // the narrow-band points
};

// "transfermat.out" of a model of `n_elements` elements and `n_points` points: the header,
// at most one length line per element, then exactly n_points + 1 frequency lines.
bool parse_out(std::string_view text, int n_points, int n_elements, OutResult& r, std::string& error);

struct BandRows {
    std::vector<float> centre, value;
};
// A band file of `rows` lines "centre value".
bool parse_bands(std::string_view text, int rows, BandRows& b, std::string& error);

// A value read from a result file: NaN for the solver's sentinel or anything not finite.
float result_value(double v);

// ---- narrow-band plot ---------------------------------------------------------------------------

struct PlotRange {
    int start = 0;  // index of the first plotted point
    int most = 0;   // points available from there
    int count = 0;  // points plotted
};
// From the start frequency f_s and the requested count: the interval that holds f_s (the
// first or last interval when f_s lies outside), the points that fit from there and the
// count lowered to them.
PlotRange plot_range(const float* freq, int n, float f_s, int requested);

// ---- gas constants of an element -----------------------------------------------------------------

struct GasIn {
    float molar_mass = 0.029f, gamma = 1.4f, sutherland = 120, mu0 = 1.827e-5f, t0 = 293.15f;
    float temp_c = 20, pressure = 101325;
};
struct GasOut {
    float c = 0, rho = 0, mu = 0;
};
// Sound speed, density and viscosity of an ideal gas (Sutherland's law for the
// viscosity). False with a reason when no value could be formed.
bool gas_constants(const GasIn& in, GasOut& out, std::string& error);

// ---- one-third-octave table ------------------------------------------------------------------------

// The spreadsheet text of the band table: a header line and 27 rows of band frequency,
// IL and TL; a value not computed leaves its cell empty.
std::string format_third_table(const float* centre, const float* il, const float* tl);

}  // namespace reactive::fourpole
