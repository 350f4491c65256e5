/*
 * Acoustics formulas as plain functions that share no mutable state: numbers come in as arguments
 * and results go back by return value, reference, struct or table. Level sums turn decibels into
 * relative energies, do the arithmetic there, and convert back through one helper that refuses
 * non-positive or non-finite energy. Those routines report failure by status code, so the caller
 * must test it before using the output. The speed, wavelength and wave formulas do no such checks,
 * so a zero divisor there yields infinity or NaN.
 */
#include "app/fundamentals/core/basic_core.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace basic_core {

namespace {
constexpr double P_REF = 2e-5;
// In J/(mol K), so molar masses must be given in kg/mol.
constexpr double GAS_CONSTANT = 8.314;
constexpr double PI = std::numbers::pi;

double energy(double level) { return std::pow(10.0, level / 10.0); }

// 10 lg e, or BASIC_NO_LEVEL where there is no energy to take the level of.
int level_of(double e, double& level) {
    // The negated comparison also catches NaN, which a plain e <= 0.0 would let through.
    if (!(e > 0.0) || !std::isfinite(e)) return BASIC_NO_LEVEL;
    level = 10.0 * std::log10(e);
    return std::isfinite(level) ? BASIC_OK : BASIC_NO_LEVEL;
}

// Takes degrees, with the first source at phase zero; cosine is even, so the sign of the phase has
// no effect.
double phase_cosine(double phase2) { return std::cos(PI * (0.0 - phase2) / 180.0); }
}  // namespace

// ---- level conversions ------------------------------------------------------------------
double pressure_from_spl(double level) { return P_REF * std::pow(10.0, level / 20.0); }

int spl_from_pressure(double pressure, double& level) {
    // Squaring the ratio turns pressure into energy and drops its sign, so -1 Pa and 1 Pa give the
    // same level.
    double r = pressure / P_REF;
    return level_of(r * r, level);
}

// The 120 dB offset stands for the 1e-12 W reference: 120 dB gives 1 W.
double power_from_pwl(double level) { return std::pow(10.0, (level - 120.0) / 10.0); }

int pwl_from_power(double watt, double& level) {
    double l;
    int s = level_of(watt, l);
    if (s == BASIC_OK) level = l + 120.0;
    return s;
}

double intensity_from_sil(double level) { return power_from_pwl(level); }

int sil_from_intensity(double intensity, double& level) { return pwl_from_power(intensity, level); }

// ---- incoherent sum -------------------------------------------------------------------------
int incoherent_sum(double l1, double l2, double& total) {
    return level_of(energy(l1) + energy(l2), total);
}

int incoherent_other(double total, double known, double& other) {
    double d = energy(total) - energy(known);
    // Equal levels pass this test with d = 0 and are then rejected by level_of as having no level.
    if (d < 0.0) return BASIC_NEGATIVE_DIFFERENCE;
    return level_of(d, other);
}

// ---- coherent sum ----------------------------------------------------------------------------
int coherent_sum(double l1, double l2, double phase2, double& total) {
    double e1 = energy(l1), e2 = energy(l2);
    double e = e1 + e2 + 2.0 * std::sqrt(e1 * e2) * phase_cosine(phase2);
    return level_of(e, total);
}

// Solves the coherent sum for the unknown pressure p, a quadratic, and takes its larger root. With
// total 66.02 dB, known 60 dB and phase 0, d is about 4e6, p is 2000 - 1000 = 1000, and the result
// is 60 dB.
int coherent_other_level(double total, double known, double phase2, double& other) {
    double et = energy(total), ek = energy(known);
    double c = phase_cosine(phase2);
    double d = et - ek + ek * c * c;
    if (d < 0.0) return BASIC_NEGATIVE_DIFFERENCE;
    double p = std::sqrt(d) - std::sqrt(ek) * c;  // pressure ratio of the unknown source
    if (!(p > 0.0)) return BASIC_NO_LEVEL;        // no real source gives this total
    return level_of(p * p, other);
}

