// Element transfer matrices against hand formulas and structural properties.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "test_util.h"
#include "transfermat.h"

using namespace transfermat;
using tmtest::Inp;
using tmtest::kC;
using tmtest::kRho;

namespace {

constexpr double kPiExact = 3.14159265358979323846;

void expect_near(cplx a, cplx b, double tol, const char *what) {
    EXPECT_NEAR(a.real(), b.real(), tol) << what;
    EXPECT_NEAR(a.imag(), b.imag(), tol) << what;
}

Params params(std::vector<double> rest) {
    Params p{};
    p[1] = kRho;
    p[2] = kC;
    for (size_t i = 0; i < rest.size(); ++i)
        p[i + 3] = rest[i];
    return p;
}

Mat2 matrix(int type, const Params &p, double f, const Ref &r) {
    Model m;
    m.h.mach0 = r.mach0, m.h.c0 = r.c0, m.h.d_inlet = r.d0, m.h.rho0 = r.rho0;
    m.h.n_elements = 1;
    m.elements.push_back({type, kMaxParams, p});
    mark_end_corrected_ducts(m);
    Mat2 T;
    EXPECT_FALSE(element_matrix(m, 0, f, T)) << "type " << type;
    return T;
}

} // namespace

TEST(transfermatDuct, MatchesTheStandingWaveSolutionWithAndWithoutFlow) {
    const double D = 0.08, L = 0.37, f = 432.0;
    const double S = kPiExact * D * D / 4, Z = kRho * kC / S;
    for (double M : {0.0, 0.15}) {
        // Reference pipe equal to the duct, so the duct's Mach number is M itself.
        const Ref r{M, kC, D, kRho};
        const Mat2 T = ntype1(f, r, kRho, kC, D, L);
        const double kc = 2 * kPiExact * f / kC / (1 - M * M);
        const cplx e = std::exp(cplx(0, -M * kc * L));
        expect_near(T.t11, e * std::cos(kc * L), 1e-7, "T11");
        expect_near(T.t22, e * std::cos(kc * L), 1e-7, "T22");
        expect_near(T.t12 / Z, e * cplx(0, std::sin(kc * L)), 1e-7, "T12");
        expect_near(T.t21 * Z, e * cplx(0, std::sin(kc * L)), 1e-7, "T21");
    }
}

TEST(transfermatDuct, ZeroLengthIsTheIdentity) {
    const Mat2 T = ntype1(800.0, Ref{0.2, kC, 0.05, kRho}, kRho, kC, 0.1, 0.0);
    expect_near(T.t11, 1.0, 1e-15, "T11");
    expect_near(T.t22, 1.0, 1e-15, "T22");
    expect_near(T.t12, 0.0, 1e-15, "T12");
    expect_near(T.t21, 0.0, 1e-15, "T21");
}

TEST(transfermatOrifice, ThinPlateWithoutFlowIsAPureInertance) {
    // d = 20 mm in D = 50 mm, no thickness: h = 1 - 1.25 * 0.4 = 0.5.
    const Ref r{0.0, kC, 0.05, kRho};
    const double f = 100.0, expected = 1.08 * kPiExact * f * 0.5 / 0.02;
    const Mat2 T2 = ntype2(f, r, params({0, 0.02, 0.05, 0.0}));
    const Mat2 T3 = ntype3(f, r, params({0, 0.05, 0.02, 0.0}));
    for (const Mat2 &T : {T2, T3}) {
        EXPECT_DOUBLE_EQ(T.t12.real(), 0.0);
        EXPECT_NEAR(T.t12.imag(), expected, 1e-4 * expected);
        expect_near(T.t11, 1.0, 0, "T11");
        expect_near(T.t21, 0.0, 0, "T21");
    }
}

TEST(transfermatExtendedTubeEnd, WithoutFlowIsAShuntCavityWhateverTheSelector) {
    const Ref r{0.0, kC, 0.05, kRho};
    for (int type : {4, 5})
        for (double s : {0.0, 1.0, 2.0}) {
            const Mat2 T = matrix(type, params({s, 0.05, 0.15, 0.1, 0.002}), 250.0, r);
            expect_near(T.t11, 1.0, 1e-12, "T11");
            expect_near(T.t22, 1.0, 1e-12, "T22");
            expect_near(T.t12, 0.0, 1e-12, "T12");
            EXPECT_NEAR(T.t21.real(), 0.0, 1e-15);
            EXPECT_NE(T.t21.imag(), 0.0);
        }
}

