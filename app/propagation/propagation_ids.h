/*
 * Names the numbers of panel controls, so that code can address a field without a bare number.
 * Single controls are unscoped enumerators, which convert to int, and a quantity with one field
 * per octave band is an array, normally of nine, with index 0 for 31.5 Hz and index 8 for 8 kHz. A
 * number has a meaning only together with its panel: 186 is METHOD on panel 89 and G_RAY_LIST on
 * panel 82. The names share one namespace, so those of the other panels carry prefixes that keep
 * them apart from panel 89's.
 */
#pragma once

// Control numbers of calculator 22's panels: 89 (calculator_panel), 82 (sub_panel_1, rays and
// ground), 85 (sub_panel_2, housing), 86 (sub_panel_3, meteorology), 81 (sub_panel_4, industrial
// site), 83 (sub_panel_5, foliage), 87 (extra_panel, graph) and 45 (sub_panel_6, picture).
// Band lists run from 31.5 Hz to 8 kHz.
namespace prop_ids {

// ---- panel 89 ----
enum {
    // A number added to this panel must be free in the band lists below as well: kAm holds 41 to
    // 49 and kAg 51 to 59, so TICK_AM at 50 and TICK_AG at 60 sit just outside them.
    AREA_H = 4, AREA_B = 5, LINE_ALPHA2 = 6, LINE_ALPHA1 = 7, LINE_LENGTH = 8, PRESSURE_KPA = 9, AREA_L = 10,
    DISTANCE_R = 11, AREA_E = 12, WIND_HEIGHT = 13, WIND = 14, TEMP_GRADIENT = 15, HUMIDITY = 16, TEMPERATURE = 17,
    R_GROUND = 23, R_Z = 24, R_Y = 25, R_X = 26, S_GROUND = 27, S_Z = 28, S_Y = 29, S_X = 30,
    ROUGHNESS = 32, GROUND = 34, OVERALL_CMET = 36, EXPONENT = 37, OVERALL_A = 38, OVERALL_LIN = 39,
    TICK_AM = 50, TICK_AG = 60, TICK_AF = 102, TICK_AP = 103, TICK_AH = 104, TICK_AA = 105, TICK_AB = 106,
    TICK_K2S = 134, TICK_K2M = 144,
    STAB_NIGHT = 181, STAB_DAY = 182, STAB_MODE = 183, METEO_METHOD = 184, SURFACE = 185, METHOD = 186,
    RULE_ON = 187, RULE_N = 203, SOURCE_TYPE = 204, RULE_KIND = 205,
    // buttons
    SHOW_GRAPH = 188, SHOW_GROUND = 189, SHOW_METEO = 190, SHOW_HOUSING = 191, SHOW_SITE = 192,
    SHOW_FOLIAGE = 193, SHOW_BARRIER = 194, SHOW_PICTURE = 195,
};
inline constexpr int kLw[9] = {172, 173, 174, 175, 176, 177, 178, 179, 180};
inline constexpr int kDIm[9] = {163, 164, 165, 166, 167, 168, 169, 170, 171};
inline constexpr int kL0[9] = {154, 155, 156, 157, 158, 159, 160, 161, 162};
inline constexpr int kAa[9] = {107, 108, 109, 110, 111, 112, 113, 114, 115};
// The list skips 96, so a band's control cannot be computed as the first number plus the index:
// 500 Hz, index 4, is 97 and not 92 + 4.
inline constexpr int kAb[9] = {92, 93, 94, 95, 97, 98, 99, 100, 101};
inline constexpr int kAh[9] = {91, 72, 71, 69, 68, 67, 66, 65, 61};
inline constexpr int kAp[9] = {90, 80, 79, 78, 77, 76, 75, 74, 73};
inline constexpr int kAf[9] = {89, 88, 87, 86, 85, 84, 83, 82, 81};
inline constexpr int kAg[9] = {51, 52, 53, 54, 55, 56, 57, 58, 59};
inline constexpr int kAm[9] = {49, 48, 47, 46, 45, 44, 43, 42, 41};
inline constexpr int kLp[9] = {18, 19, 20, 21, 22, 31, 33, 35, 40};
// Columns of the export that the model never writes.
inline constexpr int kK1[9] = {145, 146, 147, 148, 149, 150, 151, 152, 153};
inline constexpr int kK2m[9] = {135, 136, 137, 138, 139, 140, 141, 142, 143};
inline constexpr int kK2s[9] = {125, 126, 127, 128, 129, 130, 131, 132, 133};
inline constexpr int kLpCol8[9] = {116, 117, 118, 119, 120, 121, 122, 123, 124};

// ---- panel 82 ----
enum {
    G_CLOSE = 199, G_RAY_LIST = 186, G_METHOD_TEXT = 198, G_RS = 72, G_RR = 71, G_R = 70, G_BETA = 69,
    G_PLANE_F = 19, G_PLANE_MODEL = 169, G_SPHERE_F = 18, G_VARIANT = 168,
    G_Z_RE = 30, G_Z_IM = 29, G_K_RE = 32, G_K_IM = 31, G_THETA = 51,
    G_R1_RE = 47, G_R1_IM = 46, G_R1_ABS = 48, G_R2_RE = 50, G_R2_IM = 49, G_R2_ABS = 52, G_PLANE_LOSS = 41,
    G_ALPHA = 45, G_Q1_ABS = 73, G_Q2_ABS = 61, G_TB = 146, G_F = 151, G_SPHERE_LOSS = 90,
};
inline constexpr int kGRmsLocal[9] = {44, 20, 17, 16, 15, 14, 13, 12, 11};
inline constexpr int kGRmsExt[9] = {148, 10, 9, 8, 7, 6, 5, 4, 3};
inline constexpr int kGPlaneLoss[9] = {42, 40, 39, 38, 37, 36, 35, 34, 33};
inline constexpr int kGAlpha[9] = {43, 28, 27, 26, 25, 24, 23, 22, 21};
inline constexpr int kGQ1[9] = {147, 84, 83, 82, 80, 79, 78, 77, 76};
inline constexpr int kGQ2[9] = {145, 75, 74, 68, 67, 66, 65, 64, 63};
inline constexpr int kGTb[9] = {167, 157, 156, 155, 154, 153, 152, 150, 149};
inline constexpr int kGF[9] = {166, 165, 164, 163, 162, 161, 160, 159, 158};
// Rows are variants and columns are bands. In rows 0 to 3 the numbers fall by 4 per band and
// interleave: at 500 Hz, index 4, they are 128, 125, 127 and 126, so the order inside a block is
// not that of the variants.
inline constexpr int kGVariant[6][9] = {{144, 140, 136, 132, 128, 124, 120, 116, 112},
                                        {141, 137, 133, 129, 125, 121, 117, 113, 109},
                                        {143, 139, 135, 131, 127, 123, 119, 115, 111},
                                        {142, 138, 134, 130, 126, 122, 118, 114, 110},
                                        {94, 93, 92, 91, 89, 88, 87, 86, 85},
                                        {104, 62, 60, 59, 58, 57, 56, 55, 54}};
inline constexpr int kGSphereTerm[9] = {103, 102, 101, 100, 99, 98, 97, 96, 95};
// The six variant values at the display frequency, variants 0 to 5.
inline constexpr int kGVariantAtF[6] = {108, 105, 107, 106, 81, 53};

// ---- panel 86 ----
enum {
    // Names that panel 89 has too get their own number here: M_WIND is 18 and WIND is 14, so the
    // two sets cannot be exchanged.
    M_CLOSE = 1, M_HR = 3, M_HS = 4, M_C0 = 5, M_THETA = 6, M_D = 7, M_WIND_HEIGHT = 17, M_WIND = 18,
    M_TEMP_GRADIENT = 19, M_DS = 48, M_CRITICAL = 47, M_CMET = 49, M_SHADOW_A = 54, M_SHADOW_PHI = 53,
    M_SHADOW_B = 52, M_SHADOW_AS = 51, M_XI = 66, M_RC = 67, M_S = 68, M_STAB_NIGHT = 69, M_STAB_DAY = 70,
    M_STAB_MODE = 71, M_SURFACE = 72, M_CATEGORY = 109,
};
inline constexpr int kMGradient[9] = {63, 62, 61, 60, 59, 58, 57, 56, 55};
inline constexpr int kMK4[9] = {46, 45, 44, 43, 42, 41, 40, 39, 38};
inline constexpr int kMDown[9] = {28, 15, 14, 13, 12, 11, 10, 9, 8};
inline constexpr int kMUp[9] = {27, 26, 25, 24, 23, 22, 21, 20, 16};
// With five entries the index is shifted by three from the nine-band lists: 1 kHz is index 5 there
// and index 2 here, control 32.
inline constexpr int kMShadow[5] = {34, 33, 32, 31, 30};  // 250 Hz to 4 kHz

// ---- panels 85, 81, 83, 87, 45 ----
enum { H_FINISH = 1, H_D2 = 3, H_D1 = 4, H_P = 5, H_B = 6, H_AH = 7 };
enum { S_FINISH = 1, S_DS = 3 };
inline constexpr int kSAp[9] = {12, 11, 10, 9, 8, 7, 6, 5, 4};
enum { F_FINISH = 1, F_D2 = 3, F_D1 = 4 };
inline constexpr int kFAf[9] = {22, 21, 20, 19, 18, 17, 16, 15, 14};
inline constexpr int kFCompare[9] = {13, 12, 11, 10, 9, 8, 7, 6, 5};
enum { GRAPH_CLOSE = 1, GRAPH = 3, GRAPH_MIN = 4, GRAPH_MAX = 5 };
enum { PICTURE_CLOSE = 1, PICTURE = 2 };

}  // namespace prop_ids
