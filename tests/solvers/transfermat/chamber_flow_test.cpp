// Extended-tube chambers (types 8 and 9) with mean flow: never a negative transmission loss,
// and the loss against two references that share nothing with the solver: Munjal's simple
// expansion chamber with flow, and a plane-wave solution of the chamber written from the
// conservation laws at its two ends.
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
constexpr double kPiExact = 3.14159265358979323846;
const cd kI{0.0, 1.0};

struct Chamber {
    double d, L, D, tw, a, b;
};

// The chamber of the complaint (pipe 50 mm, chamber 150 mm x 0.3 m, wall 2 mm, offsets 10 and
// 20 mm), a longer one and one whose inlet pipe stops short of its cavity's usual length.
const Chamber kChambers[] = {{0.05, 0.3, 0.15, 0.002, 0.01, 0.02},
                             {0.05, 0.4, 0.15, 0.002, 0.01, 0.02},
                             {0.04, 0.6, 0.2, 0.0015, -0.02, 0.03}};

Inp chamber_model(int type, const Chamber &g, double mach, double n_points) {
    Inp inp;
    inp.mach0 = mach, inp.n_points = n_points;
    inp.d_inlet = inp.d_tail = g.d;
    inp.add(type, {0, g.d, g.L, g.D, g.tw, g.a, g.b});
    return inp;
}

// Munjal, Acoustics of Ducts and Mufflers, area discontinuities with mean flow in the
// aeroacoustic variables (p + M Y v, v + M p / Y): a sudden expansion from S1 into S2 loses
// K M1 Y1 with K = (1 - S1/S2)^2, the contraction back K M1 Y1 with K = (1 - S1/S2)/2; the
// chamber between carries M2 = M1 S1/S2. TL = 20 lg |T11 + T12/Y + Y T21 + T22| / 2.
double munjal_simple_chamber_tl(double f, double d, double D, double L, double M1) {
    const double S1 = kPiExact * d * d / 4, S2 = kPiExact * D * D / 4;
    const double Y1 = kRho * kC / S1, Y2 = kRho * kC / S2, M2 = M1 * S1 / S2;
    const double k = 2 * kPiExact * f / kC, kc = k / (1 - M2 * M2);
    using M = std::array<cd, 4>; // t11, t12, t21, t22
    auto mul = [](const M &x, const M &y) {
        return M{x[0] * y[0] + x[1] * y[2], x[0] * y[1] + x[1] * y[3], x[2] * y[0] + x[3] * y[2],
                 x[2] * y[1] + x[3] * y[3]};
    };
    const double q = 1 - S1 / S2;
    const M expansion{1.0, q * q * M1 * Y1, 0.0, 1.0};
    const M contraction{1.0, 0.5 * q * M1 * Y1, 0.0, 1.0};
    const cd e = std::exp(-kI * M2 * kc * L);
    const M tube{e * std::cos(kc * L), e * kI * Y2 * std::sin(kc * L),
                 e * kI * std::sin(kc * L) / Y2, e * std::cos(kc * L)};
    const M T = mul(mul(expansion, tube), contraction);
    return 20 * std::log10(std::abs(T[0] + T[1] / Y1 + Y1 * T[2] + T[3]) / 2);
}

