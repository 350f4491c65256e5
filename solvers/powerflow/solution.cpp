#include <cmath>
#include <complex>
#include <vector>

#define lapack_complex_float std::complex<float>
#define lapack_complex_double std::complex<double>
#include <lapacke.h>

#include "fortran_format.h"
#include "outputs.h"

namespace powerflow {

namespace {

void line(std::string& s, const std::string& text) {
  s += text;
  s += kEol;
}

}  // namespace

void append_row(std::string& s, const float* values, int n, const std::string& label) {
  for (int k = 0; k < n; ++k) append_e(s, values[k], 11, 3);
  s += label;
  s += kEol;
}

void append_row(std::string& s, const double* values, int n, const std::string& label) {
  for (int k = 0; k < n; ++k) append_e(s, values[k], 11, 3);
  s += label;
  s += kEol;
}

void solve_power_balance(Model& m, std::string& out) {
  const int n = m.n_subsystems;
  const double f = m.band_freq, w = omega(m), pi = kPiD;
  // Column-major N x N working storage, kept for the whole solution.
  std::vector<double> a(n * n), lu(n * n), ainv(n * n), work(std::max(1, n * n)), work2(4 * std::max(1, n));
  std::vector<lapack_int> iwork(std::max(1, n)), ipiv(std::max(1, n));
  std::vector<double> energy(n);
  std::vector<double> rowbuf(n);
  auto at = [n](std::vector<double>& v, int i, int j) -> double& { return v[(j - 1) * n + (i - 1)]; };
  auto write_matrix = [&](std::vector<double>& v, const char* label) {
    for (int i = 1; i <= n; ++i) {
      for (int j = 1; j <= n; ++j) rowbuf[j - 1] = at(v, i, j);
      append_row(out, rowbuf.data(), n, label);
    }
  };
  m.solved = false;
  for (int iteration = 1;; ++iteration) {
    if (iteration > m.n_iterations) {
      if (m.solved) {
        std::vector<double> p(n * n, 0.0);
        for (int i = 1; i <= n; ++i)
          for (int j = 1; j <= n; ++j) {
            double sum = 0;
            for (int k = 1; k <= n; ++k) sum += at(a, i, k) * at(ainv, k, j);
            at(p, i, j) = sum;
          }
        write_matrix(p, "   (AMATRIX INV)(MATRIX) PRODUCT");
      }
      break;
    }
    if (iteration >= 2) {
      // Resonant coupling weakens where the modes of the pair barely overlap: beta
      // is each subsystem's modal overlap f n eta_net, and a pair of overlaps well
      // above 1 / (2 pi) keeps its factor.
      for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
          if (m.nonresonant_path[i][j] == 1) continue;
          double e = std::pow(1 / (2 * pi * (double(m.sub_beta[i]) + m.sub_beta[j])), 8);
          m.clf_factor[i][j] = static_cast<float>(std::pow(1 + e, -0.25));
          m.clf[i][j] = static_cast<float>(double(m.clf[i][j]) * m.clf_factor[i][j] / m.clf_factor_prev[i][j]);
          m.clf_factor_prev[i][j] = m.clf_factor[i][j];
        }
    }
    if (m.invert_flag == 0) break;
    // Power balance of subsystem i in the modal energies e = E / n:
    // P_i / w = n_i (eta_i + sum_k eta_ik) e_i - sum_j n_j eta_ji e_j. Every joule
    // that leaves i through a coupling arrives in j, so the model dissipates what it
    // is given; with n_i eta_ij = n_j eta_ji the matrix is D n.
    for (int i = 1; i <= n; ++i) {
      m.sub_input_power[i] = static_cast<float>(m.inpower[i - 1]);
      double diag = 0;
      for (int j = 1; j <= n; ++j) {
        if (j == i) continue;
        m.damping_matrix[i][j] = -m.clf[i][j];
        diag += m.clf[i][j];
      }
      m.damping_matrix[i][i] = static_cast<float>(diag + m.sub_loss_factor[i]);
      for (int j = 1; j <= n; ++j)
        at(a, i, j) = j == i ? double(m.damping_matrix[i][i]) * m.sub_modal_density[i]
                             : -double(m.clf[j][i]) * m.sub_modal_density[j];
    }
    ainv = a;
    line(out, "FREQUENCY = " + fmt_e(f, 9, 3) + " Hz");
    write_matrix(a, "  A-MATRIX BEFORE LU FACT.");
    lapack_int info = n > 0 ? LAPACKE_dgetrf_work(LAPACK_COL_MAJOR, n, n, ainv.data(), n, ipiv.data()) : 0;
    line(out, info != 0 ? "LU decomposition FAILED, NO INVERSE POSSIBLE" : "LU DECOMPOSITION SUCCESSFUL");
    lu = ainv;
    double anorm = n > 0 ? LAPACKE_dlange_work(LAPACK_COL_MAJOR, '1', n, n, a.data(), n, work.data()) : 0;
    double rcond = 0;
    info = n > 0 ? LAPACKE_dgecon_work(LAPACK_COL_MAJOR, '1', n, lu.data(), n, anorm, &rcond, work2.data(),
                                       iwork.data())
                 : 0;
    if (info == 0) {
      m.condition_number = static_cast<float>(1.0 / rcond);
      line(out, fmt_e(m.condition_number, 11, 3) + " 1-NORM CONDITION NUMBER FOR LU FORM OF A MATRIX");
    } else {
      line(out, fmt_i(info, 3) + "1-NORM CONDITION NUMBER NOT ABLE TO BE FOUND FOR LU MATRIX");
    }
    info = n > 0 ? LAPACKE_dgetri_work(LAPACK_COL_MAJOR, n, ainv.data(), n, ipiv.data(), work.data(), n * n) : 0;
    m.inversion_ok = info != 0 ? 0 : 1;
    line(out, info != 0 ? "INVERSE FAILED, RESULTS INCORRECT" : "INVERSE FOUND SUCCESSFULLY");
    for (int i = 1; i <= n; ++i) {
      double sum = 0;
      for (int k = 1; k <= n; ++k) sum += at(ainv, i, k) * m.inpower[k - 1];
      energy[i - 1] = sum / w;
      m.sub_modal_energy[i] = static_cast<float>(energy[i - 1]);
    }
    append_row(out, m.inpower.data(), n, "   INPUT POWER VECTOR");
    append_row(out, energy.data(), n, "   B-VECTOR, METHOD 1");
    for (int i = 1; i <= n; ++i) append_row(out, &m.damping_matrix[i][1], n, "   DAMPING (BA) MATRIX");
    write_matrix(lu, "   LU-MATRIX");
    results_modes_in_band(m);
    for (int i = 1; i <= n; ++i) {
      int t = m.sub_type[i];
      m.sub_max_plate_dim_solved[i] =
          (t == 9 || t == 10) ? static_cast<float>(m.sub_bend_speed[i] / (f * pi * m.sub_loss_factor[i])) : 0.0f;
    }
    write_matrix(ainv, "   AMATRIX INVERSE");
    // 1 / ainv(i, i) is n_i times the net loss factor of i in the coupled system.
    for (int i = 1; i <= n; ++i) {
      m.sub_beta[i] = static_cast<float>(f / at(ainv, i, i));
      m.sub_eta_net[i] = static_cast<float>(m.sub_beta[i] / (double(m.sub_modal_density[i]) * f));
    }
    for (int i = 1; i <= n; ++i)
      line(out, fmt_i(i, 3) + fmt_e(m.sub_beta[i], 11, 2) + fmt_e(m.sub_eta_net[i], 11, 2) + " I, BETA, ETAINET");
    m.solved = true;
  }
}

}  // namespace powerflow
