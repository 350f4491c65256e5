#pragma once

// Calculator 66: the vibration velocity a machine will cause at a new position on a
// structure, from the velocity v1 measured at its present position, the velocity vN
// measured at the new position under a reference excitation and two impedance ratios.

namespace move_core {

// v2 = v1 c e (1 - d) / ((e - 1) - c (e d - 1)) with e = vN / v1, c = Z1/Z2 and
// d = ZN/Z1; NaN or infinite where a quotient is undefined. The frequency is not used.
float machine_move(float f, float v1, float vN, float z12, float zn1);

} // namespace move_core
