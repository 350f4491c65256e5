#pragma once

// Control numbers of calculator 26's panels: 104 (main) and 105 (extension, third
// octaves 800 Hz to 2.5 kHz). Elements e = 0..9 are shown as 1 to 10.
namespace rayleigh_panel {

inline constexpr int BAND_MODE = 438, ELEMENT_SELECT = 446, MIN_LIMIT = 2, OVERALL_LIN = 75, OVERALL_A = 74;
inline constexpr int SHOWN_ELEMENT = 21; // on 105
inline constexpr int INCLUDE[10] = {445, 444, 443, 442, 441, 440, 439, 437, 436, 435};
inline constexpr int area(int e) { return 142 - e; }
inline constexpr int max_size(int e) { return 132 - e; }
inline constexpr int limit(int e) { return 12 - e; }

// Third-octave velocity of element e in band b (0..20, 25 Hz to 2.5 kHz); `on_extension`
// tells which panel holds it.
inline constexpr int EXT_THIRD[10][6] = {{62, 52, 42, 32, 22, 11}, {61, 51, 41, 31, 20, 10}, {60, 50, 40, 30, 19, 9},
                                         {59, 49, 39, 29, 18, 8},  {58, 48, 38, 28, 17, 7},  {57, 47, 37, 27, 16, 6},
                                         {56, 46, 36, 26, 15, 5},  {55, 45, 35, 25, 14, 4},  {54, 44, 34, 24, 13, 3},
                                         {53, 43, 33, 23, 12, 2}};
inline constexpr bool on_extension(int b) { return b >= 15; }
inline constexpr int third_velocity(int e, int b) { return b < 15 ? (298 - e) - 10 * b : EXT_THIRD[e][b - 15]; }
// Levels of the shown element and totals of the included ones, band b.
inline constexpr int shown_level(int b) { return b < 15 ? 111 - 2 * b : 93 - 2 * (b - 15); }
inline constexpr int total_level(int b) { return b < 15 ? 110 - 2 * b : 92 - 2 * (b - 15); }

inline constexpr int OCT_VELOCITY[10][7] = {
    {362, 148, 147, 146, 145, 144, 143}, {361, 304, 303, 302, 301, 300, 299}, {360, 352, 344, 336, 328, 320, 312},
    {359, 351, 343, 335, 327, 319, 311}, {358, 350, 342, 334, 326, 318, 310}, {357, 349, 341, 333, 325, 317, 309},
    {356, 348, 340, 332, 324, 316, 308}, {355, 347, 339, 331, 323, 315, 307}, {354, 346, 338, 330, 322, 314, 306},
    {353, 345, 337, 329, 321, 313, 305}};
inline constexpr int OCT_LEVEL[10][7] = {
    {122, 73, 63, 53, 42, 32, 22}, {121, 72, 62, 52, 41, 31, 21}, {120, 71, 61, 51, 40, 30, 20},
    {119, 70, 60, 50, 39, 29, 19}, {118, 69, 59, 49, 38, 28, 18}, {117, 68, 58, 48, 37, 27, 17},
    {116, 67, 57, 47, 36, 26, 16}, {115, 66, 56, 46, 35, 25, 15}, {114, 65, 55, 45, 34, 24, 14},
    {113, 64, 54, 43, 33, 23, 13}};
inline constexpr int TOTAL_OCT[7] = {112, 81, 80, 79, 78, 77, 76};

} // namespace rayleigh_panel
