// Calculator 22's project-file section (138 lines), its text table of Lw and DIm and its
// spreadsheet body.
#include "app/enclosures/barrier.h"
#include "app/propagation/ground_table.h"
#include "app/propagation/propagation.h"
#include "app/propagation/propagation_ids.h"
#include "app/rooms/rooms_files.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <vector>

using namespace prop_ids;

namespace {

// Selects both the text format and the check on loading: REAL is written with %e, INT with %d, and
// TABLE with %f straight from memory, with no control involved.
enum Kind { REAL, INT, TABLE };

// One line of the section: a control of the panel in a shell slot, or a table entry.
struct Line {
    // Address of the panel handle, not its value, so the handle is looked up when the line is
    // saved, checked or restored. Null for TABLE lines, which use entry instead.
    const int *panel = nullptr;
    int control = 0;
    Kind kind = REAL;
    float *entry = nullptr;
};

// Builds the ordered list that both saving and loading walk, so the two cannot drift apart. The
// order is the file format: a line moved, added or dropped here shifts the lines after it and
// breaks existing project files, as well as the two index constants below.
std::vector<Line> section_lines() {
    std::vector<Line> s;
    auto add = [&](const int *panel, Kind kind, std::initializer_list<int> controls) {
        for (int c : controls)
            s.push_back({panel, c, kind, nullptr});
    };
    // The array reference of exactly nine ids makes the compiler refuse a row that does not cover
    // the nine octave bands.
    auto add_bands = [&](const int *panel, const int (&controls)[9]) {
        for (int c : controls)
            s.push_back({panel, c, REAL, nullptr});
    };
    // Keeps a pointer to a live array element, so saving reads its current value and loading
    // writes back into the same place.
    auto table = [&](float *entry) { s.push_back({nullptr, 0, TABLE, entry}); };
    const int *P = &calculator_panel, *B = &barrier_panel;
    add(P, REAL, {DISTANCE_R});
    add(P, INT, {RULE_ON, RULE_KIND, RULE_N, SOURCE_TYPE});
    add(P, REAL, {LINE_LENGTH, LINE_ALPHA1, LINE_ALPHA2, AREA_L, AREA_H, AREA_B, AREA_E});
    add_bands(P, kLw);
    add_bands(P, kDIm);
    add_bands(P, kL0);
    add(P, INT, {TICK_K2M, TICK_K2S, TICK_AA, TICK_AB, TICK_AH, TICK_AP, TICK_AF, TICK_AG, TICK_AM});
    add(P, REAL, {TEMPERATURE, HUMIDITY, PRESSURE_KPA, S_X, S_Y, S_Z, S_GROUND, R_X, R_Y, R_Z, R_GROUND});
    add(P, INT, {GROUND});
    table(&flow_res_prop[11]);
    add(P, INT, {METHOD});
    add(P, REAL, {WIND_HEIGHT, WIND, TEMP_GRADIENT, ROUGHNESS});
    add(P, INT, {SURFACE, STAB_MODE, STAB_DAY, STAB_NIGHT, METEO_METHOD});
    // The barrier ids are out of numerical order on purpose as far as the file is concerned: their
    // sequence here is the sequence of lines, so sorting them would change the format.
    add(B, REAL, {26, 25, 24, 21, 20, 19, 11, 27, 23, 22, 12, 18, 17, 16, 10, 15, 14, 13, 8, 7, 6, 9, 4, 3, 2, 38});
    add(B, INT, {47, 31, 41, 42, 33, 35, 34, 36, 30, 29, 52, 37});
    table(&barrier_run.flow_res_src[11]);
    table(&barrier_run.flow_res_rec[11]);
    table(&barrier_run.flow_res_bar[11]);
    add(&sub_panel_2, REAL, {H_B, H_D1, H_D2, H_P});
    add(&sub_panel_4, REAL, {S_DS});
    add(&sub_panel_5, REAL, {F_D1, F_D2});
    add(&sub_panel_1, REAL, {G_PLANE_F, G_SPHERE_F});
    add(&sub_panel_1, INT, {G_PLANE_MODEL, G_VARIANT});
    add(&sub_panel_3, REAL, {M_WIND_HEIGHT, M_TEMP_GRADIENT, M_WIND});
    add(&sub_panel_3, INT, {M_SURFACE, M_STAB_MODE, M_STAB_DAY, M_STAB_NIGHT});
    add(&sub_panel_3, REAL, {M_D, M_HS, M_HR, M_C0, M_THETA});
    add(&extra_panel, REAL, {GRAPH_MIN, GRAPH_MAX});
    add(P, REAL, {EXPONENT});
    return s;
}

// Counted from section_lines(): 1 + 4 + 7 + 27 + 9 + 11 + 1 + 1 + 1 + 4 = 66 entries come before
// SURFACE, which puts it at index 66. Recount when the list changes.
constexpr std::size_t kSurfaceLine = 66;  // line 67, 0-based
// EXPONENT is the last of the 138 entries, hence index 137.
constexpr std::size_t kExponentLine = 137;

// A value the control can hold: an item of a ring or list, 0 or 1 on a switch.
bool acceptable(const Line &l, float v) {
    // A table entry must be strictly positive; zero, negative numbers and NaN all fail this
    // comparison.
    if (l.kind == TABLE)
        return v > 0.0f;
    // This is the widget type reported by the ui library, a different type from the Kind stored in
    // the line.
    ui::Kind k;
    if (ui::control_kind(*l.panel, l.control, k) < 0)
        return false;
    if (k == ui::Kind::Ring || k == ui::Kind::List)
        return rooms::has_item(*l.panel, l.control, v);
    if (k == ui::Kind::Binary)
        return v == 0.0f || v == 1.0f;
    return true;
}

} // namespace

