// Panel absorbers: the empirical design curves and the coupled plate-room model.
#include "app/rooms/core/panel_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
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

// ---- the plates' resonant modes, worked out here ----------------------------------------------

// The default panels: 6 mm plywood (600 kg/m3, 8.7 GPa, nu 0), 1.2 x 2.4 m, four of them,
// in the 5 x 4 x 3 m room (60 m3, 94 m2, 48 m), c = 342.9 m/s.
constexpr double kC = 342.9;
Plate plywood() { return Plate{1.2, 2.4, 0.006, 4, 600, 0.0, 8.7e9, false}; }

// Maidanik's edge and corner modes below coincidence, as EN 12354-1 Annex B writes them:
// with l = sqrt(f / fc),
//   edges   2 (a + b)/(a b) (c/fc) [(1 - l^2) ln((1 + l)/(1 - l)) + 2 l] / (4 pi^2 (1 - l^2)^1.5)
//   corners 8 c^2 (1 - 2 l^2) / (fc^2 pi^4 a b l sqrt(1 - l^2))          (below fc / 2)
double edges_and_corners(double f, double a, double b, double fc) {
    const double pi = std::numbers::pi, l = std::sqrt(f / fc);
    double edges = 2 * (a + b) / (a * b) * (kC / fc) *
                   ((1 - l * l) * std::log((1 + l) / (1 - l)) + 2 * l) / (4 * pi * pi * std::pow(1 - l * l, 1.5));
    double corners = f < fc / 2 ? 8 * kC * kC * (1 - 2 * l * l) / (fc * fc * std::pow(pi, 4) * a * b * l * std::sqrt(1 - l * l))
                                : 0.0;
    return edges + corners;
}

// The coupled decay of room and plates as two subsystems exchanging energy: with the
// radiation loss factor eta_pr of the plates and eta_rp = eta_pr np / nr of the room
// (reciprocity), d/dt (Er, Ep) = -omega M (Er, Ep), M = [[er + erp, -epr], [-erp, ep + epr]].
// The room's decay with the plates is the smaller eigenvalue of M; the plates' Sabine area
// is the growth of the room's loss factor times 8 pi f V / c.
double alpha_by_eigenvalue(double f, double er, double ep, double epr, double np, double nr, double v, double sp) {
    double erp = epr * np / nr;
    double m11 = er + erp, m22 = ep + epr, m12m21 = epr * erp;
    double tr = m11 + m22, det = m11 * m22 - m12m21;
    double lmin = tr / 2 - std::sqrt(tr * tr / 4 - det);
    return (lmin - er) * 8 * std::numbers::pi * f * v / (kC * sp);
}

TEST(Analytical, ResonantRadiationEfficiency) {
    double fc = plate_properties(plywood(), kC).fc;  // 2837.3 Hz
    EXPECT_NEAR(fc, 2837.3, 0.05);
    // 125 Hz, 22.7 times below coincidence: edges 0.006773 (Leppington's value) and corners
    // 0.001851, 0.008623 in all, where the panel moving as a whole (Davy) has 1.045.
    EXPECT_NEAR(resonant_radiation_efficiency(125, 1.2, 2.4, fc, kC), edges_and_corners(125, 1.2, 2.4, fc), 1e-12);
    EXPECT_NEAR(resonant_radiation_efficiency(125, 1.2, 2.4, fc, kC), 0.008623, 5e-7);
    EXPECT_NEAR(sigma_cal_davy(125, 1.2f, 2.4f, 342.9f), 1.0446, 1e-4);
    // between fc/2 and fc the edges alone
    EXPECT_NEAR(resonant_radiation_efficiency(2000, 1.2, 2.4, fc, kC), edges_and_corners(2000, 1.2, 2.4, fc), 1e-12);
    // above coincidence 1/sqrt(1 - fc/f): twice fc gives sqrt 2; at coincidence the cap 2
    EXPECT_NEAR(resonant_radiation_efficiency(2 * fc, 1.2, 2.4, fc, kC), std::sqrt(2.0), 1e-12);
    EXPECT_EQ(resonant_radiation_efficiency(fc, 1.2, 2.4, fc, kC), 2.0);
    EXPECT_EQ(resonant_radiation_efficiency(0.999 * fc, 1.2, 2.4, fc, kC), 2.0);
    // Below the first mode, c^2/(4 fc)(1/a^2 + 1/b^2) = 9.0 Hz here, no more than the small
    // piston's 4 a b (f/c)^2.
    EXPECT_NEAR(resonant_radiation_efficiency(5, 1.2, 2.4, fc, kC), 4 * 2.88 * (5 / kC) * (5 / kC), 1e-15);
    // A small stiff panel whose first mode lies above fc/2 (0.1 x 0.1 m, fc 1000 Hz: f11 =
    // 5879 Hz): below fc the piston, 4 a b (f/c)^2, while that is below sqrt(2 pi f (a + b)/(16 c));
    // above fc 1/sqrt(1 - fc/f) while below that; else the latter.
    EXPECT_NEAR(resonant_radiation_efficiency(500, 0.1, 0.1, 1000, kC), 4 * 0.01 * (500 / kC) * (500 / kC), 1e-12);
    EXPECT_NEAR(resonant_radiation_efficiency(1000, 0.1, 0.1, 1000, kC),
                std::sqrt(2 * std::numbers::pi * 1000 * 0.2 / (16 * kC)), 1e-12);
    EXPECT_NEAR(resonant_radiation_efficiency(8000, 0.1, 0.1, 1000, kC), 1 / std::sqrt(1 - 1000.0 / 8000), 1e-12);
}

