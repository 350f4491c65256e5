// Expected numbers come from the model's check values, hand calculation, and the independent
// Python calculation in reference.py (golden *.OUT files next to this file).
#include "list_io.h"
#include "plumesound.h"

#include "aux_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace plumesound;
namespace io = aux::io;
using aux_test::put;
using aux_test::slurp;

namespace {

// The caller's layout: method, then pu and p0 in %e and eight values in %f, tab-separated.
const char *const default_input = "0\n1.530000e+05\t1.013000e+05\t600.000000\t20.000000\t"
                                  "5.000000\t0.020000\t20.000000\t20.000000\t1.400000\t"
                                  "0.029000\t\n";

// Holds the same eleven values as default_input, with the method left to the caller. The pressure
// ratio is about 153000 / 101300 = 1.51, below the 1.89 needed to choke, so tests that need shock
// noise must raise pu.
JetInput default_jet(int jtype) {
    JetInput in;
    in.jtype = jtype;
    in.pu = 153000, in.p0 = 101300, in.tu = 600, in.t0 = 20, in.uu = 5, in.dj = 0.02;
    in.theta = 20, in.rdist = 20, in.gamma = 1.4, in.mw = 0.029;
    return in;
}

// Adds levels in dB by energy, so two equal levels give 3 dB more, not twice the number. n may be
// smaller than v.size() to leave out the last bands, but must not exceed it.
double esum(const std::vector<double> &v, int n) {
    return energy_sum(v.data(), n);
}

} // namespace

// ---------------------------------------------------------------------------------------
// Fields and list-directed input

