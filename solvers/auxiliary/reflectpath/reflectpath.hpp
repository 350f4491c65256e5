// Direct and ground-reflected ray paths between a point source and a receiver,
// straight and, in a linear sonic gradient, circular.
#pragma once

#include <array>
#include <filesystem>
#include <string>
#include <string_view>

namespace reflectpath {

inline constexpr const char* kInputName = "reflectpath.inp";
inline constexpr const char* kOutputName = "reflect_path.out";

struct Input {
  int jcirc = 0;  // 1: circular rays as well
  double xs = 0, ys = 0, zs = 0;
  double xr = 0, yr = 0, zr = 0, zrg = 0;
  int type1 = 0;  // 1: power-law wind profile
  double soundsp = 343, temperature = 20, tgrad = 0, windsp = 0, xi = 0.2, wheight = 10, z0 = 0.1;
};

// The fifteen values of one output row, in file order.
struct Row {
  double dcsr = 0, direct = 0, reflected = 0, angle = 0, dcs = 0, hs = 0, hr = 0;
  double to_point = 0, from_point = 0, deltad = 0, deltat = 0, speed = 0, rc = 0, rcs = 0, rcr = 0;
  std::array<double, 15> values() const;
};

struct Result {
  Row straight;
  bool has_curved = false;  // row 2 and the flag record
  Row curved;
  std::array<int, 6> iflag{};
  // Straight reflection point (for the record; not written).
  double xsp = 0, ysp = 0, zsp = 0;
};

bool parse_input(std::string_view text, Input& in, std::string& err);
Result compute(const Input& in);
// Fortran Ew.d: 0.ddd mantissa, exponent E+xx (or +xxx without E beyond 99).
std::string format_e(double v, int width, int digits);
std::string format_output(const Result& r);
// A whole run without files: the text of "reflectpath.inp" in, the text of "reflect_path.out"
// out, for the calculator that needs the rays at every run. False with the refusal in `err`.
bool solve(std::string_view input, std::string& output, std::string& err);
int run(const std::filesystem::path& dir, std::string& err);

}  // namespace reflectpath
