#pragma once

// Calculator 15, "Noise Descriptors - ": exposure levels of up to 18 periods, Ldn and
// Lden of 24 hourly levels, the noise impact of a population, a speech-privacy class and
// the flow resistivity of a fibrous layer, all on panel 50 (`calculator_panel`).

#include "app/fundamentals/core/descriptors_core.h"

namespace descriptor_controls {
extern const int period_level[descriptors_core::PERIODS];   // 75 .. 58
extern const int period_hours[descriptors_core::PERIODS];   // 34 .. 30, 25 .. 13
extern const int hour_level[descriptors_core::HOURS];       // 91, 57 .. 35
extern const int population[descriptors_core::RANGES];      // 90, 89, 88, 83 .. 76
extern const int privacy_tl[descriptors_core::PRIVACY_BANDS];  // 108 .. 93
constexpr int BACKGROUND = 92;
constexpr int BULK_DENSITY = 29, FIBRE_DENSITY = 28, FIBRE_DIAMETER = 27, THICKNESS = 26;
}  // namespace descriptor_controls

void noise_descriptors_cal();

int savefile_noisedescriptors();
int openfile_noisedescriptors();
void save_to_text_M1LEFT();
void load_from_text_M1LEFT();
void save2_to_text_M1LEFT();
void load2_from_text_M1LEFT();
void save3_to_text_M1LEFT();
void load3_from_text_M1LEFT();
void save4_to_text_M1LEFT();
void load4_from_text_M1LEFT();
void export_to_excel_M1LEFT();

void register_fundamentals_descriptors();
