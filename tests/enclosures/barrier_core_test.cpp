// Outdoor-barrier core: the diffraction methods, ISO 9613-2, the path sums over a path table
// and the exchange files, against hand values and the published formulas.
#include "app/enclosures/core/barrier_core.h"
#include "app/enclosures/core/ground_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace barrier_core;

TEST(BarrierMethods, MaekawaChart) {
    // point source: between 0.4 (10.3) and 0.5 (11.0); above 1: 13 + 10 lg N
    EXPECT_NEAR(delta_b_cal_Maekawa(0.45f, 0), 10.65, 1e-5);
    EXPECT_NEAR(delta_b_cal_Maekawa(2.0f, 0), 16.0103, 1e-4);
    EXPECT_FLOAT_EQ(delta_b_cal_Maekawa(-0.5f, 0), 0.0f);
    EXPECT_FLOAT_EQ(delta_b_cal_Maekawa(-0.3f, 0), 0.0f);
    EXPECT_FLOAT_EQ(delta_b_cal_Maekawa(0.0f, 0), 5.0f);
    // line row for the incoherent line: 6.3 to 7.0; above 1: 8.7 + 9 lg N joins at N = 1
    EXPECT_NEAR(delta_b_cal_Maekawa(0.45f, 2), 6.65, 1e-5);
    EXPECT_NEAR(delta_b_cal_Maekawa(1.0001f, 2), 8.7, 1e-3);
    EXPECT_NEAR(delta_b_cal_Maekawa(0.45f, 1), 10.65, 1e-5); // coherent line: point row
}

TEST(BarrierMethods, KurzeAnderson) {
    // x = sqrt(2 pi) = 2.5066: 5 + 20 lg(2.5066 / tanh 2.5066) = 13.10 dB
    EXPECT_NEAR(delta_b_cal_Kurze(1.0f), 13.10, 0.005);
    EXPECT_NEAR(delta_b_cal_Kurze(1e-6f), 5.0, 1e-4);
    // The bright zone: tan for tanh with |N| (Kurze and Anderson 1971), 5 dB on the line of
    // sight; N = -0.1: x = sqrt(0.2 pi) = 0.79267, 5 + 20 lg(0.79267 / tan 0.79267) = 2.856 dB;
    // nothing from N = -0.2 down, where the form reaches 0.
    EXPECT_FLOAT_EQ(delta_b_cal_Kurze(0.0f), 5.0f);
    EXPECT_NEAR(delta_b_cal_Kurze(-0.1f), 2.856, 0.001);
    EXPECT_NEAR(delta_b_cal_Kurze(-0.19f), 0.061, 0.001);
    EXPECT_FLOAT_EQ(delta_b_cal_Kurze(-0.2f), 0.0f);
    EXPECT_FLOAT_EQ(delta_b_cal_Kurze(-3.0f), 0.0f);
    EXPECT_NEAR(delta_b_cal_Kurze(10.0f) - delta_b_cal_Kurze(1.0f), 9.885, 0.001);
}

TEST(BarrierMethods, Menounou) {
    // N1 = N2 = 1, L = d: 20 lg(2.5066 / 0.98679) - 1 + 0 + (6 tanh 1 - 2)(1 - tanh sqrt 10)
    // = 7.0966 + 0.0092, plus 3 (plane) or 10 lg 2 (spherical).
    EXPECT_NEAR(delta_b_cal_Menounou(10, 10, 1, 1, 0), 10.106, 0.001);
    EXPECT_NEAR(delta_b_cal_Menounou(10, 10, 1, 1, 2), 10.116, 0.001);
    EXPECT_NEAR(delta_b_cal_Menounou(10, 10, 1, 1, 1), 10.116, 0.001);
}

