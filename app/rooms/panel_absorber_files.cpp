// Calculator 34's project-file section, text table 1 (reverberation times) and spreadsheet body.
#include "app/rooms/panel_absorber.h"
#include "app/rooms/panel_absorber_ids.h"
#include "app/rooms/rooms_common.h"
#include "app/rooms/rooms_files.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <initializer_list>
#include <vector>

using namespace rooms;
using namespace panel_ids;

namespace {

// Lists the controls of the project-file section. Saving and opening both use this list, so any
// change of order, number or integer flag alters what is written and how it is read back. Computed
// absorption values are not in it.
std::vector<Field> section_fields() {
    std::vector<Field> s;
    auto add = [&](std::initializer_list<int> controls, bool integer) {
        for (int c : controls) s.push_back({&calculator_panel, c, integer});
    };
    add({45, 46, 7}, false);
    add({84, 82, 80, 81, 79, 50}, true);
    add({75, 74, 73, 78, 77, 76}, false);
    // This row and the next repeat kRoomT60 and kPlateT60 in the same order and have to change
    // with them.
    add({72, 62, 61, 60, 59, 58, 56, 55, 54}, false);
    add({71, 70, 69, 68, 67, 66, 65, 64, 63}, false);
    add({52, 51, 53, 47, 49, 48, 83, 3, 4}, false);
    return s;
}

}  // namespace

int savefile_panelabs() {
    save_fields(section_fields());
    return 0;
}

int openfile_panelabs() { return open_fields(section_fields()); }

void save_to_text_PANELABS() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Frequency (Hz)\t Room T60 (s)  \t Panel T60 (s)  \n");
    // Index 3 i + 1 is the middle third of octave i, so i = 3 prints the centre at index 10.
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%8.2f\t%8.2f\n", third_centre[3 * i + 1], read_f(p, kRoomT60[i]),
                     read_f(p, kPlateT60[i]));
}

void load_from_text_PANELABS() {
    read_text_header(cur_file);
    std::vector<std::vector<float>> rows;
    // Nothing reaches the panel until nine rows of three numbers are read, so a failed read leaves
    // the old times in place.
    if (!read_rows(9, 3, rows)) {
        table_not_read();
        return;
    }
    for (int i = 0; i < 9; ++i) {
        // Rows are matched by position; the frequency in column 0 is not looked at. No results are
        // recomputed here.
        ui::set_value(calculator_panel, kRoomT60[i], rows[i][1]);
        ui::set_value(calculator_panel, kPlateT60[i], rows[i][2]);
    }
}

void export_to_excel_PANELABS() {
    int p = calculator_panel;
    FILE* f = cur_file;
    std::fprintf(f, "Octave band values \n");
    std::fprintf(f, "Center frequency (Hz)\tEmpirical Sabine absorption coefficient\tAnalytical Sabine absorption "
                    "coefficient\tRoom T60 (s) \tPanel T60 (s) \n");
    // Octave values come from the fields as shown, while the thirds below come from the arrays of
    // the last run.
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%5.2f\t%5.2f\n", third_centre[3 * i + 1], read_f(p, kEmpOct[i]),
                     read_f(p, kAnaOct[i]), read_f(p, kRoomT60[i]), read_f(p, kPlateT60[i]));
    std::fprintf(f, "\n 1/3 Octave band values \n");
    std::fprintf(f, "Center frequency (Hz)\tEmpirical Sabine absorption coefficient\tAnalytical Sabine absorption "
                    "coefficient\tPanel radiation_efficiency \n");
    // Stops at 27, which leaves out the extra frequency at index 27.
    for (int n = 0; n < 27; ++n)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%e\n", third_centre[n], emp_alpha_third[n], ana_alpha_third[n],
                     ana_sigma_third[n]);
}

void register_rooms_panel_absorber_files() {
    if (CalculatorEntry* e = calculator_entry(34)) {
        e->open_section = &openfile_panelabs;
        e->save_section = &savefile_panelabs;
        e->save_table[1] = &save_to_text_PANELABS;
        e->load_table[1] = &load_from_text_PANELABS;
        e->export_body = &export_to_excel_PANELABS;
    }
}
