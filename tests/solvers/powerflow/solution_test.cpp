// Power balance, responses and band edges against hand-calculated values.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "model.h"
#include "model_builder.h"
#include "outputs.h"

using namespace powerflow;

namespace {

std::unique_ptr<Model> two_subsystems(double n1, double n2, double eta1, double eta2, double clf12) {
  auto m = std::make_unique<Model>();
  m->n_subsystems = 2;
  m->band_freq = 1000;
  m->bandwidth = 0.23f;
  m->bandwidth_hz = 230;
  m->sub_type[1] = m->sub_type[2] = 18;
  m->sub_modal_density[1] = static_cast<float>(n1);
  m->sub_modal_density[2] = static_cast<float>(n2);
  m->sub_loss_factor[1] = static_cast<float>(eta1);
  m->sub_loss_factor[2] = static_cast<float>(eta2);
  m->clf[1][2] = static_cast<float>(clf12);
  m->clf[2][1] = static_cast<float>(clf12 * n1 / n2);  // reciprocity
  m->inpower = {1.0, 0.0};
  return m;
}

}  // namespace

TEST(powerflow_power_balance, TwoSubsystemCase) {
  auto m = two_subsystems(1, 1, 0.01, 0.01, 0.001);
  std::string report;
  solve_power_balance(*m, report);
  // D = [[0.011, -0.001], [-0.001, 0.011]]; e = D^-1 (1, 0) / (2 pi 1000).
  EXPECT_NEAR(m->sub_modal_energy[1], 0.014589, 5e-6);
  EXPECT_NEAR(m->sub_modal_energy[2], 0.0013263, 5e-7);
  // Net loss factor of each in the pair: 0.011 - 0.001^2 / 0.011 = 0.010909; modal
  // overlap f n eta_net = 10.909.
  EXPECT_NEAR(m->sub_beta[1], 10.909, 1e-3);
  EXPECT_NEAR(m->sub_beta[2], 10.909, 1e-3);
  EXPECT_NEAR(m->sub_eta_net[1], 0.010909, 1e-6);
  EXPECT_EQ(m->inversion_ok, 1);
  // 1-norm condition of [[0.011,-0.001],[-0.001,0.011]]: 0.012 * 0.012/0.00012 = 1.2.
  EXPECT_NEAR(m->condition_number, 1.2, 1e-5);
  EXPECT_NE(report.find("FREQUENCY = 0.100E+04 Hz\r\n"), std::string::npos);
  EXPECT_NE(report.find("  0.110E-01 -0.100E-02  A-MATRIX BEFORE LU FACT.\r\n"), std::string::npos);
  EXPECT_NE(report.find("  1   0.11E+02   0.11E-01 I, BETA, ETAINET\r\n"), std::string::npos);
  EXPECT_NE(report.find("   (AMATRIX INV)(MATRIX) PRODUCT"), std::string::npos);
}

TEST(powerflow_power_balance, ClosedFormEnergyRatio) {
  // Unequal modal densities: modal energies follow e2/e1 = eta21 / (eta2 + eta21),
  // total energies E2/E1 = eta12 / (eta2 + eta21) (eta_ab from a to b).
  const double n1 = 2, n2 = 0.5, eta1 = 0.02, eta2 = 0.005, eta12 = 0.001, eta21 = eta12 * n1 / n2;
  auto m = two_subsystems(n1, n2, eta1, eta2, eta12);
  std::string report;
  solve_power_balance(*m, report);
  double e1 = m->sub_modal_energy[1], e2 = m->sub_modal_energy[2];
  EXPECT_NEAR(e2 / e1, eta21 / (eta2 + eta21), 1e-6);
  EXPECT_NEAR((e2 * n2) / (e1 * n1), eta12 / (eta2 + eta21), 1e-6);
  // Power balance of subsystem 1: P = w (eta1 + eta12) E1 - w eta21 E2.
  double w = 2 * 3.1415927 * 1000;
  EXPECT_NEAR(w * ((eta1 + eta12) * e1 * n1 - eta21 * e2 * n2), 1.0, 1e-5);
}

TEST(powerflow_power_balance, SingularMatrixIsReportedNotFatal) {
  auto m = two_subsystems(1, 1, 0.01, 0.0, 0.0);
  m->clf[2][1] = 0;
  std::string report;
  solve_power_balance(*m, report);
  EXPECT_EQ(m->inversion_ok, 0);
  EXPECT_NE(report.find("LU decomposition FAILED, NO INVERSE POSSIBLE"), std::string::npos);
  EXPECT_NE(report.find("INVERSE FAILED, RESULTS INCORRECT"), std::string::npos);
  EXPECT_NE(report.find("   Infinity 1-NORM CONDITION NUMBER"), std::string::npos);
}

TEST(powerflow_power_balance, RefinementLeavesWellOverlappedModesAlone) {
  // Ten modes in a 10 Hz wide half-power band each: nothing for a refinement to
  // take from the pair, so three passes give the answer of one.
  auto one = two_subsystems(1, 1, 0.01, 0.01, 0.001);
  auto three = two_subsystems(1, 1, 0.01, 0.01, 0.001);
  three->n_iterations = 3;
  std::string report;
  solve_power_balance(*one, report);
  report.clear();
  solve_power_balance(*three, report);
  EXPECT_FLOAT_EQ(three->clf[1][2], 0.001f);
  for (int i : {1, 2}) EXPECT_NEAR(three->sub_modal_energy[i], one->sub_modal_energy[i], 1e-6 * one->sub_modal_energy[i]);
  size_t count = 0;
  for (size_t p = report.find("FREQUENCY = "); p != std::string::npos; p = report.find("FREQUENCY = ", p + 1)) ++count;
  EXPECT_EQ(count, 3u);
}

