// Double walls against the textbook resonance forms and the design curves' own rules.
#include "app/partitions/core/double_wall_core.h"

#include "app/partitions/core/ratings_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace double_wall_core;
using partition_core::third_lg_centre;

namespace {

constexpr double kPi = 3.14159265358979323846;
const double kLg2 = std::log10(2.0);

// A limp leaf of surface density m: lead, whose critical frequency lies far above 10 kHz.
partition_core::Leaf lead(double m) {
    partition_core::Leaf l;
    l.layer1 = {float(m / 11.3), 11300, 0.015f, 0.42f, 16.5f};
    return l;
}

partition_core::Leaf gypsum(float mm = 12.5f) {
    partition_core::Leaf l;
    l.layer1 = {mm, 800, 0.02f, 0.3f, 2.5f};
    return l;
}

// Leaves of 15 and 25 kg/m2 over a 50 mm cavity; rho = 1.206, c = 342.9.
DoubleWallInput limp_pair() {
    DoubleWallInput in;
    in.leaf[0] = lead(15);
    in.leaf[1] = lead(25);
    in.cavity = 50;
    in.a = in.b = 3;
    in.rho_c = 1.206 * 342.9;
    return in;
}

double classical_f0(double m1, double m2, double d) {
    return std::sqrt(1.206 * 342.9 * 342.9 * (m1 + m2) / (d * m1 * m2)) / (2 * kPi);
}

} // namespace

// Classical mass-air-mass resonance (1/2 pi) sqrt(rho c^2 (m1 + m2)/(d m1 m2)) = 87.5 Hz;
// Sharp's form with 1.8 rho c^2: 117.4 Hz; EN 12354-1's 53.3 sqrt(...): 77.8 Hz;
// fl = c/(2 pi d) = 1091.5 Hz.
TEST(DoubleWall, ResonanceForms) {
    DoubleWallInput in = limp_pair();
    EXPECT_NEAR(classical_f0(15, 25, 0.05), 87.5, 0.05);
    SharpResult s = sharp(in);
    EXPECT_NEAR(s.f0, 117.4, 0.05);
    EXPECT_NEAR(s.fl, 1091.5, 0.05);
    EXPECT_NEAR(en12354(in).f0, 77.8, 0.05);
    // Davy's resonance includes the stud bays; without studs it is the classical one.
    Leaves l = leaves(in);
    EXPECT_NEAR(davy_resonance(l.p[0], l.p[1], 0.05, 1e6, 90, 342.9, 1.206), 87.54, 0.01);
    EXPECT_GT(davy_resonance(l.p[0], l.p[1], 0.05, 0.3, 90, 342.9, 1.206), 87.6);
    DoubleWallInput wide = in;
    wide.stud_spacing = 1e9;
    EXPECT_NEAR(davy(wide).f0, 87.54, 0.01);
}

TEST(DoubleWall, SharpMassLawBelowAndEighteenDecibelsAbove) {
    DoubleWallInput in = limp_pair();
    SharpResult s = sharp(in);
    for (int i = 0; third_centre[i] < s.f0; ++i)
        EXPECT_NEAR(s.tl[i], 20 * std::log10(40 * third_centre[i]) - 48, 0.2) << third_centre[i];
    // From f0 the curve rises 18 dB per octave until it meets the 6 dB per octave line
    // that ends at B (fc1/2 = 11 kHz): 160 Hz to 315 Hz on the first, 500 Hz to 800 Hz on
    // the second.
    double a = 20 * std::log10(40 * s.f0) - 48;
    for (int i = 8; i <= 11; ++i)
        EXPECT_NEAR(s.tl[i], a + 18 * (third_lg_centre[i] - std::log10(s.f0)) / kLg2, 1e-3) << i;
    EXPECT_NEAR(s.tl[15] - s.tl[13], 6 * (third_lg_centre[15] - third_lg_centre[13]) / kLg2, 1e-3);
    ASSERT_EQ(sizeof(s.curve_x) / sizeof(float), 30u);
    for (int k = 1; k < 30; ++k)
        EXPECT_LE(s.curve_x[k - 1], s.curve_x[k]);
}

