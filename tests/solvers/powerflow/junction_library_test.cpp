// Junction types of the library against closed forms and worked cases.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

#include "junctions/junction.h"
#include "model.h"
#include "model_builder.h"
#include "direction_reference.h"

using namespace powerflow;

namespace {

constexpr double kW = 2 * 3.1415927 * 1000;

struct Net {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  Net(int n) {
    m->n_subsystems = n;
    m->band_freq = 1000;
    m->bandwidth = 0.23f;
    m->bandwidth_hz = 230;
    m->medium_density = 1.206f;
    m->medium_sound_speed = 343;
  }
  // A beam of rho A = 1 kg/m.
  void beam(int s, int type, double cl = 5000, double cb = 100, double n = 0.01) {
    m->sub_type[s] = type;
    m->sub_density[s] = 1000;
    m->sub_area[s] = 1e-3f;
    m->sub_modulus[s] = static_cast<float>(1000 * cl * cl);
    m->sub_long_speed[s] = static_cast<float>(cl);
    m->sub_bend_speed[s] = static_cast<float>(cb);
    m->sub_bend_wavenumber[s] = static_cast<float>(kW / cb);
    m->sub_modal_density[s] = static_cast<float>(n);
  }
  // A plate of 10 kg/m^2 and 10 m^2.
  void plate(int s, int type, double cl = 5000, double cb = 400, double n = 0.2) {
    m->sub_type[s] = type;
    m->sub_surface_mass[s] = 10;
    m->sub_density[s] = 1000;
    m->sub_thickness[s] = 0.01f;
    m->sub_area[s] = 10;
    m->sub_long_speed[s] = static_cast<float>(cl);
    m->sub_bend_speed[s] = static_cast<float>(cb);
    m->sub_bend_wavenumber[s] = static_cast<float>(kW / cb);
    m->sub_bend_stiffness[s] = static_cast<float>(10 * std::pow(cb * cb / kW, 2));  // cB^4 = w^2 D / m''
    m->sub_modal_density[s] = static_cast<float>(n);
  }
  int junction(int type, std::initializer_list<int> subs, double len = 0, int pinned = 0, double user = 0) {
    int j = ++m->n_junctions_read;
    m->n_junctions = j - 1;
    j = m->n_junctions;
    m->jn_type[j] = type;
    m->jn_group_count[j] = 1;
    m->jn_mass_or_length[j] = static_cast<float>(len);
    m->jn_pinned[j] = pinned;
    m->jn_gyration_radius[j] = 0;
    int p = 1;
    for (int s : subs) m->grp_sub[j][1][p++] = s;
    m->grp_flex_subsystem[j][1] = 0;
    m->grp_user_clf[j][1] = static_cast<float>(user);
    return j;
  }
  Model& run() {
    junction_loop(*m);
    return *m;
  }
  float tau(int a, int b) const { return m->trans_coeff[a][b]; }
};

}  // namespace


TEST(powerflow_junction_library, LineJunctionsTakeTheDirectionAverage) {
  // A diffuse field meets the line at every angle: the coupling takes
  // tau_bar = int tau(theta) cos theta dtheta, not tau(0). The corner of two like plates has
  // tau(theta) = cos^2(theta)/2 (ref::corner_tau), so 1/3 where the normal incidence gave 0.5;
  // plates of 10 and 40 kg/m2 (cB 400 and 800 m/s) by the same wave solution.
  EXPECT_NEAR(ref::mean_over_directions(kW / 400, [](double ky) { return ref::corner_tau(10, 400, 10, 400, ky); }),
              1.0 / 3, 1e-6);
  for (auto [m2_, cb2_] : {std::pair{10.0, 400.0}, std::pair{40.0, 800.0}}) {
    const double m2 = m2_, cb2 = cb2_;  // lambdas below capture them (not structured bindings)
    Net n(2);
    n.plate(1, 9);
    n.plate(2, 9, 5000, cb2);
    n.m->sub_surface_mass[2] = static_cast<float>(m2);
    n.m->sub_bend_stiffness[2] = static_cast<float>(m2 * std::pow(cb2 * cb2 / kW, 2));
    n.junction(22, {1, 2}, 2);
    Model& m = n.run();
    // the factor is taken from the faster plate, whose every direction reaches the other
    bool from2 = cb2 > 400;
    double want = from2 ? ref::mean_over_directions(kW / cb2, [&](double ky) { return ref::corner_tau(m2, cb2, 10, 400, ky); })
                        : ref::mean_over_directions(kW / 400, [&](double ky) { return ref::corner_tau(10, 400, m2, cb2, ky); });
    EXPECT_NEAR(n.tau(1, 2), want, 1e-4 * want) << m2;
    double cg = 2 * (from2 ? cb2 : 400);
    EXPECT_NEAR(from2 ? m.clf[2][1] : m.clf[1][2], want * cg * 2 / (3.14159265358979 * kW * 10), 1e-4 * m.clf[1][2]);
  }
}

