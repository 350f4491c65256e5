/*
 * Holds the current ground tables, which start as copies of the start values.
 */
#include "app/propagation/ground_table.h"

std::array<float, 16> ground_table = ground_table_start;
std::array<float, 15> flow_res_prop = flow_res_start;

void ground_table_reset() {
    ground_table = ground_table_start;
    flow_res_prop = flow_res_start;
}
