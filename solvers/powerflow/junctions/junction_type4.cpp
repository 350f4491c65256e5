// Point junction of four beams: 1 and 3 on one line, 2 and 4 across it.
#include <algorithm>

#include "junction_types.h"
#include "point_rules.h"

namespace powerflow {

namespace {

// Finds the power transmission between four beams meeting at a point and turns it into coupling
// loss factors. A first pass over the groups picks a case from the beam types at positions 1 and
// 2, forms the impedances and their sums, and fills the upper triangle of tau, which set_tau
// stores. A second pass, run once the first has finished with all groups, converts the stored
// coefficients pair by pair, finding the beams through pos. A user factor is read as belonging to
// pair 1-4 and spread to the other pairs by impedance ratios.
double ratio(double a, double b) { return b != 0 ? a / b : 0.0; }
bool axial(int t) { return t == 1 || t == 2; }
bool bending(int t) { return t == 5 || t == 6; }

}  // namespace

void junction_type4(Model& m, int j) {
  const double w = omega(m), mass = m.jn_mass_or_length[j], r = m.jn_gyration_radius[j];
  const bool pinned = m.jn_pinned[j] != 0;
  // Starts at 0 because the second pass also visits groups that open_group rejected; these hand it
  // index 0, not an undefined one.
  int pos[kG][5] = {};
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    // The sums belong to the junction, not to a group, so they are cleared before open_group can
    // skip the rest; a rejected group does not inherit the sums of the one before.
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    m.jn_moment_imp_sum_re[j] = m.jn_moment_imp_sum_im[j] = 0;
    int s[5];
    if (!open_group(m, j, g, 4, s)) continue;
    for (int p = 1; p <= 4; ++p) pos[g][p] = s[p];
    int t[5] = {0, m.sub_type[s[1]], m.sub_type[s[2]], m.sub_type[s[3]], m.sub_type[s[4]]};
    if (t[1] != t[3] || t[2] != t[4] || !(axial(t[1]) || bending(t[1])) || !bending(t[2]) ||
        *std::max_element(t + 1, t + 5) >= 7)
      m.grp_error_code[j][g] = kGrpWrongSubsystem;
    m.grp_result_type[j][g] = 4;
    const bool user = user_clf_given(m.grp_user_clf[j][g]);
    // The user's factor from position 1 expressed as a transmission coefficient: factor times
    // angular frequency times the modal density of beam 1.
    const double X = m.grp_user_clf[j][g] * w * m.sub_modal_density[s[1]];
    double tau[5][5] = {};
    bool any = false;
    // Cases a and b: in-line beams of one kind, the crossing beams of the other.
    for (int c : {1, 2}) {
      if (c == 1 && !axial(t[1])) continue;
      if (c == 2 && !axial(t[2])) continue;
      any = true;
      m.grp_subtype[j][g] = c;
      Complex zf[5], zm[5];
      for (int p = 1; p <= 4; ++p) {
        // Odd positions are axial in case 1, even ones in case 2. For p = 2 and c = 1 the test is
        // false == true, so beam 2 gets its bending impedance.
        bool along = (p % 2 == 1) == (c == 1);  // positions carrying axial waves
        zf[p] = along ? beam_axial_force_impedance(m, s[p]) : beam_bending_force_impedance(m, s[p]);
        zm[p] = beam_bending_moment_impedance(m, s[p]);
      }
      // Has to come before the sums, so that the kept impedances, the sums and every coefficient
      // rest on the same values.
      apply_flexible_connector(m, j, g, 4, zf, zm, true);
      keep_impedances(m, j, s, 4, zf, zm, true);
      Complex sf, sm;
      for (int p = 1; p <= 4; ++p) sf += zf[p], sm += zm[p];
      keep_force_sum(m, j, sf);
      keep_moment_sum(m, j, sm);
      // The junction's mass adds w * mass to the imaginary part of the force sum only; in the
      // moment sum its place is taken by the rotary inertia, mass * r * r.
      auto F = [&](int a, int b) { return transmission_term(zf[a].real(), zf[b].real(), sf.real(), sf.imag() + w * mass); };
      auto Mo = [&](int a, int b) {
        return transmission_term(zm[a].real(), zm[b].real(), sm.real(), sm.imag() + w * mass * r * r);
      };
      double Z[5];
      for (int p = 1; p <= 4; ++p) Z[p] = zf[p].real();
      // The in-line pair of bending beams also carries the moment.
      int b1 = c == 1 ? 2 : 1, b2 = c == 1 ? 4 : 3;
      for (int a = 1; a <= 4; ++a)
        for (int b = a + 1; b <= 4; ++b) tau[a][b] = F(a, b);
      // A pinned joint passes no moment, so the pair then keeps its force term alone.
      if (!pinned) tau[b1][b2] += Mo(b1, b2);
      if (user) {
        // Replaces the coefficients computed above. Each ratio treats a coefficient as
        // proportional to the product of its two impedances: with Z = 1, 2, 3, 4 and X = 0.1, pair
        // 2-3 gets 0.1 * (2 * 3) / (1 * 4) = 0.15.
        tau[1][4] = X;
        tau[1][2] = X * ratio(Z[2], Z[4]);
        tau[2][3] = X * ratio(Z[2] * Z[3], Z[1] * Z[4]);
        tau[3][4] = X * ratio(Z[3], Z[1]);
        if (c == 1) {
          tau[1][3] = X * ratio(Z[3], Z[4]);
          double mo = Mo(1, 4), fo = F(1, 4);
          tau[2][4] = pinned ? X * ratio(Z[2], Z[1]) : X * ratio((mo + fo) * Z[2], Z[1] * fo);
          // Scaling by impedance ratios has no upper bound of its own, so a result such as 1.5 is
          // cut to 1.
          tau[2][4] = std::min(tau[2][4], 1.0);
        } else {
          tau[2][4] = X * ratio(Z[2], Z[1]);
          double mo = Mo(1, 3), fo = F(1, 3);
          tau[1][3] = pinned ? X * ratio(Z[3], Z[4]) : X * ratio((mo + fo) * Z[3], Z[4] * fo);
          tau[1][3] = std::min(tau[1][3], 1.0);
        }
      }
    }
    if (bending(t[1]) && bending(t[2])) {
      any = true;
      m.grp_subtype[j][g] = 3;
      // In this case pair 1-4 is coupled by moment alone, which a pin does not pass, so a user
      // factor for it cannot be spread; zeros are stored for the whole group.
      if (user && pinned) {
        if (m.jn_pinned[j] == 1) m.grp_error_code[j][g] = kGrpPinnedUser;
        for (auto& row : tau)
          for (double& v : row) v = 0;
      } else {
        Complex za[5], zb[5], zm[5];
        for (int p = 1; p <= 4; ++p) {
          za[p] = beam_axial_force_impedance(m, s[p]);
          zb[p] = beam_bending_force_impedance(m, s[p]);
          zm[p] = beam_bending_moment_impedance(m, s[p]);
          spring_at(m, j, g, p, za[p], false);
          spring_at(m, j, g, p, zb[p], false);
          spring_at(m, j, g, p, zm[p], true);
        }
        keep_impedances(m, j, s, 4, za, zm, true);
        // A direction of motion meets the axial impedance of the beams along it and the bending
        // impedance of those across it. Hence Fx serves the bending of beams 2 and 4, and Fy that
        // of beams 1 and 3.
        Complex sx = za[1] + zb[2] + za[3] + zb[4], sy = zb[1] + za[2] + zb[3] + za[4], sm;
        for (int p = 1; p <= 4; ++p) sm += zm[p];
        keep_force_sum(m, j, sx);
        keep_moment_sum(m, j, sm);
        auto Fx = [&](int a, int b) { return transmission_term(zb[a].real(), zb[b].real(), sx.real(), sx.imag() + w * mass); };
        auto Fy = [&](int a, int b) { return transmission_term(zb[a].real(), zb[b].real(), sy.real(), sy.imag() + w * mass); };
        auto Mo = [&](int a, int b) {
          return transmission_term(zm[a].real(), zm[b].real(), sm.real(), sm.imag() + w * mass * r * r);
        };
        if (!user) {
          tau[2][4] = Fx(2, 4) + (pinned ? 0 : Mo(2, 4));
          tau[1][3] = Fy(1, 3) + (pinned ? 0 : Mo(1, 3));
          // Beams at right angles share no bending force direction, so only the moment couples
          // them, and a pin leaves them at 0.
          for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 4}, std::pair{2, 3}, std::pair{3, 4}})
            tau[a][b] = pinned ? 0 : Mo(a, b);
        } else {
          double ZM[5], ZB[5];
          for (int p = 1; p <= 4; ++p) ZM[p] = zm[p].real(), ZB[p] = zb[p].real();
          double m14 = Mo(1, 4), g14 = Fx(1, 4), m13 = Mo(1, 3), g13 = Fy(1, 3);
          tau[1][4] = X;
          // The corner pairs are scaled by moment impedances, since the moment is what joins them.
          tau[1][2] = X * ratio(ZM[2], ZM[4]);
          tau[2][3] = X * ratio(ZM[2] * ZM[3], ZM[1] * ZM[4]);
          tau[3][4] = X * ratio(ZM[3], ZM[1]);
          tau[1][3] = std::min(X * ratio((m13 + g13) * ZB[3], ZB[4] * g13), 1.0);
          tau[2][4] = std::min(X * ratio((m14 + g14) * ZB[2], ZB[1] * g14), 1.0);
        }
      }
    }
    // A group that fits no case leaves its stored coefficients alone; without this, zeros would
    // overwrite them.
    if (!any) continue;
    for (int a = 1; a <= 4; ++a)
      for (int b = a + 1; b <= 4; ++b) set_tau(m, s[a], s[b], tau[a][b]);
  }
  for (int g = 1; g <= m.jn_group_count[j]; ++g)
    for (auto [a, b] : {std::pair{1, 2}, std::pair{1, 3}, std::pair{1, 4}, std::pair{2, 3}, std::pair{2, 4},
                        std::pair{3, 4}})
      point_clf_from_tau(m, pos[g][a], pos[g][b]);
}

}  // namespace powerflow