TEST(transfermatExtendedTubeChamber, TypesEightAndNineShareTheMatrixAndUseTheGivenSelector) {
    const Ref r{0.1, kC, 0.05, kRho};
    const Params s0 = params({0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02});
    Params s2 = s0;
    s2[3] = 2.0;
    for (double f : {120.0, 640.0}) {
        const Mat2 a = matrix(8, s2, f, r), b = matrix(9, s2, f, r);
        expect_near(a.t11, b.t11, 0, "T11");
        expect_near(a.t12, b.t12, 0, "T12");
        // The same selector at every evaluation, so a repeat gives the same matrix...
        const Mat2 again = matrix(8, s2, f, r);
        expect_near(a.t12, again.t12, 0, "repeat");
        // ...and it is not silently replaced by the first row of the table.
        const Mat2 other = matrix(8, s0, f, r);
        EXPECT_GT(std::abs(a.t12 - other.t12), 1e-6 * std::abs(a.t12));
    }
}

// Without flow every element is a passive reciprocal two-port: det T = 1 in
// pressure and volume velocity, to rounding of the largest products.
TEST(transfermatAllTypes, AreReciprocalWithoutFlow) {
    const std::vector<std::pair<int, std::vector<double>>> cases = {
        {1, {0, 0.05, 0.3}},
        {2, {0, 0.02, 0.05, 0.002}},
        {3, {0, 0.05, 0.02, 0.002}},
        {4, {0, 0.05, 0.15, 0.1, 0.002}},
        {5, {0, 0.15, 0.05, 0.1, 0.002}},
        {6, {1.84e-5, 0.05, 0.03, 0.4, 1e-4, 0.003, 0.008, 1, 0.001, 5000}},
        {7, {1.84e-5, 0.05, 0.02, 0.03, 0.1, 0.002, 0.003, 0.008, 1, 0.001, 5000}},
        {8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}},
        {9, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}},
        // Perforates of 4 % (3 mm holes at 14 mm): with very open ones the coupled
        // waves grow by 1e9 along the section and rounding alone reaches 1e-8.
        {10, {0, 0.15, 0.4, 0.05, 0.003, 0.014, 2, 0.001, 0, 0}},
        {11, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.014, 2, 0.001}},
        {12, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.014, 2, 0.001}},
        {13, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.06, 0.003, 0.014, 2, 0.001}},
        // Unequal pipes: volume velocity is what carries on from one to the other.
        {14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.035, 0.003, 0.014, 2, 0.001}},
        {14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.05, 0.0005, 0.014, 2, 0.001}},
        {15, {0, 0.15, 0.4, 0.05, 0.035, 0.003, 0.014, 2, 0.001, 0.1, 0.1}},
        {15, {0, 0.15, 0.4, 0.05, 0.035, 0.003, 0.014, 2, 0.001, 0.3, 0.3}}, // no perforation left
    };
    const Ref r{0.0, kC, 0.05, kRho};
    for (const auto &[type, rest] : cases)
        for (double f : {60.0, 310.0, 1700.0, 2867.0}) {
            const Mat2 T = matrix(type, params(rest), f, r);
            const cplx det = T.t11 * T.t22 - T.t12 * T.t21;
            const double scale =
                std::max({1.0, std::abs(T.t11 * T.t22), std::abs(T.t12 * T.t21)});
            EXPECT_LT(std::abs(det - 1.0), 1e-9 * scale) << "type " << type << " at " << f << " Hz";
        }
}

