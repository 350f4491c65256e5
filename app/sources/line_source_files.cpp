// Calculator 25's project-file section and spreadsheet body.
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/core/line_source_core.h"
#include "app/sources/core/simple_sources_core.h"
#include "app/sources/line_source.h"
#include "app/sources/source_values.h"
#include "app/sources/sources_panel.h"
#include "ui/ui.h"

#include <cstdio>

using namespace line_source;
using sources_panel::integer;
using sources_panel::real;

namespace line_source {
// Filled by Linesource_EXCEL and printed by export_to_excel_LINESOURCE, one entry per third-octave
// band.
Spectra line_sheet;
}

namespace {
// Lines 1 to 9 (reals); line 10 is the line type.
constexpr int kSection[9] = {L_SPEED, L_RHO, L_FREQ, L_R, L_D, L_LENGTH, L_A1, L_A2, L_Q};
} // namespace

int savefile_linesource() {
    // kSection fixes the order of the lines for writing and for reading, so reordering it changes
    // the file format.
    for (int c : kSection)
        std::fprintf(cur_file, "%e\n", real(calculator_panel, c));
    std::fprintf(cur_file, "%d\n", integer(calculator_panel, L_TYPE));
    return 0;
}

// The whole section is read and checked before any control changes.
int openfile_linesource() {
    float v[9];
    int type = 0;
    // A failed read returns -1 while the values are still in v, so a damaged section leaves the
    // panel as it was.
    for (float &x : v)
        if (!fund_io::read_real(cur_file, x))
            return -1;
    // Types 0 to 3 are accepted; the type is read last, as it is written last.
    if (!fund_io::read_int_in(cur_file, type, 0, 3))
        return -1;
    for (int i = 0; i < 9; ++i)
        ui::set_value(calculator_panel, kSection[i], v[i]);
    ui::set_value(calculator_panel, L_TYPE, type);
    return 0;
}

void Linesource_EXCEL() {
    int p = calculator_panel;
    source_temp = real(p, L_TEMP);
    source_c = real(p, L_SPEED);
    source_rho = real(p, L_RHO);
    // read_line copies the stored air, so source_c and source_rho are set before it.
    sources::LineSource s = read_line();
    double q = real(p, L_Q);
    for (int i = 0; i < 27; ++i) {
        // Only the wave number changes from band to band: the strength q stays fixed, and each
        // band gets its own power and pressure from it.
        s.k = sources::wave_number(third_centre[i], s.c);
        double W = sources::line_power(s, q);
        line_sheet.lw[i] = static_cast<float>(sources::power_level(W));
        line_sheet.lp[i] = static_cast<float>(sources::pressure_level(W * sources::line_pressure_factor(s)));
    }
    // The loop worked on the copy in s. The shared wave number is now brought in line with the
    // panel's frequency and the sound speed stored above.
    source_freq = real(p, L_FREQ);
    update_source_k();
}

void export_to_excel_LINESOURCE() {
    // The spectra are recalculated first, so the printed table matches the present inputs and not
    // an earlier export.
    Linesource_EXCEL();
    std::fputs("\nLine Source\n", cur_file);
    std::fputs("Center frequency (Hz)\tSPL (dB)\tPWL (dB)\n", cur_file);
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\n", third_centre[i], line_sheet.lp[i], line_sheet.lw[i]);
}
