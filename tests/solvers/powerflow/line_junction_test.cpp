// Line junctions of plates against wave solutions of their joints, equal and unequal plates,
// with connectors, and the direction the junction table reports.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "direction_reference.h"
#include "junctions/junction.h"
#include "junctions/line_rules.h"
#include "model.h"
#include "model_builder.h"
#include "outputs.h"

using namespace powerflow;

namespace {

constexpr double kW = ref::kW;
constexpr double kPiF = 3.1415927;  // the solver's pi

// Plates of the given m'' (kg/m2) and cB (m/s) at 1 kHz, cL 5000 m/s, 10 m2, Poisson's ratio nu;
// one junction of `type` over positions 1.. of `subs`, line 2 m long.
struct Plates {
  std::unique_ptr<Model> m = std::make_unique<Model>();
  explicit Plates(const std::vector<ref::Plate>& p, double nu = 0, int type = 9) {
    m->n_subsystems = static_cast<int>(p.size());
    m->band_freq = 1000;
    for (int s = 1; s <= m->n_subsystems; ++s) {
      const ref::Plate& q = p[s - 1];
      m->sub_type[s] = type;
      m->sub_surface_mass[s] = static_cast<float>(q.mpp);
      m->sub_area[s] = 10;
      m->sub_long_speed[s] = 5000;
      m->sub_bend_speed[s] = static_cast<float>(q.cb);
      m->sub_poisson[s] = static_cast<float>(nu);
      // bending modes per Hz, S k / c_g = S w / (2 cB^2)
      m->sub_modal_density[s] = q.cb > 0 ? static_cast<float>(10 * kW / (2 * q.cb * q.cb)) : 0.0f;
    }
  }
  Model& join(int type, std::initializer_list<int> subs, int pinned = 0, int flex = 0, double k = 0, double kr = 0) {
    m->n_junctions = 1;
    m->jn_type[1] = type;
    m->jn_group_count[1] = 1;
    m->jn_mass_or_length[1] = 2;
    m->jn_pinned[1] = pinned;
    int p = 1;
    for (int s : subs) m->grp_sub[1][1][p++] = s;
    m->grp_flex_subsystem[1][1] = flex;
    m->grp_lin_stiffness[1][1] = static_cast<float>(k);
    m->grp_rot_stiffness[1][1] = static_cast<float>(kr);
    junction_loop(*m);
    return *m;
  }
  double tau(int a, int b) const { return m->trans_coeff[a][b]; }
};

// The mean over the directions of plate `from`'s field of the share that reaches plate `to`
// of a line that turns but does not move (indices into p from 0).
double still_line_mean(const std::vector<ref::Plate>& p, int from, int to) {
  return ref::mean_over_directions(kW / p[from].cb, [&](double ky) { return ref::still_line_shares(p, from, ky)[to]; });
}

// The faster of two plates (the first on a tie): the junction's coefficient is the mean over
// its directions.
int faster(const std::vector<ref::Plate>& p, int a, int b) { return p[b].cb > p[a].cb ? b : a; }

double in_line_mean(double m1, double cb1, double nu1, double m2, double cb2, double nu2, ref::Joint jt) {
  return ref::mean_over_directions(kW / cb1, [&](double ky) { return ref::in_line(m1, cb1, nu1, m2, cb2, nu2, jt, ky).first; });
}

}  // namespace

TEST(powerflow_line_junctions, StillLineOfEqualPlatesGivesEveryPairTheSameShare) {
  // A line that turns but does not move passes a bending wave on by the edge moments alone:
  // between n like plates tau(theta) = 2 cos^2(theta) / n^2 to each other plate (2/9 in a T and
  // 1/8 in a cross at normal incidence), 4 / (3 n^2) over the directions: 4/27 = 0.148 to every
  // plate of a T and 1/12 of a cross, the through pairs too (they had 0.184 and more, with a
  // force share on top).
  const ref::Plate like{10, 400};
  for (int n : {3, 4}) {
    std::vector<ref::Plate> p(n, like);
    EXPECT_NEAR(still_line_mean(p, 0, 2), 4.0 / (3 * n * n), 1e-6);
    EXPECT_NEAR(ref::still_line_shares(p, 0, 0)[1], 2.0 / (n * n), 1e-12);
    Plates j(p);
    if (n == 3) j.join(23, {1, 2, 3});
    else j.join(24, {1, 2, 3, 4});
    for (int a = 1; a <= n; ++a)
      for (int b = a + 1; b <= n; ++b) EXPECT_NEAR(j.tau(a, b), 4.0 / (3 * n * n), 1e-6) << n << " " << a << b;
  }
  // A user factor from 1 to 4 of the cross sets tau(1, 4) and keeps the pairs' ratios, which
  // between like plates are 1 for the through pairs too (they came out 1 + Mo / F times larger).
  Plates u(std::vector<ref::Plate>(4, like));
  u.m->grp_user_clf[1][1] = 0.004f;
  u.join(24, {1, 2, 3, 4});
  const double tau_u = 0.004 * kPiF * kW * 10 / (800 * 2);
  for (auto [a, b] : {std::pair{1, 4}, std::pair{1, 3}, std::pair{2, 4}, std::pair{1, 2}})
    EXPECT_NEAR(u.tau(a, b), tau_u, 1e-6) << a << b;
}

