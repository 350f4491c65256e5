// Reactive mufflers of calculator 52 against textbook closed forms.
#include "app/reactive/core/muffler_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace reactive;

namespace {

struct Muffler : ::testing::Test {
    MufflerIn in;  // air, no flow, circular 0.1 m ducts, anechoic source duct and tail pipe
    std::unique_ptr<Frame> fr = std::make_unique<Frame>();
    Messages m;
    void SetUp() override {
        in.source.d = in.tail.d = 0.1f;
        in.source.anechoic = in.tail.anechoic = true;
    }
};

double kinsler_tl(double m, double kL) {
    double x = 0.5 * (m - 1.0 / m) * std::sin(kL);
    return 10.0 * std::log10(1.0 + x * x);
}

}  // namespace

TEST(Bands, EnergyMeansOfTheWorkingPoints) {
    float flat[kWorkPoints];
    for (float& v : flat) v = 10.0f;
    float third[27], oct[9];
    band_values(flat, third);
    octave_values(flat, oct);
    for (float v : third) EXPECT_NEAR(v, 10.0, 1e-5);
    for (float v : oct) EXPECT_NEAR(v, 10.0, 1e-5);
    // 0, ..., 0, 100 dB: -10 lg(6/7 + 1e-10/7) = 0.669 dB, not the arithmetic mean
    float seven[kWorkPoints] = {0, 0, 0, 0, 0, 0, 100};
    band_values(seven, third);
    EXPECT_NEAR(third[0], 0.6695, 1e-3);
    // a point that is not finite is left out; a band of such points is not finite
    seven[6] = NAN;
    band_values(seven, third);
    EXPECT_NEAR(third[0], 0.0, 1e-6);
    for (int j = 7; j < 14; ++j) seven[j] = INFINITY * 0.0f;
    band_values(seven, third);
    EXPECT_TRUE(std::isnan(third[1]));
}

TEST_F(Muffler, ExpansionChamberAgainstDavisEtAl) {
    // TL = 10 lg[1 + 1/4 (m - 1/m)^2 sin^2 kL] (Davis et al., NACA 1192)
    ChamberIn ch;
    ch.L = 0.3f;
    ch.f_x = 342.9f / (4.0f * 0.3f);  // kL = pi/2
    const float S = static_cast<float>(M_PI) * 0.0025f;
    for (float ratio : {4.0f, 9.0f}) {
        ch.S_ch = ratio * S;
        ChamberOut out;
        volume_tl(in, ch, *fr, out, m);
        EXPECT_NEAR(fr->loss_at_fx, ratio == 4.0f ? 6.55 : 13.17, 0.005);
        for (int i = 0; i < kAxisPoints; ++i)
            ASSERT_NEAR(fr->loss[i], kinsler_tl(ratio, 2 * M_PI * fr->freq[i] / 342.9 * 0.3), 2e-3) << i;
    }
    ch.f_x = 342.9f / (2.0f * 0.3f);  // kL = pi
    ChamberOut out;
    volume_tl(in, ch, *fr, out, m);
    EXPECT_NEAR(fr->loss_at_fx, 0.0, 1e-3);
    // the octaves are the energy means of the curve over the axis points
    float oct[9];
    octave_values(fr->loss, oct);
    double sum = 0;
    for (int j = 0; j < 21; ++j) sum += std::pow(10.0, -kinsler_tl(9, 2 * M_PI * reactive_freq_axis[189 - 21 + j] / 342.9 * 0.3) / 10);
    EXPECT_NEAR(oct[8], -10 * std::log10(sum / 21), 1e-3);
}

TEST_F(Muffler, SideBranchWithoutResistance) {
    // TL = 10 lg[1 + (rho c / (2 S X))^2] (Kinsler et al.)
    for (int i = 0; i < kWorkPoints; ++i) fr->z_branch[i] = cfloat(0.0f, 20000.0f + 100.0f * i);
    const float S = 0.00785f;
    calculate_tl(*fr, 1.206f, 342.9f, S);
    for (int i : {0, 50, 150, 189}) {
        double x = 1.206 * 342.9 / (2 * S * (20000.0 + 100.0 * i));
        EXPECT_NEAR(fr->loss[i], 10 * std::log10(1 + x * x), 1e-4) << i;
    }
}