namespace {

// Pipe, side cavity, pipe: two pipes reaching into a chamber, each leaving a side
// cavity of effective length l1 or l2, with the chamber's own length lm between
// their ends (plane waves, no flow, thin pipe walls).
double extended_chamber_tl(double f, double d, double D, double l1, double l2, double lm) {
    const double k = 2 * kPiExact * f / kC;
    const double Sd = kPiExact * d * d / 4, SD = kPiExact * D * D / 4, Sc = SD - Sd;
    using M = std::array<cplx, 4>; // t11, t12, t21, t22
    auto mul = [](const M &a, const M &b) {
        return M{a[0] * b[0] + a[1] * b[2], a[0] * b[1] + a[1] * b[3], a[2] * b[0] + a[3] * b[2],
                 a[2] * b[1] + a[3] * b[3]};
    };
    // A closed side cavity of length l is a shunt of impedance -i (rho c / Sc) cot kl.
    auto cavity = [&](double l) {
        return M{1.0, 0.0, 1.0 / (-cplx(0, 1) * (kRho * kC / Sc) / std::tan(k * l)), 1.0};
    };
    const double Z = kRho * kC / SD;
    const M chamber{std::cos(k * lm), cplx(0, Z * std::sin(k * lm)), cplx(0, std::sin(k * lm) / Z),
                    std::cos(k * lm)};
    const M T = mul(mul(cavity(l1), chamber), cavity(l2));
    const double Zp = kRho * kC / Sd;
    return 20 * std::log10(std::abs(T[0] + T[1] / Zp + Zp * T[2] + T[3]) / 2);
}

} // namespace

TEST(transfermatExtendedTubeChamber, MatchesTheClassicalPlaneWaveModel) {
    // The inlet pipe's cavity acts with L/4 + a, the outlet pipe's with L/2 + b, and
    // the chamber between the pipe ends is L/4 - a - b long, below its cut-on
    // (1.84 c / (pi D) = 1339 Hz for D = 150 mm).
    struct Case {
        double d, L, D, tw, a, b;
    };
    for (const Case &g : {Case{0.05, 0.4, 0.15, 0.002, 0.01, 0.02},
                          Case{0.04, 0.6, 0.2, 0.0015, -0.02, 0.03}, Case{0.05, 0.3, 0.12, 0.0, 0.0, 0.0}})
        for (int type : {8, 9}) {
            Inp inp;
            inp.d_inlet = inp.d_tail = g.d;
            inp.add(type, {0, g.d, g.L, g.D, g.tw, g.a, g.b});
            const Model m = inp.model();
            for (double f : {60.0, 180.0, 249.0, 400.0, 500.0, 650.0, 820.0, 1000.0}) {
                const double want = extended_chamber_tl(f, g.d, g.D, g.L / 4 + g.a, g.L / 2 + g.b,
                                                        g.L / 4 - g.a - g.b);
                EXPECT_NEAR(losses_at(m, f).tl, want, 0.05) << type << " L " << g.L << " at " << f;
            }
        }
    // The chamber of 150 mm between 50 mm pipes, L = 0.4 m, a = 10 mm, b = 20 mm, by hand
    // from the classical model: 18.28 dB at 500 Hz.
    Inp inp;
    inp.add(8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02});
    EXPECT_NEAR(losses_at(inp.model(), 500.0).tl, 18.28, 0.01);
}

TEST(transfermatExtendedTubeEnd, EndCorrectionOfAPipeReachingIntoAChamber) {
    // 50 mm pipes reaching 0.1 m into a chamber of 150 mm, walls of 2 mm: the end
    // correction is 0.15 (0.005177 + 0.0909/3 + 0.537 w - 0.008594/9 + 0.02616 w/3
    // - 5.425 w^2) with w = 2/150, 6.125 mm, so both side cavities resonate at
    // c / (4 (0.1 + 0.006125)) = 807.77 Hz, where the chain blocks transmission.
    const std::vector<double> inlet = {0, 0.05, 0.15, 0.1, 0.002};
    const std::vector<double> outlet = {0, 0.15, 0.05, 0.1, 0.002};
    Inp inp;
    inp.add(4, inlet).duct(0.15, 0.3).add(5, outlet);
    const Model m = inp.model();
    double best = 0, best_tl = -1;
    for (double f = 800.0; f < 815.0; f += 0.01) {
        const double tl = losses_at(m, f).tl;
        if (tl > best_tl)
            best_tl = tl, best = f;
    }
    EXPECT_NEAR(best, 807.77, 0.02);
    EXPECT_GT(best_tl, 60.0);
    // The same pipe length the tuned chamber reports: La = L/4 + a - 6.125 mm.
    const auto lengths = ntype8_lengths(Ref{0, kC, 0.05, kRho}, params({0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}), false);
    EXPECT_NEAR(lengths[0], 0.11 - 0.006125, 1e-6);
    EXPECT_NEAR(lengths[1], 0.22 - 0.006125, 1e-6);
    EXPECT_NEAR(lengths[2], 0.07 + 2 * 0.006125, 1e-6);
}