TEST(DoubleWall, SharpIdenticalLeavesAndWithoutAbsorbent) {
    DoubleWallInput in;
    in.leaf[0] = in.leaf[1] = gypsum();
    in.cavity = 90;
    in.stud_spacing = 600;
    in.rho_c = 1.206 * 342.9;
    SharpResult s = sharp(in);
    Leaves l = leaves(in);
    ASSERT_EQ(l.p[0].fc, l.p[1].fc);
    // TL at fc2 = TL_B + 6 + 10 lg eta2 + 5 lg eta1, one octave above B.
    double fc = l.p[0].fc;
    double expected_gap = 6 + 10 * std::log10(0.02) + 5 * std::log10(0.02);
    // TL1 = TL_B + S lg 2 with S = (TL2 - TL_B) / lg 2, so TL2 = TL1 when B to D is one octave.
    EXPECT_NEAR(s.tl1, s.tl2, 1e-9);
    // The corner B (at fc/2) lies expected_gap below D (at fc).
    float xb = float(10 * std::log10(fc / 2) - 14), xd = float(10 * std::log10(fc) - 14);
    float yb = -1, yd = -1;
    for (int k = 0; k < 30; ++k) {
        if (std::fabs(s.curve_x[k] - xb) < 1e-4)
            yb = s.curve_y[k];
        if (std::fabs(s.curve_x[k] - xd) < 1e-4)
            yd = s.curve_y[k];
    }
    EXPECT_NEAR(yd - yb, expected_gap, 1e-3);
    // Without absorbent and with pi fl above fc/2: 6 dB per octave from A to fc2, then 15.
    DoubleWallInput bare = in;
    bare.cavity_option = 0;
    bare.cavity = 30; // pi fl = 5715 Hz, above B at fc/2 = 1399 Hz
    SharpResult b = sharp(bare);
    double L0 = std::log10(b.f0);
    double tla = 20 * std::log10(20 * b.f0) - 48;
    for (int i = 0; third_centre[i] < fc; ++i) {
        if (third_centre[i] >= b.f0) {
            EXPECT_NEAR(b.tl[i], tla + 6 * (third_lg_centre[i] - L0) / kLg2, 1e-3) << i;
        }
    }
    EXPECT_NEAR(b.tl1, tla + 6 * (std::log10(fc) - L0) / kLg2, 1e-6);
    EXPECT_NEAR(b.tl[24] - b.tl[21], 15 * (third_lg_centre[24] - third_lg_centre[21]) / kLg2, 1e-3);
}

TEST(DoubleWall, SharpConnectionTypes) {
    DoubleWallInput in;
    in.leaf[0] = gypsum(12.5f);
    in.leaf[1] = gypsum(25);
    in.cavity = 90;
    in.stud_spacing = 600;
    in.rho_c = 1.206 * 342.9;
    in.connection_type = 4;
    SharpResult four = sharp(in);
    in.connection_type = 5;
    SharpResult five = sharp(in);
    for (int i = 0; i < 27; ++i)
        EXPECT_EQ(four.tl[i], five.tl[i]);
    // No studs: the connection value is minus infinity and corner B is the airborne value
    // whether or not the cavity is absorbent.
    in.stud_spacing = 0;
    in.connection_type = 0;
    auto corner_b = [](const SharpResult &r, double fc1) {
        float xb = float(10 * std::log10(fc1 / 2) - 14);
        for (int k = 0; k < 30; ++k)
            if (std::fabs(r.curve_x[k] - xb) < 1e-4)
                return r.curve_y[k];
        return -1.0f;
    };
    double fc1 = std::min(leaves(in).p[0].fc, leaves(in).p[1].fc);
    SharpResult absorbent = sharp(in);
    in.cavity_option = 0;
    SharpResult bare = sharp(in);
    for (int i = 0; i < 27; ++i)
        EXPECT_TRUE(std::isfinite(absorbent.tl[i]));
    EXPECT_GT(corner_b(absorbent, fc1), 0.0f);
    EXPECT_EQ(corner_b(absorbent, fc1), corner_b(bare, fc1));
}