TEST(powerflow_line_junctions, StillLineOfUnequalPlatesByTheWaveSolution) {
  // Plates of 40 kg/m2 (cB 800 m/s) and 10 kg/m2 (cB 400 m/s) at a corner, a T (the heavy plate
  // through) and a cross (the heavy plate 1-3, the light one 2-4): every pair against the
  // waves of the still line, averaged over the directions of the faster plate of the pair.
  const ref::Plate heavy{40, 800}, light{10, 400};
  const std::vector<std::vector<ref::Plate>> sets = {
      {heavy, light}, {light, heavy}, {heavy, light, heavy}, {light, heavy, light}, {heavy, light, heavy, light}};
  for (const auto& p : sets) {
    const int n = static_cast<int>(p.size());
    Plates j(p);
    if (n == 2) j.join(22, {1, 2});
    else if (n == 3) j.join(23, {1, 2, 3});
    else j.join(24, {1, 2, 3, 4});
    for (int a = 0; a < n; ++a)
      for (int b = a + 1; b < n; ++b) {
        const int from = faster(p, a, b), to = from == a ? b : a;
        const double want = still_line_mean(p, from, to);
        // the junction's 256 Simpson panels against 20000 midpoints, past the kink where the
        // trace leaves the faster plates' wavenumber
        EXPECT_NEAR(j.tau(a + 1, b + 1), want, 3e-4 * want) << n << " " << a + 1 << b + 1;
      }
  }
  // Across the cross from one light half to the other, 2 -> 4: the heavy plate's edges meet
  // the light plate's trace beyond their own wavenumber and hold the line with a moment that
  // decays away from it; 2.4634e-4 (with the decaying moment taken as growing, 5.21e-4).
  Plates c({heavy, light, heavy, light});
  c.join(24, {1, 2, 3, 4});
  EXPECT_NEAR(c.tau(2, 4), 2.4634e-4, 6e-8);
}

TEST(powerflow_line_junctions, TOfSteelPlatesCouplesByTheStillLine) {
  // Three 3 mm steel plates of 1 m2 at a line of 1 m: cB = (w^2 D / m'')^(1/4) = 171.42 m/s at
  // 1 kHz, D = E h^3 / (12 (1 - nu^2)) = 511.81 N m, m'' = 23.4 kg/m2; every pair 4/27 at every
  // frequency, and eta13 = 2 cB L (4/27) / (pi w S) = 2.573e-3 at 1 kHz.
  std::map<int, double> plate = {{6, 7800}, {7, 2.07e11}, {8, 0.3}, {12, 0.003}, {13, 1},
                                 {11, 4}, {29, 1}, {19, 1}, {30, 0.01}};
  for (double f : {250.0, 1000.0, 4000.0}) {
    pftest::Junction j{23, 1, 0, 0, {}};
    pftest::Group g;
    g.s[0] = 1, g.s[1] = 2, g.s[2] = 3;
    j.groups.push_back(g);
    pftest::TempDir dir;
    pftest::write_model(dir, pftest::subsystem_file(f, {{9, plate}, {9, plate}, {9, plate}}), pftest::junction_file({j}),
                        pftest::options_file(f, 0.23));
    powerflow::Outputs o;
    auto m = pftest::solve_files(dir, &o);
    for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}})
      EXPECT_NEAR(m->trans_coeff[a][b], 4.0 / 27, 1e-5) << f;
    if (f == 1000) {
      EXPECT_NEAR(m->clf[1][3], 2.573e-3, 1e-6);
      // the junction table: CLF1, CLF2, TAU and TL of 1 -> 3
      EXPECT_NE(o.junctiondat.find("0.257E-02  0.257E-02  0.148E+00  0.829E+01"), std::string::npos) << o.junctiondat;
    }
    pftest::expect_reciprocity(*m);
  }
}

