#pragma once

// Stevens' band loudness (the octave-band method of ISO 532:1975, method A): the
// loudness index of an equivalent band level, the total loudness of a set of bands
// and the loudness level in phons. Calculators 12 and 16 share it.

namespace stevens_core {

// Loudness index in sones for equivalent band levels 18 dB .. 120 dB in 1 dB steps.
constexpr int INDEX_FIRST = 18;
constexpr int INDEX_COUNT = 103;
extern const float loudness_index[INDEX_COUNT];
constexpr float INDEX_TOP = 298.0f;

// Band number of the preferred-number scale with 1 kHz as band 30: octave k of the
// octaves 16 Hz .. 8 kHz is band 3k + 12, third i of the thirds 12.5 Hz .. 10 kHz is i + 11.
constexpr int octave_band_number(int k) { return 3 * k + 12; }
constexpr int third_band_number(int i) { return i + 11; }

// The level the index table is read at for a band level `level` of band `n`.
double equivalent_level(double level, int n);

struct BandLoudness {
    double sones;
    bool saturated;  // the equivalent level lies beyond the table ("G298")
};
// The loudness index of one band, interpolated linearly in the table.
BandLoudness band_loudness(double level, int n);

// Total loudness S_max + f (sum - S_max): f = 0.3 for octave bands, 0.15 for thirds.
constexpr double OCTAVE_FACTOR = 0.3;
constexpr double THIRD_FACTOR = 0.15;
double total_loudness(const double* sones, int n, double f);

// Loudness level in phons: 40 + 33.22 lg S from 1 sone up, 40 (S + 0.00005)^0.35 below.
double phons_of_sones(double sones);
// The one-third-octave route: 40 + 10 lg S / lg 2; a total of 0 sones, which has no
// logarithm, takes the octave route's value.
double phons_of_sones_third(double sones);

// The marks the calculators show beside a total.
const char* saturation_mark(bool saturated);      // "G298" or " "
const char* phon_range_mark(double phons);        // "P.E." outside 40 .. 100 phons, else " "

}  // namespace stevens_core