TEST(transfermatExtendedTubeEnd, LossCoefficientsTakeEnergyOutOfTheFlow) {
    // The chamber's outlet end (chamber into pipe) with flow: a contraction loss
    // 0.5 (1 - 1/9) on the pipe's velocity, never a negative one.
    const Ref r{0.1, kC, 0.05, kRho};
    const Mat2 out = ntype5(249.0, r, params({0, 0.15, 0.05, 0.1, 0.002}));
    const double Zpipe = kRho * kC / (kPiExact * 0.05 * 0.05 / 4);
    EXPECT_NEAR(out.t12.real(), 0.5 * (1 - 1.0 / 9) * 0.1 * Zpipe, 1e-4 * Zpipe);
    // Diameters given the wrong way round give no negative loss either.
    EXPECT_GE(ntype5(249.0, r, params({0, 0.05, 0.15, 0.1, 0.002})).t12.real(), 0.0);
    // The tuned chamber at Mach 0.1 with the first loss rows: a passive element.
    Inp inp;
    inp.mach0 = 0.1;
    inp.add(8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02});
    const Model m = inp.model();
    for (double f : {100.0, 180.0, 249.0, 300.0, 600.0})
        EXPECT_GT(losses_at(m, f).tl, 0.0) << f;
}

TEST(transfermatOrifice, FlowResistanceOfTheJet) {
    // 25 mm orifice in a 50 mm duct at Mach 0.1: the jet loses its dynamic head,
    // (S_D / S_d - 1)^2 = 9 times rho U u on the duct's velocity, 1.8955e5 Pa s/m^3
    // (type 2); type 3 takes 0.5 (1 - S_d / S_D) on the orifice's Mach number 0.4,
    // 1.2637e5.
    const Ref r{0.1, kC, 0.05, kRho};
    const Mat2 T2 = ntype2(500.0, r, params({0, 0.025, 0.05, 0.002}));
    const Mat2 T3 = ntype3(500.0, r, params({0, 0.05, 0.025, 0.002}));
    EXPECT_NEAR(T2.t12.real(), 1.8955e5, 10.0);
    EXPECT_NEAR(T3.t12.real(), 1.2637e5, 10.0);
}

