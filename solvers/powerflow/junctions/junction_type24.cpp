// Line junction of four plates (a cross): 1 and 3 halves of one plate, 2 and 4
// of the plate crossing it.
#include <algorithm>

#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

namespace {

double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }

}  // namespace

void junction_type24(Model& m, int j) {
  const double length = m.jn_mass_or_length[j];
  const bool pinned = m.jn_pinned[j] != 0;
  int pos[kG][5] = {};
  bool user_pair[kG] = {};
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    int s[5];
    if (!open_group(m, j, g, 4, s)) continue;
    for (int p = 1; p <= 4; ++p) pos[g][p] = s[p];
    int t[5] = {0, m.sub_type[s[1]], m.sub_type[s[2]], m.sub_type[s[3]], m.sub_type[s[4]]};
    if (t[1] != t[3] || t[2] != t[4] || non_plate_type(t[1]) || non_plate_type(t[2]))
      m.grp_error_code[j][g] = kGrpWrongSubsystem;
    int c = in_plane_plate_type(t[1]) ? 1 : in_plane_plate_type(t[2]) ? 2 : 3;
    m.grp_subtype[j][g] = c;
    m.grp_result_type[j][g] = 24;
    bool in_plane_pos[5] = {false, c == 1, c == 2, c == 1, c == 2};
    for (int p = 1; p <= 4; ++p) keep_wave(m, s[p], in_plane_pos[p]);
    const bool user = user_clf_given(m.grp_user_clf[j][g]);
    user_pair[g] = user;
    double tau[5][5] = {};
    if (c == 3 && user && pinned) {
      if (m.jn_pinned[j] == 1) m.grp_error_code[j][g] = kGrpPinnedUser;
    } else {
      // The impedances of each position at the trace wavenumber ky, springs included.
      Complex z0[5], b0[5], mm0[5];
      for (int p = 1; p <= 4; ++p) {
        z0[p] = (c == 3 || in_plane_pos[p]) ? plate_in_plane_impedance(m, s[p]) : plate_bending_force_impedance(m, s[p]);
        b0[p] = plate_bending_force_impedance(m, s[p]);
        mm0[p] = plate_bending_moment_impedance(m, s[p]);
      }
      struct Sides {
        Complex z[5], b[5], mm[5], sz, sm, sa, sb;
      };
      auto sides_at = [&](double ky) {
        Sides d;
        for (int p = 1; p <= 4; ++p) {
          bool in = c == 3 || in_plane_pos[p];
          d.z[p] = oblique(m, s[p], in ? Edge::InPlane : Edge::Force, z0[p], ky);
          d.b[p] = oblique(m, s[p], Edge::Force, b0[p], ky);
          // The crossing line turns but hardly moves: the plates' in-plane stiffness holds it.
          d.mm[p] = oblique(m, s[p], Edge::PinnedMoment, mm0[p], ky);
          spring_at(m, j, g, p, d.z[p], false);
          if (c == 3) spring_at(m, j, g, p, d.b[p], false);
          spring_at(m, j, g, p, d.mm[p], true);
        }
        for (int p = 1; p <= 4; ++p) d.sz += d.z[p], d.sm += d.mm[p];
        d.sa = d.z[1] + d.b[2] + d.z[3] + d.b[4];
        d.sb = d.b[1] + d.z[2] + d.b[3] + d.z[4];
        return d;
      };
      auto table_at = [&](const Sides& d, double (&t)[5][5]) {
        auto F = [&](int a, int q) { return transmission_term(d.z[a].real(), d.z[q].real(), d.sz.real(), d.sz.imag()); };
        auto Mo = [&](int a, int q) {
          return transmission_term(d.mm[a].real(), d.mm[q].real(), d.sm.real(), d.sm.imag());
        };
        auto FA = [&](int a, int q) { return transmission_term(d.b[a].real(), d.b[q].real(), d.sa.real(), d.sa.imag()); };
        auto FB = [&](int a, int q) { return transmission_term(d.b[a].real(), d.b[q].real(), d.sb.real(), d.sb.imag()); };
        if (c != 3) {
          for (int a = 1; a <= 4; ++a)
            for (int q = a + 1; q <= 4; ++q) t[a][q] = F(a, q);
          // The pair of bending halves of one plate also carries the moment.
          if (!pinned) {
            if (c == 1) t[2][4] += Mo(2, 4);
            else t[1][3] += Mo(1, 3);
          }
        } else {
          for (auto [a, q] : {std::pair{1, 2}, std::pair{1, 4}, std::pair{2, 3}, std::pair{3, 4}})
            t[a][q] = pinned ? 0 : Mo(a, q);
          // The crossing plates hold the line in their planes: rigidly joined, it turns but does
          // not move, and each plate passes its waves on by the moment alone; a hinge leaves
          // each plate's force across the other.
          t[1][3] = pinned ? FB(1, 3) : Mo(1, 3);
          t[2][4] = pinned ? FA(2, 4) : Mo(2, 4);
        }
      };
      const Sides n0 = sides_at(0);
      const Complex* z = n0.z;
      const Complex* mm = n0.mm;
      keep_impedances(m, j, s, 4, z, mm, true);
      keep_force_sum(m, j, c == 3 ? n0.sa : n0.sz);
      keep_moment_sum(m, j, n0.sm);
      // Each pair averaged over the directions of the faster of the two.
      for (int a = 1; a <= 4; ++a)
        for (int q = a + 1; q <= 4; ++q)
          tau[a][q] = direction_average(faster_wavenumber(m, s[a], s[q]), [&](double ky) {
            double t[5][5] = {};
            table_at(sides_at(ky), t);
            return t[a][q];
          });
      // The user's value keeps the ratios of the normal-incidence terms.
      auto Mo = [&](int a, int q) {
        return transmission_term(mm[a].real(), mm[q].real(), n0.sm.real(), n0.sm.imag());
      };
      auto F = [&](int a, int q) { return transmission_term(z[a].real(), z[q].real(), n0.sz.real(), n0.sz.imag()); };
      if (user) {
        double tu = line_tau(m, s[1], m.grp_user_clf[j][g], m.sub_group_speed[s[1]], length);
        double R[5];
        for (int p = 1; p <= 4; ++p) R[p] = c == 3 ? mm[p].real() : z[p].real();
        double pm = Mo(1, 4), pf = F(1, 4);  // the ratios of cases a and b
        tau[1][4] = tu;
        tau[1][2] = tu * ratio(R[2], R[4]);
        tau[2][3] = tu * ratio(R[2] * R[3], R[1] * R[4]);
        tau[3][4] = tu * ratio(R[3], R[1]);
        if (c == 1) {
          tau[1][3] = tu * ratio(R[3], R[4]);
          tau[2][4] = std::min(pinned ? tu * ratio(R[2], R[1]) : tu * ratio((pm + pf) * R[2], R[1] * pf), 1.0);
        } else if (c == 2) {
          tau[2][4] = tu * ratio(R[2], R[1]);
          tau[1][3] = std::min(pinned ? tu * ratio(R[3], R[4]) : tu * ratio((pm + pf) * R[3], R[4] * pf), 1.0);
        } else {
          // Every pair by the moment alone (the line does not move): the ratios of the moment
          // impedances, as for the pairs across.
          tau[1][3] = std::min(tu * ratio(R[3], R[4]), 1.0);
          tau[2][4] = std::min(tu * ratio(R[2], R[1]), 1.0);
        }
      }
    }
    for (int a = 1; a <= 4; ++a)
      for (int q = a + 1; q <= 4; ++q) set_tau(m, s[a], s[q], tau[a][q]);
  }
  for (int g = 1; g <= m.jn_group_count[j]; ++g)
    for (auto [a, q] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{2, 3}, std::pair{1, 4}, std::pair{2, 4},
                        std::pair{3, 4}})
      // A user value is the factor from position 1 to position 4.
      line_clf_from_tau(m, pos[g][a], pos[g][q], length, user_pair[g] && a == 1 && q == 4);
}

}  // namespace powerflow
