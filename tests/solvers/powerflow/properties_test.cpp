// Subsystem properties against textbook formulas.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>

#include "fortran_format.h"
#include "input.h"
#include "outputs.h"
#include "model_builder.h"
#include "properties.h"

using namespace powerflow;
using pftest::Sub;

namespace {

constexpr double kPiT = 3.14159265358979;

std::unique_ptr<Model> load(const std::vector<Sub>& subs, double f = 1000, double bw = 0.23) {
  auto m = std::make_unique<Model>();
  std::string err;
  EXPECT_TRUE(parse_subsystem_file(*m, pftest::subsystem_file(f, subs), err)) << err;
  EXPECT_TRUE(parse_options_file(*m, pftest::options_file(f, bw), err)) << err;
  subsystem_properties(*m);
  return m;
}

}  // namespace

TEST(powerflow_properties, FlatPlateModalDensity) {
  // n = sqrt(3) A / (h cL), cL = sqrt(E / (rho (1 - nu^2))).
  auto m = load({{9, {{6, 7800}, {7, 2.07e11}, {8, 0.3}, {12, 0.003}, {13, 2.0}, {11, 6}, {29, 2}}}});
  double cl = std::sqrt(2.07e11 / (7800 * (1 - 0.09)));
  EXPECT_NEAR(m->sub_modal_density[1], std::sqrt(3.0) * 2.0 / (0.003 * cl), 1e-5);
  EXPECT_NEAR(m->sub_mass[1], 7800 * 0.003 * 2.0, 1e-3);
  EXPECT_NEAR(m->sub_long_side[1], 2.0, 1e-6);
  EXPECT_NEAR(m->sub_short_side[1], 1.0, 1e-6);
  // Critical frequency c0^2 / (2 pi) sqrt(m'' / D): about 3.9 kHz for 3 mm steel.
  double D = 2.07e11 * 0.003 * 0.003 * 0.003 / (12 * 0.91);
  EXPECT_NEAR(m->sub_crit_freq[1], 343.0 * 343.0 / (2 * kPiT) * std::sqrt(7800 * 0.003 / D), 1.0);
}

TEST(powerflow_properties, RoomModalDensity) {
  // n = 4 pi f^2 V / c^3 + pi f S / (2 c^2) + L / (8 c).
  auto m = load({{16, {{6, 1.2}, {7, 343}, {8, 0.1}, {11, 60}, {13, 130}, {21, 100}, {18, 1}, {19, 1}, {30, 0.01}}}},
                500);
  double c = 343, f = 500;
  double want = 4 * kPiT * f * f * 100 / (c * c * c) + kPiT * f * 130 / (2 * c * c) + 60 / (8 * c);
  EXPECT_NEAR(m->sub_modal_density[1], want, want * 1e-5);
  EXPECT_NEAR(m->sub_mass[1], 1.2 * 100, 1e-4);
}

TEST(powerflow_properties, CircularPlateHasEqualSidesAndUnitAspectRatio) {
  auto m = load({{9, {{13, kPiT}, {18, 2}, {29, 3}}}});
  EXPECT_NEAR(m->sub_radius[1], 1.0, 1e-6);
  EXPECT_NEAR(m->sub_long_side[1], 1.8, 1e-6);
  EXPECT_NEAR(m->sub_short_side[1], 1.8, 1e-6);
  EXPECT_EQ(m->sub_aspect_ratio[1], 1.0f);
}

TEST(powerflow_properties, PoissonCapAndModeFloor) {
  // A user subsystem with modal density 1e-4 at 230 Hz bandwidth has 0.023 modes:
  // both warnings, and the density is raised to 0.1 / 230.
  auto m = load({{18, {{8, 0.6}, {37, 1e-4}, {38, 5}, {17, 1}}}});
  EXPECT_EQ(m->sub_poisson[1], 0.5f);
  EXPECT_TRUE(m->sub_error[1][8]);
  EXPECT_TRUE(m->sub_error[1][1]);
  EXPECT_TRUE(m->sub_error[1][2]);
  EXPECT_NEAR(m->sub_modal_density[1], 0.1 / 230, 1e-9);
  EXPECT_NEAR(m->sub_modes_in_band[1], 0.023, 1e-6);
  EXPECT_EQ(m->sub_mass[1], 5.0f);
}

