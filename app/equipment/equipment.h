#pragma once

// Calculator 71, "Sound Power and SPL Estimation - ": one panel (resource 28, held in
// `calculator_panel`) whose equipment-type ring (78) chooses one of 24 equipment types.
// Each type N has a set-up (lays the panel out) and a computation (reads the inputs,
// fills up to six result rows of nine octaves and plots the chosen row).

// ---- module state ---------------------------------------------------------------------
extern int est_type;         // ring 78 as last dispatched, 0 to 23
extern int est_subtype;      // ring 67 as the running type last read it
extern int est_rebuilding;   // 1 while Equipment_setup lays the panel out again
extern int est_loading;      // 1 while a project section is being applied
extern int est_choice;       // 100 x type + kind of the running computation
extern int est_prev_choice;  // the choice a type last laid its controls out for; 99999 none
extern int m7_relayout;      // the main window's height differs from the layout height
extern const int m7_layout_height;
extern float est_oct_a[9];   // A-weighted octave bands of the last octave type
extern int flag_for_material_input_est_pipe_flow;

// ---- frame ----------------------------------------------------------------------------------
// Runs the type of ring 78; with reset = 1 first empties the panel and lays it out.
void equipment_setup(int reset);
// Returns panel 28 to the empty two-row layout.
void invisible_all_module7();
// The chosen result row, 1 to 6 (the last radio button on, 1 when none is).
int spl_draw_which();

// ---- callbacks (panel, control, event, data, two event words; all return 0) -----------------
int Power_estimate(int panel, int control, int event, void* data, int data1, int data2);
int Equipment_setup(int panel, int control, int event, void* data, int data1, int data2);
int Sub_type_select(int panel, int control, int event, void* data, int data1, int data2);
int Spl_est_draw1(int panel, int control, int event, void* data, int data1, int data2);
int Spl_est_draw2(int panel, int control, int event, void* data, int data1, int data2);
int Spl_est_draw3(int panel, int control, int event, void* data, int data1, int data2);
int Spl_est_draw4(int panel, int control, int event, void* data, int data1, int data2);
int Spl_est_draw5(int panel, int control, int event, void* data, int data1, int data2);
int Spl_est_draw6(int panel, int control, int event, void* data, int data1, int data2);
int Help_m7(int panel, int control, int event, void* data, int data1, int data2);
int Help_m7_under(int panel, int control, int event, void* data, int data1, int data2);
int Help_m7_output(int panel, int control, int event, void* data, int data1, int data2);
int Display_const_inf(int panel, int control, int event, void* data, int data1, int data2);

// ---- the types ------------------------------------------------------------------------------
void setup_spl_est0();
void cal_spl_est0();
void setup_spl_est1();
void cal_spl_est1();
void setup_spl_est2();
void cal_spl_est2();
void setup_spl_est3();
void cal_spl_est3();
void setup_spl_est4();
void cal_spl_est4();
void setup_spl_est5();
void cal_spl_est5();
void setup_spl_est10();
void cal_spl_est10();
void setup_spl_est11();
void cal_spl_est11();
void setup_spl_est12();
void cal_spl_est12();
void setup_spl_est14();
void cal_spl_est14();
void setup_spl_est15();
void cal_spl_est15();
void setup_spl_est16();
void cal_spl_est16();
void setup_spl_est17();
void cal_spl_est17();
void setup_spl_est6();
void cal_spl_est6();
void setup_spl_est7();
void cal_spl_est7();
void setup_spl_est8();
void cal_spl_est8();
void setup_spl_est20();
void cal_spl_est20();
void setup_spl_est23();
void cal_spl_est23();
void setup_spl_est9();
void cal_spl_est9();
void setup_spl_est13();
void cal_spl_est13();
void setup_spl_est18();
void cal_spl_est18();
void setup_spl_est19();
void cal_spl_est19();
void setup_spl_est21();
void cal_spl_est21();
void setup_spl_est22();
void cal_spl_est22();

// ---- the fuel valve of the furnace types and the polynomial valve spectrum -------------------
// Scratch spectra of the calculator: octaves 31.5 Hz to 8 kHz in noise_oct[0..8], one-third
// octaves 25 Hz to 10 kHz in noise_third[1..27].
extern float noise_oct[10];
extern float noise_third[31];
// Fills noise_third[1..27] with the valve spectrum peaking near fp whose bands add up to l.
void correction_for_spectrum_valve(float fp, float l);
// The fuel valve's internal sound power from the valve controls: its octaves in noise_oct,
// its one-third octaves in noise_third, and their overall level as the result. NaN when an
// input leaves the valve without a value (the message has been shown).
float valve_gas_cal();

// ---- files ---------------------------------------------------------------------------------
int savefile_spl();
int openfile_spl();
void export_to_excel_SPL_EST();

// Registers the callbacks, the set-up hook and the calculator entry of calculator 71.
void register_equipment();
// Back to the state of a program that has not opened calculator 71 (tests).
void equipment_reset();