TEST(powerflow_junction_library, EqualAxialBeamsTransmitEverything) {
  Net n(2);
  n.beam(1, 1);
  n.beam(2, 1);
  n.junction(1, {1, 2});
  Model& m = n.run();
  EXPECT_NEAR(n.tau(1, 2), 1.0, 1e-6);
  EXPECT_NEAR(m.clf[1][2], 1 / (kW * 0.01), 1e-6);
  EXPECT_EQ(m.grp_subtype[1][1], 1);

  // Bending beams: pinned keeps the force term 4v^2 / ((2v)^2 + (2v)^2) = 0.5;
  // rigid adds as much through the moment, 1.
  for (int pinned : {0, 1}) {
    Net b(2);
    b.beam(1, 5);
    b.beam(2, 5);
    b.junction(1, {1, 2}, 0, pinned);
    b.run();
    EXPECT_NEAR(b.tau(1, 2), pinned ? 0.5 : 1.0, 1e-6);
  }
}

TEST(powerflow_junction_library, EqualPlatesInLine) {
  // Rigidly in line the plate goes on: 1 at every angle. Pinned, a hinge: displacement and
  // shear force cross, no moment; 0.5 at normal incidence, and towards grazing incidence
  // (nu = 0 here) the wave hardly bends across the line and crosses whole, 0.786 over the
  // directions by the waves of both plates (ref::in_line; it was 1/3, cos^2(theta)/2, from an
  // edge impedance that fell to 0 at grazing incidence).
  const double hinge = ref::mean_over_directions(kW / 400, [](double ky) {
    return ref::in_line(10, 400, 0, 10, 400, 0, {true, 0, 0}, ky).first;
  });
  EXPECT_NEAR(hinge, 0.78595, 5e-5);
  for (auto [type, pinned, want] : {std::tuple{9, 0, 1.0}, std::tuple{9, 1, hinge}, std::tuple{7, 0, 1.0}}) {
    Net n(2);
    n.plate(1, type);
    n.plate(2, type);
    n.junction(21, {1, 2}, 2, pinned);
    Model& m = n.run();
    EXPECT_NEAR(n.tau(1, 2), want, 2e-6) << type << " " << pinned;
    EXPECT_EQ(m.grp_error_code[1][1], 0);
    // clf = tau c_g L / (pi w S), c_g = 2 cB for bending, cL in-plane.
    double cg = type == 9 ? 800 : 5000;
    EXPECT_NEAR(m.clf[1][2], want * cg * 2 / (3.1415927 * kW * 10), 2e-8);
  }
}

