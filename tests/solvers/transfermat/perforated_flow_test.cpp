// Perforated elements with mean flow. The chain multiplies matrices of the convective variables
// p + M Z u and u + M p / Z; an element whose inside is solved in the acoustic variables p and u
// must turn them into the chain's at both its ends. Checked against concentric-tube resonators
// and cross-flow elements solved here from the conservation laws in first-order form (sharing
// nothing with the solver's second-order modal method), against the plain tube that a perforate
// without holes leaves, and by the power balance: no element gives power to the sound.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <complex>

#include "test_util.h"
#include "transfermat.h"

using namespace transfermat;
using tmtest::Inp;
using tmtest::kC;
using tmtest::kRho;
using tmtest::solve_system;

namespace {

using cd = std::complex<double>;
using M4 = std::array<std::array<cd, 4>, 4>;
constexpr double kPiExact = 3.14159265358979323846;
const cd kI{0.0, 1.0};

M4 product(const M4 &a, const M4 &b) {
    M4 c{};
    for (int r = 0; r < 4; ++r)
        for (int q = 0; q < 4; ++q)
            for (int j = 0; j < 4; ++j)
                c[r][q] += a[r][j] * b[j][q];
    return c;
}

// e^A by scaling and squaring of its Taylor series.
M4 expm(M4 A) {
    double norm = 0;
    for (const auto &row : A) {
        double s = 0;
        for (cd v : row)
            s += std::abs(v);
        norm = std::max(norm, s);
    }
    int squarings = 0;
    while (norm > 0.25)
        norm /= 2, ++squarings;
    for (auto &row : A)
        for (cd &v : row)
            v /= std::pow(2.0, squarings);
    M4 sum{}, term{};
    for (int i = 0; i < 4; ++i)
        sum[i][i] = term[i][i] = 1.0;
    for (int n = 1; n <= 30; ++n) {
        term = product(term, A);
        for (auto &row : term)
            for (cd &v : row)
                v /= n;
        for (int r = 0; r < 4; ++r)
            for (int q = 0; q < 4; ++q)
                sum[r][q] += term[r][q];
    }
    for (int i = 0; i < squarings; ++i)
        sum = product(sum, sum);
    return sum;
}

struct Resonator {
    double D, L, d, dh, b, tw; // shell, shell length, tube, holes, pitch, wall
    double sigma() const { return 0.9069 * (dh / b) * (dh / b); }
};

// The resonator of the no-flow element tests: a 49.3 mm tube in a 101.6 mm shell 0.257 m long,
// holes of 2.49 mm at 4.2 % (triangular pitch), wall 0.81 mm.
const Resonator kResonator{0.1016, 0.257, 0.0493, 0.00249, 0.00249 * std::sqrt(0.9069 / 0.042),
                           0.00081};

// A perforated tube of diameter d in a shell D, over the perforated length Lp (z from 0 to Lp),
// with mean flow M1 in the tube and M2 in the annulus. With v = rho c u, duct j = 1 (tube) or 2:
//   (ik + Mj d/dz) vj = -pj',   (ik + Mj d/dz) pj + vj' + gj (pj - pi) = 0,
// momentum and mass with the flow through the holes (Sullivan and Crocker; Munjal), pi the other
// duct's pressure, g1 = 4 / (d zeta), g2 = 4 d / ((D^2 - d^2) zeta), zeta the perforate's
// impedance in rho c. The wave of unit amplitude comes in from a pipe like the tube (its flow M1)
// into duct `in` at z = 0, and the transmitted wave T goes on from duct `out` at Lp into another
// such pipe, each meeting keeping mass flow and stagnation pressure. Duct `closed0` is closed by a
// rigid wall Lu before the perforation, duct `closedL` one Ld after it: cavities without flow.
struct Section {
    double M1, M2;
    cd zeta;
    int in, out, closed0, closedL; // 0 the tube, 1 the annulus
    double Lu, Ld, Lp;
};

double section_tl(double f, double d, double D, const Section &s) {
    const double k = 2 * kPiExact * f / kC;
    const std::array<cd, 2> g{4.0 / (d * s.zeta), 4.0 * d / ((D * D - d * d) * s.zeta)};
    const std::array<double, 2> M{s.M1, s.M2};
    const std::array<double, 2> S{kPiExact * d * d / 4, kPiExact * (D * D - d * d) / 4};
    // q = (p1, p2, v1, v2), q' = A q: from r1 = -ik vj and r2 = -ik pj - gj (pj - pi),
    // pj' = (r1 - Mj r2) / (1 - Mj^2) and vj' = (r2 - Mj r1) / (1 - Mj^2).
    M4 A{};
    for (int j = 0; j < 2; ++j) {
        std::array<cd, 4> r1{}, r2{};
        r1[j + 2] = -kI * k;
        r2[j] = -kI * k - g[j];
        r2[1 - j] = g[j];
        const double q = 1 - M[j] * M[j];
        for (int c = 0; c < 4; ++c) {
            A[j][c] = (r1[c] - M[j] * r2[c]) * s.Lp / q;
            A[j + 2][c] = (r2[c] - M[j] * r1[c]) * s.Lp / q;
        }
    }
    const M4 E = expm(A); // q(Lp) = E q(0)
    const cd Zu = -kI * std::tan(k * s.Lu), Zd = kI * std::tan(k * s.Ld);
    // Unknowns q(0), then R and T; the last column holds the right-hand side.
    std::array<std::array<cd, 7>, 6> a{};
    const int i = s.in, o = s.out, u = s.closed0, t = s.closedL;
    const double Mp = s.M1, Sp = S[0];
    // pipe (1 + R, 1 - R) into duct in: p + M v and S (v + M p) carry on
    a[0][i] = 1.0, a[0][i + 2] = M[i], a[0][4] = -(1 - Mp), a[0][6] = 1 + Mp;
    a[1][i + 2] = S[i], a[1][i] = S[i] * M[i], a[1][4] = Sp * (1 - Mp), a[1][6] = Sp * (1 + Mp);
    a[2][u + 2] = 1.0, a[2][u] = -Zu; // v(0) = Zu p(0) in the duct closed before
    for (int c = 0; c < 4; ++c) {
        a[3][c] = E[t + 2][c] - Zd * E[t][c]; // v(Lp) = Zd p(Lp) in the duct closed after
        a[4][c] = E[o][c] + M[o] * E[o + 2][c];
        a[5][c] = S[o] * (E[o + 2][c] + M[o] * E[o][c]);
    }
    a[4][5] = -(1 + Mp), a[5][5] = -Sp * (1 + Mp); // into the pipe (T, T)
    return -20 * std::log10(std::abs(solve_system<6>(a)[5]));
}

// A concentric-tube resonator: flow M in the tube, the annulus closed at both ends.
double resonator_tl(double f, const Resonator &g, double La, double Lb, double Lp, double M) {
    const double k = 2 * kPiExact * f / kC, sigma = g.sigma();
    // Sullivan and Crocker's perforate at rest and with grazing flow.
    const cd zeta = M == 0 ? (0.006 + kI * k * (g.tw + 0.75 * g.dh)) / sigma
                           : (0.007337 * (1 + 72.23 * M) +
                              kI * 2.2245e-5 * (1 + 51 * g.tw) * (1 + 204 * g.dh) * f) /
                                 sigma;
    return section_tl(f, g.d, g.D, {M, 0.0, zeta, 0, 0, 1, 1, La, Lb, Lp});
}

Inp one_element(int type, std::vector<double> rest, double d_in, double d_out, double mach) {
    Inp inp;
    inp.mach0 = mach, inp.d_inlet = d_in, inp.d_tail = d_out;
    inp.add(type, std::move(rest));
    return inp;
}

// Type 10 on the resonator, and type 15 with both tube diameters the resonator's; type 15's
// solid lengths 0.1 and 0.05 m before its corrections.
Inp type10(double mach) {
    const Resonator &g = kResonator;
    return one_element(10, {0, g.D, g.L, g.d, g.dh, g.b, 2, g.tw, 0, 0}, g.d, g.d, mach);
}
Inp type15(double mach, double d_out = kResonator.d) {
    const Resonator &g = kResonator;
    return one_element(15, {0, g.D, g.L, g.d, d_out, g.dh, g.b, 2, g.tw, 0.1, 0.05}, g.d, d_out,
                       mach);
}

// The lengths type 15 works with: its parameters less the length corrections.
std::array<double, 3> type15_lengths(double mach) {
    const Resonator &g = kResonator;
    const double dB = length_correction_b(g.sigma(), g.tw, g.d, g.dh, g.D, g.L, mach);
    const double dA = length_correction_a(g.sigma(), g.tw, g.d, g.dh, g.D, g.L, mach);
    const double La = 0.1 - dB + dA, Lb = 0.05 - dB + dA;
    return {La, Lb, g.L - La - Lb};
}

// Smallest eigenvalue of T^H J T - J, J = [[0, 1/2], [1/2, 0]]: the power Re(p u*) that enters the
// inlet less what leaves the outlet, for the worst outlet state of unit size. Inlet and outlet are
// scaled by their pipes' impedances first (a congruence: the sign is kept).
double least_power_taken(const Mat2 &T, double Zin, double Zout) {
    const double a = std::sqrt(Zin), b = std::sqrt(Zout);
    const cd t11 = T.t11 * b / a, t12 = T.t12 / (a * b), t21 = T.t21 * a * b, t22 = T.t22 * a / b;
    // q^H (T^H J T) q = Re((t11 x + t12 y) conj(t21 x + t22 y)).
    const double h11 = std::real(t11 * std::conj(t21));
    const double h22 = std::real(t12 * std::conj(t22));
    const cd h12 = (std::conj(t11) * t22 + t12 * std::conj(t21)) / 2.0 - 0.5;
    const double mean = (h11 + h22) / 2, half = std::hypot((h11 - h22) / 2, std::abs(h12));
    return (mean - half) /
           std::max({1.0, std::norm(t11), std::norm(t12), std::norm(t21), std::norm(t22)});
}

double pipe_impedance(double d) {
    return kRho * kC / (kPiExact * d * d / 4);
}

} // namespace

