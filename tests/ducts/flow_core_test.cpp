// Calculator 54's core against ASHRAE's duct design method, the fittings' published
// coefficients and hand calculations of the flow-noise models.
#include "app/ducts/core/flow_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

using namespace flow_core;

namespace {
double lg(double x) { return std::log10(x); }
} // namespace

// ---- pressure drop ------------------------------------------------------------------------------

TEST(FlowPressureDrop, StraightDuctAgainstAshraesDuctDesignMethod) {
    // 0.5 x 0.5 m galvanised duct, 10 m/s, roughness 0.15 mm, rho 1.206, mu 1.84e-5.
    DuctInputs in;
    in.material = 1;
    in.roughness = 0.15f;
    in.speed = 10;
    in.length = 10;
    in.area = 0.25f;
    in.perimeter = 2;
    DuctResult r = straight_duct_pressure_drop(in);
    EXPECT_NEAR(r.reynolds, 327717, 1);
    EXPECT_NEAR(r.lambda, 0.016835, 5e-7);
    // Colebrook-White solved to convergence gives the same friction factor.
    double f = 0.02;
    for (int i = 0; i < 50; ++i) {
        double t = -2 * lg(2.51 / (327717.4 * std::sqrt(f)) + 0.00015 / (3.7 * 0.5));
        f = 1 / (t * t);
    }
    EXPECT_NEAR(r.lambda, f, 2e-5);
    EXPECT_NEAR(r.dp, 20.30, 0.005);
    EXPECT_NEAR(r.k, 0.016835 * 10 / 0.5, 1e-4);
}

TEST(FlowPressureDrop, FrictionStartAndMaterials) {
    // Relative roughness and Re giving f' = 0.02 (kept) and f' = 0.015 (corrected).
    auto start_of = [](double target) { return std::pow(target / 0.11, 4); };
    EXPECT_NEAR(friction_start(start_of(0.02) - 68 / 1e6, 1e6), 0.02, 1e-9);
    EXPECT_NEAR(friction_start(start_of(0.015) - 68 / 1e6, 1e6), 0.85 * 0.015 + 0.0028, 1e-9);
    // At 0.018 the value is used unchanged; just below it, corrected.
    EXPECT_NEAR(friction_start(start_of(0.018) - 68 / 1e6, 1e6), 0.018, 1e-9);
    EXPECT_NEAR(friction_start(start_of(0.0179) - 68 / 1e6, 1e6), 0.85 * 0.0179 + 0.0028, 1e-9);
    // Material 2: lambda 0.05 whatever the roughness.
    DuctInputs in;
    in.material = 2;
    in.roughness = 7;
    EXPECT_FLOAT_EQ(straight_duct_pressure_drop(in).lambda, 0.05f);
    float e = 0;
    EXPECT_TRUE(material_roughness(0, e));
    EXPECT_FLOAT_EQ(e, 0.05f);
    EXPECT_TRUE(material_roughness(5, e));
    EXPECT_FLOAT_EQ(e, 3.0f);
    EXPECT_FALSE(material_roughness(9, e));
    EXPECT_FALSE(material_roughness(2, e));
    // No flow: no loss.
    in.material = 1;
    in.speed = 0;
    EXPECT_EQ(straight_duct_pressure_drop(in).dp, 0);
}

