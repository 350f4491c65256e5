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
#include <initializer_list>
#include <vector>

using namespace rooms;

namespace {

// The order is the file format, one unnamed number per line: first the cylinder, then the
// rectangular room, with the reals of each ahead of its three integers. Moving a field makes
// existing projects unreadable or puts values into the wrong controls.
std::vector<Field> section_fields() {
    std::vector<Field> s;
    auto add = [&](std::initializer_list<int> controls, bool integer) {
        for (int c : controls) s.push_back({&calculator_panel, c, integer});
    };
    add({21, 8, 7, 4, 6, 5}, false);
    add({17, 3, 43}, true);
    add({22, 26, 25, 24, 19, 23, 20}, false);
    add({45, 18, 44}, true);
    return s;
}

void mode_table(const char* title, const char* header, const std::vector<modes::Mode>& list) {
    std::fprintf(cur_file, "%s", title);
    std::fprintf(cur_file, "%s", header);
    for (const modes::Row& r : modes::mode_rows(list)) {
        std::fprintf(cur_file, "%d\t%d\t%d\t%d\t%8.2f\t", r.number, r.mode.i, r.mode.j, r.mode.k, r.mode.f);
        const char* type = modes::mode_type(r.mode);
        // A mode with an empty type text gets a blank, so the last column is still written.
        std::fprintf(cur_file, "%s\n", *type ? type : " ");
    }
}

}  // namespace

int savefile_room_m() {
    save_fields(section_fields());
    return 0;
}

int openfile_room_m() { return open_fields(section_fields()); }

// Works the modes out again from the dimensions on the panel and the current sound speed instead
// of copying the panel's list. The radius (control 8) goes before the length (control 7), as in
// one_room.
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
