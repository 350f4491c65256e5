#pragma once

// Calculator 57: break-out and break-in of a thin-walled rectangular duct (ASHRAE after
// Cummings and Ver), in the nine octaves 31.5 Hz to 8 kHz and at one extra frequency per
// direction (band 9).

namespace break_core {

constexpr int kBands = 10;

struct BreakInputs {
    float c = 342.9f;    // speed of sound, m/s
    float length = 10;   // m
    float mass = 6.3f;   // wall surface mass, kg/m2
    float a = 0.3f, b = 0.6f; // duct sides, m
    float freq_out[kBands] = {}; // break-out frequencies: the octaves, then the extra one
    float freq_in[kBands] = {};  // break-in frequencies
    float lw_inside[kBands] = {};  // break-out: power inside the duct, dB
    bool use_attenuation = false;  // otherwise 0.1 dB/m in every band
    float attenuation[kBands] = {}; // dB/m
    float lw_outside[kBands] = {};  // break-in: power incident outside, dB
};

struct BreakResult {
    float a_pl = 0;  // 10 lg(P L / S), dB
    float f_l = 0;   // 612 / sqrt(a b), Hz
    float f_c = 0;   // c / (2 max(a, b)), Hz
    float tl_out[kBands] = {};
    float correction[kBands] = {};
    float lw_radiated[kBands] = {};
    float tl_in[kBands] = {};
    float lw_entering[kBands] = {};
};

// TLout of the duct wall at f: the mass law of the plate with its low-frequency form below
// f_L, never below A_PL, at most 45 dB.
float tl_out(float f, float mass, float a, float b, float length);
// Cummings' correction for the decay of the sound along the duct.
float decay_correction(float tl, float perimeter, float area, float attenuation, float length);
BreakResult duct_break(const BreakInputs &in);

} // namespace break_core
