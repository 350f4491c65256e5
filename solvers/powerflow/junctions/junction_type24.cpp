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
      Complex z[5], b[5], mm[5];
      for (int p = 1; p <= 4; ++p) {
        z[p] = (c == 3 || in_plane_pos[p]) ? plate_in_plane_impedance(m, s[p]) : plate_bending_force_impedance(m, s[p]);
        b[p] = plate_bending_force_impedance(m, s[p]);
        mm[p] = plate_bending_moment_impedance(m, s[p]);
        spring_at(m, j, g, p, z[p], false);
        if (c == 3) spring_at(m, j, g, p, b[p], false);
        spring_at(m, j, g, p, mm[p], true);
      }
      keep_impedances(m, j, s, 4, z, mm, true);
      Complex sz, sm;
      for (int p = 1; p <= 4; ++p) sz += z[p], sm += mm[p];
      Complex sa = z[1] + b[2] + z[3] + b[4], sb = b[1] + z[2] + b[3] + z[4];
      keep_force_sum(m, j, c == 3 ? sa : sz);
      keep_moment_sum(m, j, sm);
      auto F = [&](int a, int q) { return transmission_term(z[a].real(), z[q].real(), sz.real(), sz.imag()); };
      auto Mo = [&](int a, int q) { return transmission_term(mm[a].real(), mm[q].real(), sm.real(), sm.imag()); };
      auto FA = [&](int a, int q) { return transmission_term(b[a].real(), b[q].real(), sa.real(), sa.imag()); };
      auto FB = [&](int a, int q) { return transmission_term(b[a].real(), b[q].real(), sb.real(), sb.imag()); };
      if (c != 3) {
        for (int a = 1; a <= 4; ++a)
          for (int q = a + 1; q <= 4; ++q) tau[a][q] = F(a, q);
        // The pair of bending halves of one plate also carries the moment.
        if (!pinned) {
          if (c == 1) tau[2][4] += Mo(2, 4);
          else tau[1][3] += Mo(1, 3);
        }
      } else {
        for (auto [a, q] : {std::pair{1, 2}, std::pair{1, 4}, std::pair{2, 3}, std::pair{3, 4}})
          tau[a][q] = pinned ? 0 : Mo(a, q);
        tau[1][3] = FB(1, 3) + (pinned ? 0 : Mo(1, 3));
        tau[2][4] = FA(2, 4) + (pinned ? 0 : Mo(2, 4));
      }
      if (user) {
        double tu = line_tau(m, s[1], m.grp_user_clf[j][g], m.sub_group_speed[s[1]], length);
        double R[5];
        for (int p = 1; p <= 4; ++p) R[p] = c == 3 ? mm[p].real() : z[p].real();
        double pm = Mo(1, 4), pf = c == 3 ? FA(1, 4) : F(1, 4);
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
          double qm = Mo(1, 3), qf = FB(1, 3);
          tau[1][3] = std::min(tu * ratio((qm + qf) * b[3].real(), b[4].real() * qf), 1.0);
          tau[2][4] = std::min(tu * ratio((pm + pf) * b[2].real(), b[1].real() * pf), 1.0);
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
