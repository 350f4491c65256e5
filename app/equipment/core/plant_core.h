#pragma once

// Sound power and sound pressure estimates of power-plant machinery from rating data:
// boilers, turbines (casing, inlet, exhaust, steam, large wind turbines), reciprocating
// engines, electric motors, generators, transformers and gears (equipment types 10 to
// 17 but the furnace). Nine octave bands 31.5 Hz to 8 kHz; single-precision inputs and
// results, double arithmetic.

namespace plant_core {

// An octave spectrum with the overall levels the panel shows.
struct Octaves {
    float bands[9] = {};
    float a_bands[9] = {};
    float shown = 0;      // the overall level the type shows in dB (formula or band sum)
    float formula = 0;    // the formula level (shown in the debug field)
    float sum = 0;        // overall level of the final bands
    float sum_a = 0;      // A-weighted overall level of the final bands
};

// 10 lg(rho c / 400): the correction of formulas made for air of rho c = 400.
float ambient_term(float rho_c);

// ---- boilers -------------------------------------------------------------------------
Octaves boiler(int kind, float power_mw);

// ---- turbines ------------------------------------------------------------------------
enum TurbineKind { GAS_CASING = 0, GAS_INLET = 1, GAS_EXHAUST = 2, STEAM = 3, WIND = 4, GAS_EXHAUST_BC = 5 };
// Kinds 0 to 3; `enclosure` (0 to 5) applies to the casing only.
Octaves turbine(int kind, float power_mw, int enclosure);

struct WindResult {
    float third[31] = {}, third_a[31] = {};  // 10 Hz to 10 kHz
    float oct[9] = {}, oct_a[9] = {};        // 31.5 Hz to 8 kHz
    float lin = 0, a = 0;                    // over all 31 bands
    float low_a = 0;                         // A-weighted power from 10 Hz to 160 Hz formula
    int column = 0;                          // shape used: 0 up to 2 MW, 1 min, 2 average, 3 max
};
// `estimate`: 0 minimum, 1 average, 2 maximum (machines above 2 MW).
WindResult wind_turbine(float power_mw, int estimate);

// ---- reciprocating engines ----------------------------------------------------------
enum EngineKind {
    EXHAUST_TURBO = 0, EXHAUST_PLAIN = 1, CASING_ROOTS = 2, CASING_PLAIN = 3, INLET_TURBO = 4
};
struct EngineInput {
    int kind = 0;
    float power_kw = 10;
    float length_m = 1;  // exhaust pipe or inlet ducting
    int muffler = 0;     // exhaust kinds
    int speed = 0, fuel = 0, cylinders = 0, air_inlet = 0;  // casing kinds
};
Octaves engine(const EngineInput& in);

// ---- electric motors, generators, transformers, gears -------------------------------
Octaves motor(int kind, float power_kw, float speed_rpm, float rho_c);
Octaves generator(float power_mw, float speed_rpm);

enum NemaKind { NEMA_SELF = 0, AIR_NO_FAN = 1, OIL_NO_FAN = 2, AIR_FAN = 3, OIL_FAN = 4, AIR_QUIET = 5, OIL_QUIET = 6 };
bool nema_oil_filled(int kind);
// The NEMA rating of a tabulated size (oil-filled: index 0 to 13; air-filled: 0 to 5).
float nema_table(int kind, int size_index);
// Oil-filled transformers above 20 MVA: 12 lg(MVA) + 55, 56 or 46.
float nema_large(int kind, float power_kva);
// Measurement surface of a transformer of length, width and height L, W, H (m).
float transformer_surface(float length, float width, float height);
Octaves transformer(int location, float rating_db, float surface_m2);

Octaves gear(int kind, float power_kw, float slow_shaft_rpm, float rho_c);

}  // namespace plant_core