TEST(powerflow_properties, ClampedPlateFactor) {
  EXPECT_NEAR(clamped_plate_factor(1.2), 1.854, 1e-9);
  EXPECT_NEAR(clamped_plate_factor(1.0), 1.83, 1e-9);
  EXPECT_NEAR(clamped_plate_factor(12), 2.26, 1e-9);
}

TEST(powerflow_properties, LangleyTablesMeetTheirContinuations) {
  EXPECT_NEAR(langley_t1(0.40), 0.0994, 1e-9);
  EXPECT_NEAR(langley_t1(1.00), 0.4199, 1e-9);
  EXPECT_NEAR(langley_t1(2.00), 1.4015, 1e-9);
  EXPECT_NEAR(langley_t1(3.00), 2.4362, 1e-9);
  EXPECT_NEAR(langley_t1(4.09), 3.5436, 1e-9);
  EXPECT_NEAR(langley_t1(4.0899), langley_t1(4.0901), 1e-3);
  EXPECT_NEAR(langley_t2(0.40), 0.0506, 1e-9);
  EXPECT_NEAR(langley_t2(1.00), 0.3108, 1e-9);
  EXPECT_NEAR(langley_t2(1.42), 0.5, 1e-9);
  for (double x = 0; x < 4.0; x += 0.01) EXPECT_LE(langley_t1(x), langley_t1(x + 0.01) + 1e-12) << x;
}

TEST(powerflow_properties, SandwichRegimeComparesHertzWithHertz) {
  // Skins 1 mm aluminium, 20 mm core: f1 and f2 in Hz bracket 1 kHz, so the core
  // shear speed sqrt(sqrt(Gx Gy) tc / Ms) is the bending speed.
  std::map<int, double> l = {{6, 2700}, {7, 7e10}, {8, 0.33}, {9, 0.001}, {10, 0.001}, {26, 0.02},
                             {27, 4e7}, {43, 4e7}, {28, 50}, {13, 2}, {11, 6}, {14, 1}};
  auto m = load({{12, l}});
  double f1 = m->sub_sandwich_f1[1], f2 = m->sub_sandwich_f2[1];
  ASSERT_LT(f1, 1000);
  ASSERT_GT(f2, 1000);
  double ms = 2700 * 0.002 + 0.02 * 50;
  EXPECT_NEAR(m->sub_bend_speed[1], std::sqrt(4e7 * 0.02 / ms), 0.01);
}

TEST(powerflow_properties, CylinderGetsRadiusAndWallMassWhateverItsShapeLine) {
  auto m = load({{13, {{13, kPiT * 0.25}, {18, 1}, {12, 0.002}, {20, 1}, {19, 1}, {30, 0.01}}}});
  EXPECT_NEAR(m->sub_radius[1], 0.5, 1e-6);
  EXPECT_NEAR(m->sub_surface_mass[1], 7800 * 0.002, 1e-3);
  EXPECT_GT(m->sub_crit_freq[1], 1.0f);
  EXPECT_TRUE(std::isfinite(m->sub_rad_loss_factor[1]));
  EXPECT_GT(m->sub_rad_loss_factor[1], 0.0f);
}

