/*
 * Gives the control numbers of two calculator panels as named constants, and declares the
 * calculation routines, the save and open routines and one registration routine for each
 * calculator. Single controls are compile-time constants, while the control lists are extern
 * arrays that need one definition at link time. The two namespaces keep the numbering apart,
 * because a number means something only together with its panel: 44 is PERCENT in the first and
 * DAMP_SELECTION in the second.
 */
#pragma once

// Calculator 17, "Hearing Protectors - " (panel 90), and calculator 18,
// "Instrumentation - " (panel 43), both in `calculator_panel`.

namespace protector_controls {
constexpr int ATTENUATION = 41, PERCENT = 44, EFFECTIVE = 51;
constexpr int TYPE = 52, SELECTION = 53, SELECTION_PERCENT = 48;
constexpr int LA = 38, LC = 36, LX = 35, N = 34, X = 33, Y = 26, Z = 25, H = 20, M = 19, L = 18;
constexpr int CLASS_RANGE = 14, CLASS_NUMBER = 47, CLASS_LOWER = 46, CLASS_UPPER = 45;
// Protected levels and their verdicts, in the same order.
extern const int protected_level[7];  // 50, 49, 43, 42, 39, 40, 37
// Paired with protected_level by index: the level in control 43 (index 2) has its verdict in
// control 16. A change of order in one array needs the same change in the other.
extern const int verdict_text[7];     // 17, 10, 16, 9, 15, 8, 7
}  // namespace protector_controls

void Hear_Protector_Laps();
void Hearing_protector_Laeq();
int savefile_earprotectors();
int openfile_earprotectors();
void register_fundamentals_protectors();

namespace instrument_controls {
constexpr int MIC_MODE = 46, MIC_S = 29, MIC_G = 34, MIC_VOLTAGE = 35;
constexpr int VENT_LENGTH = 89, VENT_RADIUS = 55, MU0 = 50, TEMPERATURE = 52, VENT_COMPUTED = 43, VENT_MODE = 90,
              VENT_USED = 38, VOLUME = 54, K1 = 53, K2 = 51, COMPLIANCE = 48, C2 = 49, LIMIT = 37;
constexpr int CHARACTER = 92;
extern const int character_box[4];  // 7, 6, 5, 4
constexpr int FR = 33, F = 32, ZETA = 31, DENOMINATOR = 42, ERROR = 41, F_LIMIT = 40;
constexpr int STRUCTURE = 91, E = 47, RHO = 21, NU = 20, THICKNESS = 30, MOUNTING = 39;
extern const int rms_value[4];  // 88, 75, 73, 72
extern const int rms_level[4];  // 70, 68, 66, 65
extern const double rms_reference[4];
constexpr int VIB_F = 63, VIB_SELECTION = 45, ACC = 87, VEL = 74, DISP = 71, ACC_L = 69, VEL_L = 67, DISP_L = 64;
constexpr int DAMP_SELECTION = 44, DAMP_F = 62, ETA = 84, Q = 86, DZETA = 85, DELTA = 77, PHI = 76, T60 = 83, DR = 82,
              DF = 81, B = 80, K59 = 59, ALPHA = 79, S = 57, V = 58, W = 78, K56 = 56, A1 = 61, A2 = 60, CAPACITY = 36;
}  // namespace instrument_controls

void mic_sensitivity();
void mic_condenser();
void noise_char_meas();
void accelerometer_cal();
void RMS_to_dB_calculation();
void dB_to_RMS_calculation();
void RMS_to_dB_freq();
void damping_calculation();
int savefile_instrument();
int openfile_instrument();
void register_fundamentals_instruments();
