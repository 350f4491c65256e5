// Start-up, the settings file, window layouts and exit.
#include "app/shell/catalogue.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

void register_navigation();
void register_constants();
void register_help();
void register_converter();
void register_clipboard();
void register_run();
void Constants_show_record();
void refresh_viscosity();
void Open_recent_file(int index);
extern const char* const large_font_advice;

namespace {

// The design geometry (800 x 600 reference) of every panel fitted by resize_sub_panel,
// so that a new size of the main window fits them all again.
struct Geometry {
    int top, left, height, width;
};
std::map<int, Geometry> design_geometry;

void relayout_panels();

// Set by the first exit request of a run: the window's close box, File Exit and a
// termination signal may all arrive while the loop ends, and the settings are written once.
bool ending = false;

void tick(int item, int on) { ui::set_menu_attr(menu_bar, item, ui::MenuAttr::Checked, on); }

void place_main(int top, int left, int height, int width) {
    ui::set_panel_attr(main_panel, ui::PanelAttr::Top, top);
    ui::set_panel_attr(main_panel, ui::PanelAttr::Left, left);
    ui::set_panel_attr(main_panel, ui::PanelAttr::Height, height);
    ui::set_panel_attr(main_panel, ui::PanelAttr::Width, width);
}

void apply_layout(int mode) {
    display_mode = mode;
    if (mode == 1) {
        tick(38, 1);
        tick(37, 0);
        layout_height = 738;
        layout_width = 1024;
        place_main(25, 0, 713, 1024);
    } else {
        tick(38, 0);
        tick(37, 1);
        layout_height = 600;
        layout_width = 800;
        place_main(30, 0, 600, 800);
    }
    relayout_panels();
}

void initilization() {
    ui::view().screen_size(layout_height, layout_width);
    char cwd[4096];
    program_dir = getcwd(cwd, sizeof cwd) ? cwd : project_dir;
    for (char& c : program_dir)
        if (c == '\\') c = '/';
    help_command = program_dir + "/help/";
    popup_dir = project_dir + "/projects";
    for (auto& r : recent_files) r = "Untitled_New";
    Constants_show_record();
    refresh_viscosity();
}

// Removes only a line end: a short or unterminated last line keeps all its characters.
std::string strip_line_end(std::string s) {
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
    return s;
}

bool calculator_in_part(int calculator, int part) {
    const CatalogueRow* r = catalogue_row(calculator);
    return r && r->part == part;
}

struct Settings {
    int part = 0, calculator = 0, method = 0, help = 3, mode = -1, large = 0;
    std::string recent[4];
    // The main window as the user left it (line 7, after the line that ends the six of the
    // first version; a file without it starts in the layout as before): 0 x 0 when unknown.
    int top = 0, left = 0, height = 0, width = 0;
};

// Reads the settings file; false when it is missing or does not describe a calculator
// that can be opened (the caller then starts as on a first start).
bool read_settings(Settings& s) {
    std::ifstream f(settings_path);
    if (!f) return false;
    std::string line;
    if (!std::getline(f, line)) return false;
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %d", &s.part, &s.calculator, &s.method, &s.help, &s.mode,
                    &s.large) != 6)
        return false;
    for (auto& r : s.recent) {
        if (!std::getline(f, line)) line = "Untitled_New";
        r = strip_line_end(line).substr(0, 255);
        if (r.empty()) r = "Untitled_New";
    }
    if (std::getline(f, line) && std::getline(f, line)) {
        int t = 0, l = 0, h = 0, w = 0;
        if (std::sscanf(line.c_str(), "%d %d %d %d", &t, &l, &h, &w) == 4 && h >= 200 && w >= 300 && h <= 20000 &&
            w <= 20000 && t >= 0 && l >= 0 && t <= 20000 && l <= 20000) {
            s.top = t, s.left = l, s.height = h, s.width = w;
        }
    }
    if (s.part < 1 || s.part > 9 || !calculator_in_part(s.calculator, s.part)) return false;
    int max_method = s.calculator == 1 ? 5 : s.calculator == 2 ? 3 : 5;
    if (s.method < 1 || s.method > max_method) return false;
    if (s.large != 0 && s.large != 1) s.large = 0;
    if (s.mode != 1 && s.mode != -1) s.mode = -1;
    return true;
}

// Exit by the close box or File, Exit: inputs not saved are first offered for saving.
// The view reports the desktop session ending (a termination signal) as a close with
// data 1: there is no one to answer then, and the program ends at once.
int Pnl_main(int panel, int event, void*, int session_ends, int) {
    if (event == ui::EVENT_GOT_FOCUS) ui::set_active_panel(main_panel);
    if (event == ui::EVENT_CLOSE && (session_ends == 1 || may_close_inputs())) exit_qex(0);
    if (event == ui::EVENT_PANEL_SIZE) {
        int h = 0, w = 0;
        ui::get_panel_attr(panel, ui::PanelAttr::Height, h);
        ui::get_panel_attr(panel, ui::PanelAttr::Width, w);
        large_screen = w > 1024 ? 1 : 0;
        relayout_panels();
    }
    return 0;
}

