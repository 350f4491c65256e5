// Calculator 23's project-file section (272 lines), its nine text tables and its
// spreadsheet body.
#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/power_panel.h"
#include "app/sources/soundpower.h"
#include "app/sources/sources_panel.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace power_panel;
using sources_panel::real;

namespace {

// Moves the values of calculator 23's four panels between their controls and cur_file in three
// forms: a project section with one value per line, nine numbered text tables, and a spreadsheet
// export. A Slot names a panel, and handle() turns it into that panel's handle. The list from
// section_lines() drives both the writing and the reading of the section, which keeps the two in
// step. Loading reads and checks a whole section or table before it changes a control.
// register_soundpower_files() attaches these functions to the calculator's entry; they expect
// cur_file to be open already.
enum Slot { MAIN, LAB, FIELD, NEAR };

// Reads the panel variables at each call instead of storing handles, so a Slot held in a Line or
// Column follows a panel whose handle changes.
int handle(Slot s) {
    switch (s) {
    case LAB: return sub_panel_1;
    case FIELD: return sub_panel_2;
    case NEAR: return sub_panel_3;
    default: return calculator_panel;
    }
}

// One line of the section: a real, or an integer within [lo, hi] (kind 'k': one of the
// environment corrections the K lists offer).
struct Line {
    Slot slot;
    int control;
    char kind; // 'r' real, 'i' integer in range, 'k' environment correction
    // Used by kind 'i' only. They stay 0 for 'r' and 'k', and openfile_power() applies its own
    // range to 'k'.
    int lo = 0, hi = 0;
};

// The order here is the file format: lines carry no labels, so a value is known only by its
// position. Inserting, removing or moving an entry shifts the lines after it and makes existing
// files read wrongly. Narrowing an integer range makes openfile_power() refuse files that hold a
// value now outside it.
std::vector<Line> section_lines() {
    std::vector<Line> l;
    auto r = [&](Slot s, std::initializer_list<int> cs) {
        for (int c : cs) l.push_back({s, c, 'r'});
    };
    // Taking the array by reference to exactly nine elements makes the compiler reject a control
    // list that does not have one entry per octave.
    auto r9 = [&](Slot s, const int (&cs)[9]) {
        for (int c : cs) l.push_back({s, c, 'r'});
    };
    auto i = [&](Slot s, int c, int lo, int hi) { l.push_back({s, c, 'i', lo, hi}); };
    auto k = [&](Slot s, int c) { l.push_back({s, c, 'k'}); };
    r(MAIN, {RS_LWR, RS_LPR, RS_LPT});
    r(MAIN, {RA_T60, RA_V, RA_S, RA_F, RA_LPT});
    i(MAIN, RA_CRITERION, 1, 3);
    r(MAIN, {FF_LPT, FF_R});
    k(MAIN, FF_K);
    r(MAIN, {FR_LWR, FR_LPR, FR_LPT, FR_R1, FR_R2});
    i(MAIN, FR_Q, 0, 3);
    r(MAIN, {FS_LWR, FS_LPR, FS_LPT});
    r(MAIN, {TS_S1, TS_LP1, TS_S2, TS_LP2});
    r(MAIN, {NF_S0, NF_S, NF_SV, NF_S2, NF_LP, NF_LP2, NF_ALPHA, NF_V});
    i(MAIN, NF_KIND, 0, 1);
    i(MAIN, VB_FORMULA, 0, 1);
    i(MAIN, VB_EDGE, 0, 1);
    r(MAIN, {VB_V, VB_ACC, VB_A, VB_B, VB_F, VB_H});
    i(MAIN, VB_ACC_GIVEN, 0, 1);
    r(MAIN, {VB_CL});
    // The count does not change the section's length: the controls of AV_POINTS are all listed
    // below, even when AV_N is 1.
    i(MAIN, AV_N, 1, 30);
    for (int c : AV_POINTS) l.push_back({MAIN, c, 'r'});
    r(LAB, {LAB_R});
    k(LAB, LAB_K);
    r9(LAB, LAB_FF_LPT);
    r9(LAB, LAB_RS_LWR);
    r9(LAB, LAB_RS_LPR);
    r9(LAB, LAB_RS_LPT);
    r(LAB, {LAB_V, LAB_S});
    r9(LAB, LAB_RA_T60);
    r9(LAB, LAB_RA_LPT);
    i(LAB, LAB_CURVE, 1, 3);
    r(FIELD, {FLD_R2, FLD_R1});
    i(FIELD, FLD_Q, 0, 3);
    r9(FIELD, FLD_FR_LWR);
    r9(FIELD, FLD_FR_LPR);
    r9(FIELD, FLD_FR_LPT);
    r9(FIELD, FLD_FS_LWR);
    r9(FIELD, FLD_FS_LPR);
    r9(FIELD, FLD_FS_LPT);
    r(FIELD, {FLD_S1, FLD_S2});
    r9(FIELD, FLD_TS_LP1);
    r9(FIELD, FLD_TS_LP2);
    i(FIELD, FLD_CURVE, 1, 3);
    r(NEAR, {NO_S0, NO_S, NO_SV, NO_S2, NO_V});
    i(NEAR, NO_KIND, 0, 1);
    r9(NEAR, NO_LP2);
    r9(NEAR, NO_LP);
    r9(NEAR, NO_ALPHA);
    i(NEAR, NO_RULE1, 0, 1);
    i(NEAR, NO_RULE2, 0, 1);
    i(NEAR, NO_RULE3, 0, 1);
    i(NEAR, VO_FORMULA, 0, 1);
    r(NEAR, {VO_A, VO_B, VO_H});
    i(NEAR, VO_EDGE, 0, 1);
    i(NEAR, VO_KIND, 0, 1);
    r9(NEAR, VO_VALUE);
    r(NEAR, {VO_CL});
    // These pairs stand at the end, apart from the other lines of their panels. Moving the LAB
    // pair up beside LAB_CURVE, for example, would shift the FIELD and NEAR lines by two.
    r(LAB, {LAB_YMIN, LAB_YMAX});
    r(FIELD, {FLD_YMIN, FLD_YMAX});
    r(NEAR, {NO_YMIN, NO_YMAX, VO_YMIN, VO_YMAX});
    return l;
}

// The allowed values have gaps, so a range test alone is not enough: 7 lies between 2 and 11 but
// is refused.
bool environment_correction(int k) { return k == 11 || k == 8 || k == 5 || k == 2; }

void table_refused() {
    ui::message_popup("File Warning", "The text table does not hold the rows of numbers this table needs: "
                                      "the panel keeps its values.");
}

// Reads `rows` rows of `columns` numbers after the header; false (with the message) when
// the table is short or a row is not all numbers.
bool read_table(std::vector<std::vector<float>> &out, int rows, int columns) {
    // The header must be consumed first, or its words would be taken for the first row of numbers.
    read_text_header(cur_file);
    out.assign(rows, {});
    for (int k = 0; k < rows; ++k)
        if (!section_io::read_row(cur_file, out[k], columns)) {
            table_refused();
            return false;
        }
    return true;
}

// ---- the band tables: header, then the nine octaves with one column per control list.
struct Column {
    Slot slot;
    const int *controls;
    // A one-character tag, not a printf format: 'e' gives an exponent with two decimals, '2' two
    // decimals, and other tags one decimal. Loading ignores it.
    const char *format;
};

// Values are rounded to the printed decimals, so a level of 93.26 is saved as 93.3 and comes back
// as 93.3. The project section keeps more digits.
void save_band_table(const char *header, std::initializer_list<Column> cols) {
    std::fputs(header, cur_file);
    for (int k = 0; k < 9; ++k) {
        // The first column's tag also sets the style of the frequency: 31.5 prints as 3.15e+01
        // when that tag is 'e', otherwise as 31.5.
        std::fprintf(cur_file, cols.begin()->format[0] == 'e' ? "%5.2e" : "%5.1f", oct_centre[k]);
        for (const Column &c : cols) {
            std::fputc('\t', cur_file);
            if (c.format[0] == 'e')
                std::fprintf(cur_file, "%5.2e", real(handle(c.slot), c.controls[k]));
            else if (c.format[0] == '2')
                std::fprintf(cur_file, "%5.2f", real(handle(c.slot), c.controls[k]));
            else
                std::fprintf(cur_file, "%5.1f", real(handle(c.slot), c.controls[k]));
        }
        std::fputc('\n', cur_file);
    }
}

// The columns must be given in the same order as in the matching save call, because position is
// the only link between a number and its control. The extra column asked for is the frequency.
void load_band_table(std::initializer_list<Column> cols) {
    std::vector<std::vector<float>> rows;
    if (!read_table(rows, 9, static_cast<int>(cols.size()) + 1))
        return;
    for (int k = 0; k < 9; ++k) {
        // Starts at 1 to skip the frequency in column 0. That number is read but not compared with
        // oct_centre, so rows are matched to octaves by their order.
        int j = 1;
        for (const Column &c : cols)
            ui::set_value(handle(c.slot), c.controls[k], rows[k][j++]);
    }
}

const char *const kThreeLevels = "Frequency (Hz)\t Reference Source Sound Power Level (dB)\t Reference Source Sound "
                                 "Pressure Level (dB)\t Test Source Sound Pressure Level (dB) \n";

// Refreshes point_spl from the panel before writing, so the shared array and the table agree. It
// writes 30 rows whatever AV_N holds.
void save1() {
    for (int i = 0; i < 30; ++i)
        point_spl[i] = real(calculator_panel, AV_POINTS[i]);
    std::fputs("Measurement Point No.\t Measured SPL (dB) \n", cur_file);
    for (int i = 0; i < 30; ++i)
        std::fprintf(cur_file, "%d\t%5.1f\n", i + 1, point_spl[i]);
}
void load1() {
    std::vector<std::vector<float>> rows;
    if (!read_table(rows, 30, 2))
        return;
    // The point number in column 0 is ignored, and the row's position decides which point it
    // fills. Array and control are set together to keep them equal.
    for (int i = 0; i < 30; ++i) {
        point_spl[i] = rows[i][1];
        ui::set_value(calculator_panel, AV_POINTS[i], point_spl[i]);
    }
}
void save2() {
    save_band_table("Frequency (Hz)\t Octave Band Sound Pressure Level (dB) \n", {{LAB, LAB_FF_LPT, "1"}});
}
void load2() { load_band_table({{LAB, LAB_FF_LPT, "1"}}); }
void save3() {
    save_band_table(kThreeLevels, {{LAB, LAB_RS_LWR, "1"}, {LAB, LAB_RS_LPR, "1"}, {LAB, LAB_RS_LPT, "1"}});
}
void load3() { load_band_table({{LAB, LAB_RS_LWR, "1"}, {LAB, LAB_RS_LPR, "1"}, {LAB, LAB_RS_LPT, "1"}}); }
void save4() {
    save_band_table("Frequency (Hz)\t Reverberation time (s)\t Test Source Sound Pressure Level (dB) \n",
                    {{LAB, LAB_RA_T60, "2"}, {LAB, LAB_RA_LPT, "1"}});
}
void load4() { load_band_table({{LAB, LAB_RA_T60, "2"}, {LAB, LAB_RA_LPT, "1"}}); }
void save5() {
    save_band_table(kThreeLevels, {{FIELD, FLD_FR_LWR, "1"}, {FIELD, FLD_FR_LPR, "1"}, {FIELD, FLD_FR_LPT, "1"}});
}
void load5() { load_band_table({{FIELD, FLD_FR_LWR, "1"}, {FIELD, FLD_FR_LPR, "1"}, {FIELD, FLD_FR_LPT, "1"}}); }
void save6() {
    save_band_table(kThreeLevels, {{FIELD, FLD_FS_LWR, "1"}, {FIELD, FLD_FS_LPR, "1"}, {FIELD, FLD_FS_LPT, "1"}});
}
void load6() { load_band_table({{FIELD, FLD_FS_LWR, "1"}, {FIELD, FLD_FS_LPR, "1"}, {FIELD, FLD_FS_LPT, "1"}}); }
void save7() {
    save_band_table("Frequency (Hz)\t SPL on small surface (dB)\t  SPL on large surface (dB)\n",
                    {{FIELD, FLD_TS_LP1, "1"}, {FIELD, FLD_TS_LP2, "1"}});
}
void load7() { load_band_table({{FIELD, FLD_TS_LP1, "1"}, {FIELD, FLD_TS_LP2, "1"}}); }
void save8() {
    save_band_table("Frequency (Hz)\t  SPL on test surface (dB)\t SPL on larger surface (dB)\t Sabine absorption "
                    "coef. \n",
                    {{NEAR, NO_LP, "1"}, {NEAR, NO_LP2, "1"}, {NEAR, NO_ALPHA, "2"}});
}
void load8() { load_band_table({{NEAR, NO_LP, "1"}, {NEAR, NO_LP2, "1"}, {NEAR, NO_ALPHA, "2"}}); }
// The exponent form keeps small values: 0.0004 would print as 0.0 with one decimal, but here it
// becomes 4.00e-04.
void save9() {
    save_band_table("Frequency (Hz)\t Velocity (m/s) or Acceleration (m/s2) \n", {{NEAR, VO_VALUE, "e"}});
}
void load9() { load_band_table({{NEAR, VO_VALUE, "e"}}); }

// Needs a row_format that starts with exactly "%7.1f" and then has one tab and one floating-point
// conversion for each entry of cols. With fewer conversions than columns, the pointer would run
// past the end of the string.
void export_section(const char *title, const char *header, const char *row_format, Slot slot,
                    std::initializer_list<const int *> cols) {
    std::fputs(title, cur_file);
    std::fputs(header, cur_file);
    int p = handle(slot);
    for (int k = 0; k < 9; ++k) {
        // The row format's conversions after the first, one per column.
        std::fprintf(cur_file, "%7.1f", oct_centre[k]);
        const char *f = row_format + 5; // past "%7.1f"
        for (const int *c : cols) {
            std::fputc('\t', cur_file);
            ++f; // the tab
            std::string conv;
            // Cuts out one conversion. With "%7.1f\t%5.2f\t%5.1f\n" the first column gets "%5.2f"
            // and stops at the tab, and the second gets "%5.1f" and stops at the newline.
            while (*f && *f != '\t' && *f != '\n')
                conv += *f++;
            std::fprintf(cur_file, conv.c_str(), static_cast<double>(real(p, c[k])));
        }
        std::fputc('\n', cur_file);
    }
}

} // namespace