// The extended-tube chamber from first principles, waves of unit incident amplitude, exp(+iwt).
// In a duct of Mach number M a wave pair gives p = A e^(-ik+ x) + B e^(ik- x) and
// rho c u = A e^(-ik+ x) - B e^(ik- x), k+- = k / (1 +- M); the side cavities hold no flow and
// are closed: p = -i cot(k l) rho c u at their mouths, u into the cavity. Inlet end (pipe a into
// chamber b, cavity 1 around the pipe's exit): the mass flow rho S (u + M p / rho c) carries on
// into the chamber and the cavity; the cavity has the jet's static pressure p_a; the mixing
// region's momentum balance is S_b (p_a - p_b) = F_b - F_a with the momentum flux
// F = 2 rho U S u + S U^2 p / c^2. Outlet end (chamber into pipe, cavity 2 around the pipe's
// entry): mass as before; the cavity faces the chamber's flow and has its stagnation pressure
// p + rho U u + M^2 p / 2; the stagnation pressure falls by K (rho U u + M^2 p / 2) of the pipe,
// K = (1 - S_pipe/S_chamber)/2. Lengths as types 8 and 9 use them: cavities L/4 + a and L/2 + b,
// the chamber between the pipe ends L/4 - a - b. Returns the transmission loss -20 lg |T|.
double chamber_from_conservation(double f, const Chamber &g, double M) {
    const double k = 2 * kPiExact * f / kC;
    const double Sp = kPiExact * g.d * g.d / 4, SD = kPiExact * g.D * g.D / 4, Sc = SD - Sp;
    const double Mp = M, MD = M * Sp / SD, Up = Mp * kC, UD = MD * kC;
    const double l1 = g.L / 4 + g.a, l2 = g.L / 2 + g.b, lm = g.L / 4 - g.a - g.b;
    const cd z1 = -kI / std::tan(k * l1), z2 = -kI / std::tan(k * l2);
    const double K = 0.5 * (1 - Sp / SD);
    // Unknowns: R, A, B (chamber at the inlet end), v1, v2 (rho c u into the cavities), T.
    // Pressures and rho c u at the ends as rows over the unknowns plus a constant.
    using Row = std::array<cd, 7>;
    auto lin = [](std::initializer_list<std::pair<int, cd>> terms, cd constant = 0.0) {
        Row r{};
        for (const auto &[i, v] : terms)
            r[i] += v;
        r[6] += constant;
        return r;
    };
    const cd ep = std::exp(-kI * k / (1 + MD) * lm), em = std::exp(kI * k / (1 - MD) * lm);
    const Row pa = lin({{0, 1.0}}, 1.0), ua = lin({{0, -1.0}}, 1.0); // pipe: 1 + R, 1 - R
    const Row pb = lin({{1, 1.0}, {2, 1.0}}), ub = lin({{1, 1.0}, {2, -1.0}});
    const Row pc = lin({{1, ep}, {2, em}}), uc = lin({{1, ep}, {2, -em}}); // chamber, outlet end
    const Row pt = lin({{5, 1.0}}), ut = lin({{5, 1.0}});                  // anechoic tail pipe
    const Row v1 = lin({{3, 1.0}}), v2 = lin({{4, 1.0}});
    auto comb = [](std::initializer_list<std::pair<double, Row>> terms) {
        Row r{};
        for (const auto &[w, row] : terms)
            for (int i = 0; i < 7; ++i)
                r[i] += w * row[i];
        return r;
    };
    auto mass = [&](double S, double Mach, const Row &p, const Row &u) {
        return comb({{S, u}, {S * Mach, p}});
    };
    auto momentum = [&](double S, double U, double Mach, const Row &p, const Row &u) {
        return comb({{2 * S * U / kC, u}, {S * Mach * Mach, p}});
    };
    std::array<Row, 6> eq;
    // inlet end
    eq[0] = comb({{1, mass(Sp, Mp, pa, ua)}, {-1, mass(SD, MD, pb, ub)}, {-Sc, v1}});
    eq[1] = comb({{1, pa}});
    for (int i = 0; i < 7; ++i)
        eq[1][i] -= z1 * v1[i]; // p_a = z1 rho c u1
    eq[2] = comb({{SD, pa},
                  {-SD, pb},
                  {-1, momentum(SD, UD, MD, pb, ub)},
                  {1, momentum(Sp, Up, Mp, pa, ua)}});
    // outlet end: stagnation pressures p + M rho c u + M^2 p / 2
    const Row p0c = comb({{1 + MD * MD / 2, pc}, {MD, uc}});
    const Row p0t = comb({{1 + Mp * Mp / 2, pt}, {Mp, ut}});
    eq[3] = comb({{1, mass(SD, MD, pc, uc)}, {-1, mass(Sp, Mp, pt, ut)}, {-Sc, v2}});
    eq[4] = p0c;
    for (int i = 0; i < 7; ++i)
        eq[4][i] -= z2 * v2[i];
    eq[5] = comb({{1, p0c}, {-1, p0t}, {-K * Mp, ut}, {-K * Mp * Mp / 2, pt}});
    std::array<std::array<cd, 7>, 6> a;
    for (int r = 0; r < 6; ++r) {
        for (int c = 0; c < 6; ++c)
            a[r][c] = eq[r][c];
        a[r][6] = -eq[r][6];
    }
    const auto x = solve_system<6>(a);
    return -20 * std::log10(std::abs(x[5]));
}

} // namespace