// The resonator's loss with flow in its tube against the reference at three Mach numbers. Both
// elements used to turn the acoustic variables into the chain's at their inlet only, and their
// closed annulus (which holds no flow) resonated as if it carried the tube's flow.
TEST(transfermatPerforatedWithFlow, ConcentricResonatorFollowsItsConservationLaws) {
    for (double mach : {0.0, 0.05, 0.1, 0.2}) {
        const Model m10 = type10(mach).model(), m15 = type15(mach).model();
        const auto [La, Lb, Lp] = ntype10_lengths(m10.ref(), m10.elements[0].p);
        const auto [La15, Lb15, Lp15] = type15_lengths(mach);
        ASSERT_GT(Lp, 0.0);
        ASSERT_GT(Lp15, 0.0);
        for (double f : {150.0, 400.0, 700.0, 900.0, 1000.0, 1100.0, 1300.0, 1800.0, 2500.0}) {
            const Resonator &g = kResonator;
            EXPECT_NEAR(losses_at(m10, f).tl, resonator_tl(f, g, La, Lb, Lp, mach), 1e-4)
                << "type 10, M " << mach << " at " << f;
            EXPECT_NEAR(losses_at(m15, f).tl, resonator_tl(f, g, La15, Lb15, Lp15, mach), 1e-4)
                << "type 15, M " << mach << " at " << f;
        }
    }
}