// Kinds 'i' and 'k' are both written as plain integers; their limits are checked only on reading.
int savefile_power() {
    for (const Line &l : section_lines()) {
        int p = handle(l.slot);
        if (l.kind == 'r')
            std::fprintf(cur_file, "%e\n", real(p, l.control));
        else
            std::fprintf(cur_file, "%d\n", sources_panel::integer(p, l.control));
    }
    return 0;
}

// Works in two passes: the first reads and checks every line into v, the second fills the panels.
// A bad line therefore returns -1 with the controls unchanged.
int openfile_power() {
    std::vector<Line> lines = section_lines();
    std::vector<float> v(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        int n = 0;
        if (l.kind == 'r') {
            if (!section_io::read_real(cur_file, v[i]))
                return -1;
            continue;
        }
        // The conditional covers the whole test: 'i' uses the entry's own range, while 'k' needs
        // both the range 2 to 11 and a value environment_correction() accepts.
        if (l.kind == 'i' ? !section_io::read_int(cur_file, n, l.lo, l.hi)
                          : !section_io::read_int(cur_file, n, 2, 11) || !environment_correction(n))
            return -1;
        // Integers share the float vector with the reals. The ranges reach only 30, so the
        // conversion to float and back is exact.
        v[i] = static_cast<float>(n);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        int p = handle(l.slot);
        if (l.kind == 'r')
            ui::set_value(p, l.control, v[i]);
        else
            ui::set_value(p, l.control, static_cast<int>(v[i]));
    }
    // The near-field panel always has one rule: a file with none takes rule 1.
    int near = sub_panel_3;
    if (sources_panel::integer(near, NO_RULE1) + sources_panel::integer(near, NO_RULE2) + sources_panel::integer(near, NO_RULE3) == 0)
        ui::set_value(near, NO_RULE1, 1);
    return 0;
}

