#pragma once

// Calculator 59, "4 Pole - ": the four-pole model (kept in the shell's `transfermat_setup`),
// the run of the solver `transfermat` and its results.

#include "app/reactive/core/fourpole_core.h"

// Results of the last run: the narrow-band points, the one-third-octave bands (centres
// from "IL_third.txt") and whether a run has left results.
struct FourPoleResults {
    int n = 0;  // narrow-band points held
    float freq[reactive::fourpole::kMaxPoints] = {};
    float tl[reactive::fourpole::kMaxPoints] = {};
    float il[reactive::fourpole::kMaxPoints] = {};
    float third_freq[27] = {}, third_il[27] = {}, third_tl[27] = {};
};
extern FourPoleResults fourpole_results;

// The exchange files, in the program directory.
extern const char* const kFourPoleInput;
extern const char* const kFourPoleResultFiles[5];
extern const char* const kFourPoleErrors;

void transfermat_run();
void input_4pole();
void display_element_type();
void display_4POLE_element();
void number_element_4Pole();
void copy_element_properties();
void read_inp_element();
void draw_4pole();
void cal_constant_elem();

// The input file of the model in `transfermat_setup`.
reactive::fourpole::InputFile fourpole_input_file();
// Puts an input file into `transfermat_setup` and the calculator panel.
void fourpole_apply_input(const reactive::fourpole::InputFile& f);
// Shows the model of `transfermat_setup` on the calculator panel.
void fourpole_show_model();
// Back to the model of a program that has just started (tests).
void fourpole_reset();

int savefile_4pole();
int openfile_4pole();

void register_reactive_fourpole();
void register_reactive_fourpole_files();