// The cross-flow elements against the same reference: type 11 takes the wave in through the tube
// and out through the annulus, type 12 the other way, the flow crossing through the holes
// (Sullivan's cross-flow perforate, resistance 0.514 d M1 / (l sigma^2)). A 50 mm tube in a
// 150 mm shell 0.4 m long, perforated over 0.2 m with 3 mm holes at 14 mm, 0.05 m solid after.
// Their dead-end cavities hold no flow either (the tangent took |1 - M1| and |1 - M2|).
TEST(transfermatPerforatedWithFlow, CrossFlowElementsFollowTheirConservationLaws) {
    const double D = 0.15, L = 0.4, l = 0.2, L7 = 0.05, d = 0.05, dh = 0.003, b = 0.014, tw = 0.001;
    const double sigma = porosity(2, dh, b);
    const double dA = length_correction_a(sigma, tw, d, dh, D, L, 0.0);
    const double Lu = L - l - L7 + dA, Ld = L7 + dA;
    const double S1 = kPiExact * d * d / 4, S2 = kPiExact * (D * D - d * d) / 4;
    for (double mach : {0.0, 0.05, 0.1, 0.2}) {
        const double M2 = mach * S1 / S2;
        for (int type : {11, 12}) {
            const Model m =
                one_element(type, {0, D, L, l, L7, d, dh, b, 2, tw}, d, d, mach).model();
            for (double f : {100.0, 300.0, 520.0, 800.0, 1000.0, 1400.0, 2000.0, 2600.0}) {
                const double k = 2 * kPiExact * f / kC;
                const cd reactance = kI * k * (tw + 0.75 * dh) / sigma;
                const cd zeta = mach == 0 ? 0.006 / sigma + reactance
                                          : 0.514 * d * mach / (l * sigma * sigma) + reactance;
                const Section sec = type == 11 ? Section{mach, M2, zeta, 0, 1, 1, 0, Lu, Ld, l}
                                               : Section{mach, M2, zeta, 1, 0, 0, 1, Lu, Ld, l};
                EXPECT_NEAR(losses_at(m, f).tl, section_tl(f, d, D, sec), 1e-4)
                    << "type " << type << ", M " << mach << " at " << f;
            }
        }
    }
}

