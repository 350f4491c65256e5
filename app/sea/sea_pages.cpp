// The SEA pages of calculator 96: tabs, the Run by page, and the calculator's registration.
#include "app/sea/sea.h"

#include "app/shell/launch.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

using namespace sea_core;

namespace {

// Tabs of the part toolbar (panel 68): 4 subsystems, 3 junctions, 2 run and results.
enum { TAB_RESULTS = 2, TAB_JUNCTIONS = 3, TAB_SUBSYSTEMS = 4 };

void mark(int active) {
    for (int t : {TAB_RESULTS, TAB_JUNCTIONS, TAB_SUBSYSTEMS})
        ui::set_attr(part_panel, t, ui::Attr::MarkColor, t == active ? ui::RED : ui::TRANSPARENT);
}

// One page at a time: the pages differ in height, and a lower one would show the page
// under it. The beam sections belong to page 1; the other pages put them away.
void show_page(int page) {
    for (int p : {calculator_panel, barrier_panel, detail_panel, result_panel})
        if (p != page && ui::panel_exists(p)) ui::hide_panel(p);
    ui::display_panel(page);
}

int tab(int event, void (*page)()) {
    if (event == ui::EVENT_LEFT_CLICK && !program_running() && cur_calculator == 96) page();
    return 0;
}
int Seapage_1_cb(int, int, int event, void*, int, int) { return tab(event, &Seapage_1); }
int Seapage_4_cb(int, int, int event, void*, int, int) { return tab(event, &Seapage_4); }
int Seapage_5_cb(int, int, int event, void*, int, int) { return tab(event, &Seapage_5); }

// Opening the calculator: a gas or material chosen for an earlier calculator must not
// come back into this one.
void opening_page1() {
    if (list_caller == 7 || list_caller == 901 || list_caller == 902) list_caller = 0;
    number_SEAPAGE1_subsystem();
}

void opening_page4() {
    sea_page5_initial();
    number_SEAPAGE4_juction();
}

}  // namespace

void Seapage_1() {
    mark(TAB_SUBSYSTEMS);
    show_page(calculator_panel);
    sea_page = 91;
}

void Seapage_4() {
    mark(TAB_JUNCTIONS);
    // The position lists offer the subsystems of the model as it now stands.
    display_SEAPAGE4_juction();
    show_page(detail_panel);
    sea_page = 94;
}

void Seapage_5() {
    SEApage_1_run();
    SEApage_4_run();
    mark(TAB_RESULTS);
    show_page(result_panel);
    sea_page = 95;
}

void sea_run() {
    switch (sea_page) {
    case 91: SEApage_1_run(); break;
    case 94: SEApage_4_run(); break;
    case 95: SEApage_5_run(); break;
    case 96:
        SEApage_1_run();
        SEApage_4_run();
        break;
    default: break;
    }
}

void register_sea() {
    register_sea_page1();
    register_sea_page3();
    register_sea_page4();
    register_sea_page5();
    ui::register_ctrl_callback("Seapage_1", &Seapage_1_cb);
    ui::register_ctrl_callback("Seapage_4", &Seapage_4_cb);
    ui::register_ctrl_callback("Seapage_5", &Seapage_5_cb);
    shell_hooks.number_SEAPAGE1_subsystem = &opening_page1;
    shell_hooks.display_SEAPAGE1_subsystem = &display_SEAPAGE1_subsystem;
    shell_hooks.display_SEA_page3_input = &sea_page3_initial_input;
    shell_hooks.display_SEA_page3_output = &sea_page3_initial_output;
    shell_hooks.number_SEAPAGE4_juction = &opening_page4;
    shell_hooks.input_SEAPAGE1_subsystem = &input_SEAPAGE1_subsystem;
    if (CalculatorEntry* e = calculator_entry(96)) {
        e->run = &sea_run;
        e->open_section = &openfile_seapage_14;
        e->save_section = &savefile_seapage_14;
        // The number of passes to refine the result has no place in the section.
        e->extra_inputs = {{119, 8}};
    }
    // The model is never left undefined, also when a project opens before the
    // calculator was ever opened.
    for (int s = 0; s < kMaxSubsystems; ++s) {
        sea_type[s] = 1;
        for (int k = 0; k < kLines; ++k) sea_data[k][s] = sea_default_row[k];
    }
}
