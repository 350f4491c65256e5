#pragma once

// The circular piston and the two plane radiators of the plane-source calculator. Pure
// functions over plain values.

// Normalised radiation impedance (resistance and reactance over ρcπa²) of a piston of
// radius a at wave number k. The baffled pair takes x = 2ka: 1 − 2J1(x)/x and 2H1(x)/x
// (H1 the Struve function) from their power series, with their large-argument forms from
// x = 35. The unbaffled pair (the open end of a pipe) takes ka and interpolates a table on
// log-log axes, extrapolating with the first and last interval's slope.
double Piston_baffle_R(float x);
double Piston_baffle_X(float x);
double Piston_wobaffle_R(float ka);
double Piston_wobaffle_X(float ka);

namespace sources {

struct PistonInput {
    double rho = 1.206, c = 342.9, f = 100, k = 1.832;
    double a = 0.1;      // radius, m
    double r = 1;        // distance of the field point from the centre, m
    double u = 0.001;    // velocity amplitude, m/s
    double theta = 0;    // angle from the axis, degrees
};

struct PistonResult {
    // On the axis at r: pressure amplitude (Pa, negative where the sine is), level, phase
    // within ±180 degrees.
    double p_axis = 0, Lp_axis = 0, phase = 0;
    // Unbaffled pipe end and baffled piston: resistance and reactance (N s/m), power (W)
    // and its level.
    double R_pipe = 0, X_pipe = 0, W_pipe = 0, Lw_pipe = 0;
    double R_baffle = 0, X_baffle = 0, W_baffle = 0, Lw_baffle = 0;
    // Far field at (r, θ): ka sin θ, directivity factor, |D πa² u|, pressure amplitude,
    // level, intensity and its level.
    double ka_sin = 0, D = 0, G = 0, p_far = 0, Lp_far = 0, I_far = 0, LI_far = 0;
    int region_rule = 0; // 1 to 9, or 0 when no rule holds
    bool far_field = false;
};

PistonResult piston(const PistonInput &in);

// Far-field level (dB re 2e-5 Pa) at angle θ degrees, distance r.
double piston_far_level(const PistonInput &in, double theta_deg);

// Pressure amplitude on the axis at r and the power of the baffled piston at wave number k.
double piston_axis_pressure(const PistonInput &in, double k);

// Angle in degrees brought within ±180 (exactly ±180 stays).
double wrap_phase(double degrees);

// Incoherent rectangular plane radiator of length L and height H radiating W hemispherically:
// mean-square pressure at distance d from its plane, x along the length from one end and y
// above its centre line. F is the solid-angle sum of the four corner rectangles.
struct Plate {
    double d = 10, x = 5, H = 5, y = 0, L = 10;
};
double plate_pressure_factor(const Plate &p, double rho_c); // p² per watt
// Building facade of input level L15 at distance r: the level there.
double facade_level(double L15, double r, double rho_c);
// And back: the facade's power level from the level at r (its L15 is that less 7 dB).
double facade_power_level(double Lp, double r, double rho_c);

} // namespace sources
