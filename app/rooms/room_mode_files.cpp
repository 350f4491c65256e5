// Calculator 31's project-file section and spreadsheet body.
#include "app/rooms/core/modes_core.h"
#include "app/rooms/room_mode.h"
#include "app/rooms/rooms_common.h"
#include "app/rooms/rooms_files.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <vector>

using namespace rooms;

namespace {

struct Line {
    int control;
    bool integer;
};
const std::vector<Line> kSection = {
    {21, false}, {8, false},  {7, false},  {4, false},  {6, false},  {5, false},  {17, true},
    {3, true},   {43, true},  {22, false}, {26, false}, {25, false}, {24, false}, {19, false},
    {23, false}, {20, false}, {45, true},  {18, true},  {44, true},
};

void mode_table(const char* title, const char* header, const std::vector<modes::Mode>& list) {
    std::fprintf(cur_file, "%s", title);
    std::fprintf(cur_file, "%s", header);
    for (const modes::Row& r : modes::mode_rows(list)) {
        std::fprintf(cur_file, "%d\t%d\t%d\t%d\t%8.2f\t", r.number, r.mode.i, r.mode.j, r.mode.k, r.mode.f);
        const char* type = modes::mode_type(r.mode);
        std::fprintf(cur_file, "%s\n", *type ? type : " ");
    }
}

}  // namespace

int savefile_room_m() {
    int p = calculator_panel;
    for (const Line& l : kSection) {
        if (l.integer)
            write_int_line(read_i(p, l.control));
        else
            write_real_line(read_f(p, l.control));
    }
    return 0;
}

int openfile_room_m() {
    int p = calculator_panel;
    std::vector<float> values(kSection.size());
    for (size_t i = 0; i < kSection.size(); ++i) {
        if (kSection[i].integer) {
            int v = 0;
            if (!read_int_line(v)) return -1;
            ui::Kind k;
            ui::control_kind(p, kSection[i].control, k);
            if ((k == ui::Kind::Ring || k == ui::Kind::List) && !has_item(p, kSection[i].control, v)) return -1;
            values[i] = static_cast<float>(v);
        } else if (!read_real_line(values[i])) {
            return -1;
        }
    }
    for (size_t i = 0; i < kSection.size(); ++i) {
        if (kSection[i].integer)
            ui::set_value(p, kSection[i].control, static_cast<int>(values[i]));
        else
            ui::set_value(p, kSection[i].control, values[i]);
    }
    return 0;
}

void export_to_excel_ROOMMODE() {
    int p = calculator_panel;
    std::vector<modes::Mode> list;
    modes::cylindrical_modes(read_f(p, 8), read_f(p, 7), ambient.c_air, list);
    mode_table("\nCylindrical Rooms\n", "No.\tm\tn\tnz\tResonance frequency (Hz)\tMode type\n", list);
    modes::rectangular_modes(read_f(p, 26), read_f(p, 25), read_f(p, 24), ambient.c_air, list);
    mode_table("\nRectangular Rooms\n", "No.\tnx\tny\tnz\tResonance frequency (Hz)\tMode type\n", list);
}

void register_rooms_room_mode_files() {
    if (CalculatorEntry* e = calculator_entry(31)) {
        e->open_section = &openfile_room_m;
        e->save_section = &savefile_room_m;
        e->export_body = &export_to_excel_ROOMMODE;
    }
}
