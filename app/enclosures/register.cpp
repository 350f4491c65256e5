// Registration of calculators 4, 6 and 7 with the shell.
#include "app/enclosures/barrier.h"
#include "app/enclosures/enclosures.h"

// Declared here and not in a shared header, so a changed signature in a defining file must be
// repeated here or the program will not link.
void register_enclosure_calculator();
void register_enclosure_files();
void register_inbar_calculator();
void register_inbar_files();
void register_pipe_calculator();
void register_pipe_files();

void register_enclosures() {
    register_enclosure_calculator();
    register_enclosure_files();
    register_inbar_calculator();
    register_inbar_files();
    register_pipe_calculator();
    register_pipe_files();
    register_barrier();
}

void enclosures_reset() {
    // Assigning a fresh object restores the member initialisers, for example 2 elements and 1218
    // W.
    encl_inputs = EnclInputs{};
    inbar_setup = InbarSetup{};
    pipe_inputs = pipe_core::PipeInputs{};
    pipe_third_octave_result = false;
    barrier_reset();
}
