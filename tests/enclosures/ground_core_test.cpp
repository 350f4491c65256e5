// Ground reflection: the Faddeeva function against Abramowitz & Stegun 7.9 and a continued
// fraction, the plane-wave and spherical-wave coefficients against their classical limits,
// and the band-averaged reflection loss.
#include "app/enclosures/core/ground_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

using cd = std::complex<double>;

namespace {

cd w_of(double x, double y) {
    double r = 0, i = 0;
    gw_c(x, y, &r, &i);
    return {r, i};
}

// Laplace's continued fraction of W for Im z > 0, evaluated from 20000 levels down.
cd w_continued_fraction(cd z) {
    cd t = z;
    for (int k = 20000; k >= 1; --k)
        t = z - (k / 2.0) / t;
    return cd(0.0, 1.0) / std::sqrt(3.141592653589793) / t;
}

const PorousAir kAir{342.9f, 415.0f, 1.206f, 1.4f};

} // namespace

TEST(Faddeeva, AbramowitzStegunValuesAndQuadrants) {
    EXPECT_EQ(w_of(0, 0), cd(1, 0));
    cd w = w_of(1, 1);
    EXPECT_NEAR(w.real(), 0.3047442, 2e-7);
    EXPECT_NEAR(w.imag(), 0.2082189, 2e-7);
    // W(-conj z) = conj W(z); W(-z) = 2 exp(-z^2) - W(z)
    EXPECT_NEAR(std::abs(w_of(-1, 1) - std::conj(w)), 0, 1e-12);
    cd z(1, 1);
    EXPECT_NEAR(std::abs(w_of(-1, -1) - (2.0 * std::exp(-z * z) - w)), 0, 1e-9);
    cd zc(-1, 1);
    EXPECT_NEAR(std::abs(w_of(1, -1) - (2.0 * std::exp(-zc * zc) - std::conj(w))), 0, 1e-9);
    EXPECT_NEAR(std::abs(w_of(0.5, 0.5) - cd(0.533157, 0.230488)), 0, 1e-6);
    EXPECT_NEAR(std::abs(w_of(3.9, 0.5) - cd(0.0203262, 0.1470440)), 0, 1e-6);
}

TEST(Faddeeva, BothSidesOfEachBranchEdge) {
    const double eps = 1e-6;
    const cd points[] = {{6, 0.5}, {6 + eps, 0.5}, {3.9, 0.5}, {3.9 + eps, 0.5}, {1, 3}, {1, 3 + eps},
                         {1, 6},   {1, 6 + eps},   {6, 3.5},  {6 + eps, 3.5}};
    for (cd p : points)
        EXPECT_NEAR(std::abs(w_of(p.real(), p.imag()) - w_continued_fraction(p)), 0, 1e-6) << p;
}

// A path table whose geometry gives no number must not send the series round for ever.
TEST(Faddeeva, ArgumentWithoutAValueGivesNoValue) {
    const double nan = std::nan("");
    for (cd p : {cd(nan, 0.0), cd(0.0, nan), cd(HUGE_VAL, 1.0), cd(1.0, -HUGE_VAL)}) {
        cd w = w_of(p.real(), p.imag());
        EXPECT_TRUE(std::isnan(w.real()) && std::isnan(w.imag())) << p;
    }
}

TEST(GroundReflection, PorousGroundImpedance) {
    // the rational model at 1 kHz, sigma = 10000 Pa s/m2
    double zr = 0, zi = 0, kr = 0, ki = 0;
    Cx_Flow(1000, 10000, &zr, &zi, &kr, &ki, kAir);
    EXPECT_NEAR(zr, 546.4, 0.1);
    EXPECT_NEAR(zi, -167.3, 0.1);
    EXPECT_NEAR(kr, 27.26, 0.01);
    EXPECT_NEAR(ki, -11.32, 0.01);
}

TEST(GroundReflection, PlaneWaveAtNormalIncidence) {
    double zr = 0, zi = 0, kr = 0, ki = 0;
    Cx_Flow(500, 200000, &zr, &zi, &kr, &ki, kAir);
    cd zc(zr, zi);
    cd expected = (zc - 415.0) / (zc + 415.0);
    double rr = 0, ri = 0, s = 0;
    double mag = extentive_reactive(0.0f, 500, 200000, &rr, &ri, &s, kAir);
    EXPECT_NEAR(s, 1.0, 1e-12);
    EXPECT_NEAR(rr, expected.real(), 1e-9);
    EXPECT_NEAR(ri, expected.imag(), 1e-9);
    EXPECT_NEAR(mag, std::abs(expected), 1e-9);
}

