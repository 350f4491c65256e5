// Transmission loss of a rectangular plenum chamber between an inlet and an outlet duct,
// for the plenum calculator: "plenum.inp" in, "plenum.out" out.
#pragma once

#include <complex>
#include <string>
#include <string_view>
#include <vector>

namespace chooser {

inline constexpr const char *kInputName = "plenum.inp";
inline constexpr const char *kOutputName = "plenum.out";

// What layouts 2 and 3 (openings at given positions) use for the wall impedance and the
// orders summed; the calculator's panel shows the same values as its defaults.
inline constexpr double kDefaultResistance = 40.0;
inline constexpr double kDefaultReactance = 0.0;
inline constexpr int kDefaultOrdersLength = 10;
inline constexpr int kDefaultOrdersHeight = 10;

inline constexpr int kMaxPoints = 1600;
inline constexpr int kMaxOrder = 100;
inline constexpr double kMaxLoss = 300.0; // dB

// An opening in the wall y = 0 (inlet) or y = W (outlet): a circle of radius r or a
// rectangle w wide (along the length) and h high, centred at (x, z) of that wall.
struct Opening {
    bool circular = true;
    double r = 0, w = 0, h = 0;
    double x = 0, z = 0;
    double area() const;
};

// The plenum spans 0..L along x, 0..W from the inlet wall to the outlet wall and 0..H
// upwards; every face has the normalised impedance zeta.
struct Input {
    int code = 0;
    int points = 200;
    double L = 1, H = 1, W = 1;
    Opening in, out;
    double f_lo = 25, f_hi = 10000;
    double rho = 1.206, c = 342.9;
    std::complex<double> zeta{kDefaultResistance, kDefaultReactance};
    int orders_l = kDefaultOrdersLength, orders_h = kDefaultOrdersHeight;
};

// The values of "plenum.inp" in the layout of its first value (0 to 3); false with a
// reason when the text is short, not numeric or describes no plenum.
bool parse_input(std::string_view text, Input &in, std::string &err);

// Random-incidence absorption coefficient of a locally reacting surface of normalised
// impedance zeta (Paris's integral).
double statistical_absorption(std::complex<double> zeta);

// Impedances of the cavity seen from the openings (Pa s/m3), averaged over them; the
// outlet volume velocity counts leaving the plenum.
struct CavityImpedance {
    std::complex<double> z11, z12, z22;
};

class Plenum {
  public:
    explicit Plenum(const Input &in);
    // The modal model at f (Hz).
    CavityImpedance impedance(double f) const;
    double modal_transmission(double f) const;
    // Direct and reverberant transmission with the walls' random-incidence absorption.
    double wells_transmission() const;
    // Where the blend into the direct-and-reverberant model begins: the cut-on of the
    // first order not summed; it is complete an octave higher.
    double blend_start() const { return blend_start_; }
    // The transmission coefficient at f.
    double transmission(double f) const;

  private:
    struct Mode {
        double kt2;        // transverse eigenvalue of the rigid section
        double wall;       // perimeter term of the wall-impedance shift
        double f1, f2;     // mode shape averaged over the inlet and over the outlet
        double norm;       // L H times the mean square of the mode shape
    };
    Input in_;
    std::vector<Mode> modes_;
    double blend_start_ = 0;
    double wells_ = 0;
};

struct Point {
    double f, tau, tl;
};

// N points from f_lo to f_hi in equal ratios, the loss at most 300 dB.
std::vector<Point> solve(const Input &in);

// Lines "f tau TL".
std::string format_output(const std::vector<Point> &points);

} // namespace chooser
