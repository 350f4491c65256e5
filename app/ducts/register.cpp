// Registration of calculators 53 to 57 with the shell.
#include "app/ducts/ducts.h"

void register_ducts_muffler();
void muffler_reset();

void register_ducts() { register_ducts_muffler(); }

void ducts_reset() { muffler_reset(); }
