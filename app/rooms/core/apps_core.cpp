/*
 * Holds the arithmetic of the calculator as plain functions that take numbers and return numbers,
 * without touching the panel. They share only the constant tables, so they can be called in any
 * order.
 */
#include "app/rooms/core/apps_core.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/decay.h"

#include <cmath>
#include <limits>

namespace apps {

// Rows 0 to 2 are slopes and rows 3 to 5 the matching offsets. For quantity 0 in band 0, an
// unoccupied 2.0 gives 0.82 x 2.0 + 0.19 = 1.83.
const float occupancy_regression[6][6] = {
    {0.82f, 0.74f, 0.59f, 0.54f, 0.46f, 0.37f},    {1.09f, 0.75f, 0.92f, 0.83f, 0.73f, 0.57f},
    {0.52f, 0.80f, 0.79f, 0.91f, 1.08f, 0.99f},    {0.19f, 0.25f, 0.36f, 0.45f, 0.53f, 0.61f},
    {-0.07f, 0.71f, 1.20f, 1.39f, 1.79f, 2.01f},   {1.31f, -0.12f, -0.59f, -1.19f, -2.67f, -1.89f},
};

const float person_absorption[10] = {0.10f, 0.10f, 0.23f, 0.37f, 0.44f, 0.45f, 0.45f, 0.45f, 0.45f, 0.45f};

double reverberant_reduction(double r1, double r2) { return 10.0 * std::log10(r2 / r1); }

// Areas 10, 0 and 30 with coefficients 0.1, 0.5 and 0.3 give 10 / 40 = 0.25. If every area is 0,
// total_area is 0 and the result is NaN.
double mean_coefficient(const float* area, const float* alpha, int n, double& total_area) {
    double sa = 0, s = 0;
    for (int i = 0; i < n; ++i) {
        if (area[i] == 0.0f) continue;
        sa += static_cast<double>(area[i]) * alpha[i];
        s += area[i];
    }
    total_area = s;
    return sa / s;
}

double occupied_value(int quantity, int band, double unoccupied) {
    return occupancy_regression[quantity][band] * unoccupied + occupancy_regression[quantity + 3][band];
}

double auditorium_t60(double volume, double c, double absorption_area, double air_db_per_km) {
    return decay::sabine_t60(volume, absorption_area + decay::air_area_per_volume(air_db_per_km) * volume, c);
}

void optimum_times(double volume, double r, int persons, double t[10]) {
    const double factor[10] = {2.2, 2.0, 1.5, 1.1, 1, 1, 1, 1, 1, 1};
    // The value 9 is a marker, not a factor; the base time then uses 4.0. For 1000 m3 that is 4 x
    // (0.118 + 0.107) = 0.9 s.
    bool unoccupied = r == 9.0;
    double base = (unoccupied ? 4.0 : r) * (0.0118 * std::cbrt(volume) + 0.107);
    for (int b = 0; b < 10; ++b) {
        t[b] = factor[b] * base;
        if (!unoccupied) continue;
        // Absorption is proportional to 1 / T60, so the audience is subtracted from the
        // reciprocal. With 0.9 s, 100 persons and 0.44 each, 1.111 - 0.273 = 0.838, or 1.19 s.
        double rate = 1.0 / t[b] - persons * person_absorption[b] / (0.161 * volume);
        t[b] = rate > 0.0 ? 1.0 / rate : std::numeric_limits<double>::quiet_NaN();
    }
}

int band_of_interest(double f) {
    for (int b = 0; b < 9; ++b)
        if (f <= oct_centre[b]) return b;
    return 9;
}

}  // namespace apps
