#pragma once

// Calculator 81, "Concawe Model - ": the CONCAWE method for up to 20 sources and 20 receivers
// over panel 18, with the barrier term of panel 12. Positions, source data and pair results live
// in the shell's `multi_source_tables`.

#include <string>

// The run routine: reads the panel, stores the shown source and receiver, converts latitudes
// and longitudes, totals the included sources at the shown receiver and shows the shown pair.
void ocma_cal();
// Shows the table values of the selected source and receiver, then runs.
void ocma_cal_display();
// One pair (0-based indexes) into the pair tables; false when the pair has no level (source and
// receiver at one place), with every pair result left unchanged.
bool concawe_11_without_display(int s, int r);
// "Warning" text of such a pair.
std::string concawe_no_level_text(int s, int r);
// The same, then the pair's terms on the panel.
void concawe_11(int s, int r);
// The report of every receiver in use and every included source (file dialog first).
void output_concawe_from_QEX();

int savefile_concawe();
int openfile_concawe();
void save_to_text_CONCAWE();
void load_from_text_CONCAWE();

void concawe_reset();
void register_concawe();
void register_concawe_files();

namespace concawe_ids {
enum : int {
    REPORT = 1, BARRIER_BUTTON = 2,
    WIND_HEIGHT = 3, WIND = 4, TEMP_GRADIENT = 5, HUMIDITY = 6, TEMPERATURE = 7, PRESSURE_KPA = 20,
    D_TOP = 8, B_TOP = 9, D_Y = 10, GROUND_2 = 11, C_TOP = 12, C_Y = 13, D_X = 14, D_LON = 15, D_LAT = 16,
    C_LON = 17, C_LAT = 18, C_X = 19, B_Y = 21, GROUND_1 = 22, A_TOP = 23, A_Y = 24, B_X = 25, B_LON = 26,
    B_LAT = 27, A_LON = 28, A_LAT = 29, A_X = 30, N_BARRIERS = 31,
    R_Z = 32, N_SRC = 33, N_REC = 34, GROUND_REFLECTIONS = 35, ENDS_COUNT = 36, R_Y = 37, R_H = 38, R_LON = 39,
    R_LAT = 40, R_X = 41, S_Z = 42, S_Y = 43, K7_PATH = 44, S_H = 45, S_LON = 46, S_LAT = 51, S_X = 52,
    EXPONENT = 53, TOTAL_A = 54, TOTAL_HALF = 55, PAIR_HALF = 56, PAIR_A = 57, TOTAL_LIN = 58, PAIR_LIN = 59,
    CATEGORY = 151, COMMON_TOL = 203,
    STAB_NIGHT = 218, STAB_DAY = 219, STAB_MODE = 220, K7_FORMULA = 221, GROUND_CHOICE = 222, SURFACE = 224,
    REC_SELECT = 279, POSITION_MODE = 283, SRC_SELECT = 284,
    SW_K1 = 170, SW_K2 = 172, SW_K3 = 137, SW_K4 = 129, SW_K5 = 121, SW_K6 = 113, SW_USER = 105, SW_K7 = 97,
};
// Term rows in the order K1, K2, K3, K4, K5, K6, user term, K7.
inline constexpr int kSwitches[8] = {SW_K1, SW_K2, SW_K3, SW_K4, SW_K5, SW_K6, SW_USER, SW_K7};
inline constexpr int kTerms[8][7] = {{174, 176, 178, 180, 182, 184, 186}, {138, 139, 140, 141, 142, 143, 144},
                                     {130, 131, 132, 133, 134, 135, 136}, {122, 123, 124, 125, 126, 127, 128},
                                     {114, 115, 116, 117, 118, 119, 120}, {106, 107, 108, 109, 110, 111, 112},
                                     {98, 99, 100, 101, 102, 103, 104},   {90, 91, 92, 93, 94, 95, 96}};
inline constexpr int kLp[7] = {83, 84, 85, 86, 87, 88, 89};
inline constexpr int kLw[7] = {206, 209, 210, 211, 212, 214, 215};
inline constexpr int kDir[7] = {188, 190, 192, 194, 196, 198, 200};
inline constexpr int kOn[20] = {156, 155, 154, 152, 150, 149, 148, 147, 146, 145,
                                168, 166, 164, 163, 162, 161, 160, 159, 158, 157};
inline constexpr int kTol[20] = {183, 181, 179, 177, 175, 173, 171, 169, 167, 165,
                                 202, 201, 199, 197, 195, 193, 191, 189, 187, 185};
}  // namespace concawe_ids
