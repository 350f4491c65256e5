/*
 * Turns nine combustor values into a sound power spectrum in one-third octaves and octaves, plain
 * and A-weighted. A run is a chain: the old result is removed, the text is parsed, the flow state
 * gives the overall level, that level is spread over the bands, and the levels are laid out as
 * text. The band tables and result arrays share one index, so weighting and octave grouping depend
 * on their order. The first failing stage stops the chain and its message is printed.
 */
#include "rotorburn.h"

#include "list_io.h"

#include <cmath>

namespace rotorburn {

namespace io = aux::io;

const double third[n_third] = {25,   31.5, 40,   50,   63,   80,   100,  125,  160,
                               200,  250,  315,  400,  500,  630,  800,  1000, 1250,
                               1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};

const double thirda[n_third] = {-44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1, -13.4,
                                -10.9, -8.6,  -6.6,  -4.8,  -3.2,  -1.9,  -0.8,  0.0,   0.6,
                                1.0,   1.2,   1.3,   1.2,   1.0,   0.5,   -0.1,  -1.1,  -2.5};

// Each entry equals thirda at the middle band of its octave, thirda[3 * i + 1]: for i = 5, at 1000
// Hz, both hold 0.0.
const double octa[n_oct] = {-39.4, -26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};

namespace {

double lg(double x) {
    return std::log10(x);
}

// Adds levels as powers: three levels of 80 dB give 84.8 dB. With n = 0 the result is minus
// infinity.
double energy_sum(const double *levels, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::pow(10.0, levels[i] / 10);
    return 10 * lg(sum);
}

// Indexed by the reader's r.index, so the order must match the fields of BurnInput.
const char *const value_names[9] = {"mass flow rate",
                                    "gas pressure",
                                    "ambient pressure",
                                    "gas temperature",
                                    "flow cross-section area",
                                    "combustor temperature rise",
                                    "reference temperature rise",
                                    "ratio of specific heats",
                                    "molar mass"};

} // namespace

// `in` is assigned only once all nine values are read, so a failure leaves it as it was.
bool parse_input(std::string_view text, BurnInput &in, std::string &error) {
    double v[9] = {};
    std::size_t pos = 0;
    const io::ReadResult r = io::read_reals(text, pos, v, 9);
    if (r.status == io::read_short) {
        error = std::string("rotorburn.INP ends before all nine values are read (") +
                value_names[r.index] + " missing)";
        return false;
    }
    if (r.status != io::read_ok) {
        error = std::string("rotorburn.INP: the ") + value_names[r.index] +
                (r.status == io::read_null ? std::string(" is missing")
                                           : " '" + r.token + "' is not a number");
        return false;
    }
    in = BurnInput{v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]};
    return true;
}

BurnResult compute(const BurnInput &in) {
    BurnResult r;
    const double g = in.gamma, mw = in.mw, r_ = r_gas;
    const double tu = in.tu + 273.15;
    const double t0 = 288.15;
    // With the gas constant in J/(mol K), mw has to be in kg/mol: 0.029 with gamma 1.4 gives c0 of
    // about 340 m/s.
    const double c0 = std::sqrt(g * r_ * t0 / mw);
    const double cu = std::sqrt(g * r_ * tu / mw);
    const double rhou = mw * in.pu / (tu * r_);
    const double uu = in.mf / (in.su * rhou);
    const double mu = uu / cu;
    // Isentropic stagnation pressure from the Mach number; gamma must differ from 1, or the
    // exponent divides by zero.
    r.put = in.pu * std::pow(1 + (g - 1) * mu * mu / 2, g / (g - 1));
    // Stagnation temperature rise u^2 / (2 cp) with cp = gamma R / ((gamma - 1) mw).
    r.tut = tu + uu * uu * (g - 1) * mw / (2 * g * r_);
    // Doubling dtc adds 6 dB, while doubling dtref, which enters squared, takes off 12 dB. A zero
    // dtc makes the level minus infinity.
    r.oalw = 10 * lg(c0 * c0 * in.mf * 1e12) - 60.5 +
             20 * lg((in.dtc / r.tut) * (r.put / 101320) / std::pow(in.dtref / 288.15, 2));

    const double a = static_cast<double>(0.003037f), pa = static_cast<double>(1.8509f);
    const double b = static_cast<double>(0.002051f), pb = static_cast<double>(-1.8168f);
    for (int j = 0; j < n_third; ++j) {
        const double f = third[j];
        // The second power dominates at low frequency and the first at high, so levels rise by
        // about 29 dB per decade, then fall by about 30.
        r.lwthird[j] = r.oalw - 16 * lg(std::pow(a * f, pa) + std::pow(b * f, pb));
    }
    // Shift the shape so that the written spectrum sums to the overall level.
    const double shift = r.oalw - energy_sum(r.lwthird, n_third);
    for (int j = 0; j < n_third; ++j) {
        r.lwthird[j] += shift;
        r.lwthirda[j] = r.lwthird[j] + thirda[j];
    }
    r.oalwa = energy_sum(r.lwthirda, n_third);
    for (int i = 0; i < n_oct; ++i) {
        // Octave i sums thirds 3i to 3i + 2: i = 0 takes 25, 31.5 and 40 Hz. This needs n_third to
        // be three times n_oct.
        r.lwoct[i] = energy_sum(&r.lwthird[3 * i], 3);
        // Weighted with the value at the octave's centre, so these levels need not add up to
        // oalwa, which comes from the weighted thirds.
        r.lwocta[i] = r.lwoct[i] + octa[i];
    }
    return r;
}

std::string format_result(const BurnResult &r) {
    std::string out = io::format_e(r.oalw, 14, 6) + io::format_e(r.oalwa, 14, 6) + '\n';
    for (const double *rec : {r.lwoct, r.lwocta}) {
        for (int i = 0; i < n_oct; ++i)
            out += io::format_e(rec[i], 12, 4);
        out += '\n';
    }
    for (const double *rec : {r.lwthird, r.lwthirda}) {
        for (int j = 0; j < n_third; ++j)
            out += io::format_e(rec[j], 12, 4);
        out += '\n';
    }
    return out;
}

int run(const std::filesystem::path &dir, std::ostream &err) {
    const std::filesystem::path out = dir / "rotorburn.OUT";
    std::string error, text;
    BurnInput in;
    // Removal comes first so that a failed read or parse leaves no result of an earlier run
    // behind.
    if (!io::remove_existing(out, error) || !io::read_file(dir / "rotorburn.INP", text, error) ||
        !parse_input(text, in, error) || !io::write_file(out, format_result(compute(in)), error)) {
        err << "rotorburn: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace rotorburn
