/*
 * Turns pipe, insulation and jacket data into the insertion loss of a lagged pipe. check_inputs
 * comes first, because jacket_properties divides by thickness, mass and diameter without tests of
 * its own. The Jacket it returns then feeds formula_il or resonance_il, which fill the 27 bands.
 * The ISO class table needs no Jacket: mass_items lists the choices and iso_row turns the chosen
 * one into a table row. No state is kept between calls.
 */
#include "app/enclosures/core/pipe_core.h"

#include "app/shell/core/plates.h"

#include <cmath>

namespace pipe_core {

// Rows are found as 3 * class + diameter range, the index iso_row returns, so the row order and
// iso_row must change together.
const float iso15665_min_il[9][7] = {
    {-4, -4, 2, 9, 16, 22, 29},    // A, D < 300
    {-4, -4, 2, 9, 16, 22, 29},    // A, 300 <= D < 650
    {-4, 2, 7, 13, 19, 24, 30},    // A, D >= 650
    {-9, -3, 3, 11, 19, 27, 35},   // B, D < 300
    {-9, -3, 6, 15, 24, 33, 42},   // B, 300 <= D < 650
    {-7, 2, 11, 20, 29, 36, 42},   // B, D >= 650
    {-5, -1, 11, 23, 34, 38, 42},  // C, D < 300
    {-7, 4, 14, 24, 34, 38, 42},   // C, 300 <= D < 650
    {1, 9, 17, 26, 34, 38, 42},    // C, D >= 650
};

namespace {

constexpr double kPi = 3.141592653589793;
// The wave-speed constant of the model; close to but not sqrt(12).
constexpr double kWaveConstant = 3.464234219113465;

// Written as !(x > 0) so that NaN is refused too. The result is first plus the position of the bad
// field, so the four codes of a layer must stay consecutive in Status. The upper limit on nu keeps
// 1 - nu^2 at 0.75 or more, where jacket_properties divides by it.
int check_layer(float h, float rho, float e, float nu, int first) {
    if (!(h > 0.0f))
        return first;
    if (!(rho > 0.0f))
        return first + 1;
    if (!(e > 0.0f))
        return first + 2;
    if (!(nu >= 0.0f && nu <= 0.5f))
        return first + 3;
    return PIPE_OK;
}

} // namespace

int check_inputs(const PipeInputs &in) {
    if (!(in.pipe_diameter > 0.0f))
        return PIPE_BAD_DIAMETER;
    if (!(in.insulation_thickness > 0.0f))
        return PIPE_BAD_INSULATION;
    if (int s = check_layer(in.jacket1_thickness, in.jacket1_density, in.jacket1_modulus,
                            in.jacket1_poisson, PIPE_BAD_THICKNESS_1))
        return s;
    if (in.jacket_count != 1)
        return check_layer(in.jacket2_thickness, in.jacket2_density, in.jacket2_modulus,
                           in.jacket2_poisson, PIPE_BAD_THICKNESS_2);
    return PIPE_OK;
}

Jacket jacket_properties(const PipeInputs &in, double c) {
    Jacket j;
    j.D = in.pipe_diameter * 0.001;
    j.d = in.insulation_thickness * 0.001;
    double h1 = in.jacket1_thickness * 0.001, h2 = in.jacket2_thickness * 0.001;
    double e1 = in.jacket1_modulus * 1e9, e2 = in.jacket2_modulus * 1e9;
    double nu1 = in.jacket1_poisson, nu2 = in.jacket2_poisson;
    if (in.jacket_count == 1) {
        j.h = h1;
        j.B = e1 * h1 * h1 * h1 / (12.0 * (1.0 - nu1 * nu1));
        j.m = in.jacket1_density * h1;
    } else {
        j.h = h1 + h2;
        double z0 = (e1 * h1 + e2 * (2.0 * h1 + h2)) / (2.0 * (e1 + e2));
        double a1 = z0 - h1 / 2.0, a2 = z0 - h1 - h2 / 2.0;
        j.B = e1 * h1 * (h1 * h1 + 12.0 * a1 * a1) / (12.0 * (1.0 - nu1 * nu1)) +
              e2 * h2 * (h2 * h2 + 12.0 * a2 * a2) / (12.0 * (1.0 - nu2 * nu2));
        j.m = in.jacket1_density * h1 + in.jacket2_density * h2;
    }
    j.Dm = j.D + 2.0 * j.d + j.h;
    // Inverts the plate formula: for one homogeneous layer B / m is E h^2 / (12 rho (1 - nu^2)),
    // so h cancels and cL is close to sqrt(E / (rho (1 - nu^2))).
    j.cL = kWaveConstant * std::sqrt(j.B / j.m) / j.h;
    j.fr = j.cL / (kPi * j.Dm);
    j.fc = plates::critical_frequency(c, j.m, j.B);
    // Jacket mass on the air spring of the porous layer, (1/2 pi) sqrt(rho c^2 / (m d)), whose
    // constant 60 the empirical IL below also uses (132 = 2.2 x 60).
    j.f0 = 60.0 / std::sqrt(j.m * j.d);
    return j;
}

void formula_il(const Jacket &j, const float centre[27], float il[27]) {
    // The diameter factor tends to 40 for large pipes; D = 0.12 m gives 20. The result is negative
    // wherever f sqrt(m d) is below 132, for example below 132 Hz with m = 10 kg/m2 and d = 0.1 m.
    double scale = 40.0 / (1.0 + 0.12 / j.D);
    double root = std::sqrt(j.m * j.d);
    for (int k = 0; k < 27; ++k)
        il[k] = static_cast<float>(scale * std::log10(centre[k] * root / 132.0));
}

void resonance_il(const Jacket &j, const float centre[27], float il[27]) {
    for (int k = 0; k < 27; ++k) {
        double f = centre[k];
        double nr = f / j.fr, nc = f / j.fc;
        double x, y;
        // Above the critical frequency the coincidence form holds, also where it lies
        // below the ring frequency.
        if (f > j.fc) {
            x = 0.232 * nc * j.d / j.h;
            y = 41.6 * std::sqrt(j.m / j.h) * nc / std::pow(1.0 - 1.0 / nc, 0.25) -
                258.0 * j.h / (j.d * nc);
        } else if (f >= j.fr) {
            x = 0.232 * nc * j.d / j.h;
            y = 226.0 * std::sqrt(j.m / j.h) * nc * (1.0 - nc * nc) - 258.0 * j.h / (j.d * nc);
        } else {
            // Only f < fr gets here, so nr is below 1 and nr - nr^2 stays positive under the
            // fourth root.
            x = 30.0 * nr * j.d / j.Dm;
            y = 1000.0 * std::sqrt(j.m / j.Dm) * std::pow(nr - nr * nr, 0.25) -
                2.0 * j.Dm / (j.d * nr);
        }
        double kk = 0.012 * y;
        double s = std::sin(x);
        // The argument equals (cos x - kk sin x)^2 + sin^2 x, which cannot reach 0, so the
        // logarithm is defined for any finite x and y.
        il[k] = static_cast<float>(10.0 * std::log10(1.0 - kk * std::sin(2.0 * x) + kk * kk * s * s));
    }
}

int mass_items(int option, float diameter_mm, const char *labels[2]) {
    if (option == 0) {
        labels[0] = "4.5 kg/m2";
        labels[1] = nullptr;
        return 1;
    }
    labels[0] = "6.0 kg/m2";
    labels[1] = diameter_mm < 300.0f ? "7.8 kg/m2" : "10.0 kg/m2";
    return 2;
}

int iso_row(int option, int item, float diameter_mm) {
    int cls = -1;
    if (option == 0 && item == 0)
        cls = 0;
    else if (option != 0 && item == 0)
        cls = 1;
    else if (option != 0 && item == 1)
        cls = 2;
    if (cls < 0)
        return -1;
    // Lower bounds are inclusive: 300 mm falls in range 1 and 650 mm in range 2. Option 1, item 1
    // at 700 mm gives 3 * 2 + 2 = row 8.
    int range = diameter_mm < 300.0f ? 0 : diameter_mm < 650.0f ? 1 : 2;
    return 3 * cls + range;
}

bool diameter_beyond_table(float diameter_mm) {
    return diameter_mm > 1000.0f;
}

} // namespace pipe_core
