// Junction loop, point junction of three beams and line junction of three plates.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "junctions/junction.h"
#include "direction_reference.h"
#include "model.h"
#include "outputs.h"

using namespace powerflow;

namespace {

constexpr double kW = 2 * 3.1415927 * 1000;

// Three plates of the worked T-junction: 1 and 3 in-plane (m'' 10, cL 5000),
// 2 bending (m'' 10, cB 400), all 10 m^2, line 2 m long, 1 kHz.
std::unique_ptr<Model> t_junction() {
  auto m = std::make_unique<Model>();
  m->n_subsystems = 3;
  m->band_freq = 1000;
  for (int s = 1; s <= 3; ++s) {
    m->sub_surface_mass[s] = 10;
    m->sub_area[s] = 10;
    m->sub_modal_density[s] = 0.5f;
  }
  m->sub_type[1] = m->sub_type[3] = 7;
  m->sub_long_speed[1] = m->sub_long_speed[3] = 5000;
  m->sub_type[2] = 9;
  m->sub_bend_speed[2] = 400;
  m->sub_long_speed[2] = 5000;
  m->n_junctions = 1;
  m->jn_type[1] = 23;
  m->jn_group_count[1] = 1;
  m->jn_mass_or_length[1] = 2;
  m->grp_sub[1][1][1] = 1;
  m->grp_sub[1][1][2] = 2;
  m->grp_sub[1][1][3] = 3;
  m->grp_flex_subsystem[1][1] = 0;
  return m;
}

// Three beams of one kind (type t) with rho A = 1 and the given speeds.
std::unique_ptr<Model> three_beams(int t1, int t2, double cl, double cb) {
  auto m = std::make_unique<Model>();
  m->n_subsystems = 3;
  m->band_freq = 1000;
  int types[4] = {0, t1, t2, t1};
  for (int s = 1; s <= 3; ++s) {
    m->sub_type[s] = types[s];
    m->sub_density[s] = 1000;
    m->sub_area[s] = 1e-3f;
    m->sub_modulus[s] = static_cast<float>(1000 * cl * cl);
    m->sub_long_speed[s] = (types[s] <= 2) ? static_cast<float>(cl) : 0.0f;
    m->sub_bend_speed[s] = static_cast<float>(cb);
    m->sub_modal_density[s] = s == 2 ? 0.02f : 0.01f;
  }
  m->n_junctions = 1;
  m->jn_type[1] = 3;
  m->jn_group_count[1] = 1;
  for (int p = 1; p <= 3; ++p) m->grp_sub[1][1][p] = p;
  m->grp_flex_subsystem[1][1] = 0;
  return m;
}

}  // namespace

TEST(powerflow_line_junction, WorkedTJunction) {
  auto m = t_junction();
  m->sub_modal_density[2] = 2.0f;
  junction_loop(*m);
  // Over the directions of the in-plane plates' field (the faster side of every pair),
  // tau = 4 Re Za Re Zb / |Z1 + Z2 + Z3|^2 with the oblique edge impedances of ref (at normal
  // incidence 0.961 and 0.0384).
  auto t = [](int a, int b) {
    return ref::mean_over_directions(kW / 5000, [&](double ky) {
      ref::cd z[4] = {0, ref::in_plane(10, 5000, ky), ref::free_force(10, 400, ky), ref::in_plane(10, 5000, ky)};
      return ref::share(z[a], z[b], z[1] + z[2] + z[3]);
    });
  };
  const double t13 = t(1, 3), t12 = t(1, 2);
  EXPECT_NEAR(m->trans_coeff[1][3], t13, 1e-4 * t13);
  EXPECT_NEAR(m->trans_coeff[1][2], t12, 1e-4 * t12);
  EXPECT_NEAR(m->trans_coeff[2][3], t12, 1e-4 * t12);
  EXPECT_EQ(m->trans_coeff[3][1], m->trans_coeff[1][3]);
  // tau c_g L / (pi w S) from the in-plane plates, whose waves meet the line at
  // every angle; the bending plate's factor back follows from the modal densities,
  // 0.5 / 2 of it (at normal incidence 4.867e-2 and 1.947e-3).
  const double rule = 5000.0 * 2 / (3.1415927 * kW * 10);
  EXPECT_NEAR(m->clf[1][3], t13 * rule, 1e-4 * t13 * rule);
  EXPECT_NEAR(m->clf[1][2], t12 * rule, 1e-4 * t12 * rule);
  EXPECT_NEAR(m->clf[2][1], t12 * rule * 0.5 / 2, 1e-4 * t12 * rule);
  EXPECT_FLOAT_EQ(m->sub_group_speed[1], 5000);
  EXPECT_FLOAT_EQ(m->sub_group_speed[2], 800);
  EXPECT_EQ(m->grp_subtype[1][1], 1);
  EXPECT_EQ(m->grp_result_type[1][1], 23);
  EXPECT_EQ(m->grp_error_code[1][1], 0);
}

