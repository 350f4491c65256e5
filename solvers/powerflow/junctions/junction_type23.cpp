// Line junction of three plates (T-junction): positions 1 and 3 are the halves
// of the through plate, 2 the branch at right angles.
#include "junction_types.h"
#include "line_rules.h"
#include "point_rules.h"

namespace powerflow {

void junction_type23(Model& m, int j) {
  const double length = m.jn_mass_or_length[j];
  const bool pinned = m.jn_pinned[j] != 0;
  int pos[kG][4] = {};
  bool user_pair[kG] = {};
  int used = 0;
  for (int g = 1; g <= m.jn_group_count[j]; ++g) {
    m.jn_force_imp_sum_re[j] = m.jn_force_imp_sum_im[j] = 0;
    m.jn_moment_imp_sum_re[j] = m.jn_moment_imp_sum_im[j] = 0;
    ++used;
    int s[4];
    if (!open_group(m, j, g, 3, s)) continue;
    for (int p = 1; p <= 3; ++p) pos[used][p] = s[p];

    int t1 = m.sub_type[s[1]], t2 = m.sub_type[s[2]], t3 = m.sub_type[s[3]];
    auto room_like = [](int t) { return t >= 13 && t <= 17; };
    if (room_like(t1) || room_like(t2) || t1 != t3 || t1 <= 6 || t2 <= 6 || t3 <= 6)
      m.grp_error_code[j][g] = kGrpWrongSubsystem;

    int wave_case = in_plane_plate_type(t1) ? 1 : in_plane_plate_type(t2) ? 2 : 3;
    m.grp_subtype[j][g] = wave_case;
    m.grp_result_type[j][g] = 23;

    Complex zf[4], zm[4];
    Edge ef[4] = {}, em[4] = {};
    bool moments = wave_case != 1;
    if (wave_case == 1) {
      zf[1] = plate_in_plane_impedance(m, s[1]);
      zf[3] = plate_in_plane_impedance(m, s[3]);
      zf[2] = plate_bending_force_impedance(m, s[2]);
      ef[1] = ef[3] = Edge::InPlane;
      ef[2] = Edge::Force;
      keep_wave(m, s[1], true);
      keep_wave(m, s[2], false);
      keep_wave(m, s[3], true);
    } else {
      for (int p : {1, 3}) {
        zf[p] = plate_bending_force_impedance(m, s[p]);
        zm[p] = plate_bending_moment_impedance(m, s[p]);
        ef[p] = Edge::Force;
      }
      zf[2] = plate_in_plane_impedance(m, s[2]);
      zm[2] = plate_bending_moment_impedance(m, s[2]);
      ef[2] = Edge::InPlane;
      // The line of a T turns but hardly moves: the plates' in-plane stiffness holds it.
      em[1] = em[2] = em[3] = Edge::PinnedMoment;
      keep_wave(m, s[1], false);
      keep_wave(m, s[2], wave_case == 2);
      keep_wave(m, s[3], false);
    }
    const Complex zf0[4] = {zf[0], zf[1], zf[2], zf[3]}, zm0[4] = {zm[0], zm[1], zm[2], zm[3]};
    apply_flexible_connector(m, j, g, 3, zf, zm, moments);
    keep_impedances(m, j, s, 3, zf, zm, moments);
    // Each pair's coefficient, averaged over the directions of the faster of the two.
    auto oblique_tee = [&](double ky) {
      Complex f[4], mo[4];
      for (int p = 1; p <= 3; ++p) {
        f[p] = oblique(m, s[p], ef[p], zf0[p], ky);
        mo[p] = moments ? oblique(m, s[p], em[p], zm0[p], ky) : zm0[p];
      }
      apply_flexible_connector(m, j, g, 3, f, mo, moments);
      TeeTau t = tee_tau(m, j, f, mo, wave_case, pinned, 0, 0, false);
      // Three plates in bending: the line that the branch holds in its plane turns but does not
      // move, so the through plate, too, passes its waves on by the moment alone.
      if (wave_case == 3 && !pinned) {
        Complex sm = mo[1] + mo[2] + mo[3];
        t.t13 = transmission_term(mo[1].real(), mo[3].real(), sm.real(), sm.imag());
      }
      return t;
    };
    auto averaged_tee = [&]() {
      tee_tau(m, j, zf, zm, wave_case, pinned, 0, 0);  // the sums at normal incidence, kept
      TeeTau a;
      a.t12 = direction_average(faster_wavenumber(m, s[1], s[2]), [&](double ky) { return oblique_tee(ky).t12; });
      a.t13 = direction_average(faster_wavenumber(m, s[1], s[3]), [&](double ky) { return oblique_tee(ky).t13; });
      a.t23 = direction_average(faster_wavenumber(m, s[2], s[3]), [&](double ky) { return oblique_tee(ky).t23; });
      return a;
    };

    TeeTau t;
    bool user = user_clf_given(m.grp_user_clf[j][g]);
    user_pair[used] = user;
    double tau_u = user ? line_tau(m, s[1], m.grp_user_clf[j][g], m.sub_group_speed[s[1]], length) : 0;
    if (user && wave_case == 1) {
      t.t13 = tau_u;
      t.t12 = zf[3].real() != 0 ? tau_u * zf[2].real() / zf[3].real() : 0;
      t.t23 = zf[1].real() != 0 ? t.t12 * zf[3].real() / zf[1].real() : 0;
    } else {
      t = averaged_tee();
      if (user) fix_in_line_pair(t, tau_u);
    }
    set_tau(m, s[1], s[2], t.t12);
    set_tau(m, s[1], s[3], t.t13);
    set_tau(m, s[2], s[3], t.t23);
  }
  for (int k = 1; k <= used; ++k) {
    line_clf_from_tau(m, pos[k][1], pos[k][2], length);
    // A user value is the factor from position 1 to position 3.
    line_clf_from_tau(m, pos[k][1], pos[k][3], length, user_pair[k]);
    line_clf_from_tau(m, pos[k][2], pos[k][3], length);
  }
}

}  // namespace powerflow