TEST_F(Muffler, ZeroBranchImpedanceIsNotFiniteNotStale) {
    for (int i = 0; i < kWorkPoints; ++i) fr->z_branch[i] = cfloat(0.0f, 1000.0f);
    fr->z_branch[30] = cfloat(0.0f, 0.0f);
    calculate_tl(*fr, 1.206f, 342.9f, 0.00785f);
    EXPECT_FALSE(std::isfinite(fr->loss[30]));
    EXPECT_TRUE(std::isfinite(fr->loss[29]));
    float third[27];
    band_values(fr->loss, third);
    EXPECT_TRUE(std::isfinite(third[4]));
}

TEST_F(Muffler, HelmholtzResonanceAndSolveModes) {
    HelmTlIn h;  // neck 50 mm x 0.1 m into a 0.1 m duct (2a/D = 0.5), cavity 0.01 m3 of 0.2 m
    h.Dd = 0.1f;
    HelmTlOut out;
    helmholtz_tl(in, h, *fr, out, m);
    const double a = 0.025, Sn = M_PI * a * a;
    const double le = 0.1 + a * (1.27 / 1.96 - 0.086) + 0.82 * a * (1 - 1.33 * 0.25);
    EXPECT_NEAR(out.f0, 342.9 / (2 * M_PI) * std::sqrt(Sn / (0.01 * le)), 0.01);
    // mode 2 with model 0, then mode 1 with that frequency gives the volume back
    h.mode = 1;
    h.f0 = out.f0;
    helmholtz_tl(in, h, *fr, out, m);
    EXPECT_NEAR(out.V, 0.01, 1e-6);
    // a model above 0 forces mode 2
    h.model = 2;
    helmholtz_tl(in, h, *fr, out, m);
    EXPECT_EQ(out.mode, 2);
    // the quality-factor option shows the requested Q at f0
    h.model = 0;
    h.mode = 2;
    h.q_on = true;
    h.Qt = 6.0f;
    helmholtz_tl(in, h, *fr, out, m);
    EXPECT_NEAR(out.q_res, 6.0, 1e-3);
}

TEST_F(Muffler, QuarterWaveLengthAndQ) {
    QtubeTlIn q;
    q.mode = 1;
    q.f0 = 150.0f;
    q.Dd = 0.1f;  // 2a/D = 0.5
    q.q_on = true;
    q.Qt = 3.0f;
    QtubeTlOut out;
    qtube_tl(in, q, *fr, out, m);
    EXPECT_NEAR(out.L, 342.9 / 600.0 - 0.025 * (1.27 / 1.96 - 0.086), 1e-5);
    EXPECT_NEAR(out.q_res, 3.0, 1e-3);
}

// Effective lengths of a 1 m tail pipe of 0.1 m diameter without flow: two unflanged ends
// of 0.61 a each (a baffle no larger than the pipe; Levine and Schwinger's 0.6133 a within
// 0.5 %) give 1 + 1.22 x 0.05 = 1.0610 m; two ends in large baffles of 8a/3pi each give
// 1 + 16 x 0.05/3pi = 1.0849 m; ends opening into an outside tube of twice the diameter
// (blocking 0.5) (8a/3pi)(1 - 1.25 x 0.5) each: 1 + 0.75 x 0.08488 = 1.0318 m.
TEST_F(Muffler, EffectiveLengthsOfTheDucts) {
    in.tail.length = 1.0f;
    const struct {
        float D;
        bool extended;
        double le;
    } ends[] = {{0.1f, false, 1.0610}, {1.0f, false, 1.0849}, {0.2f, true, 1.0318}};
    for (const auto& e : ends) {
        in.tail.D1 = in.tail.D2 = e.D;
        in.tail.ext1 = in.tail.ext2 = e.extended;
        get_gas_properties_tl(in, 100.0f, 100.0f, false, *fr, m);
        EXPECT_NEAR(fr->tail.le_both, e.le, 5e-5) << e.D;
        EXPECT_NEAR(fr->tail.le, e.le, 5e-5) << e.D;
    }
    EXPECT_TRUE(m.empty());
    // with one end only the length carries one correction
    get_gas_properties_tl(in, 100.0f, 100.0f, true, *fr, m);
    EXPECT_NEAR(fr->tail.le, 1.0159, 5e-5);
    EXPECT_NEAR(fr->tail.le_both, 1.0318, 5e-5);
}