// Writes what the controls hold at the time, results included, and runs no calculation itself.
// Titles after the first begin with a newline, which leaves a blank line between blocks.
void export_to_excel_SOUNDPOWER() {
    export_section("Laboratory measurement - Free Field Measurement\n", "Center frequency (Hz)\tLpt (dB)\tLwt (dB)\n",
                   "%7.1f\t%5.1f\t%5.1f\n", LAB, {LAB_FF_LPT, LAB_FF_LWT});
    export_section("\nLaboratory measurement - Reverberation Room Measurement - Substitution method\n",
                   "Center frequency (Hz)\tLwr (dB)\tLpr (dB)\tLpt (dB)\tLwt (dB)\n",
                   "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", LAB, {LAB_RS_LWR, LAB_RS_LPR, LAB_RS_LPT, LAB_RS_LWT});
    export_section("\nLaboratory measurement - Reverberation Room Measurement - Absolute method\n",
                   "Center frequency (Hz)\tT60(s)\tLpt (dB)\tLwt (dB)\n", "%7.1f\t%5.2f\t%5.1f\t%5.1f\n", LAB,
                   {LAB_RA_T60, LAB_RA_LPT, LAB_RA_LWT});
    export_section("\nField Measurement - Reference Source Method\n",
                   "Center frequency (Hz)\tLwr (dB)\tLpr (dB)\tLpt (dB)\tLwt (dB)\n",
                   "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", FIELD, {FLD_FR_LWR, FLD_FR_LPR, FLD_FR_LPT, FLD_FR_LWT});
    export_section("\nField Measurement - Substitution method \n",
                   "Center frequency (Hz)\tLwr (dB)\tLpr (dB)\tLpt (dB)\tLwt (dB)\n",
                   "%7.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", FIELD, {FLD_FS_LWR, FLD_FS_LPR, FLD_FS_LPT, FLD_FS_LWT});
    export_section("\nField Measurement - Two test surface method \n",
                   "Center frequency (Hz)\tSPL on small surface (dB)\tSPL on large surface (dB)\tLwt (dB)\n",
                   "%7.1f\t%5.1f\t%5.1f\t%5.1f\n", FIELD, {FLD_TS_LP1, FLD_TS_LP2, FLD_TS_LWT});
    export_section("\nNearfield Measurement\n",
                   "Center frequency (Hz)\tSPL on test surface (dB)\tSPL on larger surface (dB)\tSabine absorption "
                   "coef. \tCorrection term 1 (dB)\tCorrection term 2 (dB)\tLwt (dB)\n",
                   "%7.1f\t%5.1f\t%5.1f\t%5.2f\t%5.1f\t%5.1f\t%5.1f\n", NEAR, {NO_LP, NO_LP2, NO_ALPHA, NO_K1, NO_K2, NO_LWT});
    export_section("\nVirabtion Measurement \n",
                   "Center frequency (Hz)\tVibration input \tRadiation efficiency\tLwt (dB)\n", "%7.1f\t%e\t%e\t%5.1f\n",
                   NEAR, {VO_VALUE, VO_SIGMA, VO_LWT});
}

