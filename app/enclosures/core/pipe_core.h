#pragma once

// Numeric core of the pipe-lagging calculator (calculator 7): the jacket's surface mass,
// bending stiffness, wave speed and resonance frequencies, and the insertion loss by the
// empirical formula (method 0), the resonance model (method 1) and the minimum insertion
// losses of the ISO 15665 lagging classes (method 2).

namespace pipe_core {

enum Status {
    PIPE_OK = 0,
    PIPE_BAD_DIAMETER,     // D <= 0
    PIPE_BAD_INSULATION,   // d <= 0
    PIPE_BAD_THICKNESS_1,  // h1 <= 0
    PIPE_BAD_DENSITY_1,    // rho1 <= 0
    PIPE_BAD_MODULUS_1,    // E1 <= 0
    PIPE_BAD_POISSON_1,    // nu1 outside [0, 0.5]
    PIPE_BAD_THICKNESS_2,
    PIPE_BAD_DENSITY_2,
    PIPE_BAD_MODULUS_2,
    PIPE_BAD_POISSON_2,
};

// The inputs in the panel's units: lengths in mm, densities in kg/m3, moduli in GPa.
struct PipeInputs {
    int method = 0;        // 0 formula, 1 resonance model, 2 ISO 15665 class
    int jacket_count = 1;  // 1 one jacket; any other value two bonded layers
    float insulation_thickness = 0;
    float spare_input = 0;
    float pipe_diameter = 0;
    float jacket1_thickness = 0, jacket1_density = 0, jacket1_modulus = 0, jacket1_poisson = 0;
    float jacket2_thickness = 0, jacket2_density = 0, jacket2_modulus = 0, jacket2_poisson = 0;
};

// Jacket properties in SI units.
struct Jacket {
    double D = 0, d = 0;  // pipe diameter and insulation thickness, m
    double h = 0;         // total jacket thickness, m
    double B = 0;         // bending stiffness, N m
    double m = 0;         // surface mass, kg/m2
    double Dm = 0;        // mean jacket diameter, m
    double cL = 0;        // longitudinal wave speed, m/s
    double fr = 0;        // ring frequency, Hz
    double fc = 0;        // critical frequency, Hz
    double f0 = 0;        // mass-spring resonance of jacket on insulation, Hz
};

// The first input a formula cannot use, or PIPE_OK. The second layer counts only for
// two layers.
int check_inputs(const PipeInputs &in);

// Jacket properties for the speed of sound c (m/s). Call on checked inputs.
Jacket jacket_properties(const PipeInputs &in, double c);

// Method 0: IL = 40 / (1 + 0.12 / D) lg(f sqrt(m d) / 132) in the 27 one-third-octave
// bands 25 Hz to 10 kHz.
void formula_il(const Jacket &j, const float centre[27], float il[27]);

// Method 1: the resonance model in the same bands.
void resonance_il(const Jacket &j, const float centre[27], float il[27]);

// ISO 15665 minimum insertion loss (dB), octaves 125 Hz to 8 kHz: classes A, B, C, each
// for D < 300 mm, 300 <= D < 650 mm and D >= 650 mm.
extern const float iso15665_min_il[9][7];

// The mass items of the jacket list for the ISO option and diameter (mm): their labels
// and count (1 or 2).
int mass_items(int option, float diameter_mm, const char *labels[2]);

// The table row of an option and mass item (0 for option 0 means class A; option 1
// item 0 class B, item 1 class C) and diameter, or -1 when the pair names no class.
int iso_row(int option, int item, float diameter_mm);

// True when the diameter lies beyond the table's reach (above 1000 mm).
bool diameter_beyond_table(float diameter_mm);

} // namespace pipe_core