TEST(powerflow_junction_library, RigidMomentOnlyJunctionsOfIdenticalPlates) {
  // Between n like plates that meet only through the edge moment of a still line,
  // tau(theta) = (4 / n^2) Re Z^2 / |Z|^2 = (4 / n^2) cos^2(theta) / 2, and its mean over
  // the directions (4 / n^2) / 3: 1/3, 4/27 and 1/12 (at normal incidence 2 / n^2: 1/2,
  // 2/9 and 1/8).
  Net corner(2);
  corner.plate(1, 9);
  corner.plate(2, 9);
  corner.junction(22, {1, 2});
  corner.run();
  EXPECT_NEAR(corner.tau(1, 2), 1.0 / 3, 1e-6);

  Net tee(3);
  for (int s = 1; s <= 3; ++s) tee.plate(s, 9);
  tee.junction(23, {1, 2, 3});
  tee.run();
  EXPECT_NEAR(tee.tau(1, 2), 4.0 / 27, 1e-6);
  EXPECT_NEAR(tee.tau(2, 3), 4.0 / 27, 1e-6);

  Net cross(4);
  for (int s = 1; s <= 4; ++s) cross.plate(s, 9);
  cross.junction(24, {1, 2, 3, 4});
  cross.run();
  for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 4}, std::pair{2, 3}, std::pair{3, 4}})
    EXPECT_NEAR(cross.tau(a, b), 1.0 / 12, 1e-6);
}

TEST(powerflow_junction_library, DuctAreaChange) {
  for (auto [t1, a1, t2, a2, want] : {std::tuple{15, 0.1, 15, 0.1, 1.0}, std::tuple{15, 0.1, 15, 0.4, 4 * 0.04 / 0.25},
                                      std::tuple{14, 0.1, 15, 0.1, 8.0 / 9}}) {
    Net n(2);
    for (int s : {1, 2}) {
      n.m->sub_density[s] = 1.2f;
      n.m->sub_long_speed[s] = 343;
      n.m->sub_modal_density[s] = 0.02f;
    }
    n.m->sub_type[1] = t1;
    n.m->sub_area[1] = static_cast<float>(a1);
    n.m->sub_type[2] = t2;
    n.m->sub_area[2] = static_cast<float>(a2);
    n.junction(20, {1, 2});
    Model& m = n.run();
    EXPECT_NEAR(n.tau(1, 2), want, 1e-6);
    EXPECT_EQ(m.grp_subtype[1][1], t1 == 15 && t2 == 15 ? 1 : 2);
  }
}

TEST(powerflow_junction_library, WorkedCrossJunction) {
  for (int pinned : {1, 0}) {
    Net n(4);
    n.plate(1, 7);
    n.plate(3, 7);
    n.plate(2, 9);
    n.plate(4, 9);
    n.junction(24, {1, 2, 3, 4}, 2, pinned);
    Model& m = n.run();
    EXPECT_EQ(m.grp_subtype[1][1], 1);
    // Averaged over the directions of the faster side (the in-plane plates for 1-3 and the
    // pairs across, the bending plates for 2-4) with the edge impedances of ref; at normal
    // incidence these were 0.923, 0.0369 and 1.48e-3 (pinned) or 0.126.
    auto sides = [](double ky, ref::cd* z, ref::cd* mo) {
      for (int p : {1, 3}) z[p] = ref::in_plane(10, 5000, ky);
      for (int p : {2, 4}) z[p] = ref::free_force(10, 400, ky);
      for (int p = 1; p <= 4; ++p) mo[p] = ref::pinned_moment(10, 400, ky);
    };
    auto pair_tau = [&](int a, int b, double ky) {
      ref::cd z[5], mo[5];
      sides(ky, z, mo);
      double t = ref::share(z[a], z[b], z[1] + z[2] + z[3] + z[4]);
      if (a == 2 && b == 4 && !pinned) t += ref::share(mo[2], mo[4], mo[1] + mo[2] + mo[3] + mo[4]);
      return t;
    };
    const double kl = kW / 5000, kb = kW / 400;
    double t13 = ref::mean_over_directions(kl, [&](double ky) { return pair_tau(1, 3, ky); });
    double t12 = ref::mean_over_directions(kl, [&](double ky) { return pair_tau(1, 2, ky); });
    double t24 = ref::mean_over_directions(kb, [&](double ky) { return pair_tau(2, 4, ky); });
    EXPECT_NEAR(n.tau(1, 3), t13, 1e-4 * t13);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 4}, std::pair{2, 3}, std::pair{3, 4}})
      EXPECT_NEAR(n.tau(a, b), t12, 1e-4 * t12);
    EXPECT_NEAR(m.jn_moment_imp_re[1][2], 8.11, 5e-3);
    EXPECT_NEAR(n.tau(2, 4), t24, 1e-4 * t24);
  }
}

