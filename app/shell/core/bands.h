#pragma once

// Frequency band tables shared by the graphs, the curve files and the calculators.
// One-third-octave band k = 0..26 is 25 Hz..10 kHz; octave j = 0..8 is
// 31.5 Hz..8 kHz and is the one-third-octave band 3j + 1.

// Graph x position of one-third-octave band k (k itself).
extern const float band_index_x[27];
// Graph x position of octave j (3j + 1).
extern const float oct_index_x[9];
// Octave centre frequencies, Hz.
extern const float oct_centre[9];
// One-third-octave centre frequencies, Hz; entry 27 (12.5 kHz) follows the 27 bands.
extern const float third_centre[28];
// One-third-octave band edges, Hz: band k runs from entry k to entry k + 1.
extern const float third_edge[28];
// Octave band edges, Hz: octave j runs from entry j to entry j + 1.
extern const float oct_edge[10];
// One-third-octave centres of the reactive-muffler graphs, 3.15 Hz..1250 Hz.
extern const float reactive_third_centre[27];
// A-weighting, dB, of the one-third-octave bands 12.5 Hz..10 kHz (entry 3 is 25 Hz).
extern const float a_weight_third[30];
// A-weighting, dB, of the one-third-octave bands 10 Hz..10 kHz.
extern const float a_weight_third10[31];
// A-weighting, dB, of the octaves 31.5 Hz..8 kHz.
extern const float a_weight_oct[9];
// Base-ten one-third-octave series, bands -4..43 (row r is band r - 4):
// band number, nominal centre (Hz), lower edge (Hz), upper edge (Hz).
extern const float third_band_table[48][4];
