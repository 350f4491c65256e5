// The porous absorber: constructions, passes and the impedance-tube evaluation.
#include "app/rooms/core/porous_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

using namespace porous;

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
const PorousAir kAir;

// Paris: the random-incidence absorption of a real normalised impedance zeta.
double paris(double zeta) {
    return 8 / zeta * (1 + 1 / (1 + zeta) - 2 / zeta * std::log(1 + zeta));
}

Results& results() {
    static Results r;
    return r;
}

TEST(StatisticalAbsorption, ParisClosedForm) {
    EXPECT_NEAR(statistical_absorption(4 * 415.0f, 0, kAir), 0.7906, 2e-4);
    EXPECT_NEAR(statistical_absorption(1.567f * 415.0f, 0, kAir), 0.951, 5e-4);
    EXPECT_NEAR(statistical_absorption(2.5f * 415.0f, 0, kAir), paris(2.5), 2e-4);
    // A pressure-release surface reflects everything at every angle.
    EXPECT_NEAR(statistical_absorption(0.0f, 0.0f, kAir), 0.0, 1e-6);
}

// ---- extended reaction, worked out here independently of the program ----------------------

// Simpson's rule on 2000 panels of 2 int_0^1 (1 - |R(x)|^2) x dx, x = cos(theta), for a
// surface impedance z(x) at each angle: R = (z x - rho c) / (z x + rho c).
template <class Z> double paris_integral(Z z, double rho_c) {
    auto g = [&](double x) {
        if (x == 0) return 0.0;
        cd zx = z(x) * x;
        return (1 - std::norm((zx - rho_c) / (zx + rho_c))) * x;
    };
    const int n = 2000;
    double sum = g(0) + g(1);
    for (int i = 1; i < n; ++i) sum += (i % 2 ? 4 : 2) * g(static_cast<double>(i) / n);
    return 2 * sum / (3.0 * n);
}

// A power-law material from its coefficients, written out here: Zc and k at X = rho f / sigma.
struct Material {
    cd zc, k;
};
Material power_law(const double (&c)[8], double f, double sigma) {
    double x = kAir.rho0 * f / sigma, k0 = 2 * kPi * f / kAir.c0, rc = kAir.rho_c;
    return {cd(rc * (1 + c[0] * std::pow(x, -c[1])), -rc * c[2] * std::pow(x, -c[3])),
            cd(k0 * (1 + c[4] * std::pow(x, -c[5])), -k0 * c[6] * std::pow(x, -c[7]))};
}
// Garai and Pompoli (2005): Zc = rho c (1 + 0.078 X^-0.623 - j 0.074 X^-0.660),
// k = k0 (1 + 0.121 X^-0.530 - j 0.159 X^-0.571).
constexpr double kGaraiPompoli[8] = {0.078, 0.623, 0.074, 0.660, 0.121, 0.530, 0.159, 0.571};

// Layers as 2 x 2 transfer matrices of pressure and normal velocity, multiplied from the
// front to the wall: [p; v]_front = T1 T2 ... [p; v]_back, T = [cos, j Zz sin; j sin / Zz, cos]
// of kz d, kz = sqrt(k^2 - kx^2) with Im kz <= 0, Zz = Zc k / kz.
struct Matrix {
    cd a = 1, b = 0, c = 0, d = 1;
    Matrix operator*(const Matrix& o) const {
        return {a * o.a + b * o.c, a * o.b + b * o.d, c * o.a + d * o.c, c * o.b + d * o.d};
    }
};
Matrix layer_matrix(cd zc, cd k, double d, double kx) {
    cd kz = std::sqrt(k * k - kx * kx);
    if (kz.imag() > 0) kz = -kz;
    cd zz = zc * k / kz, j(0, 1);
    return {std::cos(kz * d), j * zz * std::sin(kz * d), j * std::sin(kz * d) / zz, std::cos(kz * d)};
}
// The impedance p / v at the front of m over a rigid wall (v = 0 there) or over an impedance zb.
cd front_impedance(const Matrix& m) { return m.a / m.c; }
cd front_impedance(const Matrix& m, cd zb) { return (m.a * zb + m.b) / (m.c * zb + m.d); }

