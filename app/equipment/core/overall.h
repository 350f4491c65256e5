#pragma once

// Overall levels of octave and one-third-octave spectra and the small band helpers that
// the equipment estimators, the traffic calculators and the outdoor propagation
// calculators share. Levels are single-precision dB values; every sum is kept in single
// precision, as the calculators have always summed.

// The overall linear and A-weighted levels most callers let the routines below write.
extern float overall_lin;
extern float overall_a;

// Nine octaves 31.5 Hz to 8 kHz: LA[i] = L[i] + A-weighting; *overall and *overall_a the
// energy sums of L and LA. L and LA must not overlap. Returns 1.
int splest_overall(const float* L, float* LA, float* overall, float* overall_A);

// The same over the 27 one-third octaves 25 Hz to 10 kHz.
int splest_overall_third(const float* L, float* LA, float* overall, float* overall_A);

// The A-weighted overall level of the eight octaves 63 Hz to 8 kHz.
float splest_overall_63_8k(const float* L);

// 10 lg of the sum of 10^(L/10) over the first n levels, divided by ten: the energy mean
// of ten levels (the only caller passes n = 10).
float sum_db(const float* L, int n);

// The smaller of two values; a tie gives the first.
float min_zol(float a, float b);

// Nine octave levels 31.5 Hz to 8 kHz of a smooth spectrum peaking at fp (Hz) whose
// reference level is Lw (dB). Returns 9.
int smooth_fig_11_2(float fp, float Lw, float* out);

// The octave band (0 to 8) whose edges hold f (lower edge included, upper excluded),
// or -1 when f lies outside 22 Hz to 11.3 kHz.
int octave_band_of(double f);

// 10 lg of the energy sum of n levels (double precision).
double energy_sum(const double* L, int n);