TEST(powerflow_junction_library, UserFactorsAreReturnedExactly) {
  const float eta = 0.0123f;
  for (int type : {1, 2, 5, 8, 9, 20, 21, 22, 40}) {
    Net n(2);
    if (type == 9) n.m->sub_type[2] = 13;
    n.beam(1, type == 21 || type == 22 ? 5 : 1);
    n.plate(2, 9);
    if (type == 21 || type == 22) n.plate(1, 9);
    if (type == 20) n.m->sub_type[1] = n.m->sub_type[2] = 15;
    n.junction(type, {1, 2}, 1, 0, eta);
    Model& m = n.run();
    EXPECT_EQ(m.clf[1][2], eta) << type;
  }
}

TEST(powerflow_junction_library, UserJunctionReverseFactors) {
  const double eta = 0.004;
  // Beam to plate: point reciprocity.
  Net a(2);
  a.beam(1, 5, 5000, 100, 0.05);
  a.plate(2, 9, 5000, 400, 0.2);
  a.junction(40, {1, 2}, 0, 0, eta);
  a.run();
  EXPECT_NEAR(a.m->clf[2][1], eta * 0.05 / 0.2, 1e-9);
  EXPECT_NEAR(a.tau(1, 2), eta * kW * 0.05, 1e-6);
  // Two bending plates of different speeds: n1 eta12 = n2 eta21 all the same.
  Net b(2);
  b.plate(1, 9, 5000, 400, 0.2);
  b.plate(2, 9, 5000, 200, 0.5);
  b.junction(40, {1, 2}, 2, 0, eta);
  b.run();
  EXPECT_NEAR(b.m->clf[2][1], eta * 0.2 / 0.5, 1e-9);
  // A plate and a room: no rule of its own, the reverse follows from the modal densities.
  Net c(2);
  c.plate(1, 9, 5000, 400, 0.2);
  c.m->sub_type[2] = 16;
  c.m->sub_modal_density[2] = 4;
  c.m->clf[2][1] = 99;  // a stale value must not survive
  c.junction(40, {1, 2}, 0, 0, eta);
  c.run();
  EXPECT_NEAR(c.m->clf[2][1], eta * 0.2 / 4, 1e-9);
}

TEST(powerflow_junction_library, EdgeBeamGroupsHaveTheirOwnSums) {
  // Type 8: the second of two identical case-a groups gives what it gives alone.
  Net alone(2);
  alone.beam(1, 1);
  alone.plate(2, 9);
  alone.junction(8, {1, 2});
  alone.run();

  Net two(3);
  two.beam(1, 1);
  two.beam(3, 1);
  two.plate(2, 9);
  int j = two.junction(8, {3, 2});
  two.m->jn_group_count[j] = 2;
  two.m->grp_sub[j][2][1] = 1;
  two.m->grp_sub[j][2][2] = 2;
  two.run();
  EXPECT_FLOAT_EQ(two.tau(1, 2), alone.tau(1, 2));
  EXPECT_FLOAT_EQ(two.tau(3, 2), alone.tau(1, 2));
  EXPECT_GT(alone.tau(1, 2), 0.0f);
}