TEST(BarrierMethods, AttenuationOfOnePath) {
    // Maekawa adds 20 lg(L / d); below N = -0.3 nothing
    EXPECT_NEAR(Attenuation_barrier(MAEKAWA, 20.396f, 20, 0.45f, 0, 0), 10.65 + 0.1703, 1e-3);
    EXPECT_FLOAT_EQ(Attenuation_barrier(MAEKAWA, 20, 20, -0.31f, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Attenuation_barrier(KURZE_ANDERSON, 20, 20, 0.0f, 0, 0), 5.0f);
    EXPECT_FLOAT_EQ(Attenuation_barrier(KURZE_ANDERSON, 20, 20, -0.2f, 0, 0), 0.0f);
    EXPECT_FLOAT_EQ(Attenuation_barrier(MENOUNOU, 20, 20, -0.1f, 1, 0), 0.0f);
    EXPECT_GE(Attenuation_barrier(MENOUNOU, 20, 20, 1e-4f, 1e-4f, 0), 0.0f);
}

TEST(BarrierIso, ScreeningTerms) {
    EXPECT_NEAR(iso9613_screening(1, 20, 1, 1, false), 10 * std::log10(13.0), 1e-5);
    EXPECT_NEAR(iso9613_screening(1, 40, 1, 1, false), 10 * std::log10(23.0), 1e-5);
    EXPECT_FLOAT_EQ(iso9613_screening(0, 20, 1, 1, false), 0.0f);
    EXPECT_FLOAT_EQ(iso9613_screening(-1, 20, 1, 1, false), 0.0f);
    // ISO 9613-2 clause 7.4: at most 20 dB single, 25 dB double diffraction
    EXPECT_FLOAT_EQ(iso9613_screening(1000, 20, 1, 1, false), 20.0f);
    EXPECT_FLOAT_EQ(iso9613_screening(1000, 20, 3, 1, true), 25.0f);
    // e = 0.4 m, lambda = 0.3429 m: (1 + (5 lambda / e)^2) / (1/3 + (5 lambda / e)^2)
    EXPECT_NEAR(iso9613_c3(0.3429f, 0.4f), 1.0356, 1e-4);
    EXPECT_FLOAT_EQ(iso9613_c3(0.3429f, 0.0f), 1.0f);
    // A = 50, B = 60, d = 105, z = 5.5: exp(-sqrt(28636.4) / 2000)
    EXPECT_NEAR(iso9613_kmet(50, 60, 105, 5.5f, 1), 0.9189, 1e-4);
    EXPECT_FLOAT_EQ(iso9613_kmet(50, 60, 100, 5.5f, 1), 1.0f);
    EXPECT_FLOAT_EQ(iso9613_kmet(50, 60, 105, 5.5f, -0.5f), 1.0f);
    EXPECT_FLOAT_EQ(iso9613_kmet(50, 60, 105, 0.0f, 1), 1.0f);
    EXPECT_FLOAT_EQ(iso9613_kmet(50, 60, 105, -1.0f, 1), 1.0f);
}

TEST(BarrierSums, OctaveOfThreeThirds) {
    EXPECT_NEAR(octave_of_thirds(10, 10, 10), 10.0, 1e-5);
    // -10 lg((10^-0.5 + 10^-1 + 10^-2) / 3)
    EXPECT_NEAR(octave_of_thirds(5, 10, 20), 8.47, 0.005);
}

namespace {

// A table of nine rows whose Fresnel numbers at 1 kHz are given; L = d = 20 m, every
// reflection on its own side (row 0, 7 and 8: side 1).
PathTable table(const double (&n)[9]) {
    PathTable t;
    for (int r = 0; r < ROWS; ++r) {
        t.cols[PATH_LENGTH][r] = 20;
        t.cols[PATH_DIRECT][r] = 20;
        t.cols[FRESNEL_1K][r] = n[r];
        t.cols[REFL_ANGLE][r] = 10;
        t.cols[REFL_ANGLE2][r] = (r == 0 || r == 7 || r == 8) ? 1 : 10;
        t.cols[DIST_SRC_EDGE][r] = 10;
        t.cols[DIST_EDGE_REC][r] = 10;
    }
    return t;
}

// Every reflection loses 2 dB, whatever side and band.
ReflectionLoss two_db() {
    return [](float, int, int, float, float) { return 2.0f; };
}

float band16(const PathTable &t, SumOptions o, const ReflectionLoss &loss, bool iso = false,
             std::vector<std::string> *trace = nullptr) {
    float third[27], oct[9];
    if (iso)
        barrier_nr_iso(t, o, loss, third_centre, third, oct, trace);
    else
        barrier_nr_others(t, o, loss, third_centre, third, oct, trace);
    return third[16];
}

} // namespace

TEST(BarrierSums, EveryOptionPair) {
    // Maekawa at 1 kHz with L = d: paths 13, 11 + 2, 9 + 2, 8 + 4, 7, 6, 9.8 + 2, 10.3 + 2 dB;
    // without the barrier 1 + 10^-0.2. Sums by hand:
    const double n[9] = {9999, 1.0, 0.5, 0.2, 0.1, 0.05, 0.01, 0.3, 0.4};
    PathTable t = table(n);
    struct Case {
        int ends, ground;
        double il;
    } cases[] = {{1, 1, 2.9946}, {1, 0, 5.1275}, {0, 1, 8.2725}, {0, 0, 15.1244}};
    for (const Case &c : cases) {
        SumOptions o;
        o.method = MAEKAWA;
        o.ends = c.ends;
        o.ground_paths = c.ground;
        EXPECT_NEAR(band16(t, o, two_db()), c.il, 1e-3) << c.ends << c.ground;
    }
}

TEST(BarrierSums, HeldWithinZeroAndTwentyFourDecibels) {
    const double high[9] = {9999, 100, 100, 100, 100, 100, 100, 100, 100};
    SumOptions o;
    o.method = KURZE_ANDERSON;
    ReflectionLoss none = [](float, int, int, float, float) { return no_reflection_loss(); };
    EXPECT_FLOAT_EQ(band16(table(high), o, none), 24.0f);
    // Bright zone under Maekawa: the unscreened reflection makes the loss negative -> 0
    const double bright[9] = {9999, -0.3, -0.3, -0.3, -0.3, -0.3, -0.3, -0.3, -0.3};
    o.method = MAEKAWA;
    o.ground_paths = 1;
    ReflectionLoss hard = [](float, int, int, float, float) { return 0.0006f; };
    EXPECT_FLOAT_EQ(band16(table(bright), o, hard), 0.0f);
}

TEST(BarrierSums, NoEffectAndUnusableFresnelNumbers) {
    const double n[9] = {9999, 1, 1, 1, 1, 1, 1, 1, 1};
    SumOptions o;
    o.method = KURZE_ANDERSON;
    o.flag_neg = 1;
    std::vector<std::string> trace;
    EXPECT_FLOAT_EQ(band16(table(n), o, two_db(), false, &trace), 0.0f);
    // the unscreened path is still traced
    bool original = false;
    for (const std::string &l : trace)
        original = original || l.rfind("****** Original paths: nr_direct= 0.00, nr_reflect= 2.00", 0) == 0;
    EXPECT_TRUE(original);
    o.flag_neg = 0;
    o.fresnel_bad = 1;
    o.method = MENOUNOU; // its formula needs the shadow zone
    EXPECT_FLOAT_EQ(band16(table(n), o, two_db()), 0.0f);
    o.method = MAEKAWA; // its chart starts at -0.3
    EXPECT_GT(band16(table(n), o, two_db()), 0.0f);
    o.method = KURZE_ANDERSON; // and its bright-zone form at -0.2
    EXPECT_GT(band16(table(n), o, two_db()), 0.0f);
    const double zero[9] = {9999, 1, 1, 0, 1, 1, 1, 1, 1};
    EXPECT_TRUE(fresnel_bad(table(zero)));
    EXPECT_FALSE(fresnel_bad(table(n)));
}

TEST(BarrierSums, AbsentPathsAddNothing) {
    // Only path 2 differs: absent, it adds nothing in either method.
    const double with2[9] = {9999, 1, 1, 9999, 9999, 9999, 9999, 9999, 9999};
    const double without2[9] = {9999, 1, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    SumOptions o;
    o.method = MAEKAWA;
    o.ground_paths = 1;
    o.ends = 1;
    float a = band16(table(with2), o, two_db()), b = band16(table(without2), o, two_db());
    EXPECT_LT(a, b);
    // path 1 alone: 13 dB (Maekawa, N = 1, L = d) against 1 + 10^-0.2
    EXPECT_NEAR(b, 13.0 + 10 * std::log10(1 + std::pow(10.0, -0.2)), 1e-3);
    // ISO: path 1 alone 10 lg 13; a 9999 row is absent, not 10 lg(3 + 10 x 9999)
    SumOptions iso = o;
    iso.edge_distance = 0;
    float c = band16(table(without2), iso, two_db(), true);
    EXPECT_NEAR(c, 10 * std::log10(13.0) + 10 * std::log10(1 + std::pow(10.0, -0.2)), 1e-3);
}

TEST(BarrierSums, IsoTopPathWithAReflectingGroundAndItsTrace) {
    // Path 1 alone, N = 1 at 1 kHz, e = 0, d <= 100 m: 10 lg 13 = 11.14 dB; nr_reflect 3 dB:
    // S0 = 1 + 10^-0.3 = 1.5012, S1 = 1/13: 1.76 + 11.14 = 12.90 dB.
    const double n[9] = {9999, 1, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    SumOptions o;
    o.method = ISO9613;
    o.edge_distance = 0;
    ReflectionLoss three = [](float, int, int, float, float) { return 3.0f; };
    std::vector<std::string> trace;
    EXPECT_NEAR(band16(table(n), o, three, true, &trace), 12.90, 0.005);
    ASSERT_EQ(trace.size(), 35u);
    EXPECT_EQ(trace[0], "1/3 octave centre frequency (Hz):   1000.0");
    EXPECT_EQ(trace[1], "****** Path1: top path");
    EXPECT_EQ(trace[3], "Fresnel number Ni=    1.00, C3=1.000000, Kmet=1.000000");
    EXPECT_EQ(trace[4], "att_barr=11.14, att_reflec= 0.00, att_total=11.14");
    EXPECT_EQ(trace[33], "****** Original paths: nr_direct= 0.00, nr_reflect= 3.00");
    EXPECT_EQ(trace[34], "****** Total Barrier NR: NR_with=11.14, NR_without=-1.76, NR_barrier=12.90");
}

TEST(BarrierSums, IsoKeepsItsCapsAndUsesFortyForReflectedPaths) {
    const double n[9] = {9999, 1000, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    SumOptions o;
    o.method = ISO9613;
    o.edge_distance = 0;
    ReflectionLoss none = [](float, int, int, float, float) { return no_reflection_loss(); };
    EXPECT_NEAR(band16(table(n), o, none, true), 20.0, 1e-4);
    o.edge_distance = 0.4f;
    EXPECT_NEAR(band16(table(n), o, none, true), 25.0, 1e-4);
    // path 2 alone matters little next to path 1; its own term uses C2 = 40
    const double two[9] = {9999, 9999, 1, 9999, 9999, 9999, 9999, 9999, 9999};
    o.edge_distance = 0;
    o.ground_paths = 1;
    ReflectionLoss zero = [](float, int, int, float, float) { return 0.0f; };
    EXPECT_NEAR(band16(table(two), o, zero, true), 10 * std::log10(23.0) - 10 * std::log10(1.0) + 10 * std::log10(2.0),
                1e-3);
}

TEST(BarrierSums, SideCodeOutsideTheThreeReflectsNothing) {
    const double n[9] = {9999, 1, 9999, 9999, 9999, 9999, 9999, 9999, 9999};
    PathTable t = table(n);
    t.cols[REFL_ANGLE2][0] = 7; // no such side
    SumOptions o;
    o.method = MAEKAWA;
    // 13 dB and an unscreened path without its reflection (106.4 dB), not the 2 dB of a ground
    EXPECT_NEAR(band16(t, o, two_db()), 13.0, 1e-3);
    EXPECT_NEAR(no_reflection_loss(), 106.4, 0.05);
}

TEST(BarrierExchange, InputFileLines) {
    ProgramInput in;
    in.bar_type = 1;
    in.option = 1;
    in.ray_code = 3;
    in.points[0][0] = -10;
    in.points[0][2] = 1.5f;
    in.exponent = 0.134f;
    std::string s = barrier_inp_text(in);
    EXPECT_EQ(s.substr(0, s.find('\n')), "1\t1\t3\t0.030000");
    EXPECT_NE(s.find("\n-10.000000\t0.000000\t1.500000\t0.000000\n"), std::string::npos);
    EXPECT_NE(s.find("\n342.899994\t20.000000\t0.000000\t0.000000\t0.134000\t10.000000\n"), std::string::npos);
    int lines = 0;
    for (char ch : s)
        lines += ch == '\n';
    EXPECT_EQ(lines, 8);
}

namespace {

std::string program_output(int rows = 9, const char *description = "top path") {
    std::string s = "0\n0\t0.5\t700\t\n";
    for (int k = 0; k < 34; ++k)
        s += k == 31 ? "1\t" : "0\t";
    s += "\n";
    for (int r = 0; r < rows; ++r) {
        s += std::to_string(r) + "\t";
        for (int c = 0; c < 11; ++c)
            s += c == 2 ? "2.5\t" : std::to_string(r + c) + "\t";
        s += std::string(description) + "\n";
    }
    return s;
}

} // namespace

TEST(BarrierExchange, OutputFileRead) {
    PathTable t;
    std::string what;
    ASSERT_TRUE(parse_barrier_out(program_output(), t, what)) << what;
    EXPECT_EQ(t.ints[31], 1);
    EXPECT_DOUBLE_EQ(t.vals[2], 700);
    EXPECT_EQ(t.row_code[8], 8);
    EXPECT_DOUBLE_EQ(t.cols[PATH_DIRECT][4], 5);
    EXPECT_DOUBLE_EQ(t.cols[REC_REFL_LEG2][8], 18);
    EXPECT_DOUBLE_EQ(t.cols[FRESNEL_1K][3], 2.5);

    struct Bad {
        const char *why;
        std::string text;
    } bad[] = {
        {"empty", ""},
        {"short", program_output(8)},
        {"empty description", program_output(9, "")},
        {"text for a number", "0\n0\tx\t700\n"},
        {"35 integers", [] {
             std::string s = "0\n0\t0\t0\n";
             for (int k = 0; k < 35; ++k)
                 s += "0\t";
             return s + "\n";
         }()},
        {"not finite", "0\nnan\t0\t0\n"},
    };
    for (const Bad &b : bad) {
        PathTable u;
        u.flag = 42;
        EXPECT_FALSE(parse_barrier_out(b.text, u, what)) << b.why;
        EXPECT_EQ(u.flag, 42) << b.why;
        EXPECT_FALSE(what.empty());
    }
}
