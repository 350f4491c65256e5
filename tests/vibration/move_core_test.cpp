// Calculator 66's prediction formula at its limits and a hand value.
#include "app/vibration/core/move_core.h"

#include <gtest/gtest.h>

#include <cmath>

using move_core::machine_move;

TEST(MachineMove, Cases) {
    // ZN = Z1: nothing at the new position.
    EXPECT_EQ(machine_move(10, 2, 3, 0.5f, 1), 0);
    // Z1 = Z2 and ZN = 0: the velocity stays v1 whatever vN is.
    for (float vn : {0.5f, 2.0f, 7.0f})
        EXPECT_NEAR(machine_move(10, 2, vn, 1, 0), 2, 1e-6) << vn;
    // e = 2, c = d = 0.5: v1 x 0.5 x 2 x 0.5 / (1 - 0.5 x 0) = 0.5 v1.
    EXPECT_NEAR(machine_move(10, 4, 8, 0.5f, 0.5f), 2, 1e-6);
    // No v1, or a zero denominator (e = 3, c = 4, d = 0.5): no finite value.
    EXPECT_FALSE(std::isfinite(machine_move(10, 0, 3, 0.5f, 0.5f)));
    EXPECT_FALSE(std::isfinite(machine_move(10, 1, 3, 4, 0.5f)));
}
