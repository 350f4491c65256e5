// Porous-material and facing-sheet models against published and hand-derived values.
#include "app/rooms/core/porous_models.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using cd = std::complex<double>;
constexpr double kPi = std::numbers::pi;
const PorousAir kAir;  // 342.9 m/s, rho c 415, 1.206 kg/m3, gamma 1.4

double k0(double f) { return 2 * kPi * f / kAir.c0; }

TEST(PowerLawModels, DelanyBazleyAtUnitParameter) {
    // Delany and Bazley (Applied Acoustics 1970) at X = rho0 f / sigma = 1.
    double zr, zi, kr, ki;
    Cx_Flow_Delaney(1000.0f, 1, 1206.0f, &zr, &zi, &kr, &ki, kAir);
    EXPECT_NEAR(zr / 415.0, 1.0571, 1e-4);
    EXPECT_NEAR(zi / 415.0, -0.087, 1e-4);
    EXPECT_NEAR(kr / k0(1000), 1.0978, 1e-4);
    EXPECT_NEAR(ki / k0(1000), -0.189, 1e-4);
}

TEST(PowerLawModels, RigidBackedDelanyBazleyLayer) {
    // 50 mm of 10 kPa s/m2 on a rigid wall, Z = -j Zc cot(kd): the normal-incidence
    // absorption of the published Delany-Bazley curves.
    const float f[6] = {125, 250, 500, 1000, 2000, 4000};
    const double alpha[6] = {0.034, 0.173, 0.497, 0.886, 0.986, 0.974};
    for (int i = 0; i < 6; ++i) {
        double zr, zi;
        ZN_transfer(1, f[i], 10000.0f, 0.05f, 0.0, -kRigidBacking, &zr, &zi, kAir);
        cd z(zr, zi);
        double a = 1 - std::norm((z - 415.0) / (z + 415.0));
        EXPECT_NEAR(a, alpha[i], 0.0006) << f[i] << " Hz";
    }
}

TEST(RationalModel, ValuesAtOneKilohertz) {
    double zr, zi, kr, ki;
    Cx_Flow(1000.0f, 100.0f, &zr, &zi, &kr, &ki, kAir);
    EXPECT_NEAR(zr, 417.0, 0.05);
    EXPECT_NEAR(zi, -6.75, 0.005);
    EXPECT_NEAR(kr, 18.49, 0.005);
    EXPECT_NEAR(ki, -0.75, 0.005);
    Cx_Flow(1000.0f, 10000.0f, &zr, &zi, &kr, &ki, kAir);
    EXPECT_NEAR(zr, 546.4, 0.05);
    EXPECT_NEAR(zi, -167.3, 0.05);
    EXPECT_NEAR(kr, 27.26, 0.005);
    EXPECT_NEAR(ki, -11.32, 0.005);
}

TEST(RationalModel, TendsToAirWithoutFlowResistance) {
    for (float sigma : {1e-3f, 0.0f, -5.0f}) {
        double zr, zi, kr, ki, ar, ai, br, bi;
        Cx_Flow(500.0f, sigma, &zr, &zi, &kr, &ki, kAir);
        EXPECT_NEAR(zr, 415.0, 0.01) << sigma;
        EXPECT_NEAR(zi, 0.0, 0.01) << sigma;
        EXPECT_NEAR(kr, k0(500), 1e-4) << sigma;
        EXPECT_NEAR(ki, 0.0, 1e-4) << sigma;
        Cx_Flow_v(500.0f, sigma, &ar, &ai, &br, &bi, kAir);
        EXPECT_NEAR(ar, 1.0, 1e-5);
        EXPECT_NEAR(br, 1.0, 1e-5);
    }
}

TEST(RationalModel, FactorsGiveImpedanceAndWavenumber) {
    double zr, zi, kr, ki, ar, ai, br, bi;
    Cx_Flow(250.0f, 20000.0f, &zr, &zi, &kr, &ki, kAir);
    Cx_Flow_v(250.0f, 20000.0f, &ar, &ai, &br, &bi, kAir);
    cd a(ar, ai), b(br, bi);
    cd z = 415.0 * std::sqrt(a * b), k = k0(250) * std::sqrt(a / b);
    EXPECT_NEAR(z.real(), zr, 1e-9);
    EXPECT_NEAR(z.imag(), zi, 1e-9);
    EXPECT_NEAR(k.real(), kr, 1e-12);
    EXPECT_NEAR(k.imag(), ki, 1e-12);
    // A lossy material: k has a negative imaginary part, Zc a negative reactance.
    EXPECT_LT(ki, 0);
    EXPECT_LT(zi, 0);
}

