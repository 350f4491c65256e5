#pragma once

// Calculator 96, "SEA input data - ": the statistical energy analysis front end. Page 1
// (panel 116, `calculator_panel`) holds the subsystems, page 3 (panel 117,
// `barrier_panel`) the beam sections, page 4 (panel 118, `detail_panel`) the junctions and
// page 5 (panel 119, `result_panel`) the run of `powerflow` and its results. The model
// itself lives in the shell's records (`sea_type`, `sea_data`, `sea_junction_tables`).

#include "app/sea/core/sea_files.h"

#include <string>

// ---- module data -----------------------------------------------------------------------------
extern float sea_frequency;           // analysis frequency (Hz), page-1 control 11
extern float sea_medium_density;      // surrounding fluid (kg/m^3), control 10
extern float sea_medium_sound_speed;  // surrounding fluid (m/s), control 9
extern int sea_n_subsystems;          // control 14
extern std::string sea_cur_labels[24];  // labels of data lines 6 to 29 for the type shown
extern float beam_section_input[9][4];
extern float beam_section_output[9][5];
// Page 5: the first 20 error lines, the listed subsystems and the full labels of the data
// lines of the subsystem chosen.
extern std::string sea_subsystem_errors[20], sea_junction_errors[20];
extern int sea_result_subsystem[50], sea_result_type[50];
extern std::string sea_item_text[100];

// Whether the last writing of "powerflow.inp" and of "powerflowcoupl.inp" succeeded: the
// solver is not started on older copies.
extern bool sea_subsystem_file_written, sea_junction_file_written;

// The exchange files in the working directory.
extern const char* const kSubsystemFile;  // "powerflow.inp"
extern const char* const kJunctionFile;   // "powerflowcoupl.inp"
extern const char* const kOptionsFile;    // "SEApage5.INP"
extern const char* const kTorsionInput;   // "powerflow_torsion.inp"
extern const char* const kTorsionOutput;  // "powerflow_torsion.out"

// ---- page 1 ---------------------------------------------------------------------------------
void SEApage_1_run();
void read_inp_SEApage1();
void number_SEAPAGE1_subsystem();
void display_SEAPAGE1_subsystem();
void input_SEAPAGE1_subsystem();
void type_SEAPAGE1_subsystem_new_entry();
void type_SEAPAGE1_subsystem();
void copy_subsystem_properties();
void config_SEAPAGE1_subsystem_type();
void type_SEAPAGE1_subsystem_common();

// ---- page 3 ---------------------------------------------------------------------------------
void display_SEA_page3_input();
void display_SEA_page3_output();
void torsion_constnt_cal();
// Reads the 36 dimension controls into `beam_section_input`.
void read_SEA_page3_input();
// The initial sections and their results, shown when the calculator opens.
void sea_page3_initial_input();
void sea_page3_initial_output();

// ---- page 4 ---------------------------------------------------------------------------------
void SEApage_4_run();
void read_inp_SEApage4();
void number_SEAPAGE4_juction();
void display_SEAPAGE4_juction();
void input_SEAPAGE4_juction();
void copy_junction_properties();

// ---- page 5 ---------------------------------------------------------------------------------
// Writes "SEApage5.INP"; false when it could not be written.
bool save_SEAPAGE5();
void SEApage_5_run();
void display_SEA_P5_Subsystem();
void SEA_P5_Junction_display_more();
void display_SEA_page5_output();
void display_SEAsystem_contents();
// Page 5 as it is before any run.
void sea_page5_initial();

// ---- pages, run and files --------------------------------------------------------------------
void Seapage_1();
void Seapage_4();
void Seapage_5();
// The Run of calculator 96, by `sea_page`.
void sea_run();
int openfile_seapage_14();
int savefile_seapage_14();

// Registers the callbacks, the shell hooks and calculator 96's registry row.
void register_sea();
void register_sea_page1();
void register_sea_page3();
void register_sea_page4();
void register_sea_page5();

// ---- helpers shared by the pages ----------------------------------------------------------------
namespace sea_io {
// Writes `text` to `name` in the working directory through a temporary file; shows "Error"
// naming the file and returns false when it cannot be written.
bool write_exchange_file(const char* name, const std::string& text);
// Reads a whole file of the working directory, whatever the case of its name; false when
// there is none or it cannot be read.
bool read_exchange_file(const char* name, std::string& text);
// Removes the file, whatever the case of its name.
void remove_exchange_file(const char* name);
// Starts functions/<program> and waits; "" when it ran and ended with status 0, else why
// not (with the program's own message when it gave one).
std::string run_program(const char* program);
float real(int panel, int control);
int integer(int panel, int control);
}  // namespace sea_io