// A passive element whose flow terms are all losses: the transmission loss is never below 0 dB,
// on any line of the narrow band or in any band, for either type, at three Mach numbers.
TEST(transfermatChamberWithFlow, NeverAmplifies) {
    for (const Chamber &g : kChambers)
        for (int type : {8, 9})
            for (double mach : {0.05, 0.1, 0.2}) {
                const Results r = solve(chamber_model(type, g, mach, 4000).model(), 2);
                double lowest = 1e9;
                for (double v : r.tl)
                    lowest = std::min(lowest, v);
                for (double v : r.tl_third)
                    lowest = std::min(lowest, v);
                EXPECT_GE(lowest, 0.0) << "type " << type << " L " << g.L << " M " << mach;
            }
    // Where the complaint saw -12.0 dB at Mach 0.1 the flow now adds loss to the 6.64 dB of the
    // chamber at rest.
    const Model rest = chamber_model(8, kChambers[0], 0.0, 10).model();
    const Model flow = chamber_model(8, kChambers[0], 0.1, 10).model();
    EXPECT_NEAR(losses_at(rest, 588.7).tl, 6.64, 0.01);
    EXPECT_GT(losses_at(flow, 588.7).tl, 6.64);
    EXPECT_GT(losses_at(flow, 3457.0).tl, 0.0);
}

// Pipes that do not reach into the chamber (offsets -L/4 and -L/2 leave both cavities without
// length) make the chamber Munjal's simple expansion chamber with its two flow losses.
TEST(transfermatChamberWithFlow, WithoutExtensionsIsMunjalsSimpleChamber) {
    for (double mach : {0.05, 0.1, 0.2}) {
        const double d = 0.05, D = 0.15, L = 0.3;
        Model m;
        m.h.n_elements = 1, m.h.rho0 = kRho, m.h.c0 = kC, m.h.mach0 = mach;
        m.h.d_inlet = m.h.d_tail = d, m.h.anechoic_outlet = 1;
        Params p{};
        p[1] = kRho, p[2] = kC, p[4] = d, p[5] = L, p[6] = D, p[7] = 0.002, p[8] = -L / 4,
        p[9] = -L / 2;
        m.elements.push_back({8, 9, p});
        mark_end_corrected_ducts(m);
        for (double f : {40.0, 285.75, 430.0, 571.5, 800.0, 1100.0})
            EXPECT_NEAR(losses_at(m, f).tl, munjal_simple_chamber_tl(f, d, D, L, mach), 1e-6)
                << mach << " at " << f;
    }
}

// The solver's chamber against the plane-wave solution built from mass, momentum and the
// stagnation pressure at its two ends. The junction model is of first order in the Mach number,
// the reference keeps every order, so they part by terms in M^2: compare the transmitted power
// fraction 10^(-TL/10).
TEST(transfermatChamberWithFlow, AgreesWithTheConservationLawsAtItsEnds) {
    for (const Chamber &g : kChambers)
        for (double mach : {0.05, 0.1, 0.2})
            for (double f : {60.0, 180.0, 249.0, 400.0, 588.7, 650.0, 820.0, 1000.0, 1300.0}) {
                const Model m = chamber_model(9, g, mach, 10).model();
                const double got = std::pow(10.0, -losses_at(m, f).tl / 10);
                const double want = std::pow(10.0, -chamber_from_conservation(f, g, mach) / 10);
                EXPECT_NEAR(got, want, 0.002 + 0.1 * mach * mach)
                    << "L " << g.L << " M " << mach << " at " << f;
            }
    // At rest the reference is the classical extended-tube chamber: 18.28 dB at 500 Hz for the
    // 0.4 m chamber (checked by hand in the element tests).
    EXPECT_NEAR(chamber_from_conservation(500.0, kChambers[1], 0.0), 18.28, 0.01);
}
