// Weighting networks and the band finder against the standards' closed forms and
// hand calculations.
#include "app/fundamentals/core/weighting_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <limits>

using namespace weighting_core;

namespace {

// Exact base-ten centre of main third k (band number 10 + k).
double exact_third(int k) { return 1000.0 * std::pow(10.0, (k - 20) / 10.0); }

// IEC 61672-1 Annex E.
double a_closed(double f) {
    // f1 and f4 are double poles, since their factors enter at full power; f2 and f3 are single
    // poles, since theirs stand under a square root.
    const double f1 = 20.598997, f2 = 107.65265, f3 = 737.86223, f4 = 12194.217;
    auto a = [&](double x) {
        double x2 = x * x;
        return 20 * std::log10(f4 * f4 * x2 * x2 /
                               ((x2 + f1 * f1) * std::sqrt(x2 + f2 * f2) * std::sqrt(x2 + f3 * f3) * (x2 + f4 * f4)));
    };
    // Taking off the value at 1000 Hz sets 0 dB there and cancels the constant f4 * f4, so only
    // the shape of the curve matters.
    return a(f) - a(1000);
}
double c_closed(double f) {
    const double f1 = 20.598997, f4 = 12194.217;
    // C is A without the two middle poles: two zeros at the origin instead of four, and the same
    // double poles at each end.
    auto c = [&](double x) { return 20 * std::log10(f4 * f4 * x * x / ((x * x + f1 * f1) * (x * x + f4 * f4))); };
    return c(f) - c(1000);
}
// IEC 60651: poles 20.6, 158.5 and 12194 Hz, +0.17 dB.
double b_closed(double f) {
    const double f1 = 20.598997, f5 = 158.48932, f4 = 12194.217;
    double x2 = f * f;
    // The numerator goes with f cubed, one zero more than C for the one extra pole f5. The fixed
    // 0.17 dB takes the place of the subtraction at 1 kHz that the A and C forms use.
    return 20 * std::log10(f4 * f4 * x2 * f / ((x2 + f1 * f1) * std::sqrt(x2 + f5 * f5) * (x2 + f4 * f4))) + 0.17;
}
// ISO 7196: four zeros at the origin and the poles (Hz) below, 0 dB at 10 Hz.
double g_closed(double f) {
    // Poles come in conjugate pairs, so the magnitude is that of a real filter. They stay in Hz,
    // as s does: a factor of 2 pi on both would only scale h by a constant, which the subtraction
    // at 10 Hz removes.
    const std::complex<double> poles[8] = {{-0.707, 0.707},  {-0.707, -0.707}, {-19.27, 5.16}, {-19.27, -5.16},
                                           {-14.11, 14.11},  {-14.11, -14.11}, {-5.16, 19.27}, {-5.16, -19.27}};
    auto g = [&](double x) {
        std::complex<double> s(0, x), h = s * s * s * s;
        for (auto p : poles) h /= s - p;
        return 20 * std::log10(std::abs(h));
    };
    return g(f) - g(10);
}

}  // namespace

// The tables are printed to 0.1 dB, so a correct entry lies at most 0.05 dB from the formula. The
// formula must be taken at the exact base-ten centre, not the nominal one: k = 1 is 1000 *
// 10^(-1.9) = 12.589 Hz, not 12.5 Hz, and the slopes at low frequency are steep enough for that to
// show.
TEST(WeightingTables, EveryValueWithinRoundingOfItsClosedForm) {
    for (int k = 0; k < N_THIRD; ++k) {
        double f = exact_third(k);
        if (k != 12) {  // 160 Hz: the standard prints -13.4, the closed form gives -13.35
            EXPECT_NEAR(network_a[k], a_closed(f), 0.05) << "A at " << main_third_freq[k];
        }
        EXPECT_NEAR(network_b[k], b_closed(f), 0.05) << "B at " << main_third_freq[k];
        EXPECT_NEAR(network_c[k], c_closed(f), 0.05) << "C at " << main_third_freq[k];
        if (k < G_THIRDS) {
            EXPECT_NEAR(network_g[k], g_closed(f), 0.05) << "G at " << main_third_freq[k];
        } else {
            // Past the last third that G covers, the table holds exact zeros as filler. They are
            // not weights of 0 dB, and main_band_defined is what tells the two apart.
            EXPECT_EQ(network_g[k], 0.0f);
        }
    }
    EXPECT_FLOAT_EQ(network_a[12], -13.4f);
    // The shift of 16 puts row 0 sixteen thirds below 10 Hz, at 1000 * 10^(-3.6) = 0.251 Hz. G is
    // column 3 of the infrasound table.
    for (int k = 0; k < N_ITHIRD; ++k)
        EXPECT_NEAR(network_infra[k][3], g_closed(exact_third(k - 16)), 0.05) << "G at " << infra_third_freq[k];
}

