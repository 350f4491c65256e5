#pragma once

// Enclosures, indoor barriers and pipe lagging (part 4): the enclosure (4), the indoor barrier (6) and pipe lagging (7).
// Each compute function reads its panel, computes and writes its results and returns 0,
// or a non-zero status when its inputs gave no new result (the message is shown then).

#include "app/enclosures/core/enclosure_core.h"
#include "app/enclosures/core/inbar_core.h"
#include "app/enclosures/core/pipe_core.h"

// ---- calculator 4: enclosure ------------------------------------------------------------
struct EnclInputs {
    int element_count = 2;
    int correction_mode = 3;
    float wall_area = 0;
    float element_area[6] = {3, 7, 0, 0, 0, 0};
    float total_element_area = 0;
    float element_alpha[6][9] = {};
    float wall_tl[9] = {};
    float correction[9] = {15, 13, 11, 9, 7, 5, 4, 3, 3};
    float cooling_heat = 1218.0f;  // W: with a rise of 1 K the flow of 1 m3/s shown
    float cooling_dt = 1.0f;
    float cooling_flow = 1.0f;
};
extern EnclInputs encl_inputs;

int enclosures_nr();
void partial_enclosure();
void dim_sabine_coef(int dimmed);

// ---- calculator 6: indoor barrier ---------------------------------------------------------
struct InbarSetup : inbar_core::InbarInputs {
    float room_surface = 0;  // computed by the run, kept in the project file
};
extern InbarSetup inbar_setup;
// The geometry field of project-file line 6 + k (k = 0 to 14): room length, width,
// height, then source, receiver, end 1 and end 2, each x, y, z.
float &inbar_geometry(InbarSetup &s, int k);
void get_inbar_setup();
int inbar_nrcal();

// ---- calculator 7: pipe lagging -----------------------------------------------------------
extern pipe_core::PipeInputs pipe_inputs;
void jacket_pipe();
int pipe_ilcal();
// True when the last pipe-lagging result was a one-third-octave one (methods 0 and 1).
extern bool pipe_third_octave_result;
// Empties the jacket-mass list and fills it for the ISO option and diameter (mm); then
// selects `item`, or the first item when the list has no such item. Returns the item.
int fill_mass_list(int option, float diameter_mm, int item);

// Module state back to its initial values (tests).
void enclosures_reset();

// Callbacks and calculator entries of calculators 4, 6 and 7; called once from main.
void register_enclosures();
