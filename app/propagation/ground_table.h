#pragma once

// Ground data of the outdoor propagation calculators shared with the barrier panel.

#include <array>

// Power-law wind-profile exponent per profile class 0 to 14; entry 15 is the user's value.
inline constexpr std::array<float, 16> ground_table_start = {
    0.082f, 0.108f, 0.118f, 0.123f, 0.134f, 0.139f, 0.164f, 0.185f,
    0.206f, 0.242f, 0.292f, 0.358f, 0.418f, 0.426f, 0.522f, 0.0f};

// Ground flow resistivity (Pa s/m2) per ground-list index: entries 0 to 7 the ground types,
// 11 the user value (edited through the ground dialog, panel 80); entries 8 to 10 and 12 to 14
// are placeholders that no ground list offers.
inline constexpr std::array<float, 15> flow_res_start = {
    12500.0f, 31500.0f, 80000.0f, 200000.0f, 500000.0f, 2000000.0f, 20000000.0f, 200000000.0f,
    9.0f,     10.0f,    11.0f,    200000.0f, 13.0f,     15.0f,      15.0f};

extern std::array<float, 16> ground_table;
// The propagation model's own copy of the flow-resistivity table.
extern std::array<float, 15> flow_res_prop;

// Both tables back to their start values (tests).
void ground_table_reset();
