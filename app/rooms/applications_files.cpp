// Calculator 35's project-file section, text tables 1 to 3 and spreadsheet body.
#include "app/rooms/applications.h"
#include "app/rooms/applications_ids.h"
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
using namespace apps_ids;

namespace {

// Both savefile_absorber and openfile_absorber take this list, so a section is written and read by
// one definition. Changing the order or the integer flag of a group here changes both directions,
// and sections saved earlier would no longer match. The controls of kInitialR, kFinalR,
// kReduction, kOccupied, kAudT60 and kOptimum are not listed, so those values do not travel with
// the project. Each Field gets the address of calculator_panel, not a copy of the handle.
std::vector<Field> section_fields() {
    std::vector<Field> s;
    auto add = [&](std::initializer_list<int> controls, bool integer) {
        for (int c : controls) s.push_back({&calculator_panel, c, integer});
    };
    add({103, 98, 141, 99}, false);
    // These two groups are kFinalAlpha and then kInitialAlpha, the reverse of the column order in
    // text table 1.
    add({131, 130, 129, 128, 127, 126, 125, 124, 123}, false);
    add({140, 139, 138, 137, 136, 135, 134, 133, 132}, false);
    add({66, 70, 75, 76, 77, 78, 2, 5, 6, 7, 8, 9}, false);
    add({79, 80, 81, 82, 83, 84, 10, 11, 12, 13, 14, 15}, false);
    add({97, 155, 143}, false);
    // The only two controls handled as integers; the other groups hold real values.
    add({104, 154}, true);
    add({65, 64, 63, 62, 61, 60}, false);
    add({96, 55, 54, 53}, false);
    add({56, 28, 27, 26, 25, 24, 23, 22}, false);
    add({52, 35, 34, 33, 32, 31, 30, 29}, false);
    add({51, 42, 41, 40, 39, 38, 37, 36}, false);
    return s;
}


// Every third entry of the third-octave list is an octave centre, starting at index 1: i = 0 gives
// 31.5 Hz, i = 2 takes index 7, 125 Hz, and i = 8 takes index 25, 8 kHz.
float octave(int i) { return third_centre[3 * i + 1]; }

// Shared front half of the three table loaders. The header has to be consumed before the numeric
// rows are read. On failure the user is told here and the caller returns before setting a control,
// so a bad table leaves the panel as it was.
bool load(int rows, int columns, std::vector<std::vector<float>>& out) {
    read_text_header(cur_file);
    if (read_rows(rows, columns, out)) return true;
    table_not_read();
    return false;
}

}  // namespace

int savefile_absorber() {
    save_fields(section_fields());
    return 0;
}

// The room-use factor is a real value that must be one of its ring's.
int openfile_absorber() { return open_fields(section_fields()); }

// Coefficients are written with three decimals, so a saved and reloaded 0.1234 comes back as
// 0.123. The column order, initial before final, is what load_from_text_ABSORBER relies on.
void save_to_text_ABSORBER() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Frequency (Hz)\t Sound Absorption Coef. Alpha initial \t Sound Absorption Coef. Alpha final  \n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%8.3f\t%8.3f\n", octave(i), read_f(p, kInitialAlpha[i]), read_f(p, kFinalAlpha[i]));
}

// Rows are matched to bands by position. Column 0, the frequency, is read but not used, so
// reordered rows would land in the wrong bands.
void load_from_text_ABSORBER() {
    std::vector<std::vector<float>> rows;
    if (!load(9, 3, rows)) return;
    for (int i = 0; i < 9; ++i) {
        ui::set_value(calculator_panel, kInitialAlpha[i], rows[i][1]);
        ui::set_value(calculator_panel, kFinalAlpha[i], rows[i][2]);
    }
}

// The first column is the surface number counted from 1, while kArea and kAlpha are indexed from
// 0.
void save2_to_text_ABSORBER() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Area No.\t Area (m2)\t Coef. \n");
    for (int i = 0; i < 12; ++i)
        std::fprintf(cur_file, "%d\t%14.4f\t%14.4f\n", i + 1, read_f(p, kArea[i]), read_f(p, kAlpha[i]));
}

// Expects all 12 rows, including those of unused surfaces, which the saver also writes. The
// surface number in column 0 is ignored and the row position decides the control.
void load2_from_text_ABSORBER() {
    std::vector<std::vector<float>> rows;
    if (!load(12, 3, rows)) return;
    for (int i = 0; i < 12; ++i) {
        ui::set_value(calculator_panel, kArea[i], rows[i][1]);
        ui::set_value(calculator_panel, kAlpha[i], rows[i][2]);
    }
}

