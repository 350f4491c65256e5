// Calculator 32's project-file section, its five text tables and its spreadsheet body.
#include "app/rooms/room.h"
#include "app/rooms/room_ids.h"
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
using namespace room_ids;

namespace {

// The four constants hold the addresses of the panel handles, not their values. A field is read or
// set through `*f.panel`, so it uses whatever handle the variable holds at that moment.
const int* const MAIN = &calculator_panel;
const int* const MEASURE = &sub_panel_2;
const int* const EMPIRICAL = &sub_panel_3;
const int* const OCTAVE = &sub_panel_4;

// Both ends are included: down(86, 78) gives the nine numbers 86, 85 and so on to 78. A `from`
// below `to` gives an empty list.
std::vector<int> down(int from, int to) {
    std::vector<int> v;
    for (int c = from; c >= to; --c) v.push_back(c);
    return v;
}

// The order of this list is the file format. The section holds one bare number per line with no
// name beside it, and saving and opening both walk this list, so a field moved, added or removed
// here shifts the lines after it and existing projects no longer match. The flag matters as well:
// an integer field is written as "1" and a real one as "1.000000e+00", and the integer reader
// refuses the second form.
std::vector<Field> section_fields() {
    std::vector<Field> s;
    auto add = [&](const int* p, const std::vector<int>& controls, bool integer) {
        for (int c : controls) s.push_back({p, c, integer});
    };
    // The twelve coefficients (the order of kAlpha) go before the twelve areas (the order of
    // kArea), the reverse of the column order in the text table.
    add(MAIN, {18, 19, 20, 21, 22, 23, 6, 7, 8, 9, 10, 11}, false);
    add(MAIN, {24, 25, 26, 27, 28, 29, 12, 13, 14, 15, 16, 17}, false);
    add(MAIN, {71}, false);
    add(MAIN, {79}, true);
    add(MAIN, {69, 70}, false);
    add(MAIN, {35, 61, 62, 57, 63, 36, 48, 37, 60}, false);
    add(MAIN, {47, 38, 42, 40, 41, 53}, false);
    add(MAIN, {78, 77, 76}, true);
    add(MAIN, {46, 45, 43, 44, 39, 49}, false);
    add(MAIN, {75, 73, 72, 74}, true);
    add(MEASURE, {3, 4}, false);
    add(MEASURE, {121, 120, 119}, false);
    // This line follows kTOld and the next one kTNew. A control number means something only
    // together with its panel: 103 here and 103 in the octave rows are two separate fields.
    add(MEASURE, {118, 117, 116, 109, 108, 107, 106, 105, 104}, false);
    add(MEASURE, {103, 15, 14, 11, 10, 9, 8, 7, 6}, false);
    // The empirical page sits between two groups of the measurement page, so the rows cannot be
    // regrouped by panel without changing the format.
    add(EMPIRICAL, {17, 5, 4, 10, 7, 6}, false);
    // These nine are kLpOld; the next two rows are kLpNew and kMLw, so both pressure levels
    // precede the power level here, while the text table puts the power level first.
    add(MEASURE, {87, 41, 40, 39, 38, 37, 36, 35, 34}, false);
    add(MEASURE, down(86, 78), false);
    add(MEASURE, {77, 49, 48, 47, 46, 45, 44, 43, 42}, false);
    add(OCTAVE, {208, 51, 50, 207}, false);
    // These are the room constants of kOR. The Sabine coefficients of kOAlpha are not in the
    // section, though the fourth text table carries them.
    add(OCTAVE, down(102, 94), false);
    add(OCTAVE, down(206, 198), false);
    add(OCTAVE, {62, 49, 61}, false);
    add(OCTAVE, {230, 228, 226}, true);
    // Flat room: kOFA, then kOFB and kOFLw in the two rows below.
    add(OCTAVE, {104, 82, 81, 80, 79, 78, 77, 76, 75}, false);
    add(OCTAVE, down(74, 66), false);
    add(OCTAVE, {20, 10, 9, 8, 7, 6, 5, 4, 3}, false);
    add(OCTAVE, {65, 63, 64, 48}, false);
    add(OCTAVE, {219, 215, 213, 217}, true);
    // Long room: kOLRho, then kOLLw.
    add(OCTAVE, {103, 93, 92, 91, 90, 86, 85, 84, 83}, false);
    add(OCTAVE, down(19, 11), false);
    return s;
}

// ---- table columns ----

float centre(int i) { return third_centre[3 * i + 1]; }

// Reads `rows` rows of `columns` numbers after the header line; on success puts column
// k (1-based, 0 = skipped) of each row into controls[k][row].
bool load_rows(int rows, int columns, std::vector<std::vector<float>>& out) {
    // The header has to be consumed first, because read_rows expects a number at the start of each
    // line and would refuse the column titles. The numbers then land in out[row][column], both
    // counted from 0. Column 0, the surface number or the band frequency, must be a number too,
    // but the loaders do not compare it with anything: rows are matched by position alone.
    read_text_header(cur_file);
    // A failure can leave `out` partly filled. The callers return at once and drop it, so the
    // panel keeps its values.
    if (!read_rows(rows, columns, out)) {
        table_not_read();
        return false;
    }
    return true;
}

}  // namespace