TEST(powerflow_line_junctions, InLineBendingWavesConserveTheirPower) {
  // The joint takes no power: what plate b carries away and what returns into a add up to the
  // incident power at every angle, rigid, hinged or on an interlayer, and equal the reference
  // solution (Cramer's rule on the same four conditions, written apart).
  const double w = kW;
  auto edge = [&](double mpp, double cb, double nu) {
    BendingEdge e;
    e.kB = w / cb;
    e.D = mpp * w * w / std::pow(e.kB, 4);
    e.nu = nu;
    return e;
  };
  const std::vector<std::tuple<double, double, double, double>> pairs = {
      {40, 800, 10, 400}, {10, 400, 40, 800}, {10, 400, 10, 400}, {23.4, 171.4, 7.8, 99}};
  const std::vector<ref::Joint> joints = {{false, 0, 0}, {true, 0, 0}, {false, 1e7, 0}, {false, 0, 1e6},
                                          {false, 1e7, 1e6}, {true, 3e5, 0}, {false, 1e4, 10}};
  for (auto [m1, c1, m2, c2] : pairs)
    for (const ref::Joint& jt : joints)
      for (double s : {0.0, 0.3, 0.7, 0.95}) {
        const double ky = s * w / c1;
        InLineJoint joint;
        joint.pinned = jt.hinge;
        joint.K = jt.K;
        joint.Kr = jt.Kr;
        WaveShares got = in_line_bending(edge(m1, c1, 0.3), edge(m2, c2, 0.25), joint, ky);
        auto [t, r] = ref::in_line(m1, c1, 0.3, m2, c2, 0.25, jt, ky);
        EXPECT_NEAR(got.transmitted + got.reflected, 1.0, 1e-9) << m1 << " " << m2 << " " << s;
        EXPECT_NEAR(got.transmitted, t, 1e-9);
        EXPECT_NEAR(got.reflected, r, 1e-9);
        EXPECT_LE(got.transmitted, 1.0 + 1e-12);
      }
}

TEST(powerflow_line_junctions, InLineStepOfThickness) {
  // A 1:4 step of one material, 40 kg/m2 (cB 800 m/s) to 10 kg/m2 (cB 400 m/s), rigid, nu 0.3:
  // 0.611 at normal incidence (TL 2.14 dB) and 0.651 over the directions of the thick plate;
  // the rule tau = F + Mo of like plates gave 0.256 and 0.262 (5.9 dB).
  BendingEdge thick, thin;
  thick.kB = kW / 800, thick.D = 40 * kW * kW / std::pow(thick.kB, 4), thick.nu = 0.3;
  thin.kB = kW / 400, thin.D = 10 * kW * kW / std::pow(thin.kB, 4), thin.nu = 0.3;
  const double normal = in_line_bending(thick, thin, {}, 0).transmitted;
  EXPECT_NEAR(normal, 0.6113, 5e-5);
  EXPECT_NEAR(-10 * std::log10(normal), 2.14, 0.005);
  const double mean = in_line_mean(40, 800, 0.3, 10, 400, 0.3, {});
  EXPECT_NEAR(mean, 0.6514, 5e-5);
  for (auto [a, b] : {std::pair{1, 2}, std::pair{2, 1}}) {
    Plates j({{40, 800}, {10, 400}}, 0.3);
    j.join(21, {a, b});
    EXPECT_NEAR(j.tau(1, 2), mean, 1e-5);
    // reciprocity: from the thin plate k_thin tau = k_thick tau_bar, and its factor follows
    EXPECT_NEAR(j.m->sub_modal_density[1] * j.m->clf[1][2], j.m->sub_modal_density[2] * j.m->clf[2][1],
                1e-6 * j.m->sub_modal_density[1] * j.m->clf[1][2]);
  }
  EXPECT_NEAR(in_line_mean(10, 400, 0.3, 40, 800, 0.3, {}), mean / 2, 1e-4);
}