TEST(powerflow_junction_library, InteriorBeamGroupsShareTheirPoint) {
  // Type 7: two case-a beams on one plate share one denominator, the plate once.
  Net n(3);
  n.beam(1, 1);
  n.beam(3, 1);
  n.plate(2, 9);
  int j = n.junction(7, {1, 2});
  n.m->jn_group_count[j] = 2;
  n.m->grp_sub[j][2][1] = 3;
  n.m->grp_sub[j][2][2] = 2;
  n.run();
  double zb = 1.0 * 5000, zp = 8 * std::sqrt(10 * double(n.m->sub_bend_stiffness[2]));
  double want = 4 * zb * zp / std::pow(2 * zb + zp, 2);
  EXPECT_NEAR(n.tau(1, 2), want, 1e-6);
  EXPECT_NEAR(n.tau(3, 2), want, 1e-6);

  // A user value between 1e-10 and 1.1e-10 counts as not given: the computed coefficient.
  Net u(3);
  u.beam(1, 1);
  u.beam(3, 1);
  u.plate(2, 9);
  j = u.junction(7, {1, 2}, 0, 0, 1.05e-10);
  u.m->trans_coeff[1][2] = 7;  // left from before the junction
  u.m->jn_group_count[j] = 2;
  u.m->grp_sub[j][2][1] = 3;
  u.m->grp_sub[j][2][2] = 2;
  u.run();
  EXPECT_NEAR(u.tau(1, 2), want, 1e-6);
}

TEST(powerflow_junction_library, PointConnectedPlatesOnALongLineAreReciprocal) {
  Net n(2);
  n.plate(1, 9, 5000, 400, 0.2);
  n.plate(2, 9, 5000, 400, 0.3);
  n.junction(11, {1, 2}, 5);  // longer than the 0.4 m bending wavelength
  Model& m = n.run();
  EXPECT_EQ(m.grp_point_count[1][1], 1);
  ASSERT_GT(m.clf[1][2], 0.0f);
  EXPECT_NEAR(m.clf[2][1], m.clf[1][2] * 0.2 / 0.3, 1e-9);

  Net short_line(2);
  short_line.plate(1, 9);
  short_line.plate(2, 9);
  short_line.junction(11, {1, 2}, 0.1);
  short_line.run();
  EXPECT_NEAR(short_line.tau(1, 2), 0.5, 1e-6);

  // Edges joined in line by their force, a hinge: 0.5 at normal incidence, 0.786 over the
  // directions by the waves of both plates (nu = 0; it was 1/3).
  Net in_line(3);
  in_line.plate(1, 9);
  in_line.plate(3, 9);
  in_line.junction(12, {1, 0, 3}, 1);
  in_line.run();
  EXPECT_NEAR(in_line.tau(1, 3), ref::mean_over_directions(kW / 400, [](double ky) {
    return ref::in_line(10, 400, 0, 10, 400, 0, {true, 0, 0}, ky).first;
  }), 2e-6);
}

TEST(powerflow_junction_library, FourBeamsAllBending) {
  Net n(4);
  for (int s = 1; s <= 4; ++s) n.beam(s, 5);
  n.junction(4, {1, 2, 3, 4});
  Model& m = n.run();
  EXPECT_EQ(m.grp_subtype[1][1], 3);
  EXPECT_NEAR(n.tau(1, 3), n.tau(2, 4), 1e-7);
  // Perpendicular pairs through the moment alone: 4R^2 / ((4R)^2 + (4R)^2).
  EXPECT_NEAR(n.tau(1, 2), 1.0 / 8, 1e-6);

  Net p(4);
  for (int s = 1; s <= 4; ++s) p.beam(s, 5);
  p.junction(4, {1, 2, 3, 4}, 0, 1);
  p.run();
  EXPECT_EQ(p.tau(1, 2), 0.0f);
  EXPECT_GT(p.tau(1, 3), 0.0f);

  Net u(4);
  for (int s = 1; s <= 4; ++s) u.beam(s, 5);
  u.junction(4, {1, 2, 3, 4}, 0, 1, 0.01);
  u.run();
  EXPECT_EQ(u.m->grp_error_code[1][1], kGrpPinnedUser);
  EXPECT_EQ(u.tau(1, 3), 0.0f);
  EXPECT_EQ(u.m->clf[1][4], 0.0f);
}

