#pragma once
// Two barrier path tables compared field by field, to the bit: the in-process path and the
// program's exchange file must agree exactly, not to a tolerance.

#include "app/enclosures/core/barrier_core.h"

#include <gtest/gtest.h>

inline void expect_same_table(const barrier_core::PathTable &a, const barrier_core::PathTable &b, const char *name) {
    using namespace barrier_core;
    EXPECT_EQ(a.flag, b.flag) << name;
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(a.vals[k], b.vals[k]) << name;
    for (int k = 0; k < INTS; ++k)
        EXPECT_EQ(a.ints[k], b.ints[k]) << name;
    for (int r = 0; r < ROWS; ++r) {
        EXPECT_EQ(a.row_code[r], b.row_code[r]) << name;
        for (int c = 0; c < COLUMNS; ++c)
            EXPECT_EQ(a.cols[c][r], b.cols[c][r]) << name << " row " << r << " column " << c;
    }
}
