// Single-panel models against textbook forms and the identities of the panel options.
#include "app/partitions/core/partition_core.h"

#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace partition_core;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double c = 342.9, rho_c = 415.0;

// 12.5 mm gypsum board, 2.5 GPa, 800 kg/m3, Poisson's ratio 0.3, loss factor 0.02, 3 m x 3 m.
SinglePanelInput gypsum() {
    SinglePanelInput in;
    in.leaf1 = {12.5f, 800, 0.02f, 0.3f, 2.5f};
    in.a = in.b = 3;
    in.c = c;
    in.rho_c = rho_c;
    return in;
}

SinglePanelInput steel(float mm) {
    SinglePanelInput in = gypsum();
    in.leaf1 = {mm, 7800, 0.001f, 0.3f, 207};
    return in;
}

// Field-incidence mass law, dB.
double mass_law(double f, double m) {
    double x = kPi * f * m / rho_c;
    return 10 * std::log10(1 + x * x) - 5.5;
}

SinglePanelResult run(int method, const SinglePanelInput &in) {
    switch (method) {
    case ISO_SHARP: return iso_sharp(in);
    case ISO_DAVY: return iso_davy(in);
    case ISO_EN12354: return iso_en12354(in);
    case ORTHO_SHARP: return ortho_sharp(in);
    default: return ortho_korlat(in);
    }
}

void expect_same_tl(const SinglePanelResult &x, const SinglePanelResult &y, double tol = 1e-4) {
    for (int i = 0; i < 27; ++i)
        EXPECT_NEAR(x.tl[i], y.tl[i], tol) << "band " << i;
}

} // namespace

// fc = c^2/(2 pi) sqrt(m/B) with m = 10 kg/m2, B = 447.1 N m: 2798.5 Hz. Sharp's corner A at
// fc/2 is the field-incidence mass law, 35.0 dB; B adds 10 lg(2 eta/pi) to the normal-
// incidence law at fc: 27.6 dB.
TEST(SharpSingle, GypsumBoardCorners) {
    SinglePanelResult r = iso_sharp(gypsum());
    EXPECT_NEAR(r.p.m, 10.0, 1e-9);
    EXPECT_NEAR(r.p.B, 447.144, 1e-3);
    EXPECT_NEAR(r.p.fc, 2798.5, 0.1);
    EXPECT_NEAR(r.tl_point[0], 35.0, 0.05);
    EXPECT_NEAR(r.tl_point[1], 27.57, 0.05);
    EXPECT_NEAR(r.tl_at_fc, 27.57, 0.05);
    // From 63 Hz to fc/2 the design line is the mass law.
    for (int i = 4; third_centre[i] <= r.p.fc / 2; ++i)
        EXPECT_NEAR(r.tl[i], mass_law(third_centre[i], 10), 0.2) << third_centre[i];
    // Above fc: the lower of 6 dB/octave through A and 9 dB/octave through B.
    for (int i : {22, 26}) {
        double lf = std::log10(third_centre[i]);
        double through_a = 35.0 + 20 * (lf - std::log10(r.p.fc / 2));
        double through_b = 27.57 + 30 * (lf - std::log10(r.p.fc));
        EXPECT_NEAR(r.tl[i], std::min(through_a, through_b), 0.1) << third_centre[i];
    }
}

TEST(SharpSingle, CurveHoldsTheCornersAtTheirFrequencies) {
    SinglePanelResult r = iso_sharp(gypsum());
    ASSERT_EQ(r.curve_n, 29);
    for (int k = 1; k < 29; ++k)
        EXPECT_LE(r.curve_x[k - 1], r.curve_x[k]);
    double xa = 10 * std::log10(r.p.fc / 2) - 14, xb = 10 * std::log10(r.p.fc) - 14;
    int found = 0;
    for (int k = 0; k < 29; ++k) {
        if (std::fabs(r.curve_x[k] - xa) < 1e-4 && std::fabs(r.curve_y[k] - r.tl_point[0]) < 1e-4)
            ++found;
        if (std::fabs(r.curve_x[k] - xb) < 1e-4 && std::fabs(r.curve_y[k] - r.tl_point[1]) < 1e-4)
            ++found;
    }
    EXPECT_EQ(found, 2);
    // 10 mm steel, 0.1 m square: fc 1200 Hz below fr 4900 Hz; the 25 Hz point thrice.
    SinglePanelInput small = steel(10);
    small.a = small.b = 0.1f;
    SinglePanelResult s = iso_sharp(small);
    ASSERT_LE(s.p.fc, s.p.fr);
    int zeros = 0;
    for (int k = 0; k < 29; ++k)
        zeros += s.curve_x[k] == 0 ? 1 : 0;
    EXPECT_EQ(zeros, 3);
}