// Writes one value per line in the order of section_lines(). The type of v picks the get_value
// overload, so integer controls are read as int and the others as float.
int savefile_propag() {
    for (const Line &l : section_lines()) {
        switch (l.kind) {
        case REAL: {
            float v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(cur_file, "%e\n", v);
            break;
        }
        case INT: {
            int v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(cur_file, "%d\n", v);
            break;
        }
        case TABLE:
            std::fprintf(cur_file, "%f\n", *l.entry);
            break;
        }
    }
    return 0;
}

// Every line is read and checked before anything changes.
int openfile_propag() {
    // Holds the whole section in memory, so a bad line returns -1 with the controls and tables
    // still as they were. Integers share the float array, which is exact for magnitudes up to
    // 16777216.
    std::vector<Line> lines = section_lines();
    std::vector<float> values(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (l.kind == INT) {
            int v = 0;
            if (!rooms::read_int_line(v))
                return -1;
            values[i] = static_cast<float>(v);
        } else if (!rooms::read_real_line(values[i])) {
            return -1;
        }
        if (!acceptable(l, values[i]))
            return -1;
    }
    // Second pass, reached only when all 138 values were accepted. Integers are cast back so that
    // set_value gets the type the control was read with when saving.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        if (l.kind == TABLE)
            *l.entry = values[i];
        else if (l.kind == INT)
            ui::set_value(*l.panel, l.control, static_cast<int>(values[i]));
        else
            ui::set_value(*l.panel, l.control, values[i]);
    }
    // The saved exponent is the user's only when the user class was chosen.
    if (static_cast<int>(values[kSurfaceLine]) == 15)
        ground_table[15] = values[kExponentLine];
    return 0;
}

// Refreshes prop_lw and prop_dim from the panel while writing, so the shared arrays match the
// table afterwards.
void save_to_text_PROPAGATION() {
    int p = calculator_panel;
    std::fprintf(cur_file, "Frequency (Hz)\t Lw (dB) \t DIm (dB) \n");
    for (int i = 0; i < 9; ++i) {
        ui::get_value(p, kLw[i], prop_lw[i]);
        ui::get_value(p, kDIm[i], prop_dim[i]);
        // Each octave centre is the middle one of three third-octave bands: band 0 uses index 1,
        // band 1 index 4 and band 8 index 25.
        std::fprintf(cur_file, "%5.1f\t%5.1f\t%5.1f\n", third_centre[3 * i + 1], prop_lw[i], prop_dim[i]);
    }
}

