#pragma once

// The exchange files of the calculation programs the equipment estimator starts: what
// it writes for the jet-noise program (gas jets) and the combustor-noise program (gas
// turbine exhausts), and what it reads back.

#include <string>
#include <string_view>

namespace exchange {

struct JetInput {
    int method = 0;  // 0 the program's own method, 1 Baumann & Coney
    float upstream_pressure = 153000, ambient_pressure = 101300;  // Pa
    float upstream_temp = 600, ambient_temp = 20;                  // degrees C
    float gas_speed = 5;                                            // m/s
    float nozzle_diameter = 0.02f;                                  // m
    float observer_angle = 20;                                      // degrees from the jet axis
    float observer_distance = 20;                                   // m from the nozzle exit
    float gamma = 1.4f;
    float molar_mass = 0.029f;  // kg/mol
};

// The text of "plume_sound.INP": the method, then the two pressures and eight values.
std::string input_text(const JetInput& in);

constexpr int kOutputNumbers = 228;

struct JetOutput {
    // Strouhal number, peak frequency and efficiency of turbulence and shock noise, the
    // overall power and SPL levels, in the order of the file.
    float scalars[12] = {};
    float oct[6][9] = {};     // result rows 1 to 6, octaves 31.5 Hz to 8 kHz
    float third[6][27] = {};  // the curves of rows 1 to 6, one-third octaves 25 Hz to 10 kHz
};

// Reads the 228 whitespace-separated numbers of "plume_sound.OUT". False when fewer are
// there, or one is not a finite number; `out` is then unchanged.
bool parse_output(std::string_view text, JetOutput& out);

// Reads `n` whitespace-separated finite numbers from the start of `text` into `out`;
// false when fewer are there or one is not a number (any field widths).
bool read_numbers(std::string_view text, int n, float* out);

// ---- combustor noise of a gas-turbine exhaust ---------------------------------------------
struct BurnInput {
    float mass_flow = 100;          // kg/s
    float inlet_pressure = 1.2e6f;  // Pa
    float ambient_pressure = 1.2e5f;
    float inlet_temp = 200;         // degrees C
    float inlet_area = 0.25f;       // m2
    float temp_rise = 800;          // degrees C
    float ref_extraction = 400;     // degrees C
    float gamma = 1.4f;
    float molar_mass = 0.029f;      // kg/mol
};

// The one line of "rotorburn.INP": nine values, each followed by a tab.
std::string burn_input_text(const BurnInput& in);

constexpr int kBurnNumbers = 74;

struct BurnOutput {
    float overall = 0, overall_a = 0;
    float oct[9] = {}, oct_a[9] = {};
    float third[27] = {}, third_a[27] = {};
};

// Reads the 74 numbers of "rotorburn.OUT"; false (and `out` unchanged) when fewer are
// there or one is not a number.
bool parse_burn_output(std::string_view text, BurnOutput& out);

}  // namespace exchange
