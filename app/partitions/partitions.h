#pragma once

// Partition transmission loss: the single-panel (1), double-wall (2), composite-wall (3)
// and IIC & STC (8) calculators, the material list and the single-number ratings.

#include "app/partitions/core/partition_core.h"

// ---- panel records shared by the single panel and the double wall --------------------
// The single panel and its laminate layer (calculator 1); the first layers of the two
// leaves (calculator 2).
extern partition_core::Layer leaf1, leaf2;
extern float panel_a, panel_b, panel_area;
extern int laminate_on, multileaf_on, multileaf_type, multileaf_mark;
extern float laminate_loss, multileaf_total;
extern int profile_plot;
// Panel properties the last model derived.
extern float surface_density, bending_stiffness, critical_freq;
extern float bending_stiffness_1, bending_stiffness_2, critical_freq_1, critical_freq_2;
// Corners of the last Sharp design curve (TL and decimal logarithm of frequency).
extern float tl_point_a, tl_point_b, tl_point_c, tl_point_d;
extern float lg_point_a, lg_point_b, lg_point_c, lg_point_d;

// ---- calculator 1 -------------------------------------------------------------------------
void get_all_sinpanel();
void partition_iso_sharp();
void partition_iso_dave();
void partition_iso_en12354();
void partition_ortho_sharp();
void partition_ortho_korlat();
void iso_sdim();
void iso_ddim();
void ortho_sdim();
void ortho_hdim();
void Composite_TL_dimmed();
int savefile();
int openfile();
void export_to_excel_PARTITION();

// ---- ratings of the part-4 curves (res_third, res_oct -> cur_stc ... cur_oitc) -----------
void stc_calculation();
void stc_oct_calculation();
void stc_rw_calculation(int range);
void stc_rw_oct_calculation(int range);
void oitc_calculation();
void oitc_oct_calculation();

// ---- shared by the models of every calculator ------------------------------------------
// "Unreasonable Input" with the reason; the run then draws and records nothing.
void refuse_input(const std::string &why);
// A method button's left click: shows the method's picture in `picture_control` of the
// calculator panel, makes the method current and sets up its controls (no run); the results
// shown until the next Run are those of the method before.
int choose_method(int event, int picture_control, const char *picture, int method, void (*set_up)());
// The results panel (calculators 1 to 3) rates what the last Run computed. A control that
// changes what a Run would compute, without running, leaves it rating another wall:
// `results_outdated` dims its octave values and ratings and says so in its title until a
// model computes again and calls `results_current`.
void results_outdated();
void results_current();
// A material-name control's double or right click: opens the material list for `caller`.
int open_material_list(int event, int caller);
// The callbacks that have nothing to do.
int no_action(int panel, int control, int event, void *data, int data1, int data2);
// Empties a report text box and appends lines to it.
void clear_report(int panel, int control);
void report(int panel, int control, const char *format, double value, const char *unit);

// Registers every callback and calculator entry of the subsystem (once, from main).
void register_partitions();
