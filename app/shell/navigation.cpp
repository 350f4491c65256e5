// Opening and closing parts and calculators.
#include "app/shell/catalogue.h"
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <ctime>
#include <string>

namespace {

// Joins the calculator's title and file_path, so newpanel must have set both before the call; with
// an older calculator_title the window would name the calculator just closed.
void set_window_title() {
    window_title = calculator_title + file_path;
    ui::set_panel_attr(main_panel, ui::PanelAttr::Title, window_title);
}

// A negative top leaves the panel where it was loaded, and left is then ignored. The move comes
// before resize_sub_panel, so the scaling starts from the unscaled position given here.
void place_and_scale(int panel, int top, int left) {
    if (top >= 0) {
        ui::set_panel_attr(panel, ui::PanelAttr::Top, top);
        ui::set_panel_attr(panel, ui::PanelAttr::Left, left);
    }
    resize_sub_panel(panel);
}

// Calculators 1 to 3 share this results panel. newpart and tab load it and quitpart and tab
// discard it, while quitpanel passes it over, so it survives a change among those three.
int load_results_123() {
    result_panel = ui::load_panel(main_panel, 123);
    place_and_scale(result_panel, 90, 10);
    ui::display_panel(result_panel);
    return result_panel;
}

void append_date_line() {
    // Only the single panel's control 20 is its report box (the double wall's is a thickness).
    ui::Kind kind;
    // The kind is looked at after control_kind has succeeded, since it holds nothing before that.
    if (ui::control_kind(calculator_panel, 20, kind) < 0 || kind != ui::Kind::TextBox) return;
    std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    char line[64];
    // tm_mon counts from 0 and tm_year from 1900: 5 March 2024 is held as 5, 2 and 124 and prints
    // as 5/3/2024.
    std::snprintf(line, sizeof line, "%d/%d/%d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
    int report_lines = 0;
    ui::num_text_lines(calculator_panel, 20, report_lines);
    // The number of lines already there serves as the insert position, which puts the date after
    // the existing report.
    ui::insert_text_line(calculator_panel, 20, report_lines, line);
}

// Replaces the whole list, so a second call on the same control leaves none of the first call's
// items. The number beside each label is the item's value, which need not match its position.
void fill_list(int panel, int control, std::initializer_list<std::pair<const char*, int>> items) {
    ui::clear_items(panel, control);
    for (auto& [label, value] : items) {
        std::string list_label = label;
        ui::insert_item(panel, control, -1, list_label, value);
    }
}

// Value 2 is left out of control 47 here because newpanel gives it to "ISO 9613-2" for calculator
// 83; "Kurze and Anderson" is the third item but has value 3.
void fill_barrier_lists() {
    fill_list(barrier_panel, 47, {{"Maekawa", 0}, {"Menounou", 1}, {"Kurze and Anderson", 3}});
    fill_list(barrier_panel, 41, {{"Plane wave", 0}, {"Cylindrical wave", 1}, {"Spherical wave", 2}});
    fill_list(barrier_panel, 31, {{"Point", 0}, {"Coherent line", 1}, {"Incoherent line", 2}});
}

// The index of a name becomes its item value in calculator 12's list, for example 2 for the
// churches. Moving an entry changes what a value stands for, and the length 21 is repeated in
// newpanel's loop.
const char* const kRoomTypes[21] = {
    "Lecture rooms, assembly halls, tutorial rooms", "Audio-visual areas", "Churches (250 or less people)",
    "Computer rooms (teaching)", "Computer rooms (working)", "Conference rooms, seminar rooms, tutorial rooms",
    "Corridors and lobbies", "Drama studios", "Libraries (reading)", "Libraries (stack area)",
    "Music studios and concert halls", "Professional and admin. offices", "Design offices, drafting offices",
    "Private offices", "Reception areas", "Hospitals, Doctors surgeries", "Airport terminals", "Restaurants",
    "Hotel bar", "Private house (sleeping)", "Private house (recreation)"};

// One wall model, found by calculator and cur_sub_method. The hook is a pointer to a member of
// ShellHooks, so the function is looked up when the model is shown, not when the table is built.
struct ModelPicture {
    int calculator, method;
    const char* picture;
    void (*ShellHooks::*hook)();
};
// wall_setup in project.cpp keeps the same pictures and hooks in tables of its own, and opening a
// file passes through both, so a new or changed model must be entered in each place.
const ModelPicture kModels[] = {
    {1, 1, "pictures/iso_s.emf", &ShellHooks::iso_sdim},
    {1, 2, "pictures/iso_d.emf", &ShellHooks::iso_ddim},
    {1, 3, "pictures/ortho_s.wmf", &ShellHooks::ortho_sdim},
    {1, 4, "pictures/ortho_h.wmf", &ShellHooks::ortho_hdim},
    {1, 5, "pictures/iso_e.emf", &ShellHooks::iso_ddim},
    {2, 1, "pictures/iso_s.emf", &ShellHooks::dw_sharp_dim},
    {2, 2, "pictures/iso_d.emf", &ShellHooks::dw_davy_dim},
    {2, 3, "pictures/iso_e.bmp", &ShellHooks::dw_en12354_dim},
};

void call(void (*f)()) {
    if (f) f();
}

// Returns false when the wall model is unknown: newpanel then stops before its tail.
bool wall_extras(int calculator) {
    undim_menu_edit();
    call(shell_hooks.load_all_material);
    for (auto& m : kModels)
        if (m.calculator == calculator && m.method == cur_sub_method) {
            // The picture control is number 24 on the panel of calculator 1 and 40 on that of
            // calculator 2.
            ui::display_image_file(calculator_panel, calculator == 1 ? 24 : 40, m.picture);
            call(shell_hooks.*(m.hook));
            return true;
        }
    // Reached when no row matches, for example method 4 with calculator 2, which has methods 1 to
    // 3.
    ui::message_popup("Error", calculator == 1 ? "The file is not the right type (isotropic, orthotropic,...)"
                                               : "The file is not the right type (Sharp, Davy,...)");
    return false;
}

// The cursor and colour controls of one graph. A graph of 0 means there is no cursor to set up,
// and the ring may sit on a different panel from the graph, hence its own slot.
struct GraphTool {
    int part, calculator;
    Slot slot;
    int cursor_switch, graph;
    std::vector<int> readouts;
    int ring;            // colour ring, 0 if none
    Slot ring_slot;
};
// A calculator may have several rows, handled in this order, and the last one read wins. For 51,
// cursor_on ends as the Sub6 switch, while color_index stays that of the first row, as the other
// two have no ring.
const std::vector<GraphTool> kGraphTools = {
    {4, 1, Slot::Result, 22, 13, {10, 9}, 25, Slot::Result},
    {4, 2, Slot::Result, 22, 13, {10, 9}, 25, Slot::Result},
    {4, 3, Slot::Result, 22, 13, {10, 9}, 25, Slot::Result},
    {4, 4, Slot::Result, 17, 13, {10, 9}, 20, Slot::Result},
    {4, 5, Slot::Result, 17, 13, {10, 9}, 20, Slot::Result},
    {4, 6, Slot::Result, 17, 13, {10, 9}, 20, Slot::Result},
    {4, 7, Slot::Result, 17, 13, {10, 9}, 20, Slot::Result},
    {3, 32, Slot::Sub2, 30, 122, {13, 12}, 0, Slot::Calculator},
    {3, 33, Slot::Calculator, 48, 81, {31, 30}, 42, Slot::Calculator},
    {3, 34, Slot::Calculator, 0, 0, {}, 25, Slot::Calculator},
    {3, 35, Slot::Calculator, 0, 0, {}, 73, Slot::Calculator},
    {5, 51, Slot::Calculator, 29, 19, {11, 10}, 23, Slot::Calculator},
    {5, 51, Slot::Zoom, 7, 8, {6, 5}, 0, Slot::Calculator},
    {5, 51, Slot::Sub6, 5, 9, {4, 3}, 0, Slot::Calculator},
    {5, 52, Slot::Calculator, 14, 19, {11, 10}, 23, Slot::Calculator},
    {5, 52, Slot::Zoom, 5, 6, {4, 3}, 0, Slot::Calculator},
    {5, 53, Slot::Calculator, 29, 15, {12, 11}, 23, Slot::Calculator},
    {5, 54, Slot::Calculator, 64, 36, {48, 47}, 59, Slot::Calculator},
    {5, 55, Slot::Calculator, 29, 15, {12, 11}, 23, Slot::Calculator},
    {5, 56, Slot::Calculator, 184, 149, {148, 147}, 182, Slot::Calculator},
    {5, 57, Slot::Calculator, 27, 2, {10, 9}, 21, Slot::Calculator},
    {5, 59, Slot::Sub3, 29, 42, {12, 11}, 22, Slot::Sub3},
    {6, 61, Slot::Calculator, 43, 66, {7, 6, 2}, 28, Slot::Calculator},
    {6, 63, Slot::Calculator, 27, 88, {10, 9}, 21, Slot::Calculator},
    {6, 64, Slot::Calculator, 27, 28, {10, 9}, 21, Slot::Calculator},
    {6, 65, Slot::Calculator, 26, 27, {8, 7}, 14, Slot::Calculator},
    {6, 66, Slot::Calculator, 0, 0, {}, 21, Slot::Calculator},
    {7, 71, Slot::Calculator, 25, 80, {4, 3}, 12, Slot::Calculator},
};

// Brings the shared cursor_on, color_index, plot_color and overlap into line with the controls of
// the panels now loaded. The panels must therefore exist, and cur_part must already be the new
// part.
void graph_tool_state(int calculator) {
    color_index = 0;
    for (auto& g : kGraphTools) {
        if (g.part != cur_part || g.calculator != calculator) continue;
        if (g.graph) {
            int panel = slot_handle(g.slot);
            ui::get_value(panel, g.cursor_switch, cursor_on);
            if (cursor_on == 1) {
                ui::set_cursor_color(panel, g.graph, 1, ui::BLUE);
                for (int r : g.readouts) ui::set_attr(panel, r, ui::Attr::Dimmed, 0);
                read_cursor();
            } else {
                // The cursor is hidden by making it transparent, and its readouts are dimmed to
                // match.
                ui::set_cursor_color(panel, g.graph, 1, ui::TRANSPARENT);
                for (int r : g.readouts) ui::set_attr(panel, r, ui::Attr::Dimmed, 1);
            }
        }
        if (g.ring) ui::get_value(slot_handle(g.ring_slot), g.ring, color_index);
    }
    // Keeps the palette index within 0 to 5: a ring value of 6 falls back to the first colour.
    if (color_index < 0 || color_index > 5) color_index = 0;
    plot_color = palette[color_index];
    // Cleared first, so that a calculator without an overlap switch does not inherit the setting
    // of the one before.
    overlap = 0;
    if (cur_part == 4) {
        if (calculator >= 1 && calculator <= 3) ui::get_value(result_panel, 23, overlap);
        else if (calculator >= 4 && calculator <= 7) ui::get_value(result_panel, 18, overlap);
    } else if (cur_part == 7) {
        if (calculator == 71) ui::get_value(calculator_panel, 10, overlap);
        else if (calculator == 75) ui::get_value(calculator_panel, 5, overlap);
    }
}

// Loads the panels in the order of the row. calculator_panel is read afresh for each entry, so a
// panel that lies inside it must come after the entry that loads it.
void load_catalogue_panels(const CatalogueRow& row) {
    for (auto& pl : row.panels) {
        int parent = pl.in_calculator ? calculator_panel : main_panel;
        int h = ui::load_panel(parent, pl.resource);
        // The handle is stored through the reference that slot_handle returns, which is how
        // graph_tool_state and quitpanel find the panel later.
        slot_handle(pl.slot) = h;
        if (row.calculator == 22 && pl.slot == Slot::Barrier) ui::set_attr(h, 62, ui::Attr::Visible, 1);
        if (pl.scaled) place_and_scale(h, pl.top, pl.left);
        if (pl.shown) ui::display_panel(h);
    }
}

void calculator_71_extras() {
    call(shell_hooks.load_all_material);
    // For a file being opened, run_opened in project.cpp calls equipment_setup with 0 once the
    // inputs have been read, so the fresh set-up with 1 is left out here.
    if (opened_from_file == 1) return;
    // Hidden while it is moved and resized, and displayed again at the end.
    ui::hide_panel(calculator_panel);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Top, 90);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Left, 8);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Height, 500);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Width, 785);
    if (shell_hooks.equipment_setup) shell_hooks.equipment_setup(1);
    // The set-up may have moved the panel; scale its design geometry.
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Top, 90);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Left, 8);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Height, 500);
    ui::set_panel_attr(calculator_panel, ui::PanelAttr::Width, 785);
    resize_sub_panel(calculator_panel);
    ui::display_panel(calculator_panel);
}

}  // namespace