TEST(powerflow_properties, PointForceOnSemiInfiniteBendingBeam) {
  // Z = 0.5 rho A cB (1 + i), power F^2 / Re Z.
  auto m = load({{6, {{6, 7800}, {7, 2e11}, {10, 1e-8}, {13, 1e-4}, {25, 1}, {23, 2}, {33, 2}}}});
  double w = 2 * kPiT * 1000, cb = std::pow(w * w * 2e11 * 1e-8 / (7800 * 1e-4), 0.25);
  double z = 0.5 * 7800 * 1e-4 * cb;
  EXPECT_NEAR(m->sub_force_imp_re[1], z, z * 1e-5);
  EXPECT_NEAR(m->sub_force_imp_im[1], z, z * 1e-5);
  EXPECT_NEAR(m->inpower[0], 4 / z, 4 / z * 1e-5);
}

TEST(powerflow_properties, ZeroImpedanceIsReportedInsteadOfDivided) {
  // User force impedance 0 with a point force.
  auto m = load({{9, {{25, 1}, {23, 1}, {35, 0}, {33, 1}}}});
  EXPECT_EQ(m->inpower[0], 0.0);
  EXPECT_EQ(m->sub_zero_impedance[1], 23);
}

TEST(powerflow_properties, LossMethodMustSuitTheType) {
  auto plate = load({{9, {{19, 9}, {30, 0.2}}}});
  EXPECT_EQ(plate->sub_loss_factor[1], 0.0f);
  EXPECT_TRUE(plate->sub_error[1][19]);
  // Sabine absorption in a room: eta = c S alpha / (8 pi f V).
  auto room = load({{16, {{7, 343}, {13, 130}, {21, 100}, {19, 9}, {30, 0.2}}}});
  EXPECT_NEAR(room->sub_loss_factor[1], 343 * 130 * 0.2 / (8 * kPiT * 1000 * 100), 1e-7);
  EXPECT_FALSE(room->sub_error[1][19]);
  // Reverberation time 2 s at 1 kHz: ln(10^6) / (2 pi f T) = 1.09940e-3, the same decay as
  // the Sabine room above (2.2 / (f T) would be 0.05 % more).
  auto rt = load({{16, {{7, 343}, {21, 100}, {19, 2}, {30, 2}}}});
  EXPECT_NEAR(rt->sub_loss_factor[1], 1.09940e-3, 5e-9);
}

TEST(powerflow_properties, ForceOnBeamStandingOnPlate) {
  // Beam 5 carries 2 N (width 0.05 m) and stands on plate 2. Its power is
  // F^2 Re(Y): Y = (1 - i)(k + i k eps) / (4 w m), m the beam's mass per length
  // plus the plate's blocked mass 2 m''_p / k_p, eps = -m''_p / (2 m k_p),
  // k = (m / EI)^(1/4) sqrt(w) with EI = E b (A / b)^3 / 3.
  std::map<int, double> beam = {{6, 7800}, {7, 2e11}, {10, 1e-7}, {13, 1e-3}, {25, 9}, {33, 2}, {34, 0.05}, {41, 2}};
  auto m = load({{5, beam}, {9, {{6, 7800}, {7, 2e11}, {12, 0.005}, {13, 4}}}});
  double w = 2 * kPiT * 1000;
  double mpp = 7800 * 0.005, kp = m->sub_bend_wavenumber[2];
  double ml = 7800 * 1e-3 + 2 * mpp / kp;
  double eps = -mpp / (2 * ml * kp);
  double ei = 2e11 * 0.05 * std::pow(1e-3 / 0.05, 3) / 3;
  double k = std::pow(ml / ei, 0.25) * std::sqrt(w);
  double kb = m->sub_bend_wavenumber[1];
  ASSERT_LT(1e-3, 1 / (kb * kb));  // the beam is slender at this frequency
  EXPECT_NEAR(m->inpower[0], 4 * k * (1 + eps) / (4 * w * ml), 1e-9);

  beam[41] = 7;  // no such plate
  auto bad = load({{5, beam}, {9, {}}});
  EXPECT_EQ(bad->inpower[0], 0.0);
  EXPECT_TRUE(bad->sub_error[1][41]);
}