namespace {

// A concentric-tube resonator without flow, solved by its two modes: the ducts
// carry a common wave k (both pressures equal) and a coupled one k2^2 = ka^2 +
// kb^2 - k^2. Perforate impedance of Sullivan and Crocker (1978), rho c units:
// (0.006 + i k (tw + 0.75 dh)) / porosity.
double resonator_tl(double f, double D, double d, double dh, double sigma, double tw, double La,
                    double Lb, double Lp) {
    const cplx i(0, 1);
    const double k = 2 * kPiExact * f / kC, k2 = k * k;
    const cplx zeta = (0.006 + i * k * (tw + 0.75 * dh)) / sigma;
    const cplx ka2 = k2 - i * 4.0 * k / (zeta * d), kb2 = k2 - i * 4.0 * k * d / (zeta * (D * D - d * d));
    const cplx kappa[2] = {k, std::sqrt(ka2 + kb2 - k2)};
    // Mode shapes (pressure in the tube, in the annulus) and their inverse.
    const cplx P[2][2] = {{1.0, ka2 - k2}, {1.0, k2 - kb2}};
    const cplx det = P[0][0] * P[1][1] - P[0][1] * P[1][0];
    const cplx Pi[2][2] = {{P[1][1] / det, -P[0][1] / det}, {-P[1][0] / det, P[0][0] / det}};
    // Each mode is a uniform tube for (p, rho c u): entries by mode of cos, i (k/kappa) sin
    // and i (kappa/k) sin; back in the ducts, A = P diag(x) P^-1.
    auto ducts = [&](int which) {
        std::array<std::array<cplx, 2>, 2> A{};
        for (int m = 0; m < 2; ++m) {
            const cplx x = which == 0   ? std::cos(kappa[m] * Lp)
                           : which == 1 ? i * (k / kappa[m]) * std::sin(kappa[m] * Lp)
                                        : i * (kappa[m] / k) * std::sin(kappa[m] * Lp);
            for (int r = 0; r < 2; ++r)
                for (int c = 0; c < 2; ++c)
                    A[r][c] += P[r][m] * x * Pi[m][c];
        }
        return A;
    };
    const auto C = ducts(0), S1 = ducts(1), S2 = ducts(2);
    // p(0) = C p(L) + S1 v(L), v(0) = S2 p(L) + C v(L), v = rho c u. The annulus is
    // closed by rigid-ended cavities: v2(0) = -i tan(k La) p2(0), v2(L) = i tan(k Lb) p2(L).
    const cplx Zu = -i * std::tan(k * La), Zd = i * std::tan(k * Lb);
    // Unknown p2(L) from the upstream cavity, for the tube's p1(L) = 1, v1(L) = 0 and
    // p1(L) = 0, v1(L) = 1 in turn.
    std::array<std::array<cplx, 2>, 2> core{};
    for (int col = 0; col < 2; ++col) {
        const cplx p1 = col == 0 ? 1.0 : 0.0, v1 = col == 0 ? 0.0 : 1.0;
        auto state0 = [&](cplx p2) {
            const cplx v2 = Zd * p2;
            return std::array<cplx, 4>{C[0][0] * p1 + C[0][1] * p2 + S1[0][0] * v1 + S1[0][1] * v2,
                                       C[1][0] * p1 + C[1][1] * p2 + S1[1][0] * v1 + S1[1][1] * v2,
                                       S2[0][0] * p1 + S2[0][1] * p2 + C[0][0] * v1 + C[0][1] * v2,
                                       S2[1][0] * p1 + S2[1][1] * p2 + C[1][0] * v1 + C[1][1] * v2};
        };
        const auto a = state0(0.0), b = state0(1.0);
        const cplx ga = a[3] - Zu * a[1], gb = b[3] - Zu * b[1];
        const cplx p2 = -ga / (gb - ga);
        const auto s = state0(p2);
        core[0][col] = s[0];
        core[1][col] = s[2];
    }
    const double S = kPiExact * d * d / 4, Z = kRho * kC / S;
    auto tube = [&](double L) {
        return std::array<std::array<cplx, 2>, 2>{
            {{std::cos(k * L), i * Z * std::sin(k * L)}, {i * std::sin(k * L) / Z, std::cos(k * L)}}};
    };
    auto mul = [](const std::array<std::array<cplx, 2>, 2> &a, const std::array<std::array<cplx, 2>, 2> &b) {
        std::array<std::array<cplx, 2>, 2> c{};
        for (int r = 0; r < 2; ++r)
            for (int q = 0; q < 2; ++q)
                c[r][q] = a[r][0] * b[0][q] + a[r][1] * b[1][q];
        return c;
    };
    // rho c u to volume velocity.
    const std::array<std::array<cplx, 2>, 2> vol{{{core[0][0], core[0][1] * Z}, {core[1][0] / Z, core[1][1]}}};
    const auto T = mul(mul(tube(La), vol), tube(Lb));
    return 20 * std::log10(std::abs(T[0][0] + T[0][1] / Z + Z * T[1][0] + T[1][1]) / 2);
}

} // namespace

TEST(transfermatPerforate, ConcentricTubeResonatorFollowsItsTwoModes) {
    // A 49.3 mm tube in a 101.6 mm shell 0.257 m long, holes of 2.49 mm at 4.2 %
    // (triangular pitch), wall 0.81 mm.
    const double D = 0.1016, L = 0.257, d = 0.0493, dh = 0.00249, tw = 0.00081;
    const double sigma = 0.042, b = dh * std::sqrt(0.9069 / sigma);
    Inp inp;
    inp.d_inlet = inp.d_tail = d;
    inp.add(10, {0, D, L, d, dh, b, 2, tw, 0, 0});
    const Model m = inp.model();
    const auto [La, Lb, Lp] = ntype10_lengths(m.ref(), m.elements[0].p);
    ASSERT_GT(Lp, 0.0);
    for (double f : {150.0, 400.0, 700.0, 900.0, 1000.0, 1100.0, 1300.0, 1800.0, 2500.0})
        EXPECT_NEAR(losses_at(m, f).tl, resonator_tl(f, D, d, dh, sigma, tw, La, Lb, Lp), 0.01) << f;
}