// Marks one tab red and clears the others of the part. A tab number that is not in the part's list
// leaves them all unmarked.
void mark_tabs(int part, int tab) {
    const PartRow* pr = part_row(part);
    if (!pr) return;
    for (int t : pr->tabs) ui::set_attr(part_panel, t, ui::Attr::MarkColor, t == tab ? ui::RED : ui::TRANSPARENT);
}

// Builds the calculator's panels, then sets it up afresh unless a file is being opened. The caller
// must have closed the old panels and set cur_part, cur_calculator and part_title. A number
// without a catalogue row gets no panels but still goes through the tail.
void newpanel(int calculator) {
    ui::set_attr(main_panel, 6, ui::Attr::Dimmed, 0);
    const CatalogueRow* row = catalogue_row(calculator);
    if (row) {
        mark_tabs(row->part, row->tab);
        calculator_title = part_title + row->title;
        if (calculator == 96) sea_page = 91;
        if (calculator == 71) {
            calculator_panel = ui::load_panel(main_panel, 28);
            material_panel = ui::load_panel(main_panel, 52);
            place_and_scale(material_panel, 140, 10);
        } else {
            load_catalogue_panels(*row);
        }
        switch (calculator) {
        case 1:
        case 2:
            if (!wall_extras(calculator)) return;
            break;
        case 3: case 4: case 5: case 6: case 7:
            // newpart leaves the Edit menu alone for part 4, so its calculators settle it here: 1
            // and 2 enable it in wall_extras, 3 to 7 dim it.
            dim_menu_edit();
            break;
        case 12: {
            ui::clear_items(sub_panel_2, 25);
            for (int i = 0; i < 21; ++i) ui::insert_item(sub_panel_2, 25, -1, kRoomTypes[i], i);
            break;
        }
        case 71:
            calculator_71_extras();
            break;
        case 96:
            call(shell_hooks.load_all_material);
            ui::display_panel(calculator_panel);
            break;
        default:
            break;
        }
        if (calculator == 5 || calculator == 22) fill_barrier_lists();
        if (calculator == 22) {
            ui::set_attr(barrier_panel, 12, ui::Attr::Dimmed, 1);
            // The values do not follow the order shown: the two circular-path items have 50 and 51
            // but stand before 3 and 4. Code reading this control must go by value, not by
            // position.
            fill_list(barrier_panel, 30,
                      {{"Plane wave", 1},
                       {"Spherical wave - straight propagation paths", 2},
                       {"Spherical wave - circular propagation paths - logarithmic atmospheric sound speed profile", 50},
                       {"Spherical wave - circular propagation paths - power law atmospheric sound speed profile", 51},
                       {"Soft ground (0 dB ground effect)", 3},
                       {"Hard ground (-3 dB ground effect)", 4}});
        }
        // Calculators 81 and 83 offer a single choice in each of these three lists.
        if (calculator == 81) {
            ui::set_attr(barrier_panel, 62, ui::Attr::Visible, 1);
            ui::set_attr(barrier_panel, 64, ui::Attr::Visible, 1);
            fill_list(barrier_panel, 47, {{"Maekawa", 0}});
            fill_list(barrier_panel, 41, {{"Plane wave", 0}});
            fill_list(barrier_panel, 31, {{"Point", 0}});
        }
        if (calculator == 83) {
            ui::set_attr(barrier_panel, 62, ui::Attr::Visible, 1);
            ui::set_attr(barrier_panel, 63, ui::Attr::Visible, 1);
            ui::set_attr(barrier_panel, 63, ui::Attr::Top, 165);
            fill_list(barrier_panel, 47, {{"ISO 9613-2", 2}});
            fill_list(barrier_panel, 41, {{"Plane wave", 0}});
            fill_list(barrier_panel, 31, {{"Point", 0}});
        }
    }
    // Common tail.
    if (opened_from_file == 1) {
        opened_from_file = 0;
    } else {
        file_path = "Untitled New";
        set_window_title();
        // Enables control 5 for unsaved work; fileopen and save_project dim it again once the
        // panels and the file agree.
        ui::set_attr(main_panel, 5, ui::Attr::Dimmed, 0);
        initialization();
        Transfer_const_data();
        if (cur_part == 4) {
            if (calculator == 8) call(shell_hooks.IIC_calculator);
            // Gives the run below a defined colour; graph_tool_state then replaces it with the
            // ring's choice.
            if (calculator < 1 || calculator > 3) plot_color = palette[0];
        }
        // The run comes before mark_inputs_fresh, so any field it changes counts as part of the
        // fresh state and raises no question about saving.
        if (calculator != 59 && calculator != 96) run_qex();
        mark_inputs_fresh();  // what is typed from now on is the user's work
    }
    graph_tool_state(calculator);
    refresh_export_menu();
}

