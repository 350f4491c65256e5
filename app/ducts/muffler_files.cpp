// Calculator 53's project-file section (40 lines) and spreadsheet body.
#include "app/ducts/ducts.h"
#include "app/ducts/muffler_panel.h"
#include "app/ducts/panel_io.h"

#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cmath>

using namespace muffler_panel;

namespace {

// The kind sets how a line is written and what range is accepted on reading: REAL is a float in %e
// form, and the rest are integers. SWITCH and SHAPE_VALUE accept 0 to 1, CONFIG_VALUE 1 to 5 and
// PLOTTED_VALUE 0 to 9.
enum Kind { REAL, SWITCH, SHAPE_VALUE, CONFIG_VALUE, PLOTTED_VALUE };
struct Line {
    int control;
    Kind kind;
};

// The order here is the file format, shared by saving and opening. SHAPE stands at index 0 and
// again at 26, PLOTTED at 18, CURSOR at 38 and OVERLAP at 39; openfile_muffler uses those indexes
// directly, so moving an entry means changing them too and makes existing files unreadable.
constexpr Line kSection[40] = {
    {SHAPE, SHAPE_VALUE}, {BULK, SWITCH},       {HOLE, REAL},          {OPEN_AREA, REAL},
    {SHEET, REAL},        {FACING, REAL},       {THICKNESS, REAL},     {R_ACROSS, REAL},
    {R_ALONG, REAL},      {HEIGHT, REAL},       {WIDTH, REAL},         {RHO, REAL},
    {PERFORATED_ON, SWITCH}, {INC_LINED, SWITCH}, {INC_INLET, SWITCH}, {INC_EXIT, SWITCH},
    {INC_EXPANSION, SWITCH}, {INC_BEND, SWITCH}, {PLOTTED, PLOTTED_VALUE}, {FLOW, REAL},
    {LENGTH, REAL},       {AREA, REAL},         {PERIMETER, REAL},     {C, REAL},
    {FREQ, REAL},         {EXP_LINED, REAL},    {SHAPE, SHAPE_VALUE},  {RATIO, REAL},
    {CHAMBER, REAL},      {BEND_WIDTH, REAL},   {BEND_VARIANT, SWITCH}, {BEND_OPTION, SWITCH},
    {CONFIG, CONFIG_VALUE}, {FACING_ON, SWITCH}, {EXIT_TABLE, SWITCH}, {ROUND_BEND, SWITCH},
    {LIMIT_LINED, REAL},  {LIMIT_TOTAL, REAL},  {CURSOR, SWITCH},      {OVERLAP, SWITCH}};

} // namespace

// Walks kSection and writes one value per line. Both SHAPE lines come from the same control, so
// they agree in a saved file, which openfile_muffler insists on.
int savefile_muffler() {
    int p = calculator_panel;
    for (const Line &l : kSection) {
        if (l.kind == REAL)
            std::fprintf(cur_file, "%e\n", ducts_io::real(p, l.control));
        else
            std::fprintf(cur_file, "%d\n", ducts_io::integer(p, l.control));
    }
    return 0;
}

