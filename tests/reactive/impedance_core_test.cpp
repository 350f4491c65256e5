// Element impedances of calculator 51 against textbook forms.
#include "app/reactive/core/impedance_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

using namespace reactive;

namespace {

struct Fixture : ::testing::Test {
    Gas g;  // air at 20 deg C: rho 1.206, c 342.9, mu 1.84e-5, at rest
    std::unique_ptr<ZArrays> z = std::make_unique<ZArrays>();
    Messages m;
    void SetUp() override { narrow_axis(20.0f, 2000.0f, *z); }
};

using Tube = Fixture;
using Helmholtz = Fixture;
using Volume = Fixture;
using Plate = Fixture;

// Hand values of the default resonator: neck 50 mm x 100 mm into the side of a 200 mm
// duct, cavity 0.01 m3 of 200 mm diameter.
constexpr double kA = 0.025, kSn = M_PI * kA * kA, kSc = M_PI * 0.1 * 0.1, kV = 0.01, kLc = kV / kSc;
// duct side, xi = 0.25: a (1.27/1.48 - 0.086); cavity side: 0.82 a (1 - 1.33 x 0.25)
constexpr double kLeff = 0.1 + kA * (1.27 / 1.48 - 0.086) + 0.82 * kA * (1.0 - 1.33 * 0.25);

}  // namespace

TEST_F(Tube, NarrowAxisIncludesBothEndsAndWidensAnEmptyRange) {
    EXPECT_FLOAT_EQ(z->freq[0], 20.0f);
    EXPECT_FLOAT_EQ(z->freq[kNarrowPoints - 1], 2000.0f);
    narrow_axis(100.0f, 50.0f, *z);
    EXPECT_FLOAT_EQ(z->freq[kNarrowPoints - 1], 110.0f);
    EXPECT_NEAR(z->step, 10.0 / 9999.0, 1e-7);
}

TEST_F(Tube, ReactanceAtLowFrequencyIsTheMassOfTheAirPlug) {
    // Baffled ends (8a/3pi each): X = omega rho L' / S for kL' << 1 (Kinsler et al.).
    TubeIn in;
    in.L = 0.05f;
    in.spot = 20.0f;
    TubeOut out;
    tube_z(g, in, *z, out, m);
    const double a = 0.025, S = M_PI * a * a, Le = 0.05 + 2 * 8 * a / (3 * M_PI);
    EXPECT_NEAR(out.L_eff, Le, 1e-6);
    EXPECT_NEAR(z->spot_im / (2 * M_PI * 20 * 1.206 * Le / S), 1.0, 1e-3);
    EXPECT_NEAR(out.f_lim, 0.586 * 342.9 / 0.05, 0.01);
    EXPECT_TRUE(m.empty());
}

TEST_F(Tube, EndMessagesAndBaffleReplacement) {
    TubeIn in;
    in.L = 0.05f;
    in.end1_tube = true;
    in.D1 = 0.06f;  // 2r/D = 0.83: message, capped at 0.8
    in.Db2 = 0.03f;  // baffle smaller than the tube: message, replaced
    TubeOut out;
    tube_z(g, in, *z, out, m);
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0].text, "Orifice diameter should not be more than 0.6 times tube diameter");
    EXPECT_EQ(m[1].text, "baffle diameter cannot be smaller than orifice/tube diameter (end 2)");
    EXPECT_FLOAT_EQ(out.Db2, 0.05f);
    const double a = 0.025;
    EXPECT_NEAR(out.L_eff, 0.05 + 8 * a / (3 * M_PI) * ((1 - 1.25 * 0.8) + (1 - 1.25 * 0.2251)), 1e-6);
}

TEST_F(Tube, QuarterWaveTubeIntoAWideDuct) {
    // f0 = c / (4 (L + 0.8216 a)) for an opening into the side of a wide duct.
    QtubeIn in;
    in.Dd = 1000.0f;
    QtubeOut out;
    qtube_z(g, in, *z, out, m);
    EXPECT_NEAR(out.f0, 342.9 / (4.0 * (0.5 + 0.8216 * 0.025)), 0.01);
    // solve for length with that frequency gives the length back
    in.select = 1;
    in.f0 = out.f0;
    qtube_z(g, in, *z, out, m);
    EXPECT_NEAR(out.L, 0.5, 1e-5);
    // the length ell = c/(4 f0) - delta at 2a/D = 0.5 (the end correction on the duct side)
    in.Dd = 0.1f;
    in.f0 = 200.0f;
    qtube_z(g, in, *z, out, m);
    EXPECT_NEAR(out.L, 342.9 / 800.0 - 0.025 * (1.27 / 1.96 - 0.086), 1e-5);
}

