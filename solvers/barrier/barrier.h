// The path table of one or two thin outdoor barriers between a source and a receiver over
// stepped ground, with straight or refracted rays: what functions/barrier computes from
// "barrier.inp" into "barrier.out". The files and the rules are described in main.cpp.
#pragma once

#include <array>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <string_view>

namespace barrier {

inline constexpr const char *kInputName = "barrier.inp";
inline constexpr const char *kOutputName = "barrier.out";

// Fresnel number of a path that does not exist.
inline constexpr double kAbsent = 9999.0;

inline constexpr int kRows = 9;
inline constexpr int kColumns = 11;
inline constexpr int kInts = 34;

// Columns of a path row.
enum Column {
    col_length = 0,    // L over the edge(s)
    col_direct = 1,    // d, source (or image) to receiver (or image)
    col_fresnel = 2,   // N at 1 kHz
    col_angle = 3,     // grazing angle (degrees)
    col_angle2 = 4,    // row 4: receiver-side angle; rows 0, 7, 8: side code
    col_a = 5,         // source to first edge point
    col_b = 6,         // last edge point to receiver
    col_src_leg1 = 7,  // source-side reflection: source to point
    col_src_leg2 = 8,  // ... point to edge; row 1: N2
    col_rec_leg1 = 9,  // receiver-side reflection: edge to point
    col_rec_leg2 = 10, // ... point to receiver
};

// Side codes of a reflection point, as the path rows carry them.
enum Side { side_source = 1, side_receiver = 2, side_between = 3 };

// Entries of the integer line that the caller reads.
inline constexpr int kIntRow0Side = 31;   // 0 source side, 1 receiver side, 2 between
inline constexpr int kIntNoBarrier = 33;  // -1 when no barrier lies between source and receiver

struct Point {
    double x = 0, y = 0, z = 0, ground = 0;
};

enum PointIndex { pt_source = 0, pt_receiver, pt_b1, pt_b2, pt_b3, pt_b4 };

struct Input {
    int bar_type = 1;  // 1 one barrier, otherwise a second edge line B3-B4
    int option = 0;    // 1: the paths around the ends
    int ray_code = 0;  // 0 straight, 1 power-law wind profile, 2 logarithmic, 3 plane wave
    double roughness = 0.03;  // z0 (m)
    std::array<Point, 6> points{};
    double c = 343.0;         // speed of sound (m/s)
    double temp_c = 20.0;     // air temperature (degrees C)
    double dtdz = 0.0;        // vertical temperature gradient (K/m)
    double wind = 0.0;        // wind speed at the reference height (m/s)
    double exponent = 0.0;    // power-law exponent
    double ref_height = 10.0; // reference height of the wind speed (m)
};

struct Row {
    int code = 0;
    std::array<double, kColumns> col{};
    std::string text;
};

struct Output {
    int flag = 0;  // 1 when a ground-reflected row could not be formed
    std::array<double, 3> vals{};
    std::array<int, kInts> ints{};
    std::array<Row, kRows> rows{};
};

// Reads the eight lines of "barrier.inp" and checks that the rules can use them; false with a
// message in `err` otherwise.
bool parse_input(std::string_view text, Input &in, std::string &err);

// Sound-speed gradient (1/s) at the mean height of source and receiver above their grounds,
// for ray codes 1 and 2; 0 for the others.
double sound_speed_gradient(const Input &in);

Output compute(const Input &in);

// The text of "barrier.out"; false (with `err`) when a value is not finite.
bool format_output(const Output &out, std::string &text, std::string &err);

// A whole run without files: the text of "barrier.inp" in, the text of "barrier.out" out; the
// calculators that need a table for every one of hundreds of pairs call it in their own
// process. False with the refusal in `err` (and `output` empty).
bool solve(std::string_view input, std::string &output, std::string &err);

// A whole run in `dir`: the old output removed, the input read, the table written. Returns 0,
// or 1 with one line on `err` and no output file.
int run(const std::filesystem::path &dir, std::ostream &err);

} // namespace barrier