TEST(Davy, StudComplianceTypes) {
    DoubleWallInput in;
    in.leaf[0] = in.leaf[1] = gypsum();
    in.cavity = 90;
    in.stud_spacing = 600;
    in.a = in.b = 3;
    in.rho_c = 1.206 * 342.9;
    in.compliance_type = 3;
    DavyResult three = davy(in);
    in.compliance_type = 6;
    DavyResult six = davy(in);
    for (int i = 0; i < 27; ++i)
        EXPECT_NEAR(six.compliance[i], 0.98f * three.compliance[i], 1e-6 * three.compliance[i]);
    // 250 Hz takes the lower rows: line support k0 f^-1.04 mu^-1.4 X^0.666, mu = 5 kg/m2.
    double expected = 0.000607 * std::pow(250.0, -1.04) * std::pow(5.0, -1.40) * std::pow(90.0, 0.666);
    EXPECT_NEAR(three.compliance[10], expected, 1e-6 * expected);
    // A rigid stud still transmits: the line-support stud path stays finite.
    in.compliance_type = 0;
    DavyResult rigid = davy(in);
    for (float v : rigid.tl)
        EXPECT_TRUE(std::isfinite(v));
    EXPECT_EQ(rigid.compliance[16], 0.0f);
    in.compliance_type = 1;
    EXPECT_EQ(davy(in).compliance[16], 1e-8f);
}

TEST(Davy, WithoutAbsorbentTheCavityPassesMore) {
    DoubleWallInput in;
    in.leaf[0] = in.leaf[1] = gypsum();
    in.cavity = 90;
    in.stud_spacing = 1e7; // practically no studs
    in.a = in.b = 3;
    in.rho_c = 1.206 * 342.9;
    in.compliance_type = 2;
    in.compliance_value = 1;
    DavyResult with = davy(in);
    in.cavity_option = 0;
    DavyResult without = davy(in);
    // kd = 2 pi f d / c exceeds 0.12 from 73 Hz.
    for (int i = 10; i < 18; ++i)
        EXPECT_LT(without.tl[i], with.tl[i]) << i;
}

TEST(Davy, ThickLeavesOverAShallowCavityUseTheCoincidenceForm) {
    // 100 mm concrete leaves over a 1.6 mm cavity: fc 176 Hz lies below 0.667 f0, so the
    // 200 and 250 Hz bands, where the mass-law form takes the logarithm of a negative
    // number, take the value around and above coincidence.
    DoubleWallInput in;
    partition_core::Leaf concrete;
    concrete.layer1 = {100, 2300, 0.01f, 0.2f, 30};
    in.leaf[0] = in.leaf[1] = concrete;
    in.cavity = 1.6f;
    in.stud_spacing = 600;
    in.a = in.b = 3;
    in.rho_c = 1.206 * 342.9;
    DavyResult r = davy(in);
    double fc = leaves(in).p[0].fc;
    ASSERT_LT(0.95 * fc, 200);
    ASSERT_GT(0.667 * r.f0, 250);
    for (float v : r.tl)
        EXPECT_TRUE(std::isfinite(v) && v >= 0.0f);
}

