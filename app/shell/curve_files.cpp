// Curve files: the curves a result graph keeps (or a calculator's own result spectra)
// written as plain text.
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <string>

// Set by Graphsave once a file has been chosen. A cancelled dialog leaves the earlier path in
// place, while a failed write still leaves the new one here.
std::string curve_path;
// Non-null only while write_layout runs inside Graphsave's write callback, which puts it back to
// null before returning.
FILE *curve_file = nullptr;

namespace {

// Chooses the writer in write_layout. Several calculators can share one layout; their writer then
// gets the calculator number as well, to pick headings, centre frequencies or point counts.
enum class Layout {
    Part4,
    Absorption,
    Reverberation,
    Impedance,
    ThirdLoss,
    OctaveValue,
    Vibration,
    Equipment,
    Traffic
};

// One row per calculator that can save: `name` is the file name the dialog suggests, `filter` its
// pattern, `layout` the form of the text.
struct CurveKind {
    int calculator;
    const char *name;
    const char *filter;
    Layout layout;
};

// Graphsave looks up the current calculator here, and one without a row saves nothing. Keep each
// calculator to a single row, since the search runs to the end and a later duplicate would win.
const CurveKind kKinds[] = {
    {1, "lead.tl", "*.tl", Layout::Part4},
    {2, "lead.tl", "*.tl", Layout::Part4},
    {3, "lead.tl", "*.tl", Layout::Part4},
    {4, "lead.tl", "*.tl", Layout::Part4},
    {5, "lead.tl", "*.tl", Layout::Part4},
    {6, "lead.tl", "*.tl", Layout::Part4},
    {7, "lead.tl", "*.tl", Layout::Part4},
    {8, "lead.tl", "*.tl", Layout::Part4},
    {32, "material.coe", "*.coe", Layout::Absorption},
    {33, "material.coe", "*.coe", Layout::Absorption},
    {34, "material.coe", "*.coe", Layout::Absorption},
    {35, "hall_t60.tim", "*.tim", Layout::Reverberation},
    {51, "tube.ohm", "*.ohm", Layout::Impedance},
    {52, "tube.il", "*.il", Layout::ThirdLoss},
    {53, "tube.il", "*.il", Layout::ThirdLoss},
    {56, "tube.il", "*.il", Layout::ThirdLoss},
    {54, "tube.spl", "*.spl", Layout::OctaveValue},
    {57, "tube.spl", "*.spl", Layout::OctaveValue},
    {55, "tube.val", "*.val", Layout::OctaveValue},
    {61, "mass.val", "*.val", Layout::Vibration},
    {63, "mass.val", "*.val", Layout::Vibration},
    {64, "mass.val", "*.val", Layout::Vibration},
    {65, "mass.val", "*.val", Layout::Vibration},
    {71, "fans.spl", "*.spl", Layout::Equipment},
    {75, "vehicle.spl", "*.spl", Layout::Traffic},
};

// Const alias of the history that figures.cpp fills: the writers here read rows and cannot change
// them.
const FigureHistory &H = figure_history;
const char *const kBlockEnd = "\n*******\n";

// The handle is tested before the panel and the panel before the control, so each ui query is made
// on something already known to exist.
bool has(int panel, int control) {
    return panel > 0 && ui::panel_exists(panel) && ui::control_exists(panel, control);
}

// A missing control gives -1, which matches none of the settings the writers test for, so they
// fall through to their default branch or write no heading.
int ring(int panel, int control) {
    int v = -1;
    if (has(panel, control))
        ui::get_value(panel, control, v);
    return v;
}

// The clamp keeps every loop below inside the history arrays, whatever the counter holds. The rows
// in use are 0 to this count minus 1, the newest last.
int rows_in_use() {
    return std::clamp(H.fig_count, 0, kHistoryRows);
}

// Octave j takes its centre from the middle one of its three one-third octaves: j = 0 reads
// third_centre[1], j = 8 reads third_centre[25]. `fmt` must hold exactly two floating-point
// conversions, frequency then value.
void octave_lines(FILE *f, int r, const char *fmt) {
    for (int j = 0; j < 9; ++j)
        std::fprintf(f, fmt, third_centre[3 * j + 1], H.hist_oct[r][j]);
}
// `centres` must hold 27 entries in the order of hist_third's columns. Calculator 52 passes its
// own table; the other callers use the default.
void third_lines(FILE *f, int r, const char *fmt, const float *centres = third_centre) {
    for (int k = 0; k < 27; ++k)
        std::fprintf(f, fmt, centres[k], H.hist_third[r][k]);
}

// Writes one block per kept curve, newest first. Calculators 1, 2, 3, 5 and 7 get octaves followed
// by one-third octaves, 4 and 6 octaves alone.
void part4(FILE *f, int c) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        if (c == 1) {
            // case_caption has 100 entries, so an index outside 0 to 99 prints an empty line
            // instead of reading past the array.
            int k = H.hist_case[r];
            std::fprintf(f, "%s\n", k >= 0 && k < 100 ? case_caption[k].c_str() : "");
        }
        if (c == 1 || c == 2 || c == 3 || c == 7)
            std::fputs("  OCTAVE TRANSMISSION LOSS\nCenter frequency (Hz)\tTL(dB)\n", f);
        else if (c == 5 || c == 6)
            std::fputs("  Octave Band Insertion Loss\nCenter frequency (Hz)\tIL(dB)\n", f);
        else if (c == 4)
            std::fputs("  Octave Band Noise Reduction\nCenter frequency (Hz)\tNR(dB)\n", f);
        octave_lines(f, r, "\t%5.1f\t\t%5.1f\n");
        if (c == 1 || c == 2 || c == 3 || c == 7) {
            std::fputs("\n 1/3 OCTAVE TRANSMISSION LOSS\nCenter frequency (Hz)\tTL(dB)\n", f);
            third_lines(f, r, "\t%5.1f\t\t%5.1f\n");
        } else if (c == 5) {
            std::fputs("\n 1/3 OCTAVE INSERTION LOSS\nCenter frequency (Hz)\tIL(dB)\n", f);
            third_lines(f, r, "\t%5.1f\t\t%5.1f\n");
        }
        std::fputs(kBlockEnd, f);
    }
}

