// Least-attenuated symmetric mode of a duct passage lined on two opposite walls.
// Everything is dimensionless: eta = f h / c, g = transverse wavenumber * h / (2 pi).
#pragma once

#include <cmath>
#include <complex>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace linerpass {

using cf = std::complex<float>;
using cd = std::complex<double>;

inline constexpr const char* kInputName = "rduct.inp";
inline constexpr const char* kOutputName = "rduct.out";
inline constexpr float kPi = 3.1415925f;

// Porous-material terms of the dimensionless frequency x = rho f / R.
void ABCALC(float x, float& a, float& b);
// Characteristic impedance z and propagation coefficient kappa of the material.
void ZIMP(float x, cf& z, cf& kappa);
// Lining parameters at eta: z1, kappa1 across the lining, kappa2 along the axis.
void ZPMPRM(float eta, float r1, float r2, cf& z1, cf& kappa1, cf& kappa2);
// Axial factor; the mode decays by 20 lg e x pi eta Re F = 27.288 eta Re F dB over h/2.
cd FUN(double mach, double eta, cd pig);

// Factors of tan(x + iy) kept between evaluations.
struct TanParts {
  double x = std::nan(""), s = 0, c = 0;
  double y = std::nan(""), em = 0;
};

// The lining of one run at one frequency.
struct Lining {
  double mach = 0, eta = 0, mu = 0, delta = 0;
  cd z1, kappa1, kappa2;
  // Working values of the residual: the terms fixed for one search, and the
  // lining term, which depends on the trial point only through S (exactly 1 for
  // a locally reacting lining).
  mutable bool prepared = false;
  mutable cd prep_w;
  mutable bool bulk = false;
  mutable cd inv_kappa2;
  mutable double fun_scale = 0, inv_w_re = 0, inv_w_im = 0;
  mutable bool cache_valid = false;
  mutable cd cache_s, cache_inv_y;
  mutable TanParts tan_parts;
};

struct Residual {
  double e = 0;        // relative error of the eigen-equation
  cd f;                // FUN at the trial point
  bool overflow = false;
};

// The lining argument overflows beyond 600 in either part.
bool lining_overflows(cd a);
// Residual of the eigen-equation at the trial point pig = pi g against w = -pi eta / z1.
Residual residual(const Lining& lin, cd pig, cd w);

// Run lengths of the coordinate search; they carry over from one search to the
// next within one run of the library.
struct SearchState {
  int run_re = 0;
  int run_im = 0;
};

void INCRMT(float& coord, int direction, float step, int& runs);
void CANCEL(float& coord, int direction, float step);
void CREEP(SearchState& st, double e0, cd& pig, cd w, const Lining& lin, cd& f, int& fail);
// Searches from guess (updated); returns Re F of the last point.
float INVERT(SearchState& st, const cf& z1, float mach, float eta, cf& guess, const cf& kappa1,
             const cf& kappa2, float mu, float delta, int& fail);

struct DuctInput {
  int mode = 3;       // step mode
  float mach = 0;     // mean-flow Mach number
  float c = 343;      // speed of sound (m/s)
  float rho = 1.2f;   // air density (kg/m3)
  float h = 0.3f;     // open height between the lined walls (m)
  float d = 0.05f;    // lining thickness (m)
  float r1 = 1e4f;    // flow resistivity across the lining (Pa s/m2)
  float r2 = 1e20f;   // flow resistivity along the axis (Pa s/m2)
  float mf = 0;       // facing-sheet surface density (kg/m2)
  float open = 100;   // open area of the perforated sheet (%)
  float t = 0;        // perforated-sheet thickness (m)
  float dh = 0;       // hole diameter (m)
  float unused = 1.4142f;
};

struct Step {
  float eta = 0;
  float freq = 0;   // Hz
  float atten = 0;  // dB over an axial length h/2
};

int step_count(int mode);
// False with err set when the file is short, not numeric or describes no duct.
bool parse_input(std::string_view text, DuctInput& in, std::string& err);
std::vector<Step> sweep(const DuctInput& in);
// Fortran E15.4: 0.dddd mantissa, two-digit exponent, right-justified in 15.
std::string format_e15_4(float v);
std::string format_output(const std::vector<Step>& steps);

// Reads dir/rduct.inp and writes dir/rduct.out; returns 1, or 0 with no output
// file when the input cannot be used or the output cannot be written.
int run_in(const std::filesystem::path& dir, std::string& err);
// The driver in the working directory.
int RDUCTPELMAR();

}  // namespace linerpass