// Indices follow exact_third: 0 is 10 Hz, 3 is 20 Hz, 15 is 315 Hz, 20 is 1 kHz, 24 is 2.5 kHz and
// 33 is 20 kHz. Comparing as floats catches a changed digit that the 0.05 dB tolerance of the
// closed forms could let through.
TEST(WeightingTables, PrintedAnchors) {
    // A: -70.4 at 10 Hz, 0 at 1 kHz, +1.3 at 2.5 kHz, -9.3 at 20 kHz; C: -14.3, -11.2;
    // B: -38.2, -11.1; G: +9.0 at 20 Hz, -84.0 at 315 Hz; the band set's own A weights.
    EXPECT_FLOAT_EQ(network_a[0], -70.4f);
    EXPECT_FLOAT_EQ(network_a[20], 0.0f);
    EXPECT_FLOAT_EQ(network_a[24], 1.3f);
    EXPECT_FLOAT_EQ(network_a[33], -9.3f);
    EXPECT_FLOAT_EQ(network_c[0], -14.3f);
    EXPECT_FLOAT_EQ(network_c[33], -11.2f);
    EXPECT_FLOAT_EQ(network_b[0], -38.2f);
    EXPECT_FLOAT_EQ(network_b[33], -11.1f);
    EXPECT_FLOAT_EQ(network_g[3], 9.0f);
    EXPECT_FLOAT_EQ(network_g[15], -84.0f);
    // The same A weights live in two tables, which must be changed together. The 31 shared entries
    // run from 10 Hz to 10 kHz.
    for (int k = 0; k < 31; ++k) EXPECT_FLOAT_EQ(network_a[k], a_weight_third10[k]);
}

// With a flat input a weighted band is 94 plus its weight, so the results read the table directly:
// 94 - 70.4 = 23.6 at 10 Hz and 94 - 9.3 = 84.7 at 20 kHz.
TEST(WeightingRun, AWeightedFlat94dB) {
    Spectra in;
    for (float& v : in.oct1) v = 94;
    for (float& v : in.third1) v = 94;
    Result r;
    weighting_run(in, NET_A, COMB_INPUT1, COMB_INPUT1, r);
    EXPECT_NEAR(r.comb_third_w[20], 94.0, 1e-4);  // 1 kHz
    EXPECT_NEAR(r.comb_third_w[0], 23.6, 1e-4);   // 10 Hz
    EXPECT_NEAR(r.comb_third_w[33], 84.7, 1e-4);  // 20 kHz
    // The octave takes the weight at its centre third, not an average over three.
    EXPECT_NEAR(r.comb_oct_w[0], 94.0 - 56.7, 1e-4);
    // Octave 0 is 16 Hz, whose centre third is k = 2 with -56.7 dB. Input 1 has its own weighted
    // array, equal to the combined one here because the combination only passes input 1 on.
    EXPECT_NEAR(r.oct1_w[0], 37.3, 1e-4);
}

