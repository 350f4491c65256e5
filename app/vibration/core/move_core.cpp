/*
 * Evaluates one closed formula in double precision and narrows only the result to float.
 */
#include "app/vibration/core/move_core.h"

namespace move_core {

float machine_move(float, float v1, float vN, float z12, float zn1) {
    double e = static_cast<double>(vN) / v1;
    double c = z12, d = zn1;
    return static_cast<float>(v1 * c * e * (1 - d) / ((e - 1) - c * (e * d - 1)));
}

} // namespace move_core
