/*
 * Stores the calculators' entries in a fixed table indexed directly by number, so slot 0 exists
 * but is never handed out.
 */
#include "app/shell/registry.h"

namespace {
CalculatorEntry g_entries[97];
}

CalculatorEntry* calculator_entry(int number) {
    if (number < 1 || number > 96) return nullptr;
    return &g_entries[number];
}