// EN 12354-1 Annex B above coincidence: tau = (rho c/(pi f m))^2 (pi fc/(2 f)) sigma^2/eta,
// sigma = 1/sqrt(1 - fc/f).
TEST(En12354Single, GypsumBoardAboveCoincidence) {
    SinglePanelResult r = iso_en12354(gypsum());
    EXPECT_NEAR(r.tl[22], 27.0, 0.05);
    EXPECT_NEAR(r.tl[23], 31.57, 0.05);
    EXPECT_NEAR(r.tl[25], 39.38, 0.05);
    // Below coincidence it lies between the normal-incidence mass law and 10 dB under it.
    for (int i = 3; i < 18; ++i) {
        double x = kPi * third_centre[i] * 10 / rho_c;
        double normal = 10 * std::log10(1 + x * x);
        EXPECT_LT(r.tl[i], normal + 0.5) << i;
        EXPECT_GT(r.tl[i], normal - 12) << i;
    }
}

TEST(DavySingle, CoincidenceOutsideTheBands) {
    // 1 m of concrete, 30 m square: fc 17.6 Hz, every band above coincidence.
    SinglePanelInput thick = gypsum();
    thick.leaf1 = {1000, 2300, 0.02f, 0.2f, 30};
    thick.a = thick.b = 30;
    SinglePanelResult r = iso_davy(thick);
    ASSERT_LT(r.p.fc, 25);
    for (int i = 0; third_centre[i] < r.p.f_t; ++i) {
        double a = kPi * third_centre[i] * r.p.m / rho_c;
        double above = 10 * std::log10(a * a) +
                       10 * std::log10(2 * 0.02 / kPi * (third_centre[i] / r.p.fc - 1));
        EXPECT_NEAR(r.tl[i], above, 1e-3) << i;
    }
    // 1.5 mm lead, 3 m square: fc 32 kHz, every band below it.
    SinglePanelInput lead = gypsum();
    lead.leaf1 = {1.5f, 11300, 0.015f, 0.42f, 16.5f};
    SinglePanelResult s = iso_davy(lead);
    ASSERT_GT(s.p.fc, 10000);
    for (int i = 0; i < 27; ++i) {
        double a = kPi * third_centre[i] * s.p.m / rho_c;
        double g = std::min(0.9, c / (2 * kPi * third_centre[i] * 3));
        double below = 10 * std::log10(a * a) - 10 * std::log10(std::log((1 + a * a) / (1 + a * a * g)));
        EXPECT_NEAR(s.tl[i], below, 1e-3) << i;
    }
    EXPECT_NEAR(davy_valid_from(lead), c / (2 * kPi * 3), 1e-9);
}

TEST(DavySingle, CoincidenceBandTakesTheCoincidenceValue) {
    // A board whose critical frequency is the 2 kHz centre.
    SinglePanelInput in = gypsum();
    double m = 10, B = m * std::pow(c * c / (2 * kPi * 2000), 2);
    in.leaf1.young = float(B * 12 * (1 - 0.09) / std::pow(12.5, 3));
    SinglePanelResult r = iso_davy(in);
    ASSERT_NEAR(r.p.fc, 2000, 0.1);
    double a = kPi * 2000 * 10 / rho_c;
    EXPECT_NEAR(r.tl[19], 10 * std::log10(a * a) + 10 * std::log10(2 * 0.02 * 0.2316 / kPi), 1e-2);
}

TEST(Models, NeverBelowZero) {
    // 0.5 mm aluminium far below its mass-law range.
    SinglePanelInput in = gypsum();
    in.leaf1 = {0.5f, 2700, 0.001f, 0.33f, 70};
    in.a = in.b = 10;
    for (int m : {ISO_SHARP, ISO_DAVY, ISO_EN12354})
        for (float v : run(m, in).tl)
            EXPECT_GE(v, 0.0f) << m;
}

TEST(MultiLeaf, BondedLeavesAreOneThickPanel) {
    SinglePanelInput three = gypsum();
    three.multileaf_on = 1;
    three.multileaf_type = 1;
    three.multileaf_total = 37.5f;
    SinglePanelInput thick = gypsum();
    thick.leaf1.thickness = 37.5f;
    for (int m : {ISO_SHARP, ISO_DAVY, ISO_EN12354})
        expect_same_tl(run(m, three), run(m, thick));
}

TEST(MultiLeaf, LooseAndViscoelasticLeaves) {
    SinglePanelInput two = gypsum();
    two.multileaf_on = 1;
    two.multileaf_type = 2;
    two.multileaf_total = 25;
    PanelProps one = isotropic_properties(gypsum()), p = isotropic_properties(two);
    EXPECT_NEAR(p.fc, one.fc, 1e-9);
    EXPECT_NEAR(p.m, 2 * one.m, 1e-9);
    EXPECT_NEAR(p.eta, 2 * one.eta, 1e-9);
    two.multileaf_type = 3;
    EXPECT_NEAR(isotropic_properties(two).eta, 0.2, 1e-9);
    // The profiled-sheet models ignore the option.
    two.section.n = 2;
    two.section.x[1] = 100;
    EXPECT_NEAR(orthotropic_properties(two).m, one.m, 1e-9);
}

