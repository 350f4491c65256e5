#pragma once

// Calculator 62: a rigid machine on four isolators at the corners of a rectangle. The
// vertical and the rotational (about the vertical axis) natural frequencies, and the two
// pairs of coupled modes in which a horizontal translation and a rocking about the other
// horizontal axis go together.

namespace four_isolator_core {

struct Inputs {
    double mass = 1000;                  // kg
    double height = 0.5;                 // centre of gravity above the isolator plane, m
    double spacing_x = 1.2, spacing_y = 0.8; // isolator spacings, m
    // Uniform block: length along x, width along y and height (m), when the radii are
    // computed from it.
    bool radii_from_block = true;
    double length = 1.5, width = 1.0, block_height = 1.0;
    double rho1 = 0.5, rho2 = 0.5, rho_z = 0.5; // radii of gyration given, m
    double kx[4] = {}, kz[4] = {}, ky[4] = {};  // MN/m
};

// One coupled pair: the dimensionless ratios and the frequencies (upper, lower).
struct Pair {
    double omega_upper = 0, omega_lower = 0;
    double f_upper = 0, f_lower = 0;
};

struct Result {
    const char *problem = nullptr;
    double rho1 = 0, rho2 = 0, rho_z = 0; // radii used, m
    double inertia_z = 0;                 // m rho_z^2, kg m2
    double kx = 0, kz = 0, ky = 0;        // sums, MN/m
    double fz = 0;                        // vertical, Hz
    double f_rotation = 0;                // about the vertical axis, Hz
    Pair x_pair, y_pair;
    // The formulas take the vertical motion apart from the rocking, which holds for a
    // symmetric mounting only: unequal vertical stiffnesses couple them.
    bool unequal_vertical = false;
};

// Translation along one axis with the rocking about the other: k_h the horizontal and
// k_z the vertical stiffness sums (N/m), `half` the half spacing across the rocking axis,
// `rho` the radius of gyration of the rocking, h the height of the centre of gravity.
Pair coupled_pair(double mass, double k_h, double k_z, double half, double rho, double h);

Result four_isolators(const Inputs &in);

} // namespace four_isolator_core