TEST(Analytical, PlatesAbsorbNoMoreThanTheirArea) {
    // The defaults with a plate T60 of 0.2 s, room 1.0 s: the panel moving as a whole made
    // the plates absorb 3.007, 2.724, 2.061 and 1.087 times their area at 31.5 to 250 Hz.
    Plate p = plywood();
    PlateProperties pp = plate_properties(p, kC);
    RoomData room{60, 94, 48};
    const double f[4] = {31.5, 63, 125, 250};
    for (double fi : f) {
        BandResult r = coupled_band(fi, 1.0, 0.2, p, pp, room, kC, 415);
        double sigma = edges_and_corners(fi, 1.2, 2.4, pp.fc);
        double er = std::log(1e6) / (2 * std::numbers::pi * fi * 1.0), ep = std::log(1e6) / (2 * std::numbers::pi * fi * 0.2);
        double epr = 415 * sigma / (2 * std::numbers::pi * fi * 600 * 0.006);
        double nr = 4 * std::numbers::pi * fi * fi * 60 / std::pow(kC, 3) + std::numbers::pi * fi * 94 / (2 * kC * kC) +
                    48 / (8 * kC);
        double np = std::sqrt(3.0) * 2.88 * 4 / (std::sqrt(8.7e9 / 600) * 0.006);
        double want = alpha_by_eigenvalue(fi, er, ep, epr, np, nr, 60, 4 * 2.88);
        EXPECT_NEAR(r.sigma, sigma, 1e-12) << fi;
        EXPECT_NEAR(r.alpha, want, 1e-9) << fi;
        EXPECT_GT(r.alpha, 0.0);
        EXPECT_LT(r.alpha, 1.0);
    }
    // 125 Hz: 0.1110 (with the corner modes counted once 0.099; the edge modes alone, as
    // Leppington gives them, 0.0875)
    EXPECT_NEAR(coupled_band(125, 1.0, 0.2, p, pp, room, kC, 415).alpha, 0.1110, 5e-5);
    // every band of the default room stays within the plates' area, down to plates that
    // lose their energy at once (0.01 s)
    for (double tp : {0.01, 0.2})
        for (int n = 0; n < 27; ++n) {
            double a = coupled_band(third_centre[n], 1.0, tp, p, pp, room, kC, 415).alpha;
            EXPECT_GE(a, 0.0);
            EXPECT_LT(a, 1.0) << n << " " << tp;
        }
}

TEST(Analytical, AbsorptionOutsideTheModelIsNotShown) {
    EXPECT_EQ(presentable_alpha(0.25), 0.25);
    EXPECT_EQ(presentable_alpha(1.00005), 1.0);
    EXPECT_EQ(presentable_alpha(-0.00005), 0.0);
    EXPECT_TRUE(std::isnan(presentable_alpha(1.2)));
    EXPECT_TRUE(std::isnan(presentable_alpha(-0.1)));
    // A light stiff plate (50 kg/m3, 1 GPa, 5 mm, 1.2 x 2.4 m) that loses its energy at once
    // absorbs in the model more than its area at low frequencies: there it is not shown.
    Plate light{1.2, 2.4, 0.005, 1, 50, 0.0, 1e9, false};
    PlateProperties pp = plate_properties(light, kC);
    double a = coupled_band(63, 1.0, 0.01, light, pp, RoomData{60, 94, 48}, kC, 415).alpha;
    EXPECT_GT(a, 1.0);
    EXPECT_TRUE(std::isnan(presentable_alpha(a)));
    // Plates that ring longer than the room (10 s against 1 s): the slower of the two coupled
    // decays is the plates' own, below the room's, and the model's coefficient negative.
    double b = coupled_band(125, 1.0, 10.0, plywood(), plate_properties(plywood(), kC), RoomData{60, 94, 48}, kC, 415).alpha;
    EXPECT_LT(b, 0.0);
    EXPECT_TRUE(std::isnan(presentable_alpha(b)));
}

TEST(Analytical, OctaveOfAFrequency) {
    EXPECT_EQ(octave_of(1000), 5);
    EXPECT_EQ(octave_of(1300), 5);   // nearer 1 kHz than 2 kHz on a log scale
    EXPECT_EQ(octave_of(1500), 6);
    EXPECT_EQ(octave_of(10), 0);
    EXPECT_EQ(octave_of(20000), 8);
}

}  // namespace