TEST(Laminate, TwoEqualLayersBendAsOneOfDoubleThickness) {
    Layer l = {6.25f, 800, 0.02f, 0.3f, 2.5f};
    Laminate lam = laminate(l, l);
    Layer whole = l;
    whole.thickness = 12.5f;
    EXPECT_NEAR(lam.B, layer_stiffness(whole), 1e-9 * lam.B);
    EXPECT_NEAR(lam.m, 10.0, 1e-9);
    // Layer 2's own loss factor and Young's modulus never reach the wave speed or the
    // loss factor used.
    SinglePanelInput in = gypsum();
    in.laminate_on = 1;
    in.laminate_loss = 0.05f;
    in.leaf1 = l;
    in.leaf2 = l;
    PanelProps p = isotropic_properties(in);
    in.leaf2.loss_factor = 0.5f;
    in.leaf2.young = 5;
    PanelProps q = isotropic_properties(in);
    EXPECT_EQ(p.eta, 0.05f);
    EXPECT_EQ(q.eta, 0.05f);
    EXPECT_EQ(p.cL, q.cL);
    EXPECT_NEAR(p.fc, iso_sharp(gypsum()).p.fc, 1e-6);
}

TEST(Profiled, FlatSectionIsTheFlatSheet) {
    SinglePanelInput in = steel(1);
    in.section.n = 2;
    in.section.x[0] = 0;
    in.section.x[1] = 100;
    in.section.y[0] = in.section.y[1] = 5;
    PanelProps p = orthotropic_properties(in), flat = isotropic_properties(steel(1));
    EXPECT_NEAR(p.B1, flat.B, 1e-9 * flat.B);
    EXPECT_NEAR(p.B2, flat.B, 1e-9 * flat.B);
    EXPECT_NEAR(p.fc1, flat.fc, 1e-6);
    EXPECT_NEAR(p.fc2, flat.fc, 1e-6);
    EXPECT_NEAR(p.m, flat.m, 1e-12);
}

TEST(Profiled, AnySectionKeepsTheFlatSheetsSecondStiffnessRatio) {
    SinglePanelInput in = steel(1);
    const float x[9] = {0, 75, 75, 100, 100, 175, 205, 280, 310};
    const float y[9] = {30, 30, 5, 5, 30, 30, 0, 0, 30};
    in.section.n = 9;
    std::copy(x, x + 9, in.section.x);
    std::copy(y, y + 9, in.section.y);
    PanelProps p = orthotropic_properties(in), flat = isotropic_properties(steel(1));
    EXPECT_NEAR(p.fc2, flat.fc, 1e-6);
    EXPECT_NEAR(p.f_t, flat.f_t, 1e-6 * flat.f_t);
    EXPECT_LT(p.fc1, p.fc2 / 10); // the ribs stiffen across the section
    // Shape correction: nothing up to 250 Hz, 4 dB from 4 kHz.
    SinglePanelResult plain = ortho_sharp(in);
    in.section.shape = 1;
    SinglePanelResult shaped = ortho_sharp(in);
    for (int i = 0; i <= 10; ++i)
        EXPECT_NEAR(shaped.tl[i], plain.tl[i], 1e-5);
    for (int i = 22; i < 27; ++i)
        EXPECT_NEAR(shaped.tl[i] - plain.tl[i], 4, 1e-4);
    ASSERT_EQ(shaped.curve_n, 31);
}

// Far below coincidence the bending term vanishes and the integral over sin^2 from 0 to
// 1 - g of 1/(1 + a^2 (1 - s)) is (1/a^2) ln((1 + a^2)/(1 + a^2 g)), a = pi f m / rho c.
TEST(Profiled, AngleIntegrationTendsToTheLimpMassForm) {
    SinglePanelInput in = steel(1);
    in.section.n = 2;
    in.section.x[1] = 100;
    in.n_angle_steps = 400;
    in.n_freq_per_band = 2;
    SinglePanelResult r = ortho_korlat(in);
    for (int i = 3; i <= 12; ++i) {
        double mean = 0;
        for (double f : {double(third_edge[i]), double(third_edge[i + 1])}) {
            double a = kPi * f * 7.8 / rho_c;
            double g = std::min(1.0, c / (2 * kPi * f * 3));
            mean += std::log((1 + a * a) / (1 + a * a * g)) / (a * a) / 2;
        }
        EXPECT_NEAR(r.tl[i], -10 * std::log10(mean), 0.1) << third_centre[i];
    }
}