TEST(GroundReflection, LocallyReactingAtGrazingIncidenceIsTheClassicalForm) {
    // theta = pi/2: Q = -1 + 2 F(w), w = (1 + i)/2 sqrt(k R) rho c / Z, Z the conjugate of Zc,
    // F(w) = 1 + i sqrt(pi) w W(w); the routine returns the conjugate.
    float f = 500, sigma = 200000, r1 = 10, r2 = 15;
    double zr = 0, zi = 0, kr = 0, ki = 0;
    Cx_Flow(f, sigma, &zr, &zi, &kr, &ki, kAir);
    cd z(zr, -zi);
    double k = 2 * 3.141592653589793 * f / 342.9f;
    cd w = cd(0.5, 0.5) * std::sqrt(k * (r1 + r2)) * 415.0 / z;
    cd fw = 1.0 + cd(0, std::sqrt(3.141592653589793)) * w * w_of(w.real(), w.imag());
    cd q = std::conj(-1.0 + 2.0 * fw);
    float qlr = 0, qli = 0, qer = 0, qei = 0;
    Spherical_wave_Rp(1.5707963267948966f, f, sigma, r1, r2, &qlr, &qli, &qer, &qei, kAir);
    EXPECT_NEAR(qlr, q.real(), 2e-5);
    EXPECT_NEAR(qli, q.imag(), 2e-5);
}

TEST(GroundReflection, ExtendedReactionTendsToThePlaneWaveFarAway) {
    // k (r1 + r2) large: F(w) -> 0 and QE -> R of the plane wave in the same time convention
    // (1 kHz, 10 km); it used to come out as conj(R).
    float theta = 1.4f, f = 1000, sigma = 200000;
    double rr = 0, ri = 0, s = 0;
    extentive_reactive(theta, f, sigma, &rr, &ri, &s, kAir);
    float qlr = 0, qli = 0, qer = 0, qei = 0;
    Spherical_wave_Rp(theta, f, sigma, 5000, 5000, &qlr, &qli, &qer, &qei, kAir);
    EXPECT_NEAR(qer, rr, 1e-4);
    EXPECT_NEAR(qei, ri, 1e-4);
}

TEST(GroundReflection, NormalIncidenceHasNoBoundaryLossTerm) {
    // sin(theta) = 0: B is 0 and Q is the plane-wave coefficient, finite.
    float qlr = 0, qli = 0, qer = 0, qei = 0;
    Spherical_wave_Rp(0.0f, 500, 200000, 3, 4, &qlr, &qli, &qer, &qei, kAir);
    double rr = 0, ri = 0, s = 0;
    extentive_reactive(0.0f, 500, 200000, &rr, &ri, &s, kAir);
    EXPECT_NEAR(qer, rr, 1e-6);
    EXPECT_NEAR(qei, ri, 1e-6);
    EXPECT_NEAR(qlr, rr, 1e-6); // at normal incidence both forms meet
    EXPECT_NEAR(qli, ri, 1e-6);
}

TEST(GroundReflection, LossByModel) {
    ReflectionBands b{kAir, 20};
    EXPECT_NEAR(relection_loss_with_type_zpm(0.2f, 16, 200000, 5, 5, GROUND_HARD, b), 0.0006, 0.00005);
    EXPECT_NEAR(relection_loss_with_type_zpm(0.2f, 16, 200000, 5, 5, GROUND_SOFT, b), 106.4, 0.05);
    EXPECT_NEAR(relection_loss_with_type_zpm(0.2f, 16, 200000, 5, 5, 99, b), 106.4, 0.05);
    // A passive ground loses energy: the loss lies above 0 dB for every model.
    for (int model : {GROUND_PLANE, GROUND_SPHERICAL, GROUND_LOG_PROFILE, GROUND_POWER_PROFILE})
        EXPECT_GT(relection_loss_with_type_zpm(0.1f, 16, 200000, 5, 5, model, b), 0.0f) << model;
}

TEST(GroundReflection, BandIsSampledFromEdgeToEdge) {
    // 1 kHz band: 880 Hz to 1130 Hz in 19 steps of 250/19 Hz.
    ReflectionBands b{kAir, 20};
    float theta = 1.3f, sigma = 80000;
    float sum = 0;
    for (int k = 0; k < 20; ++k) {
        double rr = 0, ri = 0, s = 0;
        double r = extentive_reactive(theta, 880.0f + k * (250.0f / 19.0f), sigma, &rr, &ri, &s, kAir);
        sum += static_cast<float>(r * r);
    }
    EXPECT_NEAR(relection_loss_prop_thirdoct(theta, 16, sigma, b), -10 * std::log10(1 + sum / 20), 1e-5);
}
