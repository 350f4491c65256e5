/*
 * Ties the names used in calculator code to the control numbers of three panels, as compile-time
 * constants with no state. Band lists are indexed alike, so index 0 is 63 Hz and index 7 is 8 kHz
 * in kLw, kAdiv and kLp, and one loop variable serves a whole row of the calculation. A number
 * means something only together with its panel: 211 is G_METHOD on panel 84 but also an entry of
 * kSrcTol on panel 8, and 1 is both G_DONE and H_DONE.
 */
#pragma once

// Control numbers of calculator 83's panels: 8 (calculator), 84 (ground cover and directivity)
// and 88 (site, housing, foliage and reflection). Band lists run 63 Hz to 8 kHz.

namespace iso_ids {

// ---- panel 8 ------------------------------------------------------------------------------
enum {
    // The values must equal the control numbers in the panel resource. The compiler cannot check
    // that, so a renumbered panel needs the same change in this list.
    TEMPERATURE = 5, HUMIDITY = 4, PRESSURE_KPA = 20,
    SRC_LIST = 294, N_SRC = 32, REC_LIST = 290, N_REC = 33,
    S_X = 45, S_Y = 41, S_Z = 39, S_H = 42,
    R_X = 38, R_Y = 30, R_Z = 29, R_H = 34,
    S_LAT = 44, S_LONG = 43, R_LAT = 37, R_LONG = 35,
    A_LAT = 27, A_LONG = 26, B_LAT = 25, B_LONG = 24, C_LAT = 18, C_LONG = 17, D_LAT = 16, D_LONG = 15,
    POSITION_MODE = 293,
    C0 = 3, COMMON_TOL = 224,
    GROUND_METHOD = 240,
    IMAGE_SWITCH = 59, N_BARRIERS = 31, ENDS = 36,
    A_X = 28, A_Y = 22, A_TOP = 21, B_X = 23, B_Y = 7, B_TOP = 6,
    C_X = 19, C_Y = 13, C_TOP = 12, D_X = 14, D_Y = 10, D_TOP = 8,
    GROUND_1 = 9, GROUND_2 = 11,
    TOTAL_LIN = 54, TOTAL_A = 46, TOTAL_U95 = 51,
    PAIR_LIN = 55, PAIR_A = 53, PAIR_U95 = 52,
    CMET = 74,
    REPORT = 60, SHOW_AG = 61, SHOW_AB = 62, SHOW_APHF = 63, PICTURE = 64,
};
// Term switches in the order Dc, Adiv, Aatm, Agr, Abar, Asite, Ahous, Afol, Cmet, Arefl.
enum Term { T_DC, T_ADIV, T_AATM, T_AGR, T_ABAR, T_ASITE, T_AHOUS, T_AFOL, T_CMET, T_AREFL };
// Indexed by Term, so the two orders must change together: T_ABAR is 4 and kSwitch[4] is control
// 135.
constexpr int kSwitch[10] = {176, 177, 179, 144, 135, 108, 117, 126, 90, 107};
// Same index, same source as in kSrcTol. The numbers fall from 162 to 153 and then jump to 174, so
// a control cannot be computed from a base and an offset.
constexpr int kSrcOn[20] = {162, 161, 160, 159, 158, 157, 156, 155, 154, 153,
                            174, 172, 170, 169, 168, 167, 166, 165, 164, 163};
constexpr int kSrcTol[20] = {191, 189, 187, 184, 182, 180, 178, 175, 173, 171,
                             222, 221, 216, 213, 211, 207, 203, 199, 195, 193};
constexpr int kLw[8] = {227, 228, 229, 230, 231, 232, 233, 234};
constexpr int kDir[8] = {197, 201, 205, 210, 212, 214, 220, 219};
// The last two entries break the run: 4 kHz is control 89 and 8 kHz is control 88. Several lists
// below have a similar break in their last entry.
constexpr int kLp[8] = {82, 83, 84, 85, 86, 87, 89, 88};
constexpr int kDc[8] = {196, 198, 200, 202, 204, 206, 209, 208};
constexpr int kAdiv[8] = {181, 183, 185, 188, 190, 192, 194, 186};
constexpr int kAatm[8] = {146, 147, 148, 149, 150, 151, 152, 145};
constexpr int kAgr[8] = {136, 138, 139, 140, 141, 142, 143, 137};
constexpr int kAbar[8] = {127, 128, 130, 131, 132, 133, 134, 129};
constexpr int kAsite[8] = {99, 100, 101, 102, 103, 105, 106, 104};
constexpr int kAhous[8] = {109, 110, 111, 112, 114, 115, 116, 113};
constexpr int kAfol[8] = {118, 119, 120, 122, 123, 124, 125, 121};
constexpr int kArefl[8] = {98, 97, 96, 95, 94, 93, 92, 91};

// ---- panel 84 -----------------------------------------------------------------------------
enum {
    G_METHOD = 211, G_S = 62, G_R = 61, G_M = 60, G_Q = 87,
    DIR_CHOICE = 214, DIR_P = 114, DIR_PHI = 112, DIR_Q = 113, G_DONE = 1,
};
constexpr int kM1[3][2] = {{58, 59}, {52, 53}, {55, 56}};  // source, middle, receiver
constexpr int kM2[3][6] = {{50, 49, 48, 47, 46, 45}, {43, 42, 41, 40, 39, 38}, {36, 35, 34, 33, 32, 31}};
constexpr int kM3[3][8] = {{29, 28, 27, 26, 25, 24, 23, 22}, {20, 19, 18, 17, 16, 15, 14, 13}, {11, 10, 9, 8, 7, 6, 5, 4}};
// The rows of the three kSum lists follow the region order of kM1, kM2 and kM3. Each number is one
// below the lowest in its row: 58 and 59 go with 57, 45 to 50 with 44.
constexpr int kSumM1[3] = {57, 51, 54};
constexpr int kSumM2[3] = {44, 37, 30};
constexpr int kSumM3[3] = {21, 12, 3};
constexpr int kFnS[4] = {86, 85, 84, 83};  // a', b', c', d' of hs
constexpr int kFnR[4] = {82, 81, 80, 79};
constexpr int kAs[8] = {139, 129, 127, 125, 123, 121, 119, 116};
constexpr int kAm[8] = {149, 147, 146, 145, 144, 143, 142, 140};
constexpr int kAr[8] = {186, 185, 184, 183, 182, 181, 180, 179};
constexpr int kGAgr[8] = {78, 69, 68, 67, 66, 65, 64, 63};
constexpr int kGR[8] = {77, 76, 75, 74, 73, 72, 71, 70};
constexpr int kDirAlpha[8] = {115, 102, 101, 100, 99, 98, 97, 96};
constexpr int kDirD[8] = {110, 109, 108, 107, 106, 105, 104, 103};
constexpr int kDirDc[8] = {95, 94, 93, 92, 91, 90, 89, 88};

// ---- panel 88 -----------------------------------------------------------------------------
enum {
    SITE_DS = 4, H_D1 = 52, H_D2 = 53, H_B = 55, H_P = 54, H_RESULT = 56, F_D1 = 3, F_D2 = 2,
    SURFACE = 112, LABEL_1 = 100, LABEL_2 = 99, LABEL_3 = 98,
    ROW1_X = 84, ROW1_Y = 83, ROW1_Z = 82, ROW2_X = 71, ROW2_Y = 73, ROW2_Z = 75, ROW3_X = 70, ROW3_Y = 72, ROW3_Z = 74,
    OUT1_X = 81, OUT1_Y = 76, OUT1_Z = 77, OUT2_X = 80, OUT2_Y = 78, OUT2_Z = 79,
    STATUS = 111, ALPHA_COLOUR = 97, H_DONE = 1,
};
constexpr int kSite[8] = {40, 39, 38, 37, 36, 34, 16, 15};
constexpr int kFol[8] = {14, 11, 10, 9, 8, 7, 6, 5};
// Not a plain run: after 91 come 94 and then 92, so the 4 kHz control has the higher number.
constexpr int kReflD[8] = {86, 87, 88, 89, 90, 91, 94, 92};
constexpr int kReflAlpha[8] = {85, 69, 68, 67, 66, 65, 64, 63};
// The panel 88 counterpart of kArefl, which holds panel 8 numbers.
constexpr int kArefl88[8] = {29, 28, 27, 26, 25, 23, 13, 12};

}  // namespace iso_ids