TEST(plumesoundIo, FortranEFields) {
    // Each text must match to the byte, leading blanks included. The mantissa lies between 0.1 and
    // 1, so 123.4 becomes 0.1234E+03, and negative zero loses its sign. A three-digit exponent
    // uses up a leading blank instead of widening the field: -0.2500E-119 fills all 12 places.
    struct Case {
        double v;
        int w, d;
        const char *text;
    } cases[] = {
        {123.4, 12, 4, "  0.1234E+03"},
        {-0.001234, 12, 4, " -0.1234E-02"},
        {0.0, 12, 4, "  0.0000E+00"},
        {-0.0, 12, 4, "  0.0000E+00"},
        {0.99996, 12, 4, "  0.1000E+01"}, // rounding carries into the exponent
        {4.77121254719662, 12, 4, "  0.4771E+01"},
        {1.5e100, 12, 4, " 0.1500E+101"}, // still one number for a whitespace reader
        {-2.5e-120, 12, 4, "-0.2500E-119"},
        {HUGE_VAL, 12, 4, "    Infinity"},
        {-HUGE_VAL, 12, 4, "   -Infinity"},
        {std::nan(""), 12, 4, "         NaN"},
        {124.56789, 14, 6, "  0.124568E+03"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(io::format_e(c.v, c.w, c.d), c.text) << c.v;
}

TEST(plumesoundIo, ListDirectedNumbers) {
    // Besides C notation the reader takes D as the exponent letter and an exponent with a sign but
    // no letter, so 1.0+3 is 1000. The whole token has to be a number: 1.5x, 1e and 1/ fail
    // instead of yielding their leading part.
    struct Case {
        const char *token;
        bool ok;
        double v;
    } cases[] = {{"1.5", true, 1.5},    {"-.5", true, -0.5},   {"+3", true, 3},
                 {"1.5e3", true, 1500}, {"1.5D3", true, 1500}, {"2.5d-1", true, 0.25},
                 {"1.0+3", true, 1000}, {"7.", true, 7},       {"abc", false, 0},
                 {"1.5x", false, 0},    {".", false, 0},       {"1e", false, 0},
                 {"-", false, 0},       {"0x10", false, 0},    {"1/", false, 0}};
    for (const Case &c : cases) {
        double v = 0;
        EXPECT_EQ(io::parse_real(c.token, v), c.ok) << c.token;
        // The value is compared only for accepted tokens; nothing is assumed about v after a
        // failure.
        if (c.ok) {
            EXPECT_DOUBLE_EQ(v, c.v) << c.token;
        }
    }
    double v = 0;
    EXPECT_TRUE(io::parse_real("-Infinity", v));
    EXPECT_EQ(v, -HUGE_VAL);
    int n = 0;
    EXPECT_TRUE(io::parse_integer("-1", n));
    EXPECT_EQ(n, -1);
    // Integers are strict: a decimal point fails even when the value is whole, and 99999999999
    // fails because it does not fit a 32-bit int.
    EXPECT_FALSE(io::parse_integer("1.0", n));
    EXPECT_FALSE(io::parse_integer("99999999999", n));
}

TEST(plumesoundInput, ReadsTheCallersLayoutAndFreeVariants) {
    JetInput in;
    std::string err;
    ASSERT_TRUE(parse_input(default_input, in, err)) << err;
    EXPECT_EQ(in.jtype, 0);
    EXPECT_DOUBLE_EQ(in.pu, 153000);
    EXPECT_DOUBLE_EQ(in.p0, 101300);
    EXPECT_DOUBLE_EQ(in.theta, 20);
    EXPECT_DOUBLE_EQ(in.mw, 0.029);

    // Values after the method on the first line are ignored; the rest may span lines,
    // use commas, CR LF line ends and blank lines before the method.
    ASSERT_TRUE(
        parse_input("\r\n  2  7 junk\r\n1e5, 1e5 20\n20,0\n0.1 90 5\r\n1.4\n0.029 9", in, err))
        << err;
    // The second parse reuses the same struct, so these values also show that the earlier ones
    // were overwritten. The 7 on the method line does not become pu, and the 9 after the molar
    // mass is left unread.
    EXPECT_EQ(in.jtype, 2);
    EXPECT_DOUBLE_EQ(in.pu, 1e5);
    EXPECT_DOUBLE_EQ(in.uu, 0);
    EXPECT_DOUBLE_EQ(in.rdist, 5);
    EXPECT_DOUBLE_EQ(in.mw, 0.029);
}

TEST(plumesoundInput, RejectsShortOrMalformedFiles) {
    // Only a part of the message is matched, but it names the value at fault. In the last case the
    // empty place between two commas counts as a missing value; it neither keeps a default nor
    // shifts the later numbers forward.
    struct Case {
        const char *text;
        const char *message_part;
    } cases[] = {
        {"", "no method number"},
        {"  \n\n", "no method number"},
        {"x\n1 2 3 4 5 6 7 8 9 10", "not an integer"},
        {"1.0\n1 2 3 4 5 6 7 8 9 10", "not an integer"},
        {"0\n1 2 3 4 5 6 7 8 9", "molar mass missing"},
        {"0 1 2 3 4 5 6 7 8 9 10\n", "upstream pressure missing"}, // reals start on line 2
        {"0\n1 2 abc 4 5 6 7 8 9 10", "upstream temperature 'abc' is not a number"},
        {"0\n1,,3 4 5 6 7 8 9 10 11", "ambient pressure is missing"},
    };
    for (const Case &c : cases) {
        JetInput in;
        std::string err;
        EXPECT_FALSE(parse_input(c.text, in, err)) << c.text;
        EXPECT_NE(err.find(c.message_part), std::string::npos) << c.text << " -> " << err;
    }
}

// ---------------------------------------------------------------------------------------
// Jet state and shock efficiency

TEST(plumesoundJet, ShockEfficiencyBranches) {
    const double pcrit = 1.8929291587378538; // 1.2^3.5 for gamma 1.4
    // The threshold itself belongs to the choked side: one part in 1e12 below it gives exactly
    // zero, while pcrit gives 1e-6 * 1.89293^10 = 5.907e-4.
    EXPECT_EQ(shock_efficiency(pcrit * (1 - 1e-12), pcrit), 0);
    EXPECT_NEAR(shock_efficiency(pcrit, pcrit), 5.906682291542424e-4, 1e-15);
    // The law changes at 2.75, and that value belongs to the upper branch. The efficiency drops
    // there by about a factor of ten, from 1e-6 * 2.75^10 = 0.0247 just below to 0.00237, so the
    // step must not be smoothed out.
    EXPECT_DOUBLE_EQ(shock_efficiency(2.75, pcrit), 0.0023713818284445357);
    EXPECT_NEAR(shock_efficiency(2.7499999, pcrit), 1e-6 * std::pow(2.7499999, 10), 1e-12);

    // Through the input: a still supply at 189292 Pa over 1e5 Pa is just below choking.
    JetInput in = default_jet(0);
    // With uu = 0 the pressure ratio is simply pu / p0. One pascal more moves it from 1.89292 to
    // 1.89293, across the critical 1.892929.
    in.uu = 0, in.p0 = 100000, in.pu = 189292;
    JetState s = jet_state(in);
    EXPECT_NEAR(s.pcrit, pcrit, 1e-12);
    EXPECT_EQ(s.etash, 0);
    in.pu = 189293;
    EXPECT_NEAR(jet_state(in).etash, 1e-6 * std::pow(1.89293, 10), 1e-12);
}

TEST(plumesoundJet, StateOfAColdChokedJet) {
    // Air at 20 deg C expanding from 3 bar: hand values of isentropic expansion.
    JetInput in = default_jet(0);
    // Equal supply and ambient temperatures with no supply velocity leave the pressure ratio,
    // exactly 3, as the only thing driving the jet.
    in.pu = 303900, in.p0 = 101300, in.tu = 20, in.t0 = 20, in.uu = 0;
    const JetState s = jet_state(in);
    EXPECT_NEAR(s.c0, 343.016, 0.001); // sqrt(1.4 * 8.314 * 293.15 / 0.029)
    EXPECT_NEAR(s.rho0, 1.2053, 1e-4); // 0.029 * 101300 / (293.15 * 8.314)
    EXPECT_NEAR(s.prat, 3.0, 1e-12);
    EXPECT_NEAR(s.tj, 214.17, 0.01);   // 293.15 * 3^(-0.4/1.4)
    EXPECT_NEAR(s.mj, 1.3578, 1e-4);   // sqrt((3^(2/7) - 1) * 5)
    EXPECT_NEAR(s.uj, 398.106, 0.001); // mj * sqrt(1.4 R tj / mw)
    // This is the kinetic power of the jet, half of rhoj * uj^2 times the volume flow uj * pi *
    // dj^2 / 4. The 0.0004 is dj^2 for dj = 0.02.
    EXPECT_NEAR(s.wm, s.uj * s.uj * s.uj * s.rhoj * 3.14159265 * 0.0004 / 8, 1e-9);
}

// ---------------------------------------------------------------------------------------
// QEX method

TEST(plumesoundQex, DirectivityCheckValues) {
    struct Case {
        // NAN in dish marks an angle with no check value for the shock directivity. The pair 19.9
        // and 20 straddles a step in di from 0.995 to 1.87, so 20 degrees must fall in the upper
        // branch.
        double theta, di, dish, tol; // tol: half a unit of the last digit quoted
    } cases[] = {{0, 0, -3.12, 0.005},    {19.9, 0.995, NAN, 0.0005}, {20, 1.87, NAN, 0.005},
                 {45, 6.18, 4.85, 0.005}, {90, -6.74, -1.37, 0.005},  {150, -13.5, NAN, 0.05},
                 {180, -16.9, -9.9, 0.05}};
    for (const Case &c : cases) {
        EXPECT_NEAR(qex_directivity(c.theta), c.di, c.tol) << c.theta;
        if (!std::isnan(c.dish)) {
            EXPECT_NEAR(qex_shock_directivity(c.theta), c.dish, c.tol) << c.theta;
        }
    }
}

TEST(plumesoundQex, ShapeIsNormalised) {
    // The shape is 0 dB at the peak. Its bands around a 1 kHz peak sum to 9.614 dB, which is why a
    // band at the peak lies 9.6 dB below the overall level in PeakBandAndShockOffsets.
    EXPECT_NEAR(qex_shape(1), 0, 1e-12);
    EXPECT_NEAR(qex_shape(1.0 / 32), -22.502, 0.001);
    std::vector<double> c(n_bands);
    for (int k = 0; k < n_bands; ++k)
        c[k] = qex_shape(third[k] / 1000);
    EXPECT_NEAR(esum(c, n_bands), 9.614, 0.001);
}

TEST(plumesoundQex, StrouhalNumberSwitchesAtSinglePrecisionPointThree) {
    JetInput in = default_jet(0);
    JetState s = jet_state(in);
    // The limit is 0.3 rounded to single precision, 0.30000001192092896, and that value still
    // counts as low speed. Comparing with a double 0.3 would move the middle case from 0.37 to
    // 0.33.
    for (double mj : {0.3, 0.30000001192092896, 0.2}) {
        s.mj = mj;
        EXPECT_NEAR(qex_method(in, s)[0][0], 0.37, 1e-7) << mj;
    }
    for (double mj : {0.30000002, 0.31}) {
        s.mj = mj;
        // The tolerance of 1e-7 leaves room for constants held in single precision: 0.33f differs
        // from 0.33 by about 1.3e-8.
        EXPECT_NEAR(qex_method(in, s)[0][0], 0.33, 1e-7) << mj;
    }
}

TEST(plumesoundQex, UnchokedJetHasNoShockNoise) {
    const JetInput in = default_jet(0);
    const JetState s = jet_state(in);
    ASSERT_EQ(s.etash, 0);
    const Records r = qex_method(in, s);
    EXPECT_DOUBLE_EQ(r[0][5], r[0][10]); // oalw == oalwturb
    EXPECT_EQ(r[0][11], 0);              // oalwshock
    EXPECT_EQ(r[0][2], 0);               // fpsh
    EXPECT_EQ(r[0][9], 0);               // nssh
    // The indices count from 0, so these are records 11 and 13 of the result file.
    for (int rec : {10, 12})
        for (double v : r[rec])
            EXPECT_EQ(v, 0) << rec;
    // Records 6 and 12 share the shape; the A-weighted overall includes bands 28 to 30.
    for (int k = 0; k < n_bands; ++k)
        EXPECT_NEAR(r[5][k] - r[11][k], 0, 1e-9);
    // Bands 28 to 30 are calculated but not written. Summing the written bands alone therefore
    // falls short of the overall level, here by more than 0.01 dB.
    EXPECT_GT(r[0][8], esum(r[8], n_written) + 0.01);
}

TEST(plumesoundQex, PeakBandAndShockOffsets) {
    JetInput in = default_jet(0);
    in.pu = 400000;
    JetState s = jet_state(in);
    ASSERT_GT(s.etash, 0);
    // The peak is ns * uj / dj, and mj = 1.5 selects ns = 0.33, so this uj gives 1000 Hz. Fields
    // of s are set by hand after jet_state and no longer agree with each other; the spectrum
    // checks do not need them to.
    s.uj = 1000 * in.dj / 0.33f; // puts the turbulent peak on the 1 kHz band
    s.mj = 1.5;
    const Records r = qex_method(in, s);
    EXPECT_NEAR(r[0][1], 1000, 1e-9);
    EXPECT_NEAR(r[7][16], r[0][7] - 9.6, 1e-9); // lpthird at frat 1
    EXPECT_NEAR(r[5][16], r[0][5] - 9.6, 1e-9); // lwthird at frat 1
    EXPECT_EQ(r[0][9], 0.25);
    // With uj / dj near 3030 per second, the shock peak is about 758 Hz, well away from the
    // turbulent peak at 1000 Hz.
    EXPECT_NEAR(r[0][2], 0.25 * s.uj / in.dj, 1e-9);
    // Both mechanisms take the shape of the total spectrum and differ from it by a constant
    // offset. The shock spectrum is thus not moved to its own peak frequency fpsh.
    for (int k = 0; k < n_bands; ++k) {
        EXPECT_NEAR(r[12][k] - r[5][k], r[0][11] - r[0][5], 1e-9);
        EXPECT_NEAR(r[11][k] - r[5][k], r[0][10] - r[0][5], 1e-9);
    }
    // Total power is the power sum of the two mechanisms.
    EXPECT_NEAR(r[0][5], 10 * std::log10(std::pow(10, r[0][10] / 10) + std::pow(10, r[0][11] / 10)),
                1e-9);
}

TEST(plumesoundQex, LowFrequencyContinuation) {
    // fpturb = 990 Hz: only the 25 Hz band lies below 1/32 and follows the line through
    // bands 2 to 5 (hand least squares of the four shape points).
    double frat[n_bands], y[n_bands], orig[n_bands];
    for (int k = 0; k < n_bands; ++k) {
        // The limit is 990 / 32 = 30.9 Hz, between the 25 Hz and 31.5 Hz bands, so exactly one
        // band is replaced.
        frat[k] = third[k] / 990;
        y[k] = orig[k] = qex_shape(frat[k]);
    }
    // The function changes y in place, so orig keeps the untouched shape for comparison.
    low_frequency_continuation(frat, y);
    for (int k = 1; k < n_bands; ++k)
        EXPECT_EQ(y[k], orig[k]);
    double sx = 0, sy = 0, sxy = 0, sxx = 0;
    for (int k = 1; k <= 4; ++k) {
        const double x = std::log10(frat[k]);
        sx += x, sy += orig[k], sxy += x * orig[k], sxx += x * x;
    }
    // Slope and intercept from the normal equations for four points, fitted against the logarithm
    // of the frequency ratio and not the ratio itself.
    const double m = (4 * sxy - sx * sy) / (4 * sxx - sx * sx), b = (sy - m * sx) / 4;
    EXPECT_NEAR(y[0], m * std::log10(frat[0]) + b, 1e-9);
    EXPECT_NE(y[0], orig[0]);

    // A very high peak: bands 27 to 30 keep their own values, the line starts at band 26.
    for (int k = 0; k < n_bands; ++k) {
        // Now the limit is 1e6 / 32 = 31250 Hz, above the top band, so no band lies within the
        // range of the shape. The fit still needs four points and takes the last four.
        frat[k] = third[k] / 1e6;
        y[k] = orig[k] = qex_shape(frat[k]);
    }
    low_frequency_continuation(frat, y);
    for (int k = 26; k < n_bands; ++k)
        EXPECT_EQ(y[k], orig[k]);
    EXPECT_NE(y[25], orig[25]);
    // The shape is evaluated far below its range here, and no band may turn into an infinity or
    // NaN.
    for (int k = 0; k < n_bands; ++k)
        EXPECT_TRUE(std::isfinite(y[k]));
}

// ---------------------------------------------------------------------------------------
// Baumann & Coney method

TEST(plumesoundBc, StrouhalTableAndOffset) {
    // Outside the grid the edge values hold: 30 degrees gives the 50 degree value, 120 degrees the
    // 90 degree one, and trat 0.5 counts as 1. The offset delta is a set of cases instead: at 65
    // degrees it steps from 11 to 10 as soon as trat exceeds 2.
    struct Case {
        double trat, theta, ns, delta;
    } cases[] = {
        {1.0, 55, 0.75, 11},     {1.000001, 55, 0.75, 12 - 1.000001},
        {2.0, 60, 0.4, 10},      {2.5, 55, 0.4, 10},
        {1.5, 75, 0.725, 11},    {1.5, 90, 0.75, 11},
        {2.5, 90, 0.55, 11},     {2.5, 40, 0.4, 9.5},
        {4.0, 40, 0.3, 9},       {4.0, 85, 0.45, 11},
        {0.5, 30, 0.7, 11},      {0.5, 75, 0.9, 11},
        {0.5, 120, 0.9, 11},     {2.0, 65, 0.5, 11},
        {2.000001, 65, 0.5, 10}, {3.0, 60, 0.4, 10},
    };
    for (const Case &c : cases) {
        EXPECT_NEAR(bc_strouhal(c.trat, c.theta), c.ns, 1e-5) << c.trat << " " << c.theta;
        EXPECT_NEAR(bc_delta(c.trat, c.theta), c.delta, 1e-12) << c.trat << " " << c.theta;
    }
    // Continuity across cell edges.
    for (double trat : {1.0, 2.0, 3.0})
        for (double theta : {50.0, 60.0, 70.0, 80.0, 90.0})
            EXPECT_NEAR(bc_strouhal(trat + 1e-9, theta + 1e-9), bc_strouhal(trat, theta), 1e-7);
}

// Every cell of the Strouhal-number grid, through the whole method, against reference.py
// (python3 reference.py 1 153000 101300 tu 20 5 0.02 theta 20 1.4 0.029; the values below are
// its ns, fpturb and overall level at the receiver printed to 17 digits). tu 20, 300, 600 and
// 1000 C give temperature ratios 0.89, 1.74, 2.65 and 3.86.
TEST(plumesoundBc, StrouhalGridAgainstTheReferenceScript) {
    // Angles of 55, 65, 75 and 85 lie midway between grid lines and test the interpolation. At
    // 1000 C, for example, 0.3 at 50 degrees and 0.4 at 60 give 0.35 at 55.
    struct Case {
        double tu, theta, ns, fpturb, oalp;
    } cases[] = {
        {20, 50, 0.69999999999999996, 8951.2731763015399, 73.716788398208863},
        {20, 55, 0.75, 9590.6498317516507, 73.14017921490651},
        {20, 65, 0.80000000000000004, 10230.026487201761, 71.964612735959193},
        {20, 75, 0.90000000000000002, 11508.779798101981, 70.798663821088198},
        {20, 85, 0.94999999999999996, 12148.15645355209, 69.679308147695622},
        {20, 90, 0.90000000000000002, 11508.779798101981, 69.145798699485539},
        {300, 50, 0.55243013730787793, 9876.7209423852255, 84.687988041727863},
        {300, 55, 0.52864520596181697, 9451.4777963764991, 83.760338407037182},
        {300, 65, 0.57864520596181701, 10345.411732576724, 81.940582419326404},
        {300, 75, 0.64175274028878648, 11473.691063872695, 80.216936937377497},
        {300, 85, 0.65486027461575591, 11708.036458968441, 78.62612255020673},
        {300, 90, 0.67864520596181699, 12133.279604977171, 77.887164066200199},
        {600, 50, 0.37050401184746357, 8175.6826893983016, 90.028805693790304},
        {600, 55, 0.38525200592373182, 8501.1175457483478, 88.771231802837619},
        {600, 65, 0.43525200592373181, 9604.4365960106461, 86.388345471861399},
        {600, 75, 0.4528780088855977, 9993.3786929667731, 84.216869320968499},
        {600, 85, 0.4852520059237318, 10707.755646272946, 82.273148189402619},
        {600, 90, 0.53525200592373179, 11811.074696535245, 81.387196010376698},
        {1000, 50, 0.29999999999999999, 7993.5366071897388, 94.36241115854024},
        {1000, 55, 0.34999999999999998, 9325.7927083880295, 92.759492427440804},
        {1000, 65, 0.40000000000000002, 10658.048809586318, 89.826254014764601},
        {1000, 75, 0.40000000000000002, 10658.048809586318, 87.248931268057845},
        {1000, 85, 0.45000000000000001, 11990.304910784609, 85.003376604711775},
        {1000, 90, 0.5, 13322.561011982898, 83.996080296797786},
    };
    for (const Case &c : cases) {
        JetInput in = default_jet(1);
        in.tu = c.tu, in.theta = c.theta;
        const Records r = compute(in);
        EXPECT_NEAR(r[0][0], c.ns, 1e-7) << c.tu << " C, " << c.theta << " deg";
        // The peak frequency is compared relative to its size, about 0.001 Hz in 10 kHz, whereas
        // the level has an absolute tolerance in dB.
        EXPECT_NEAR(r[0][1], c.fpturb, c.fpturb * 1e-7) << c.tu << " C, " << c.theta << " deg";
        EXPECT_NEAR(r[0][7], c.oalp, 1e-6) << c.tu << " C, " << c.theta << " deg";
    }
}

TEST(plumesoundBc, SpectrumPolynomial) {
    struct Case {
        double x, v;
    } cases[] = {{0, 0.032}, {-0.5, -2.16}, {0.5, -1.99}, {-1, -9.52}, {1, -6.45}};
    // The polynomial is not symmetric: one unit below the peak it has fallen to -9.52, one unit
    // above only to -6.45. At 0 it is 0.032, not exactly zero.
    for (const Case &c : cases)
        EXPECT_NEAR(bc_polynomial(c.x), c.v, 0.005) << c.x;
}

TEST(plumesoundBc, ConvectionAndRefractionAtMachOne) {
    JetInput in = default_jet(1);
    JetState s = jet_state(in);
    s.m0 = 1;
    // Only theta changes between calls, so subtracting the level at 90 degrees, where the cosine
    // and with it the convective term vanish, cancels the terms that do not depend on angle.
    auto level = [&](double theta) {
        in.theta = theta;
        return bc_turbulent_overall(in, s);
    };
    const double at90 = level(90);
    // On the axis, convection adds 12.2 dB and refraction takes 8.9 dB away. Directly upstream
    // there is no refraction, and -30 lg(1 + 0.62 / 1.0177) = -6.2 dB remains.
    EXPECT_NEAR(level(0) - at90, 12.2 - 8.9, 0.05);
    EXPECT_NEAR(level(180) - at90, -6.2, 0.05);
    // 20 degrees: convective -30 lg(1 - 0.62 cos 20 / 1.0177) and -1.8 dB refraction.
    const double conv20 = -30 * std::log10(1 - 0.62 * std::cos(20 * 3.14159265 / 180) /
                                                   std::pow(1 + std::pow(0.62, 5), 0.2));
    EXPECT_NEAR(level(20) - at90, conv20 - 1.8, 0.05);
}

TEST(plumesoundBc, UnchokedJetIsTurbulenceOnly) {
    const JetInput in = default_jet(1);
    const JetState s = jet_state(in);
    const Records r = baumann_coney(in, s);
    EXPECT_EQ(r[0][2], 0);  // fpsh
    EXPECT_EQ(r[0][9], 0);  // nssh
    EXPECT_EQ(r[0][11], 0); // oalpshtheta
    EXPECT_EQ(r[0][7], r[0][10]);
    for (int rec : {1, 5, 6})
        for (double v : r[rec])
            EXPECT_EQ(v, 0) << rec;
    // Record 3 does not fall to zero without shock noise: it holds 10 lg 3 = 4.771 dB, the energy
    // sum of three levels of 0 dB.
    for (double v : r[2])
        EXPECT_NEAR(v, 10 * std::log10(3.0), 1e-12);
    // The vectors must be identical, not just close. Adding shock bands of 0 dB by energy would
    // raise each total slightly.
    EXPECT_EQ(r[7], r[12]); // lpthird == lpthirdturb
}

TEST(plumesoundBc, PeakBandAndTurbulentPowerOffset) {
    JetInput in = default_jet(1);
    // A ratio of 400000 / 101300 = 3.95 is well above choking, so both mechanisms contribute.
    in.pu = 400000, in.tu = 20, in.theta = 45, in.rdist = 10;
    const JetState s = jet_state(in);
    ASSERT_GT(s.etash, 0);
    const Records r = baumann_coney(in, s);
    ASSERT_GT(r[0][11], 0); // shock noise present
    // The turbulent power spectrum is offset by the turbulent pressure level, so it sums
    // to the turbulent power level whatever the shock noise adds.
    const double oalwturb = 10 * std::log10(r[0][3] * s.wm) + 120;
    for (int k = 0; k < n_bands; ++k)
        EXPECT_NEAR(r[11][k] - r[12][k], oalwturb - r[0][10], 1e-9);
    EXPECT_GT(r[0][7], r[0][10]);
    for (int k = 0; k < n_bands; ++k)
        EXPECT_GE(r[7][k], r[12][k]);
}

TEST(plumesoundBc, ShockConstantsByTemperatureClass) {
    // Hand values: 10 lg(beta^nn * pi 0.1^2 / 4 / 10^2) + cc0.
    JetInput in = default_jet(1);
    // These make the area term 10 lg(pi * 0.1^2 / 4 / 10^2) = -41.05 dB. The state is then set by
    // hand, so that temperature class and Mach number can be varied independently.
    in.dj = 0.1, in.rdist = 10, in.theta = 60;
    JetState s = jet_state(in);
    s.etash = 1e-3, s.uj = 450, s.c0 = 340, s.m0 = 450.0 / 340, s.t0 = 300;
    s.rhoj = s.rho0 = 1.2, s.trat = 1.5;
    struct Case {
        // With beta = sqrt(mj^2 - 1), mj 1.5 gives 1.118. Cold air then has nn = 1 and cc0 =
        // 156.5: 156.5 - 41.05 + 0.48 = 115.94. Hot air has cc0 = 158.5 and nn = 2: 158.5 - 41.05
        // + 0.97 = 118.42. At mj 1.2, beta is 0.663 and both classes use nn = 4.
        double mj, tut, level;
    } cases[] = {
        {1.5, 330.000003, 115.93544887373946}, // tut/t0 = 1.10000001: still cold
        {1.5, 345, 118.41999893877974},        // hot, beta > 1: nn = 2
        {1.2, 330, 108.31995233842292},        // beta < 1: nn = 4
        {1.2, 345, 110.31995233842292},
    };
    for (const Case &c : cases) {
        s.mj = c.mj, s.tut = c.tut;
        EXPECT_NEAR(baumann_coney(in, s)[0][11], c.level, 1e-9) << c.mj << " " << c.tut;
    }
    s.mj = 1.5, s.tut = 330, s.trat = 1.1; // trat 1.1 exactly: no 2 dB reduction
    EXPECT_NEAR(baumann_coney(in, s)[0][11], 115.93544887373946, 1e-9);
    s.trat = 1.0999;
    EXPECT_NEAR(baumann_coney(in, s)[0][11], 115.93544887373946 - 2, 1e-9);
}

TEST(plumesoundBc, ChokedAtMachOneHasNoShockCells) {
    // At the choking threshold mj is 1 and beta 0: finite results, no shock noise.
    JetInput in = default_jet(1);
    in.uu = 0, in.p0 = 100000, in.pu = 100000 * 1.8929291587378538;
    JetState s = jet_state(in);
    // Set exactly, because rounding in jet_state could leave mj a hair off 1. The efficiency is
    // already positive here, so the shock branch has to cope with beta = 0, whose logarithm is
    // minus infinity.
    s.mj = 1;
    s.etash = shock_efficiency(s.pcrit, s.pcrit);
    const Records r = baumann_coney(in, s);
    EXPECT_GT(r[0][4], 0);
    for (const std::vector<double> &rec : r)
        for (double v : rec)
            EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(r[0][11], 0);
    for (double v : r[5])
        EXPECT_EQ(v, 0);
}

TEST(plumesoundBc, AnyNonZeroMethodSelectsBaumannConey) {
    for (int jtype : {1, 2, -1}) {
        const Records r = compute(default_jet(jtype));
        // Baumann & Coney leaves this overall level and the whole of record 7 at zero, which tells
        // it apart from QEX; the last check shows a non-zero value there for method 0.
        EXPECT_EQ(r[0][5], 0) << jtype;
        EXPECT_EQ(r[6], std::vector<double>(n_bands, 0.0)) << jtype;
    }
    EXPECT_NE(compute(default_jet(0))[0][5], 0);
}

// ---------------------------------------------------------------------------------------
// Result file and program runs

class plumesoundRun : public ::testing::Test {
  protected:
    // GoogleTest builds a new fixture for each test, so no files carry over between tests, though
    // they do between the cases of a loop.
    aux_test::TempDir dir{"plumesound"};
    fs::path out() const { return dir.path / "plume_sound.OUT"; }
    // Calls the library entry point in this process, reading and writing in the temporary
    // directory. Error text is collected and passed on only if the caller asks for it.
    int run_here(std::string *message = nullptr) {
        std::ostringstream err;
        const int status = run(dir.path, err);
        if (message)
            *message = err.str();
        return status;
    }
};

TEST_F(plumesoundRun, GoldenFiles) {
    for (const char *name :
         {"qex_unchoked", "qex_choked", "bc_unchoked", "bc_choked_cold", "bc_choked_hot"}) {
        const fs::path data = fs::path(QEX_TEST_DATA);
        // The cases share one directory, so the previous input must be overwritten or the copy
        // would fail from the second name on.
        fs::copy_file(data / (std::string(name) + ".INP"), dir.path / "plume_sound.INP",
                      fs::copy_options::overwrite_existing);
        ASSERT_EQ(run_here(), 0) << name;
        const std::string got = slurp(out());
        EXPECT_EQ(got, slurp(data / (std::string(name) + ".OUT"))) << name;
        // Record widths: 12, 9, 9, 9, 9, 27, 27, 27, 27, 9, 9, 27, 27 fields of 12 bytes.
        std::istringstream lines(got);
        std::string line;
        const int fields[13] = {12, 9, 9, 9, 9, 27, 27, 27, 27, 9, 9, 27, 27};
        for (int rec = 0; rec < 13; ++rec) {
            ASSERT_TRUE(std::getline(lines, line)) << name;
            EXPECT_EQ(line.size(), 12u * fields[rec]) << name << " record " << rec + 1;
        }
        // Nothing may follow the thirteenth record.
        EXPECT_FALSE(std::getline(lines, line));
    }
}

TEST_F(plumesoundRun, ReplacesAnOldResult) {
    // The old file is longer than a full result of 2749 bytes, so writing over it without
    // truncating would leave a tail of x characters.
    put(out(), std::string(5000, 'x'));
    put(dir.path / "plume_sound.INP", default_input);
    ASSERT_EQ(run_here(), 0);
    EXPECT_EQ(slurp(out()), slurp(fs::path(QEX_TEST_DATA) / "qex_unchoked.OUT"));
}

TEST_F(plumesoundRun, FailuresLeaveNoResultFile) {
    struct Case {
        const char *input; // nullptr: no input file
        const char *message_part;
    } cases[] = {
        {nullptr, "cannot open plume_sound.INP"},
        {"0\n1.5e5 1e5 600 20 5\n", "ends before all eleven values"},
        {"0\n1.5e5 1e5 six 20 5 0.02 20 20 1.4 0.029\n", "'six' is not a number"},
    };
    for (const Case &c : cases) {
        fs::remove(dir.path / "plume_sound.INP");
        if (c.input)
            put(dir.path / "plume_sound.INP", c.input);
        // The old result is put back before each case: a failed run must remove it, or a caller
        // could take it for the new one.
        put(out(), "old result");
        std::string message;
        EXPECT_NE(run_here(&message), 0);
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(out()));
    }
}

TEST_F(plumesoundRun, NoOutflowWritesNonFiniteFields) {
    // put below p0: the jet state is undefined; the file still has its 13 full records.
    put(dir.path / "plume_sound.INP", "1\n1e5 2e5 20 20 0 0.02 90 10 1.4 0.029\n");
    // An undefined jet state is not an error: the status is still 0, and the caller has to look
    // for NaN in the fields.
    ASSERT_EQ(run_here(), 0);
    const std::string got = slurp(out());
    EXPECT_NE(got.find("NaN"), std::string::npos);
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 13);
    // The thirteen records have 228 fields of 12 bytes and 13 line ends, so NaN fields keep the
    // full width.
    EXPECT_EQ(got.size(), 12u * 228 + 13);
}

TEST_F(plumesoundRun, ProgramInItsWorkingDirectory) {
    // Starts the real executable, unlike run_here, so its exit status, working directory and
    // stderr are tested too.
    auto start = [&]() { return aux_test::run_program("plumesound", dir.path); };
    EXPECT_NE(start(), 0);
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_NE(slurp(dir.path / "stderr.txt").find("plume_sound.INP"), std::string::npos);

    put(dir.path / "plume_sound.INP", default_input);
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(slurp(out()), slurp(fs::path(QEX_TEST_DATA) / "qex_unchoked.OUT"));
    // A successful run must stay silent, which also shows that stderr.txt no longer holds the
    // message of the failed start.
    EXPECT_EQ(slurp(dir.path / "stderr.txt"), "");
}