// The headings follow the ring controls as they stand when the file is written, not a setting
// stored with each curve, so all blocks of one file carry the same heading.
void absorption(FILE *f, int c) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        if (c == 32) {
            // With the ring missing, v is -1: both headings are skipped and the block holds the
            // numbers alone.
            int v = ring(sub_panel_2, 123);
            if (v == 0)
                std::fputs("  Absorption Coeffcients (Exact) in Octave Band \n", f);
            if (v == 1)
                std::fputs("  Absorption Coeffcients (Standard) in Octave Band \n", f);
            if (v == 0 || v == 1)
                std::fputs("Center frequency (Hz)\tAbsorption Coeff.\n", f);
            octave_lines(f, r, "\t%5.1f\t\t\t%5.3f\n");
        } else if (c == 33) {
            // Setting 0 is the absorption coefficient; 1 to 3 share the impedance title and differ
            // in the column heading that follows it.
            int v = ring(calculator_panel, 88);
            if (v == 0)
                std::fputs("  Material Absorption Coeffcients in Octave Band \nCenter frequency "
                           "(Hz)\tAbsorption Coeff.\n",
                           f);
            if (v >= 1 && v <= 3)
                std::fputs("  Normal Impedance Module in Octave Band \n", f);
            if (v == 1)
                std::fputs("Center frequency (Hz)\tNormal Impedance Module (Ohm)\n", f);
            if (v == 2)
                std::fputs("Center frequency (Hz)\tReal Part of Zs (Ohm)\n", f);
            if (v == 3)
                std::fputs("Center frequency (Hz)\tImaginary Part of Zs (Ohm)\n", f);
            octave_lines(f, r, "\t%5.1f\t\t\t%5.3f\n");
        } else {
            // Any setting but 2, a missing ring included, is written as absorption.
            if (ring(calculator_panel, 84) == 2)
                std::fputs("  Panel Radiation Efficiency in 1/3 Octave Band \nCenter frequency "
                           "(Hz)\tRadiation Efficiency\n",
                           f);
            else
                std::fputs("  Material Absorption Coeffcients in 1/3 Octave Band \nCenter "
                           "frequency (Hz)\tAbsorption "
                           "Coeff.\n",
                           f);
            third_lines(f, r, "\t%5.1f\t\t%5.2f\n");
        }
        std::fputs(kBlockEnd, f);
    }
}

void reverberation(FILE *f) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        std::fputs(
            "  Optimum  reverberation time T60 (s) \nCenter frequency (Hz)\tOptimum T60 (s).\n", f);
        octave_lines(f, r, "\t%5.1f\t\t\t%5.3f\n");
        std::fputs(kBlockEnd, f);
    }
}

void impedance(FILE *f) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        std::fputs("\n 1/3 OCTAVE Impedance\nCenter frequency (Hz)\t    Z(Ohm)\n", f);
        third_lines(f, r, "\t%5.0f\t\t%8.1f\n");
        std::fputs(kBlockEnd, f);
    }
}

