#pragma once

// Noise of gas flowing in pipes: the pipe treated as a valve jet (regime, peak frequency,
// efficiency, internal power), the transmission through the pipe wall and the radiation
// outside, the reference-spectrum and the polynomial spectra of flow in straight pipes, and
// the level 1 m from a pipe element with a pressure loss. SI units (pressures in Pa).

namespace pipe_flow_core {

// ---- the pipe as a valve jet ---------------------------------------------------------------
struct JetInput {
    double p1 = 1e6, p2 = 0.72e6;  // Pa, already checked (p1 > p2 > 0)
    double gamma = 1.4;
    double diameter = 0.203;      // m
    double speed = 100;           // flow speed, m/s
    double rho1 = 11.892437;      // upstream density, kg/m3
    double mach = 100.0 / 343;    // Mach number of the efficiency
    double theta = 1;             // temperature ratio
    double delta = 9.86;          // density ratio
    bool vacuum = false;
};
struct JetResult {
    int regime = 1;  // 1 subcritical, 2 between P2C and P2B, 3 at or below P2B
    double p2c = 0, p2b = 0, alpha = 0, c1 = 0, uvcc = 0, uvc = 0, mj = 0;
    double cv = 0, dj = 0, fp = 0;
    double eta = 0, power = 0, lw = 0;
};
constexpr double kPipeFl = 0.9f;
constexpr double kPipeFd = 0.46f;
JetResult pipe_jet_estimate(const JetInput& in);

// ---- type 9: octave mass law, per-band wall loss and the level 1 m from the pipe ---------
struct GasPipeInput {
    JetInput jet;
    double wall = 0.008;             // t, m
    double inside_sound_speed = 343; // c, m/s
    double outside_pressure = 101325;  // Ps, Pa
};
struct GasPipeResult {
    JetResult jet;
    float power[27] = {};           // internal sound power, one-third octaves
    float power_oct[9] = {};
    float mass_law[9] = {};         // 17 lg(7800 t f) - 48
    float external_oct[9] = {};     // internal power less the mass law
    double lp = 0;                  // internal sound pressure level
    float pressure[27] = {};
    double fr = 0, f0 = 0;
    bool outlet_defined = true;     // the outlet term has a value (P1/P2 below 4.27)
    double outlet = 0;              // Lg
    float at_1m[27] = {};           // NaN when the outlet term has no value
};
GasPipeResult gas_pipe(const GasPipeInput& in);

// ---- pipe wall transmission and radiation (types 19 and 22) -------------------------------
enum AreaForm { AREA_HALF_PERIMETER = 19, AREA_DIAMETER = 22 };
struct WallInput {
    double diameter = 0.203, wall = 0.008, length = 100;
    double wall_density = 7850, wall_speed = 5400;
    double gas_density = 1, gas_speed = 343;
    double impedance_diameter = 0.203;  // D + 2t (type 19) or D (type 22)
    AreaForm area = AREA_DIAMETER;
    double rho_c = 415;
};
struct WallResult {
    double fr = 0, tl0 = 0;
    float tl[27] = {}, tl_oct[9] = {}, outside[27] = {}, at_1m[27] = {}, power[27] = {};
};
WallResult pipe_wall_radiation(const WallInput& in, const float* lp27);

// ---- type 19: the reference spectrum over the Strouhal number S = pi f D / U ---------------
double reference_level(double s);
// Its segment index (0 to 18) for S.
int reference_segment(double s);

// ---- type 22: polynomial spectra of straight-pipe flow --------------------------------------
// Internal SPL of band f for undisturbed flow (kind 0) or behind a mitre bend (kind 1).
double polynomial_pipe_level(int kind, double f, double diameter, double speed, double density);

// ---- type 21: flow noise at a pipe element ---------------------------------------------------
struct ElementInput {
    double wall_speed = 5400, speed = 100, diameter = 0.2, wall = 0.005, loss_factor = 0.1;
    double density = 1.7115;
};
struct ElementResult {
    double fr = 0, fp = 0, fmax = 0, l0 = 0;
    int valid = 0;  // number of valid octave bands from 31.5 Hz up
    float bands[9] = {};
};
ElementResult pipe_element(const ElementInput& in);
// The shape term of the element spectrum at x = f / fp.
double element_shape(double x);

}  // namespace pipe_flow_core
