// Calculator 2's project-file section: 42 lines from panels 44 and 55.
#include "app/partitions/double_wall.h"
#include "app/partitions/panel_values.h"
#include "app/partitions/section_io.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>

namespace {

// What each line holds and where it goes (detail panel 55 for line 1, panel 44 else).
enum Kind { INT, REAL, NAME };
struct Line {
    Kind kind;
    int control;
    int lo = 0, hi = 0; // range of an integer
};
const Line kLines[42] = {
    {INT, 2, 0, 7},   {INT, 30, 1, 3},  {INT, 29, 1, 3},  {REAL, 34}, {REAL, 28}, {REAL, 27},
    {REAL, 19},       {REAL, 9},        {REAL, 14},       {REAL, 23}, {REAL, 10}, {REAL, 7},
    {REAL, 12},       {REAL, 24},       {REAL, 15},       {REAL, 8},  {REAL, 13}, {REAL, 21},
    {REAL, 3},        {REAL, 5},        {REAL, 6},        {REAL, 35}, {REAL, 20}, {REAL, 11},
    {REAL, 18},       {REAL, 22},       {REAL, 4},        {REAL, 33}, {INT, 36, 0, 7},
    {INT, 38, 0, 1},  {INT, 48, 0, 1},  {INT, 47, 0, 1},  {REAL, 32}, {REAL, 31},
    {INT, 50, 0, 1},  {INT, 49, 0, 1},  {REAL, 26},       {REAL, 25}, {NAME, 73},
    {NAME, 71},       {NAME, 72},       {NAME, 70},
};

// The stud profile on panel 57: x and y of each corner.
constexpr int kCornerX[13] = {30, 28, 25, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6};
constexpr int kCornerY[13] = {27, 26, 23, 21, 19, 17, 15, 13, 11, 9, 7, 3, 2};

int panel_of(int line) {
    return line == 0 ? detail_panel : calculator_panel;
}

} // namespace

int savefile_dw() {
    for (int i = 0; i < 42; ++i) {
        const Line &l = kLines[i];
        int p = panel_of(i);
        switch (l.kind) {
        case INT: std::fprintf(cur_file, "%d\n", panel_values::integer(p, l.control)); break;
        case REAL: std::fprintf(cur_file, "%e\n", panel_values::real(p, l.control)); break;
        case NAME: std::fprintf(cur_file, "%s\n", panel_values::line(p, l.control).c_str()); break;
        }
    }
    return 0;
}

// Reads and checks all 42 lines before any control changes.
int openfile_dw() {
    int ints[42] = {};
    float reals[42] = {};
    std::string names[42];
    for (int i = 0; i < 42; ++i) {
        const Line &l = kLines[i];
        bool ok = l.kind == INT    ? section_io::read_int(cur_file, ints[i], l.lo, l.hi)
                  : l.kind == REAL ? section_io::read_real(cur_file, reals[i])
                                   : section_io::read_name(cur_file, names[i]);
        if (!ok)
            return -1;
    }
    // Sharp's eight connection types are four support types for Davy.
    if (cur_sub_method == 2 && ints[0] > 3)
        return -1;
    for (int i = 0; i < 42; ++i) {
        const Line &l = kLines[i];
        int p = panel_of(i);
        switch (l.kind) {
        case INT: ui::set_value(p, l.control, ints[i]); break;
        case REAL: ui::set_value(p, l.control, reals[i]); break;
        case NAME: ui::set_value(p, l.control, names[i]); break;
        }
    }
    get_all_doublewall();
    return 0;
}

void register_partitions_double_wall_files() {
    if (CalculatorEntry *e = calculator_entry(2)) {
        e->open_section = &openfile_dw;
        e->save_section = &savefile_dw;
        // The stud dimension and the frequency of its Cb, and the stud's profile: the corners
        // of panel 57, their count and the shape.
        e->extra_inputs = {{44, 16}, {44, 17}, {57, 29}, {57, 35}};
        for (int k = 0; k < 13; ++k) {
            e->extra_inputs.push_back({57, kCornerX[k]});
            e->extra_inputs.push_back({57, kCornerY[k]});
        }
    }
}