int OkCallback(int panel, int, int event, void*, int, int) {
    if (event == ui::EVENT_LEFT_CLICK) ui::hide_panel(panel);
    return 0;
}

int Pnl_hide_on_lost_focus(int panel, int event, void*, int, int) {
    if (event == ui::EVENT_LOST_FOCUS) ui::hide_panel(panel);
    return 0;
}

void Windowsdisp800x600(int, int, void*, int) { apply_layout(-1); }
void Windowsdisp1024x768(int, int, void*, int) { apply_layout(1); }
void ExitCallback(int, int, void*, int) {
    if (may_close_inputs()) exit_qex(0);
}

}  // namespace

void register_shell() {
    static bool done = false;
    if (done) return;
    done = true;
    register_navigation();
    register_constants();
    register_help();
    register_converter();
    register_clipboard();
    register_run();
    ui::register_panel_callback("Pnl_main", &Pnl_main);
    ui::register_panel_callback("Pnl_otherp", &Pnl_hide_on_lost_focus);
    ui::register_panel_callback("Pnl_help", &Pnl_hide_on_lost_focus);
    ui::register_ctrl_callback("OkCallback", &OkCallback);
    ui::register_menu_callback("Windowsdisp800x600", &Windowsdisp800x600);
    ui::register_menu_callback("Windowsdisp1024x768", &Windowsdisp1024x768);
    ui::register_menu_callback("ExitCallback", &ExitCallback);
}

namespace {
// Panels keep their geometry relative to the main window whatever its size: fitted
// once more from their design geometry, every panel and control stays within reach
// and the panels use the room of a larger window.
void relayout_panels() {
    for (auto it = design_geometry.begin(); it != design_geometry.end();) {
        if (!ui::panel_exists(it->first)) {
            it = design_geometry.erase(it);
            continue;
        }
        const Geometry g = it->second;
        ui::set_panel_attr(it->first, ui::PanelAttr::Top, g.top);
        ui::set_panel_attr(it->first, ui::PanelAttr::Left, g.left);
        ui::set_panel_attr(it->first, ui::PanelAttr::Height, g.height);
        ui::set_panel_attr(it->first, ui::PanelAttr::Width, g.width);
        resize_sub_panel(it->first);
        it->second = g;  // resize_sub_panel noted the same design again
        ++it;
    }
}
}  // namespace

void resize_sub_panel(int panel) {
    Geometry& design = design_geometry[panel];
    ui::get_panel_attr(panel, ui::PanelAttr::Top, design.top);
    ui::get_panel_attr(panel, ui::PanelAttr::Left, design.left);
    ui::get_panel_attr(panel, ui::PanelAttr::Height, design.height);
    ui::get_panel_attr(panel, ui::PanelAttr::Width, design.width);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Width, main_width);
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, main_height);
    scale_top = static_cast<float>(main_height) / 600.0f;
    scale_left = static_cast<float>(main_width) / 800.0f;
    int top = 0, left = 0, height = 0, width = 0;
    ui::get_panel_attr(panel, ui::PanelAttr::Top, top);
    ui::get_panel_attr(panel, ui::PanelAttr::Left, left);
    ui::set_panel_attr(panel, ui::PanelAttr::Top, static_cast<int>(static_cast<float>(top) * scale_top));
    ui::set_panel_attr(panel, ui::PanelAttr::Left, static_cast<int>(static_cast<float>(left) * scale_left));
    ui::get_panel_attr(panel, ui::PanelAttr::Height, height);
    ui::get_panel_attr(panel, ui::PanelAttr::Width, width);
    ui::set_panel_attr(panel, ui::PanelAttr::Height, static_cast<int>(static_cast<float>(height) * scale_top));
    ui::set_panel_attr(panel, ui::PanelAttr::Width, static_cast<int>(static_cast<float>(width) * scale_left));
}