TEST_F(Tube, QualityFactorOptionsReproduceTheWantedQ) {
    QtubeIn q;
    q.q_on = true;
    q.Qw = 7.5f;
    QtubeOut qo;
    qtube_z(g, q, *z, qo, m);
    EXPECT_NEAR(z->q_res, 7.5, 1e-3);
    VolumeIn v;
    v.direct = false;
    v.q_on = true;
    v.Qw = 12.0f;
    VolumeOut vo;
    volume_z(g, v, *z, vo, m);
    EXPECT_NEAR(z->q_res, 12.0, 1e-3);
    HelmIn h;
    h.q_on = true;
    h.Qw = 4.0f;
    HelmOut ho;
    helmholtz_z(g, h, *z, ho, m);
    EXPECT_NEAR(z->q_res, 4.0, 1e-3);
}

TEST_F(Volume, DirectVolumeIsACompliance) {
    // X = -rho c^2 / (omega V)
    VolumeIn in;
    in.spot = 50.0f;
    VolumeOut out;
    volume_z(g, in, *z, out, m);
    EXPECT_NEAR(z->spot_im / (-1.206 * 342.9 * 342.9 / (2 * M_PI * 50 * 0.01)), 1.0, 1e-5);
    EXPECT_FALSE(z->has_q);
    EXPECT_NEAR(out.f_lim, 342.9 / (4 * std::cbrt(0.01)), 0.01);
    // the quality-factor option has no effect in this mode
    in.q_on = true;
    in.Qw = 0.5f;
    float before = z->spot_re;
    volume_z(g, in, *z, out, m);
    EXPECT_FLOAT_EQ(z->spot_re, before);
}

TEST_F(Helmholtz, LumpedModelIsKinslersFormula) {
    HelmIn in;
    HelmOut out;
    helmholtz_z(g, in, *z, out, m);
    EXPECT_NEAR(out.L_eff, kLeff, 1e-6);
    double f0 = 342.9 / (2 * M_PI) * std::sqrt(kSn / (kV * kLeff));
    EXPECT_NEAR(out.f0 / f0, 1.0, 1e-5);
    EXPECT_NEAR(out.Lc, kLc, 1e-6);
}

TEST_F(Helmholtz, VolumeThenFrequencyReturnsTheFrequency) {
    HelmIn in;
    in.select = 1;
    in.f0 = 80.0f;
    HelmOut out;
    helmholtz_z(g, in, *z, out, m);
    in.select = 2;
    in.V = out.V;
    helmholtz_z(g, in, *z, out, m);
    EXPECT_NEAR(out.f0, 80.0, 1e-3);
}

TEST_F(Helmholtz, DistributedModels) {
    HelmIn in;
    in.select = 1;  // a model above 0 solves for frequency whatever was asked
    in.model = 1;
    HelmOut out;
    helmholtz_z(g, in, *z, out, m);
    EXPECT_EQ(out.select, 2);
    EXPECT_TRUE(out.model_forced);
    // Panton and Miller (1975): the cavity adds Lc^2 Sn / 3 to L' V.
    EXPECT_NEAR(out.f0 / (342.9 / (2 * M_PI) * std::sqrt(kSn / (kLeff * kV + kLc * kLc * kSn / 3))), 1.0, 1e-5);
    // Model 3: the root of tan(k L') tan(k Lc) = Sn/Sc, found independently by Newton's method.
    in.model = 3;
    helmholtz_z(g, in, *z, out, m);
    double k = 1.0;
    for (int i = 0; i < 60; ++i) {
        double f = std::tan(k * kLeff) * std::tan(k * kLc) - kSn / kSc;
        double df = kLeff / std::pow(std::cos(k * kLeff), 2) * std::tan(k * kLc) +
                    kLc / std::pow(std::cos(k * kLc), 2) * std::tan(k * kLeff);
        k -= f / df;
    }
    EXPECT_NEAR(out.f0 / (k * 342.9 / (2 * M_PI)), 1.0, 2e-4);
}