TEST(ExtendedReaction, RigidBackedLayerByTheObliqueTransfer) {
    // 40 mm of 3 kPa s/m2 (Garai and Pompoli) on a rigid wall: Z(theta) = -j Zc (k/kz)
    // cot(kz d) at each angle; the old half-space Snell factor gave 0.157, 0.261, 0.381,
    // 0.497, 0.585 at 125 Hz to 2 kHz.
    Inputs in;
    in.porous = true;
    in.model = 2;
    in.sigma = 3000;
    in.thickness = 0.04f;
    in.reaction = 2;
    Facing fc = facing_values(in, kAir);
    const float f[5] = {125, 250, 500, 1000, 2000};
    const double three_figures[5] = {0.192, 0.319, 0.460, 0.600, 0.716};
    for (int i = 0; i < 5; ++i) {
        Material m = power_law(kGaraiPompoli, f[i], 3000);
        double k0 = 2 * kPi * f[i] / kAir.c0;
        double want = paris_integral(
            [&](double x) { return front_impedance(layer_matrix(m.zc, m.k, 0.04, k0 * std::sqrt(1 - x * x))); },
            kAir.rho_c);
        Point p = porous_point(in, fc, f[i], kAir);
        EXPECT_NEAR(p.alpha_st, want, 3e-4) << f[i];
        EXPECT_NEAR(p.alpha_st, three_figures[i], 5e-4) << f[i];
    }
}

TEST(ExtendedReaction, AThickLayerIsAHalfSpace) {
    // Two metres of 20 kPa s/m2 at 1 kHz: nothing comes back from the wall, and at each angle
    // R = (Zc x - rho c sqrt(1 - (k0/kc)^2 (1 - x^2))) / (Zc x + ...), Snell's law in the
    // material.
    double zr, zi, kr, ki;
    Cx_Flow(1000.0f, 20000.0f, &zr, &zi, &kr, &ki, kAir);
    cd zc(zr, zi), kc(kr, ki);
    double k0 = 2 * kPi * 1000 / kAir.c0;
    double want = paris_integral(
        [&](double x) { return zc / std::sqrt(1.0 - (k0 / kc) * (k0 / kc) * (1 - x * x)); }, kAir.rho_c);
    Inputs in;
    in.porous = true;
    in.sigma = 20000;
    in.thickness = 2;
    in.reaction = 2;
    Point p = porous_point(in, facing_values(in, kAir), 1000, kAir);
    EXPECT_NEAR(p.alpha_st, want, 5e-4);
    // and it differs from the same layer taken as locally reacting
    in.reaction = 1;
    EXPECT_GT(std::fabs(p.alpha_st - porous_point(in, facing_values(in, kAir), 1000, kAir).alpha_st), 1e-3);
}

