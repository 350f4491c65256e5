#pragma once

// Calculator 25, "Sound Sources - ": line sources at one frequency, the field region of a
// receiver and the directivity correction, on panel 48 (`calculator_panel`).

#include "app/sources/core/line_source_core.h"

namespace line_source {

// Panel 48.
enum {
    L_SPEED = 22, L_RHO = 9, L_FREQ = 14, L_TEMP = 21,
    L_R = 7, L_D = 10, L_LENGTH = 6, L_A1 = 5, L_A2 = 4, L_TYPE = 25, L_SPACING = 23,
    L_Q = 20, L_LW = 19, L_LP = 17, L_LWT = 18, L_FINITE_TITLE = 43,
    F_R = 11, F_L = 12, F_TEXT = 34,
    DI_INDEX = 24, DI_LEVEL = 15, DI_LEVEL_DIR = 16, DI_COPY = 8,
};

// Spectra of the spreadsheet export, 25 Hz to 10 kHz.
struct Spectra {
    float lp[27] = {}, lw[27] = {};
};
extern Spectra line_sheet;

} // namespace line_source

void linesource_run();
void s_line_q_cal();
void s_radfield();
void dim_line(int flag);
// The line as the panel describes it, with the air as last stored. A continuous line
// counts with D = 1 and its spacing field is dimmed.
sources::LineSource read_line();

int savefile_linesource();
int openfile_linesource();
void Linesource_EXCEL();
void export_to_excel_LINESOURCE();

void register_sources_line();
