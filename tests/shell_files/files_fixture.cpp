/*
 * Resets the figure, result and project state around each test and gives the tests short helpers
 * for reading controls, calling callbacks and opening part 4.
 */
#include "files_fixture.h"

void FilesTest::SetUp() {
    ShellTest::SetUp();
    figures_reset();
    results_reset();
    project_files_reset();
    shell_today = [] { return platform::Date{5, 3, 2024}; };
    // Registry entries are numbered from 1, so slot 0 of the copy stays unused.
    for (int n = 1; n <= 96; ++n)
        saved_entries[n] = *calculator_entry(n);
}

void FilesTest::TearDown() {
    for (int n = 1; n <= 96; ++n)
        *calculator_entry(n) = saved_entries[n];
    results_reset();
    project_files_reset();
    ShellTest::TearDown();
}

float FilesTest::value(int panel, int control) {
    float v = 0;
    ui::get_value(panel, control, v);
    return v;
}

int FilesTest::dimmed(int panel, int control) {
    // Starts at -1 so that an unset result matches neither 0 nor 1.
    int v = -1;
    ui::get_attr(panel, control, ui::Attr::Dimmed, v);
    return v;
}

std::vector<ui::Plot> FilesTest::plots(int panel, int graph) {
    std::vector<ui::Plot> out;
    ui::get_plots(panel, graph, out);
    return out;
}

void FilesTest::fire(const char *callback, int panel, int control, int event) {
    ui::CtrlCallback cb = ui::find_ctrl_callback(callback);
    // A failed assertion here leaves only this helper; the calling test carries on.
    ASSERT_NE(cb, nullptr) << callback;
    cb(panel, control, event, nullptr, 0, 0);
}

void FilesTest::open_part4(int calculator, int method) {
    // The old part must be closed while cur_part still names it.
    quitpart(cur_part);
    cur_part = 4;
    cur_calculator = calculator;
    cur_sub_method = method;
    newpart(4);
}