TEST(ExtendedReaction, EveryStackThePanelOffers) {
    // Film, two layers and a cavity, with and without partitions, at 60 degrees and in the
    // diffuse field, against transfer matrices multiplied here. Layer 1 (20 mm of 20 kPa s/m2)
    // lies on the cavity (60 mm), layer 2 (30 mm of 5 kPa s/m2) in front; the film is 0.1 mm
    // of 1000 kg/m3 (0.1 kg/m2).
    Inputs in;
    in.porous = true;
    in.several = true;
    in.layer_count = 2;
    in.model = 2;
    in.layers[0] = {20000, 0.02f};
    in.layers[1] = {5000, 0.03f};
    in.cavity = true;
    in.cavity_depth = 0.06f;
    in.film = true;
    in.film_density = 1000;
    in.film_thickness_mm = 0.1f;
    in.reaction = 2;
    const double rc = kAir.rho_c;
    for (bool partitioned : {false, true}) {
        in.partitioned = partitioned;
        Facing fc = facing_values(in, kAir);
        for (float f : {200.0f, 800.0f, 3000.0f}) {
            Material m1 = power_law(kGaraiPompoli, f, 20000), m2 = power_law(kGaraiPompoli, f, 5000);
            double k0 = 2 * kPi * f / kAir.c0, L = 0.06;
            auto z = [&](double x) {
                double kx = k0 * std::sqrt(1 - x * x);
                Matrix layers = layer_matrix(m2.zc, m2.k, 0.03, kx) * layer_matrix(m1.zc, m1.k, 0.02, kx);
                cd behind = partitioned ? cd(0, -rc / std::tan(k0 * L))  // cells: normal waves only
                                        : front_impedance(layer_matrix(rc, k0, L, kx));
                return front_impedance(layers, behind) + cd(0, 2 * kPi * f * 0.1);
            };
            double x60 = 0.5;
            cd got = oblique_surface_impedance(in, fc, f, x60, kAir);
            EXPECT_NEAR(std::abs(got - z(x60)), 0.0, 1e-6 * std::abs(z(x60))) << f << " " << partitioned;
            Point p = porous_point(in, fc, f, kAir);
            EXPECT_NEAR(p.alpha_st, paris_integral(z, rc), 5e-4) << f << " " << partitioned;
            EXPECT_GE(p.alpha_st, 0.0f);
            EXPECT_LE(p.alpha_st, 1.0f);
        }
    }
}

TEST(ExtendedReaction, APerforatedSheetAddsItsImpedanceAtEveryAngle) {
    // The sheet's holes are short tubes: their impedance is in series whatever the angle.
    Inputs in;
    in.porous = true;
    in.model = 2;
    in.sigma = 8000;
    in.thickness = 0.05f;
    in.reaction = 2;
    in.sheet = true;
    in.sheet_density = 2700;
    in.sheet_thickness_mm = 1;
    in.open_area = 8;
    in.hole_d_mm = 3;
    Facing fc = facing_values(in, kAir);
    for (float f : {250.0f, 1000.0f}) {
        Point p = porous_point(in, fc, f, kAir);
        cd sheet(p.sheet_re, p.sheet_im);
        Material m = power_law(kGaraiPompoli, f, 8000);
        double k0 = 2 * kPi * f / kAir.c0;
        auto z = [&](double x) {
            return front_impedance(layer_matrix(m.zc, m.k, 0.05, k0 * std::sqrt(1 - x * x))) + sheet;
        };
        EXPECT_NEAR(std::abs(oblique_surface_impedance(in, fc, f, 0.3, kAir) - z(0.3)), 0.0, 1e-6 * std::abs(z(0.3)));
        EXPECT_NEAR(p.alpha_st, paris_integral(z, kAir.rho_c), 5e-4) << f;
    }
}

TEST(Facing, HoleSpacingAndCount) {
    Inputs in;
    in.hole_d_mm = 1;
    in.open_area = 1;
    in.square = true;
    Facing f = facing_values(in, kAir);
    EXPECT_NEAR(f.spacing * 1000, 8.86, 0.005);
    EXPECT_NEAR(f.holes_per_m2, 12732, 1);
    in.square = false;
    f = facing_values(in, kAir);
    EXPECT_NEAR(f.spacing * 1000, 9.52, 0.005);
    EXPECT_NEAR(f.holes_per_m2, 12732, 1);
}

