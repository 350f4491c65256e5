#pragma once

// Calculator 33, porous absorber: the control numbers its computation and its files share;
// per-band lists run from 31.5 Hz up.

namespace porous_ids {

inline constexpr int kL0[9] = {12, 2, 19, 18, 17, 16, 15, 14, 13};
inline constexpr int kD1[9] = {11, 10, 9, 8, 7, 6, 5, 4, 3};

}  // namespace porous_ids
