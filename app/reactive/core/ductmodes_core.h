#pragma once

// Duct modal properties (calculator 58): propagating-mode counts, cut-on frequency and
// phase speed of a higher-order mode in rectangular and circular ducts, the attenuation
// of unlined sheet-metal ducts, and wave speeds in a gas, a liquid and a solid.

namespace reactive {

struct DuctModeIn {
    float c = 342.9f;       // sound speed of the air, m/s
    float f = 1000;         // frequency, Hz
    float a = 0.3f, b = 0.3f;  // rectangular duct sides, m
    float d = 0.3f;         // circular duct diameter, m
    int m = 1, n = 0;       // rectangular mode indices
    int order = 1, radial = 0;  // circular mode: circumferential order 0..8, radial index 0..4
    float L = 10;           // duct length, m
    bool doubled = false;   // double the rectangular attenuation
};

struct DuctModeOut {
    // Modes cut on below f, the plane wave included. A circular mode of order m > 0 counts
    // twice, once for each orientation (cos m phi and sin m phi); above k0 d/2 = 1000 (a
    // quarter of a million modes) the circular count is Weyl's (k0 a)^2/4 + k0 a/2.
    double count_rect = 0, count_circ = 0;
    float cuton_rect = 0, cuton_circ = 0;
    // Phase speeds; below cut-on there is no real value and the flag is false (0 shown).
    float phase_rect = 0, phase_circ = 0;
    bool phase_rect_real = true, phase_circ_real = true;
    float att_rect[8] = {}, att_circ[8] = {};  // dB over the duct length, octave bands 1 to 8
};

void duct_modal_properties(const DuctModeIn& in, DuctModeOut& out);

// The zero of J'_m of the Bessel table to four decimals (order 0..8, radial index 0..4,
// held to the table; radial index 0 of order 0 is the plane wave).
float bessel_zero(int order, int radial);

// Gas: ratio of specific heats, pressure (kPa), temperature (deg C), molar mass (kg/mol).
void gas_speed(float gamma, float p_kpa, float t_c, float molar, float& c, float& rho);
// Liquid of bulk modulus B (GPa) and density rho, free and in a pipe of diameter D, wall
// thickness t and wall modulus E (GPa): Korteweg's effective bulk modulus.
void liquid_speed(float B, float rho, float E, float D, float t, float& c_free, float& B_eff, float& c_pipe);
// Solid of Young's modulus E (GPa), density rho and Poisson's ratio nu.
void solid_speed(float E, float rho, float nu, float& c_bar, float& c_plate, float& c_bulk);

}  // namespace reactive
