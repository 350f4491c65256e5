/*
 * Finds the natural frequencies of a rigid body on four corner springs. four_isolators checks the
 * inputs, sums the stiffnesses, obtains the radii of gyration and then calls coupled_pair once for
 * each horizontal direction. A refused input leaves its text in problem, to be looked at before
 * the frequencies. Stiffnesses come in as MN/m and go into the equations as N/m.
 */
#include "app/vibration/core/four_isolator_core.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace four_isolator_core {

namespace {
constexpr double kTwoPi = 2 * std::numbers::pi;
}

Pair coupled_pair(double mass, double k_h, double k_z, double half, double rho, double h) {
    // Omega = omega rho / (a omega_z): Omega^4 - s Omega^2 + beta^2 = 0 with
    // beta = sqrt(k_h/k_z) rho/a and s = beta^2 (1 + (h/rho)^2) + 1.
    double fz = std::sqrt(k_z / mass) / kTwoPi;
    double r = h / rho;
    double b2 = k_h / k_z * (rho / half) * (rho / half);
    // With k_h = k_z, half = rho and h = 0, b2 is 1 and s is 2, so both ratios are 1 and both
    // frequencies equal fz.
    double s = b2 + 1 + b2 * r * r;
    // The difference cannot be negative except by rounding, since s is at least b2 + 1; hence the
    // max.
    double root = std::sqrt(std::max(s * s - 4 * b2, 0.0));
    Pair p;
    p.omega_upper = std::sqrt((s + root) / 2);
    p.omega_lower = std::sqrt(std::max(s - root, 0.0) / 2);
    p.f_upper = p.omega_upper * half * fz / rho;
    p.f_lower = p.omega_lower * half * fz / rho;
    return p;
}

Result four_isolators(const Inputs &in) {
    Result r;
    auto negative = [](const double *k) {
        for (int i = 0; i < 4; ++i)
            if (!(k[i] >= 0))
                return true;
        return false;
    };
    if (!(in.mass > 0))
        r.problem = "The mass must be greater than 0 kg.";
    else if (!(in.spacing_x > 0) || !(in.spacing_y > 0))
        r.problem = "The isolator spacings in x and y must be greater than 0 m.";
    else if (!std::isfinite(in.height))
        r.problem = "The height of the centre of gravity must be a finite number of m.";
    else if (in.radii_from_block && !(in.length > 0 && in.width > 0 && in.block_height > 0))
        r.problem = "The length, width and height of the block must be greater than 0 m.";
    else if (!in.radii_from_block && !(in.rho1 > 0 && in.rho2 > 0 && in.rho_z > 0))
        r.problem = "The radii of gyration must be greater than 0 m.";
    else if (negative(in.kx) || negative(in.kz) || negative(in.ky))
        r.problem = "The stiffnesses of the isolators must not be less than 0 MN/m.";
    if (r.problem)
        return r;
    for (int i = 0; i < 4; ++i) {
        r.kx += in.kx[i];
        r.kz += in.kz[i];
        r.ky += in.ky[i];
    }
    // coupled_pair divides by this sum, so it must be above zero. A horizontal sum may be zero and
    // then gives a lower coupled frequency of 0 Hz.
    if (!(r.kz > 0)) {
        r.problem = "The vertical stiffnesses of the isolators must add up to more than 0 MN/m.";
        return r;
    }
    // The tolerance is a millionth of the total, so it does not depend on scale. The flag is a
    // warning only, and the frequencies are still computed.
    for (int i = 1; i < 4; ++i)
        if (std::fabs(in.kz[i] - in.kz[0]) > 1e-6 * r.kz)
            r.unequal_vertical = true;

    if (in.radii_from_block) {
        // Radius of gyration of a uniform block about a centroidal axis: the half sides
        // across the axis, sqrt((p^2 + q^2)/3).
        double hx = in.block_height / 2, hy = in.length / 2, hz = in.width / 2;
        r.rho1 = std::sqrt((hx * hx + hy * hy) / 3);
        r.rho2 = std::sqrt((hx * hx + hz * hz) / 3);
        r.rho_z = std::sqrt((hy * hy + hz * hz) / 3);
    } else {
        r.rho1 = in.rho1;
        r.rho2 = in.rho2;
        r.rho_z = in.rho_z;
    }
    r.inertia_z = in.mass * r.rho_z * r.rho_z;
    double a = in.spacing_x / 2, b = in.spacing_y / 2;
    double kx = 1e6 * r.kx, kz = 1e6 * r.kz, ky = 1e6 * r.ky;
    r.fz = std::sqrt(kz / in.mass) / kTwoPi;
    // Turning by theta moves an isolator at (a, b) by b theta along x and a theta along y.
    r.f_rotation = std::sqrt((a * a * ky + b * b * kx) / r.inertia_z) / kTwoPi;
    // Motion along x tilts the body in the plane of its length and height, hence the x spacing and
    // rho1.
    r.x_pair = coupled_pair(in.mass, kx, kz, a, r.rho1, in.height);
    r.y_pair = coupled_pair(in.mass, ky, kz, b, r.rho2, in.height);
    return r;
}

} // namespace four_isolator_core
