// Panel absorbers: the empirical design curves and the coupled plate-room model.
#include "app/rooms/core/panel_core.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace panel;

namespace {

TEST(PanelEmpirical, CurveNamesAndDesignQuantities) {
    EXPECT_EQ(std::string(curve_name(1.0f)), "                      Curve B");
    EXPECT_EQ(std::string(curve_name(1.1f)), "                      Curve A");
    EXPECT_EQ(std::string(curve_name(0.54f)), "Curve G, No absorption in cavity");
    // f0 = 187 Hz: md = (1870/187)^2 = 100; x = 1.0 gives curve B's P and Q
    double p, q;
    design_quantities(187, 1.0f, p, q);
    EXPECT_NEAR(p, std::sqrt(100.0 / 310), 1e-9);
    EXPECT_NEAR(q, std::sqrt(31000.0), 1e-6);
    // 0.54 takes the G-H pair: 0.4 + 0.14 of the way, extrapolated past G
    design_quantities(187, 0.54f, p, q);
    double pg = std::sqrt(100.0 / 65), ph = std::sqrt(100.0 / 31);
    EXPECT_NEAR(p, ph + 0.14f * (pg - ph) / 0.1, 1e-5);
}

TEST(PanelEmpirical, WorkingCurveAndOctaves) {
    float a[kNodes];
    working_curve(1.0f, a);
    for (int j = 0; j < kNodes; ++j) EXPECT_FLOAT_EQ(a[j], panel_curves[1][j]);
    working_curve(1.1f, a);
    for (int j = 0; j < kNodes; ++j) EXPECT_NEAR(a[j], panel_curves[0][j], 1e-6);
    // 0.54 lies between F and G
    working_curve(0.54f, a);
    EXPECT_NEAR(a[4], 0.54, 1e-6);
    // f0 = 250 Hz, x = 1.0: 0, 0.126, 0.56, 1.0, 0.55, 0.22, 0.11, 0, 0 at 31.5 Hz to 8 kHz
    working_curve(1.0f, a);
    const float f[9] = {31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000};
    const float want[9] = {0, 0.126f, 0.56f, 1.0f, 0.55f, 0.22f, 0.11f, 0, 0};
    for (int i = 0; i < 9; ++i) EXPECT_NEAR(empirical_alpha(a, f[i] / 250), want[i], 0.001) << f[i];
    // at f0 itself the peak
    EXPECT_FLOAT_EQ(empirical_alpha(a, 1.0f), 1.0f);
}

TEST(Davy, RadiationEfficiency) {
    EXPECT_NEAR(sigma_cal_davy(100, 1, 1, 342.9f), 0.435, 0.0005);
    EXPECT_NEAR(sigma_cal_davy(1000, 1, 1, 342.9f), 1.967, 0.0005);
    EXPECT_NEAR(sigma_cal_davy(1000, 2, 1.5f, 342.9f), 2.248, 0.0005);
    // Where r = p the quotient's limit is used: find that frequency for a 1 x 1 m panel
    // and check the efficiency is finite and continuous through it.
    auto w = [](double f) {
        double k = 2 * std::numbers::pi * f / 342.9, h = 0.5;
        double p = 1.3 * std::sqrt(std::numbers::pi / (2 * k * h));
        double r = 1 / (1.5 * std::sqrt(4 * h * f / 342.9) - 0.124);
        return r / p - 1;
    };
    double lo = 20, hi = 2000;
    for (int i = 0; i < 100; ++i) {
        double mid = 0.5 * (lo + hi);
        ((w(lo) < 0) == (w(mid) < 0) ? lo : hi) = mid;
    }
    float s = sigma_cal_davy(static_cast<float>(lo), 1, 1, 342.9f);
    EXPECT_TRUE(std::isfinite(s));
    EXPECT_NEAR(s, sigma_cal_davy(static_cast<float>(lo * 1.01), 1, 1, 342.9f), 0.02);
}

TEST(Analytical, PlateProperties) {
    // steel 1 mm: cL = sqrt(E / (rho (1 - nu^2))) = 5380 m/s; thin plate fc = sqrt(12) c^2 / (2 pi cL h)
    Plate steel{1, 1, 0.001, 1, 7800, 0.29, 207e9, false};
    PlateProperties pp = plate_properties(steel, 342.9);
    EXPECT_NEAR(pp.cl, 5380, 5);
    // (c^2 / 2 pi) sqrt(12 rho (1 - nu^2) / (E h^2)) = 12042.9 Hz, to the display's 0.1 Hz
    double fc = 342.9 * 342.9 / (2 * std::numbers::pi) * std::sqrt(12 * 7800 * (1 - 0.29 * 0.29) / (207e9 * 1e-6));
    EXPECT_NEAR(pp.fc, fc, 0.05);
    EXPECT_NEAR(pp.fc, 12042.9, 0.05);
    EXPECT_NEAR(pp.modal_density, std::sqrt(3.0) / (pp.cl * 0.001), 1e-12);
    // simply supported: (pi / 2) sqrt(B / m) (1/a^2 + 1/b^2), B = E h^3 / (12 (1 - nu^2))
    double B = 207e9 * 1e-9 / (12 * (1 - 0.29 * 0.29));
    EXPECT_NEAR(pp.f11, std::numbers::pi / 2 * std::sqrt(B / 7.8) * 2, 1e-9);
    Plate two = steel;
    two.count = 2;
    EXPECT_NEAR(plate_properties(two, 342.9).modal_density, 2 * pp.modal_density, 1e-12);
    // clamped edges: 1.83 for a square, 2.26 for 1 x 12 m
    Plate square = steel;
    square.clamped = true;
    EXPECT_NEAR(plate_properties(square, 342.9).f11 / pp.f11, 1.83, 1e-9);
    Plate strip = steel, strip_c = steel;
    strip.b = strip_c.b = 12;
    strip_c.clamped = true;
    EXPECT_NEAR(plate_properties(strip_c, 342.9).f11 / plate_properties(strip, 342.9).f11, 2.26, 1e-9);
    EXPECT_NEAR(clamped_factor(1.0 / 1.5), 1.89, 1e-12);
    EXPECT_NEAR(clamped_factor(4.5), 2.17, 1e-12);
}

TEST(Analytical, CoupledModesAgainstThePowerBalance) {
    Plate p{1, 1, 0.001, 2, 2700, 0.33, 70e9, false};
    PlateProperties pp = plate_properties(p, 342.9);
    RoomData room{60, 94, 48};
    BandResult r = coupled_band(250, 1.0, 0.5, p, pp, room, 342.9, 415);
    // eta = ln(10^6) / (2 pi f T60): 8.7952e-3 and 17.5905e-3
    EXPECT_NEAR(r.eta_room, 8.7952e-3, 1e-7);
    EXPECT_NEAR(r.eta_plate, 17.5905e-3, 1e-7);
    EXPECT_NEAR(r.room_density, 4 * std::numbers::pi * 62500 * 60 / std::pow(342.9, 3) +
                                    std::numbers::pi * 250 * 94 / (2 * 342.9 * 342.9) + 48 / (8 * 342.9),
                1e-12);
    // A plate that dissipates all it receives: the room's loss factor grows by its coupling
    // loss factor (np/nr) eta_rad (reciprocity of the power balance), and the Sabine area of
    // a loss factor is A = 8 pi f V eta / c, so alpha = 8 pi f V (np/nr) eta_rad / (c n a b).
    BandResult lossy = coupled_band(250, 1.0, 1e-9, p, pp, room, 342.9, 415);
    double want = 8 * std::numbers::pi * 250 * 60 * (pp.modal_density / lossy.room_density) * lossy.eta_rad /
                  (342.9 * 2);
    EXPECT_NEAR(lossy.alpha, want, 1e-6 * want);
    // energy the plate keeps flows back: less damping, less absorption
    EXPECT_LT(r.alpha, lossy.alpha);
    EXPECT_GT(r.alpha, 0);
}

TEST(Analytical, OctaveOfAFrequency) {
    EXPECT_EQ(octave_of(1000), 5);
    EXPECT_EQ(octave_of(1300), 5);   // nearer 1 kHz than 2 kHz on a log scale
    EXPECT_EQ(octave_of(1500), 6);
    EXPECT_EQ(octave_of(10), 0);
    EXPECT_EQ(octave_of(20000), 8);
}

}  // namespace
