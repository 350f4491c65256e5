/*
 * Declares what the computations of calculator 52 share with its project-file code. The switches
 * are plain ints kept beside the radio controls they mirror, and the state functions bring a panel
 * into line with the mode passed to them.
 */
#pragma once

// Calculator 52, "Reactive Mufflers - ".

#include "app/reactive/core/muffler_core.h"

extern reactive::Frame muffler_frame;
extern float loss_third[28];
extern int use_source_impedance, circular_duct, chamber_mode, helm_tl_mode, qtube_tl_mode;
extern float volume_flow;

void reactive_tl_all();
void display_tl();
void cal_octave_band_value();
void helmholtz_tl();
void qtube_tl();
void volume_tl();
void lpfilter_tl();
void small_ex_tl();
void dim_duct_properties();
void undim_duct_properties();

// Radio pairs, markers and dimming that a project file restores with its switches.
void duct_section_state(bool circular);
void helmholtz_tl_mode_state(int panel, int mode);
int helmholtz_tl_radio_mode(int panel, int current);
void qtube_tl_mode_state(int panel, int mode);
void chamber_mode_state(int panel, bool lumped);
void lp_mode_state(int panel, bool area_given);

void register_reactive_muffler();
void register_reactive_muffler_files();
