#pragma once

// Numeric cores of the hearing-protector calculator (17) and the instrumentation
// calculator (18). A result without a finite value is NaN.

namespace protector_core {

// Effective protection of a protector of `attenuation` dB worn `percent` % of the time.
double part_time_protection(double attenuation, double percent);
// Derating factor of protector types 1 .. 4 (0 outside), and the percentage that belongs
// to rating selection 1 .. 6 (0 outside).
double derating(int type);
int rating_percentage(int selection);

struct ProtectorClass {
    const char* range;  // "10-13" .. "26 or greater", "not defined"
    int number;         // 1 .. 5; 0 when not defined
    double lower_level, upper_level;  // LC less the class's upper and lower rating (NaN where none)
};
// Classes of AS/NZS 1269.3 by the exposure level; a boundary belongs to the upper class.
ProtectorClass protector_class(double exposure, double lc);

// Protected A-weighted level by a derated single-number rating: type 1 LA - d (N - 7),
// types 2 to 4 LA - (d N - 7).
double derated_level(int type, double la, double n);
// HML method of ISO 4869-2: the predicted noise reduction PNR.
double hml_reduction(double la, double lc, double h, double m, double l);
// "Over Protected" below 70 dB, "Marginally Over Protected" below 85 dB, else "".
const char* verdict(double level);

}  // namespace protector_core

namespace instrument_core {

// ---- microphone sensitivity: S + G - 93.979 dB is the voltage level in dB re 1 V ------
double mic_voltage_mv(double s, double g);
double mic_g(double voltage_mv, double s);
double mic_s(double voltage_mv, double g);

// ---- pressure-equalising vent of a condenser microphone --------------------------------
// Viscosity (Pa s) at a temperature (degrees C), the vent resistance (Pa s/m3) of a vent of
// length and radius in mm, the cavity compliance (m5/N) of a volume in mm3, two compliances
// in series, and the low-frequency limit (Hz).
double vent_viscosity(double mu0, double temp_c);
double vent_resistance(double mu, double length_mm, double radius_mm);
double cavity_compliance(double volume_mm3, double k1, double k2);
double series_compliance(double c2, double cv);
double vent_limit(double resistance, double compliance);

// ---- accelerometer ----------------------------------------------------------------------
struct Response {
    double denominator, error, limit;  // NaN where the resonance frequency is 0 or less
};
Response accelerometer_response(double fr, double f, double zeta);
// Mounting figure of a plate (thickness t, mm) or a solid body (diameter d, mm) at f.
double plate_mounting(double e_gpa, double rho, double nu, double t_mm, double f);
double solid_mounting(double e_gpa, double rho, double nu, double d_mm, double f);

// ---- RMS values and levels -------------------------------------------------------------
double level_of(double value, double reference);
double value_of(double level, double reference);
// Vibration at frequency f from the selected input (11, 12, 21, 22, 31, 32; any other
// takes `acceleration`); values in m/s2, m/s and um peak to peak, levels in dB re 1e-6 m/s2,
// 1e-9 m/s and 1e-6 m.
struct Vibration {
    double acceleration, velocity, displacement, la, lv, ld;
};
Vibration vibration(double f, int selection, const Vibration& typed);

// ---- damping -----------------------------------------------------------------------------
struct DampingInput {
    int selection;
    double eta, q, zeta, delta, phi, t60, dr, df, b, alpha, w;
    double f, s, v, k59, k56, c;
};
struct Damping {
    double eta, q, zeta, t60, dr, b, delta, phi, df, w, alpha;
};
// The loss factor from the selected measure, then every measure from it.
double loss_factor(const DampingInput& in);
Damping damping(const DampingInput& in);
// Specific damping capacity, %, from two successive amplitudes.
double damping_capacity(double a1, double a2);

}  // namespace instrument_core
