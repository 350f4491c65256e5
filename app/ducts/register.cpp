// Registration of calculators 53 to 57 with the shell.
#include "app/ducts/ducts.h"

void register_ducts_muffler();
void register_ducts_flownoise();
void register_ducts_breaknoise();
void register_ducts_stack();
void register_ducts_plenum();
void muffler_reset();
void flownoise_reset();
void breaknoise_reset();
void stack_reset();
void plenum_reset();

// Each call sets up one calculator; the stack's registers its callbacks, then attaches its run
// function and file handlers to entry 55 if that entry exists.
void register_ducts() {
    register_ducts_muffler();
    register_ducts_flownoise();
    register_ducts_breaknoise();
    register_ducts_stack();
    register_ducts_plenum();
}

// The stack's part zeroes its stored results only, not its panel fields.
void ducts_reset() {
    muffler_reset();
    flownoise_reset();
    breaknoise_reset();
    stack_reset();
    plenum_reset();
}
