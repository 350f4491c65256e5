// Stationary loudness of a sound from its one-third-octave band levels, by the
// Zwicker method of ISO 532-1:2017, and the program around it that the loudness
// calculator starts ("ISO_532-1 Stationary_Levels F|D <level file>").
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace iso532 {

// Bands 25 Hz to 12.5 kHz.
inline constexpr int kThirdBands = 28;
// Approximated critical bands that carry a main loudness.
inline constexpr int kCriticalBands = 20;
// Highest band level the method is defined for (top of the low-frequency
// equal-loudness correction table).
inline constexpr double kMaxLevel = 120.0;

inline constexpr std::array<double, kThirdBands> kThirdCentre = {
    25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,  250,  315,  400,   500,
    630,  800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500};

enum class Field { free, diffuse };

using ThirdLevels = std::array<double, kThirdBands>;

struct Loudness {
    double sone = 0.0;  // total loudness N
    double phon = 0.0;  // loudness level LN
};

// Main loudness N' (sone/Bark) of the 20 approximated critical bands.
std::array<double, kCriticalBands> main_loudness(const ThirdLevels& levels, Field field);

// Total loudness: integral of the specific loudness pattern made of the main
// loudnesses and the upper slopes.
double total_loudness(const std::array<double, kCriticalBands>& main);

// LN from N: 40 + 33.22 lg N from 1 sone up, 40 (N + 0.0005)^0.35 below.
double loudness_level(double sone);

// N as the method reports it: to 0.001 sone up to 16 sone, to 0.01 sone above.
double rounded_loudness(double sone);
// LN as reported: to 0.1 phon.
double rounded_level(double phon);

// N and LN, both rounded as reported; LN is computed from the rounded N.
Loudness stationary_loudness(const ThirdLevels& levels, Field field);

// Reads the band levels of a level file: lines whose first non-blank character
// is '#' and blank lines are skipped; every other line holds one level, the
// number right of its first ':' (or the whole line when it has no ':').
// Exactly 28 finite levels up to kMaxLevel are required. On failure returns
// false and sets `error` to a message naming the line.
bool parse_levels(std::string_view text, ThirdLevels& levels, std::string& error);

// The text of "Loudness.csv": two header lines, then "label;N;LN".
std::string format_result(const Loudness& result, Field field);

// Runs the program with its arguments (without the program name) in `dir`:
// reads the level file, writes "Loudness.csv". Returns the exit status; every
// failure leaves a message on `err` and no "Loudness.csv".
int run(const std::vector<std::string>& args, const std::filesystem::path& dir, std::ostream& err);

}  // namespace iso532