TEST(FlowPressureDrop, Silencers) {
    SilencerInputs in;
    in.type = 0;
    in.half_width = in.half_splitter = 0.1f; // h = s
    in.height = 1;
    in.length = 1.5f;
    in.speed = 10;
    SilencerResult r = silencer_pressure_drop(in);
    EXPECT_FLOAT_EQ(r.k_entry, 0.25f);
    EXPECT_FLOAT_EQ(r.k_exit, 0.25f);
    // Friction as Darcy with lambda 0.05 over Dh = 4A/P = 4 x 0.2/2.4 m.
    EXPECT_NEAR(r.k_friction, 0.05 * 1.5 / (0.8 / 2.4), 1e-6);
    EXPECT_NEAR(r.dp_total, 1.206 * 100 / 2 * (0.5 + 0.05 * 1.5 / (0.8 / 2.4)), 1e-3);
    in.exit = 1;
    EXPECT_FLOAT_EQ(silencer_pressure_drop(in).k_exit, 0.7f * 0.25f);
    in.entrance = 1;
    EXPECT_FLOAT_EQ(silencer_pressure_drop(in).k_entry, 0.025f);
    in.exit = 5;
    EXPECT_EQ(silencer_pressure_drop(in).k_exit, 0);

    // Type 1 with t = 0.2 m: the middle column.
    in.type = 1;
    in.height = 1.2f;
    in.width = 0.3f;
    in.splitter = 0.2f;
    double phi = 0.15 / (0.15 + 0.1), dh = 4 * 0.36 / 3.0;
    r = silencer_pressure_drop(in);
    EXPECT_NEAR(r.k_friction, 0.255 * std::pow(phi, -2.82) + 0.015 * std::pow(phi, -2.91) * 1.5 / dh, 1e-4);
    EXPECT_EQ(r.k_entry, 0);
    EXPECT_EQ(r.dp_exit, 0);
    // t = 0.35 m extends the 0.2 to 0.3 m segment.
    in.splitter = 0.35f;
    phi = 0.15 / (0.15 + 0.175);
    double c0 = 0.255 + 0.039 * 1.5, c1 = 0.015 + 0.0017 * 1.5, c2 = -2.82 - 0.01 * 1.5, c3 = -2.91 - 0.04 * 1.5;
    EXPECT_NEAR(silencer_pressure_drop(in).k_friction, c0 * std::pow(phi, c2) + c1 * std::pow(phi, c3) * 1.5 / dh,
                1e-4);
    // Type 2 without a core: 0.0346 L/D + 0.981, as a duct of diameter D.
    in.type = 2;
    in.height = 0;
    in.width = 0.25f;
    EXPECT_NEAR(silencer_pressure_drop(in).k_friction, 0.0346 * 1.5 / 0.5 + 0.981, 1e-5);
}

// ---- fittings ---------------------------------------------------------------------------------

TEST(FlowFittings, LossCoefficients) {
    float d[4] = {0, 1, 0, 0};
    EXPECT_NEAR(duct_fitting_k(0, d, 10), 1.00, 1e-6); // bellmouth, r = 0
    d[0] = 0.15f;
    EXPECT_NEAR(duct_fitting_k(1, d, 10), 0.03 + 0.47 * std::exp(-1.5 / 0.655), 1e-6);
    // Rounded bend, 100 mm: 0.2066.
    d[0] = 100;
    EXPECT_NEAR(duct_fitting_k(8, d, 10), 0.2066, 5e-5);
    // Mitred 45 degree bend, H = W, R = 1 (V Dh = 1/6.63): 0.4698.
    float m[4] = {1, 1, 0, 45};
    EXPECT_NEAR(duct_fitting_k(7, m, 1 / 6.63f), 0.4698, 5e-5);
    float c[4] = {1, 1, 0, 0};
    EXPECT_EQ(duct_fitting_k(6, c, 10), 1);
    // Fits beyond their range: the mitred bend at R 0.2 and at V 0.
    EXPECT_LT(duct_fitting_k(7, m, 0.2f / 6.63f), 0);
    EXPECT_FALSE(std::isfinite(duct_fitting_k(7, m, 0)));
}

// Expansions on the upstream velocity. Step (Borda-Carnot): K = (1 - (d1/d2)^2)^2, 0 without
// a step and 1 for a very large d2; the pipe catalogue's sudden expansions agree (d2/d1 = 10:
// 0.98, 3: 0.79). Gradual (Crane TP-410): 2.6 sin(theta/2) of the step's K up to an included
// angle of 45 degrees, all of it beyond. A contraction is no expansion and has no K.
TEST(FlowFittings, Expansions) {
    const struct {
        int item;
        float d1, d2, L;
        double k;
    } cases[] = {
        {4, 1, 1.1f, 0, 0.0301},   {4, 1, 1.5f, 0, 0.3086},  {4, 1, 2, 0, 0.5625}, {4, 1, 3, 0, 0.7901},
        {4, 1, 10, 0, 0.9801},     {4, 1, 1000, 0, 1.0000},  {4, 1, 1, 0, 0},
        {5, 0.5f, 1, 2, 0.1814},   // theta 14.25 degrees
        {5, 0.2f, 1, 1, 0.8899},   // 43.6 degrees
        {5, 1, 3, 1, 0.7901},      // 90 degrees: the step's loss
        {5, 0.5f, 1, 0.1f, 0.5625}, {5, 1, 1, 1, 0},
    };
    for (const auto &c : cases) {
        float d[4] = {c.d1, c.d2, c.L, 0};
        EXPECT_NEAR(duct_fitting_k(c.item, d, 10), c.k, 5e-5) << c.item << " " << c.d1 << " " << c.d2 << " " << c.L;
    }
    EXPECT_NEAR(duct_fitting_k(4, std::array<float, 4>{1, 3, 0, 0}.data(), 10), pipe_k(9, 1), 0.001);
    EXPECT_NEAR(duct_fitting_k(4, std::array<float, 4>{1, 10, 0, 0}.data(), 10), pipe_k(9, 0), 0.001);
    float contraction[4] = {2, 1, 1, 0};
    EXPECT_FALSE(std::isfinite(duct_fitting_k(4, contraction, 10)));
    EXPECT_FALSE(std::isfinite(duct_fitting_k(5, contraction, 10)));
    // The step expansion's defaults are an expansion.
    FittingSetup s = duct_fitting_setup(4);
    EXPECT_LT(s.dims[0].value, s.dims[1].value);
}

