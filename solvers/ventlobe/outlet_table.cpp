/*
 * Looks up an outlet's directivity in two steps. table_row mixes two neighbouring angle rows into
 * the caller's 12 values, and table_di then interpolates that row along lg ka, so one row can
 * serve several ka at the same angle.
 */
#include "solvers/ventlobe/outlet_table.h"

#include <cmath>

namespace outlet_table {

const float stack_directivity_table[10][12] = {
    {0.43f, 0.87f, 1.81f, 2.68f, 5.14f, 7.97f, 9.93f, 10.8f, 12.17f, 12.83f, 13.04f, 13.04f},
    {0.65f, 1.09f, 2.25f, 3.04f, 5.36f, 7.61f, 8.62f, 8.84f, 8.99f, 8.91f, 8.99f, 8.91f},
    {0.58f, 0.94f, 1.74f, 2.32f, 3.84f, 5.36f, 6.09f, 6.3f, 6.38f, 6.38f, 6.45f, 6.38f},
    {0.29f, 0.65f, 1.16f, 1.52f, 2.25f, 2.83f, 2.97f, 2.97f, 2.97f, 2.39f, 0.94f, -0.22f},
    {0.22f, 0.51f, 0.58f, 0.58f, 0.51f, 0.29f, 0, -0.22f, -1.09f, -3.04f, -5.14f, -6.59f},
    {0.22f, 0.07f, -0.22f, -0.36f, -1.01f, -2.17f, -3.33f, -4.13f, -6.16f, -8.7f, -11.01f, -12.46f},
    {-0.07f, -0.29f, -0.58f, -0.94f, -1.88f, -3.48f, -5.29f, -6.59f, -9.71f, -13.62f, -16.59f, -18.41f},
    {-0.72f, -1.09f, -1.59f, -2.1f, -3.55f, -5.72f, -8.04f, -9.78f, -13.19f, -16.67f, -19.35f, -21.09f},
    {-1.09f, -1.52f, -2.03f, -2.46f, -3.99f, -6.45f, -8.99f, -10.8f, -14.13f, -17.54f, -20.22f, -21.88f},
    {-1.3f, -1.74f, -2.25f, -2.83f, -4.42f, -7.1f, -10.07f, -11.96f, -15.65f, -19.57f, -22.61f, -24.49f}};

const float stack_ka_nodes[12] = {0.2f, 0.4f, 0.7f, 1, 2, 4, 7, 10, 20, 40, 70, 100};

void table_row(float angle, float row[12]) {
    const float(&t)[10][12] = stack_directivity_table;
    // Weight 0 gives row a and weight 1 row b; passing the same row twice copies it.
    auto mix = [&](int a, int b, float w) {
        for (int j = 0; j < 12; ++j)
            row[j] = t[a][j] + (t[b][j] - t[a][j]) * w;
    };
    if (angle == 0) {
        mix(0, 0, 0);
        return;
    }
    // At 20 degrees r stops at 2 (b = 30), which mixes rows 1 and 2 with weight (20 - 15) / 15 =
    // 1/3.
    for (int r = 1; r <= 8; ++r) {
        float b = 15.0f * r;
        if (angle <= b) {
            mix(r - 1, r, (angle - (b - 15)) / 15);
            return;
        }
    }
    // The last two rows lie 30 degrees apart; beyond 150 degrees the last row is held.
    if (angle <= 150)
        mix(8, 9, (angle - 120) / 30);
    else
        mix(9, 9, 0);
}

float table_di(const float row[12], double ka) {
    if (ka <= 0.2)
        return row[0];
    // j stops at 11, so a ka above 100 uses the 70 to 100 segment.
    int j = 1;
    while (j < 11 && !(ka <= stack_ka_nodes[j]))
        ++j;
    double x0 = stack_ka_nodes[j - 1], x1 = stack_ka_nodes[j];
    return static_cast<float>(row[j - 1] + (row[j] - row[j - 1]) * (std::log10(ka) - std::log10(x0)) /
                                              (std::log10(x1) - std::log10(x0)));
}

}  // namespace outlet_table