TEST(powerflow_junction_library, PinnedCornerOfBendingBeamsAndMissingBeamDimension) {
  Net n(2);
  n.beam(1, 5);
  n.beam(2, 5);
  n.junction(2, {1, 2}, 0, 1);
  n.run();
  EXPECT_EQ(n.tau(1, 2), 0.0f);
  EXPECT_EQ(n.m->clf[1][2], 0.0f);

  float taus[2];
  for (int k = 0; k < 2; ++k) {
    Net b(2);
    b.beam(1, 1);
    b.plate(2, 7);
    b.m->sub_skin_surface_mass[2] = 0;
    int j = b.junction(5, {1, 2});
    b.m->grp_beam_dimension[j][1] = k == 0 ? 0.0f : 0.01f;
    b.run();
    taus[k] = b.tau(1, 2);
    EXPECT_EQ(b.m->grp_error_code[j][1], k == 0 ? kGrpBeamDimension : 0);
    EXPECT_FLOAT_EQ(b.m->grp_beam_dimension[j][1], 0.01f);
  }
  EXPECT_EQ(taus[0], taus[1]);
}

TEST(powerflow_junction_library, PartitionsAndDoubleWalls) {
  // Type 33, method 1 above half the critical frequency: the mass law.
  Net n(3);
  for (int s : {1, 3}) {
    n.m->sub_type[s] = 16;
    n.m->sub_density[s] = 1.2f;
    n.m->sub_long_speed[s] = 343;
    n.m->sub_volume[s] = 50;
    n.m->sub_modal_density[s] = 5;
  }
  n.plate(2, 9);
  n.m->sub_crit_freq[2] = 1500;
  n.m->sub_first_mode_freq[2] = 20;
  n.m->jn_clf_method[1] = 1;
  n.junction(33, {1, 2, 3});
  n.m->jn_clf_method[1] = 1;
  Model& m = n.run();
  double x = 3.1415927 * 1000 * 10 / (1.2 * 343);
  double tau = 3.1415927 / (x * x + 1);
  EXPECT_NEAR(n.tau(1, 3), tau, tau * 1e-5);
  EXPECT_NEAR(m.clf[1][3], tau * 10 * 343 / (8 * 3.1415927 * 1000 * 50), 1e-12);
  EXPECT_EQ(m.nonresonant_path[1][3], 1);

  // Type 36 as the first junction, or not after a type 35.
  Net d(5);
  d.m->sub_type[1] = d.m->sub_type[5] = 16;
  d.m->sub_type[3] = 17;
  d.plate(2, 9);
  d.plate(4, 9);
  d.junction(36, {1, 2, 3, 4, 5});
  d.junction(36, {1, 2, 3, 4, 5});
  d.run();
  EXPECT_EQ(d.m->grp_error_code[1][1], kGrpType36First);
  EXPECT_EQ(d.m->grp_error_code[2][1], kGrpType36Order);
}

TEST(powerflow_junction_library, CylinderImpedanceInterpolation) {
  // x = 1.5: Z_low + (9/14)(Z_high - Z_low); Z_high = 2.3 rho cL h^2, Z_low = Z_high sqrt(1/x) / 0.66.
  Net n(2);
  n.beam(1, 1, 5000);
  n.m->sub_type[2] = 13;
  n.m->sub_density[2] = 7800;
  n.m->sub_long_speed[2] = 5000;
  n.m->sub_thickness[2] = 0.003f;
  n.m->sub_radius[2] = 0.5f;
  n.m->sub_ring_ratio[2] = 1.5f;
  n.m->sub_modal_density[2] = 0.1f;
  n.junction(9, {1, 2});
  n.run();
  double zh = 2.3 * 7800 * 5000 * 0.003 * 0.003, zl = zh * std::sqrt(1 / 1.5) / 0.66;
  EXPECT_NEAR(n.m->jn_force_imp_re[1][2], zl + 9.0 / 14 * (zh - zl), 1e-3);
}