TEST(powerflow_line_junction, UserClfFixesPairOneThree) {
  auto m = t_junction();
  m->grp_user_clf[1][1] = 0.01f;
  junction_loop(*m);
  EXPECT_NEAR(m->clf[1][3], 0.01, 1e-7);
  // Case a: tau(1,2) = tau_u Re Z2 / Re Z3, tau(2,3) = tau(1,2) Re Z3 / Re Z1.
  double tau_u = m->trans_coeff[1][3];
  EXPECT_NEAR(m->trans_coeff[1][2], tau_u * 2e3 / 5e4, 1e-7);
  EXPECT_NEAR(m->trans_coeff[2][3], m->trans_coeff[1][2], 1e-7);
  EXPECT_EQ(m->jn_force_imp_sum_re[1], 0.0f);

  auto edge = t_junction();
  edge->grp_user_clf[1][1] = 1.1e-10f;  // counts as not given
  junction_loop(*edge);
  auto computed = t_junction();
  junction_loop(*computed);
  EXPECT_EQ(edge->clf[1][3], computed->clf[1][3]);
  EXPECT_GT(edge->clf[1][3], 0.04f);
}

TEST(powerflow_line_junction, IdenticalBendingPlatesAreReciprocalAndPinnedDropsMoments) {
  for (int pinned : {0, 1}) {
    auto m = t_junction();
    for (int s = 1; s <= 3; ++s) {
      m->sub_type[s] = 9;
      m->sub_bend_speed[s] = 400;
      m->sub_bend_wavenumber[s] = static_cast<float>(kW / 400);
      m->sub_modal_density[s] = static_cast<float>(10 * kW / (2 * 400.0 * 400.0));
    }
    m->jn_pinned[1] = pinned;
    junction_loop(*m);
    EXPECT_EQ(m->grp_subtype[1][1], 3);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
      EXPECT_NEAR(m->sub_modal_density[a] * m->clf[a][b], m->sub_modal_density[b] * m->clf[b][a],
                  1e-6 * m->sub_modal_density[a] * m->clf[a][b] + 1e-12);
    if (pinned) {
      EXPECT_EQ(m->trans_coeff[1][2], 0.0f);
      EXPECT_EQ(m->trans_coeff[2][3], 0.0f);
      // Only the force term, 4 Re Z1 Re Z3 / |Z1 + Z2 + Z3|^2 with the bending edges 1 and 3
      // and the in-plane edge 2 (m'' cL at normal incidence, where this was 5.46e-3),
      // averaged over the directions of the bending field.
      double want = ref::mean_over_directions(kW / 400, [](double ky) {
        ref::cd z = ref::free_force(10, 400, ky), z2 = ref::in_plane(10, 5000, ky);
        return ref::share(z, z, 2.0 * z + z2);
      });
      EXPECT_NEAR(m->trans_coeff[1][3], want, 1e-4 * want);
    } else {
      EXPECT_GT(m->trans_coeff[1][2], 0.0f);
    }
  }
}

TEST(powerflow_point_junction, InLineAxialBeamsWithBendingBranch) {
  // Case a: tau(1,3) = 4 Z^2 / ((2Z + Y)^2 + Y^2), Z = rho A cL, Y = 0.5 rho A cB.
  auto m = three_beams(1, 5, 5000, 100);
  junction_loop(*m);
  double Z = 1.0 * 5000, Y = 0.5 * 100;
  EXPECT_NEAR(m->trans_coeff[1][3], 4 * Z * Z / ((2 * Z + Y) * (2 * Z + Y) + Y * Y), 1e-6);
  EXPECT_EQ(m->grp_subtype[1][1], 1);
  EXPECT_EQ(m->grp_error_code[1][1], 0);
  // Conversion and reciprocity.
  EXPECT_NEAR(m->clf[1][3], m->trans_coeff[1][3] / (kW * 0.01), 1e-7);
  for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
    EXPECT_NEAR(m->sub_modal_density[a] * m->clf[a][b], m->sub_modal_density[b] * m->clf[b][a], 1e-9);
}

TEST(powerflow_point_junction, AddedMassAndPinnedJoint) {
  auto light = three_beams(5, 5, 5000, 100);
  junction_loop(*light);
  EXPECT_EQ(light->grp_subtype[1][1], 3);
  EXPECT_GT(light->trans_coeff[1][2], 0.0f);

  auto heavy = three_beams(5, 5, 5000, 100);
  heavy->jn_mass_or_length[1] = 1e4;
  heavy->jn_gyration_radius[1] = 1;
  junction_loop(*heavy);
  EXPECT_LT(heavy->trans_coeff[1][3], 1e-3 * light->trans_coeff[1][3]);
  EXPECT_LT(heavy->trans_coeff[1][2], 1e-3 * light->trans_coeff[1][2]);

  auto pinned = three_beams(5, 5, 5000, 100);
  pinned->jn_pinned[1] = 1;
  pinned->grp_user_clf[1][1] = 0.002f;
  junction_loop(*pinned);
  EXPECT_EQ(pinned->trans_coeff[1][2], 0.0f);
  EXPECT_EQ(pinned->trans_coeff[2][3], 0.0f);
  EXPECT_NEAR(pinned->clf[1][3], 0.002, 1e-8);
}

