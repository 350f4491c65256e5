#pragma once

// Single-number ratings of a transmission-loss curve: STC (ASTM E413), Rw with the
// spectrum adaptation terms C and Ctr (ISO 717-1) and OITC (ASTM E1332), for the 27
// one-third-octave bands 25 Hz..10 kHz (index 7 = 125 Hz, 13 = 500 Hz) and, except
// OITC, for the 9 octaves 31.5 Hz..8 kHz.

// The nearest integer, halves upward (-1.5 gives -1).
float round_int(float x);
// x rounded to one decimal by the same rule.
float round_01(float x);

namespace ratings_core {

// Reference contours and spectra on the scale where 500 Hz reads 16, indexed like the
// curves; entries outside the rated bands are 0.
extern const float stc_contour[27];
extern const float rw_reference[27];
extern const float spectrum_c[27];
extern const float spectrum_ctr[27];
extern const float oitc_source[27];
extern const float stc_contour_oct[9];
extern const float rw_reference_oct[9];
extern const float spectrum_c_oct[9];
extern const float spectrum_ctr_oct[9];

// STC of a one-third-octave or octave curve; -1 when no contour position passes.
float stc_third(const float tl[27]);
float stc_octave(const float tl[9]);

struct Rw {
    float rw = -1; // -1 when no reference position passes
    float c = 0;
    float ctr = 0;
};
// Rw with C and Ctr over the bands of `range`: 1 50-3150 Hz, 2 100-3150 Hz, 3 50-5000 Hz,
// 4 100-5000 Hz, anything else as 2 (octaves: 63-2000, 125-2000, 63-4000, 125-4000 Hz).
Rw rw_third(const float tl[27], int range);
Rw rw_octave(const float tl[9], int range);

// OITC of a one-third-octave curve, unrounded.
float oitc_third(const float tl[27]);

} // namespace ratings_core
