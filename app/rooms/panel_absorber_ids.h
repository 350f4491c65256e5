#pragma once

// Calculator 34, panel absorber: the control numbers its computation and its files share;
// per-band lists run from 31.5 Hz up.

namespace panel_ids {

inline constexpr int kEmpOct[9] = {22, 27, 28, 29, 30, 31, 42, 43, 41};
inline constexpr int kAnaOct[9] = {32, 33, 34, 35, 36, 37, 38, 39, 40};
inline constexpr int kRoomT60[9] = {72, 62, 61, 60, 59, 58, 56, 55, 54};
inline constexpr int kPlateT60[9] = {71, 70, 69, 68, 67, 66, 65, 64, 63};

}  // namespace panel_ids