TEST(powerflow_line_junctions, InLineInterlayerAndHinge) {
  // Like plates (10 kg/m2, cB 400 m/s, nu 0.3) on an interlayer of 1e7 N/m per m and 1e6 N m/rad
  // per m: 0.281 at normal incidence, 0.403 over the directions (F + Mo gave more than 1, held
  // at 1). The connector sits between the edges whichever plate it is given at; at position 3
  // there is none.
  const ref::Joint layer{false, 1e7, 1e6};
  const double want = in_line_mean(10, 400, 0.3, 10, 400, 0.3, layer);
  EXPECT_NEAR(want, 0.4031, 5e-5);
  for (int at : {1, 2, 3}) {
    Plates j({{10, 400}, {10, 400}}, 0.3);
    j.join(21, {1, 2}, 0, at, 1e7, 1e6);
    EXPECT_NEAR(j.tau(1, 2), at == 3 ? 1.0 : want, 1e-5) << at;
  }
  // A hinge (pinned): shear force and displacement pass, no moment. 1/2 at normal incidence;
  // towards grazing incidence the wave hardly bends across the line, and with nu = 0 it passes
  // whole, so 0.786 over the directions (nu 0.3: 0.718). Plates joined by their edges (type 12)
  // are the same joint.
  for (double nu : {0.0, 0.3}) {
    const double hinge = in_line_mean(10, 400, nu, 10, 400, nu, {true, 0, 0});
    EXPECT_NEAR(hinge, nu == 0 ? 0.78595 : 0.71811, 5e-5);
    Plates j({{10, 400}, {10, 400}}, nu);
    j.join(21, {1, 2}, 1);
    EXPECT_NEAR(j.tau(1, 2), hinge, 1e-5);
    Plates e({{10, 400}, {0, 0}, {10, 400}}, nu);
    e.join(12, {1, 2, 3});
    EXPECT_NEAR(e.tau(1, 3), hinge, 1e-5);
  }
  // Unequal plates on a hinge with a spring: type 12 and type 21, pinned, alike.
  const double spring = in_line_mean(40, 800, 0.3, 10, 400, 0.3, {true, 3e5, 0});
  Plates h({{10, 400}, {40, 800}}, 0.3);
  h.join(21, {1, 2}, 1, 2, 3e5);
  EXPECT_NEAR(h.tau(1, 2), spring, 1e-4 * spring);
  Plates e({{10, 400}, {0, 0}, {40, 800}}, 0.3);
  e.join(12, {1, 2, 3}, 0, 1, 3e5);
  EXPECT_NEAR(e.tau(1, 3), spring, 1e-4 * spring);
}

TEST(powerflow_line_junctions, ConnectorsNeverGiveMoreThanEverything) {
  // Every line junction type of plates, unequal plates, a connector of every stiffness at every
  // position: no pair passes more than the incident power.
  const ref::Plate heavy{40, 800}, light{10, 400};
  struct Case {
    int type;
    std::vector<int> kinds;  // subsystem types by position
    std::vector<ref::Plate> p;
  };
  const std::vector<Case> cases = {
      {12, {9, 9, 9}, {heavy, light, light}},   {21, {9, 9}, {light, heavy}},        {21, {7, 7}, {light, heavy}},
      {22, {9, 9}, {light, heavy}},             {22, {7, 9}, {heavy, light}},        {22, {9, 7}, {light, heavy}},
      {23, {9, 9, 9}, {light, heavy, light}},   {23, {9, 7, 9}, {light, heavy, light}}, {23, {7, 9, 7}, {heavy, light, heavy}},
      {24, {9, 9, 9, 9}, {heavy, light, heavy, light}}, {24, {7, 9, 7, 9}, {heavy, light, heavy, light}},
      {24, {9, 7, 9, 7}, {light, heavy, light, heavy}}};
  for (const Case& c : cases) {
    const int n = static_cast<int>(c.p.size());
    for (int at = 1; at <= n; ++at)
      for (double k : {1e3, 1e5, 1e6, 1e7, 1e9})
        for (double kr : {0.0, 10.0, 1e3, 1e5})
          for (int pinned : {0, 1}) {
            Plates j(c.p, 0.3);
            for (int s = 1; s <= n; ++s) j.m->sub_type[s] = c.kinds[s - 1];
            std::vector<int> subs(n);
            for (int s = 1; s <= n; ++s) subs[s - 1] = s;
            j.m->n_junctions = 1;
            j.m->jn_type[1] = c.type;
            j.m->jn_group_count[1] = 1;
            j.m->jn_mass_or_length[1] = 2;
            j.m->jn_pinned[1] = pinned;
            for (int s = 1; s <= n; ++s) j.m->grp_sub[1][1][s] = s;
            j.m->grp_flex_subsystem[1][1] = at;
            j.m->grp_lin_stiffness[1][1] = static_cast<float>(k);
            j.m->grp_rot_stiffness[1][1] = static_cast<float>(kr);
            junction_loop(*j.m);
            for (int a = 1; a <= n; ++a)
              for (int b = a + 1; b <= n; ++b) {
                EXPECT_LE(j.tau(a, b), 1.0) << c.type << " at " << at << " K " << k << " Kr " << kr << " " << a << b;
                EXPECT_GE(j.tau(a, b), 0.0);
              }
          }
  }
}

