// The calculator registry: what each module gives the shell for its calculators.
// A subsystem fills its rows from its register_...() function; a calculator whose
// module is not built yet keeps empty entries and runs, saves and exports nothing.
#pragma once

using Hook = void (*)();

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
};

// The entry of calculator `number` (1 to 96); nullptr outside that range.
CalculatorEntry* calculator_entry(int number);