TEST(Facing, SurfaceDensitiesAndResonance) {
    Inputs in;
    in.film = true;
    in.film_density = 930;
    in.film_thickness_mm = 0.05f;
    in.sheet_density = 2700;
    in.sheet_thickness_mm = 1;
    in.hole_d_mm = 3;
    in.open_area = 10;
    in.porous = true;
    in.thickness = 0.05f;
    in.cavity = true;
    in.cavity_depth = 0.05f;
    Facing f = facing_values(in, kAir);
    EXPECT_NEAR(f.m_film, 0.0465f, 1e-6);
    EXPECT_NEAR(f.m_sheet, 2.7f, 1e-6);
    EXPECT_FLOAT_EQ(f.m_series, f.m_film);
    EXPECT_FLOAT_EQ(f.total_depth, 0.1f);
    // Helmholtz limit of the resonance: f0 = c/(2 pi) sqrt(porosity / (D le1)) for x0 small
    // is not it here (x0 = 2.3), so check x tan x = x0 at the root instead.
    float b = f.spacing;
    float le1 = 0.001f + 0.001f * 0.85f * 3 * (1 - 0.001f * 0.22f * 3 / b);
    double x = 2 * kPi * f.resonance * 0.1 / kAir.c0;
    EXPECT_NEAR(x * std::tan(x), 0.1 * 0.1 / le1, 2e-3);
    EXPECT_EQ(f.root_status, XTGX_OK);
    // Without the porous layer the sheet resonates over the cavity alone; with several
    // layers over their sum.
    in.porous = false;
    EXPECT_FLOAT_EQ(facing_values(in, kAir).total_depth, 0.05f);
    in.porous = true;
    in.several = true;
    in.layer_count = 3;
    for (int j = 0; j < kMaxLayers; ++j) in.layers[j] = {10000, 0.02f};
    EXPECT_NEAR(facing_values(in, kAir).total_depth, 0.11f, 1e-6);
}

TEST(Facing, EquivalentDiameterOfOtherHoles) {
    // A square 1 mm hole below the ratio 1.5: a = 2A/P = 0.5 mm.
    EXPECT_NEAR(equivalent_hole_diameter(1e-6f, 4e-3f, 1.0f), 1.0, 1e-5);
    double base = 2000 * std::sqrt(1e-6 / kPi);
    EXPECT_NEAR(equivalent_hole_diameter(1e-6f, 4e-3f, 2.0f), 0.96 * base, 1e-5);
    EXPECT_NEAR(equivalent_hole_diameter(1e-6f, 4e-3f, 15.0f), 0.675 * base, 1e-5);
    EXPECT_NEAR(equivalent_hole_diameter(1e-6f, 4e-3f, 100.0f), 0.39 * base, 1e-5);
    EXPECT_NEAR(equivalent_hole_diameter(1e-6f, 4e-3f, 500.0f), 0.39 * base, 1e-5);
}

TEST(Backing, CavityImpedances) {
    Inputs in;
    in.cavity = true;
    in.cavity_depth = 0.1f;
    in.partitioned = true;
    cd z = backing_impedance(in, 300, kAir);
    EXPECT_NEAR(z.imag(), -415.0 / std::tan(2 * kPi * 300 * 0.1 / kAir.c0), 1e-3);
    in.partitioned = false;
    in.angle_deg = 0;
    cd z0 = backing_impedance(in, 300, kAir);
    EXPECT_DOUBLE_EQ(z0.imag(), z.imag());
    // At 60 degrees the first quarter-wave resonance of the cavity (impedance 0) moves to
    // c / (4 L cos 60) = 1714.5 Hz, and the wave impedance doubles.
    in.angle_deg = 60;
    EXPECT_NEAR(backing_impedance(in, 1714.5f, kAir).imag(), 0.0, 0.5);
    EXPECT_NEAR(backing_impedance(in, 300, kAir).imag(), -830.0 / std::tan(2 * kPi * 300 * 0.05 / kAir.c0), 1e-3);
    // No depth: the wall itself.
    in.cavity_depth = 0;
    EXPECT_EQ(backing_impedance(in, 300, kAir).imag(), -kRigidBacking);
    in.cavity = false;
    EXPECT_EQ(backing_impedance(in, 300, kAir).imag(), -kRigidBacking);
}

TEST(Run, CavityAloneAbsorbsNothing) {
    Inputs in;
    in.cavity = true;
    in.cavity_depth = 0.2f;
    in.reaction = 2;
    Results& r = results();
    porous_run(in, kAir, r);
    EXPECT_EQ(r.facing.reaction, 1);
    for (int i = 0; i < 9; ++i) {
        EXPECT_NEAR(r.oct[ALPHA_N][i], 0.0, 1e-6);
        EXPECT_NEAR(r.oct[ALPHA_ST][i], 0.0, 1e-5);
        EXPECT_EQ(r.oct[Z_RE][i], 0.0f);
    }
}