int qex_start(const std::string& program_directory) {
    ending = false;
    design_geometry.clear();
    project_dir = program_directory;
    if (!project_dir.empty() && chdir(project_dir.c_str()) != 0) {
        ui::stdout_print("Cannot enter the program directory " + project_dir + "\n");
    }
    register_modules();
    if (!ui::resource_has_panel(51)) {
        std::string err = ui::load_resource_file("qex6.uir");
        if (!err.empty()) ui::stdout_print(err + "\n");
    }
    main_panel = ui::load_panel(0, 51);
    if (main_panel < 0) return -1;
    menu_bar = ui::get_menu_bar(main_panel);
    about_panel = ui::load_panel(main_panel, 9);
    info_panel = ui::load_panel(main_panel, 38);
    constants_panel = ui::load_panel(main_panel, 58);
    resize_sub_panel(constants_panel);
    converter_panel = ui::load_panel(main_panel, 20);
    resize_sub_panel(converter_panel);

    large_font = ui::view().dialog_font_height() >= 14 ? 1 : 0;
    if (large_font == 1) {
        ui::view().screen_size(layout_height, layout_width);
        if (layout_height < 700)
            ui::message_popup("Warning", "QEX looks best with the desktop's default font size. With a large font, "
                                         "the screen resolution must be no smaller than 1024x768");
        place_main(20, 0, layout_height - 20, layout_width);
    }

    initilization();
    // The characteristic impedance agrees with the density and sound speed of the record
    // at every start, not at the first only: the same inputs give the same results
    // whether or not a settings file was there.
    ambient.rho_c = ambient.rho_air * ambient.c_air;

    Settings s;
    if (read_settings(s)) {
        cur_part = s.part;
        cur_calculator = s.calculator;
        cur_sub_method = s.method;
        help_variant = s.help;
        display_mode = s.mode;
        large_screen = s.large;
        for (int i = 0; i < 4; ++i) recent_files[i] = s.recent[i];
        newpart(cur_part);
        apply_layout(1);
        if (large_screen == 1) {
            tick(37, 0);
            tick(38, 0);
            ui::view().screen_size(layout_height, layout_width);
            place_main(25, 0, layout_height - 25, layout_width);
            relayout_panels();
        }
        // The size the user gave the window last time, as far as the screen has room for it.
        if (s.height > 0) {
            int screen_h = 0, screen_w = 0;
            ui::view().screen_size(screen_h, screen_w);
            int h = std::min(s.height, screen_h - std::min(s.top, screen_h / 2));
            int w = std::min(s.width, screen_w - std::min(s.left, screen_w / 2));
            if (h >= 200 && w >= 300) {
                place_main(std::min(s.top, screen_h / 2), std::min(s.left, screen_w / 2), h, w);
                tick(38, h == 713 && w == 1024 ? 1 : 0);
                tick(37, h == 600 && w == 800 ? 1 : 0);
                large_screen = w > 1024 ? 1 : 0;
                relayout_panels();
            }
        }
        ui::display_panel(main_panel);
    } else {
        cur_part = 4;
        cur_calculator = 1;
        newpart(4);
        ui::set_cursor_color(result_panel, 13, 1, ui::TRANSPARENT);
        apply_layout(1);
        // A screen larger than the layout: the window takes the screen below a 25-pixel top
        // margin, as the large-screen setting does, so that wide panels (the composite wall's
        // eight octave columns) have their room.
        int screen_h = 0, screen_w = 0;
        ui::view().screen_size(screen_h, screen_w);
        if (screen_w > 1024 && screen_h - 25 > 713) {
            tick(37, 0);
            tick(38, 0);
            layout_height = screen_h;
            layout_width = screen_w;
            place_main(25, 0, screen_h - 25, screen_w);
            large_screen = 1;
            relayout_panels();
        }
        ui::display_panel(main_panel);
        ui::display_panel(info_panel);
        ui::reset_text_box(info_panel, 3, large_font_advice);
    }
    rebuild_recent_items();
    return 0;
}

int qex_main(const std::string& program_directory) {
    if (qex_start(program_directory) < 0) return -1;
    ui::run_user_interface();
    return 0;
}

void exit_qex(int flag) {
    if (ending) return;
    ending = true;
    // Written beside the old file and renamed over it, so a failure never leaves half a file.
    std::string tmp = std::string(settings_path) + ".tmp";
    if (FILE* f = std::fopen(tmp.c_str(), "w")) {
        bool ok = std::fprintf(f, "%d\t%d\t%d\t%d\t%d\t%d\n", cur_part, cur_calculator, cur_sub_method, help_variant,
                               display_mode, large_screen) > 0;
        for (auto& r : recent_files) ok = ok && std::fprintf(f, "%s\n", r.c_str()) >= 0;
        ok = ok && std::fprintf(f, "%d\n", flag) > 0;
        int top = 0, left = 0, height = 0, width = 0;
        ui::get_panel_attr(main_panel, ui::PanelAttr::Top, top);
        ui::get_panel_attr(main_panel, ui::PanelAttr::Left, left);
        ui::get_panel_attr(main_panel, ui::PanelAttr::Height, height);
        ui::get_panel_attr(main_panel, ui::PanelAttr::Width, width);
        ok = ok && std::fprintf(f, "%d\t%d\t%d\t%d\n", top, left, height, width) > 0;
        ok = (std::fclose(f) == 0) && ok;
        if (!ok || std::rename(tmp.c_str(), settings_path) != 0) std::remove(tmp.c_str());
    }
    ui::quit_user_interface(0);
}
