/*
 * Ties array positions to panel controls, so that code can loop over bands or surfaces and use the
 * same index in every related list. The numbers follow no single rule and must be looked up, not
 * calculated.
 */
#pragma once

// Calculator 35, applications: the control numbers its computation and its files share;
// per-band lists run from 31.5 Hz up.

namespace apps_ids {

inline constexpr int kInitialAlpha[9] = {140, 139, 138, 137, 136, 135, 134, 133, 132};
inline constexpr int kFinalAlpha[9] = {131, 130, 129, 128, 127, 126, 125, 124, 123};
inline constexpr int kInitialR[9] = {122, 121, 120, 119, 118, 117, 116, 115, 114};
inline constexpr int kFinalR[9] = {113, 112, 111, 110, 109, 108, 107, 106, 105};
inline constexpr int kReduction[9] = {93, 92, 91, 90, 89, 88, 87, 86, 85};
// Entry i here and entry i of kAlpha describe the same surface, so the two lists must be reordered
// together.
inline constexpr int kArea[12] = {79, 80, 81, 82, 83, 84, 10, 11, 12, 13, 14, 15};
inline constexpr int kAlpha[12] = {66, 70, 75, 76, 77, 78, 2, 5, 6, 7, 8, 9};
// Index 0 is 125 Hz here and in kOccupied, but 63 Hz in the four auditorium lists below.
inline constexpr int kUnoccupied[6] = {65, 64, 63, 62, 61, 60};
inline constexpr int kOccupied[6] = {21, 20, 19, 18, 17, 16};
inline constexpr int kAudience[8] = {56, 28, 27, 26, 25, 24, 23, 22};
inline constexpr int kBare[8] = {52, 35, 34, 33, 32, 31, 30, 29};
inline constexpr int kMaterial[8] = {51, 42, 41, 40, 39, 38, 37, 36};
inline constexpr int kAudT60[8] = {50, 49, 48, 47, 46, 45, 44, 43};
// The last three controls run backwards, 153, 152, 151.
inline constexpr int kOptimum[10] = {144, 145, 146, 147, 148, 149, 150, 153, 152, 151};

}  // namespace apps_ids
