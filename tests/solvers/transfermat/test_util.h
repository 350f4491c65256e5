// Builds four-pole models for the tests.
#pragma once

#include <array>
#include <complex>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "transfermat.h"

namespace tmtest {

constexpr double kRho = 1.206, kC = 342.9;

// Collects a model's values, lets a test change them, and hands them on as input text or, through
// parse_model, as a parsed model.
struct Inp {
    int n_elements = -1; // -1: the number of elements given
    double rho0 = kRho, c0 = kC, mach0 = 0, d_inlet = 0.05, d_tail = 0.05, l_ref = 0.51;
    double zs_re = 1e5, zs_im = 0, n_points = 10, f_single = 500;
    int anechoic_source = 0, anechoic_outlet = 1;
    std::vector<std::pair<int, std::vector<double>>> elements; // type, parameters 1..n

    // Appends an element with the air of the inlet in parameters 1 and 2.
    Inp &add(int type, std::vector<double> rest) {
        // rest starts at parameter 3: duct(0.15, 0.3) gives 1.206, 342.9, 0, 0.15, 0.3 and a count
        // of 5.
        std::vector<double> p = {kRho, kC};
        p.insert(p.end(), rest.begin(), rest.end());
        elements.emplace_back(type, p);
        return *this;
    }
    Inp &duct(double D, double L) { return add(1, {0, D, L}); }

    std::string text() const {
        char buf[512];
        // 17 significant digits bring each double back unchanged when read. buf is copied to s
        // before the elements reuse it.
        std::snprintf(
            buf, sizeof buf,
            "%d\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%.17g\t%d\t%d\n",
            n_elements < 0 ? static_cast<int>(elements.size()) : n_elements, rho0, c0, mach0,
            d_inlet, d_tail, l_ref, zs_re, zs_im, n_points, f_single, anechoic_source,
            anechoic_outlet);
        std::string s = buf;
        for (const auto &[type, p] : elements) {
            s += std::to_string(type) + "\t" + std::to_string(p.size()) + "\t";
            for (double v : p) {
                std::snprintf(buf, sizeof buf, "%.17g\t", v);
                s += buf;
            }
            s += "\n";
        }
        return s;
    }

    transfermat::Model model() const {
        transfermat::Model m;
        std::string error;
        // A refused text only prints its reason; the caller then gets m as parse_model left it.
        if (!transfermat::parse_model(text(), m, error))
            std::fprintf(stderr, "model: %s\n", error.c_str());
        return m;
    }
};

// Solves a small complex system by Gaussian elimination with partial pivoting; row r holds the
// coefficients and, last, the right-hand side.
template <int N>
std::array<std::complex<double>, N>
solve_system(std::array<std::array<std::complex<double>, N + 1>, N> a) {
    // Each column is cleared above and below its pivot, so the matrix ends up diagonal and needs
    // no back substitution. Only rows from c down may be swapped, as those above already hold
    // their pivots. The matrix must be regular: a zero pivot is not caught.
    for (int c = 0; c < N; ++c) {
        int best = c;
        for (int r = c + 1; r < N; ++r)
            if (std::abs(a[r][c]) > std::abs(a[best][c]))
                best = r;
        std::swap(a[c], a[best]);
        for (int r = 0; r < N; ++r) {
            if (r == c)
                continue;
            const std::complex<double> m = a[r][c] / a[c][c];
            // m is a copy, since the step j = c overwrites a[r][c]; j runs to N to carry the
            // right-hand side along.
            for (int j = c; j <= N; ++j)
                a[r][j] -= m * a[c][j];
        }
    }
    std::array<std::complex<double>, N> x;
    for (int r = 0; r < N; ++r)
        x[r] = a[r][N] / a[r][r];
    return x;
}

} // namespace tmtest
