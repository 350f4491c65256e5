/*
 * Turns the coupling loss factors of the current band back into transmission coefficients and
 * writes them out as three junction tables. The first pass clears the coefficient matrix, refills
 * it group by group from the factors and marks repeated pairs. The second pass works out a
 * coefficient and a transmission loss for each group and appends one row per group to each table.
 * Both rely on junction_pair_tau, so the factors must be in place beforehand, and the second pass
 * also needs the solved velocities for type 36. The second pass changes the model too: it zeroes
 * group positions that a type leaves unused.
 */
#include <algorithm>
#include <array>
#include <cmath>
#include <utility>
#include <vector>

#include "fortran_format.h"
#include "outputs.h"

namespace powerflow {

namespace {

float F(double v) { return static_cast<float>(v); }

// An invalid subsystem number yields a factor of 0, so callers may pass any group position without
// testing it first.
double clf_at(const Model& m, int a, int b) {
  if (!valid_sub(m, a) || !valid_sub(m, b)) return 0;
  return m.clf[a][b];
}

bool line_type(int t) { return t == 10 || t == 11 || t == 12 || (t >= 21 && t <= 24); }

// Group and trace speeds of the subsystem at a picture position of a line
// junction, by the group's wave case; a case without its own row takes bending.
std::pair<double, double> wave_speeds(const Model& m, int type, int wave_case, int pos, int s) {
  bool longi = false;
  // Type 21 uses one wave kind for both plates; type 22 mixes them, the longitudinal side being
  // position 2 in case 1 and position 1 in case 2.
  if (type == 21) longi = wave_case == 1;
  else if (type == 22) longi = (wave_case == 1 && pos == 2) || (wave_case == 2 && pos == 1);
  else if (type == 23 || type == 24) {
    // Positions 1 and 3 share a wave kind, as do 2 and 4. In case 2 of type 23, position 2 is
    // longitudinal while 1 and 3 are bending.
    bool odd = pos == 1 || pos == 3;
    longi = (wave_case == 1 && odd) || (wave_case == 2 && !odd);
  }
  // Longitudinal waves are not dispersive, so both speeds agree; bending energy travels at twice
  // the phase speed.
  if (longi) return {m.sub_long_speed[s], m.sub_long_speed[s]};
  return {2.0 * m.sub_bend_speed[s], m.sub_bend_speed[s]};
}

// Positions, not subsystem numbers, with the lower one first. Types 12 and 33 to 36 give just the
// pair of their end subsystems, skipping what lies between.
std::vector<std::pair<int, int>> pair_positions(int t) {
  if (t == 3 || t == 23) return {{1, 2}, {1, 3}, {2, 3}};
  if (t == 4 || t == 24) return {{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
  if (t == 12 || t == 33 || t == 34) return {{1, 3}};
  if (t == 35) return {{1, 5}};
  if (t == 36) return {{2, 4}};
  return {{1, 2}};
}

// A zero, infinite or NaN denominator gives 0; the numerator is not tested.
double safe_div(double a, double b) { return b != 0 && std::isfinite(b) ? a / b : 0.0; }

const char* case_text(int c) { return c == 1 ? "(a)" : c == 2 ? "(b)" : c == 3 ? "(c)" : "   "; }

// A tau of 0.01 gives 20 dB and a tau of 1 gives 0 dB. Zero gives infinity, so some callers test
// for tiny values first and use 500 instead.
double tl_of(double tau) { return -10 * std::log10(tau); }

}  // namespace

// Inverts the rule that ties a coupling loss factor to a transmission coefficient, choosing the
// formula by junction type. The result belongs to the direction pa to pb, except where a branch
// fixes its own direction, and is 0 when a needed position is invalid.
double junction_pair_tau(const Model& m, int j, int g, int pa, int pb) {
  const int t = m.jn_type[j];
  const int* S = m.grp_sub[j][g];
  int a = S[pa], b = S[pb];
  const double f = m.band_freq, pi = kPiD;
  // The requested positions are ignored: the factor is read from the plate at 2 to the space at 1.
  // With factor 0.001, 1000 Hz, surface mass 10 and density times speed 408, the result is about
  // 0.154.
  if (t == 31 || t == 32) {
    int s1 = S[1], s2 = S[2];
    if (!valid_sub(m, s1) || !valid_sub(m, s2)) return 0;
    return safe_div(clf_at(m, s2, s1) * 2 * pi * f * m.sub_surface_mass[s2],
                    double(m.sub_density[s1]) * m.sub_long_speed[s1]);
  }
  if (!valid_sub(m, a) || !valid_sub(m, b)) return 0;
  // The factor is that of the requested pair, but volume and speed come from position 1 and area
  // from position 2, so those two must be valid even for the 2-4 pair of type 36.
  if (t >= 33 && t <= 36) {
    int s1 = S[1], s2 = S[2];
    if (!valid_sub(m, s1) || !valid_sub(m, s2)) return 0;
    return safe_div(clf_at(m, a, b) * 8 * pi * f * m.sub_volume[s1], double(m.sub_area[s2]) * m.sub_long_speed[s1]);
  }
  if (line_type(t)) {
    // Back through the line rule from a: the share of a's waves that crosses to b, as the
    // factor clf(a, b) beside it. The stiffener has no line rule of its own: its pair shows
    // the plate's share.
    if (t == 10) std::swap(a, b), std::swap(pa, pb);
    // The group speed and the area both belong to the sending side. With factor 0.001, 100 Hz,
    // area 10, group speed 200 and joint length 5, tau is about 0.0197.
    const double ga = wave_speeds(m, t, m.grp_subtype[j][g], pa, a).first;
    return safe_div(clf_at(m, a, b) * pi * 2 * pi * f * m.sub_area[a], ga * m.jn_mass_or_length[j]);
  }
  // For point joints the sender's modal density takes the place of geometry: factor 0.001 at 100
  // Hz with density 0.05 gives about 0.031.
  if (t == 3 || t == 4 || (t >= 1 && t <= 9) || t == 20 || t == 40)
    return clf_at(m, a, b) * 2 * pi * f * m.sub_modal_density[a];
  return 0;
}

void junction_results_first_pass(Model& m) {
  // Wipes the coefficients that the junction operations stored, so the matrix afterwards holds
  // just what follows from the factors.
  for (auto& row : m.trans_coeff)
    for (float& v : row) v = 0;
  std::vector<std::array<int, 5>> entries;
  for (int j = 1; j <= m.n_junctions; ++j) {
    int t = m.jn_type[j];
    for (int g = 1; g <= m.jn_group_count[j]; ++g) {
      const int* S = m.grp_sub[j][g];
      // Slot 0 is a filler that keeps indices equal to positions. Type 12 drops position 2 because
      // its coupled pair is 1-3; position 5 takes no part in the comparison.
      std::array<int, 5> e = {0, S[1], t == 12 ? 0 : S[2], S[3], S[4]};
      // Types 33 to 36 are not tested themselves, but their entries are still stored and later
      // groups are compared with them.
      if (!entries.empty() && (t < 33 || t == 40)) {
        // Compares the same two positions in both groups, in either order: 5-7 matches 7-5, but a
        // pair held at 1-2 does not match one held at 1-3.
        auto same = [](const std::array<int, 5>& o, const std::array<int, 5>& n, int p, int q) {
          return (o[p] == n[p] && o[q] == n[q]) || (o[p] == n[q] && o[q] == n[p]);
        };
        bool dup = false;
        for (auto it = entries.rbegin(); it != entries.rend() && !dup; ++it) {
          const auto& o = *it;
          if (same(o, e, 1, 2)) dup = true;
          // The zero test keeps two groups with an empty position from matching on it.
          if (e[3] != 0 && (same(o, e, 1, 3) || same(o, e, 2, 3))) dup = true;
          if (e[4] != 0 && (same(o, e, 1, 4) || same(o, e, 2, 4) || same(o, e, 3, 4))) dup = true;
        }
        // Only a mark: the group's coefficients are still computed below, and an earlier error
        // code is replaced.
        if (dup) m.grp_error_code[j][g] = kGrpDuplicate;
      }
      entries.push_back(e);
      for (auto [pa, pb] : pair_positions(t)) {
        int a = S[pa], b = S[pb];
        if (!valid_sub(m, a) || !valid_sub(m, b)) continue;
        // With reciprocal factors a point joint gives the same value both ways, so one result
        // fills both entries. Type 10 stays with this as well, because junction_pair_tau already
        // turns its pair round to start from the plate.
        m.trans_coeff[a][b] = m.trans_coeff[b][a] = F(junction_pair_tau(m, j, g, pa, pb));
        // A line passes different shares of the two sides' waves (k_a tau_ab = k_b tau_ba):
        // each row its own.
        if (line_type(t) && t != 10) m.trans_coeff[b][a] = F(junction_pair_tau(m, j, g, pb, pa));
      }
    }
  }
}

void junction_results_second_pass(Model& m, Outputs& o) {
  const double f = m.band_freq;
  int total = 0;
  for (int j = 1; j <= m.n_junctions; ++j) total += m.jn_group_count[j];
  // Each group writes a record, even one marked with an error, so this leading count matches the
  // number of records that follow.
  o.junctiondat += fmt_i0(total) + kEol;
  o.junction_results +=
      std::string("Junct.#  Junct. type S1  S2  S3  S4  S5       CLF1       CLF2       TAU         TL") + kEol;
  o.tloss += std::string("Junct.# Junct. type  # pairs  ");
  for (int k = 0; k < 3; ++k) o.tloss += "Subsyst. pair     TL    ";
  o.tloss += kEol;

  for (int j = 1; j <= m.n_junctions; ++j) {
    const int t = m.jn_type[j];
    for (int g = 1; g <= m.jn_group_count[j]; ++g) {
      int* S = m.grp_sub[j][g];
      double clf1 = 0, clf2 = 0, tau = 0, tl = 0;
      struct Pair {
        int a, b;
        double tl;
      };
      std::vector<Pair> pairs;
      // Stores one direction only, rounded to float; the reverse entry keeps its value from the
      // first pass.
      auto recompute = [&](int pa, int pb) {
        double v = F(junction_pair_tau(m, j, g, pa, pb));
        if (valid_sub(m, S[pa]) && valid_sub(m, S[pb])) m.trans_coeff[S[pa]][S[pb]] = F(v);
        return v;
      };
      auto eta = [&](int s) { return valid_sub(m, s) ? double(m.sub_loss_factor[s]) : 0.0; };
      auto vol = [&](int s) { return valid_sub(m, s) ? double(m.sub_volume[s]) : 0.0; };
      auto cl = [&](int s) { return valid_sub(m, s) ? double(m.sub_long_speed[s]) : 0.0; };
      auto area = [&](int s) { return valid_sub(m, s) ? double(m.sub_area[s]) : 0.0; };
      // An invalid subsystem or zero speed makes this 0, which also removes the path term it
      // multiplies.
      auto absorption = [&](int s) { return safe_div(eta(s) * 25.1 * f * vol(s), cl(s)); };
      auto partition = [&]() {
        // For walls the stiffness field carries a partition area, capped at the area of position
        // 2. With area 10, a value of 4 is used as it is, 15 becomes 10 and 0 means the full 10.
        double ap = m.grp_lin_stiffness[j][g];
        return ap > 1e-6 ? std::min(ap, area(S[2])) : area(S[2]);
      };
      // Sets the outer tl and tau together. A total at or below 1e-14 is shown as 500 dB, and its
      // tau then underflows to 0 in float.
      auto tau_from_total = [&](double total_tau) {
        tl = total_tau > 1e-14 ? tl_of(total_tau) : 500;
        tau = F(std::pow(10.0, -tl / 10));
      };
      if (t == 3 || t == 23) {
        S[4] = S[5] = 0;
        clf1 = clf_at(m, S[1], S[3]);
        clf2 = clf_at(m, S[3], S[1]);
        double t12 = recompute(1, 2), t13 = recompute(1, 3), t23 = recompute(2, 3);
        // The main columns show the in-line pair 1-3; the loss table lists the three pairs.
        tau = t13;
        tl = tl_of(tau);
        pairs = {{S[1], S[2], tl_of(t12)}, {S[1], S[3], tl}, {S[2], S[3], tl_of(t23)}};
      } else if (t == 12) {
        S[4] = S[5] = 0;
        clf1 = clf_at(m, S[1], S[3]);
        clf2 = clf_at(m, S[3], S[1]);
        tau = recompute(1, 3);
        tl = tl_of(tau);
        // The pairs with the connecting subsystem are listed with a loss of 0 as they have no
        // computed coefficient.
        pairs = {{S[1], S[2], 0}, {S[1], S[3], tl}, {S[2], S[3], 0}};
      } else if (t == 4 || t == 24) {
        S[5] = 0;
        clf1 = clf_at(m, S[1], S[4]);
        clf2 = clf_at(m, S[4], S[1]);
        for (auto [pa, pb] : pair_positions(t)) {
          double v = recompute(pa, pb);
          if (pa == 1 && pb == 4) tau = v;
          pairs.push_back({S[pa], S[pb], tl_of(v)});
        }
        tl = tl_of(tau);
      } else if (t == 33 || t == 34) {
        double ap = partition();
        double a3 = absorption(S[3]);
        // Adds two paths: the direct one from 1 to 3, and the resonant one that passes through the
        // vibration of the wall at 2.
        double total_tau =
            double(junction_pair_tau(m, j, g, 1, 3)) +
            safe_div(clf_at(m, S[1], S[2]) * clf_at(m, S[2], S[3]) * vol(S[1]) * a3,
                     eta(S[2]) * eta(S[3]) * vol(S[3]) * ap);
        tau_from_total(total_tau);
        clf1 = clf_at(m, S[1], S[3]);
        clf2 = clf_at(m, S[3], S[1]);
        pairs = {{S[1], S[3], tl}};
      } else if (t == 35) {
        double ap = partition();
        double a3 = absorption(S[3]), a5 = absorption(S[5]);
        // The first ratio carries sound from space 1 through leaf 2 into cavity 3, the second from
        // the cavity through leaf 4 into space 5. Their product is the chained path, so a break in
        // either leaves just the direct path.
        double r1 = safe_div(clf_at(m, S[2], S[3]) * clf_at(m, S[1], S[2]) * vol(S[1]) * a3,
                             eta(S[3]) * eta(S[2]) * vol(S[3]) * ap);
        double r2 = safe_div(clf_at(m, S[4], S[5]) * clf_at(m, S[3], S[4]) * vol(S[3]) * a5,
                             eta(S[4]) * eta(S[5]) * vol(S[5]) * ap);
        tau_from_total(double(junction_pair_tau(m, j, g, 1, 5)) + r1 * r2);
        clf1 = clf_at(m, S[1], S[5]);
        clf2 = clf_at(m, S[5], S[1]);
        pairs = {{S[1], S[5], tl}};
      } else if (t == 36) {
        double v2 = valid_sub(m, S[2]) ? m.res_msq_velocity[S[2]] : 0;
        double v4 = valid_sub(m, S[4]) ? m.res_msq_velocity[S[4]] : 0;
        // Here the loss comes from the solved velocities, not from the factors: a mean-square
        // ratio of 100 gives 20 dB and tau 0.01. The matrix keeps its first-pass value.
        tl = 10 * std::log10(v2 / v4);
        tau = F(std::pow(10.0, -tl / 10));
        clf1 = clf_at(m, S[2], S[4]);
        clf2 = clf_at(m, S[4], S[2]);
        pairs = {{S[2], S[4], tl}};
      } else {
        S[3] = S[4] = S[5] = 0;
        clf1 = clf_at(m, S[1], S[2]);
        clf2 = clf_at(m, S[2], S[1]);
        // For a plate facing a space the column holds the radiation efficiency the
        // coupling used, above 1 where the plate radiates well.
        tau = recompute(1, 2);
        tl = tau > 1e-14 ? tl_of(tau) : 500;
        pairs = {{S[1], S[2], tl}};
      }
      // The printed type and case are those recorded by the junction operation, while the branches
      // above went by the junction's own type.
      int rt = m.grp_result_type[j][g], sc = m.grp_subtype[j][g];
      std::string nums = fmt_e(clf1, 11, 3) + fmt_e(clf2, 11, 3) + fmt_e(tau, 11, 3) + fmt_e(tl, 11, 3);
      std::string jd = fmt_i0(j) + " " + fmt_i0(g) + " " + fmt_i0(rt) + " " + fmt_i0(sc);
      for (int p = 1; p <= 5; ++p) jd += " " + fmt_i0(S[p]);
      o.junctiondat += jd + nums + kEol;
      std::string jr = "  " + fmt_i(j, 2) + "        " + fmt_i0(rt) + case_text(sc) + "    " + fmt_i(S[1], 2);
      for (int p = 2; p <= 5; ++p) jr += "  " + fmt_i(S[p], 2);
      o.junction_results += jr + "  " + nums + kEol;
      std::string tr = "  " + fmt_i(j, 2) + "       " + fmt_i(rt, 2) + case_text(sc) + "        " +
                       fmt_i0(static_cast<long long>(pairs.size())) + "    ";
      // The pair count written before these lets a row run past the three headed columns; a type 4
      // group lists six pairs.
      for (const Pair& p : pairs)
        tr += "     " + fmt_i(p.a, 2) + " " + fmt_i(p.b, 2) + "    " + fmt_e(p.tl, 11, 3);
      o.tloss += tr + kEol;
    }
  }
}

}  // namespace powerflow