// Discards the panels of the given calculator, which must be the one whose handles are still in
// the slots.
void quitpanel(int calculator) {
    const CatalogueRow* row = catalogue_row(calculator);
    if (!row) {
        ui::discard_panel(calculator_panel);
        return;
    }
    for (auto& pl : row->panels) {
        if (pl.in_calculator) continue;  // goes with calculator_panel
        // The shared results panel is left to quitpart and tab, which know whether the next
        // calculator still needs it.
        if (pl.resource == 123) continue;
        int h = slot_handle(pl.slot);
        // A handle may be stale, for instance when its panel has already gone, so it is tested
        // first.
        if (ui::panel_exists(h)) ui::discard_panel(h);
    }
}

// Opens the toolbar and then the calculator in cur_calculator, which the caller must have set.
// part_title has to be ready before newpanel builds the title from it, and an unknown part falls
// back to toolbar 63.
void newpart(int part) {
    const PartRow* pr = part_row(part);
    int menu_item = pr ? pr->menu_item : 0;
    if (part != 4 && pr) dim_menu_edit();
    if (menu_item) ui::set_menu_attr(menu_bar, menu_item, ui::MenuAttr::Checked, 1);
    part_panel = ui::load_panel(main_panel, pr ? pr->toolbar : 63);
    place_and_scale(part_panel, 22, 178);
    ui::display_panel(part_panel);
    part_title = std::string(" QEX - ") + (pr ? pr->text : "TL, enclosures and barriers - ");
    // Loaded before newpanel, whose graph_tool_state reads the cursor, colour and overlap controls
    // of this panel.
    if (part == 4 && cur_calculator >= 1 && cur_calculator <= 3) load_results_123();
    if (part == 4)
        for (int t : {10, 5, 7, 2, 3, 8, 4, 6}) ui::set_attr(part_panel, t, ui::Attr::TabStyle, 0);
    newpanel(cur_calculator);
    // Comes after newpanel, because the report box lies on the panel loaded there.
    if ((part == 4 || !pr) && (cur_calculator == 1 || cur_calculator == 2)) append_date_line();
}