// Contractions on the velocity in the smaller duct, by Crane TP-410 with beta = d2/d1:
// 0.8 sin(theta/2)(1 - beta^2) up to an included angle of 45 degrees, 0.5 sqrt(sin(theta/2))
// (1 - beta^2) above, and the step 0.5 (1 - beta^2). The fits before gave the cones 2 m to
// 1 m 0.0080, 0.0115 and 0.0546 and levelled the step off at 0.433 for a large ratio.
TEST(FlowFittings, Contractions) {
    const struct {
        int item;
        float d1, d2, L;
        double k;
    } cases[] = {
        {2, 2, 1, 0, 0.3750},      // 2:1 (the fit gave 0.394; other handbooks 0.375 to 0.403)
        {2, 10, 1, 0, 0.4950},     // 10:1 (the fit 0.433)
        {2, 1000, 1, 0, 0.5000},   // into a duct from a large room: a sharp inlet's 0.5
        {2, 1, 1, 0, 0},           // no step
        {3, 2, 1, 4, 0.0744},      // theta 14.25 degrees (was 0.0080)
        {3, 2, 1, 1, 0.2508},      // 53.13 degrees (was 0.0115)
        {3, 2, 1, 0.2f, 0.3613},   // 136.4 degrees (was 0.0546)
        {3, 2, 1, 0, 0.3750},      // no length: the step
        {3, 1, 1, 1, 0},
    };
    for (const auto &c : cases) {
        float d[4] = {c.d1, c.d2, c.L, 0};
        EXPECT_NEAR(duct_fitting_k(c.item, d, 10), c.k, 5e-5) << c.item << " " << c.d1 << " " << c.d2 << " " << c.L;
    }
    // The pipe catalogue's sudden contraction d2/d1 = 0.1 is close: K 0.48.
    EXPECT_NEAR(duct_fitting_k(2, std::array<float, 4>{10, 1, 0, 0}.data(), 10), pipe_k(8, 0), 0.02);
    // A cone never loses more than the step of the same ducts, and near 45 degrees the two
    // relations meet (0.3061 and 0.3093 of 1 - beta^2).
    float step[4] = {2, 1, 0, 0};
    for (float L : {8.0f, 2.0f, 1.2071f, 1.2f, 0.5f, 0.1f, 0.01f}) {
        float d[4] = {2, 1, L, 0};
        EXPECT_LE(duct_fitting_k(3, d, 10), duct_fitting_k(2, step, 10) + 1e-6f) << L;
    }
    float at45[4] = {2, 1, 1.20711f, 0}, above[4] = {2, 1, 1.2071f, 0};
    EXPECT_NEAR(duct_fitting_k(3, at45, 10), duct_fitting_k(3, above, 10), 0.01);
    // A step to a larger duct is no contraction and has no K.
    float expansion[4] = {1, 2, 1, 0};
    EXPECT_FALSE(std::isfinite(duct_fitting_k(2, expansion, 10)));
    EXPECT_FALSE(std::isfinite(duct_fitting_k(3, expansion, 10)));
    // The panel says whose relation applies and on which duct's speed.
    EXPECT_NE(std::string(duct_fitting_setup(2).method).find("Crane TP-410, V in d2"), std::string::npos);
    EXPECT_NE(std::string(duct_fitting_setup(3).method).find("Crane TP-410, V in d2"), std::string::npos);
    EXPECT_STREQ(duct_fitting_setup(0).method, "");
}

