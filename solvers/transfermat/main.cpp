// transfermat: reads "transfermat.inp" in the working directory and writes the
// four-pole results beside it.
#include "transfermat.h"

int main() {
    return transfermat::run_program();
}