// Calculator 56 is titled as transmission loss, 52 and 53 as insertion loss; the values come from
// hist_third in each case.
void third_loss(FILE *f, int c) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        std::fputs(c == 56 ? "\n 1/3 OCTAVE TRANSMISSION LOSS\n" : "\n 1/3 OCTAVE INSERTION LOSS\n",
                   f);
        std::fputs("Center frequency (Hz)\tTL(dB)\n", f);
        // Calculator 52 has its own centre frequencies, the same table its cursor readout uses, so
        // file and screen name the same bands.
        third_lines(f, r, "\t%5.1f\t\t%5.1f\n", c == 52 ? reactive_third_centre : third_centre);
        std::fputs(kBlockEnd, f);
    }
}

void octave_value(FILE *f, int c) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        std::fputs(c == 55 ? "\n OCTAVE Value\n" : "\n OCTAVE SPL\n", f);
        std::fputs("Center frequency (Hz)\tTL(dB)\n", f);
        octave_lines(f, r, "\t%5.1f\t\t\t%5.3f\n");
        std::fputs(kBlockEnd, f);
    }
}

// These curves lie in curve_tf_log_vib, not in the history's band arrays, but under the same row
// number, so row r here belongs to history row r. The frequency arrays are shared by all rows.
void vibration(FILE *f, int c) {
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        const float *curve = curve_tf_log_vib[r];
        if (c == 61) {
            std::fputs(
                "\n\t\t\t Tf Reduction (dB)\n freq/f0 (Hz)\t frequency (Hz)\t Tf Reduction (dB)\n",
                f);
            for (int i = 0; i <= 40; ++i) {
                // The ratio runs over four decades in tenths of a decade: i = 0 gives 0.01, i = 20
                // gives 1 and i = 40 gives 100.
                float ratio = static_cast<float>(std::pow(10.0, 0.1 * (i - 20)));
                std::fprintf(f, "\t%5.1f\t\t%5.1f\t\t\t%5.1f\n", ratio, x_f_vib_f0[i], curve[i]);
            }
        } else if (c == 64 || c == 65) {
            std::fputs("\n\t\t\t Amplitude (dB)\nfrequency (Hz)\t Amplitude (dB)\n", f);
            for (int i = 0; i < 120; ++i)
                std::fprintf(f, "\t%7.2f\t\t%5.1f\n", x_f_vib[i], curve[i]);
        } else {
            std::fputs("\n\t\t\t Tf Reduction (dB)\nfrequency (Hz)\t Tf Reduction (dB)\n", f);
            // Setting 0 of the ring means a 41-point curve, any other 10 points; a missing ring
            // reads as -1 and so also gives 10.
            int n = ring(calculator_panel, 39) == 0 ? 41 : 10;
            for (int i = 0; i < n; ++i)
                std::fprintf(f, "\t%7.2f\t\t%5.1f\n", x_f_vib[i], curve[i]);
        }
        std::fputs(kBlockEnd, f);
    }
}

// Works in two parts: the five lines of levels are read from the panel into est_rows and written,
// then the kept curves follow. With no curve kept, the file still has the first part.
void equipment(FILE *f) {
    // Control numbers of the level fields, one row per line and in rising octave order. They are
    // not consecutive on the panel, so the order within a row decides which band a value is
    // written under.
    static const int kLines[5][9] = {{62, 63, 79, 65, 64, 61, 60, 59, 58},
                                     {53, 54, 57, 56, 55, 52, 51, 50, 49},
                                     {44, 45, 48, 47, 46, 43, 42, 41, 40},
                                     {34, 35, 39, 38, 36, 33, 32, 31, 17},
                                     {26, 27, 37, 30, 29, 24, 23, 22, 9}};
    static const char *const kTitles[5] = {"", "The 2nd line\n", "The 3rd line\n", "The 4th line\n",
                                           "The 5th line\n"};
    std::fputs("  Octave Band Noise Level\nCenter frequency (Hz)\tSPL/PWL(dB)\n", f);
    // All fields are read before any level is written. A field the panel lacks keeps the value
    // est_rows already held.
    for (int l = 0; l < 5; ++l)
        for (int j = 0; j < 9; ++j)
            if (has(calculator_panel, kLines[l][j]))
                ui::get_value(calculator_panel, kLines[l][j], est_rows[l][j]);
    for (int l = 0; l < 5; ++l) {
        std::fputs(kTitles[l], f);
        for (int j = 0; j < 9; ++j)
            std::fprintf(f, "\t%5.1f\t\t%5.1f\n", third_centre[3 * j + 1], est_rows[l][j]);
    }
    std::fputs("\n the saved curves \n", f);
    for (int r = rows_in_use() - 1; r >= 0; --r) {
        // Each kept curve is either one-third octaves or octaves; this flag tells which of the two
        // history arrays was filled for the row.
        if (figure_history.hist_is_third[r] == 1)
            third_lines(f, r, "\t%5.1f\t\t%5.1f\n");
        else
            octave_lines(f, r, "\t%5.1f\t\t%5.1f\n");
        std::fputs(kBlockEnd, f);
    }
}

