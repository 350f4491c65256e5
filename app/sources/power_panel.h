/*
 * Names the numbers by which calculator 23's code reaches its controls, so that no bare number is
 * needed at a call. Single controls are enum values, while rows with one control per octave band
 * are nine-entry arrays that a loop can index by band. A number means something only together with
 * its panel: 6 is LAB_R on panel 74 and FLD_R1 on panel 75. The enums are unscoped and share one
 * namespace, which is why the names carry group prefixes.
 */
#pragma once

// Control numbers of calculator 23's panels: 77 (single values), 78 (radiation efficiency
// graph), 74 (laboratory octaves), 75 (field octaves), 76 (near field and vibration octaves).
namespace power_panel {

// Panel 77
enum Main {
    RS_LWR = 64, RS_LPR = 62, RS_LPT = 61, RS_LWT = 63,
    RA_T60 = 60, RA_V = 58, RA_S = 57, RA_F = 59, RA_LPT = 55, RA_CRITERION = 33, RA_LWT = 56, RA_FLOW = 52,
    FF_LPT = 46, FF_R = 45, FF_K = 35, FF_LWT = 50,
    FR_LWR = 54, FR_LPR = 51, FR_LPT = 48, FR_R1 = 44, FR_R2 = 47, FR_Q = 34, FR_LWT = 53,
    FS_LWR = 43, FS_LPR = 32, FS_LPT = 31, FS_LWT = 42,
    TS_S1 = 27, TS_LP1 = 10, TS_S2 = 29, TS_LP2 = 28, TS_LWT = 30,
    NF_S0 = 25, NF_S = 23, NF_SV = 24, NF_S2 = 26, NF_LP = 7, NF_LP2 = 9, NF_ALPHA = 8, NF_V = 11, NF_KIND = 101,
    NF_RULE1 = 100, NF_RULE2 = 99, NF_RULE3 = 98, NF_K1 = 39, NF_K2 = 40, NF_LWT = 41,
    VB_FORMULA = 71, VB_EDGE = 72, VB_V = 14, VB_ACC = 15, VB_ACC_GIVEN = 103, VB_V_GIVEN = 102,
    VB_A = 18, VB_B = 16, VB_F = 22, VB_H = 17, VB_CL = 21, VB_FC = 36, VB_SIGMA = 37, VB_LWT = 38,
    AV_N = 13, AV_LEVEL = 12,
    SL_L = 19, SL_S = 20, SL_LW = 49,
};
// The run is broken, so a point's control must be looked up and not computed: index 9 is 97 and
// index 10 is 77. The jump from 70 to 73 steps over VB_FORMULA and VB_EDGE.
inline constexpr int AV_POINTS[30] = {87, 88, 90, 91, 92, 93, 94, 95, 96, 97, 77, 78, 79, 80, 81,
                                      82, 83, 84, 85, 86, 65, 66, 67, 68, 69, 70, 73, 74, 75, 76};

// Panel 78
inline constexpr int SIGMA_GRAPH = 3;

// Panel 74
enum Lab { LAB_R = 6, LAB_K = 96, LAB_V = 9, LAB_S = 8, LAB_FLOW = 7, LAB_GRAPH = 3, LAB_CURVE = 95, LAB_YMIN = 4,
           LAB_YMAX = 5 };
inline constexpr int LAB_FF_LPT[9] = {93, 92, 91, 90, 89, 88, 87, 83, 82};
// Entry 0 often lies outside the run of the others, here 36 followed by 17, so adding an offset to
// the first number would reach the wrong control.
inline constexpr int LAB_FF_LWT[9] = {36, 17, 16, 15, 14, 13, 12, 11, 10};
inline constexpr int LAB_RS_LWR[9] = {81, 71, 70, 69, 68, 67, 66, 65, 64};
inline constexpr int LAB_RS_LPR[9] = {63, 62, 61, 60, 59, 58, 57, 56, 55};
inline constexpr int LAB_RS_LPT[9] = {54, 44, 43, 42, 41, 40, 39, 38, 37};
inline constexpr int LAB_RS_LWT[9] = {35, 25, 24, 23, 22, 21, 20, 19, 18};
inline constexpr int LAB_RA_T60[9] = {80, 79, 78, 77, 76, 75, 74, 73, 72};
inline constexpr int LAB_RA_LPT[9] = {53, 52, 51, 50, 49, 48, 47, 46, 45};
inline constexpr int LAB_RA_LWT[9] = {34, 33, 32, 31, 30, 29, 28, 27, 26};

// Panel 75
enum Field { FLD_R2 = 7, FLD_R1 = 6, FLD_Q = 95, FLD_S1 = 8, FLD_S2 = 9, FLD_GRAPH = 3, FLD_CURVE = 96, FLD_YMIN = 4,
             FLD_YMAX = 5 };
inline constexpr int FLD_FR_LWR[9] = {92, 91, 90, 89, 88, 84, 83, 82, 81};
inline constexpr int FLD_FR_LPR[9] = {112, 111, 110, 109, 108, 107, 106, 105, 104};
// The step from 97 to 94 leaves out 96 and 95, which are FLD_CURVE and FLD_Q on this panel.
inline constexpr int FLD_FR_LPT[9] = {103, 102, 101, 100, 99, 98, 97, 94, 93};
inline constexpr int FLD_FR_LWT[9] = {34, 33, 32, 31, 30, 29, 28, 27, 26};
inline constexpr int FLD_FS_LWR[9] = {113, 62, 61, 60, 59, 58, 57, 56, 55};
inline constexpr int FLD_FS_LPR[9] = {80, 70, 69, 68, 67, 66, 65, 64, 63};
inline constexpr int FLD_FS_LPT[9] = {79, 78, 77, 76, 75, 74, 73, 72, 71};
inline constexpr int FLD_FS_LWT[9] = {35, 25, 24, 23, 22, 21, 20, 19, 18};
inline constexpr int FLD_TS_LP1[9] = {54, 44, 43, 42, 41, 40, 39, 38, 37};
inline constexpr int FLD_TS_LP2[9] = {53, 52, 51, 50, 49, 48, 47, 46, 45};
// These are the same nine numbers as LAB_FF_LWT on panel 74, so a mix-up of panels would still
// reach existing controls and go unnoticed.
inline constexpr int FLD_TS_LWT[9] = {36, 17, 16, 15, 14, 13, 12, 11, 10};

// Panel 76
enum Near { NO_S0 = 34, NO_S = 32, NO_SV = 33, NO_S2 = 35, NO_V = 31, NO_KIND = 86, NO_RULE1 = 85, NO_RULE2 = 84,
            NO_RULE3 = 83, NO_GRAPH = 8, NO_YMIN = 6, NO_YMAX = 7,
            VO_FORMULA = 71, VO_A = 28, VO_B = 26, VO_H = 27, VO_EDGE = 94, VO_KIND = 93, VO_CL = 29, VO_FC = 40,
            VO_GRAPH = 3, VO_YMIN = 4, VO_YMAX = 5 };
// The step from 95 to 92 leaves out VO_EDGE and VO_KIND; the NO_ and VO_ groups share this panel,
// so their numbers must not overlap.
inline constexpr int NO_LP[9] = {108, 98, 97, 96, 95, 92, 91, 90, 87};
inline constexpr int NO_LP2[9] = {107, 106, 105, 104, 103, 102, 101, 100, 99};
inline constexpr int NO_ALPHA[9] = {30, 16, 15, 14, 13, 12, 11, 10, 9};
inline constexpr int NO_K1[9] = {63, 62, 61, 60, 59, 39, 38, 37, 36};
// 71 is missing because it is VO_FORMULA.
inline constexpr int NO_K2[9] = {73, 72, 70, 69, 68, 67, 66, 65, 64};
inline constexpr int NO_LWT[9] = {82, 81, 80, 79, 78, 77, 76, 75, 74};
inline constexpr int VO_VALUE[9] = {25, 24, 23, 22, 21, 20, 19, 18, 17};
inline constexpr int VO_SIGMA[9] = {49, 48, 47, 46, 45, 44, 43, 42, 41};
inline constexpr int VO_LWT[9] = {58, 57, 56, 55, 54, 53, 52, 51, 50};

} // namespace power_panel
