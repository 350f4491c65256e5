// Calculator 26's project-file section (312 lines), its two element tables and its report.
#include "app/partitions/section_io.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/rayleigh_panel.h"
#include "app/sources/soundpower.h"
#include "app/sources/sources_panel.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace rayleigh_panel;
using sources_panel::integer;
using sources_panel::real;

namespace {

// Saving and loading both choose the panel here, so a band returns to the control it came from.
int third_panel(int b) { return on_extension(b) ? sub_panel_2 : calculator_panel; }

void table_refused() {
    ui::message_popup("File Warning", "The text table does not hold the ten element rows this table needs: "
                                      "the panel keeps its values.");
}

// Skips the header, then reads ten rows of the given number of columns, counting the element
// number as column 0. On a short or bad row it tells the user and returns false with rows only
// partly filled, so callers must return before setting a control.
bool read_rows(std::vector<std::vector<float>> &rows, std::size_t columns) {
    read_text_header(cur_file);
    rows.assign(10, {});
    for (auto &r : rows)
        if (!section_io::read_row(cur_file, r, columns)) {
            table_refused();
            return false;
        }
    return true;
}

void save_from_text_RAYLEIGH() {
    int p = calculator_panel;
    std::fputs("Element No.\tArea\tMax size\tOctave Band RMS Vibration Velocity from 31.5 Hz to 2000 Hz\n", cur_file);
    for (int e = 0; e < 10; ++e) {
        // A row has ten columns: element number, area, largest dimension and seven octave
        // velocities. load_from_text_RAYLEIGH asks for the same ten.
        std::fprintf(cur_file, "%d\t%e\t%8.3f\t", e + 1, real(p, area(e)), real(p, max_size(e)));
        for (int o = 0; o < 7; ++o)
            std::fprintf(cur_file, "%e\t", real(p, OCT_VELOCITY[e][o]));
        std::fputc('\n', cur_file);
    }
}

void load_from_text_RAYLEIGH() {
    std::vector<std::vector<float>> rows;
    if (!read_rows(rows, 10))
        return;
    int p = calculator_panel;
    for (int e = 0; e < 10; ++e) {
        // Column 0 is not used: a row belongs to an element by its position, so reordering the
        // rows in the text reassigns the values whatever number they carry.
        ui::set_value(p, area(e), rows[e][1]);
        ui::set_value(p, max_size(e), rows[e][2]);
        for (int o = 0; o < 7; ++o)
            ui::set_value(p, OCT_VELOCITY[e][o], rows[e][3 + o]);
    }
}

void save2_from_text_RAYLEIGH() {
    std::fputs("Element No.\tThird Octave Band RMS Vibration Velocity from 25 Hz to 2500 Hz\n", cur_file);
    for (int e = 0; e < 10; ++e) {
        std::fprintf(cur_file, "%d\t", e + 1);
        // The 21 bands go on one line although they come from two panels; with the element number
        // that makes the 22 columns load2_from_text_RAYLEIGH expects.
        for (int b = 0; b < 21; ++b)
            std::fprintf(cur_file, "%e\t", real(third_panel(b), third_velocity(e, b)));
        std::fputc('\n', cur_file);
    }
}

void load2_from_text_RAYLEIGH() {
    std::vector<std::vector<float>> rows;
    if (!read_rows(rows, 22))
        return;
    // The index is shifted by one to pass over the element number, so band 20 is column 21, the
    // last.
    for (int e = 0; e < 10; ++e)
        for (int b = 0; b < 21; ++b)
            ui::set_value(third_panel(b), third_velocity(e, b), rows[e][1 + b]);
}

} // namespace

// Writes one value per line in a fixed order that openfile_rayleigh repeats: 2 choices, 10 include
// flags, 10 areas, 10 sizes, 210 third-octave and 70 octave velocities. Levels are not stored.
int savefile_rayleigh() {
    int p = calculator_panel;
    std::fprintf(cur_file, "%d\n", integer(p, BAND_MODE));
    std::fprintf(cur_file, "%d\n", integer(p, ELEMENT_SELECT));
    for (int c : INCLUDE)
        std::fprintf(cur_file, "%d\n", integer(p, c));
    for (int e = 0; e < 10; ++e)
        std::fprintf(cur_file, "%e\n", real(p, area(e)));
    for (int e = 0; e < 10; ++e)
        std::fprintf(cur_file, "%e\n", real(p, max_size(e)));
    // Both velocity sets are written whatever the band mode, so the set not in use survives saving
    // and opening.
    for (int e = 0; e < 10; ++e)
        for (int b = 0; b < 21; ++b)
            std::fprintf(cur_file, "%e\n", real(third_panel(b), third_velocity(e, b)));
    for (int e = 0; e < 10; ++e)
        for (int o = 0; o < 7; ++o)
            std::fprintf(cur_file, "%e\n", real(p, OCT_VELOCITY[e][o]));
    return 0;
}

