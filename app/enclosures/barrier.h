#pragma once

// Calculator 5, "Outdoor Barrier - ", and the barrier service of the propagation
// calculators 22, 81 and 83: the shared record, the barrier panel 12, the exchange with the
// barrier program and the path sums. The one-third-octave result is the shell's
// `bar_att_third` (app/shell/results.h); the octave result is `barrier_run.bar_att_oct`.

#include "app/enclosures/core/barrier_core.h"
#include "app/propagation/ground_table.h"

#include <array>
#include <string>

struct BarrierRun {
    int bar_type = 0;
    int bar_option = 0;
    int bar_ground_paths = 0;
    int bar_flag_neg = 0;
    int bar_fresnel_bad = 0;
    int bar_out_ints[34] = {};
    int bar_out_row_code[9] = {};
    int bar_out_flag = 0;
    float bar_points[6][4] = {};  // source, receiver, B1 to B4: x, y, z, ground z
    float bar_ground_value = 0;
    float bar_ref_height = 0;
    double bar_out_vals[3] = {};
    double bar_out_cols[11][9] = {};
    float bar_att_oct[9] = {};
    float bar_roughness = 0.03f;
    int bar_ray_code = 0;
    int ground_edit_side = 1;
    std::array<float, 15> flow_res_src = flow_res_start;
    std::array<float, 15> flow_res_rec = flow_res_start;
    std::array<float, 15> flow_res_bar = flow_res_start;
    int bar_mode = 0;
    int ground_type = 1;
    int ground_surface = 4;
    int bar_ground_flags[2] = {};
    int side_ground_index[3] = {10, 10, 10};
    float edge_distance = 0.4f;
    float bar_ctrl25 = 0;
    float bar_ctrl26_k = 0;
    int bar_method = 0;
};
extern BarrierRun barrier_run;

// Reads panel 12 into `barrier_run`, with its dimming and derived values; 0, or 1 when
// calculator 5's geometry is refused (a point below its ground, a source or receiver on the
// wrong side of a barrier) with its one "Unreasonable Input" and nothing read or written.
// The propagation calculators keep the warnings that lower a ground and the "Error" of a
// point on the wrong side, after which they go on.
int get_barrier_zpm_setup();
// The path table of a geometry by the barrier program's code: run in this process, or by
// starting functions/barrier with its exchange files. 0; 2 when the program refuses the
// geometry or the atmosphere, with its own reason in `what`; 1 when it fails otherwise.
int barrier_path_table(const barrier_core::ProgramInput &in, bool start_program, barrier_core::PathTable &t,
                       std::string &what);
// What panel 12's geometry, as get_barrier_zpm_setup last read it, gives the barrier program.
barrier_core::ProgramInput barrier_program_input();
// The path table of panel 12's geometry (calculator 5 starts functions/barrier, the propagation
// calculators 22, 81 and 83 run its code in this process); 0, or non-zero with both results
// cleared after the program's own reason ("Unreasonable Input") or "Error" "The barrier program
// failed: ..."; 3 when the geometry is refused before the program, the results kept.
int barrier_zpm_runfortran();
// Calculator 5's compute function (the argument is not used); 0 when it computed a result.
int barrier_zpm_fortran(int);
void barrier_nr_others_zpm();
void barrier_nr_ISO_zpm();
// Appends `report_line` to the path trace (text box 3 of panel 13).
void barrier_text_output();

// ---- service to the propagation calculators ------------------------------------------------
// What the propagation subsystem provides; unset until it is built.
struct BarrierServiceHooks {
    void (*barrier_nr_ISOZPM_9613)(float att[9]) = nullptr;  // ISO 9613-2 over octaves
    void (*propaga_run)() = nullptr;                         // calculator 22's model
    float *prop_att_oct = nullptr;                           // its octave ground term, float[9]
    // What the open propagation calculator refuses of panel 12 as typed (its Run's own
    // check, so that a commit refuses what the Run would); "" for nothing.
    std::string (*panel_refusal)() = nullptr;
};
extern BarrierServiceHooks barrier_service;
// The barrier term of the open propagation calculator; 0, or the status of a failed run.
int barrier_prop_nr(float att[9]);
// Calculator 22's barrier term from panel 12 into its controls 92 to 95 and 97 to 101.
int prop_barrier();
extern float prop_bar_att[9];

void barrier_reset();
void register_barrier();