TEST(FlowFittings, CatalogueAndVariants) {
    EXPECT_STREQ(duct_fitting_text(7), "(k) Mitred rectangular duct bends");
    EXPECT_STREQ(pipe_fitting_text(0), "(a) Straight pipe, 10 diameters long (K=0.1)");
    EXPECT_EQ(pipe_variants(0), 0);
    EXPECT_EQ(pipe_variants(4), 2);
    EXPECT_FLOAT_EQ(pipe_k(0, 2), 0.1f);
    EXPECT_FLOAT_EQ(pipe_k(2, 1), 0.45f);
    // A tee has two variants: a third position takes the second.
    EXPECT_FLOAT_EQ(pipe_k(4, 2), 1.40f);
    FittingSetup s = duct_fitting_setup(8);
    EXPECT_TRUE(s.dims[0].used);
    EXPECT_STREQ(s.dims[0].label, "D (mm)");
    EXPECT_EQ(s.dims[0].decimals, 1);
    EXPECT_FLOAT_EQ(s.dims[0].value, 100);
    EXPECT_FALSE(s.dims[1].used);
    EXPECT_TRUE(duct_fitting_setup(7).mitred);
    EXPECT_FLOAT_EQ(duct_fitting_setup(5).dims[1].value, 3);
}

// ---- flow noise -------------------------------------------------------------------------------

namespace {

FlowNoiseInputs splitter(int n) {
    FlowNoiseInputs in;
    in.configuration = 0;
    in.element = 0;
    in.airways = n;
    for (int i = 0; i < kAirways; ++i) {
        in.airway_height[i] = 1;
        in.airway_width[i] = 0.2f;
        in.airway_speed[i] = 10;
    }
    return in;
}

} // namespace

TEST(FlowNoise, SplitterAirwaysAddAsPowers) {
    FlowNoiseResult one = flow_noise_levels(splitter(1)), two = flow_noise_levels(splitter(2));
    // Lf = 10 lg(A rho) + 30 lg U + 117 with A = 0.2 m2, U = 10 m/s.
    double lf = 10 * lg(0.2 * 1.206) + 30 + 117;
    EXPECT_NEAR(one.free_stream, lf, 1e-3);
    EXPECT_TRUE(one.show_free_stream);
    EXPECT_FALSE(two.show_free_stream);
    EXPECT_NEAR(one.octave[0], lf + 50 - 155, 1e-3);
    EXPECT_NEAR(one.octave[5], lf + 50 - 155 - 13, 1e-3);
    for (int k = 0; k < 9; ++k)
        EXPECT_NEAR(two.octave[k] - one.octave[k], 10 * lg(2), 1e-3);
    // N = 20 counts as 15, N = 0 as 1.
    EXPECT_NEAR(flow_noise_levels(splitter(20)).octave[3] - one.octave[3], 10 * lg(15), 1e-3);
    EXPECT_NEAR(flow_noise_levels(splitter(0)).octave[3], one.octave[3], 1e-4);
}

TEST(FlowNoise, GrillesAddUpToTheirOverallPower) {
    FlowNoiseInputs in;
    in.configuration = 3;
    in.element = 0; // K = 3
    in.dim1 = 0.5f;
    in.speed = 5;
    FlowNoiseResult r = flow_noise_levels(in);
    EXPECT_NEAR(r.overall, 63.24, 0.005); // 10 lg(0.5 x 27 x 5^6) + 10
    EXPECT_NEAR(r.peak, 700, 1e-3);
    EXPECT_EQ(r.third_count, 27);
    EXPECT_NEAR(energy_sum(r.third, 27), 63.24, 0.005);
    EXPECT_NEAR(energy_sum(r.octave, 9), 63.24, 0.005);
    // The spectrum peaks at the band of f_p (630 to 800 Hz).
    int peak = 0;
    for (int j = 1; j < 27; ++j)
        if (r.third[j] > r.third[peak])
            peak = j;
    EXPECT_TRUE(peak == 14 || peak == 15) << peak;
}

