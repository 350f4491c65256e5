#pragma once

#include <string>

// Calculator 16, "Ear Loud - ": hearing scales (basilar membrane, critical bands, sones
// and phons, equal loudness, threshold of hearing) and the loudness of a spectrum by the
// ISO 532-1 program, the binaural program `dualear` and the 1975 octave method, and of
// tones and noise bands by `dualear`. Panels 24 (`calculator_panel`) and 11
// (`sub_panel_1`, reference graphs and the critical-band table).

namespace ear_controls {
constexpr int POSITION = 48, RELATIVE = 49, CHARACTERISTIC = 56;
constexpr int BARK = 47, BAND_CENTRE = 54, BAND_LOWER = 53, BAND_UPPER = 52, BAND_WIDTH = 51;
constexpr int SONES = 125, PHONS = 126, ESTIMATE = 141;
constexpr int TONE_FREQ = 68, TONE_SPL = 124, TONE_PHONS = 123;
constexpr int THRESHOLD_FREQ = 46, THRESHOLD = 50;
constexpr int SPECTRUM_FIELD = 146, INPUT_KIND = 155;
extern const int third[29];   // 25 Hz .. 16 kHz
extern const int octave[10];  // 31.5 Hz .. 16 kHz
constexpr int ISO_SONES = 134, ISO_PHONS = 131, BIN_SONES = 133, BIN_PHONS = 130, S75_SONES = 132,
              S75_PHONS = 129, S75_G298 = 104, S75_PE = 102;
constexpr int TONE_FIELD = 145, TONES = 122, BANDS = 121, TB_SONES = 127, TB_PHONS = 128;
extern const int tone_freq[10], tone_level[10], band_low[10], band_high[10], band_level[10];
// Panel 11.
constexpr int POSITION_GRAPH = 8, THRESHOLD_GRAPH = 7, BAND_TABLE = 4;
}  // namespace ear_controls

void basilar_cal();
void bark_cal();
void Hearingthreshold_calc();
double SPLtophons(double f, double lp);
double Phontospl(double f, double ln);
void loudness_iso_532();
// The refusal of a spectrum the loudness methods cannot take, or "".
std::string loudness_spectrum_refusal();
void loudness_iso_532_1975();
void loudness_iso_532_2_tone();

int savefile_ear();
int openfile_ear();
void save_to_text_EAR();
void load_from_text_EAR();
void save2_to_text_EAR();
void load2_from_text_EAR();
void save3_to_text_EAR();
void load3_from_text_EAR();

void register_fundamentals_ear();
// Back to the state of a program that has just started (tests).
void ear_reset();