// Writes current results and no history rows: a table of three levels for each category, then the
// total over all categories.
void traffic(FILE *f) {
    std::fputs("  Octave Band Sound Power Level\n", f);
    // Categories count from 1 and index cnossos_spectra directly, so its row 0 is not written.
    for (int c = 1; c <= 5; ++c) {
        std::fprintf(f,
                     "Center frequency (Hz)\tLw_P(dB)\tLw_R(dB)\tLw_T(dB) of the single vehicle of "
                     "Category %d\n",
                     c);
        for (int m = 0; m < 8; ++m) {
            // Eight bands, beginning one octave above the first band of octave_lines: m = 0 reads
            // third_centre[4], m = 7 reads third_centre[25].
            std::fprintf(f, "%5.1f\t", third_centre[3 * m + 4]);
            std::fprintf(f, "%5.1f\t", cnossos_spectra[c][m][0]);
            std::fprintf(f, "%5.1f\t", cnossos_spectra[c][m][1]);
            std::fprintf(f, "%5.1f\n", cnossos_spectra[c][m][2]);
        }
    }
    std::fputs("Center frequency (Hz)\t Octave Band Sound Power Level of all vehicle in all "
               "Categories (dB)\n",
               f);
    for (int m = 0; m < 8; ++m) {
        std::fprintf(f, "%5.1f\t", third_centre[3 * m + 4]);
        std::fprintf(f, "%5.1f\n", cnossos_total[m]);
    }
}

// There is no default case: a new Layout value needs its own case here, or its file comes out
// empty.
void write_layout(FILE *f, const CurveKind &k) {
    int c = k.calculator;
    switch (k.layout) {
    case Layout::Part4:
        part4(f, c);
        break;
    case Layout::Absorption:
        absorption(f, c);
        break;
    case Layout::Reverberation:
        reverberation(f);
        break;
    case Layout::Impedance:
        impedance(f);
        break;
    case Layout::ThirdLoss:
        third_loss(f, c);
        break;
    case Layout::OctaveValue:
        octave_value(f, c);
        break;
    case Layout::Vibration:
        vibration(f, c);
        break;
    case Layout::Equipment:
        equipment(f);
        break;
    case Layout::Traffic:
        traffic(f);
        break;
    }
}

// Finds the calculator's layout, refuses when there is nothing to write, asks for a file and
// writes it. A click while a program runs is ignored. The return value is 0 on every path, so
// failures reach the user through the message boxes alone.
int Graphsave(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK || program_running())
        return 0;
    const CurveKind *kind = nullptr;
    for (const CurveKind &k : kKinds)
        if (k.calculator == cur_calculator)
            kind = &k;
    if (!kind)
        return 0;
    // The equipment and traffic files hold the calculator's own spectra; the others
    // only the kept curves, and a file of none would be empty.
    bool own_spectra = kind->layout == Layout::Equipment || kind->layout == Layout::Traffic;
    if (!own_spectra && rows_in_use() == 0) {
        ui::message_popup("QEX prompting",
                          "There is no curve to save: the graph keeps none since it was last cleared.");
        return 0;
    }
    std::string path;
    // Leaving the dialog without a file returns before curve_path and popup_dir are touched.
    if (ui::file_select_popup(popup_dir, kind->name, kind->filter, "Select File", true, path) ==
        ui::FILE_NONE)
        return 0;
    curve_path = path;
    // The next dialog opens in the folder just used; a path without a folder part leaves the old
    // one standing.
    if (std::string dir = folder_of(path); !dir.empty())
        popup_dir = dir;
    // The callback borrows `kind` and the stream for the length of this call; curve_file is valid
    // just around write_layout.
    bool ok = write_file_atomically(curve_path, [&](FILE *f) {
        curve_file = f;
        write_layout(f, *kind);
        curve_file = nullptr;
    });
    if (!ok)
        ui::message_popup("File Warning", "Cannot write the file " + curve_path);
    return 0;
}

} // namespace

// The handler is bound by name, so the string must match the callback name the panels use.
void register_curve_files() {
    ui::register_ctrl_callback("Graphsave", &Graphsave);
}
