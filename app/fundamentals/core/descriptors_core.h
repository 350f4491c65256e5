#pragma once

// Numeric core of the noise-descriptors calculator (calculator 15): exposure levels of
// a working day, day-night and day-evening-night levels, population noise impact,
// speech privacy between two rooms and the airflow resistivity of a fibrous layer.
// A result without a finite value (a division by zero, the level of no energy) is NaN.

namespace descriptors_core {

constexpr int PERIODS = 18;
constexpr int HOURS = 24;
constexpr int RANGES = 11;       // day-night level ranges 35-40 .. 85-90 dB
constexpr int PRIVACY_BANDS = 16;  // 100 Hz .. 3150 Hz

struct Exposure {
    double laeq;   // LAeq over the total duration, dB
    double lex8h;  // daily exposure level, dB
    double ea;     // A-weighted sound exposure, Pa2 h
    double lae;    // sound exposure level, dB
};
Exposure exposure(const float levels[PERIODS], const float hours[PERIODS]);

// Hour h is the hour starting at h:00. The evening weight of Lden is 3.0 over 19 to 22 h.
double ldn(const float levels[HOURS]);
double lden(const float levels[HOURS]);

extern const float impact_weights[RANGES];
struct Impact {
    double weighted;  // weighted population
    double index;     // noise impact index
};
Impact impact(const float population[RANGES]);

// Q = mean transmission loss + background level, and its class.
double privacy_q(const float tl[PRIVACY_BANDS], float background);
const char* privacy_class(double q);

struct Airflow {
    double resistivity;  // Pa s/m2
    double resistance;   // Pa s/m
};
Airflow airflow(double bulk_density, double fibre_density, double fibre_diameter, double thickness, double mu);

}  // namespace descriptors_core
