#pragma once

// The exchange files of the jet-noise program: what the gas-jet estimator writes for it
// and reads back from it.

#include <string>
#include <string_view>

namespace jet_exchange {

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

}  // namespace jet_exchange