// Band b belongs to octave b + 2, because the occupied-hall estimate starts at 125 Hz and ends at
// 4 kHz.
void save3_to_text_ABSORBER() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Frequency (Hz)\t Unoccupied value  \n");
    for (int b = 0; b < 6; ++b) std::fprintf(cur_file, "%5.1f\t%8.2f\n", octave(b + 2), read_f(p, kUnoccupied[b]));
}

// This table has two columns, not three as in the other two; only the unoccupied values are
// stored, not the estimates made from them.
void load3_from_text_ABSORBER() {
    std::vector<std::vector<float>> rows;
    if (!load(6, 2, rows)) return;
    for (int b = 0; b < 6; ++b) ui::set_value(calculator_panel, kUnoccupied[b], rows[b][1]);
}

// Writes what the panel shows at that moment, inputs beside results, and computes nothing. Each
// block has its own first band, so the offset passed to octave() has to agree with the control
// list used in the same loop.
void export_to_excel_ABSORBER() {
    int p = calculator_panel;
    FILE* f = cur_file;
    std::fprintf(f, " Optimum reverberation times for fully occupied auditoria  \n");
    std::fprintf(f, "Center frequency (Hz)\t Optimum reverberation time T60 (s) \n");
    for (int i = 0; i < 9; ++i) std::fprintf(f, "%8.1f\t%5.2f\n", octave(i), read_f(p, kOptimum[i]));
    // kOptimum has a tenth entry that the nine-band loop does not reach, so the 16 kHz row is
    // written separately.
    std::fprintf(f, "%8.1f\t%5.2f\n", 16000.0, read_f(p, kOptimum[9]));
    std::fprintf(f, "\nUses parameters of an unoccupied concert hall to estimate the values for an occupied hall  \n");
    std::fprintf(f, "Center frequency (Hz)\tUnoccupied value\tOccupied value\n");
    for (int b = 0; b < 6; ++b)
        std::fprintf(f, "%8.1f\t%6.2f\t%6.2f\n", octave(b + 2), read_f(p, kUnoccupied[b]), read_f(p, kOccupied[b]));
    std::fprintf(f, "\nReverberation control \n");
    std::fprintf(f, "Center frequency (Hz)\tInitial room Sabine absorption coefficient \tFinal room Sabine absorption "
                    "coefficient\tInitial room Constant (m2) \tFinal room Constant (m2)\tReverberant sound reduction (dB) \n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%8.1f\t%6.3f\t%6.3f\t%10.2f\t%10.2f\t%5.1f\n", octave(i), read_f(p, kInitialAlpha[i]),
                     read_f(p, kFinalAlpha[i]), read_f(p, kInitialR[i]), read_f(p, kFinalR[i]), read_f(p, kReduction[i]));
    std::fprintf(f, "\nAuditoria T60 \n");
    std::fprintf(f, "Center frequency (Hz)\tAudience absorption coefficient \tBare Auditoria absorption "
                    "coefficient\tAbsorption material absorption coefficient\tAuditoria T60\n");
    // The auditorium lists have eight bands from 63 Hz to 8 kHz, hence i + 1.
    for (int i = 0; i < 8; ++i)
        std::fprintf(f, "%8.1f\t%6.3f\t%6.3f\t%6.3f\t%5.2f\n", octave(i + 1), read_f(p, kAudience[i]),
                     read_f(p, kBare[i]), read_f(p, kMaterial[i]), read_f(p, kAudT60[i]));
}

void register_rooms_applications_files() {
    // When the registry has no entry 35, nothing is attached.
    if (CalculatorEntry* e = calculator_entry(35)) {
        e->open_section = &openfile_absorber;
        e->save_section = &savefile_absorber;
        // Save and load functions with the same index form a pair and must agree on shape: 9 rows
        // of 3 columns, 12 of 3, and 6 of 2.
        e->save_table[1] = &save_to_text_ABSORBER;
        e->load_table[1] = &load_from_text_ABSORBER;
        e->save_table[2] = &save2_to_text_ABSORBER;
        e->load_table[2] = &load2_from_text_ABSORBER;
        e->save_table[3] = &save3_to_text_ABSORBER;
        e->load_table[3] = &load3_from_text_ABSORBER;
        e->export_body = &export_to_excel_ABSORBER;
        e->extra_inputs = {{10, 3}, {10, 4}}; // the graph's y axis range
    }
}