TEST(powerflow_junction_library, LineCouplingOfADiffuseBendingField) {
  // A diffuse field of energy density e on plate 1 carries e c_g / (2 pi) per radian
  // of direction; the line receives the normal component, e c_g / pi per metre in
  // all. With tau the share that crosses, eta12 w e S = tau e c_g L / pi. Summed here
  // over directions, for two equal bending plates rigidly in line (tau = 1).
  Net n(2);
  n.plate(1, 9);
  n.plate(2, 9);
  n.junction(21, {1, 2}, 2);
  Model& m = n.run();
  ASSERT_NEAR(n.tau(1, 2), 1.0, 1e-6);
  const double cg = 2 * 400.0, L = 2, S = 10, pi = 3.14159265358979;
  double flux = 0;
  const int steps = 100000;
  for (int k = 0; k < steps; ++k) {
    double phi = -pi / 2 + (k + 0.5) * pi / steps;
    flux += cg / (2 * pi) * std::cos(phi) * (pi / steps);
  }
  EXPECT_NEAR(m.clf[1][2], 1.0 * flux * L / (kW * S), 1e-9);
  // The same in the form of EN 12354-1 with the plate's critical frequency,
  // c0 L tau / (pi^2 S sqrt(f fc)): cB = c0 sqrt(f / fc) = 400 m/s at 1 kHz in air of
  // 343 m/s puts fc at 735.3 Hz, and eta = 8.106e-3.
  const double fc = 343.0 * 343.0 * 1000 / (400.0 * 400.0);
  EXPECT_NEAR(m.clf[1][2], 343 * L / (pi * pi * S * std::sqrt(1000 * fc)), 1e-8);
  EXPECT_NEAR(m.clf[1][2], 8.106e-3, 5e-7);
}

TEST(powerflow_junction_library, SteelStiffenerOnASteelPlate) {
  // A 50 mm x 100 mm steel beam along 2 m of a 5 mm steel plate of 4 m^2, 1 kHz.
  using pftest::Sub;
  std::map<int, double> beam = {{6, 7800}, {7, 2e11}, {8, 0.3}, {10, 0.05 * 0.1 * 0.1 * 0.1 / 12}, {13, 0.005},
                                {11, 2}, {19, 1}, {30, 0.01}};
  std::map<int, double> plate = {{6, 7800}, {7, 2e11}, {8, 0.3}, {12, 0.005}, {13, 4}, {11, 8}, {29, 1},
                                 {19, 1}, {30, 0.01}, {25, 1}, {33, 1}, {34, 0.01}};
  pftest::Junction j{10, 2, 0, 0, {}};
  pftest::Group g;
  g.s[0] = 1;
  g.s[1] = 2;
  j.groups.push_back(g);
  pftest::TempDir dir;
  pftest::write_model(dir, pftest::subsystem_file(1000, {{5, beam}, {9, plate}}), pftest::junction_file({j}),
                      pftest::options_file(1000, 0.23));
  auto m = pftest::solve_files(dir);
  // The plate's field meets the beam along 2 m: tau c_g L / (pi w S) with the plate's
  // bending speed and area, the beam (a line mass of w rho A) taking
  // tau = 4 w rho A Re Z / |Z + j w rho A|^2.
  // Averaged over the directions of the plate's field with the line impedance
  // (2 D / w) kx kappa (kappa + j kx) of a plate going on on both sides (2 m'' cB (1 + j) at
  // normal incidence).
  const double w = 2 * 3.14159265358979 * 1000, cb = m->sub_bend_speed[2];
  const double X = w * 7800 * 0.005;
  const double tau = ref::mean_over_directions(w / cb, [&](double ky) {
    ref::cd Z = ref::infinite_force(7800 * 0.005, cb, ky);
    return 4 * X * Z.real() / std::norm(Z + ref::cd(0, X));
  });
  const double eta_pb = tau * 2 * cb * 2 / (3.14159265358979 * w * 4);
  EXPECT_NEAR(m->clf[2][1], eta_pb, 1e-5 * eta_pb);
  EXPECT_NEAR(m->clf[1][2], eta_pb * m->sub_modal_density[2] / m->sub_modal_density[1], 1e-4 * m->clf[1][2]);
  EXPECT_LT(m->clf[1][2], 1.0f);
  EXPECT_GT(m->clf[1][2], 0.01f);
  pftest::expect_energy_balance(*m);
  pftest::expect_reciprocity(*m);
}

