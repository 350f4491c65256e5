// Calculator 62's core: radii of gyration of a block, the rotational frequency of the
// isolator layout, and the coupled rocking pairs against their 2 x 2 eigenproblem.
#include "app/vibration/core/four_isolator_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace four_isolator_core;

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

Inputs layout() {
    Inputs in;
    in.mass = 1000;
    in.height = 0.5;
    in.spacing_x = 1.2;
    in.spacing_y = 0.8;
    in.radii_from_block = false;
    in.rho1 = 0.45;
    in.rho2 = 0.35;
    in.rho_z = 0.5;
    for (int i = 0; i < 4; ++i) {
        in.kx[i] = 0.25;
        in.ky[i] = 0.3;
        in.kz[i] = 1;
    }
    return in;
}

// det(K - w^2 M) / (k_z a^2 k_h) of translation with rocking: K = [[kh, -kh h],
// [-kh h, kh h^2 + kz a^2]], M = diag(m, m rho^2).
double characteristic(double m, double kh, double kz, double a, double rho, double h, double f) {
    double l = m * std::pow(kTwoPi * f, 2);
    return ((kh - l) * (kh * h * h + kz * a * a - l * rho * rho) - kh * kh * h * h) / (kz * a * a * kh);
}

} // namespace

TEST(FourIsolators, CubeRadii) {
    Inputs in = layout();
    in.radii_from_block = true;
    in.length = in.width = in.block_height = 1;
    Result r = four_isolators(in);
    ASSERT_EQ(r.problem, nullptr);
    EXPECT_NEAR(r.rho1, std::sqrt(1.0 / 6), 1e-12);
    EXPECT_NEAR(r.rho2, std::sqrt(1.0 / 6), 1e-12);
    EXPECT_NEAR(r.rho_z, std::sqrt(1.0 / 6), 1e-12);
    // A 2 x 1 x 0.5 m block: about z sqrt((4 + 1)/12), about y (length and height)
    // sqrt((4 + 0.25)/12), about x (width and height) sqrt((1 + 0.25)/12).
    in.length = 2;
    in.width = 1;
    in.block_height = 0.5;
    r = four_isolators(in);
    EXPECT_NEAR(r.rho_z, std::sqrt(5.0 / 12), 1e-12);
    EXPECT_NEAR(r.rho1, std::sqrt(4.25 / 12), 1e-12);
    EXPECT_NEAR(r.rho2, std::sqrt(1.25 / 12), 1e-12);
}

TEST(FourIsolators, VerticalAndRotation) {
    Result r = four_isolators(layout());
    ASSERT_EQ(r.problem, nullptr);
    EXPECT_NEAR(r.kx, 1, 1e-12);
    EXPECT_NEAR(r.ky, 1.2, 1e-12);
    EXPECT_NEAR(r.kz, 4, 1e-12);
    EXPECT_NEAR(r.inertia_z, 250, 1e-9);
    EXPECT_NEAR(r.fz, std::sqrt(4e6 / 1000) / kTwoPi, 1e-9);
    // Torsional stiffness of four isolators at (+-0.6, +-0.4): sum kx_i 0.4^2 + ky_i 0.6^2 =
    // 1e6 x 0.16 + 1.2e6 x 0.36 = 592000 N m; I = 250 kg m2: f = 7.7448 Hz.
    EXPECT_NEAR(r.f_rotation, 7.7448, 1e-4);
}

TEST(FourIsolators, PairsAreEigenfrequencies) {
    for (double h : {0.5, 1.5, -0.3}) {
        Inputs in = layout();
        in.height = h;
        Result r = four_isolators(in);
        ASSERT_EQ(r.problem, nullptr);
        for (double f : {r.x_pair.f_upper, r.x_pair.f_lower})
            EXPECT_NEAR(characteristic(1000, 1e6, 4e6, 0.6, 0.45, h, f), 0, 1e-9) << h;
        for (double f : {r.y_pair.f_upper, r.y_pair.f_lower})
            EXPECT_NEAR(characteristic(1000, 1.2e6, 4e6, 0.4, 0.35, h, f), 0, 1e-9) << h;
        EXPECT_GT(r.x_pair.f_upper, r.x_pair.f_lower);
        EXPECT_NEAR(r.x_pair.omega_upper * 0.6 * r.fz / 0.45, r.x_pair.f_upper, 1e-9);
    }
}

TEST(FourIsolators, CentreOfGravityInTheIsolatorPlaneDecouples) {
    Inputs in = layout();
    in.height = 0;
    Result r = four_isolators(in);
    // Pure translation sqrt(kx/m) and pure rocking sqrt(kz a^2 / (m rho1^2)).
    double translation = std::sqrt(1e6 / 1000) / kTwoPi;
    double rocking = std::sqrt(4e6 * 0.36 / (1000 * 0.45 * 0.45)) / kTwoPi;
    EXPECT_NEAR(r.x_pair.f_upper, std::max(translation, rocking), 1e-9);
    EXPECT_NEAR(r.x_pair.f_lower, std::min(translation, rocking), 1e-9);
    EXPECT_NEAR(r.x_pair.omega_lower, std::sqrt(1.0 / 4) * 0.45 / 0.6, 1e-9); // beta
}

TEST(FourIsolators, InputsThatMakeNoSystem) {
    auto problem = [](void (*change)(Inputs &)) {
        Inputs in = layout();
        change(in);
        return four_isolators(in).problem != nullptr;
    };
    EXPECT_TRUE(problem([](Inputs &in) { in.mass = 0; }));
    EXPECT_TRUE(problem([](Inputs &in) { in.spacing_y = 0; }));
    EXPECT_TRUE(problem([](Inputs &in) { in.rho2 = 0; }));
    EXPECT_TRUE(problem([](Inputs &in) {
        in.radii_from_block = true;
        in.width = 0;
    }));
    EXPECT_TRUE(problem([](Inputs &in) {
        for (double &k : in.kz)
            k = 0;
    }));
    EXPECT_TRUE(problem([](Inputs &in) { in.kx[2] = -0.1; }));
    // A given radius is not needed when the block gives them, nor the block when given.
    EXPECT_FALSE(problem([](Inputs &in) { in.width = 0; }));
    EXPECT_FALSE(problem([](Inputs &in) {
        in.radii_from_block = true;
        in.rho1 = 0;
    }));
}
