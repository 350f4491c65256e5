#pragma once

// Empirical sound power and sound pressure estimates of fans, compressors, cooling towers
// and pumps from their rating data (equipment types 0 to 4 of the equipment calculator).
// Spectra are nine octave bands 31.5 Hz to 8 kHz; inputs are the single-precision values
// of the controls, the arithmetic is double and results are single precision.

namespace machines_core {

// Lowers every band by the excess when the bands sum above `limit` (never raises them).
void lower_to(float* bands, float limit);

// ---- type 0: fans ------------------------------------------------------------------
enum FanKind { FAN_BACKWARD = 0, FAN_FORWARD = 1, FAN_AXIAL = 2 };
struct FanResult {
    float blade_frequency = 0;  // Hz
    float base_level = 0;       // K, dB
    float speed_term = 0;       // C
    float internal[9] = {};     // in-duct sound power, dB
    float external[9] = {};     // radiated sound power, dB
};
FanResult fan(int kind, float speed_rpm, float blades, float flow_m3s, float pressure_pa);

// ---- type 2: compressors by class (SPL at 1 m) ---------------------------------------
// Class 0 to 4; nullptr outside.
const float* compressor_class_levels(int cls);

// ---- type 1: air compressors ----------------------------------------------------------
enum AirKind { AIR_SMALL = 0, AIR_CENTRIFUGAL = 1, AIR_ROTARY = 2, AIR_RECIPROCATING = 3, AIR_AXIAL = 4 };
struct AirInput {
    int kind = 0;
    int method = 0;          // ring 66: calculation type (size class for small compressors)
    float power_kw = 100;
    float tip_speed = 100;   // m/s
    float pipe_weight = 20;  // kg/m2
    float count = 30;        // blades or cylinders
    float speed_rpm = 1500;
};
struct AirResult {
    // Ten values: band 9 lies one beyond 8 kHz and only anchors the fill line of rotary
    // and axial machines.
    float bands[10] = {};
    float level = 0;              // the overall level shown: formula level or band sum
    float a_bands[9] = {};
    float level_a = 0;
    float peak_frequency = 0;     // Hz; shown for every kind but the small compressor
    bool has_peak = false;
    int peak_band = 0, second_band = 9;  // k and j of rotary and axial machines
};
// Number of items of the calculation-type ring for a kind.
int air_method_count(int kind);
AirResult air_compressor(const AirInput& in);

// ---- type 3: cooling towers ------------------------------------------------------------
struct TowerResult {
    bool close_in = false;
    // kinds 0 to 3: the sound power, its A-weighted bands and the directivity index
    float bands[9] = {}, a_bands[9] = {}, directivity[9] = {};
    float power_level = 0, power_level_a = 0;
    // kinds 4 to 6: intake and discharge SPL with their overall levels
    float intake[9] = {}, discharge[9] = {};
    float intake_lin = 0, intake_a = 0, discharge_lin = 0, discharge_a = 0;
};
TowerResult cooling_tower(int kind, int direction, float power_kw);

// ---- type 4: pumps (SPL at 1 m) ------------------------------------------------------------
struct PumpResult {
    float bands[9] = {}, a_bands[9] = {};
    float level = 0, level_a = 0;
};
PumpResult pump(int speed_range, float power_kw);

}  // namespace machines_core
