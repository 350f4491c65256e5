#pragma once

// Calculator 61: a mass on one damped isolator (natural frequency, transmissibility and
// its curve), the coil spring that might make the isolator, the natural frequency a
// wanted isolation needs, and the two converters of the panel (vibration units and
// damping measures).
//
// Every computation returns `problem`: nullptr when its inputs admit its formulas, else
// the sentence the user is shown ("Unreasonable Input"), naming the input and its range;
// the results are then meaningless. A result that is undefined for admissible inputs is
// NaN (the panel dims it).

namespace isolator_core {

constexpr double kGravityMm = 9810.0; // mm/s2: static deflection in mm
// The curve over r = 0.1 to 10 on the graph's logarithmic axis: 50 points a decade,
// logarithmically spaced, the resonance r = 1 among them (point kResonancePoint).
constexpr int kPointsPerDecade = 50;
constexpr int kCurvePoints = 2 * kPointsPerDecade + 1;
constexpr int kResonancePoint = kPointsPerDecade;

// T = |transmitted / applied| of a viscously damped single isolator at r = f/f0:
// sqrt((1 + (2 zeta r)^2) / ((1 - r^2)^2 + (2 zeta r)^2)); infinite at an undamped resonance.
double transmissibility(double r, double zeta);
// 20 lg T (dB).
double transmissibility_db(double r, double zeta);
// Natural frequency of a mass on a spring from its static deflection (mm).
double natural_frequency_from_deflection(double deflection_mm);
// Static deflection (mm) of a spring whose natural frequency with its load is f0.
double static_deflection(double f0);

struct SingleInputs {
    double zeta = 0.05;
    bool from_deflection = true;
    double deflection_mm = 25;
    double stiffness_mn = 1;     // MN/m
    double mass = 100;           // kg
    bool with_spring_mass = false; // one third of the spring mass moves with the load
    double spring_mass = 0;      // kg
    double forcing_f = 10;       // Hz
};

struct SingleResult {
    const char *problem = nullptr;
    double f0 = 0;
    double damped = 0;           // f0 sqrt(1 - zeta^2): NaN for zeta >= 1
    double displacement_peak = 0; // f0 sqrt(1 - 2 zeta^2): NaN for zeta >= 1/sqrt 2
    double acceleration_peak = 0; // f0 / sqrt(1 - 2 zeta^2): NaN for zeta >= 1/sqrt 2
    double ratio = 0;            // f / f0
    double transmissibility_db = 0;
    double r[kCurvePoints] = {}, f[kCurvePoints] = {}, db[kCurvePoints] = {};
};
SingleResult single_isolator(const SingleInputs &in);

struct SpringInputs {
    double load = 100;          // supported mass M, kg
    double coil_diameter = 0.05; // mean coil diameter D, m
    double wire_mm = 8;         // wire diameter, mm
    double density = 7850;      // kg/m3
    double coils = 6;           // active coils n
    double young_mpa = 206000;  // E, MPa
    double poisson = 0.3;
    double helix_deg = 5;       // helix angle
};
struct SpringResult {
    const char *problem = nullptr;
    double mass = 0;       // kg
    double stiffness = 0;  // N/m
    double surge[3] = {};  // Hz
    double f_with_mass = 0, f_without_mass = 0; // Hz
};
// Open-coiled helical spring in compression: k = d^4 cos(a) / (8 n D^3 (cos^2(a)/G +
// 2 sin^2(a)/E)), surges of a spring fixed at both ends (j/2) sqrt(k/m_s).
SpringResult coil_spring(const SpringInputs &in);

struct ReverseInputs {
    double forcing_f = 30;
    double zeta = 0.05;
    bool given_transmissibility = true;
    double transmissibility = 0.1;
    double isolation_db = 20;
};
struct ReverseResult {
    const char *problem = nullptr;
    double transmissibility = 0, isolation_db = 0;
    double ratio = 0;       // f / f0 where T falls to the wanted value
    double f0 = 0;          // Hz
    double deflection_mm = 0;
};
ReverseResult reverse_design(const ReverseInputs &in);

// The four damping measures at a frequency f (for the reverberation time T60).
struct Damping {
    const char *problem = nullptr;
    double loss = 0, ratio = 0, decrement = 0;
    double t60 = 0; // NaN when f is not a frequency
};
Damping damping_from_loss(double eta, double f);
Damping damping_from_decrement(double delta, double f);
Damping damping_from_ratio(double zeta, double f);
// NaN measures when f is not a frequency.
Damping damping_from_t60(double t60, double f);

// The vibration unit converter at frequency f: acceleration (m/s2), velocity (mm/s),
// displacement (um) and their levels re 1e-6 m/s2, 1e-9 m/s and 1e-12 m (ISO 1683).
struct Units {
    const char *problem = nullptr;
    double acceleration = 0, acceleration_db = 0;
    double velocity = 0, velocity_db = 0;
    double displacement = 0, displacement_db = 0;
};
enum class Quantity { Acceleration, Velocity, Displacement };
Units convert_units(Quantity from, double value, double f);
Units convert_units_from_level(Quantity from, double level, double f);
// 20 lg(value) + 120: the level of an amplitude in the converter's units (force re 1e-6 N).
double unit_level(double value);
double unit_from_level(double level);

} // namespace isolator_core
