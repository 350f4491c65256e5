#pragma once

// Aerodynamic noise of gas control valves after IEC 60534-8-3 (valve style table, flow
// regimes, acoustic efficiency, jet and peak frequency, internal sound power), the
// transmission through the downstream pipe wall, the simplified octave estimate, the
// fuel-valve spectrum, and hydrodynamic noise of liquid control valves after
// IEC 60534-8-4. SI units throughout (pressures in Pa, temperatures in K).

namespace valve_core {

// ---- valve style table --------------------------------------------------------------------
struct Coefficients {
    double cv = 0, fl = 0, fd = 0, rw = 0;
};
// Styles 1 to 10: the coefficients at opening x (% for styles 2 to 5, degrees of travel for
// 6 to 10; style 1 ignores it) for a pipe of inside diameter d (m): Cv = 1e6 k d^2.
Coefficients style_coefficients(int style, double x, double d);

// ---- IEC 60534-8-3 valve ----------------------------------------------------------------------
enum Variant {
    VALVE_PIPE = 0,  // equipment types 6, 8, 20: valve exit Mach number, Mj of regime V
    FUEL_VALVE = 1,  // the fuel valve of a furnace: peak frequency by the break point
};
struct GasInput {
    double p1 = 1e6, p2 = 0.72e6;   // Pa
    double rho1 = 5.3, rho2 = 3.81;  // kg/m3
    double gamma = 1.22;
    double mass_flow = 2.22;         // kg/s
    double cv = 90, fl = 0.8, fd = 0.3, rw = 0.25;  // fl: the final FL (FLp/Fp with fittings)
    double outlet_diameter = 0.1;    // D0, m
    bool multihole = false;
    double hole_length = 0.008, hole_area = 1e-5;  // LH (m), AH (m2)
    Variant variant = VALVE_PIPE;
    bool double_low_efficiency = false;  // the second variant doubles Wa when eta < 0.005
};
struct GasResult {
    int regime = 0;  // 1 to 5
    double pvcc = 0, p2c = 0, alpha = 0, p2b = 0, p2ce = 0;
    double c1 = 0, c2 = 0, cvcc = 0;
    double mj = 0;        // jet Mach number used (Mj5 in regime V of the pipe variant)
    double mach = 0;      // Mach number shown: Mvc in regime I, else mj
    double exit_mach = 0; // M0 at the valve outlet
    double dj = 0, u = 0, fp = 0;
    double eta = 0, wm = 0, wa = 0, lwi = 0;
};
GasResult gas_valve(const GasInput& in);
// The acoustic power eta Wm rw, doubled by the second variant when eta is below 0.005.
double acoustic_power(double eta, double wm, double rw, bool double_low_efficiency);

// The peak band of fp among the 27 one-third octaves 25 Hz to 10 kHz: 0 below 22 Hz, 27 from
// 11300 Hz on (half-open bands).
int peak_band(double fp);
// The valve spectrum shape for an overall level x peaking in band k, normalised to sum to x.
void valve_shape(double x, int k, float* out27);
// 27 one-third octaves to 9 octaves: energy sums, or the transmission-loss mean.
void octaves_of(const float* thirds, float* oct);
void loss_octaves_of(const float* tl_thirds, float* oct);

// ---- pipe wall at the peak frequency (types 6 and 8) -------------------------------------------
struct PipeInput {
    double di = 0.203, ts = 0.008, length = 100, cs = 5400;  // m, m, m, m/s
    double ambient_pressure = 101325, rho_c = 415;
};
struct PeakPipeResult {
    double lpi = 0, fr = 0, f0 = 0, fg = 0, gx = 0, gy = 0, tl = 0;
    double pipe_mach = 0, lg = 0, ls = 0, lpae_1m = 0, lwae = 0;
    float internal_power[27] = {}, internal_pressure[27] = {};
    float at_1m[27] = {}, at_surface[27] = {}, external_power[27] = {}, tl_thirds[27] = {};
};
// False when the downstream pipe Mach number is 1 or more (no Mach correction exists).
bool pipe_at_peak(const GasResult& valve, const GasInput& in, const PipeInput& pipe, PeakPipeResult& out);

// ---- pipe wall per band (type 20) -------------------------------------------------------------
struct BandPipeResult {
    double lpi = 0, fr = 0, f0 = 0;
    float internal_power[27] = {}, internal_pressure[27] = {}, tl[27] = {};
    float outside[27] = {}, at_1m[27] = {}, external_power[27] = {};
};
BandPipeResult pipe_per_band(const GasResult& valve, const GasInput& in, const PipeInput& pipe, double wall_density);

// ---- simplified octave estimate (type 7) -------------------------------------------------------
struct SimpleInput {
    double mass_flow = 100, p1 = 1e6, p2 = 0.5e6, rho2 = 1000, c2 = 1500;
    double di = 0.1, ts = 0.01, cs = 5400, wall_density = 7850, length = 3;
};
struct SimpleResult {
    double lwi = 0, lwae = 0, lpae = 0, fr = 0;
    float internal[9] = {}, external[9] = {}, tl[9] = {}, spl[9] = {};  // spl: 500 Hz up only
};
SimpleResult simple_valve(const SimpleInput& in);

// ---- the fuel valve's polynomial spectrum -------------------------------------------------------
// 27 band levels peaking near fp whose energies add up to l.
void polynomial_spectrum(double fp, double l, float* out27);
// The polynomial drop at x = lg(f / fp), dB.
double polynomial_drop(double x);

// ---- IEC 60534-8-4 liquid valve ------------------------------------------------------------------
struct LiquidInput {
    bool globe = true;
    double pv = 47410;  // Pa
    double cv = 90, fl = 0.8, fd = 0.3;
    double orifice = 0.1, valve_size = 0.15;  // do, D (m)
    double mass_flow = 100, rho = 1000, c = 1500;
    double p1 = 0.1e6, p2 = 0.05e6;
    double cs = 5400, di = 0.1, ts = 0.01, wall_density = 7850, length = 3;
    bool multihole = true;
    double holes = 15, hole_diameter = 0.003;
    // Settings the standard and this system differ in: the band set (centre frequencies),
    // the constant of the internal level and the outside air impedance of the wall loss.
    const float* bands = nullptr;  // nullptr: the 27 one-third octaves 25 Hz to 10 kHz
    int band_count = 27;
    double pressure_constant = 3.18e9;
    double rho_c = 415;
};
struct LiquidResult {
    bool cavitating = false;
    double xfz = 0, xfzp1 = 0, dpc = 0, xf = 0, uvc = 0;
    double eta_turb = 0, eta_cav = 0, eta = 0, wa = 0, lwi = 0;
    double lpi = 0;  // the formula level, or the band sum in cavitating flow
    double nstr = 0, dj = 0, fp_turb = 0, fp_cav = 0, fp = 0;
    double fr = 0, tl0 = 0;
    float internal_pressure[33] = {}, internal_power[33] = {}, tl[33] = {};
    float external_power[33] = {}, at_1m[33] = {};
};
LiquidResult liquid_valve(const LiquidInput& in);

// Vapour pressure of water at t degrees C (Pa).
double water_vapour_pressure(double t);

}  // namespace valve_core