TEST(powerflow_point_junction, FlexibleConnectorThresholdAndPosition) {
  auto base = three_beams(1, 5, 5000, 100);
  junction_loop(*base);
  for (auto [k, at, changes] : {std::tuple{1e-5, 2, false}, std::tuple{10.0, 4, false}, std::tuple{10.0, 2, true}}) {
    auto m = three_beams(1, 5, 5000, 100);
    m->grp_lin_stiffness[1][1] = static_cast<float>(k);
    m->grp_flex_subsystem[1][1] = at;
    junction_loop(*m);
    if (changes) {
      // A soft spring decouples the branch: tau(1,2) drops, tau(1,3) rises.
      EXPECT_LT(m->trans_coeff[1][2], base->trans_coeff[1][2]);
      EXPECT_GT(m->trans_coeff[1][3], base->trans_coeff[1][3]);
    } else {
      EXPECT_EQ(m->trans_coeff[1][2], base->trans_coeff[1][2]);
    }
  }
}

TEST(powerflow_point_junction, WrongKindsAreFlaggedAndStillComputed) {
  auto m = three_beams(1, 1, 5000, 100);  // both axial
  junction_loop(*m);
  EXPECT_EQ(m->grp_error_code[1][1], kGrpWrongSubsystem);
  EXPECT_EQ(m->grp_subtype[1][1], 1);
  EXPECT_GT(m->trans_coeff[1][3], 0.0f);

  auto t = three_beams(5, 3, 5000, 100);  // torsional branch: no case applies
  junction_loop(*t);
  EXPECT_EQ(t->grp_error_code[1][1], kGrpWrongSubsystem);
  EXPECT_EQ(t->trans_coeff[1][3], 0.0f);
}

TEST(powerflow_junction_loop, OutOfRangeSubsystemsAndUnknownTypes) {
  auto m = three_beams(1, 5, 5000, 100);
  m->n_junctions = 2;
  m->grp_sub[1][1][3] = 7;  // not a subsystem of the model
  m->jn_type[2] = 13;       // no such junction type
  m->jn_group_count[2] = 1;
  m->grp_sub[2][1][1] = 1;
  m->grp_sub[2][1][2] = 2;
  junction_loop(*m);
  EXPECT_EQ(m->grp_error_code[1][1], kGrpWrongSubsystem);
  for (int a = 1; a <= 3; ++a)
    for (int b = 1; b <= 3; ++b) EXPECT_EQ(m->clf[a][b], 0.0f);
  EXPECT_EQ(m->grp_error_code[2][1], 0);
}

TEST(powerflow_junction_results, DuplicatePairsAreMarked) {
  auto m = t_junction();
  m->n_junctions = 2;
  m->jn_type[2] = 23;
  m->jn_group_count[2] = 1;
  m->jn_mass_or_length[2] = 2;
  // The pair (2, 3) again, at positions 3 and 2 of the later group.
  m->grp_sub[2][1][1] = 1;
  m->grp_sub[2][1][2] = 3;
  m->grp_sub[2][1][3] = 2;
  junction_loop(*m);
  junction_results_first_pass(*m);
  EXPECT_EQ(m->grp_error_code[1][1], 0);
  EXPECT_EQ(m->grp_error_code[2][1], kGrpDuplicate);
}

TEST(powerflow_junction_results, PlateToRoomShowsTheRadiationEfficiencyItUses) {
  // Above coincidence a plate radiates with sigma above 1 (here 1.21, entered for the
  // forced response): the coupling rho c sigma / (w m'') uses it, and the TAU column of the
  // plate-to-room junction, which is that sigma, shows it (it was held at 0.999).
  auto m = std::make_unique<Model>();
  m->n_subsystems = 2;
  m->band_freq = 8000;
  m->sub_type[1] = 16;  // room
  m->sub_density[1] = 1.206f;
  m->sub_long_speed[1] = 343;
  m->sub_volume[1] = 50;
  m->sub_type[2] = 9;  // plate
  m->sub_surface_mass[2] = 23.4f;
  m->sub_area[2] = 10;
  m->sub_forced_rad_method[2] = 4;
  m->sub_user_forced_rad_eff[2] = 1.21f;
  m->sub_modal_density[1] = 1;
  m->sub_modal_density[2] = 0.1f;
  m->n_junctions = 1;
  m->jn_type[1] = 31;
  m->jn_group_count[1] = 1;
  m->grp_sub[1][1][1] = 1;
  m->grp_sub[1][1][2] = 2;
  junction_loop(*m);
  const double w = 2 * 3.1415927 * 8000;
  EXPECT_NEAR(m->clf[2][1], 1.206 * 343 * 1.21 / (w * 23.4), 1e-6 * m->clf[2][1]);
  junction_results_first_pass(*m);
  Outputs o;
  junction_results_second_pass(*m, o);
  EXPECT_NE(o.junction_results.find("0.121E+01"), std::string::npos) << o.junction_results;
  EXPECT_EQ(o.junction_results.find("0.999E+00"), std::string::npos) << o.junction_results;
}
