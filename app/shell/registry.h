// The calculator registry: what each module gives the shell for its calculators.
// A subsystem fills its rows from its register_...() function; a calculator whose
// module is not built yet keeps empty entries and runs, saves and exports nothing.
#pragma once

#include <vector>

using Hook = void (*)();

// An input control by the resource number of its panel and its control number.
struct PanelControl {
    int resource;
    int control;
};

struct CalculatorEntry {
    Hook run = nullptr;           // compute entry called by run_qex
    Hook defaults = nullptr;      // calculator defaults kept in program records
    // Project-file section reader: reads the whole section before it changes a control and
    // returns non-zero when the section is short or does not parse (0 = read).
    int (*open_section)() = nullptr;
    // Project-file section writer: writes what the panels show, not values of the last run.
    int (*save_section)() = nullptr;
    Hook save_table[10] = {};     // text-table slots 1 to 9 (index 0 unused)
    Hook load_table[10] = {};
    Hook export_body = nullptr;   // spreadsheet body
    // Inputs that the section does not hold, in the order they are restored: kept in the
    // project file's optional block after the trailer.
    std::vector<PanelControl> extra_inputs;
    // Called after the section and those inputs were restored, before the calculator runs:
    // lays the panels out for what they now hold (may be null).
    Hook inputs_restored = nullptr;
};

// The entry of calculator `number` (1 to 96); nullptr outside that range.
CalculatorEntry* calculator_entry(int number);