// Undoes newpart. It goes by cur_calculator, so callers must change that variable after this call,
// not before.
void quitpart(int part) {
    const PartRow* pr = part_row(part);
    if (!pr) return;
    ui::set_menu_attr(menu_bar, pr->menu_item, ui::MenuAttr::Checked, 0);
    ui::discard_panel(part_panel);
    if (part == 4 && cur_calculator >= 1 && cur_calculator <= 3 && ui::panel_exists(result_panel))
        ui::discard_panel(result_panel);
    quitpanel(cur_calculator);
}

// ---- callbacks --------------------------------------------------------------------
namespace {

// A part or calculator opened anew closes the one open now: inputs not saved are first
// offered for saving.
template <int Part> void menupart(int, int, void*, int) {
    // The running program is tested first, so no question about saving appears during a
    // calculation. Cancelling that question leaves everything open.
    if (program_running() || !may_close_inputs()) return;
    quitpart(cur_part);
    cur_part = Part;
    // The row is used without a test, so each part number registered below needs an entry in the
    // catalogue.
    cur_calculator = part_row(Part)->first_calculator;
    newpart(cur_part);
}

// Changes calculator within the open part; the toolbar stays, and N is the calculator's number.
template <int N> int tab(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_CLICK || program_running() || !may_close_inputs()) return 0;
    int old = cur_calculator;
    // Calculator 1 has methods up to 5 but calculator 2 just 3; keeping method 4 would make
    // wall_extras refuse the panel.
    if (N == 2) cur_sub_method = 1;
    quitpanel(cur_calculator);
    if (N >= 1 && N <= 3) {
        // Going from 1 to 3 keeps the results panel, from 4 to 2 loads it, and from 2 to 5
        // discards it below.
        if (old < 1 || old > 3) load_results_123();
    } else if (N >= 4 && N <= 8) {
        if (old >= 1 && old <= 3 && ui::panel_exists(result_panel)) ui::discard_panel(result_panel);
    }
    cur_calculator = N;
    newpanel(N);
    return 0;
}