TEST(En12354Double, IncreaseTable) {
    // 35 - Rw/2 up to 80 Hz; 7.5 dB is given as 8.
    EXPECT_EQ(rw_increase(80, 40), 15);
    EXPECT_EQ(rw_increase(60, 55), 8);
    EXPECT_EQ(rw_increase(90, 40), round_int(15 - 1.5f));
    EXPECT_EQ(rw_increase(200, 40), 0);
    EXPECT_EQ(rw_increase(201, 40), -1);
    EXPECT_EQ(rw_increase(630, 40), -9);
    EXPECT_EQ(rw_increase(631, 40), -10);
    EXPECT_EQ(rw_increase(1600, 40), -10);
    EXPECT_EQ(rw_increase(1601, 40), -5);
    // A heavy leaf leaves less to gain: negative values up to 200 Hz are raised to 0.
    EXPECT_EQ(rw_increase(150, 70), 0);
}

TEST(En12354Double, HeavierLeafRated) {
    DoubleWallInput in;
    in.leaf[0] = gypsum(12.5f);
    in.leaf[1] = gypsum(25);
    in.cavity = 100;
    in.a = in.b = 3;
    in.rho_c = 1.206 * 342.9;
    En12354Result r = en12354(in);
    EXPECT_EQ(r.rws, r.rw2);
    EXPECT_EQ(r.rw, r.rw2 + r.delta);
    EXPECT_EQ(r.rw2, ratings_core::rw_third(r.curve[1], 0).rw);
    // f0 = 53.3 sqrt((10 + 20)/(0.1 x 10 x 20)) = 65.3 Hz: 35 - Rw/2.
    EXPECT_NEAR(r.f0, 65.28, 0.01);
    EXPECT_EQ(r.delta, round_int(35 - r.rw2 / 2));
    // Equal masses: leaf 1's Rw.
    in.leaf[1] = gypsum(12.5f);
    in.leaf[1].layer1.loss_factor = 0.2f;
    En12354Result tie = en12354(in);
    EXPECT_EQ(tie.rws, tie.rw1);
}

TEST(DoubleWall, Refusals) {
    struct Case {
        void (*spoil)(DoubleWallInput &);
        int method;
        const char *says;
    } cases[] = {
        {[](DoubleWallInput &in) { in.leaf[1].layer1.density = 0; }, SHARP, "density of leaf 2"},
        {[](DoubleWallInput &in) { in.cavity = 0; }, SHARP, "cavity depth"},
        {[](DoubleWallInput &in) { in.stud_spacing = 0; }, DAVY, "stud spacing"},
        {[](DoubleWallInput &in) { in.stud_size = 0; }, DAVY, "stud dimension"},
        {[](DoubleWallInput &in) { in.a = 0; }, EN12354, "length a"},
        {[](DoubleWallInput &in) { in.b = 1e-9f; }, DAVY, "The panel width b must lie between 0.1 and 1000 m."},
        {[](DoubleWallInput &in) { in.f_bending = -1; }, SHARP, "bending-wave speed"},
        {[](DoubleWallInput &in) {
             in.compliance_type = 2;
             in.compliance_value = -1e-8f;
         },
         DAVY, "stud compliance"},
        {[](DoubleWallInput &in) {
             in.leaf[0].laminate_on = 1;
             in.leaf[0].laminate_loss = 0.05f;
             in.leaf[0].layer2 = in.leaf[0].layer1;
             in.leaf[0].layer2.poisson = 1;
         },
         DAVY, "Poisson's ratio of layer 2 of leaf 1"},
    };
    for (const Case &k : cases) {
        DoubleWallInput in;
        in.leaf[0] = in.leaf[1] = gypsum();
        in.compliance_type = 3;
        k.spoil(in);
        std::string why = refusal(in, k.method);
        EXPECT_NE(why.find(k.says), std::string::npos) << why;
    }
    DoubleWallInput ok;
    ok.leaf[0] = ok.leaf[1] = gypsum();
    ok.stud_spacing = 0;
    EXPECT_EQ(refusal(ok, SHARP), ""); // no studs: Sharp is defined
    ok.stud_size = 0;
    ok.compliance_type = 2;
    ok.stud_spacing = 600;
    EXPECT_EQ(refusal(ok, DAVY), ""); // the stud dimension only serves the regression
}