TEST(Run, RigidBackedLayerInEveryPass) {
    Inputs in;
    in.porous = true;
    in.sigma = 10000;
    in.thickness = 0.05f;
    in.model = 0;
    in.single_f = 1000;
    Results& r = results();
    porous_run(in, kAir, r);
    auto check = [&](float f, float re, float im) {
        double zr, zi, kr, ki;
        Cx_Flow(f, 10000.0f, &zr, &zi, &kr, &ki, kAir);
        cd want = -cd(0, 1) * cd(zr, zi) / std::tan(cd(kr, ki) * 0.05);
        EXPECT_NEAR(re, want.real(), 1e-4 * std::abs(want)) << f;
        EXPECT_NEAR(im, want.imag(), 1e-4 * std::abs(want)) << f;
    };
    for (int i = 0; i < 9; ++i) check(oct_centre[i], r.oct[Z_RE][i], r.oct[Z_IM][i]);
    for (int i = 0; i < 27; ++i) check(third_centre[i], r.third[Z_RE][i], r.third[Z_IM][i]);
    check(1234, r.narrow[Z_RE][1224], r.narrow[Z_IM][1224]);
    check(1000, r.single.z_re, r.single.z_im);
}

TEST(Run, SingleFrequencyLeavesTheOctaves) {
    Inputs in;
    in.porous = true;
    in.sigma = 10000;
    in.thickness = 0.05f;
    in.single_f = 1000;
    Results& r = results();
    porous_run(in, kAir, r);
    float oct_1k = r.oct[ALPHA_ST][5];
    in.single_f = 333;
    porous_run(in, kAir, r);
    EXPECT_EQ(r.oct[ALPHA_ST][5], oct_1k);
    EXPECT_NE(r.single.alpha_st, oct_1k);
}

TEST(Run, ExtendedReactionSameInEveryPass) {
    Inputs in;
    in.porous = true;
    in.sigma = 20000;
    in.thickness = 0.1f;
    in.reaction = 2;
    in.cavity = true;
    in.cavity_depth = 0.05f;
    in.single_f = 1000;
    Results& r = results();
    porous_run(in, kAir, r);
    EXPECT_EQ(r.oct[ALPHA_ST][5], r.narrow[ALPHA_ST][990]);
    EXPECT_EQ(r.oct[ALPHA_ST][5], r.third[ALPHA_ST][16]);
    EXPECT_EQ(r.oct[ALPHA_ST][5], r.single.alpha_st);
}

TEST(Run, SeveralLayers) {
    Inputs in;
    in.porous = true;
    in.several = true;
    in.model = 1;
    for (int j = 0; j < kMaxLayers; ++j) in.layers[j] = {5000.0f * (j + 1), 0.01f};
    // Layer 1 lies on the wall, layer 2 in front of it: transfer by hand.
    in.layer_count = 2;
    Point p = porous_point(in, facing_values(in, kAir), 500, kAir);
    double r1, i1, r2, i2;
    ZN_transfer(1, 500, 5000, 0.01f, 0, -kRigidBacking, &r1, &i1, kAir);
    ZN_transfer(1, 500, 10000, 0.01f, r1, i1, &r2, &i2, kAir);
    EXPECT_NEAR(p.zn_re, r2, 1e-9);
    EXPECT_NEAR(p.zn_im, i2, 1e-9);
    // More than ten use the first ten.
    in.layer_count = 10;
    Point ten = porous_point(in, facing_values(in, kAir), 500, kAir);
    in.layer_count = 14;
    Point more = porous_point(in, facing_values(in, kAir), 500, kAir);
    EXPECT_EQ(ten.zn_re, more.zn_re);
    EXPECT_EQ(ten.zn_im, more.zn_im);
    // None: no porous layer, the backing itself, locally reacting.
    in.layer_count = 0;
    in.reaction = 2;
    in.cavity = true;
    in.cavity_depth = 0.1f;
    Facing fc = facing_values(in, kAir);
    EXPECT_FALSE(fc.porous_layer);
    EXPECT_EQ(fc.reaction, 1);
    Point none = porous_point(in, fc, 500, kAir);
    EXPECT_EQ(none.zn_im, none.zb_im);
    EXPECT_EQ(none.zn_re, 0.0);
}