namespace {

// Room 1 of 60 m^3 driven with 90 dB of sound power, a 3 mm steel wall of 10 m^2,
// room 3 of 80 m^3; user factors couple them as (first, second, factor).
std::unique_ptr<Model> room_wall_room(const std::vector<std::tuple<int, int, double>>& couplings) {
  std::map<int, double> room = {{6, 1.206}, {7, 343}, {8, 0.1}, {13, 94}, {11, 30}, {21, 60}, {19, 1}, {30, 0.01}};
  std::map<int, double> receiving = room;
  receiving[21] = 80;
  receiving[13] = 112;
  room[25] = 8;
  room[33] = 90;
  std::map<int, double> wall = {{6, 7800}, {7, 2.07e11}, {8, 0.3}, {12, 0.003}, {13, 10}, {11, 13}, {29, 2.5},
                                {19, 1}, {30, 0.01}};
  std::vector<pftest::Junction> js;
  for (auto [a, b, eta] : couplings) {
    pftest::Group g;
    g.s[0] = a;
    g.s[1] = b;
    g.user_clf = eta;
    js.push_back({40, 0, 0, 0, {g}});
  }
  pftest::TempDir dir;
  pftest::write_model(dir, pftest::subsystem_file(500, {{16, room}, {9, wall}, {16, receiving}}),
                      pftest::junction_file(js), pftest::options_file(500, 0.23));
  return pftest::solve_files(dir);
}

}  // namespace

TEST(powerflow_junction_library, UserCouplingDoesNotDependOnTheSideItWasEnteredFrom) {
  // The same room-wall-room chain, its couplings given from the rooms to the wall
  // and then from the wall to the rooms (eta_wall,room = n_room eta_room,wall / n_wall).
  auto a = room_wall_room({{1, 2, 2e-4}, {3, 2, 1.5e-4}});
  const double n1 = a->sub_modal_density[1], n2 = a->sub_modal_density[2], n3 = a->sub_modal_density[3];
  auto b = room_wall_room({{2, 1, 2e-4 * n1 / n2}, {2, 3, 1.5e-4 * n3 / n2}});
  for (Model* m : {a.get(), b.get()}) {
    pftest::expect_energy_balance(*m);
    pftest::expect_reciprocity(*m);
  }
  for (int s = 1; s <= 3; ++s) EXPECT_NEAR(a->sub_modal_energy[s], b->sub_modal_energy[s], 1e-5 * a->sub_modal_energy[s]);
  EXPECT_NEAR(a->res_spl[3], b->res_spl[3], 0.01);
}

TEST(powerflow_junction_library, UserCoupledPlatesOfDifferentThicknessKeepTheBalance) {
  // Steel plates of 2, 4 and 2 mm in a chain of user factors, the middle one driven.
  std::map<int, double> plate = {{6, 7800}, {7, 2.07e11}, {8, 0.3}, {13, 2}, {11, 6}, {29, 2}, {19, 1}, {30, 0.01}};
  auto thick = [&](double h, bool driven) {
    auto p = plate;
    p[12] = h;
    if (driven) p[25] = 1, p[33] = 1, p[34] = 0.01;
    return p;
  };
  std::vector<pftest::Junction> js;
  for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 3}}) {
    pftest::Group g;
    g.s[0] = a;
    g.s[1] = b;
    g.user_clf = 0.005;
    js.push_back({40, 1.5, 0, 0, {g}});
  }
  pftest::TempDir dir;
  pftest::write_model(dir, pftest::subsystem_file(1000, {{9, thick(0.002, false)}, {9, thick(0.004, true)}, {9, thick(0.002, false)}}),
                      pftest::junction_file(js), pftest::options_file(1000, 0.23));
  auto m = pftest::solve_files(dir);
  pftest::expect_energy_balance(*m);
  pftest::expect_reciprocity(*m);
  EXPECT_FLOAT_EQ(m->clf[1][2], 0.005f);
  EXPECT_FLOAT_EQ(m->clf[2][3], 0.005f);
}