// Makes one tab function for each number in the sequence and registers those whose catalogue row
// names a callback; other numbers are passed over.
template <int... Ns> void register_tabs(std::integer_sequence<int, Ns...>) {
    (([] {
         if (const CatalogueRow* r = catalogue_row(Ns); r && r->tab_callback)
             ui::register_ctrl_callback(r->tab_callback, &tab<Ns>);
     }()),
     ...);
}

void My_debug_on(int, int, void*, int) {
    // Switches between 1 and -1. It must start as one of these, since 0 would stay 0.
    debug_print = -debug_print;
    ui::set_menu_attr(menu_bar, 39, ui::MenuAttr::Checked, debug_print == 1 ? 1 : 0);
}

// Gives the names listed in register_navigation a handler that does nothing.
void nothing_menu(int, int, void*, int) {}
int nothing_panel(int, int, void*, int, int) { return 0; }

}  // namespace

void register_navigation() {
    ui::register_menu_callback("MENUPART_A", &menupart<1>);
    ui::register_menu_callback("MENUPART_B", &menupart<2>);
    ui::register_menu_callback("MENUPART_C", &menupart<3>);
    ui::register_menu_callback("MENUPART_D", &menupart<4>);
    ui::register_menu_callback("MENUPART_E", &menupart<5>);
    ui::register_menu_callback("MENUPART_F", &menupart<6>);
    ui::register_menu_callback("MENUPART_G", &menupart<7>);
    ui::register_menu_callback("MENUPART_H", &menupart<8>);
    ui::register_menu_callback("MENUPART_I", &menupart<9>);
    ui::register_menu_callback("My_debug_on", &My_debug_on);
    for (const char* n : {"ContentsCallback", "GuideCallback", "PlotCallback", "InstallCallback",
                          "Ref2MenuCallback", "Ref3MenuCallback", "FileMenuCallback", "OptionMenuCallback",
                          "RunMenuCallback", "ToolMenuCallback", "HelpMenuCallback"})
        ui::register_menu_callback(n, &nothing_menu);
    for (const char* n : {"Pnl_partA", "Pnl_partB", "Pnl_partC", "Pnl_partD", "Pnl_partE", "Pnl_partF",
                          "Pnl_partG", "Pnl_partH"})
        ui::register_panel_callback(n, &nothing_panel);
    // Covers the numbers 0 to 96. A calculator numbered 97 or more would get no tab callback until
    // this bound is raised.
    register_tabs(std::make_integer_sequence<int, 97>{});
}
