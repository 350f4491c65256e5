// Calculator 22's spherical-wave ground term (its default method, the locally reacting Q summed
// coherently) against the independent reference of ground_reference.h: one time convention
// through the impedance, Rp, the numerical distance, F(w) and the path phase.
#include "app/enclosures/core/ground_core.h"
#include "app/propagation/core/propagation_core.h"
#include "app/shell/core/bands.h"
#include "ground_reference.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

namespace {

using cd = std::complex<double>;

const ground_ref::Air kRefAir;
const PorousAir kAir{342.93f, 413.66f, 1.20625f, 1.4f};

// The reflection as the program's model evaluates it for a straight-ray path.
prop::SphereCoef program_q(const ground_ref::Path &p, double hs, double hr, double sigma,
                           double f) {
    const double rs = hs / std::cos(p.theta), rr = hr / std::cos(p.theta);
    float qlr = 0, qli = 0, qer = 0, qei = 0;
    Spherical_wave_Rp(static_cast<float>(p.theta), static_cast<float>(f), static_cast<float>(sigma),
                      static_cast<float>(rs), static_cast<float>(rr), &qlr, &qli, &qer, &qei, kAir);
    return {{qlr, qli}, {qer, qei}};
}

struct Geometry {
    double hs, hr, d;
};

} // namespace

// At low frequency the numerical distance is small and Q tends to 1 whatever the ground: the
// default path (source 2 m, receiver 1.5 m, 100 m apart) over 200 kPa s/m2 gives |Q| = 0.977,
// 0.982, 0.993 at 31.5, 63 and 125 Hz (the plane-wave |Rp| is 0.57 at 31.5 Hz). The program's
// Q belongs to exp(+i w t), the conjugate of the reference's.
TEST(GroundTerm, SphericalCoefficientIsTheClassicalOneInTheProgramsConvention) {
    const ground_ref::Path p(2, 1.5, 100);
    for (double f : {5.0, 31.5, 63.0, 125.0, 250.0, 500.0, 1000.0, 4000.0}) {
        const cd want = std::conj(ground_ref::q_local(f, 200000, p.theta, p.R, kRefAir));
        const prop::SphereCoef q = program_q(p, 2, 1.5, 200000, f);
        EXPECT_NEAR(q.q_local.real(), want.real(), 2e-3) << f;
        EXPECT_NEAR(q.q_local.imag(), want.imag(), 2e-3) << f;
    }
    EXPECT_NEAR(std::abs(program_q(p, 2, 1.5, 200000, 31.5).q_local), 0.977, 0.001);
    EXPECT_NEAR(std::abs(program_q(p, 2, 1.5, 200000, 125).q_local), 0.993, 0.001);
    EXPECT_GT(std::abs(program_q(p, 2, 1.5, 200000, 5).q_local), 0.995);
    EXPECT_LT(std::sqrt(ground_ref::plane_local_r2(31.5, 200000, p.theta, kRefAir)), 0.6);
}

// The coherent band term at three geometries over three grounds (soft, normal, hard), every
// octave 31.5 Hz to 8 kHz from 20 frequencies per band as the program samples them.
TEST(GroundTerm, CoherentBandTermAtThreeGeometriesAndThreeGrounds) {
    for (const Geometry &g : {Geometry{2, 1.5, 100}, Geometry{1, 2, 20}, Geometry{5, 5, 300}})
        for (double sigma : {31500.0, 200000.0, 2000000.0}) {
            const ground_ref::Path p(g.hs, g.hr, g.d);
            prop::SphereGeometry geo;
            geo.g = p.r / p.R;
            geo.dt = (p.R - p.r) / kAir.c0;
            geo.d = g.d;
            geo.c = kAir.c0;
            auto coef = [&](double f) { return program_q(p, g.hs, g.hr, sigma, f); };
            for (int k = 0; k < 9; ++k) {
                const prop::SphereBand b =
                    prop::sphere_band(coef, geo, oct_edge[k], oct_edge[k + 1], 20);
                const double want = ground_ref::band_term(p, sigma, oct_edge[k], oct_edge[k + 1],
                                                          oct_centre[k], 20, kRefAir, true);
                EXPECT_NEAR(prop::ground_loss(b.value[2]), want, 0.02)
                    << "hs " << g.hs << " hr " << g.hr << " d " << g.d << " sigma " << sigma
                    << " band " << k;
            }
        }
}