// Reads back the table written above: skips the header, then needs nine rows of three numbers.
// Arrays and controls change only after the read succeeds; otherwise the user is told and the old
// values stay.
void load_from_text_PROPAGATION() {
    read_text_header(cur_file);
    std::vector<std::vector<float>> rows;
    if (!rooms::read_rows(9, 3, rows)) {
        rooms::table_not_read();
        return;
    }
    int p = calculator_panel;
    for (int i = 0; i < 9; ++i) {
        // Column 0 is the frequency and is ignored, so rows are matched to bands by position, not
        // by their centre frequency.
        prop_lw[i] = rows[static_cast<std::size_t>(i)][1];
        prop_dim[i] = rows[static_cast<std::size_t>(i)][2];
        ui::set_value(p, kLw[i], prop_lw[i]);
        ui::set_value(p, kDIm[i], prop_dim[i]);
    }
}

// Exports what the panel shows rather than the term arrays, so the figures are those of the
// controls at that moment.
void export_to_excel_PROPAGATION() {
    int p = calculator_panel;
    // Pointers to whole nine-band id rows, in the order of the heading below; a column added here
    // needs its title at the same place there. Two columns are titled Lp: kLpCol8, eighth counting
    // the frequency, and kLp at the end.
    const int(*columns[15])[9] = {&kLw, &kDIm, &kL0, &kK1, &kK2m, &kK2s, &kLpCol8, &kAa,
                                  &kAb, &kAh,  &kAp, &kAf, &kAg,  &kAm,  &kLp};
    std::fprintf(cur_file, "Octave Band Values (dB)\n");
    std::fprintf(cur_file, "Center frequency (Hz)\tLw\tDIm\tLw+DIm-K\tK1\tK2_m\tK2_s\tLp\tAa\tAb\tAh\tAp\tAf\tAg\tAm\tLp\n");
    for (int i = 0; i < 9; ++i) {
        std::fprintf(cur_file, "%7.1f", third_centre[3 * i + 1]);
        for (const auto *col : columns) {
            float v = 0;
            ui::get_value(p, (*col)[i], v);
            std::fprintf(cur_file, "\t%5.1f", v);
        }
        std::fprintf(cur_file, "\n");
    }
}

// Hooks these functions into the entry of calculator 22; if no entry is found, nothing is
// registered. The text table goes in slot 1 for both saving and loading, so the pair must stay on
// the same index.
void register_propagation_files() {
    if (CalculatorEntry *e = calculator_entry(22)) {
        e->open_section = &openfile_propag;
        e->save_section = &savefile_propag;
        e->save_table[1] = &save_to_text_PROPAGATION;
        e->load_table[1] = &load_from_text_PROPAGATION;
        e->export_body = &export_to_excel_PROPAGATION;
    }
}

// Writes to the file passed in, not to cur_file. Titles alternate source, receiver, source,
// receiver, and a count of zero still leaves its title line. The tables must hold at least n_src
// and n_rec entries, as the loops index them directly.
void write_locations(std::FILE *f, const MultiSourceTables &t, int n_src, int n_rec,
                     const char *const titles[4]) {
    std::fprintf(f, "%s\n", titles[0]);
    for (int i = 0; i < n_src; ++i)
        std::fprintf(f, "%9.2f\t%9.2f\t%9.2f\t%9.2f\n", t.src_x[i], t.src_y[i], t.src_z[i], t.src_h[i]);
    std::fprintf(f, "%s\n", titles[1]);
    for (int i = 0; i < n_rec; ++i)
        std::fprintf(f, "%9.2f\t%9.2f\t%9.2f\t%9.2f\n", t.rec_x[i], t.rec_y[i], t.rec_z[i], t.rec_h[i]);
    std::fprintf(f, "%s\n", titles[2]);
    for (int i = 0; i < n_src; ++i)
        std::fprintf(f, "%lf\t%lf\n", t.src_lat[i], t.src_long[i]);
    std::fprintf(f, "%s\n", titles[3]);
    for (int i = 0; i < n_rec; ++i)
        std::fprintf(f, "%lf\t%lf\n", t.rec_lat[i], t.rec_long[i]);
}