TEST_F(Muffler, LowPassFilterResonanceAndInsertionLoss) {
    LowPassIn l;
    LowPassOut out;
    lpfilter_tl(in, l, *fr, out, m);
    // f0 = (c/2pi) sqrt(S (1/V1 + 1/V2) / le), le = L + 0.61 d (Kinsler et al.)
    double d = std::sqrt(4 * 0.0005 / M_PI), le = 0.1 + 0.61 * d;
    EXPECT_NEAR(out.f0, 342.9 / (2 * M_PI) * std::sqrt(0.0005 * 200 / le), 0.01);
    EXPECT_NEAR(out.fc, out.f0 / 0.65, 0.01);
    EXPECT_TRUE(m.empty());
    // cut-off given: the tube area that gives f0 = 0.65 fc with the plain length
    l.area_given = false;
    l.fc = 300.0f;
    lpfilter_tl(in, l, *fr, out, m);
    double dd = (2 * M_PI * 195 / 342.9) / std::sqrt(200 * M_PI / 0.4);
    EXPECT_NEAR(out.St / (M_PI * dd * dd / 4), 1.0, 1e-5);
    // f0 = 1400 Hz warns once
    l.fc = 1400.0f / 0.65f;
    m.clear();
    lpfilter_tl(in, l, *fr, out, m);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The resonance frequency is greater than 1391Hz, out of range of QEX algorithm.");
}

TEST_F(Muffler, LowPassWithSourceImpedanceIsTheSeriesTubeWhenTheVolumesVanish) {
    // With vanishing volumes only the tube is left, in series between the source and the
    // tail pipe: IL = 20 lg|1 + Zt / (Zs + Zd)|. Without the filter (Zt = 0) that is 0 dB.
    in.use_source = true;
    in.source.anechoic = false;
    LowPassIn l;
    l.V1 = l.V2 = 1e-9f;
    l.L = 1e-6f;
    l.St = 10.0f;
    LowPassOut out;
    lpfilter_tl(in, l, *fr, out, m);
    for (int i : {20, 80, 140}) {
        double k = 2 * M_PI * fr->freq[i] / 342.9;
        std::complex<double> zt(0.0, 1.206 * 342.9 / 10.0 * std::tan(k * out.le));
        std::complex<double> zs(fr->z_source[i].real(), fr->z_source[i].imag());
        std::complex<double> zd(fr->z_tail[i].real(), fr->z_tail[i].imag());
        EXPECT_NEAR(fr->loss[i], 20 * std::log10(std::abs(1.0 + zt / (zs + zd))), 0.01) << i;
    }
}

TEST_F(Muffler, EngineExhaust) {
    EngineIn e;
    EngineOut two, four;
    small_ex_tl(in, e, *fr, two, m);
    e.strokes = 4;
    small_ex_tl(in, e, *fr, four, m);
    // omega0 = omega / sqrt(1 + 10^(IL/20)); four strokes halve the firing frequency
    EXPECT_NEAR(two.f_r, 3000.0 / 60.0 / std::sqrt(1 + 10.0), 1e-3);
    EXPECT_NEAR(four.f_r, two.f_r / 2, 1e-4);
    // no flow: no back-pressure limit, finite design values
    EXPECT_TRUE(std::isfinite(two.S) && std::isfinite(two.L) && std::isfinite(two.il_fx));
    // a very small volume with flow passes 0.03 m2 and warns about back pressure
    in.volume_flow = 0.05f;
    e.V = 1e-7f;
    m.clear();
    small_ex_tl(in, e, *fr, two, m);
    ASSERT_FALSE(m.empty());
    EXPECT_EQ(m[0].text, "too much back pressure - muffler not feasible, change volume");
}
