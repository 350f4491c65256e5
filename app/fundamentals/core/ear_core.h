#pragma once

// Numeric core of the ear-and-loudness calculator (calculator 16): basilar-membrane
// position, critical bands, sones and phons, the equal-loudness contours and the
// threshold of hearing of ISO 226:2003, the 1975 octave loudness, and the exchange
// files of the two outside loudness programs. A result without a finite value is NaN.

#include <string>

namespace ear_core {

// ---- basilar membrane: 35 mm from the base ---------------------------------------------
double basilar_relative(double x_mm);
double basilar_frequency(double x_mm);

// ---- critical bands ----------------------------------------------------------------------
constexpr int CRITICAL_BANDS = 48;
extern const float critical_band_table[CRITICAL_BANDS][5];  // z, centre, lower, upper, width
// The row of a critical-band rate (held to 0.5 .. 24 Bark and snapped down to a half Bark).
int critical_band_row(double z);

// ---- sones and phons ------------------------------------------------------------------------
double phons_from_sones(double sones);
double sones_from_phons(double phons);  // no value at 0 phons or less
const char* estimate_mark(double phons);  // "Poor Estimate" outside 40 .. 100 phons, else " "

// ---- ISO 226:2003 ---------------------------------------------------------------------------
constexpr int CONTOUR_ROWS = 42;
// Frequency (Hz), exponent alpha_f, L_U (dB), threshold T_f (dB), 1 Hz .. 12.5 kHz.
extern const float equal_loudness_table[CONTOUR_ROWS][4];
struct ContourValues {
    double alpha, lu, tf;
};
ContourValues contour_at(double f);
double spl_to_phons(double f, double spl);      // SPLtophons
double phons_to_spl(double f, double phons);    // Phontospl
double hearing_threshold(double f);

// ---- 1975 octave method (ISO 532:1975 method A) -----------------------------------------
struct Loudness1975 {
    float sones[10];
    double total, level;
    bool saturated;
};
// Octaves 16 Hz .. 8 kHz.
Loudness1975 loudness_1975(const float octaves[10]);

// ---- exchange files of the outside programs ---------------------------------------------
constexpr int SPECTRUM_BANDS = 29;  // one-third octaves 25 Hz .. 16 kHz
// The 29 thirds of octave entries 31.5 Hz .. 16 kHz: each octave less 4.8 dB in its three
// thirds, the 16 kHz octave in the top two.
void thirds_from_octaves(const float octaves[10], float thirds[SPECTRUM_BANDS]);
// Octaves 16 Hz .. 8 kHz of the 1975 method from the thirds (16 Hz is absent: -200 dB).
void octaves_from_thirds(const float thirds[SPECTRUM_BANDS], float octaves[10]);
// "QexLoudSPL.txt": four comment lines and the 28 bands to 12.5 kHz.
std::string iso532_input(const float thirds[SPECTRUM_BANDS]);
// "QexMooreThird.in" for a spectrum: both channels in third octaves, then "f".
std::string binaural_spectrum_script(const float thirds[SPECTRUM_BANDS]);
// "QexMooreThird.in" for tones and white-noise bands (counts held to 0 .. 10, frequencies
// to 20 .. 18000 Hz).
struct ToneBand {
    int tones = 0, bands = 0;
    float tone_freq[10] = {}, tone_level[10] = {};
    float band_low[10] = {}, band_high[10] = {}, band_level[10] = {};
};
std::string binaural_tone_script(const ToneBand& t);
int count_held(int n);
float frequency_held(float f);
// Results of the two programs: sones and phons; false when the text does not hold its
// separators or numbers.
bool parse_iso532_output(const std::string& text, double& sones, double& phons);
bool parse_binaural_output(const std::string& text, double& sones, double& phons);

}  // namespace ear_core
