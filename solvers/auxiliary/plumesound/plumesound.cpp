/*
 * Turns one set of jet conditions into noise levels by band and octave. The run function drives a
 * one-way chain: input text becomes a JetInput, jet_state derives the flow quantities from it, one
 * of two methods fills 13 records, and those are formatted and written. Both methods place a
 * spectrum relative to the turbulent peak frequency, straighten its low end, and only then form
 * sums and octaves. The state shared between functions is limited to constant tables indexed by
 * band, so their order must stay aligned.
 */
#include "plumesound.h"

#include "list_io.h"

#include <cmath>

namespace plumesound {

namespace io = aux::io;

const double third[n_bands] = {25,   31.5, 40,   50,   63,   80,   100,   125,   160,   200,
                               250,  315,  400,  500,  630,  800,  1000,  1250,  1600,  2000,
                               2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000, 20000};

// Corrections in dB, index for index with third; the 0.0 entry belongs to 1000 Hz.
const double thirda[n_bands] = {-44.7, -39.4, -34.6, -30.2, -26.2, -22.5, -19.1, -16.1,
                                -13.4, -10.9, -8.6,  -6.6,  -4.8,  -3.2,  -1.9,  -0.8,
                                0.0,   0.6,   1.0,   1.2,   1.3,   1.2,   1.0,   0.5,
                                -0.1,  -1.1,  -2.5,  -4.3,  -6.6,  -9.3};

namespace {

// Single-precision literals of the model, widened as the model uses them.
constexpr double sp(float v) {
    // The float rounding is kept: sp(0.3f) is about 0.300000012, so a comparison or product with
    // it differs slightly from one with the double 0.3.
    return static_cast<double>(v);
}

double lg(double x) {
    return std::log10(x);
}

// Levels add as energies, so 60 dB and 60 dB give about 63.01 dB, not 120.
double esum2(double a, double b) {
    double l[2] = {a, b};
    return energy_sum(l, 2);
}

// Octave m (0-based) from the three one-third octaves 3m, 3m+1, 3m+2 (0-based).
std::vector<double> octaves(const std::vector<double> &thirds) {
    // Octave 0 takes 25, 31.5 and 40 Hz, octave 8 takes indices 24 to 26 (6300 to 10000 Hz). The
    // last three bands therefore enter no octave.
    std::vector<double> oct(n_oct);
    for (int m = 0; m < n_oct; ++m)
        oct[m] = energy_sum(&thirds[3 * m], 3);
    return oct;
}

std::vector<double> plus_a(const std::vector<double> &thirds) {
    std::vector<double> a(n_bands);
    for (int k = 0; k < n_bands; ++k)
        a[k] = thirds[k] + thirda[k];
    return a;
}

// The order must match the reals in the input file and the v[] assignments in parse_input, because
// the reader's failing index selects the name shown in the message.
const char *const value_names[10] = {"upstream pressure",       "ambient pressure",
                                     "upstream temperature",    "ambient temperature",
                                     "upstream gas speed",      "nozzle exit diameter",
                                     "observer angle",          "observer distance",
                                     "ratio of specific heats", "molar mass"};

} // namespace

// A level of 0 dB still contributes an energy of 1, so it does not mean silence: three zeros sum
// to about 4.77 dB. With n = 0 the result is minus infinity.
double energy_sum(const double *levels, int n) {
    double sum = 0;
    for (int i = 0; i < n; ++i)
        sum += std::pow(10.0, levels[i] / 10);
    return 10 * lg(sum);
}

// Reads the method number as a record of its own, then ten reals from where that record left pos.
// The reals reach the struct only after all ten were read.
bool parse_input(std::string_view text, JetInput &in, std::string &error) {
    const std::string file = "plume_sound.INP";
    std::size_t pos = 0;
    io::ReadResult r = io::read_integer_record(text, pos, in.jtype);
    if (r.status == io::read_short) {
        error = file + " holds no method number";
        return false;
    }
    if (r.status != io::read_ok) {
        error = file + ": the method number " +
                (r.status == io::read_null ? std::string("is missing")
                                           : "'" + r.token + "' is not an integer");
        return false;
    }
    double v[10] = {};
    r = io::read_reals(text, pos, v, 10);
    if (r.status == io::read_short) {
        error =
            file + " ends before all eleven values are read (" + value_names[r.index] + " missing)";
        return false;
    }
    // Running out of text was handled above, so what remains is an empty field or a token that is
    // no number, and each gets its own wording.
    if (r.status != io::read_ok) {
        error = file + ": the " + value_names[r.index] +
                (r.status == io::read_null ? std::string(" is missing")
                                           : " '" + r.token + "' is not a number");
        return false;
    }
    in.pu = v[0];
    in.p0 = v[1];
    in.tu = v[2];
    in.t0 = v[3];
    in.uu = v[4];
    in.dj = v[5];
    in.theta = v[6];
    in.rdist = v[7];
    in.gamma = v[8];
    in.mw = v[9];
    return true;
}

// A return of exactly 0 is the signal for "no shock noise" that both methods test. With pcrit
// 1.893, a prat of 1.5 gives 0, while 2 gives 1e-6 * 1024, about 0.00102.
double shock_efficiency(double prat, double pcrit) {
    if (prat < pcrit)
        return 0;
    if (prat < 2.75)
        return 1e-6 * std::pow(prat, 10);
    return std::pow(10.0, sp(-2.94f)) * std::pow(prat, sp(0.717f));
}

// The steps depend on each other: total pressure and temperature come first, then the expanded
// jet, then the ratios. The formulas need gamma different from 1 and use molar mass in kg/mol, as
// gamma 1.4, 0.029 and 288.15 K giving c0 near 340 m/s shows.
JetState jet_state(const JetInput &in) {
    JetState s;
    const double g = in.gamma, mw = in.mw, r = r_gas;
    s.tu = in.tu + 273.15;
    s.t0 = in.t0 + 273.15;
    s.c0 = std::sqrt(g * r * s.t0 / mw);
    s.cu = std::sqrt(g * r * s.tu / mw);
    s.rho0 = mw * in.p0 / (s.t0 * r);
    s.mu = in.uu / s.cu;
    // Total values add the upstream motion to the static ones; with no upstream speed put equals
    // pu and tut equals tu.
    s.put = in.pu * std::pow(1 + (g - 1) / 2 * s.mu * s.mu, g / (g - 1));
    s.tut = s.tu + in.uu * in.uu * (g - 1) * mw / (2 * g * r);
    // Isentropic expansion from the total state down to ambient pressure.
    s.tj = s.tut * std::pow(in.p0 / s.put, (g - 1) / g);
    s.trat = s.tj / s.t0;
    s.rhoj = in.p0 * mw / (r * s.tj);
    // Speed gained from the temperature drop between tut and tj. It is 0 when put equals p0, and a
    // put below p0 makes the root's argument negative, giving NaN.
    s.uj =
        std::sqrt((1 - std::pow(in.p0 / s.put, (g - 1) / g)) * 2 * g * r * s.tut / ((g - 1) * mw));
    s.mj = std::sqrt((std::pow(s.put / in.p0, (g - 1) / g) - 1) * 2 / (g - 1));
    s.m0 = s.uj / s.c0;
    s.prat = s.put / in.p0;
    s.pcrit = std::pow((g + 1) / 2, g / (g - 1));
    // Kinetic power of the jet: mass flow rhoj * uj * pi * dj^2 / 4 times uj^2 / 2, hence the 8.
    s.wm = s.uj * s.uj * s.uj * s.rhoj * pi * in.dj * in.dj / 8;
    s.etash = shock_efficiency(s.prat, s.pcrit);
    return s;
}

void low_frequency_continuation(const double *frat, double *y) {
    bool fitted = false;
    double m3m = 0, b3b = 0;
    // Runs from the highest band down, so the first band under the limit has its four upper
    // neighbours at hand. With a peak at 4000 Hz the limit falls on 125 Hz: 100 Hz and below are
    // replaced, using a line through 125, 160, 200 and 250 Hz.
    for (int k = n_bands; k >= 1; --k) {
        const int i = k - 1;
        // Written as a negation so that a NaN ratio also leaves its band untouched.
        if (!(frat[i] < 0.03125))
            continue;
        if (!fitted) {
            // Fewer than four bands lie above band 27 and up: those keep their own values.
            if (k > 26)
                continue;
            const double n = 4;
            double sx = 0, sy = 0, sxy = 0, sxx = 0;
            // The highest index read is i + 4, which for k = 26 is 29, the last band.
            for (int j = 1; j <= 4; ++j) {
                const double x = lg(frat[i + j]);
                sx += x;
                sy += y[i + j];
                sxy += x * y[i + j];
                sxx += x * x;
            }
            // Least-squares slope in dB per decade, then the intercept; both are kept for all
            // lower bands instead of being fitted again.
            m3m = (n * sxy - sx * sy) / (n * sxx - sx * sx);
            b3b = (sy - m3m * sx) / n;
            fitted = true;
        }
        y[i] = m3m * lg(frat[i]) + b3b;
    }
}

// ---------------------------------------------------------------------------------------
// QEX method

double qex_directivity(double theta) {
    if (theta < 20)
        return theta / 20;
    static const double c[7] = {0,
                                -0.4365863897592391,
                                0.04555153340123713,
                                -0.001177069172095919,
                                1.238817627905683e-05,
                                -5.862579003994893e-08,
                                1.035988225379324e-10};
    double v = 0;
    // Horner's scheme, starting from the highest power.
    for (int i = 6; i >= 0; --i)
        v = v * theta + c[i];
    return v;
}

double qex_shock_directivity(double theta) {
    static const double c[7] = {
        -3.124475524475224,    0.09844522144512119,    0.01485180652681167,  -0.0004938738344989426,
        5.673076923078007e-06, -2.832532051282569e-08, 5.208333333334279e-11};
    double v = 0;
    for (int i = 6; i >= 0; --i)
        v = v * theta + c[i];
    return v;
}

// Normalised to its peak: at frat 1 the divisor is 9 cubed, or 729, and the result is 0 dB. A frat
// of 0 gives minus infinity.
double qex_shape(double frat) {
    const double d = 5 + 4 * std::pow(frat, 1.5);
    return 10 * lg(729 * frat * frat / (d * d * d));
}

// Uses one spectral shape for turbulence, shock and total alike; only the overall level it is
// shifted to differs.
Records qex_method(const JetInput &in, const JetState &s) {
    const double ns = s.mj <= sp(0.3f) ? sp(0.37f) : sp(0.33f);
    // Peak frequency from the Strouhal number: 0.33 with 300 m/s and 0.1 m gives 990 Hz.
    const double fpturb = ns * s.uj / in.dj;
    const double di = qex_directivity(in.theta);
    const double eta = 5e-5 * std::pow(s.m0, 5) * std::pow(s.tj / s.t0, 2) * s.rhoj / s.rho0;
    const double wa = eta * s.wm;
    const double wash = s.etash * s.wm;
    const double watot = wa + wash;
    // Power level relative to 1e-12 W, so 1 W gives 120 dB.
    const double oalw = 10 * lg(watot) + 120;
    const double oalwturb = 10 * lg(wa) + 120;
    // The test avoids the logarithm of zero; 0 is written when there is no shock part.
    const double oalwshock = s.etash != 0 ? 10 * lg(wash) + 120 : 0;
    const double dish = qex_shock_directivity(in.theta);
    // Spreads the power over a full sphere around the source, about 11 dB at 1 m.
    const double spreading = 10 * lg(4 * pi * in.rdist * in.rdist);
    const double oalpturb = 10 * lg(wa) + 120 + di - spreading;
    double oalp = oalpturb, nssh = 0, fpsh = 0;
    if (s.etash != 0) {
        const double oalpsh = 10 * lg(wash) + 120 + dish - spreading;
        oalp = esum2(oalpsh, oalpturb);
        // From here on a nonzero nssh also marks that the shock part exists.
        nssh = 0.25;
        fpsh = nssh * s.uj / in.dj;
    }

    double frat[n_bands], crve[n_bands];
    for (int k = 0; k < n_bands; ++k) {
        frat[k] = third[k] / fpturb;
        crve[k] = qex_shape(frat[k]);
    }
    low_frequency_continuation(frat, crve);

    std::vector<double> lpthird(n_bands), lwthird(n_bands), lwthirdturb(n_bands),
        lwthirdshock(n_bands, 0.0);
    for (int k = 0; k < n_bands; ++k) {
        lpthird[k] = oalp - 9.6 + crve[k];
        lwthird[k] = oalw - 9.6 + crve[k];
        lwthirdturb[k] = oalwturb - 9.6 + crve[k];
        if (nssh != 0)
            lwthirdshock[k] = oalwshock - 9.6 + crve[k];
    }
    const std::vector<double> lpthirda = plus_a(lpthird);
    const std::vector<double> lwthirda = plus_a(lwthird);
    const double oalwa = energy_sum(lwthirda.data(), n_bands);
    const double oalpa = energy_sum(lpthirda.data(), n_bands);

    Records r;
    // The twelve scalars have fixed positions that baumann_coney mirrors, so a change of order
    // must be made in both.
    r[0] = {ns, fpturb, fpsh, eta, s.etash, oalw, oalwa, oalp, oalpa, nssh, oalwturb, oalwshock};
    r[1] = octaves(lwthird);
    r[2] = octaves(lwthirda);
    r[3] = octaves(lpthird);
    r[4] = octaves(lpthirda);
    r[5] = lwthird;
    r[6] = lwthirda;
    r[7] = lpthird;
    r[8] = lpthirda;
    r[9] = octaves(lwthirdturb);
    // Zeros are stored directly, since summing 0 dB bands would yield 4.77 dB per octave.
    r[10] = nssh != 0 ? octaves(lwthirdshock) : std::vector<double>(n_oct, 0.0);
    r[11] = lwthirdturb;
    r[12] = lwthirdshock;
    return r;
}

// ---------------------------------------------------------------------------------------
// Baumann & Coney method

double bc_strouhal(double trat, double theta) {
    // Grid values q[row][col]: rows trat 1, 2, 3; columns theta 50, 60, 70, 80, 90.
    static const double q[3][5] = {
        {0.7, 0.8, 0.8, 1.0, 0.9}, {0.5, 0.4, 0.6, 0.5, 0.6}, {0.3, 0.4, 0.4, 0.4, 0.5}};
    // Outside the grid the nearest row applies: trat up to 1 uses the first row and above 3 the
    // last, still interpolated along the angle.
    if (trat <= 1) {
        if (theta <= 50)
            return 0.7;
        if (theta <= 60)
            return 0.7 + 0.01 * (theta - 50);
        if (theta <= 70)
            return 0.8;
        if (theta <= 80)
            return 0.8 + 0.02 * (theta - 70);
        if (theta < 90)
            return 1 - 0.01 * (theta - 80);
        return 0.9;
    }
    if (trat > 3) {
        if (theta <= 50)
            return sp(0.3f);
        if (theta <= 60)
            return 0.3 + 0.01 * (theta - 50);
        if (theta <= 80)
            return 0.4;
        if (theta < 90)
            return sp(0.4f) + sp(0.01f) * (theta - 80);
        return 0.5;
    }
    if (theta <= 50)
        return trat <= 2 ? 0.7 - 0.2 * (trat - 1) : 0.5 - 0.2 * (trat - 2);
    if (theta >= 90)
        return trat <= 2 ? 0.9 - 0.3 * (trat - 1) : 0.6 - 0.1 * (trat - 2);
    if (!(theta > 50 && theta < 90)) // NaN angle: no cell holds it
        return std::nan("");
    // Here trat lies in (1, 3] and theta strictly between 50 and 90, so row + 1 and col + 1 stay
    // inside the table. An angle of exactly 70 belongs to the cell that ends there.
    const int row = trat <= 2 ? 0 : 1;
    int col = 0;
    while (theta > 50 + 10 * (col + 1))
        ++col;
    const double t1 = row + 1, t2 = t1 + 1;
    const double a1 = 50 + 10 * col, a2 = a1 + 10;
    // Bilinear weights over a cell of 10 degrees by 1. For trat 1.5 and theta 65 the corners 0.8,
    // 0.8, 0.4 and 0.6 weigh equally and give 0.65.
    return (a2 - theta) * (t2 - trat) * q[row][col] / 10 +
           (theta - a1) * (t2 - trat) * q[row][col + 1] / 10 +
           (a2 - theta) * (trat - t1) * q[row + 1][col] / 10 +
           (theta - a1) * (trat - t1) * q[row + 1][col + 1] / 10;
}

// The dB amount baumann_coney subtracts from the spectrum shape. It leaves 11 only for angles up
// to 70 with trat above 1: trat 1.5 at 55 degrees gives 10.5.
double bc_delta(double trat, double theta) {
    if (theta > 70)
        return 11;
    if (trat <= 1)
        return 11;
    if (trat <= 2)
        return theta <= 60 ? 12 - trat : 11;
    if (trat <= 3)
        return theta <= 50 ? 12 - trat : 10;
    return theta <= 50 ? 9 : 10;
}

double bc_polynomial(double x) {
    static const double c[6] = {0.03189079244836288, -0.4077645300697053, -8.57217568020321,
                                2.41280149271757,    0.5578231909970048,  -0.4703118069978968};
    double v = 0;
    for (int i = 5; i >= 0; --i)
        v = v * x + c[i];
    return v;
}

namespace {

// Intermediate results of the turbulent part, kept together so that baumann_coney can reuse the
// area, efficiency and power level alongside the level at the observer.
struct BcTurbulent {
    double mc, ww, eta, oalwturb, aa, oalpturbtheta;
};

BcTurbulent bc_turbulent(const JetInput &in, const JetState &s) {
    BcTurbulent t;
    const double m0 = s.m0;
    t.mc = 0.62 * m0;
    const double m35 = std::pow(m0, 3.5);
    // The density exponent climbs from -1 at m0 = 0 towards 2 for fast jets.
    t.ww = 3 * m35 / (m35 + sp(0.6f)) - 1;
    const double dens = s.rhoj / s.rho0;
    t.eta = 4e-5 * std::pow(m0, 4.5) * std::pow(dens, t.ww - 1) / std::pow(1 - t.mc * t.mc, 2);
    t.oalwturb = 10 * lg(t.eta * s.wm) + 120;
    t.aa = pi * in.dj * in.dj / 4;
    // Level at 90 degrees, which the two angle corrections below then shift to the observer's
    // angle.
    const double oalpturb90 =
        139.5 + 10 * lg(t.aa / (in.rdist * in.rdist)) +
        10 * lg(std::pow(dens, t.ww) * std::pow(in.p0 / 101300, 2)) +
        10 * lg(std::pow(m0, 7.5) / (1 - 0.1 * std::pow(m0, 2.5) + 0.015 * std::pow(m0, 4.5)));
    const double thetap = std::pow(m0, sp(0.1f)) * 0.26 * (180 - in.theta);
    // Zero at 90 degrees because the cosine vanishes; at smaller angles it is negative, and
    // subtracting it raises the level.
    const double convective = 30 * lg(1 - t.mc * std::cos(in.theta * pi / 180) /
                                              std::pow(1 + std::pow(t.mc, 5), sp(0.2f)));
    // Practically 0 until thetap nears 40.56, then grows to a ceiling of about 9 dB, set by the
    // 4e-6. With m0 = 1 the change comes near 24 degrees.
    const double refraction = 1.67 * lg(1 + 1 / (std::pow(10.0, sp(40.56f) - thetap) + 4e-6));
    t.oalpturbtheta = oalpturb90 - convective - refraction;
    return t;
}

} // namespace

double bc_turbulent_overall(const JetInput &in, const JetState &s) {
    return bc_turbulent(in, s).oalpturbtheta;
}

Records baumann_coney(const JetInput &in, const JetState &s) {
    const double ns = bc_strouhal(s.trat, in.theta);
    const double delta = bc_delta(s.trat, in.theta);
    const double fpturb = ns * s.uj / in.dj;
    const BcTurbulent t = bc_turbulent(in, s);
    const double cth = std::cos(in.theta * pi / 180);

    // Without a shock parameter (mj at or below 1) there are no shock cells to radiate.
    const double beta = s.mj >= 1 ? std::sqrt(s.mj * s.mj - 1) : 0;
    // Both conditions are needed: at exactly the critical pressure ratio etash is nonzero while
    // beta is 0, and beta is a divisor and sits inside a logarithm below.
    const bool shock = s.etash != 0 && beta > 0;
    double fpsh = 0, nssh = 0, oalpshtheta = 0, oalp = t.oalpturbtheta, shock_area = 0;
    if (shock) {
        const double ucs = s.uj / (1 + 1 / s.mj);
        const double mcs = ucs / s.c0;
        fpsh = 0.9 * ucs / ((1 + mcs * cth) * in.dj * beta);
        nssh = fpsh * in.dj / s.uj;
        const bool cold = s.tut / s.t0 <= sp(1.1f);
        const double cc0 = cold ? 156.5 : 158.5;
        const int nn = beta < 1 ? 4 : (cold ? 1 : 2);
        // Kept apart from the overall level because the band loop adds the same term.
        shock_area = 10 * lg(std::pow(beta, nn) * t.aa / (in.rdist * in.rdist));
        oalpshtheta = shock_area + cc0;
        // The same 2 dB reduction is applied per band further down; the two must stay in step.
        if (s.trat < 1.1)
            oalpshtheta -= 2;
        oalp = esum2(oalpshtheta, t.oalpturbtheta);
    }

    double frat[n_bands], lpthirdturb[n_bands];
    for (int k = 0; k < n_bands; ++k) {
        frat[k] = third[k] / fpturb;
        lpthirdturb[k] = t.oalpturbtheta + bc_polynomial(lg(frat[k])) - delta;
    }
    // Must precede the shock addition, so that the line is fitted to turbulence alone.
    low_frequency_continuation(frat, lpthirdturb);

    constexpr int nsh = 8;
    std::vector<double> lpthirdsh(n_bands, 0.0), lpthird(n_bands);
    for (int k = 0; k < n_bands; ++k) {
        // Without shock the total equals the turbulent level and the shock bands stay at 0.
        if (!shock) {
            lpthird[k] = lpthirdturb[k];
            continue;
        }
        const double sigma = sp(6.91f) * beta * in.dj * third[k] / s.c0;
        const double csigma = 0.8 - 0.2 * lg(sp(0.0987f) * std::pow(sigma, 2.75) +
                                             sp(2.239f) / std::pow(sigma, sp(0.2146f)));
        double sumns = 0;
        // The inner range shrinks as i grows: six terms for i = 1, one for i = 6 and none for i =
        // 7.
        for (int i = 1; i <= nsh - 1; ++i) {
            double si = 0;
            for (int j = 1; j <= nsh - i - 1; ++j) {
                const double q = (1.7 * i * s.c0 / s.uj) * (1 + 0.06 * (j + 0.5 * (i + 1))) *
                                 (1 - 0.7 * (s.uj / s.c0) * cth);
                const double a = sigma * q;
                // sin(c a) cos(a) / a tends to c where the convection factor vanishes.
                si += a != 0 ? std::sin(sp(0.1158f) * a) * std::cos(a) / a : sp(0.1158f);
            }
            // The exponent i squared makes distant terms fade quickly while csigma is below 1.
            sumns += std::pow(csigma, i * i) * si;
        }
        lpthirdsh[k] = 10 * lg(1 + (17.27 / nsh) * sumns) + shock_area + 143.5 -
                       sp(16.13f) * lg(0.096 * std::pow(sigma, sp(0.74f)) +
                                       5.163 / std::pow(sigma, sp(2.55f)));
        if (s.trat < 1.1)
            lpthirdsh[k] -= 2;
        lpthird[k] = esum2(lpthirdturb[k], lpthirdsh[k]);
    }

    // The turbulent power spectrum follows the turbulent pressure spectrum at this angle.
    std::vector<double> lwthirdturb(n_bands), lpturb(lpthirdturb, lpthirdturb + n_bands);
    for (int k = 0; k < n_bands; ++k)
        lwthirdturb[k] = lpthirdturb[k] - t.oalpturbtheta + t.oalwturb;
    const std::vector<double> lpthirda = plus_a(lpthird);
    const double oalpa = energy_sum(lpthirda.data(), n_bands);
    const std::vector<double> lwthirda(n_bands, 0.0); // this method computes no total power

    Records r;
    // Same positions as in qex_method, but the two total power slots are 0 and the last two hold
    // pressure levels at the observer, not power levels.
    r[0] = {ns, fpturb, fpsh,  t.eta, s.etash,         0,
            0,  oalp,   oalpa, nssh,  t.oalpturbtheta, oalpshtheta};
    r[1] = shock ? octaves(lpthirdsh) : std::vector<double>(n_oct, 0.0);
    r[2] = octaves(lwthirda);
    r[3] = octaves(lpthird);
    r[4] = octaves(lpthirda);
    r[5] = lpthirdsh;
    r[6] = lwthirda;
    r[7] = lpthird;
    r[8] = lpthirda;
    r[9] = octaves(lwthirdturb);
    r[10] = octaves(lpturb);
    r[11] = lwthirdturb;
    r[12] = lpturb;
    return r;
}

// Both methods receive the same derived state; the choice depends only on jtype being 0.
Records compute(const JetInput &in) {
    const JetState s = jet_state(in);
    return in.jtype == 0 ? qex_method(in, s) : baumann_coney(in, s);
}

std::string format_records(const Records &r) {
    std::string out;
    for (const std::vector<double> &rec : r) {
        // Band records are recognised by their length of 30 and cut to 27; records of 9 or 12
        // values are written whole.
        const std::size_t n = rec.size() == n_bands ? n_written : rec.size();
        for (std::size_t i = 0; i < n; ++i)
            out += io::format_e(rec[i], 12, 4);
        out += '\n';
    }
    return out;
}

int run(const std::filesystem::path &dir, std::ostream &err) {
    const std::filesystem::path out = dir / "plume_sound.OUT";
    std::string error, text;
    JetInput in;
    // Short-circuiting fixes the order: the old result goes first, so a later read or parse
    // failure cannot leave it looking current, and error holds the message of the step that
    // failed.
    if (!io::remove_existing(out, error) || !io::read_file(dir / "plume_sound.INP", text, error) ||
        !parse_input(text, in, error) || !io::write_file(out, format_records(compute(in)), error)) {
        err << "plumesound: " << error << '\n';
        return 1;
    }
    return 0;
}

} // namespace plumesound
