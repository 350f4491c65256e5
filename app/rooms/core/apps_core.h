#pragma once

// Calculator 35: noise reduction by added absorption, the mean absorption of surfaces,
// occupied-hall estimates, auditorium reverberation and optimum reverberation times.

namespace apps {

// Reduction of the reverberant level when the room constant goes from r1 to r2, dB.
double reverberant_reduction(double r1, double r2);

// Area-weighted mean coefficient of the surfaces whose area is not 0; also the total area.
double mean_coefficient(const float* area, const float* alpha, int n, double& total_area);

// occupied = slope x unoccupied + offset, quantity 0 to 2, bands 125 Hz to 4 kHz.
extern const float occupancy_regression[6][6];
double occupied_value(int quantity, int band, double unoccupied);

// Sabine with air: 24 ln 10 V / (c (sum S alpha + 4 m V)), 4 m = 9.2103e-4 x air
// absorption in dB/km.
double auditorium_t60(double volume, double c, double absorption_area, double air_db_per_km);

// Optimum reverberation times in the ten bands 31.5 Hz to 16 kHz for room-use factor r;
// r = 9 is an unoccupied room with n persons removed. A band where the removed audience
// absorption reaches the room's own gives NaN (no finite time).
extern const float person_absorption[10];
void optimum_times(double volume, double r, int persons, double t[10]);
// Band (0 to 9) shown for a frequency of interest: the first centre not below it, 16 kHz above 8 kHz.
int band_of_interest(double f);

}  // namespace apps
