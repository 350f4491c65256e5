#pragma once

// Numeric core of the hearing-damage calculator (calculator 11): the hearing threshold
// of a population fractile by ISO 1999:1990 with the age-related thresholds of ISO 7029,
// the daily noise dose of up to ten work periods, and the impact and impulse laws that
// relate a number of events, a per-event value, a level and a dose.
// A result without a finite value is NaN.

namespace hearing_core {

// ---- ISO 1999 / ISO 7029 at 500, 1000, 2000, 3000, 4000 and 6000 Hz -------------------
constexpr int FREQUENCIES = 6;
extern const float iso1999_u[FREQUENCIES], iso1999_v[FREQUENCIES], iso1999_l0[FREQUENCIES];
extern const float iso1999_xu[FREQUENCIES], iso1999_yu[FREQUENCIES], iso1999_xl[FREQUENCIES],
    iso1999_yl[FREQUENCIES];
extern const float iso7029_alpha[2][FREQUENCIES], iso7029_bu[2][FREQUENCIES], iso7029_bl[2][FREQUENCIES];
extern const float fractile_k[10];

// The fractile is held to the method's range 5 .. 95 %.
constexpr float FRACTILE_MIN = 5, FRACTILE_MAX = 95;
float fractile_used(float q);
// Index of the multiplier table for a fractile within 5 .. 95.
int fractile_index(float q);

struct ShiftInput {
    float lex_8h;  // daily exposure level, dB(A)
    float years;   // exposure duration theta
    float extra;   // further years of the combined level
    float age;     // Y
    float q;       // fractile, %
    int freq;      // 0 .. 5
    int sex;       // 0 male, 1 female
};
struct Shift {
    float q = 0;          // the fractile used
    double n50 = 0, nq = 0;  // NIPTS, median and fractile
    double h50 = 0, hq = 0;  // age-related threshold, median and fractile
    double h_prime = 0;      // hearing threshold associated with age and noise
    double combined = 0;     // the level of control 5
};
Shift hearing_shift(const ShiftInput& in);

// ---- daily dose ----------------------------------------------------------------------------
constexpr int PERIODS = 10;
struct Dose {
    double lex_8h, leq, average, twa, time_at_twa, time_at_average, dose;
};
// `exchange` is 3 or 5 dB; the weights use 10^0.301 for 2, the dose the base 2 itself.
Dose daily_dose(const float levels[PERIODS], const float hours[PERIODS], float criterion, int exchange);

// ---- impact and impulse laws: D = N B / 10^((K - L)/S) -------------------------------------
enum Law { IMPACT, IMPULSE };
struct Segment {
    double k, s;
};
// The segment of the law for a level (impulse: two segments meeting at 144.15 dB).
Segment segment_of_level(Law law, double level);
// The segment for a ratio r = N B / D when the level is solved for.
Segment segment_of_ratio(Law law, double r);

// Each solves one quantity from the other three; false where that has no finite value
// (a division by zero, the logarithm of 0 or less, a count beyond the integer range).
bool solve_dose(Law law, double n, double b, double level, double& d);
bool solve_count(Law law, double b, double d, double level, int& n);
bool solve_level(Law law, double n, double b, double d, double& level);
bool solve_per_event(Law law, double n, double d, double level, double& b);

}  // namespace hearing_core
