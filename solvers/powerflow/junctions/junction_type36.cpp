// The two leaves of a double wall coupled through the cavity air and the studs.
#include <cmath>
#include <complex>

#include "double_wall.h"
#include "junction.h"
#include "junction_types.h"
#include "radiation_rules.h"

namespace powerflow {

// Estimates the coupling loss factor between the two leaves, at positions 2 and 4, and handles
// group 1 only. The estimate is the sum of an air term, built from the leaves' mobilities and the
// cavity at position 3, and a stud term, built from line impedances and a spring; a user factor
// replaces both. Either way the pair is marked as a nonresonant path before set_reciprocal_clf
// stores the factor. A junction that does not directly follow one of type 35 gets an error code,
// but the calculation still goes on.
void junction_type36(Model& m, int j) {
  const int g = 1;
  if (m.jn_group_count[j] < 1) return;
  const double w = omega(m), f = m.band_freq;
  m.grp_result_type[j][g] = 36;
  m.grp_subtype[j][g] = 0;
  if (j == 1) m.grp_error_code[j][g] = kGrpType36First;
  else if (m.jn_type[j - 1] != 35) m.grp_error_code[j][g] = kGrpType36Order;
  if (!group_positions_ok(m, j, g, 5)) return;
  if (!double_wall_ok(m, j, g)) m.grp_error_code[j][g] = kGrpWrongSubsystem;
  const int* s = m.grp_sub[j][g];
  int s2 = s[2], s3 = s[3], s4 = s[4];
  m.nonresonant_path[s2][s4] = m.nonresonant_path[s4][s2] = 1;
  double c24;
  if (!user_clf_given(m.grp_user_clf[j][g])) {
    double ae = effective_wall_area(m, s2, m.grp_lin_stiffness[j][g]);
    auto mobility = [&](int p) {
      double v = double(m.sub_bend_stiffness[p]) * m.sub_surface_mass[p];
      return v > 0 ? 1 / std::sqrt(v) : 0.0;
    };
    double y2 = mobility(s2), y4 = mobility(s4);
    double depth = m.sub_area[s2] > 0 ? m.sub_volume[s3] / double(m.sub_area[s2]) : 0;
    double c3 = m.sub_long_speed[s3];
    double ya_den = c3 * c3 * m.sub_density[s3] * ae;
    double ya = ya_den > 0 ? w * depth / ya_den : 0;
    double air_den = w * m.sub_mass[s4] * ((y2 + y4) * (y2 + y4) + ya * ya);
    double eta_air = air_den > 0 ? y4 / air_den : 0;
    // Studs: line impedances of the two leaves in series with the stud's compliance.
    auto leaf_z = [&](int p) {
      double fc = m.sub_crit_freq[p];
      // Grows with the root of f / fc: at f = 4 fc the factor is 2. Without a critical frequency
      // the impedance is 0, and the leaf then adds no mobility below.
      double v = 2 * double(m.sub_surface_mass[p]) * m.sub_bend_speed[p] * (fc > 0 ? std::sqrt(f / fc) : 0);
      return std::complex<double>(v, v);
    };
    std::complex<double> z2 = leaf_z(s2), z4 = leaf_z(s4);
    std::complex<double> y2s = z2 != 0.0 ? 1.0 / z2 : 0.0, y4s = z4 != 0.0 ? 1.0 / z4 : 0.0;
    double ks = m.grp_rot_stiffness[j][g], ls = m.grp_beam_dimension[j][g];
    double n_studs = m.grp_point_count[j][g];
    double eta_stud = 0;
    // With no stiffness or no length there is no stud term: 1 / ks and the division by ls are
    // never formed, and the air term stands alone.
    if (ks > 0 && ls > 0) {
      std::complex<double> yt = (y2s + y4s + std::complex<double>(0, 1 / ks)) / ls;
      double den = w * m.sub_mass[s2] * ls * std::norm(yt);
      eta_stud = den > 0 ? y4s.real() * n_studs / den : 0;
    }
    c24 = eta_air + eta_stud;
  } else {
    c24 = m.grp_user_clf[j][g];
  }
  set_reciprocal_clf(m, s2, s4, c24);
}

}  // namespace powerflow
