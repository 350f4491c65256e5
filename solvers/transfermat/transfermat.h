// Four-pole muffler solver: element transfer matrices, the frequency driver and
// the exchange files with the four-pole calculator of qex6.
#pragma once

#include <array>
#include <complex>
#include <string>
#include <string_view>
#include <vector>

namespace transfermat {

using cplx = std::complex<double>;

constexpr int kMaxElements = 200;
constexpr int kMaxParams = 13;
// Each pass holds N + 1 points in tables of 10100.
constexpr int kMaxPoints = 10099;
constexpr int kBands = 27;
constexpr int kOctaves = 9;
// First zero of J1': the first higher mode of a circular duct of diameter D cuts on at
// kFirstCutOn c / (pi D).
constexpr double kFirstCutOn = 1.8412;
// Written in place of any value that is not a finite number.
constexpr double kSentinel = 1e10;

// Pi as the element routines carry it, and as the driver carries it.
constexpr double kPi = 3.14159265;
constexpr double kPiDriver = 3.1415926535;

// (p_in, u_in) = T (p_out, u_out); fields in the column order of the files.
struct Mat2 {
    cplx t11{1.0}, t21{0.0}, t12{0.0}, t22{1.0};
};
Mat2 operator*(const Mat2 &a, const Mat2 &b);
Mat2 inverse(const Mat2 &a); // adjugate over the determinant

// The reference values every element routine receives.
struct Ref {
    double mach0 = 0, c0 = 342.9, d0 = 0.027, rho0 = 1.206;
};

// Parameters 1 .. 13 of an element at indices 1 .. 13 (index 0 unused).
using Params = std::array<double, kMaxParams + 1>;

// Neighbour data of a straight duct that sits between a type-4 and a type-5 end.
struct DuctEnds {
    bool on = false;
    double ratio_up = 0, ratio_dn = 0; // own diameter over the neighbour's
    double tw_up = 0, tw_dn = 0;       // the neighbours' wall thicknesses
    double mach_up = 0, mach_dn = 0;   // the neighbours' Mach numbers
};

// A LAPACK routine that reported failure; empty when all went well.
struct Fault {
    const char *routine = nullptr;
    int info = 0;
    explicit operator bool() const { return routine != nullptr; }
};

// ---- element routines (types 1 to 9) ----
Mat2 ntype1(double f, const Ref &r, double rho, double c, double D, double L,
            const DuctEnds *ends = nullptr);
Mat2 ntype2(double f, const Ref &r, const Params &p);
Mat2 ntype3(double f, const Ref &r, const Params &p);
// Extended-tube ends: p[3] the loss-factor selector, p[6] the length of the side
// cavity, p[7] the pipe's wall thickness. Type 4, the inlet side of a chamber:
// p[4] the pipe, p[5] the chamber diameter. Type 5, the outlet side: p[4] the
// chamber, p[5] the pipe diameter.
Mat2 ntype4(double f, const Ref &r, const Params &p);
Mat2 ntype5(double f, const Ref &r, const Params &p);
// The same ends as type 14 uses them to close its three-duct section: both ducts flow into
// the closed end, and the selector p[3] gives the signs of the flow terms.
Mat2 end_section4(double f, const Ref &r, const Params &p);
Mat2 end_section5(double f, const Ref &r, const Params &p);
Mat2 ntype6(double f, const Ref &r, const Params &p);
Mat2 ntype7(double f, const Ref &r, const Params &p);
// Extended-tube chamber (also type 9): p[4] the pipe diameter d, p[5] the chamber
// length L, p[6] the chamber diameter D, p[7] the pipe's wall thickness, p[8] and
// p[9] the offsets a and b of the two pipe ends.
Mat2 ntype8(double f, const Ref &r, const Params &p);
// Lengths La, Lb, Lc that types 8 and 9 report.
std::array<double, 3> ntype8_lengths(const Ref &r, const Params &p, bool type9);
// Which of the chamber's lengths comes out negative: 0 none, 1 the inlet pipe's
// reach La = L/4 + a - correction, 2 the outlet pipe's Lb = L/2 + b - correction,
// 3 the chamber between the pipe ends Lc = L/4 - a - b; `value` gets the length.
int ntype8_negative_length(const Ref &r, const Params &p, double &value);

// ---- perforated elements (types 10 to 15) ----
Fault ntype10(double f, const Ref &r, const Params &p, Mat2 &T);
Fault ntype11(double f, const Ref &r, const Params &p, Mat2 &T);
Fault ntype12(double f, const Ref &r, const Params &p, Mat2 &T);
Fault ntype13(double f, const Ref &r, const Params &p, Mat2 &T);
Fault ntype14(double f, const Ref &r, const Params &p, Mat2 &T);
Fault ntype15(double f, const Ref &r, const Params &p, Mat2 &T);
// Lengths La, Lb, Lc that types 10 and 15 report.
std::array<double, 3> ntype10_lengths(const Ref &r, const Params &p);
std::array<double, 3> ntype15_lengths(const Params &p);

// Shared steps of the perforated two-duct method, open for tests.
double porosity(double pattern, double dh, double b);
double length_correction_a(double sigma, double tw, double dx, double dh, double D, double L,
                           double M);
double length_correction_b(double sigma, double tw, double dx, double dh, double D, double L,
                           double M);
// q(0) = T4 q(L) of a tube with flow M1 inside an annulus with flow M2; T4 column-major.
Fault perforated_section(double M1, double M2, double k, cplx ka2, cplx kb2, double L,
                         std::array<cplx, 16> &T4);
// The same with the annulus at rest.
Fault singperf(double M, double k, cplx ka2, cplx kb2, double L, std::array<cplx, 16> &T4);
// Closes duct s at z = 0 and duct t at z = L; relates (p, S u) of duct `in` at 0 to duct `out` at
// L.
Mat2 reduce_section(const std::array<cplx, 16> &T4, int s, int t, int in, int out, cplx Zu, cplx Zd,
                    double Yin, double Yout);
Mat2 flow_conversion(double M, double Y);
// Inverts an n x n (n <= 6) column-major matrix in place through zgetrf and zgetri.
Fault invert(int n, cplx *a);

// ---- the model ----
struct Header {
    int n_elements = 0;
    double rho0 = 0, c0 = 0, mach0 = 0, d_inlet = 0, d_tail = 0, l_ref = 0;
    double zs_re = 0, zs_im = 0, n_points = 0, f_single = 0;
    int anechoic_source = 0, anechoic_outlet = 0;
};

struct Element {
    int type = 0;
    int npar = 0;
    Params p{}; // parameters not on the line stay 0
};

struct Model {
    Header h;
    int N = 0; // points per pass after the first
    std::vector<Element> elements;
    std::vector<DuctEnds> ends; // one per element
    // Index of the first element with the same type, parameters and ends; copies of an
    // element share its matrix at each frequency.
    std::vector<int> same_as;
    Ref ref() const { return {h.mach0, h.c0, h.d_inlet, h.rho0}; }
};

// Reads "transfermat.inp" text. On failure returns false and a one-line reason.
bool parse_model(std::string_view text, Model &m, std::string &error);
// Marks the ducts between a type-4 and a type-5 element and finds repeated
// elements; parse_model calls it.
void mark_end_corrected_ducts(Model &m);

// Matrix of element i (0-based) at f.
Fault element_matrix(const Model &m, int i, double f, Mat2 &T);

struct Limits {
    double f_limit = 0, t_round_trip = 0;
    int n_length_lines = 0, points_flag = 0, elements_flag = 0;
};
// The widest cross-section of an element (m), on which its plane-wave model's limit rests.
double element_width(const Element &e);
Limits model_limits(const Model &m);

struct LengthLine {
    int element = 0; // 1-based
    int type = 0;
    double la = 0, lb = 0, lc = 0;
};
std::vector<LengthLine> length_lines(const Model &m);

struct Loss {
    double tl = 0, il = 0; // dB; kSentinel where not finite
    Fault fault;
    int fault_element = 0; // 1-based
};
Loss losses_at(const Model &m, double f);

// Energy mean of losses: -10 lg(mean 10^(-L/10)); kSentinel when empty or not finite.
double band_mean(const double *levels, int count);

struct Results {
    Limits limits;
    std::vector<LengthLine> lengths;
    std::array<double, kBands> tl_third{}, il_third{};
    std::array<double, kOctaves> tl_oct{}, il_oct{};
    std::vector<double> freq, tl, il;  // second pass, N + 1 points, first at f_single
    std::vector<std::string> warnings; // one line per failed point
};

// Both passes. threads = 0 uses the machine's cores.
Results solve(const Model &m, unsigned threads = 0);

// Fortran-style Ew.d: "0.dddd" mantissa, "E", signed two-digit exponent.
std::string format_e(double v, int w, int d);

struct OutputFiles {
    std::string out, tl_third, il_third, tl_oct, il_oct;
};
OutputFiles render(const Results &r);

extern const std::array<const char *, 5> kResultFiles;
extern const char *const kInputFile;

// The whole program in the current directory; returns the exit status.
int run_program();

} // namespace transfermat
