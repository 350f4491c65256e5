/*
 * Defines the state the shell shares: panel handles, the current part and calculator, layout
 * figures, the last results and the settings used when curves are drawn. Other shell code reads
 * and writes these globals directly, so a change made by one callback is seen by the next. A panel
 * handle of 0 means there is no such panel. shell_reset repeats many of the start values given
 * here, so changing one of those means changing it in both places.
 */
#include "app/shell/shell.h"

int main_panel = 0, menu_bar = 0, about_panel = 0, info_panel = 0, constants_panel = 0, converter_panel = 0;
int part_panel = 0, calculator_panel = 0, result_panel = 0, detail_panel = 0, dialog_panel = 0, extra_panel = 0,
    barrier_panel = 0, text_output_panel = 0, zoom_panel = 0, material_panel = 0, ground_panel = 0;
int sub_panel_1 = 0, sub_panel_2 = 0, sub_panel_3 = 0, sub_panel_4 = 0, sub_panel_5 = 0, sub_panel_6 = 0;

int cur_part = 0, cur_calculator = 1, cur_sub_method = 1, sea_page = 91, opened_from_file = 0;
int debug_print = -1, list_caller = 0;
char report_line[200] = {};
int report_lines = 0;
std::string part_title, calculator_title, window_title, file_path = "Untitled New";

int display_mode = -1, large_screen = 0, large_font = 0, help_variant = 3;
int layout_height = 0, layout_width = 0, main_height = 0, main_width = 0;
float scale_top = 0, scale_left = 0;

Ambient ambient;

float res_oct[11] = {};
float res_third[28] = {};
float cur_stc = 0, cur_rw = 0, cur_c = 0, cur_ctr = 0, cur_oitc = 0;

int plot_color = 0xFF0000, overlap = 0, cursor_on = 0, color_index = 0;
// Indexed by the value of a colour ring, 0 to 5. Entry 0 equals the start value of `plot_color`,
// and shell_reset relies on that when it restores the colour.
const int palette[6] = {0xFF0000, 0x00FF00, 0x0000FF, 0x000000, 0xFF00FF, 0xFFFF00};

std::string project_dir, program_dir, popup_dir, help_command;
std::string recent_files[4] = {"Untitled_New", "Untitled_New", "Untitled_New", "Untitled_New"};
int recent_items[4] = {10, 11, 12, 13};
const char* const settings_path = "pictures//part.ico";

ShellHooks shell_hooks;

// Puts handles, selection, layout and drawing settings back to their start values. The handles are
// just set to 0; no panel is discarded here. The result arrays and ratings, the report line, the
// directories, `help_command` and `shell_hooks` keep what they hold.
void shell_reset() {
    main_panel = menu_bar = about_panel = info_panel = constants_panel = converter_panel = 0;
    part_panel = calculator_panel = result_panel = detail_panel = dialog_panel = extra_panel = 0;
    barrier_panel = text_output_panel = zoom_panel = material_panel = ground_panel = 0;
    sub_panel_1 = sub_panel_2 = sub_panel_3 = sub_panel_4 = sub_panel_5 = sub_panel_6 = 0;
    cur_part = 0;
    cur_calculator = 1;
    cur_sub_method = 1;
    sea_page = 91;
    opened_from_file = 0;
    debug_print = -1;
    list_caller = 0;
    part_title.clear();
    calculator_title.clear();
    window_title.clear();
    file_path = "Untitled New";
    display_mode = -1;
    large_screen = large_font = 0;
    help_variant = 3;
    layout_height = layout_width = main_height = main_width = 0;
    scale_top = scale_left = 0;
    ambient = Ambient{};
    plot_color = palette[0];
    overlap = cursor_on = color_index = 0;
    for (auto& r : recent_files) r = "Untitled_New";
    recent_items[0] = 10;
    recent_items[1] = 11;
    recent_items[2] = 12;
    recent_items[3] = 13;
}