TEST(LayerTransfer, MatchedBackingIsTransparent) {
    // A layer backed by its own characteristic impedance shows that impedance, whatever its thickness.
    for (int model : {0, 1, 3}) {
        for (float d : {0.01f, 0.1f, 0.7f}) {
            double zr, zi, kr, ki;
            if (model == 0)
                Cx_Flow(800.0f, 15000.0f, &zr, &zi, &kr, &ki, kAir);
            else
                Cx_Flow_Delaney(800.0f, model, 15000.0f, &zr, &zi, &kr, &ki, kAir);
            double nr, ni;
            cd km;
            ZN_transfer(model, 800.0f, 15000.0f, d, zr, zi, &nr, &ni, kAir, &km);
            EXPECT_NEAR(nr, zr, 1e-9 * std::abs(zr));
            EXPECT_NEAR(ni, zi, 1e-9 * std::abs(zr));
            EXPECT_DOUBLE_EQ(km.real(), kr);
            EXPECT_DOUBLE_EQ(km.imag(), ki);
        }
    }
}

TEST(LayerTransfer, RigidBackingEitherSign) {
    double zr, zi, kr, ki;
    Cx_Flow(400.0f, 8000.0f, &zr, &zi, &kr, &ki, kAir);
    cd zc(zr, zi), k(kr, ki);
    cd want = -cd(0, 1) * zc / std::tan(k * 0.04);
    for (double marker : {-1e30, 1e30}) {
        double nr, ni;
        ZN_transfer(0, 400.0f, 8000.0f, 0.04f, 0.0, marker, &nr, &ni, kAir);
        EXPECT_NEAR(nr, want.real(), 1e-6 * std::abs(want));
        EXPECT_NEAR(ni, want.imag(), 1e-6 * std::abs(want));
    }
}

TEST(ComplexTangent, AgreesWithExponentialFormAndKeepsItsLimit) {
    double re, im;
    Cx_Tan(0.7, -0.3, &re, &im);
    cd z(0.7, -0.3), u = std::exp(cd(0, 1) * z), v = std::exp(-cd(0, 1) * z);
    cd t = -cd(0, 1) * (u - v) / (u + v);
    EXPECT_NEAR(re, t.real(), 1e-14);
    EXPECT_NEAR(im, t.imag(), 1e-14);
    // A thick lossy layer: the exponentials overflow, the tangent is -j.
    Cx_Tan(3.0, -900.0, &re, &im);
    EXPECT_NEAR(re, 0.0, 1e-12);
    EXPECT_NEAR(im, -1.0, 1e-12);
}

TEST(PerforatedSheet, MassLawLimitsOfTheSheet) {
    // 1 mm holes, 1 mm sheet, 5 % open, at 200 Hz. With a heavy sheet the impedance is
    // that of the holes, whose reactance is the perforate's mass rho omega le / porosity;
    // with a very light sheet it is the sheet's own mass reactance omega m.
    const float f = 200.0f, le = 0.0018f, open = 5.0f;
    float re = 0, im = 0, rs = 0;
    Zs_sheet(1.4f, 0.0f, 1.84e-5f, 1.206f, 342.9f, f, 1e6f, open, le, 0.001f, 0.001f, &re, &im, &rs, kAir);
    double omega = 2 * kPi * f;
    EXPECT_NEAR(im, 1.206 * omega * le / 0.05, 0.01 * 1.206 * omega * le / 0.05);
    EXPECT_GT(re, 0.0f);
    EXPECT_GT(rs, 0.0f);
    Zs_sheet(1.4f, 0.0f, 1.84e-5f, 1.206f, 342.9f, f, 1e-5f, open, le, 0.001f, 0.001f, &re, &im, &rs, kAir);
    EXPECT_NEAR(im, omega * 1e-5, 1e-3 * omega * 1e-5);
    EXPECT_NEAR(re, 0.0f, 1e-5);
    // No sheet mass: the limit of the parallel combination, 0.
    Zs_sheet(1.4f, 0.0f, 1.84e-5f, 1.206f, 342.9f, f, 0.0f, open, le, 0.001f, 0.001f, &re, &im, &rs, kAir);
    EXPECT_EQ(re, 0.0f);
    EXPECT_EQ(im, 0.0f);
}

