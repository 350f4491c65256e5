#pragma once

// Calculator 34: panel absorbers by the empirical design curves and by the analytical
// model of plates coupled to a room; Davy's radiation efficiency of a rectangular panel
// moving as a whole, and the radiation efficiency of a panel's free bending waves.

namespace panel {

constexpr int kCurves = 10;  // A to J
constexpr int kNodes = 10;
extern const float panel_curves[kCurves][kNodes];
extern const float curve_nodes[kNodes];  // F = f / f0
extern const float curve_peak[kCurves];
extern const float curve_constant[kCurves];  // K

// ---- empirical --------------------------------------------------------------------------
// Name of the curve for a required peak absorption x.
const char* curve_name(float x);
// P = sqrt(md / K) and Q = sqrt(md K) interpolated in x, md = (1870/f0)^2 (kg mm/m2).
void design_quantities(float f0, float x, double& p, double& q);
// The working curve at the ten normalised frequencies.
void working_curve(float x, float a[kNodes]);
// Absorption of the working curve at F = f/f0, straight lines through the nodes (also
// beyond the end nodes), never below 0.
float empirical_alpha(const float a[kNodes], float F);

// ---- analytical ---------------------------------------------------------------------------
// Radiation efficiency of a rectangular panel a x b (m) at f (Hz), sound speed c (Davy).
float sigma_cal_davy(float f, float a, float b, float c);
// Radiation efficiency of the free bending waves (the resonant modes) of a rectangular
// a x b panel (m) of critical frequency fc (Hz), at f (Hz), sound speed c (m/s): EN 12354-1
// Annex B. Below coincidence the modes radiate from the panel's edges and corners only
// (Maidanik; the edge term as Leppington, Broadbent and Heron give it), far less than the
// panel moving as a whole; above it 1/sqrt(1 - fc/f); never above 2.
double resonant_radiation_efficiency(double f, double a, double b, double fc, double c);
// Clamped over simply supported fundamental frequency against the aspect ratio (>= 1).
double clamped_factor(double ratio);

struct Plate {
    double a = 1, b = 1, h = 0.001;  // m
    int count = 1;
    double density = 2700, poisson = 0.3, modulus = 70e9;  // kg/m3, -, Pa
    bool clamped = false;
};
struct PlateProperties {
    double surface_mass = 0, cl = 0, fc = 0, modal_density = 0, f11 = 0;
};
PlateProperties plate_properties(const Plate& p, double c);

struct RoomData {
    double volume = 0, area = 0, edges = 0;
};
struct BandResult {
    double sigma = 0, eta_room = 0, eta_plate = 0, eta_rad = 0, room_density = 0, alpha = 0;
};
// One band: room and plate reverberation times tr and tp at frequency f. The room drives
// the plates' resonant modes and they radiate back with the resonant radiation efficiency;
// alpha is the Sabine absorption coefficient of the plates' area.
BandResult coupled_band(double f, double tr, double tp, const Plate& p, const PlateProperties& pp,
                        const RoomData& room, double c, double rho_c);

// An analytical absorption coefficient as a result: within rounding of 0 or 1 it is held
// there; further outside 0 to 1 the coupled model no longer describes the plates (a light
// plate's resonant absorption can exceed its own area): NaN, not shown.
double presentable_alpha(double alpha);

// The octave (0 to 8) whose band holds f: the nearest centre on a logarithmic scale.
int octave_of(double f);

}  // namespace panel
