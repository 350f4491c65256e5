// Combustion noise of a gas turbine: sound power spectrum from the combustor's mass flow,
// gas state and temperature rise.
#pragma once

#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace rotorburn {

inline constexpr int n_third = 27; // one-third octaves 25 Hz to 10 kHz
inline constexpr int n_oct = 9;    // octaves 31.5 Hz to 8 kHz
inline constexpr double r_gas = 8.314;

extern const double third[n_third];
extern const double thirda[n_third];
extern const double octa[n_oct];

// The input file's nine values in their order; `tu` in degrees C as read.
struct BurnInput {
    double mf = 0, pu = 0, p0 = 0, tu = 0, su = 0, dtc = 0, dtref = 0, gamma = 0, mw = 0;
};

struct BurnResult {
    double tut = 0, put = 0;    // total temperature (K) and pressure (Pa) of the flow
    double oalw = 0, oalwa = 0; // overall and A-weighted overall sound power level, dB
    double lwoct[n_oct] = {}, lwocta[n_oct] = {};
    double lwthird[n_third] = {}, lwthirda[n_third] = {};
};

// Parses the input file's text. Returns false with a message naming the faulty value.
bool parse_input(std::string_view text, BurnInput &in, std::string &error);

BurnResult compute(const BurnInput &in);

// The result file's text: 2E14.6, then 9E12.4 twice and 27E12.4 twice.
std::string format_result(const BurnResult &r);

// One run in `dir`: replaces "rotorburn.OUT" from "rotorburn.INP". Failures go to `err`
// and give a non-zero status with no result file left behind.
int run(const std::filesystem::path &dir, std::ostream &err);

} // namespace rotorburn