TEST(Run, FilmAddsItsMassReactance) {
    Inputs in;
    in.porous = true;
    in.sigma = 10000;
    in.thickness = 0.05f;
    Point bare = porous_point(in, facing_values(in, kAir), 250, kAir);
    in.film = true;
    in.film_density = 1000;
    in.film_thickness_mm = 0.1f;
    Point film = porous_point(in, facing_values(in, kAir), 250, kAir);
    EXPECT_NEAR(film.z_im - bare.z_im, 2 * kPi * 250 * 0.1, 1e-3);
    EXPECT_FLOAT_EQ(film.z_re, bare.z_re);
}

TEST(Run, MasslessSheetLeavesTheLayer) {
    Inputs in;
    in.porous = true;
    in.sigma = 10000;
    in.thickness = 0.05f;
    Point bare = porous_point(in, facing_values(in, kAir), 250, kAir);
    in.sheet = true;
    in.sheet_density = 0;
    in.sheet_thickness_mm = 1;
    in.open_area = 10;
    in.hole_d_mm = 2;
    Point sheet = porous_point(in, facing_values(in, kAir), 250, kAir);
    EXPECT_TRUE(std::isfinite(sheet.z_re));
    EXPECT_FLOAT_EQ(sheet.z_re, bare.z_re);
    EXPECT_FLOAT_EQ(sheet.z_im, bare.z_im);
}

TEST(Tube, StandingWaveRatio) {
    // s = 2: |R| = 1/3, alpha_n = 8/9.
    TubeBand t = tube_band(20 * std::log10(2.0f), 0.1f, 500, kAir, false);
    EXPECT_NEAR(t.r, 1.0 / 3, 1e-6);
    EXPECT_NEAR(t.alpha_n, 8.0 / 9, 1e-6);
    // A minimum a quarter wavelength from the sample: R real and positive, Z = zeta rho c.
    for (float zeta : {4.0f, 1.567f}) {
        float f = 500;
        TubeBand u = tube_band(20 * std::log10(zeta), kAir.c0 / (4 * f), f, kAir, true);
        EXPECT_NEAR(u.z_re, zeta * 415.0, 1e-3 * zeta * 415.0);
        EXPECT_NEAR(u.z_im, 0.0, 1e-3 * 415.0);
        EXPECT_NEAR(u.alpha_st, paris(zeta), 5e-4);
    }
}

TEST(Tube, NoStandingWaveAndNegativeLevels) {
    TubeBand t = tube_band(0.0f, 0.2f, 250, kAir, true);
    EXPECT_TRUE(t.valid);
    EXPECT_EQ(t.r, 0.0f);
    EXPECT_EQ(t.alpha_n, 1.0f);
    EXPECT_FLOAT_EQ(t.z_re, 415.0f);
    EXPECT_EQ(t.z_im, 0.0f);
    EXPECT_NEAR(t.alpha_st, paris(1.0), 5e-4);
    TubeBand n = tube_band(-1.0f, 0.2f, 250, kAir, true);
    EXPECT_FALSE(n.valid);
    EXPECT_TRUE(std::isnan(n.alpha_n));
    EXPECT_TRUE(std::isnan(n.z_re));
    EXPECT_TRUE(std::isnan(n.alpha_st));
}

TEST(Tube, RigidLayerToolMatchesTransfer) {
    cd z = rigid_layer_impedance(1, 1000, 10000, 0.05f, kAir);
    double re, im;
    ZN_transfer(1, 1000, 10000, 0.05f, 0, -1e30, &re, &im, kAir);
    EXPECT_EQ(z.real(), re);
    EXPECT_EQ(z.imag(), im);
}

}  // namespace
