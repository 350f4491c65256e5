#pragma once

// Calculator 32, sound in rooms: reverberation times, the Sabine room, flat and long
// rooms, the reverberation-room measurement of absorption and empirical reverberation
// times of rectangular rooms. Lengths in m, areas in m2, volumes in m3, times in s,
// levels in dB. Non-physical inputs give non-finite results, never an error.

namespace room {

constexpr int kSurfaces = 12;

// ---- reverberation ---------------------------------------------------------------------------
struct Reverberation {
    double area = 0;                                             // S
    double mean_sabine = 0, mean_eyring = 0, mean_millington = 0;  // each with the air term
    double alpha_kuttruff = 0;                                   // without the air term
    double t_sabine = 0, t_eyring = 0, t_millington = 0, t_kuttruff = 0;
};
// Surfaces of area 0 are left out. a_air is the air term added to the three means.
Reverberation reverberation(const float area[kSurfaces], const float alpha[kSurfaces], double volume, double c,
                            double a_air);
// The air term 4 m V / A as an absorption coefficient, m = air absorption (dB/km) / (1000 x 10 lg e).
double air_term(double m_db_per_km, double volume, double area);

// ---- Sabine room ----------------------------------------------------------------------------------
// Every source sound power level is raised by 10 lg(rho c / 400).
double impedance_correction(double rho_c);
struct Levels {
    double lp = 0, ld = 0, lr = 0;
};
// lw: the corrected level. Direct energy term Q/(4 pi r^2), reverberant 4/R.
Levels sabine_levels(double lw, double q, double r, double room_constant);
double alpha_from_room_constant(double room_constant, double area);
double room_constant_from_alpha(double alpha, double area);
double t60_from_alpha(double volume, double area, double c, double alpha);
double alpha_from_t60(double volume, double area, double c, double t60);
// The (uncorrected) sound power level that gives a total level lp.
double lw_from_lp(double lp, double q, double r, double room_constant, double correction);
// The room constant that gives a reverberant level lr from the corrected level lw.
double room_constant_from_lr(double lr, double lw);

// Levels from a corrected level and the direct and reflected energy terms.
Levels levels(double lw, double direct, double reflected);

// ---- flat rooms (ceiling reflection A, floor B, height h, distance r, fittings q) --------------------
// Reflected energy term of case 1 (specular), 2 (diffuse) or 3 (fittings).
double flat_room_energy(int room_case, double A, double B, double h, double r, double q);
// The fitted-room table at ceiling coefficient x and floor coefficient y.
float interpolate_2d(float x, float y);
// Terms of the specular series added before it stops (for the tests of its bound).
int flat_series_terms();

// ---- long rooms (wall reflection rho, width a, height b, size d, distance x) ------------------------
constexpr double kMaxLongRho = 0.995;
struct LongTerms {
    double direct = 0, reflected = 0;
};
// Case 1 (specular rectangular), 2 (one row of images), 3 and 4 (diffuse). Q = 1.
LongTerms long_room_terms(int room_case, double rho, double a, double b, double d, double x);
// Shells or terms of the last image series (for the tests of its bound).
int long_series_groups();

// ---- absorption measurement in a reverberation room --------------------------------------------------
double absorption_exact(double volume, double area, double sample, double c, double t_old, double t_new);
double absorption_standard(double volume, double area, double sample, double c, double t_old, double t_new);
struct LevelMethod {
    double mean_old = 0, mean_new = 0, alpha = 0;
};
LevelMethod absorption_level_method(double area, double sample, double lw, double lp_old, double lp_new);

// ---- empirical reverberation of a rectangular room ------------------------------------------------
enum Shape { NEITHER = 0, LONG = 1, FLAT = 2 };
struct Empirical {
    Shape shape = NEITHER;
    double volume = 0, area = 0, sx = 0, sy = 0, sz = 0, px = 0, py = 0, pz = 0;
    double fitzroy = 0, square_root = 0, cube_root = 0, kuttruff = 0;
};
Empirical empirical(double lx, double ly, double lz, double ax, double ay, double az);

}  // namespace room