namespace {

// Two steel plates of h1 and h2 at a corner, 1 m2 each, 1 m of line, 1 kHz: the junction table's
// line (CLF1, CLF2, TAU, TL) and the model.
std::pair<std::string, std::unique_ptr<Model>> steel_corner(double h1, double h2) {
  auto plate = [](double h) {
    return std::map<int, double>{{6, 7800}, {7, 2.07e11}, {8, 0.3}, {12, h}, {13, 1}, {11, 4}, {29, 1}, {19, 1}, {30, 0.01}};
  };
  pftest::Junction j{22, 1, 0, 0, {}};
  pftest::Group g;
  g.s[0] = 1, g.s[1] = 2;
  j.groups.push_back(g);
  pftest::TempDir dir;
  pftest::write_model(dir, pftest::subsystem_file(1000, {{9, plate(h1)}, {9, plate(h2)}}), pftest::junction_file({j}),
                      pftest::options_file(1000, 0.23));
  powerflow::Outputs o;
  auto m = pftest::solve_files(dir, &o);
  std::istringstream in(o.junctiondat);
  std::string first, line;
  std::getline(in, first);
  std::getline(in, line);
  return {line, std::move(m)};
}

// The four reals at the end of a Junctiondat.txt line.
std::vector<double> table_values(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  double x;
  for (int k = 0; k < 9 && in >> x; ++k) {
  }
  while (in >> x) v.push_back(x);
  return v;
}

}  // namespace

TEST(powerflow_line_junctions, JunctionTableShowsTheDirectionOfItsFirstFactor) {
  // TAU and TL beside CLF1 = clf(S1, S2) are those of S1 -> S2. Steel, cB = (w^2 D / m'')^(1/4):
  // 171.42 m/s for 3 mm, 242.43 for 6 mm and 312.97 for 10 mm. 3 mm -> 6 mm over the directions
  // of the 3 mm plate (the waves beyond the 6 mm plate's wavenumber stay behind): 0.132 and
  // 8.78 dB; 6 mm -> 3 mm 0.187 and 7.27 dB (k3 tau(3 -> 6) = k6 tau(6 -> 3)); 3 mm -> 10 mm
  // 14.31 dB (the table showed 7.27 and 11.7 dB for the first plate of 3 mm).
  auto cb = [](double h) {
    const double D = 2.07e11 * h * h * h / (12 * (1 - 0.09));
    return std::sqrt(kW) * std::pow(D / (7800 * h), 0.25);
  };
  auto tau = [&](double ha, double hb) {
    const double ca = cb(ha), cbb = cb(hb);
    return ref::mean_over_directions(kW / ca, [&](double ky) { return ref::corner_tau(7800 * ha, ca, 7800 * hb, cbb, ky); });
  };
  for (auto [h1, h2, tl] : {std::tuple{0.003, 0.006, 8.78}, std::tuple{0.006, 0.003, 7.27}, std::tuple{0.003, 0.010, 14.31}}) {
    auto [line, m] = steel_corner(h1, h2);
    std::vector<double> v = table_values(line);
    ASSERT_EQ(v.size(), 4u) << line;
    const double want = tau(h1, h2);
    EXPECT_NEAR(-10 * std::log10(want), tl, 0.005);
    const double got = junction_pair_tau(*m, 1, 1, 1, 2);
    EXPECT_NEAR(got, want, 1e-4 * want);
    EXPECT_NEAR(-10 * std::log10(got), tl, 0.005);
    // the file writes three figures
    auto figures3 = [](double x) { return 0.5 * std::pow(10.0, std::floor(std::log10(x)) - 2); };
    EXPECT_NEAR(v[0], m->clf[1][2], figures3(m->clf[1][2])) << line;
    EXPECT_NEAR(v[2], want, figures3(want)) << line;
    EXPECT_NEAR(v[3], tl, figures3(tl) + 0.005) << line;
    // the report's matrix holds each direction in its row
    EXPECT_NEAR(m->trans_coeff[1][2], want, 1e-5 * want);
    EXPECT_NEAR(m->trans_coeff[2][1], tau(h2, h1), 1e-5 * tau(h2, h1));
    EXPECT_NEAR(m->trans_coeff[1][2] / cb(h1), m->trans_coeff[2][1] / cb(h2), 1e-5 * m->trans_coeff[1][2] / cb(h1));
  }
}