TEST(powerflow_properties, RingFrequencyOfASteelCylinder) {
  // The ring frequency c_L / (2 pi a) with the wall's longitudinal speed
  // c_L = sqrt(E / (rho (1 - nu^2))) = 5308 m/s: 1689.7 Hz at a radius of 0.5 m.
  auto m = load({{13, {{6, 7800}, {7, 2e11}, {8, 0.3}, {13, kPiT * 0.25}, {18, 2}, {12, 0.004}, {11, 3}}}});
  EXPECT_NEAR(m->sub_ring_freq[1], 1689.65, 0.05);
  EXPECT_NEAR(m->sub_ring_ratio[1], std::sqrt(1000 / 1689.65), 1e-5);
}

TEST(powerflow_properties, RadiationEfficiencyHalfwayToCoincidence) {
  // A simply supported 3 mm steel plate of 2 m x 1 m at f = fc / 2, well above its
  // first mode: Maidanik's edge modes (in the form of EN 12354-1, annex B) give
  // sigma = P c0 g1 / (fc S) with g1 = ((1 - r) ln((1 + sqrt r)/(1 - sqrt r)) + 2 sqrt r)
  // / (4 pi^2 (1 - r)^1.5) = 0.164467 at r = 0.5; the corner modes vanish there.
  const double E = 2.07e11, rho = 7800, h = 0.003, nu = 0.3, c0 = 343;
  const double D = E * h * h * h / (12 * (1 - nu * nu));
  const double fc = c0 * c0 / (2 * kPiT) * std::sqrt(rho * h / D);
  std::map<int, double> plate = {{6, rho}, {7, E}, {8, nu}, {12, h}, {13, 2}, {11, 6}, {29, 2}, {15, 1}};
  auto m = load({{9, plate}}, fc / 2);
  ASSERT_NEAR(m->sub_crit_freq[1], fc, fc * 1e-6);
  ASSERT_LT(2 * m->sub_first_mode_freq[1], fc / 2);
  const double sigma = 6 * c0 * 0.164467 / (fc * 2);
  EXPECT_NEAR(m->sub_rad_maidanik[1], sigma, 2e-5 * sigma);
  EXPECT_NEAR(m->sub_rad_leppington[1], sigma, 2e-5 * sigma);
  EXPECT_NEAR(sigma, 0.0423, 5e-5);
}

TEST(powerflow_properties, LineMomentExcitationShowsTheMomentImpedanceItUses) {
  // 1 N m/m along a 5 mm steel plate: the line moment impedance 2 m'' cB / kB^2
  // (real part; the imaginary part its negative), and the power X1^2 / Zm.
  std::map<int, double> plate = {{6, 7800}, {7, 2e11}, {12, 0.005}, {13, 4}, {25, 12}, {33, 1}, {23, 2}, {24, 2}};
  auto m = load({{9, plate}});
  const double w = 2 * kPiT * 1000, ms = 7800 * 0.005;
  const double cb = std::pow(w * w * 2e11 * 0.005 * 0.005 / (12 * 7800 * (1 - 0.09)), 0.25);
  const double zm = 2 * ms * cb / std::pow(w / cb, 2);
  EXPECT_NEAR(m->sub_moment_imp_re[1], zm, zm * 1e-5);
  EXPECT_NEAR(m->inpower[0], 1 / zm, 1e-5 / zm);
  char row[160];
  std::snprintf(row, sizeof row, "%s 1 24 Calculated real line moment impedance using detailed theory",
                fmt_e(m->sub_moment_imp_re[1], 10, 3).c_str());
  std::string s = subsysdat_text(*m);
  EXPECT_NE(s.find(row), std::string::npos) << s;
  std::snprintf(row, sizeof row, "%s 1 24 Calculated imaginary line moment impedance",
                fmt_e(m->sub_moment_imp_im[1], 10, 3).c_str());
  EXPECT_NE(s.find(row), std::string::npos);
}