// Reads the whole section into local arrays before setting a control, so a bad value anywhere
// returns -1 with the panel unchanged. It does not call rayleigh_integral, so the level arrays are
// not refreshed here.
int openfile_rayleigh() {
    int mode = 0, select = 0, include[10];
    float areas[10], sizes[10], third[10][21], oct[10][7];
    // The bounds match the controls' use: the mode is a yes or no choice, and the selected element
    // is an index from 0 to 9.
    if (!section_io::read_int(cur_file, mode, 0, 1) || !section_io::read_int(cur_file, select, 0, 9))
        return -1;
    for (int &v : include)
        if (!section_io::read_int(cur_file, v, 0, 1))
            return -1;
    for (float &v : areas)
        if (!section_io::read_real(cur_file, v))
            return -1;
    for (float &v : sizes)
        if (!section_io::read_real(cur_file, v))
            return -1;
    for (auto &row : third)
        for (float &v : row)
            if (!section_io::read_real(cur_file, v))
                return -1;
    for (auto &row : oct)
        for (float &v : row)
            if (!section_io::read_real(cur_file, v))
                return -1;
    int p = calculator_panel;
    ui::set_value(p, BAND_MODE, mode);
    ui::set_value(p, ELEMENT_SELECT, select);
    for (int e = 0; e < 10; ++e) {
        ui::set_value(p, INCLUDE[e], include[e]);
        ui::set_value(p, area(e), areas[e]);
        ui::set_value(p, max_size(e), sizes[e]);
        // Bands run inside the element loop, so each element's values are sent to both panels in
        // turn.
        for (int b = 0; b < 21; ++b)
            ui::set_value(third_panel(b), third_velocity(e, b), third[e][b]);
        for (int o = 0; o < 7; ++o)
            ui::set_value(p, OCT_VELOCITY[e][o], oct[e][o]);
    }
    return 0;
}

// Writes the octave levels as the last rayleigh_integral left them, without a new calculation;
// before a first run they are zeros. Cancelling the file choice returns before file_path changes.
void output_rayleigh_from_qex() {
    std::string path;
    if (ui::file_select_popup(popup_dir, "myname.txt", "*.txt", "Select File to Save", true, path) == ui::FILE_NONE)
        return;
    file_path = path;
    // The rows go to the handle passed in, not to cur_file, which belongs to the section and table
    // functions above. The lambda captures nothing because the levels are globals.
    bool ok = write_file_atomically(path, [](FILE *f) {
        std::fputs("Element No.\tOctave Band RMS Vibration Velocity from 31.5 Hz to 2000 Hz\n", f);
        for (int e = 0; e < 10; ++e) {
            std::fprintf(f, "%d\t", e + 1);
            for (int o = 0; o < 7; ++o)
                std::fprintf(f, "%5.1f\t", element_oct_lw[e][o]);
            std::fputc('\n', f);
        }
        std::fputs("All\t", f);
        // With no element included these totals are minus infinity and print as such, not as a
        // number.
        for (int o = 0; o < 7; ++o)
            std::fprintf(f, "%5.1f\t", total_oct_lw[o]);
        std::fputc('\n', f);
    });
    if (!ok)
        ui::message_popup("File Warning", "The report could not be written to " + path + ".");
}

void register_rayleigh_files() {
    if (CalculatorEntry *e = calculator_entry(26)) {
        e->open_section = &openfile_rayleigh;
        e->save_section = &savefile_rayleigh;
        // Slot 1 is the table of areas, sizes and octave velocities, and slot 2 the third-octave
        // table. The save and load functions of a slot must stay a pair, as their column counts
        // differ, 10 against 22.
        e->save_table[1] = &save_from_text_RAYLEIGH;
        e->load_table[1] = &load_from_text_RAYLEIGH;
        e->save_table[2] = &save2_from_text_RAYLEIGH;
        e->load_table[2] = &load2_from_text_RAYLEIGH;
    }
}
