/*
 * Gives parallel lists of control numbers that callers walk with one index, so entry i of related
 * lists belongs to the same surface or octave band. The numbers carry no panel: kArea and kAlpha
 * go with `calculator_panel`, the lists starting with kO with `sub_panel_4` and the remaining ones
 * with `sub_panel_2`. Using a list with another panel would reach an unrelated control, as 103 is
 * in both kTNew and kOLRho.
 */
#pragma once

// Calculator 32, sound in rooms: the control numbers its computation and its files share;
// per-band lists run from 31.5 Hz up.

namespace room_ids {

// surfaces 1 to 12 of the reverberation section
inline constexpr int kArea[12] = {24, 25, 26, 27, 28, 29, 12, 13, 14, 15, 16, 17};
// Pairs with kArea by index: surface 7 is entry 6, area control 12 and coefficient control 6.
inline constexpr int kAlpha[12] = {18, 19, 20, 21, 22, 23, 6, 7, 8, 9, 10, 11};
// octave bands
inline constexpr int kTOld[9] = {118, 117, 116, 109, 108, 107, 106, 105, 104};
inline constexpr int kTNew[9] = {103, 15, 14, 11, 10, 9, 8, 7, 6};
// The numbers jump from 77 to 49, so a band's control cannot be worked out from the first entry;
// the lists have to be spelled out.
inline constexpr int kMLw[9] = {77, 49, 48, 47, 46, 45, 44, 43, 42};
inline constexpr int kLpOld[9] = {87, 41, 40, 39, 38, 37, 36, 35, 34};
inline constexpr int kLpNew[9] = {86, 85, 84, 83, 82, 81, 80, 79, 78};
inline constexpr int kExact[9] = {95, 31, 29, 28, 27, 26, 21, 17, 16};
inline constexpr int kStandard[9] = {94, 93, 92, 91, 90, 89, 88, 33, 32};
inline constexpr int kOR[9] = {102, 101, 100, 99, 98, 97, 96, 95, 94};
inline constexpr int kOAlpha[9] = {113, 112, 111, 110, 109, 108, 107, 106, 105};
inline constexpr int kOT60[9] = {60, 59, 58, 57, 56, 55, 54, 53, 52};
inline constexpr int kOSLw[9] = {206, 205, 204, 203, 202, 201, 200, 199, 198};
inline constexpr int kOSLp[9] = {187, 186, 185, 184, 183, 182, 181, 180, 179};
inline constexpr int kOSLr[9] = {137, 136, 135, 134, 133, 132, 131, 130, 129};
inline constexpr int kOSLd[9] = {162, 161, 160, 159, 158, 157, 156, 155, 154};
inline constexpr int kOFA[9] = {104, 82, 81, 80, 79, 78, 77, 76, 75};
inline constexpr int kOFB[9] = {74, 73, 72, 71, 70, 69, 68, 67, 66};
inline constexpr int kOFLw[9] = {20, 10, 9, 8, 7, 6, 5, 4, 3};
// Another broken run, from 191 to 172 between the fourth and fifth bands.
inline constexpr int kOFLp[9] = {194, 193, 192, 191, 172, 171, 170, 169, 168};
inline constexpr int kOFLr[9] = {140, 139, 120, 119, 118, 117, 116, 115, 114};
inline constexpr int kOFLd[9] = {167, 166, 165, 146, 145, 144, 143, 142, 141};
inline constexpr int kOLRho[9] = {103, 93, 92, 91, 90, 86, 85, 84, 83};
inline constexpr int kOLLw[9] = {19, 18, 17, 16, 15, 14, 13, 12, 11};
inline constexpr int kOLLp[9] = {190, 189, 188, 178, 177, 176, 175, 174, 173};
inline constexpr int kOLLr[9] = {138, 128, 127, 126, 125, 124, 123, 122, 121};
inline constexpr int kOLLd[9] = {164, 163, 153, 152, 151, 150, 149, 148, 147};

}  // namespace room_ids