int savefile_room() {
    save_fields(section_fields());
    return 0;
}

// Every integer of the section is a check box.
int openfile_room() { return open_fields(section_fields()); }

// Values are rounded to four decimals, so a coefficient of 0.12346 comes back from the file as
// 0.1235. The project section keeps more digits of small values.
void save_to_text_ROOM() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Area No.\t Area (m2)\t Coef. \n");
    for (int i = 0; i < 12; ++i) std::fprintf(cur_file, "%d\t%14.4f\t%14.4f\n", i + 1, read_f(p, kArea[i]), read_f(p, kAlpha[i]));
}

// All twelve rows are parsed before the first control is set, so a bad row 12 does not leave
// eleven new surfaces beside an old one.
void load_from_text_ROOM() {
    std::vector<std::vector<float>> rows;
    if (!load_rows(12, 3, rows)) return;
    for (int i = 0; i < 12; ++i) {
        ui::set_value(calculator_panel, kArea[i], rows[i][1]);
        ui::set_value(calculator_panel, kAlpha[i], rows[i][2]);
    }
}

void save2_to_text_ROOM() {
    int p = sub_panel_4;
    std::fprintf(cur_file, "Frequency (Hz)\t Ref. coef. of the ceiling \t Ref. coef. of the floor \t Sound Source Power "
                           "Level (dB) \n");
    // centre(i) takes the middle one of the three third-octave bands in octave i: index 1 for the
    // first octave, 4 for the second, 25 for the ninth.
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%8.3f\t%8.3f\t%5.1f\n", centre(i), read_f(p, kOFA[i]), read_f(p, kOFB[i]),
                     read_f(p, kOFLw[i]));
}

// The four columns are the frequency, the two reflection coefficients and the power level, in the
// order save2_to_text_ROOM writes them; a change to one function needs the same change in the
// other.
void load2_from_text_ROOM() {
    std::vector<std::vector<float>> rows;
    if (!load_rows(9, 4, rows)) return;
    for (int i = 0; i < 9; ++i) {
        ui::set_value(sub_panel_4, kOFA[i], rows[i][1]);
        ui::set_value(sub_panel_4, kOFB[i], rows[i][2]);
        ui::set_value(sub_panel_4, kOFLw[i], rows[i][3]);
    }
}

void save3_to_text_ROOM() {
    int p = sub_panel_4;
    std::fprintf(cur_file, "Frequency (Hz)\t Ref. coef.\t Sound Source Power Level (dB)\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%8.3f\t%5.1f\n", centre(i), read_f(p, kOLRho[i]), read_f(p, kOLLw[i]));
}

void load3_from_text_ROOM() {
    std::vector<std::vector<float>> rows;
    if (!load_rows(9, 3, rows)) return;
    for (int i = 0; i < 9; ++i) {
        ui::set_value(sub_panel_4, kOLRho[i], rows[i][1]);
        ui::set_value(sub_panel_4, kOLLw[i], rows[i][2]);
    }
}

void save4_to_text_ROOM() {
    int p = sub_panel_4;
    std::fprintf(cur_file, "Frequency (Hz)\t Av. Sabine abs. coef.\t Sound Source Power Level (dB)\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%8.3f\t%5.1f\n", centre(i), read_f(p, kOAlpha[i]), read_f(p, kOSLw[i]));
}

void load4_from_text_ROOM() {
    std::vector<std::vector<float>> rows;
    if (!load_rows(9, 3, rows)) return;
    for (int i = 0; i < 9; ++i) {
        ui::set_value(sub_panel_4, kOAlpha[i], rows[i][1]);
        ui::set_value(sub_panel_4, kOSLw[i], rows[i][2]);
    }
    // Called once after the loop, so that whatever it reads from the panel is the complete new
    // table and not a mix of old and new bands. A refused table returns earlier and does not reach
    // it.
    room_sabine_octave_a();
}

// One file carries two tables, each with its own header line: nine rows of three numbers, then
// nine rows of four.
void save5_to_text_ROOM() {
    int p = sub_panel_2;
    std::fprintf(cur_file, "Frequency (Hz)\t Original T60 (s) \t New T60 with test material (s) \n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%5.2f\t%5.2f\n", centre(i), read_f(p, kTOld[i]), read_f(p, kTNew[i]));
    std::fprintf(cur_file, "Frequency (Hz)\t Lw (dB) \t Lp (dB) \n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(cur_file, "%5.1f\t%5.2f\t%5.2f\t%5.2f\n", centre(i), read_f(p, kMLw[i]), read_f(p, kLpOld[i]),
                     read_f(p, kLpNew[i]));
}

