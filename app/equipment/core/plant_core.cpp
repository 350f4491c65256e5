/*
 * Turns machine ratings into nine octave levels along one common path. A formula gives an overall
 * level, from_table spreads it over the bands with a relative spectrum, and finish optionally
 * lowers the bands, weighs them and chooses the overall level to show. wind_turbine goes its own
 * way: it works in 31 one-third octaves and sums them to octaves itself. Powers, speeds and
 * surfaces enter logarithms, so they must be above zero. Most selectors are clamped to their table
 * instead of being rejected.
 */
#include "app/equipment/core/plant_core.h"

#include "app/equipment/core/machines_core.h"
#include "app/equipment/core/overall.h"
#include "app/shell/core/bands.h"

#include <cmath>

namespace plant_core {

namespace {

double lg(double x) {
    return std::log10(x);
}

// Bands `level` less (or plus, sign +1) a table.
void from_table(float* bands, double level, const float* table, double sign = -1) {
    for (int i = 0; i < 9; ++i)
        bands[i] = static_cast<float>(level + sign * table[i]);
}

// Lowers the bands to `formula` when asked, weighs them and picks the level shown.
Octaves finish(Octaves o, double formula, bool lower, bool show_formula) {
    // The formula level is stored before the lowering, which uses it as the target. splest_overall
    // must come after, so that both sums describe the bands actually returned.
    o.formula = static_cast<float>(formula);
    if (lower)
        machines_core::lower_to(o.bands, o.formula);
    splest_overall(o.bands, o.a_bands, &o.sum, &o.sum_a);
    o.shown = show_formula ? o.formula : o.sum;
    return o;
}

// Decibels below the formula level, one row per boiler kind; a larger entry means a quieter band.
constexpr float kBoiler[2][9] = {{6, 6, 7, 9, 12, 15, 18, 21, 24}, {4, 5, 10, 16, 17, 19, 21, 21, 21}};

constexpr float kTurbine[4][9] = {
    {10, 7, 5, 4, 4, 4, 4, 4, 4},
    {19, 18, 17, 17, 14, 8, 3, 3, 6},
    {12, 8, 6, 6, 7, 9, 11, 15, 21},
    {11, 7, 6, 9, 10, 10, 12, 13, 17},
};
// Attenuation per band for enclosure 0 to 5. Row 0 is zero throughout and stands for no enclosure.
constexpr float kEnclosure[6][9] = {
    {0, 0, 0, 0, 0, 0, 0, 0, 0},   {2, 2, 2, 3, 3, 3, 4, 5, 6},      {4, 5, 5, 6, 6, 7, 8, 9, 10},
    {1, 1, 1, 2, 2, 2, 2, 3, 3},   {3, 4, 4, 5, 6, 7, 8, 8, 8},      {6, 7, 8, 9, 10, 11, 12, 13, 14},
};

// A-weighted relative spectra of large wind turbines, 10 Hz to 10 kHz: up to 2 MW, then
// the minimum, average and maximum of larger machines. The maximum between 250 Hz and
// 2.5 kHz is the published column with the leading "-1" of each entry restored: as
// printed (-1 ... 0.5 ... -2) it stood about 11 dB above every other column there.
constexpr float kWind[31][4] = {
    {-58.5f, -64, -61, -57.5f},   {-55, -59, -56, -52.5f},      {-59, -53, -59.5f, -46.5f},
    {-45, -47.5f, -44, -41},      {-39, -42, -39, -36.5f},      {-35.5f, -38.5f, -35.5f, -32.5f},
    {-32, -33.5f, -31.5f, -29},   {-28, -27.5f, -31.5f, -23.5f}, {-25, -24.5f, -28, -21},
    {-21.5f, -23.5f, -20.5f, -17.5f}, {-19, -21, -18.5f, -16.5f}, {-17, -19.5f, -17, -14},
    {-15, -18, -16, -13.5f},      {-13, -17, -15, -12},         {-12.5f, -15.5f, -13, -11},
    {-12, -14, -12, -10},         {-11.5f, -14, -12, -10},      {-11, -12.5f, -10.5f, -10},
    {-11, -12, -11, -10.5f},      {-11, -12, -11, -10.5f},      {-11.5f, -12.5f, -11, -10.5f},
    {-12, -13, -11.5f, -10},      {-12.5f, -14, -12, -10},      {-13, -15, -13, -11},
    {-14.5f, -16.5f, -14, -12},   {-14, -17, -14.5f, -12},      {-17, -21, -18, -14.5f},
    {-19.5f, -25, -20.5f, -16.5f}, {-23.5f, -30, -25.5f, -21},  {-28, -36, -21, -16},
    {-34, -43, -36, -29},
};

constexpr float kMuffler[7][9] = {
    {5, 9, 3, 7, 15, 19, 25, 35, 43},     {5, 10, 15, 13, 11, 10, 9, 8, 8},
    {10, 15, 20, 18, 16, 15, 14, 13, 13}, {15, 20, 25, 23, 21, 20, 19, 18, 18},
    {11, 16, 21, 21, 19, 17, 15, 14, 14}, {15, 20, 25, 24, 22, 20, 19, 18, 17},
    {21, 25, 29, 29, 27, 25, 24, 23, 23},
};
constexpr float kCasingRoots[3][9] = {
    {12, 12, 6, 5, 7, 9, 12, 18, 28}, {22, 16, 18, 14, 3, 4, 10, 15, 26}, {22, 14, 7, 7, 8, 6, 7, 13, 20}};
constexpr float kCasingPlain[3][9] = {
    {12, 12, 6, 5, 7, 9, 12, 18, 28}, {14, 9, 7, 8, 7, 7, 9, 13, 19}, {22, 14, 7, 7, 8, 6, 7, 13, 20}};
constexpr float kInlet[9] = {4, 11, 13, 13, 12, 9, 8, 9, 17};
constexpr float kSpeedTerm[3] = {-5, -2, 0};
constexpr float kFuelTerm[3] = {0, 0, -3};
constexpr float kCylinderTerm[3] = {0, -1, -1};
constexpr float kInletTerm[4] = {3, 0, 0, 0};

// Rows 0 and 1 are subtracted from a formula level. Rows 2 to 6 are levels in their own right, to
// which motor adds a power correction, so the two groups must not be mixed.
constexpr float kMotor[7][9] = {
    {14, 14, 11, 9, 6, 6, 7, 12, 20}, {9, 9, 7, 7, 6, 9, 12, 18, 27}, {94, 96, 98, 98, 98, 98, 98, 95, 88},
    {88, 90, 92, 93, 93, 93, 98, 88, 81}, {88, 90, 92, 93, 93, 96, 96, 88, 81}, {88, 90, 92, 93, 93, 98, 92, 83, 75},
    {86, 87, 88, 88, 88, 98, 88, 78, 68},
};
constexpr float kGenerator[9] = {11, 8, 7, 7, 7, 9, 11, 14, 19};

// Rows run no fan, fan, quiet, which is not the numbering of NemaKind; nema_table does the
// mapping. The air-filled table uses the same row order.
constexpr float kNemaOil[3][14] = {
    {57, 58, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71},
    {67, 67, 67, 67, 67, 67, 67, 67, 67, 68, 69, 70, 71, 72},
    {57, 57, 57, 57, 57, 57, 57, 57, 57, 58, 59, 60, 61, 62},
};
constexpr float kNemaAir[3][6] = {{45, 50, 55, 60, 62, 64}, {67, 67, 67, 67, 67, 67}, {57, 57, 57, 57, 57, 57}};
constexpr float kLocation[3][9] = {
    {-1, 5, 7, 2, 2, -4, -9, -14, -21}, {-1, 8, 13, 8, 8, -1, -9, -14, -21}, {-1, 8, 13, 12, 12, 6, 1, -4, -11}};

// Out-of-range selectors take the nearest valid row, so a bad index yields a plausible spectrum
// and no error.
int clamp_index(int i, int n) {
    return i < 0 ? 0 : (i >= n ? n - 1 : i);
}

}  // namespace

float ambient_term(float rho_c) {
    return static_cast<float>(10 * lg(rho_c / 400.0f));
}

Octaves boiler(int kind, float power_mw) {
    kind = clamp_index(kind, 2);
    double w = power_mw;
    // The factor 1000 turns MW into kW for kind 0. At 1 MW that gives 12 + 95 = 107 dB; kind 1
    // works in MW, and 100 MW gives 30 + 84 = 114 dB.
    double lw = kind == 0 ? 4 * lg(1000 * w) + 95 : 15 * lg(w) + 84;
    Octaves o;
    from_table(o.bands, lw, kBoiler[kind]);
    return finish(o, lw, true, true);
}

Octaves turbine(int kind, float power_mw, int enclosure) {
    // Kinds above 3 become STEAM, so wind turbines have to go to wind_turbine.
    kind = clamp_index(kind, 4);
    double w = power_mw;
    double lw = 0;
    switch (kind) {
    case GAS_CASING: lw = 5 * lg(w) + 120; break;
    case GAS_INLET: lw = 15 * lg(w) + 127; break;
    case GAS_EXHAUST: lw = 10 * lg(w) + 133; break;
    default: lw = 4 * lg(1000 * w) + 93; break;
    }
    Octaves o;
    from_table(o.bands, lw, kTurbine[kind]);
    // The formula knows nothing of the enclosure, so once its attenuation is taken off the band
    // sum is shown in place of the formula level.
    bool enclosed = kind == GAS_CASING && enclosure != 0;
    if (enclosed)
        for (int i = 0; i < 9; ++i)
            o.bands[i] -= kEnclosure[clamp_index(enclosure, 6)][i];
    return finish(o, lw, false, !enclosed);
}

WindResult wind_turbine(float power_mw, int estimate) {
    WindResult r;
    double p = 1000.0 * power_mw;
    double lwa = 8.8 * lg(p) + 74.9;
    r.low_a = static_cast<float>(10.3 * lg(p) + 59.6);
    bool large = power_mw > 2;
    r.column = large ? 1 + clamp_index(estimate, 3) : 0;
    // Machines above 2 MW are normalised by the average column whichever estimate is chosen. The
    // minimum and maximum therefore keep their distance from the average; normalising each by
    // itself would pull all three to the same total.
    int norm = large ? 2 : 0;
    double sum = 0;
    for (const auto& band : kWind)
        sum += std::pow(10.0, band[norm] / 10.0);
    // Overall level of the normalising column. Taking it off makes the A-weighted total equal lwa
    // when the chosen column is the normalising one, as for 2 MW: 8.8 * 3.301 + 74.9 = 103.9 dB.
    double n = 10 * lg(sum);
    double e_lin = 0, e_a = 0;
    for (int e = 0; e < 31; ++e) {
        double la = lwa - n + kWind[e][r.column];
        // The table is already A-weighted, so the weighting is removed to obtain the linear level.
        double l = la - a_weight_third10[e];
        r.third_a[e] = static_cast<float>(la);
        r.third[e] = static_cast<float>(l);
        e_lin += std::pow(10.0, l / 10);
        e_a += std::pow(10.0, la / 10);
    }
    r.lin = static_cast<float>(10 * lg(e_lin));
    r.a = static_cast<float>(10 * lg(e_a));
    for (int k = 0; k < 9; ++k) {
        double s = 0, sa = 0;
        // Octave 0 takes entries 4 to 6, that is 25, 31.5 and 40 Hz, and octave 8 takes 28 to 30.
        // The four bands from 10 to 20 Hz count in `lin` and `a` but in no octave.
        for (int e = 3 * k + 4; e <= 3 * k + 6; ++e) {
            s += std::pow(10.0, r.third[e] / 10.0);
            sa += std::pow(10.0, r.third_a[e] / 10.0);
        }
        r.oct[k] = static_cast<float>(10 * lg(s));
        r.oct_a[k] = static_cast<float>(10 * lg(sa));
    }
    return r;
}

Octaves engine(const EngineInput& in) {
    double w = in.power_kw, d = in.length_m;
    Octaves o;
    double lw = 0;
    switch (in.kind) {
    case EXHAUST_TURBO:
    case EXHAUST_PLAIN:
        // Pipe length lowers the level by 1 dB per 1.2 m, and the turbocharger by 6 dB. A 1000 kW
        // turbo engine with 1.2 m of pipe gives 30 + 120 - 1 - 6 = 143 dB before the muffler
        // spectrum.
        lw = 10 * lg(w) + 120 - d / 1.2 - (in.kind == EXHAUST_TURBO ? 6 : 0);
        from_table(o.bands, lw, kMuffler[clamp_index(in.muffler, 7)]);
        break;
    case CASING_ROOTS:
    case CASING_PLAIN: {
        // The speed class serves twice, as a level term and as the row of the casing spectrum, so
        // it is clamped once for both.
        int speed = clamp_index(in.speed, 3);
        lw = 10 * lg(w) + 93 + kSpeedTerm[speed] + kFuelTerm[clamp_index(in.fuel, 3)] +
             kCylinderTerm[clamp_index(in.cylinders, 3)] + kInletTerm[clamp_index(in.air_inlet, 4)];
        from_table(o.bands, lw, in.kind == CASING_ROOTS ? kCasingRoots[speed] : kCasingPlain[speed]);
        break;
    }
    // Any kind not listed above is computed as an air inlet.
    default:
        lw = 5 * lg(w) + 95 - d / 1.8;
        from_table(o.bands, lw, kInlet);
        break;
    }
    return finish(o, lw, true, false);
}

Octaves motor(int kind, float power_kw, float speed_rpm, float rho_c) {
    kind = clamp_index(kind, 7);
    double p = power_kw, n = speed_rpm;
    Octaves o;
    if (kind <= 1) {
        // The two branches differ by only 0.2 dB at 40 kW: 44.2 against 44.0 before the speed
        // term.
        double lp = p < 40 ? 17 * lg(p) + 17 + 15 * lg(n) : 10 * lg(p) + 28 + 15 * lg(n);
        if (kind == 1)
            lp -= 5;
        lp += ambient_term(rho_c);
        from_table(o.bands, lp, kMotor[kind]);
        return finish(o, lp, true, true);
    }
    // For the tabulated kinds power merely shifts the spectrum: -3 dB below 750 kW, 0 up to 4000
    // kW and +3 dB from there on. Speed and rho c have no effect on them.
    double c = p < 750 ? -3 : (p >= 4000 ? 3 : 0);
    from_table(o.bands, c, kMotor[kind], +1);
    // These kinds have no formula level, so 0 is stored and the band sum is shown.
    return finish(o, 0, false, false);
}

Octaves generator(float power_mw, float speed_rpm) {
    double lw = 10 * lg(power_mw) + 84 + 6.6 * lg(speed_rpm);
    Octaves o;
    from_table(o.bands, lw, kGenerator);
    return finish(o, lw, true, true);
}

bool nema_oil_filled(int kind) {
    return kind == OIL_NO_FAN || kind == OIL_FAN || kind == OIL_QUIET;
}

float nema_table(int kind, int size_index) {
    switch (kind) {
    case OIL_NO_FAN: return kNemaOil[0][clamp_index(size_index, 14)];
    case OIL_FAN: return kNemaOil[1][clamp_index(size_index, 14)];
    case OIL_QUIET: return kNemaOil[2][clamp_index(size_index, 14)];
    case AIR_NO_FAN: return kNemaAir[0][clamp_index(size_index, 6)];
    case AIR_FAN: return kNemaAir[1][clamp_index(size_index, 6)];
    case AIR_QUIET: return kNemaAir[2][clamp_index(size_index, 6)];
    // NEMA_SELF and unknown kinds have no tabulated rating and return 0.
    default: return 0;
    }
}

float nema_large(int kind, float power_kva) {
    // Any kind other than OIL_FAN and OIL_QUIET falls back to 55. At 100 MVA that gives 24 + 55 =
    // 79 dB.
    double base = kind == OIL_FAN ? 56 : (kind == OIL_QUIET ? 46 : 55);
    return static_cast<float>(12 * lg(power_kva / 1000.0) + base);
}

float transformer_surface(float length, float width, float height) {
    // A tank of 5 by 3 by 4 m gives 6 * (10 + 6 + 11.2) = 163.2 m2.
    return static_cast<float>(1.5 * height * (2.0 * length + 2.0 * width + 11.2));
}

Octaves transformer(int location, float rating_db, float surface_m2) {
    // The surface term turns the rated pressure level into a power level: 163.2 m2 and 70 dB give
    // 22.1 + 70 - 2.4 = 89.7 dB.
    double lw = 10 * lg(surface_m2) + rating_db - 2.4;
    Octaves o;
    from_table(o.bands, lw, kLocation[clamp_index(location, 3)], +1);
    return finish(o, lw, false, false);
}

Octaves gear(int kind, float power_kw, float slow_shaft_rpm, float rho_c) {
    double lp = 4 * lg(power_kw) + 78 + 3 * lg(slow_shaft_rpm) + ambient_term(rho_c);
    if (kind == 1)
        lp -= 10;
    Octaves o;
    for (int i = 0; i < 9; ++i)
        o.bands[i] = static_cast<float>(lp);
    // Seven bands stay at lp and the lowest two drop by 6 and 3 dB. lp is thus a level per band,
    // and the energy sum that is shown lies about 8.9 dB above it.
    o.bands[0] = static_cast<float>(lp - 6);
    o.bands[1] = static_cast<float>(lp - 3);
    return finish(o, lp, false, false);
}

}  // namespace plant_core