// Inverts the coherent sum for the cosine. Two 60 dB sources totalling 60 dB give x = -0.5, so 120
// degrees. acos returns 0 to 180 only, so which source leads cannot be told.
int coherent_phase_difference(double total, double l1, double l2, double& degrees) {
    double et = energy(total), e1 = energy(l1), e2 = energy(l2);
    double x = (et - e1 - e2) / (2.0 * std::sqrt(e1 * e2));
    if (!(std::fabs(x) <= 1.0)) return BASIC_PHASE_OUT_OF_RANGE;
    degrees = std::acos(x) * 180.0 / PI;
    return BASIC_OK;
}

double normalise_phase(double theta) {
    const double full = 360.0f, half = 180.0f;
    // fmod takes whole turns off exactly: turn-by-turn subtraction never ends on a huge angle.
    if (theta >= full || theta <= -full) theta = std::fmod(theta, full);
    // Both ends of -180 to 180 are kept: 270 becomes -90, while 540 is first reduced to 180 and
    // stays there.
    if (theta > half) theta -= full;
    if (theta < -half) theta += full;
    return theta + 0.0;  // no negative zero
}

// ---- group difference -------------------------------------------------------------------------
int clamp_group_count(int count) { return std::clamp(count, 0, NR_ENTRIES); }

int group_difference(const float a[NR_ENTRIES], int na, const float b[NR_ENTRIES], int nb,
                     double& difference) {
    na = clamp_group_count(na);
    nb = clamp_group_count(nb);
    if (na == 0 || nb == 0) return BASIC_EMPTY_GROUP;
    double sum_a = 0.0, sum_b = 0.0;
    // Levels enter negated, so the lowest level in a group dominates its sum. Single entries of 20
    // in a and 30 in b give -20 - (-30) = 10. These are sums, not means, so unequal counts shift
    // the result.
    for (int i = 0; i < na; ++i) sum_a += energy(-a[i]);
    for (int j = 0; j < nb; ++j) sum_b += energy(-b[j]);
    double la, lb;
    if (level_of(sum_a, la) != BASIC_OK || level_of(sum_b, lb) != BASIC_OK) return BASIC_NO_LEVEL;
    difference = la - lb;
    return std::isfinite(difference) ? BASIC_OK : BASIC_NO_LEVEL;
}

// ---- speeds of sound ----------------------------------------------------------------------------
GasResult gas_properties(double gamma, double pressure_kpa, double temp_c, double molar_mass) {
    double p = pressure_kpa * 1000.0;
    double tk = temp_c + 273.0;
    GasResult r;
    // With gamma 1.4, 20 degrees C and 0.029 kg/mol this gives about 343 m/s.
    r.c_adiabatic = std::sqrt(gamma * GAS_CONSTANT * tk / molar_mass);
    r.c_isothermal = std::sqrt(GAS_CONSTANT * tk / molar_mass);
    r.density = p * molar_mass / (GAS_CONSTANT * tk);
    return r;
}

LiquidResult liquid_properties(double k_gpa, double rho, double e_w_gpa, double a, double h,
                               double s, double q) {
    LiquidResult r;
    r.c_free = std::sqrt(1e9 * k_gpa / rho);
    // Wall compliance lowers the bulk modulus; as e_w_gpa grows the result tends to k_gpa. Both
    // moduli are in GPa, so their ratio needs no conversion.
    r.k_effective = k_gpa / (1.0 + (k_gpa / e_w_gpa) * (2.0 * a / h + q * s * s / rho));
    r.c_effective = std::sqrt(1e9 * r.k_effective / rho);
    return r;
}

SolidResult solid_properties(double e_gpa, double rho, double nu) {
    double e = 1e9 * e_gpa;
    SolidResult r;
    r.c_bar = std::sqrt(e / rho);
    r.c_plate = std::sqrt(e / (rho * (1.0 - nu * nu)));
    // Needs nu below 0.5, where the divisor reaches zero. At nu = 0 all three speeds coincide.
    r.c_bulk = std::sqrt(e * (1.0 - nu) / (rho * (1.0 + nu) * (1.0 - 2.0 * nu)));
    return r;
}

