#pragma once

// Radiation efficiency (radiation ratio) of a flat rectangular plate vibrating in
// bending, from below its first mode to above its critical frequency. Arguments and
// results are single precision as the panels hold them; the series are evaluated in
// double precision. Both functions are pure: the sound speed `c` is the caller's
// ambient value (m/s).

// f, fc: frequency and critical frequency (Hz); cL: longitudinal wave speed of the
// plate material (m/s); a, b: sides (m); h: thickness (m); mode: formula set, 0 for the
// only one there is; edge: 1 simply supported, any other value clamped (and the value
// multiplies the efficiency below coincidence). The result is never above 2.
float sigma_cal(float f, float fc, float cL, float a, float b, float h, int mode, int edge,
                float c);

// The same model for a leaf whose stud lines at spacing d (m) radiate like extra edges;
// the product cL h is that of a homogeneous plate of critical frequency fc,
// sqrt(12) c^2 / (2 pi fc), and the edges are simply supported.
float sigma_cal_plus_stud(float f, float fc, float a, float b, float d, float c);

// The clamped first-mode factor of a plate of aspect ratio r (taken as at least 1).
double clamped_mode_factor(double r);