TEST_F(Helmholtz, NeckLengthAndDiameterSolutions) {
    HelmIn in;
    in.select = 3;
    in.f0 = 66.0f;
    HelmOut out;
    helmholtz_z(g, in, *z, out, m);
    double k0 = 2 * M_PI * 66.0 / 342.9;
    EXPECT_NEAR(out.Ln, kSn / (kV * k0 * k0) - (kLeff - 0.1), 1e-5);
    EXPECT_TRUE(m.empty());
    in.f0 = 500.0f;  // too high for this cavity: negative length with its message
    helmholtz_z(g, in, *z, out, m);
    EXPECT_LT(out.Ln, 0.0f);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The neck length is less than 0!");
    in.select = 4;
    in.f0 = 66.0f;
    in.neck_circular = false;
    helmholtz_z(g, in, *z, out, m);
    EXPECT_TRUE(out.neck_circular);
    EXPECT_NEAR(out.Sn, kLeff * kV * k0 * k0, 1e-6);
}

TEST_F(Plate, SpacingAndHoleCount) {
    PlateIn in;
    PlateOut out;
    PorousAir air;
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    EXPECT_NEAR(out.spacing_mm, 8.86, 0.005);
    EXPECT_NEAR(out.holes, 12732, 1);
    in.square = false;
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    EXPECT_NEAR(out.spacing_mm, 9.52, 0.005);
    EXPECT_NEAR(out.holes, 12732, 1);
    EXPECT_TRUE(m.empty());
    in.square = true;
    in.open_pct = 100.0f * static_cast<float>(M_PI) / 4.0f;  // spacing equal to the diameter
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The distance between holes must be greater than hole diameter");
}

TEST_F(Plate, WithoutCavityTheSheetOverTheDivisor) {
    PlateIn in;
    in.cavity = false;
    in.divisor = 415.0f;
    PlateOut out;
    PorousAir air;
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    float zr = 0, zi = 0, rh = 0;
    Zs_sheet(1.4f, 0.0f, g.mu, g.rho, g.c, 1000.0f, 7.8f, 1.0f, out.L_eff, 0.001f, 0.001f, &zr, &zi, &rh, air);
    EXPECT_FLOAT_EQ(z->spot_re, zr / 415.0f);
    EXPECT_FLOAT_EQ(z->spot_im, zi / 415.0f);
}

TEST_F(Plate, AbsorptionVanishesWhereTheCavityIsHalfAWavelength) {
    PlateIn in;
    in.D = 342.9f / 2000.0f;  // kD = pi at 1 kHz
    PlateOut out;
    PorousAir air;
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    EXPECT_LT(out.alpha_third[16], 0.01f);
    EXPECT_LT(out.alpha_spot, 0.01f);
    EXPECT_GT(out.alpha_third[10], 0.05f);
}

TEST(DiffuseAbsorption, MatchedResistanceAndDegenerateImpedances) {
    // zs = rho c: 1 - 2 int x ((x-1)/(x+1))^2 dx = 1 - 2 (8 ln 2 - 5.5) = 0.90964 (by hand)
    EXPECT_NEAR(diffuse_absorption(415.0f, 0.0f, 415.0f), 0.90964, 2e-4);
    // a rigid wall reflects everything
    EXPECT_NEAR(diffuse_absorption(0.0f, -1e30f, 415.0f), 0.0, 1e-6);
    // no impedance (a division by zero) or a non-finite one: not finite, never a stale value
    EXPECT_TRUE(std::isnan(diffuse_absorption(0.0f, 0.0f, 415.0f)));
    EXPECT_TRUE(std::isnan(diffuse_absorption(NAN, 1.0f, 415.0f)));
}

TEST_F(Plate, ZeroOpenAreaGivesNonFiniteImpedanceNotAStaleOne) {
    PlateIn in;
    PlateOut out;
    PorousAir air;
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    in.open_pct = 0.0f;
    plate_z(g, in, 1.4f, 415.0f, air, *z, out, m);
    EXPECT_FALSE(std::isfinite(z->spot_abs));
    EXPECT_FALSE(std::isfinite(out.alpha_spot));
    EXPECT_EQ(out.holes, 0.0f);
}