TEST(WeightingRun, CombinationRules) {
    EXPECT_NEAR(combine(COMB_SUM, 80, 80), 80 + 10 * std::log10(2.0), 1e-4);
    EXPECT_NEAR(combine(COMB_SUM, 80, 80) - 80, 3.01, 0.005);
    EXPECT_NEAR(combine(COMB_DIFFERENCE, 90, 87), 86.98, 0.005);  // 10 lg(1e9 - 10^8.7)
    // Equal or larger second levels leave zero or negative energy. The rule returns minus infinity
    // for both, so that no NaN from the logarithm of a negative number reaches the totals.
    EXPECT_EQ(combine(COMB_DIFFERENCE, 90, 90), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(combine(COMB_DIFFERENCE, 80, 90), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(combine(COMB_INPUT1, 70, 60), 70.0f);
    EXPECT_EQ(combine(COMB_INPUT2, 70, 60), 60.0f);
}

TEST(WeightingRun, BandWithoutEnergyCountsAsZeroInTheTotals) {
    Spectra in;
    for (int k = 0; k < N_OCT; ++k) {
        in.oct1[k] = 90;
        in.oct2[k] = 87;
    }
    // 95 dB taken from 90 dB leaves nothing, so this band becomes minus infinity while the other
    // ten stay at 86.98 dB. Their total is 86.98 + 10 = 96.98 dB, which a band counted as anything
    // but zero energy could spoil.
    in.oct2[3] = 95;  // no energy left at 125 Hz
    Result r;
    // The first rule applies to the octaves and the second to the thirds.
    weighting_run(in, NET_LINEAR, COMB_DIFFERENCE, COMB_SUM, r);
    EXPECT_TRUE(std::isinf(r.comb_oct[3]));
    double e = 10 * std::pow(10.0, 8.6979);
    EXPECT_NEAR(r.totals[T_COMB_OCT], 10 * std::log10(e), 0.01);
    EXPECT_NEAR(r.totals[T_COMB_OCT_W], r.totals[T_COMB_OCT], 1e-4);
}

// Infrasound, octaves and thirds get different levels, 100, 60 and 50 dB, so that a band group
// wrongly added or left out moves a total. The expected energies are built from the weight
// functions, independently of the summing in weighting_run.
TEST(WeightingRun, WeightedTotalsSumTheNetworksBands) {
    Spectra in;
    for (float& v : in.oct1) v = 60;
    for (float& v : in.ioct1) v = 100;
    for (float& v : in.third1) v = 50;
    for (float& v : in.ithird1) v = 100;
    for (float& v : in.third2) v = 50;
    Result r;
    struct Case {
        int network;
        bool infra;
        int octaves, thirds;
    };
    // G stops at its fifth octave, 250 Hz, and its sixteenth third, 315 Hz; the other networks use
    // the full 11 and 34 bands. The flag says whether infrasound joins the weighted totals.
    const Case cases[] = {{NET_LINEAR, false, 11, 34}, {NET_A, true, 11, 34}, {NET_B, false, 11, 34},
                          {NET_C, true, 11, 34},       {NET_G, true, 5, 16}};
    for (const Case& c : cases) {
        weighting_run(in, c.network, COMB_INPUT1, COMB_INPUT1, r);
        double e = 0, et = 0;
        if (c.infra) {
            for (int k = 0; k < N_IOCT; ++k) e += std::pow(10.0, (100 + infra_octave_weight(c.network, k)) / 10);
            for (int k = 0; k < N_ITHIRD; ++k) et += std::pow(10.0, (100 + infra_third_weight(c.network, k)) / 10);
        }
        for (int k = 0; k < c.octaves; ++k) e += std::pow(10.0, (60 + octave_weight(c.network, k)) / 10);
        for (int k = 0; k < c.thirds; ++k) et += std::pow(10.0, (50 + third_weight(c.network, k)) / 10);
        EXPECT_NEAR(r.totals[T_IN1_OCT_W], 10 * std::log10(e), 0.01) << c.network;
        EXPECT_NEAR(r.totals[T_COMB_OCT_W], 10 * std::log10(e), 0.01) << c.network;
        EXPECT_NEAR(r.totals[T_COMB_THIRD_W], 10 * std::log10(et), 0.01) << c.network;
        // B takes A's infrasound weights, shown dimmed and left out of the totals.
        if (c.network == NET_B) {
            EXPECT_FLOAT_EQ(r.w_ithird[0], -197.6f);
        }
    }
    // The unweighted octave total of an input includes its infrasound octaves; the
    // third total does not.
    weighting_run(in, NET_LINEAR, COMB_INPUT1, COMB_INPUT1, r);
    // Six infrasound octaves at 100 dB give 6e10 and eleven octaves at 60 dB give 11e6, together
    // about 107.8 dB. The 34 thirds alone give 65.3 dB; their infrasound at 100 dB would swamp
    // that.
    EXPECT_NEAR(r.totals[T_IN1_OCT], 10 * std::log10(6e10 + 11e6), 0.01);
    EXPECT_NEAR(r.totals[T_IN1_THIRD], 50 + 10 * std::log10(34.0), 0.01);
    EXPECT_NEAR(r.totals[T_COMB_THIRD], 50 + 10 * std::log10(34.0), 0.01);
    // A level of 0 dB is an energy of 1, not an absent band, so the untouched second input still
    // totals 12.3 dB.
    EXPECT_NEAR(r.totals[T_IN2_OCT], 10 * std::log10(17.0), 0.01);  // 17 bands at 0 dB
}

// The second argument selects octave or third numbering. The two limits of G agree, as 315 Hz is
// the upper third of the 250 Hz octave.
TEST(WeightingRun, DefinedBands) {
    EXPECT_TRUE(main_band_defined(NET_G, true, 4));    // 250 Hz
    EXPECT_FALSE(main_band_defined(NET_G, true, 5));   // 500 Hz
    EXPECT_TRUE(main_band_defined(NET_G, false, 15));  // 315 Hz
    EXPECT_FALSE(main_band_defined(NET_G, false, 16)); // 400 Hz
    EXPECT_TRUE(main_band_defined(NET_B, false, 33));
    EXPECT_FALSE(infra_defined(NET_LINEAR));
    EXPECT_FALSE(infra_defined(NET_B));
    EXPECT_TRUE(infra_defined(NET_G));
}

TEST(BandFinder, PublishedEdgeCases) {
    struct Case {
        float f;
        int type, band;
        float lower, centre, upper;
    };
    // Type 1 asks for a third and type 0 for an octave, though the number returned is that of the
    // third: 1200 Hz gives 31 inside the octave of 1000 Hz. An upper edge belongs to the lower
    // band, so 0.45 Hz stays in band -4 and 0.46 Hz is in -3. Frequencies off either end take the
    // end band, and NaN takes the first.
    const Case cases[] = {
        {1000, 1, 30, 891.25f, 1000, 1122.02f},   {1200, 0, 31, 707.95f, 1000, 1412.54f},
        {0.1f, 1, -4, 0.35f, 0.4f, 0.45f},        {0.35f, 1, -4, 0.35f, 0.4f, 0.45f},
        {0.1f, 0, -4, 0.35f, 0.5f, 0.71f},        {0.45f, 1, -4, 0.35f, 0.4f, 0.45f},
        {0.46f, 1, -3, 0.45f, 0.5f, 0.56f},       {30000, 1, 43, 17782.79f, 20000, 22387.21f},
        {30000, 0, 43, 11220.18f, 16000, 22387.21f}, {1122.02f, 1, 30, 891.25f, 1000, 1122.02f},
        {std::nanf(""), 1, -4, 0.35f, 0.4f, 0.45f},
    };
    for (const Case& c : cases) {
        Band b = find_band(c.f, c.type);
        EXPECT_EQ(b.number, c.band) << c.f;
        EXPECT_NEAR(b.lower, c.lower, 0.006) << c.f;
        EXPECT_NEAR(b.centre, c.centre, 1e-3) << c.f;
        EXPECT_NEAR(b.upper, c.upper, 0.006) << c.f;
    }
}

TEST(BandFinder, EveryRowsEdgesAreTheBaseTenSeries) {
    // Row r holds band r - 4, from -4 to 43, with edges half a band either side of 10^(n/10). The
    // tolerance is half of the second decimal plus a relative part for float precision, which
    // matters near 22387 Hz.
    for (int r = 0; r < 48; ++r) {
        int n = r - 4;
        EXPECT_EQ(third_band_table[r][0], n);
        double lo = std::pow(10.0, (n - 0.5) / 10), hi = std::pow(10.0, (n + 0.5) / 10);
        EXPECT_NEAR(third_band_table[r][2], lo, 0.005 + lo * 1e-6) << n;
        EXPECT_NEAR(third_band_table[r][3], hi, 0.005 + hi * 1e-6) << n;
        // A frequency just inside each band finds that band.
        EXPECT_EQ(find_band(static_cast<float>(std::sqrt(lo * hi)), 1).number, n);
    }
}
