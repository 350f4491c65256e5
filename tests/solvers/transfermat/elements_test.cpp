// Element transfer matrices against hand formulas and structural properties.
#include <gtest/gtest.h>

#include <cmath>

#include "test_util.h"
#include "transfermat.h"

using namespace transfermat;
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
// pressure and volume velocity. This checks the index work of the perforated ones.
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
        {10, {0, 0.15, 0.4, 0.05, 0.003, 0.008, 2, 0.001, 0, 0}},
        {11, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.008, 2, 0.001}},
        {12, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.008, 2, 0.001}},
        {13, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.06, 0.003, 0.008, 2, 0.001}},
        // Types 14 and 15 with equal pipes: across unequal pipes their conversions to
        // volume velocity do not conserve it, by the model's design.
        {14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.05, 0.0005, 0.008, 2, 0.001}},
        {15, {0, 0.15, 0.4, 0.05, 0.05, 0.003, 0.008, 2, 0.001, 0.1, 0.1}},
    };
    const Ref r{0.0, kC, 0.05, kRho};
    for (const auto &[type, rest] : cases)
        for (double f : {60.0, 310.0, 1700.0}) {
            const Mat2 T = matrix(type, params(rest), f, r);
            const cplx det = T.t11 * T.t22 - T.t12 * T.t21;
            EXPECT_NEAR(std::abs(det - 1.0), 0.0, 1e-6) << "type " << type << " at " << f << " Hz";
        }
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
