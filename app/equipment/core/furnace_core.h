#pragma once

// Sound power of furnaces: the fuel-gas jet of a gas burner (or the fuel valve), the
// combustion air through the burner register, the combustion itself, and their total.
// Nine octaves 31.5 Hz to 8 kHz.

namespace furnace_core {

struct Source {
    bool present = false;  // the source has power and takes part in the total
    double level = 0;      // overall sound power level, dB (NaN for no power)
    double level_a = 0;
    float bands[9] = {}, a_bands[9] = {};
};

// Shifts every band so that the bands sum to `level` (up or down).
void normalise(float* bands, double level);

struct JetInput {
    double ambient_sound_speed = 343, jet_speed = 230, jet_temp = 20, ambient_temp = 20;  // m/s, C
    double jet_density = 1.5, ambient_density = 1.21, diameter = 0.1, strouhal = 0.2;
};
// The gas burner's fuel jet; also its peak frequency St Uj / Dj.
Source fuel_jet(const JetInput& in, double* peak_frequency = nullptr);
// The air through the register: 44 lg Ua + 17 lg ma + 55 peaking at Ua / d.
Source air_flow(double mass_flow, double speed, double opening, int* peak_band = nullptr);
// The combustion: 10 lg(4.18e-6 mf H) + 120 peaking at 500 Hz.
Source combustion(double fuel_flow, double heating_value);
// A source from a given level and octave spectrum (the fuel valve).
Source from_spectrum(double level, const float* bands);
// The peak band of the air flow: 0 below 22 Hz, 9 from 11300 Hz (half-open bands).
int air_peak_band(double f);

struct Total {
    float bands[9] = {}, a_bands[9] = {};
    double level = 0, level_a = 0;
};
// The total of the sources that take part. `extra_level` is a further overall level that
// enters the overall only (the oil burner's 0 dB of fuel noise), or NaN for none.
Total total(const Source* const* sources, int n, double extra_level);

// Level 1 m from the furnace relative to its sound power: 10 lg(rho c / 400) - 11.
double one_metre_term(double rho_c);

}  // namespace furnace_core