TEST(powerflow_power_balance, RefinementWeakensPairsOfLittleModalOverlap) {
  // Equal subsystems of eta 0.01 and clf 0.001: eta_net = 0.011 - 0.001^2 / 0.011 by
  // the inverse of the 2 x 2 balance, and n = 1 / (4 pi f eta_net) makes the two
  // overlaps f n eta_net add up to 1 / (2 pi): the factor is (1 + 1)^(-1/4) = 0.8409.
  const double eta_net = 0.011 - 0.001 * 0.001 / 0.011;
  const double n = 1 / (4 * 3.14159265358979 * 1000 * eta_net);
  auto m = two_subsystems(n, n, 0.01, 0.01, 0.001);
  m->n_iterations = 2;
  std::string report;
  solve_power_balance(*m, report);
  EXPECT_NEAR(m->clf[1][2], 0.001 * 0.8409, 2e-7);
  EXPECT_NEAR(m->clf[2][1], 0.001 * 0.8409, 2e-7);

  // Non-resonant paths keep their factor.
  auto nr = two_subsystems(n, n, 0.01, 0.01, 0.001);
  nr->n_iterations = 2;
  nr->nonresonant_path[1][2] = nr->nonresonant_path[2][1] = 1;
  solve_power_balance(*nr, report);
  EXPECT_FLOAT_EQ(nr->clf[1][2], 0.001f);
}

TEST(powerflow_power_balance, WhatLeavesOneSubsystemArrivesInTheOther) {
  // Factors that do not satisfy n1 eta12 = n2 eta21: the balance still dissipates
  // exactly the input power, each coupling carrying eta_ab w E_a from a to b.
  auto m = two_subsystems(1, 2, 0.01, 0.02, 0.003);
  m->clf[2][1] = 0.0005f;
  m->inpower = {0.7, 0.3};
  std::string report;
  solve_power_balance(*m, report);
  pftest::expect_energy_balance(*m);
  for (auto [n1, n2] : {std::pair{1.0, 1.0}, std::pair{2.0, 0.5}}) {
    auto r = two_subsystems(n1, n2, 0.02, 0.005, 0.001);
    solve_power_balance(*r, report);
    pftest::expect_energy_balance(*r);
  }
}

TEST(powerflow_power_balance, NoPassesWhenNotRequested) {
  for (auto [invert, iterations] : {std::pair{0, 1}, std::pair{1, 0}}) {
    auto m = two_subsystems(1, 1, 0.01, 0.01, 0.001);
    m->invert_flag = invert;
    m->n_iterations = iterations;
    std::string report;
    solve_power_balance(*m, report);
    EXPECT_TRUE(report.empty());
    EXPECT_EQ(m->sub_modal_energy[1], 0.0f);
    EXPECT_EQ(m->res_modes_in_band[1], 0.0f);
    EXPECT_EQ(m->inversion_ok, 0);
  }
}

TEST(powerflow_responses, BandEdgesOfOctaveAndThirdOctave) {
  Model m;
  m.n_subsystems = 1;
  m.band_freq = 1000;
  m.sub_modal_density[1] = 1;
  m.bandwidth = 0.7f;
  results_modes_in_band(m);
  EXPECT_NEAR(m.res_modes_in_band[1], 1414.2 - 707.1, 0.1);
  m.bandwidth = 0.23f;
  results_modes_in_band(m);
  EXPECT_NEAR(m.res_modes_in_band[1], 1122.5 - 890.9, 0.1);
}

TEST(powerflow_responses, LevelsFromEnergy) {
  Model m;
  m.n_subsystems = 2;
  m.medium_density = 1.2f;
  m.medium_sound_speed = 340;
  // A room of 100 m^3 with c = 340 m/s, rho = 1.2: <p^2> = c^2 rho E / V.
  m.sub_type[1] = 16;
  m.sub_long_speed[1] = 340;
  m.sub_density[1] = 1.2f;
  m.sub_volume[1] = 100;
  m.sub_modal_density[1] = 2;
  m.sub_modal_energy[1] = 0.5e-6f;  // E = 1e-6 J
  // A plate of 10 kg carrying 1e-4 J: <v^2> = 2E/M... here E/M in m^2/s^2.
  m.sub_type[2] = 9;
  m.sub_mass[2] = 10;
  m.sub_area[2] = 2;
  m.sub_modal_density[2] = 1;
  m.sub_modal_energy[2] = 1e-4f;
  m.sub_rad_maidanik[2] = 0.5f;
  response_quantities(m);
  double p2 = 340.0 * 340 * 1.2 * 1e-6 / 100;
  EXPECT_NEAR(m.res_msq_pressure[1], p2, 1e-9);
  EXPECT_NEAR(m.res_spl[1], 10 * std::log10(p2 / 4e-10), 1e-3);  // re 20 uPa exactly, not + 94
  EXPECT_NEAR(m.res_msq_velocity[2], 1e-5 * 1e6, 1e-3);
  EXPECT_NEAR(m.res_velocity_level[2], 10 * std::log10(1e-5 / 1e-18), 1e-3);  // re 1e-9 m/s
  EXPECT_NEAR(m.res_rad_power[4][2], 0.5 * 1e-5 * 2 * 1.2 * 340, 1e-9);
  EXPECT_EQ(m.res_msq_velocity[1], 0.0f);
  EXPECT_EQ(m.res_msq_pressure[2], 0.0f);
}