TEST(transfermatPerforate, VeryHighImpedanceLeavesAPlainTube) {
    // Hole diameter 1e-7 m at 10 mm pitch: porosity about 1e-10, the ducts decouple.
    const Ref r{0.0, kC, 0.05, kRho};
    const double d = 0.05, L = 0.4;
    const Params p10 = params({0, 0.15, L, d, 1e-7, 0.01, 2, 0.001, 0.02, -0.01});
    const Params p15 = params({0, 0.15, L, d, d, 1e-7, 0.01, 2, 0.001, 0.12, 0.1});
    for (double f : {80.0, 530.0, 2100.0}) {
        const Mat2 plain = ntype1(f, r, kRho, kC, d, L);
        for (const Mat2 &T : {matrix(10, p10, f, r), matrix(15, p15, f, r)}) {
            const double Z = kRho * kC / (kPiExact * d * d / 4);
            expect_near(T.t11, plain.t11, 1e-5, "T11");
            expect_near(T.t22, plain.t22, 1e-5, "T22");
            expect_near(T.t12 / Z, plain.t12 / Z, 1e-5, "T12");
            expect_near(T.t21 * Z, plain.t21 * Z, 1e-4, "T21");
        }
    }
}

TEST(transfermatPerforate, DecoupledCoreIsThePlainTubeWithItsFlow) {
    const double M = 0.12, d = 0.05, L = 0.3, f = 700.0;
    const double k = 2 * kPi * f / kC, S = kPi * d * d / 4, Y = kRho * kC / S;
    const cplx k2 = k * k;
    std::array<cplx, 16> T4{};
    ASSERT_FALSE(perforated_section(M, 0.0, k, k2 - cplx(0, 1e-8), k2 - cplx(0, 2e-8), L, T4));
    const Mat2 core = reduce_section(T4, 2, 2, 1, 1, 0.0, 0.0, Y, Y);
    const Mat2 plain = ntype1(f, Ref{M, kC, d, kRho}, kRho, kC, d, L);
    expect_near(core.t11, plain.t11, 1e-6, "T11");
    expect_near(core.t22, plain.t22, 1e-6, "T22");
    expect_near(core.t12 / Y, plain.t12 / Y, 1e-6, "T12");
    expect_near(core.t21 * Y, plain.t21 * Y, 1e-6, "T21");
}

TEST(transfermatPerforate, ZeroLengthSectionIsTheIdentity) {
    const double k = 5.0;
    const cplx ka2(20.0, -3.0), kb2(30.0, -7.0);
    for (double M : {0.0, 0.2}) {
        std::array<cplx, 16> T4{};
        ASSERT_FALSE(singperf(M, k, ka2, kb2, 0.0, T4));
        for (int c = 0; c < 4; ++c)
            for (int rr = 0; rr < 4; ++rr)
                expect_near(T4[c * 4 + rr], rr == c ? 1.0 : 0.0, 1e-12, "T4");
    }
}

TEST(transfermatPerforate, PorosityRoundsThePatternCode) {
    const double dh = 0.003, b = 0.01, q = 0.09;
    const std::vector<std::pair<double, double>> cases = {
        {1.0, 0.7854}, {1.4, 0.7854}, {0.6, 0.7854}, {1.5, 0.9069},
        {2.0, 0.9069}, {0.0, 0.9069}, {-1.0, 0.9069}};
    for (const auto &[pattern, cp] : cases)
        EXPECT_NEAR(porosity(pattern, dh, b), cp * q, 1e-15) << pattern;
}

TEST(transfermatLapack, SingularMatrixIsReportedNotPassedOn) {
    std::array<cplx, 16> a{};
    for (int i = 0; i < 4; ++i)
        a[i * 4 + i] = 1.0;
    a[3 * 4 + 3] = 0.0; // last column zero
    const Fault fault = invert(4, a.data());
    ASSERT_TRUE(fault);
    EXPECT_STREQ(fault.routine, "zgetrf");
    EXPECT_EQ(fault.info, 4);
}

TEST(transfermatPerforate, UndefinedGeometryGivesNonFiniteNotAFault) {
    // Porosity 0 (no holes): the section is not defined; the losses show the sentinel.
    const Ref r{0.0, kC, 0.05, kRho};
    Mat2 T;
    Params p = params({0, 0.15, 0.4, 0.05, 0.0, 0.008, 2, 0.001, 0, 0});
    EXPECT_FALSE(ntype10(300.0, r, p, T));
    EXPECT_FALSE(std::isfinite(std::abs(T.t11)));
}
