#pragma once

// Calculator 13, "Fundamentals - ": level conversions and dB arithmetic on panel 14
// (in `calculator_panel`), speeds, wavelength and wave quantities on the same panel,
// band tables, modulation and Doppler on its child page 122 (in `sub_panel_1`).

// Group-difference state, shared with the calculator's project-file section.
extern int nr_count_a;
extern int nr_count_b;
extern float nr_levels_a[10];
extern float nr_levels_b[10];

// Compute routines: read their inputs from the panels, write the results back.
void basic_nr();
void basic_gas();
void basic_liquid();
void basic_solid();
void wave_property_calc();
void fill_the_table_1_2();
void Modulation_calculation_Lmax_sub();
void doppler_calculation_sub();

// Control callbacks.
int Spl_db(int panel, int control, int event, void* data, int data1, int data2);
int Spl_pa(int panel, int control, int event, void* data, int data1, int data2);
int Pwl_db(int panel, int control, int event, void* data, int data1, int data2);
int Pwl_watt(int panel, int control, int event, void* data, int data1, int data2);
int Sil_db(int panel, int control, int event, void* data, int data1, int data2);
int Sil_watt(int panel, int control, int event, void* data, int data1, int data2);
int Spl_s1(int panel, int control, int event, void* data, int data1, int data2);
int Spl_s2(int panel, int control, int event, void* data, int data1, int data2);
int Spl_s1_in(int panel, int control, int event, void* data, int data1, int data2);
int Spl_s2_in(int panel, int control, int event, void* data, int data1, int data2);
int Spl_p1_in(int panel, int control, int event, void* data, int data1, int data2);
int Spl_p2_in(int panel, int control, int event, void* data, int data1, int data2);
int Basic_nr(int panel, int control, int event, void* data, int data1, int data2);
int Basic_gama(int panel, int control, int event, void* data, int data1, int data2);
int Basic_l(int panel, int control, int event, void* data, int data1, int data2);
int Basic_s(int panel, int control, int event, void* data, int data1, int data2);
int Basic_wavelength(int panel, int control, int event, void* data, int data1, int data2);
int Basic_wavelength_lmd(int panel, int control, int event, void* data, int data1, int data2);
int Wave_properties(int panel, int control, int event, void* data, int data1, int data2);
int Bandwidth_display(int panel, int control, int event, void* data, int data1, int data2);
int Modulation_calculation_Lmax(int panel, int control, int event, void* data, int data1, int data2);
int Modulation_calculation_Rmm(int panel, int control, int event, void* data, int data1, int data2);
int Modulation_calculation_miu(int panel, int control, int event, void* data, int data1, int data2);
int Doppler_calculation(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm1_units(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm1_add(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm1_com(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm1_speed(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm1_wave_length(int panel, int control, int event, void* data, int data1, int data2);
int Qex_m1_sm1_wave_props(int panel, int control, int event, void* data, int data1, int data2);

// Registers the callbacks above by name and calculator 13's run entry.
void register_fundamentals_basic();