void load5_from_text_ROOM() {
    std::vector<std::vector<float>> times, levels;
    // The order of the two calls matters, since the first must move cur_file past its header and
    // nine rows before the second can find its own. If the first fails the second is not tried, so
    // there is one warning, and no control is set unless both tables were read.
    if (!load_rows(9, 3, times) || !load_rows(9, 4, levels)) return;
    for (int i = 0; i < 9; ++i) {
        ui::set_value(sub_panel_2, kTOld[i], times[i][1]);
        ui::set_value(sub_panel_2, kTNew[i], times[i][2]);
        ui::set_value(sub_panel_2, kMLw[i], levels[i][1]);
        ui::set_value(sub_panel_2, kLpOld[i], levels[i][2]);
        ui::set_value(sub_panel_2, kLpNew[i], levels[i][3]);
    }
}

// Prints the results as they stand on the panels and computes nothing, so they must be up to date
// before the export.
void export_to_excel_ROOM() {
    FILE* f = cur_file;
    int o = sub_panel_4, m = sub_panel_2;
    std::fprintf(f, "Sabine Room\n");
    std::fprintf(f, "Center frequency (Hz)\tRoom constant \tAverage Sabine absorption coef.\tT60 (s)\tPWL (dB)\tSPL "
                    "(dB)\tSPL_d (dB)\tSPL_r (dB)\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%10.3f\t%5.3f\t%6.2f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", centre(i), read_f(o, kOR[i]),
                     read_f(o, kOAlpha[i]), read_f(o, kOT60[i]), read_f(o, kOSLw[i]), read_f(o, kOSLp[i]),
                     read_f(o, kOSLd[i]), read_f(o, kOSLr[i]));
    std::fprintf(f, "\nFlat Room\n");
    std::fprintf(f, "Center frequency (Hz)\tRef. coef. (beta 1)\tRef. coef. (beta 2)\tPWL (dB)\tSPL (dB)\tSPL_d "
                    "(dB)\tSPL_dr (dB)\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.3f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", centre(i), read_f(o, kOFA[i]),
                     read_f(o, kOFB[i]), read_f(o, kOFLw[i]), read_f(o, kOFLp[i]), read_f(o, kOFLd[i]),
                     read_f(o, kOFLr[i]));
    std::fprintf(f, "\nLong Room\n");
    std::fprintf(f, "Center frequency (Hz)\tRef. coef. \tPWL (dB)\tSPL (dB)\tSPL_d (dB)\tSPL_r (dB)\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.3f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", centre(i), read_f(o, kOLRho[i]),
                     read_f(o, kOLLw[i]), read_f(o, kOLLp[i]), read_f(o, kOLLd[i]), read_f(o, kOLLr[i]));
    std::fprintf(f, "\nAbsorption coefficient measurement  \n");
    std::fprintf(f, "Center frequency (Hz)\tT60_old (s) \tT60_new (s)\tCoef_exact\tCoef_standard\n");
    for (int i = 0; i < 9; ++i)
        std::fprintf(f, "%7.1f\t%5.2f\t%5.2f\t%5.2f\t%5.2f\n", centre(i), read_f(m, kTOld[i]), read_f(m, kTNew[i]),
                     read_f(m, kExact[i]), read_f(m, kStandard[i]));
}

// Without an entry 32 nothing is attached. The save and load functions under one index must stay a
// pair, because a loader counts on the column count its partner writes: 1 is the surfaces, 2 the
// flat room, 3 the long room, 4 the Sabine room and 5 the absorption measurement.
void register_rooms_room_files() {
    if (CalculatorEntry* e = calculator_entry(32)) {
        e->open_section = &openfile_room;
        e->save_section = &savefile_room;
        e->save_table[1] = &save_to_text_ROOM;
        e->load_table[1] = &load_from_text_ROOM;
        e->save_table[2] = &save2_to_text_ROOM;
        e->load_table[2] = &load2_from_text_ROOM;
        e->save_table[3] = &save3_to_text_ROOM;
        e->load_table[3] = &load3_from_text_ROOM;
        e->save_table[4] = &save4_to_text_ROOM;
        e->load_table[4] = &load4_from_text_ROOM;
        e->save_table[5] = &save5_to_text_ROOM;
        e->load_table[5] = &load5_from_text_ROOM;
        e->export_body = &export_to_excel_ROOM;
        e->extra_inputs = {{110, 123}}; // the reverberation formula of the laboratory page
    }
}
