// One reflection of a point source in a plane or a vertical cylinder, per octave
// band 63 Hz to 8 kHz, for the ISO 9613-2 calculator.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace facadeloss {

inline constexpr const char* kInputName = "facadeloss.inp";
inline constexpr const char* kOutputName = "facadeloss.OUT";
inline constexpr int kBands = 8;

using Bands = std::array<double, kBands>;
struct Point {
  double x = 0, y = 0, z = 0;
};

struct Input {
  int plcy = 1;  // 1 plane, otherwise cylinder
  double cspeed = 340;
  Bands dindex{};  // directivity of the reflected contribution (dB)
  Point source;
  Point receiver;
  double zrg = 0;   // ground under the receiver; enters no result
  Bands soundabs{};  // plane only
  Point p1, p2, p3;  // plane corners; P2 and P3 adjacent to P1
  double dcyl = 0, xc = 0, yc = 0, zt = 0;  // cylinder
};

struct Result {
  std::array<int, 4> iflag{};
  Point point;  // reflection point (cylinder: axis point at the reflection height)
  double rs = 0, rr = 0, theta = 0;
  Bands aref{};
  Bands soundabs{};  // cylinder: the computed coefficients
  bool cylinder = false;
};

bool parse_input(std::string_view text, Input& in, std::string& err);
Result compute(const Input& in);
std::string format_output(const Result& r);
// A whole run without files: the text of "facadeloss.inp" in, the text of "facadeloss.OUT"
// out, for the calculator that needs one for every source-receiver pair. False with the
// refusal in `err`.
bool solve(std::string_view input, std::string& output, std::string& err);
int run(const std::filesystem::path& dir, std::string& err);

}  // namespace facadeloss