TEST(FlowNoise, StaticPressureModelFollowsItsAsymptote) {
    // f >> U/S and c/(2W) >> f: L = L0 + 20 lg(c/(2fW)) - 20 lg(fS/U).
    FlowNoiseInputs in;
    in.configuration = 1;
    in.element = 0; // B 58 dB, S 0.02 m
    in.speed = 1;
    in.dim1 = 1;
    in.dim2 = 0.001f;
    in.airways = 2;
    in.static_pressure = 2000;
    FlowNoiseResult r = flow_noise_levels(in);
    double c = 342.9, M = 1 / c;
    double l0 = 10 * lg(2 * 2000 * c * 0.001) + 58 + 60 * lg(M) - 25 * lg(293.0 / 293);
    double f = 8000;
    EXPECT_NEAR(r.octave[8], l0 + 20 * lg(c / (2 * f * 0.001)) - 20 * lg(f * 0.02 / 1), 0.01);
}

TEST(FlowNoise, StackPinsOnlyInTheirBands) {
    FlowNoiseInputs in;
    in.configuration = 0;
    in.element = 2;
    in.speed = 30;
    in.dim1 = 2;   // pins' surface
    in.dim2 = 0.5f; // stack section
    FlowNoiseResult r = flow_noise_levels(in);
    double M = 30 / 342.9, W = std::pow(M, 5) * 1.206 * 342.9 * 2 * 0.5 * 293.15;
    double l0 = 10 * lg(W / 1.9502813e-4);
    EXPECT_EQ(r.third_count, 15);
    EXPECT_NEAR(r.third[0], 51.5 + l0, 1e-3);
    EXPECT_NEAR(r.third[14], 37.1 + l0, 1e-3);
    for (int k : {0, 1, 7, 8}) {
        EXPECT_FALSE(r.octave_valid[k]) << k;
        EXPECT_EQ(r.octave[k], 0);
    }
    // 125 Hz: the bands 100, 125 and 160 Hz.
    double s = std::pow(10, (51.5 + l0) / 10) + std::pow(10, (51.3 + l0) / 10) + std::pow(10, (49.8 + l0) / 10);
    EXPECT_NEAR(r.octave[2], 10 * lg(s), 1e-3);
    EXPECT_TRUE(r.octave_valid[6]);
}

TEST(FlowNoise, BendBandsBelowTheirValidFrequencyAreLeftOut) {
    FlowNoiseInputs in;
    in.configuration = 2;
    in.element = 2; // circular bend
    in.dim1 = 0.2f;
    in.speed = 20; // f_min = 100 Hz
    FlowNoiseResult r = flow_noise_levels(in);
    EXPECT_NEAR(r.f_min, 100, 1e-3);
    // Octaves 31.5 and 63 Hz hold only bands below 100 Hz: left out.
    EXPECT_FALSE(r.octave_valid[0]);
    EXPECT_FALSE(r.octave_valid[1]);
    EXPECT_EQ(r.octave[1], 0);
    // 125 Hz: bands 100 (lg(f D/U) = 0), 125 and 160 Hz.
    double lw = 50 * lg(20) + 30 * lg(0.2) + 12;
    auto band = [&](int j) {
        double x = lg(third_centre[j] * 0.2 / 20);
        return 10 * lg(third_edge[j + 1] - third_edge[j]) + lw - 21.5 * std::pow(x, 1.268);
    };
    double s = std::pow(10, band(6) / 10) + std::pow(10, band(7) / 10) + std::pow(10, band(8) / 10);
    EXPECT_NEAR(r.octave[2], 10 * lg(s), 1e-3);
    // f_min 150 Hz: of the 125 Hz octave only the 160 Hz band counts.
    in.speed = 30;
    r = flow_noise_levels(in);
    lw = 50 * lg(30) + 30 * lg(0.2) + 12;
    double x = lg(160 * 0.2 / 30);
    EXPECT_NEAR(r.octave[2], 10 * lg(third_edge[9] - third_edge[8]) + lw - 21.5 * std::pow(x, 1.268), 1e-3);
    // A rectangular duct of area A bends as a circular one of (4A/pi)^0.5.
    in.element = 3;
    in.dim1 = static_cast<float>(M_PI * 0.01);
    EXPECT_NEAR(flow_noise_levels(in).f_min, 150, 1e-3);
}

TEST(FlowNoise, ElementCatalogue) {
    EXPECT_EQ(flow_elements(0), 3);
    EXPECT_EQ(flow_elements(2), 5);
    EXPECT_EQ(flow_elements(4), 0);
    EXPECT_STREQ(flow_element_text(3, 3), "Stagnation disc (K=6)");
    EXPECT_STREQ(flow_element_text(1, 2), "");
}