TEST(PerforatedSheet, BoundaryLayerOrHalfThicknessInTheLogarithm) {
    // delta at 100 Hz is sqrt(2 mu / (omega rho)) = 0.22 mm. A 1 mm sheet (t/2 = 0.5 mm)
    // takes h = t/2; a 0.1 mm sheet takes h = delta. Hand value of the resistance term
    // R S = rho c (r1 + r2 + r3) with k = 1.8324 /m and d = 2 mm.
    auto rs_of = [](float t) {
        float re, im, rs;
        Zs_sheet(1.4f, 0.0f, 1.84e-5f, 1.206f, 342.9f, 100.0f, 10.0f, 10.0f, 0.002f, 0.002f, t, &re, &im, &rs,
                 PorousAir{});
        return rs;
    };
    double delta = std::sqrt(2 * 1.84e-5 / (2 * kPi * 100 * 1.206));
    double k = 2 * kPi * 100 / 342.9, d = 0.002, S = kPi * d * d / 4, P = kPi * d;
    double f1 = 1 + 0.4 * std::sqrt(5 / 4.2);
    for (double t : {0.001, 0.0001}) {
        double h = std::max(t / 2, delta);
        double r = f1 * k * delta * P * t / (2 * S) + 0.288 * k * delta * std::log10(d * d / (h * h)) +
                   0.5 * S * k * k / (2 * kPi);
        EXPECT_NEAR(rs_of(static_cast<float>(t)), 1.206 * 342.9 * r, 1e-4 * 1.206 * 342.9 * r) << t;
    }
}

TEST(ResonanceRoot, RootsOfXTanX) {
    struct Case {
        float x0, root;
    };
    // Roots by bisection in double precision.
    for (Case c : {Case{0.5f, 0.6533f}, Case{1.0f, 0.8603f}, Case{10.0f, 1.4289f}}) {
        int status = -1;
        EXPECT_NEAR(x_tgx(c.x0, &status), c.root, 2e-4) << c.x0;
        EXPECT_EQ(status, XTGX_OK);
    }
    int status = -1;
    EXPECT_EQ(x_tgx(0.0f, &status), 0.0f);
    EXPECT_EQ(status, XTGX_OK);
    EXPECT_EQ(x_tgx(-3.0f, &status), 0.0f);
    EXPECT_EQ(status, XTGX_OK);
}

TEST(ResonanceRoot, TopOfTheBracketAndAboveIt) {
    // Near the top single-precision midpoints cannot bring the residual under 1e-4.
    int status = -1;
    float x = x_tgx(98.9f, &status);
    EXPECT_EQ(status, XTGX_NO_ROOT);
    EXPECT_NEAR(x, 1.55507, 1e-4);
    // Above the bracket the root lies between 0.99 pi/2 and pi/2 (1.562982 for 200).
    x = x_tgx(200.0f, &status);
    EXPECT_EQ(status, XTGX_OK);
    EXPECT_NEAR(x, 1.562982, 2e-6);
    EXPECT_LT(x, kPi / 2);
}

}  // namespace

namespace {

// The power-law models as their papers print them: Zc = rho c (1 + a X^-b - j c X^-d),
// k = k0 (1 + e X^-f - j g X^-h), the wavenumber's pairs being the phase (e, f) and the
// attenuation (g, h) constants. Kept apart from the program's table.
struct Published {
    const char* name;
    double a, b, c, d, e, f, g, h;
};
const Published kPapers[4] = {
    {"Delany and Bazley 1970", 0.0571, 0.754, 0.087, 0.732, 0.0978, 0.700, 0.189, 0.595},
    // Applied Acoustics 66 (2005): k = k0 [1 + 0.121 X^-0.530 - j 0.159 X^-0.571]
    {"Garai and Pompoli 2005", 0.078, 0.623, 0.074, 0.660, 0.121, 0.530, 0.159, 0.571},
    // Applied Acoustics 19 (1986): propagation constant k0 [0.168 X^-0.715 + j (1 + 0.136 X^-0.491)]
    {"Dunn and Davern 1986", 0.114, 0.369, 0.0985, 0.758, 0.136, 0.491, 0.168, 0.715},
    {"Qunli 1988", 0.212, 0.455, 0.105, 0.607, 0.163, 0.592, 0.188, 0.544},
};

void published(const Published& m, double f, double sigma, cd& zc, cd& k) {
    double x = kAir.rho0 * f / sigma;
    zc = double(kAir.rho_c) * cd(1 + m.a * std::pow(x, -m.b), -m.c * std::pow(x, -m.d));
    k = k0(f) * cd(1 + m.e * std::pow(x, -m.f), -m.g * std::pow(x, -m.h));
}

// Normal-incidence absorption of a layer of thickness d on a partitioned air cavity of depth
// L on a rigid wall, by the impedance transfer Zn = Zc (Zb + j Zc tan kd)/(Zc + j Zb tan kd).
double layer_on_cavity(const Published& m, double f, double sigma, double d, double L) {
    cd zc, k;
    published(m, f, sigma, zc, k);
    const cd j(0, 1);
    cd zb = -j * double(kAir.rho_c) / std::tan(k0(f) * L);
    cd t = std::tan(k * d);
    cd zn = zc * (zb + j * zc * t) / (zc + j * zb * t);
    return 1 - std::norm((zn - double(kAir.rho_c)) / (zn + double(kAir.rho_c)));
}

}  // namespace