// ---- wavelength -----------------------------------------------------------------------------------
double wavelength(double c, double f) { return c / f; }
double frequency_from_wavelength(double c, double lambda) { return c / lambda; }
double wavenumber(double lambda) { return 2.0 * PI / lambda; }

// ---- wave quantities ----------------------------------------------------------------------------
WaveResult wave_quantities(double level, double r, int wave_type, double f, double c, double rho) {
    WaveResult w;
    double p = pressure_from_spl(level);
    double z = rho * c;
    w.pressure = p;
    w.kr = 2.0 * PI * f / c * r;
    if (wave_type == WAVE_PLANE) {
        w.velocity = p / z;
        w.intensity = p * w.velocity;
        w.reactive = 0.0;
    } else {
        // Any type other than WAVE_PLANE is treated as spherical. Near the source velocity exceeds
        // p / z, by a factor of 1.41 at kr = 1, and approaches it as kr grows.
        w.velocity = std::sqrt(w.kr * w.kr + 1.0) / w.kr * p / z;
        w.intensity = p * p / z;
        w.reactive = w.intensity / w.kr;
    }
    w.intensity_level = 10.0 * std::log10(w.intensity / 1e-12);
    w.potential_energy = p * p / (2.0 * rho * c * c);
    w.kinetic_energy = rho * w.velocity * w.velocity / 2.0;
    w.total_energy = w.potential_energy + w.kinetic_energy;
    return w;
}

// ---- band tables ----------------------------------------------------------------------------------
void octave_band_table(const float third[THIRD_ROWS][4], float oct[OCT_ROWS][4]) {
    // The first pass reads third-octave rows 0, 1 and 2, so the source table must hold three rows
    // for each octave row.
    for (int r = 1; r <= OCT_ROWS; ++r) {
        const float* mid = third[3 * r - 2];   // one-third-octave row 3r - 1, counted from 1
        oct[r - 1][0] = mid[0];
        oct[r - 1][1] = mid[1];
        oct[r - 1][2] = third[3 * r - 3][2];  // row 3r - 2
        oct[r - 1][3] = third[3 * r - 1][3];  // row 3r
    }
}

int band_cell_decimals(float value, int row, int col, bool octave_table) {
    int decimals = 2;
    if (value == std::floor(value)) decimals = 0;
    // Comes last so that it overrides the whole-number case: in these rows of column 2, 18 is
    // shown with one decimal.
    if (col == 2 && row < (octave_table ? 8 : 21)) decimals = 1;
    return decimals;
}

// ---- modulation ------------------------------------------------------------------------------------
double modulation_index(double depth_db) {
    // The ratio of maximum to minimum amplitude; 6.02 dB gives 2, hence an index of 1/3.
    double r = std::pow(10.0, depth_db / 20.0);
    return (r - 1.0) / (r + 1.0);
}

// Inverse of modulation_index; the index must stay below 1, where the divisor becomes zero.
double modulation_depth(double index) { return 20.0 * std::log10((1.0 + index) / (1.0 - index)); }

// ---- Doppler ----------------------------------------------------------------------------------------
float doppler_speed(float v, float c) {
    // Keeps 1 - v / c above zero for doppler_shift: 400 against c = 340 becomes 339.66.
    if (v >= c) v = static_cast<float>(0.999 * c);
    return v;
}

int doppler_shift(double f0, int direction, double v, double c, double& f) {
    // Direction 0 has the form for a source approaching at v, direction 1 for a receiver
    // approaching. At v / c = 0.1, 1000 Hz becomes 1111 Hz and 1100 Hz respectively.
    if (direction == 0) f = f0 / (1.0 - v / c);
    else if (direction == 1) f = f0 * (1.0 + v / c);
    else return BASIC_BAD_DIRECTION;
    return BASIC_OK;
}

}  // namespace basic_core