namespace {

// The rule of the near-field correction is the one whose box is ticked.
void power_inputs_restored() {
    int p = calculator_panel;
    // Rule 3 is tested first, then rule 2, and rule 1 is the fallback. If boxes 2 and 3 were both
    // ticked the result would be 3; with no box ticked it is 1.
    nearfield_method = sources_panel::integer(p, NF_RULE3) == 1 ? 3 : sources_panel::integer(p, NF_RULE2) == 1 ? 2 : 1;
}

} // namespace

void register_soundpower_files() {
    CalculatorEntry *e = calculator_entry(23);
    if (!e)
        return;
    e->open_section = &openfile_power;
    e->save_section = &savefile_power;
    // The surface level and its area, the near-field rule and whether the vibration is
    // given as a velocity or an acceleration.
    e->extra_inputs = {{77, SL_L},     {77, SL_S},         {77, NF_RULE1},  {77, NF_RULE2},
                       {77, NF_RULE3}, {77, VB_ACC_GIVEN}, {77, VB_V_GIVEN}};
    // nearfield_method is a variable, not a control, so restoring the tick boxes alone would leave
    // it at its earlier value.
    e->inputs_restored = &power_inputs_restored;
    e->export_body = &export_to_excel_SOUNDPOWER;
    // Index 0 is a filler so that the index equals the table number; the loop starts at 1 and
    // leaves slot 0 of the entry alone.
    Hook saves[10] = {nullptr, save1, save2, save3, save4, save5, save6, save7, save8, save9};
    Hook loads[10] = {nullptr, load1, load2, load3, load4, load5, load6, load7, load8, load9};
    for (int s = 1; s <= 9; ++s) {
        e->save_table[s] = saves[s];
        e->load_table[s] = loads[s];
    }
}