TEST(Profiled, NoIncidenceRangeTakesNormalIncidence) {
    // A 0.1 m square: c / (2 pi f sqrt(S)) >= 1 up to 546 Hz.
    SinglePanelInput in = steel(1);
    in.a = in.b = 0.1f;
    in.section.n = 2;
    in.section.x[1] = 100;
    in.n_angle_steps = 10;
    in.n_freq_per_band = 3;
    SinglePanelResult r = ortho_korlat(in);
    for (int i = 0; i <= 12; ++i) {
        double mean = 0;
        for (int j = 0; j < 3; ++j) {
            double f = third_edge[i] + j * (third_edge[i + 1] - third_edge[i]) / 2;
            double x = 2 * kPi * f * 7.8 / (2 * rho_c);
            mean += 1 / (1 + x * x) / 3;
        }
        EXPECT_NEAR(r.tl[i], -10 * std::log10(mean), 1e-4) << i;
    }
}

TEST(Refusal, NamesTheFirstUnusableInput) {
    struct Case {
        void (*spoil)(SinglePanelInput &);
        int method;
        const char *says;
    } cases[] = {
        {[](SinglePanelInput &in) { in.leaf1.thickness = 0; }, ISO_SHARP, "thickness of the panel"},
        {[](SinglePanelInput &in) { in.leaf1.density = -1; }, ISO_DAVY, "density of the panel"},
        {[](SinglePanelInput &in) { in.leaf1.young = 0; }, ISO_EN12354, "Young's modulus"},
        {[](SinglePanelInput &in) { in.leaf1.poisson = 1; }, ISO_SHARP, "Poisson's ratio"},
        {[](SinglePanelInput &in) { in.leaf1.loss_factor = 0; }, ISO_SHARP, "loss factor of the panel"},
        {[](SinglePanelInput &in) { in.b = 0; }, ISO_DAVY, "Side b"},
        // a side of a nanometre put the stiffness region at TL 658 to 710 dB
        {[](SinglePanelInput &in) { in.a = 1e-9f; }, ISO_SHARP, "Side a of the panel must lie between 0.1 and 1000 m."},
        {[](SinglePanelInput &in) { in.f_bending = 0; }, ISO_SHARP, "bending-wave speed"},
        {[](SinglePanelInput &in) {
             in.laminate_on = 1;
             in.laminate_loss = 0.05f;
             in.leaf2 = in.leaf1;
             in.leaf2.thickness = 0;
         },
         ISO_SHARP, "thickness of layer 2"},
        {[](SinglePanelInput &in) {
             in.laminate_on = 1;
             in.leaf2 = in.leaf1;
         },
         ISO_SHARP, "loss factor of the laminate"},
        {[](SinglePanelInput &in) { in.section.n = 1; }, ORTHO_SHARP, "2 to 13 corners"},
        {[](SinglePanelInput &in) { in.section.n = 14; }, ORTHO_KORLAT, "2 to 13 corners"},
        {[](SinglePanelInput &in) { in.section.n = 3; }, ORTHO_SHARP, "period"},
        {[](SinglePanelInput &in) { in.n_angle_steps = 1; }, ORTHO_KORLAT, "angle steps"},
        {[](SinglePanelInput &in) { in.n_freq_per_band = 1; }, ORTHO_KORLAT, "frequencies per band"},
    };
    for (const Case &k : cases) {
        SinglePanelInput in = gypsum();
        in.section.n = 2;
        in.section.x[1] = 100;
        k.spoil(in);
        std::string why = refusal(in, k.method);
        EXPECT_NE(why.find(k.says), std::string::npos) << why;
    }
    SinglePanelInput ok = gypsum();
    EXPECT_EQ(refusal(ok, ISO_SHARP), "");
    // A laminate's own first-layer loss factor is not used.
    ok.laminate_on = 1;
    ok.laminate_loss = 0.05f;
    ok.leaf2 = ok.leaf1;
    ok.leaf1.loss_factor = 0;
    EXPECT_EQ(refusal(ok, ISO_SHARP), "");
    // The isotropic models do not look at the section.
    EXPECT_EQ(refusal(gypsum(), ISO_DAVY), "");
}

TEST(Sort, ExchangeSortCarriesY) {
    float x[5] = {3, 1, 2, 1, 0}, y[5] = {30, 10, 20, 11, 0};
    EXPECT_EQ(sort_third_octave(x, y, 5), 5);
    const float xs[5] = {0, 1, 1, 2, 3}, ys[5] = {0, 11, 10, 20, 30};
    for (int k = 0; k < 5; ++k) {
        EXPECT_EQ(x[k], xs[k]);
        EXPECT_EQ(y[k], ys[k]);
    }
}
