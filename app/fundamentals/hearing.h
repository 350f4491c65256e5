#pragma once

// Calculator 11, "Hearing Damage Risk - ": the hearing threshold of a population fractile
// (ISO 1999 with ISO 7029), the daily noise dose of up to ten work periods, and the
// impact and impulse laws, on panel 37 (`calculator_panel`).

// The inputs as the last calculation read them; the project-file section writes it.
struct HearDamage {
    float fractile = 10;
    int use_dose_level = 0;
    int freq_index = 4;
    int sex = 0;
    float exposure_years = 20, extra_years = 0, age = 50, lex_8h = 90;
    float dose_level[10] = {};
    float dose_hours[10] = {};
    float criterion_level = 90;
    int exchange_rate = 5;
    float impact_b = 1, impact_level = 140;
    int impact_count = 100;
    float impulse_b = 1, impulse_level = 140;
    int impulse_count = 100;
};
namespace fundamentals {
extern HearDamage hear_damage;
}

namespace hearing_controls {
constexpr int FRACTILE = 2, USE_DOSE = 48, FREQUENCY = 31, SEX = 49, YEARS = 18, EXTRA_YEARS = 17, AGE = 15,
              LEX = 19;
constexpr int Q_USED = 3, H_PRIME = 4, COMBINED = 5;
extern const int dose_level[10];  // 36 .. 45
extern const int dose_hours[10];  // 24 .. 30, 33, 34, 35
constexpr int CRITERION = 22, EXCHANGE = 32;
constexpr int IMPACT_B = 9, IMPACT_N = 11, IMPACT_L = 20, IMPACT_D = 10;
constexpr int IMPULSE_B = 6, IMPULSE_N = 8, IMPULSE_L = 16, IMPULSE_D = 7;
}  // namespace hearing_controls

void dnd_cont();
void hear_shift();
// Reads every input of panel 37 into `hear_damage` (the section writer starts with it).
void hear_damage_from_panel();

int savefile_hear();
int openfile_hear();
void save_to_text_HEARDAM();
void load_from_text_HEARDAM();

void register_fundamentals_hearing();