TEST(PowerLawModels, EveryModelIsItsPaper) {
    for (int set = 1; set <= 4; ++set) {
        const Published& m = kPapers[set - 1];
        for (double x : {0.01, 0.05, 0.3, 1.0}) {
            double f = 1000, sigma = kAir.rho0 * f / x;
            double zr, zi, kr, ki;
            Cx_Flow_Delaney(float(f), set, float(sigma), &zr, &zi, &kr, &ki, kAir);
            cd zc, k;
            published(m, f, sigma, zc, k);
            EXPECT_NEAR(zr / zc.real(), 1, 1e-5) << m.name << " X " << x;
            EXPECT_NEAR(zi / zc.imag(), 1, 1e-5) << m.name << " X " << x;
            EXPECT_NEAR(kr / k.real(), 1, 1e-5) << m.name << " X " << x;
            EXPECT_NEAR(ki / k.imag(), 1, 1e-5) << m.name << " X " << x;
        }
    }
}

TEST(PowerLawModels, GaraiPompoliLayerOnACavity) {
    // 50 mm of 20 kPa s/m2 on a 50 mm partitioned cavity, normal incidence, 125 Hz to 4 kHz:
    // 0.224, 0.571, 0.944, 0.931, 0.942, 0.996 (with the wavenumber's pairs swapped the
    // program gave 0.089, 0.545, 0.991, 0.844, 0.943, 0.985).
    const double f[6] = {125, 250, 500, 1000, 2000, 4000};
    const double expected[6] = {0.224, 0.571, 0.944, 0.931, 0.942, 0.996};
    for (int i = 0; i < 6; ++i) {
        EXPECT_NEAR(layer_on_cavity(kPapers[1], f[i], 20000, 0.05, 0.05), expected[i], 5e-4) << f[i];
        double zr, zi;
        double zb = -kAir.rho_c / std::tan(k0(f[i]) * 0.05);
        ZN_transfer(2, float(f[i]), 20000.0f, 0.05f, 0.0, zb, &zr, &zi, kAir);
        double alpha = 1 - std::norm((cd(zr, zi) - double(kAir.rho_c)) / (cd(zr, zi) + double(kAir.rho_c)));
        EXPECT_NEAR(alpha, layer_on_cavity(kPapers[1], f[i], 20000, 0.05, 0.05), 1e-5) << f[i];
    }
}

TEST(PowerLawModels, PassiveInsideTheirFitRange) {
    // A layer that gives no energy back has an effective density rho = Zc k / w with
    // Im rho <= 0 and a bulk modulus K = Zc w / k with Im K >= 0 (e^{jwt}). Every set is
    // passive over X = 0.02 to 1; with their wavenumber pairs swapped Garai and Pompoli, and
    // Dunn and Davern, were not (Dunn and Davern up to X = 0.41, Garai and Pompoli to 0.09).
    auto passive = [](cd zc, cd k, double f) {
        double w = 2 * kPi * f;
        return (zc * k / w).imag() <= 0 && (zc * w / k).imag() >= 0;
    };
    for (int set = 1; set <= 4; ++set) {
        float lo = 0, hi = 0;
        ASSERT_TRUE(porous_model_range(set, lo, hi));
        EXPECT_FLOAT_EQ(lo, 0.01f);
        EXPECT_FLOAT_EQ(hi, 1.0f);
        for (double x = 0.02; x <= 1.0; x *= 1.1) {
            double f = 1000, sigma = kAir.rho0 * f / x;
            double zr, zi, kr, ki;
            Cx_Flow_Delaney(float(f), set, float(sigma), &zr, &zi, &kr, &ki, kAir);
            EXPECT_TRUE(passive({zr, zi}, {kr, ki}, f)) << kPapers[set - 1].name << " X " << x;
        }
    }
    // The swapped Dunn and Davern wavenumber, for the record: active at X = 0.1.
    Published swapped = kPapers[2];
    std::swap(swapped.e, swapped.g);
    std::swap(swapped.f, swapped.h);
    cd zc, k;
    published(swapped, 1000, kAir.rho0 * 1000 / 0.1, zc, k);
    EXPECT_FALSE(passive(zc, k, 1000));
    float lo, hi;
    EXPECT_FALSE(porous_model_range(0, lo, hi));
}