// Reads and checks all 40 lines before a control changes; non-zero when the section is
// short, damaged or describes no muffler of this calculator.
int openfile_muffler() {
    // Both arrays are indexed by line number. Only the one that matches the line's kind is filled;
    // the other keeps 0 there.
    float reals[40] = {};
    int ints[40] = {};
    for (int i = 0; i < 40; ++i) {
        const Line &l = kSection[i];
        bool ok = false;
        switch (l.kind) {
        case REAL: ok = section_io::read_real(cur_file, reals[i]); break;
        case SWITCH:
        case SHAPE_VALUE: ok = section_io::read_int(cur_file, ints[i], 0, 1); break;
        case CONFIG_VALUE: ok = section_io::read_int(cur_file, ints[i], 1, 5); break;
        case PLOTTED_VALUE: ok = section_io::read_int(cur_file, ints[i], 0, 9); break;
        }
        if (!ok)
            return -1;
    }
    // The shape is stored twice, and a file whose copies differ is refused as damaged.
    int shape = ints[0];
    if (ints[26] != shape)
        return -1;
    // The range check has already limited this to 0 to 9, so "plotted >= 8" below means exactly 8
    // or 9.
    int plotted = ints[18];
    // Items 6 and 7 belong to a rectangular duct, 8 and 9 to a circular one.
    if ((shape == 1 && (plotted == 6 || plotted == 7)) || (shape == 0 && plotted >= 8))
        return -1;

    // From here on nothing can fail, so the panel takes either the whole section or none of it.
    int p = calculator_panel;
    for (int i = 0; i < 40; ++i) {
        const Line &l = kSection[i];
        // Which items can be plotted depends on the shape, so this value is not set directly but
        // goes to fill_muffler_plotted together with the shape.
        if (l.kind == PLOTTED_VALUE)
            continue;
        if (l.kind == REAL)
            ui::set_value(p, l.control, reals[i]);
        else
            ui::set_value(p, l.control, ints[i]);
    }
    fill_muffler_plotted(shape == 1, plotted);

    // cursor_on and overlap are shared state kept beside their controls, so both must be updated
    // along with the panel.
    cursor_on = ints[38];
    bool on = cursor_on == 1;
    ui::set_cursor_color(p, GRAPH, 1, on ? ui::BLUE : ui::TRANSPARENT);
    ducts_io::dim(p, CURSOR_F, !on);
    ducts_io::dim(p, CURSOR_L, !on);
    if (on)
        read_cursor();
    overlap = ints[39];
    return 0;
}

void export_to_excel_MUFFLER() {
    static const char *kColumns = "Center frequency (Hz)\tLiner attenuation dB)\tInlet attenuation (dB)\tExit loss "
                                  "(dB)\tExpansion loss (dB)\tDuct bend attenuation\tSelected total attenuation (dB)\n";
    std::fputs("\n 1/3 Octave Band Attenuation \n", cur_file);
    std::fputs(kColumns, cur_file);
    // One row for each of the 27 one-third-octave bands. The index q follows the column titles
    // after the frequency, so the order of muffler_results and of kColumns must stay the same.
    for (int k = 0; k < 27; ++k) {
        std::fprintf(cur_file, "%7.1f", third_centre[k]);
        for (int q = 0; q < 6; ++q)
            std::fprintf(cur_file, "\t%5.1f", muffler_results[q][k]);
        std::fputs("\n", cur_file);
    }
    std::fputs("\nOctave Band Attenuation\n", cur_file);
    std::fputs(kColumns, cur_file);
    for (int j = 0; j < 9; ++j) {
        // Octave j covers bands 3j to 3j+2 and is labelled with the middle one: j = 0 uses bands 0
        // to 2 and the centre of band 1, j = 8 uses bands 24 to 26 and the centre of band 25.
        std::fprintf(cur_file, "%7.1f\t", third_centre[3 * j + 1]);
        for (int q = 0; q < 6; ++q)
            std::fprintf(cur_file, "%5.1f\t",
                         muffler_core::octave_of_three(muffler_results[q][3 * j], muffler_results[q][3 * j + 1],
                                                       muffler_results[q][3 * j + 2]));
        std::fputs("\n", cur_file);
    }
}

void register_muffler_files() {
    // Without an entry for calculator 53, nothing is registered.
    if (CalculatorEntry *e = calculator_entry(53)) {
        e->open_section = &openfile_muffler;
        e->save_section = &savefile_muffler;
        e->export_body = &export_to_excel_MUFFLER;
        // The temperature correction of the flow resistivities: both temperatures and the
        // two resistivities at the reference temperature.
        e->extra_inputs = {{35, 3}, {35, 4}, {35, 8}, {35, 9}};
    }
}