// Holes of 1e-7 m: the ducts decouple and leave the tube with its flow. Between pipes like the
// tube nothing is lost (the conversion at the inlet alone cost 20 lg(1 + M), 0.83 dB at Mach
// 0.1); from a 49.3 mm into a 35 mm tube only the step's 10 lg((1 + m)^2 / 4m) remains, m the
// area ratio, which holds with flow as well (the step keeps mass flow and stagnation pressure).
TEST(transfermatPerforatedWithFlow, TubeWithoutHolesIsThePlainTube) {
    Resonator closed = kResonator;
    closed.dh = 1e-7;
    const double m = std::pow(closed.d / 0.035, 2),
                 step = 10 * std::log10((1 + m) * (1 + m) / (4 * m));
    for (double mach : {0.0, 0.05, 0.1, 0.2}) {
        Inp i10 = one_element(
            10, {0, closed.D, closed.L, closed.d, closed.dh, closed.b, 2, closed.tw, 0, 0},
            closed.d, closed.d, mach);
        Inp i15 = one_element(
            15,
            {0, closed.D, closed.L, closed.d, 0.035, closed.dh, closed.b, 2, closed.tw, 0.1, 0.05},
            closed.d, 0.035, mach);
        for (double f : {80.0, 530.0, 2100.0}) {
            EXPECT_NEAR(losses_at(i10.model(), f).tl, 0.0, 1e-5) << mach << " at " << f;
            EXPECT_NEAR(losses_at(i15.model(), f).tl, step, 1e-5) << mach << " at " << f;
        }
    }
}

// Every perforated type takes power out of the sound field. At rest the perforate is the only
// loss and the element is passive for every state at its outlet: T^H J T - J is positive
// semi-definite, J the power form Re(p u*). With flow the mean flow also exchanges energy through
// the holes, so a state can be found that gains a little; between anechoic pipes, as the
// transmission loss is defined, the incident power still covers what is reflected and what goes
// on, and the loss is never below 0 dB.
TEST(transfermatPerforatedWithFlow, NoElementGivesPowerToTheSound) {
    const Resonator &g = kResonator;
    struct Case {
        int type;
        std::vector<double> rest;
        double d_in, d_out;
    };
    const Case cases[] = {
        {10, {0, g.D, g.L, g.d, g.dh, g.b, 2, g.tw, 0, 0}, g.d, g.d},
        {15, {0, g.D, g.L, g.d, g.d, g.dh, g.b, 2, g.tw, 0.1, 0.05}, g.d, g.d},
        {15, {0, 0.15, 0.4, 0.05, 0.035, 0.003, 0.014, 2, 0.001, 0.1, 0.1}, 0.05, 0.035},
        {11, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.014, 2, 0.001}, 0.05, 0.05},
        {12, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.014, 2, 0.001}, 0.05, 0.05},
        {13, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.06, 0.003, 0.014, 2, 0.001}, 0.05, 0.05},
        {14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.035, 0.003, 0.014, 2, 0.001}, 0.05, 0.035},
    };
    for (const Case &c : cases)
        for (double mach : {0.0, 0.05, 0.1, 0.2}) {
            const Model model = one_element(c.type, c.rest, c.d_in, c.d_out, mach).model();
            const double Zi = pipe_impedance(c.d_in), Zo = pipe_impedance(c.d_out);
            for (double f = 20; f < 3000; f *= 1.01) {
                Mat2 T;
                ASSERT_FALSE(element_matrix(model, 0, f, T));
                if (mach == 0) {
                    EXPECT_GE(least_power_taken(T, Zi, Zo), -1e-9)
                        << "type " << c.type << " at " << f;
                }
                // The transmitted wave p = 1 in the tail pipe; incident and reflected waves of the
                // inlet pipe from its state, each power |wave|^2 / Z.
                const cd p = T.t11 + T.t12 / Zo, u = T.t21 + T.t22 / Zo;
                const double incident = std::norm((p + Zi * u) / 2.0) / Zi;
                const double reflected = std::norm((p - Zi * u) / 2.0) / Zi;
                EXPECT_GE((incident - reflected - 1 / Zo) / incident, -1e-9)
                    << "type " << c.type << " M " << mach << " at " << f;
                EXPECT_GE(losses_at(model, f).tl, -1e-9)
                    << "type " << c.type << " M " << mach << " at " << f;
            }
        }
}
