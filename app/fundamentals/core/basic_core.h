#pragma once

// Numeric core of the fundamentals calculator (calculator 13): level conversions,
// dB arithmetic, wave speeds and quantities, band tables, modulation and Doppler.
// Inputs are the single-precision values of the controls; the arithmetic is double
// and the caller narrows the results to single precision before showing them.

namespace basic_core {

// Status of the routines that can fail; 0 is success.
enum Status {
    BASIC_OK = 0,
    // An energy difference below zero in a level back-calculation.
    BASIC_NEGATIVE_DIFFERENCE = 1,
    // The cosine of a back-calculated phase lies outside [-1, 1].
    BASIC_PHASE_OUT_OF_RANGE = 2,
    // The result would be the level of no energy (or is not a finite number).
    BASIC_NO_LEVEL = 3,
    // A group of the group difference has no active entry.
    BASIC_EMPTY_GROUP = 4,
    // A Doppler direction other than 0 or 1.
    BASIC_BAD_DIRECTION = 5,
};

// ---- level conversions (reference 2e-5 Pa; 1e-12 W and W/m2 as a 120 dB offset) --
double pressure_from_spl(double level);
int spl_from_pressure(double pressure, double& level);
double power_from_pwl(double level);
int pwl_from_power(double watt, double& level);
double intensity_from_sil(double level);
int sil_from_intensity(double intensity, double& level);

// ---- incoherent sum -------------------------------------------------------------
int incoherent_sum(double l1, double l2, double& total);
// The level that makes `total` together with `known`.
int incoherent_other(double total, double known, double& other);

// ---- coherent sum: source 1 is the phase reference at 0 degrees ---------------------
// `phase2` is the phase of source 2 relative to source 1, degrees.
int coherent_sum(double l1, double l2, double phase2, double& total);
// The level of one source from the total, the other level and the phase.
int coherent_other_level(double total, double known, double phase2, double& other);
// The phase difference (degrees, 0 to 180) that makes `total` from `l1` and `l2`.
int coherent_phase_difference(double total, double l1, double l2, double& degrees);
// Brings an angle into [-180, 180] degrees.
double normalise_phase(double degrees);

// ---- difference of two energy groups -------------------------------------------------
constexpr int NR_ENTRIES = 10;
// Bounds a group count to 0..NR_ENTRIES.
int clamp_group_count(int count);
// 10 lg sum 10^(-a/10) over the first na entries minus the same over b.
int group_difference(const float a[NR_ENTRIES], int na, const float b[NR_ENTRIES], int nb,
                     double& difference);

// ---- speeds of sound ------------------------------------------------------------------
struct GasResult {
    double c_adiabatic;   // m/s
    double c_isothermal;  // m/s
    double density;       // kg/m3
};
GasResult gas_properties(double gamma, double pressure_kpa, double temp_c, double molar_mass);

struct LiquidResult {
    double c_free;       // m/s
    double k_effective;  // GPa
    double c_effective;  // m/s
};
// k_gpa and e_w_gpa in GPa; a and h in one length unit; s and q as the formula uses them.
LiquidResult liquid_properties(double k_gpa, double rho, double e_w_gpa, double a, double h,
                               double s, double q);

struct SolidResult {
    double c_bar;    // m/s
    double c_plate;  // m/s
    double c_bulk;   // m/s
};
SolidResult solid_properties(double e_gpa, double rho, double nu);

// ---- wavelength ------------------------------------------------------------------------
double wavelength(double c, double f);
double frequency_from_wavelength(double c, double lambda);
double wavenumber(double lambda);

// ---- plane and spherical wave quantities -------------------------------------------
constexpr int WAVE_PLANE = 1;
struct WaveResult {
    double kr;
    double pressure;          // Pa
    double velocity;          // m/s
    double intensity;         // W/m2
    double intensity_level;   // dB re 1e-12 W/m2
    double reactive;          // W/m2
    double potential_energy;  // J/m3
    double kinetic_energy;    // J/m3
    double total_energy;      // J/m3
};
// wave_type WAVE_PLANE is a plane wave, any other value a spherical wave at distance r.
WaveResult wave_quantities(double level, double r, int wave_type, double f, double c, double rho);

// ---- band tables ------------------------------------------------------------------------
constexpr int THIRD_ROWS = 48;
constexpr int OCT_ROWS = 16;
// Octave rows from the one-third-octave rows: band and centre of the middle band,
// lower edge of the band below, upper edge of the band above.
void octave_band_table(const float third[THIRD_ROWS][4], float oct[OCT_ROWS][4]);
// Decimals shown in a band-table cell (row and col count from 1).
int band_cell_decimals(float value, int row, int col, bool octave_table);

// ---- amplitude modulation -------------------------------------------------------------
double modulation_index(double depth_db);
double modulation_depth(double index);

// ---- Doppler shift -----------------------------------------------------------------------
// A speed not below the sound speed becomes 0.999 c.
float doppler_speed(float v, float c);
// Direction 0: source moving towards the observer; 1: observer moving towards the source.
int doppler_shift(double f0, int direction, double v, double c, double& f);

}  // namespace basic_core
