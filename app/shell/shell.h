// Shell state shared by every subsystem: panel slots, the open part and calculator,
// the ambient record and the shell operations other modules call.
#pragma once

#include <string>

// ---- panel slots (handles; a slot holds a panel only while its calculator is open) --
extern int main_panel, menu_bar, about_panel, info_panel, constants_panel, converter_panel;
extern int part_panel, calculator_panel, result_panel, detail_panel, dialog_panel, extra_panel,
    barrier_panel, text_output_panel, zoom_panel, material_panel, ground_panel;
extern int sub_panel_1, sub_panel_2, sub_panel_3, sub_panel_4, sub_panel_5, sub_panel_6;

// ---- navigation --------------------------------------------------------------------
extern int cur_part, cur_calculator, cur_sub_method, sea_page, opened_from_file;
extern int debug_print, list_caller;
// One line of a text-box report and the line count of the box it goes into.
extern char report_line[200];
extern int report_lines;
extern std::string part_title, calculator_title, window_title, file_path;

// ---- window layout ------------------------------------------------------------------
extern int display_mode, large_screen, large_font, help_variant;
extern int layout_height, layout_width, main_height, main_width;
extern float scale_top, scale_left;

// ---- ambient conditions -------------------------------------------------------------
struct Ambient {
    int n_angle_steps = 100;
    int n_freq_per_band = 5;
    int n_refl_points = 20;
    float c_air = 342.9f;
    float rho_c = 415.0f;
    float rho_air = 1.206f;
    float gamma_air = 1.4f;
    float mu_air = 1.84e-5f;
    float mu0_air = 1.827e-5f;
    float temp_c = 20.0f;
    float rel_humidity = 25.0f;
    float pressure_pa = 101325.0f;
    float molar_mass = 0.029f;
};
extern Ambient ambient;

// ---- results of the calculation that ran last ------------------------------------
extern float res_oct[11];
// Bands 0 to 26; entry 27 holds the panel absorber's extra frequency (band loops stop at 27).
extern float res_third[28];
extern float cur_stc, cur_rw, cur_c, cur_ctr, cur_oitc;

// ---- shell operations ---------------------------------------------------------------
void newpart(int part);
void quitpart(int part);
void newpanel(int calculator);
void quitpanel(int calculator);
void run_qex();
void resize_sub_panel(int panel);
void cal_constant();
// Air temperature (degrees C), relative humidity (%) and static pressure (Pa) that a
// calculator's own inputs give: into the ambient record and the constants panel, then
// the derived constants.
void set_air_conditions(float temp_c, float rel_humidity, float pressure_pa);
// Molar mass (kg/mol) and ratio of specific heats of row 1 to 39 of the gas table (the
// constants panel's gas list); false for any other row.
bool gas_row(int row, float& molar_mass, float& gamma);
// The same with the reference viscosity (Pa s) and the Sutherland constant of the row.
bool gas_row(int row, float& molar_mass, float& gamma, float& mu0, float& sutherland);
void Transfer_const_data();
// Which ambient conditions are in force (the record) and who set them: on the constants
// panel, and in the window title while a calculator's own inputs set them.
void show_ambient_in_force();
// The window title's note while a calculator set the ambient conditions ("" otherwise).
std::string ambient_note();
// The constants panel set the record (a project opened): the title's note goes.
void ambient_set_by_panel();
void initialization();
void dim_menu_edit();
void undim_menu_edit();
void exit_qex(int flag);

// Registers the shell's own callbacks and catalogue; called once from main.
void register_shell();

// ---- graph-tool state of the open calculator ------------------------------------
extern int plot_color, overlap, cursor_on, color_index;
extern const int palette[6];
void read_cursor();

// ---- start-up (the program's main calls these) ------------------------------------
extern std::string project_dir, program_dir, popup_dir, help_command;
extern std::string recent_files[4];
extern int recent_items[4];
// Steps of start-up up to the event loop; returns -1 when the main panel cannot be loaded.
int qex_start(const std::string& program_directory);
// start-up, event loop, and 0 when it ends (or -1)
int qex_main(const std::string& program_directory);
// Where the settings file lives, relative to the working directory.
extern const char* const settings_path;

// Set-up hooks of other subsystems, called by name from newpanel and initialization;
// each module sets the ones it provides.
struct ShellHooks {
    void (*load_all_material)() = nullptr;
    void (*iso_sdim)() = nullptr;
    void (*iso_ddim)() = nullptr;
    void (*ortho_sdim)() = nullptr;
    void (*ortho_hdim)() = nullptr;
    void (*dw_sharp_dim)() = nullptr;
    void (*dw_davy_dim)() = nullptr;
    void (*dw_en12354_dim)() = nullptr;
    void (*IIC_calculator)() = nullptr;
    void (*equipment_setup)(int) = nullptr;
    void (*number_element_4Pole)() = nullptr;
    void (*number_SEAPAGE1_subsystem)() = nullptr;
    void (*display_SEAPAGE1_subsystem)() = nullptr;
    void (*display_SEA_page3_input)() = nullptr;
    void (*display_SEA_page3_output)() = nullptr;
    void (*number_SEAPAGE4_juction)() = nullptr;
    void (*input_SEAPAGE1_subsystem)() = nullptr;
};
extern ShellHooks shell_hooks;

// Registers the callbacks and calculator entries of every module (once); defined where the
// program is put together (app/modules.cpp), so that the shell includes no calculator.
void register_modules();
// Returns the shell's state to that of a program that has not started (tests).
void shell_reset();
