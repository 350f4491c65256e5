#pragma once

// Calculator 23 (sound power) and calculator 26 (Rayleigh integral).

// Rule of correction term 1 of the near-field method on panel 77 (1 to 3), kept for the
// program's life.
extern int nearfield_method;
// The measurement points of the averaging method as last read.
extern int point_count;
extern float point_spl[30];

void power_re_sub();
void power_re_abs();
void power_free();
void power_f_ref();
void power_f_sub();
void power_f_2surface();
void power_nearfield();
void power_v();
void power_ave();
void power_si();
void power_lab_oct();
void power_field_oct();
void power_nearfield_oct();
void power_v_oct();

int savefile_power();
int openfile_power();
void export_to_excel_SOUNDPOWER();

void register_soundpower();
void register_soundpower_files();

// Calculator 26: results of the last run, kept for the report.
extern float element_oct_lw[10][7];
extern float total_oct_lw[7];

void rayleigh_integral();
void splest_overall_rayleigh(const float *levels, float &lin, float &a);
int savefile_rayleigh();
int openfile_rayleigh();
void output_rayleigh_from_qex();
void register_rayleigh();
