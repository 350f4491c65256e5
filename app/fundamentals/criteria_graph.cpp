// Graph 2 of calculator 12: the spectrum, A-weighted, sone and phon curves, and one
// overlay of criterion curves at a time.
#include "app/fundamentals/core/criteria_core.h"
#include "app/fundamentals/criteria.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>
#include <vector>

using namespace fundamentals;

using namespace criteria_core;
namespace cc = criteria_controls;

// For the criterion overlays and the linear spectrum, 1 means that the next click draws. For the
// A-weighted, sone and phon curves, which start at -1, 1 means that the curve is on the graph now.
// noise_graph_reset repeats these values and must be kept in step.
int noise_toggle[NOISE_TOGGLES] = {1, -1, -1, -1, 1, 1, 1, 1, 1};

namespace {

constexpr int RED = 0xFF0000, DARK_RED = 0x800000, DARK_GREEN = 0x008000, ORANGE = 0xFF8F00, DARK_BLUE = 0x000080,
              BLACK = 0x000000, GREY = 0x808080, LIGHT_GREY = 0xC0C0C0;

// A handle of 0 means that there is no plot.
int spectrum_plot = 0, dba_plot = 0, sone_plot = 0, phon_plot = 0;
// Handles of the curves, polygons and labels of the present overlay. The NR overlay is the
// fullest, with 22 curves and 4 labels, 26 of the 30 places.
int curve_plots[30] = {};
int overlay_count = 0;
int graph_owner = 0;  // the panel the handles were drawn on

// Drops the numbers without deleting any plot, for when the graph they belong to is no longer the
// current one.
void forget_handles() {
    spectrum_plot = dba_plot = sone_plot = phon_plot = 0;
    for (int& h : curve_plots) h = 0;
    overlay_count = 0;
}

// Plot handles are numbered per graph: those of a closed calculator's graph mean nothing
// on the graph of the calculator opened again.
int panel() {
    if (graph_owner != calculator_panel) {
        forget_handles();
        graph_owner = calculator_panel;
    }
    return calculator_panel;
}

void remove(int& handle) {
    // panel() comes before the test because it may set this very handle to 0 through the
    // reference. Testing first could delete a plot on the new graph that happens to bear an old
    // number.
    int p = panel();
    if (handle > 0) ui::delete_plot(p, cc::GRAPH, handle);  // a plot that is gone is ignored
    handle = 0;
}

void remove_overlay() {
    // Called for its side effect, so that handles from an earlier panel are dropped before the
    // loop.
    panel();
    for (int& h : curve_plots) remove(h);
    overlay_count = 0;
}

void keep(int handle) {
    // A handle beyond the thirtieth would not be stored, and remove_overlay could then not delete
    // that plot. An overlay with more parts needs a larger array.
    if (overlay_count < 30) curve_plots[overlay_count++] = handle;
}

// Octave band k at x = 3k + 1; leading bands of 0 dB or less are left out, later ones kept.
struct Points {
    // The two vectors have the same length; point i is x[i], y[i].
    std::vector<double> x, y;
};
Points band_points(const float* values) {
    Points p;
    for (int k = 0; k < N_OCT; ++k) {
        // With levels 0, -3, 12, 0, 20 the curve starts at the third band, x = 7, and keeps the
        // later 0 at x = 10. If no level is above 0, the result is empty.
        if (p.x.empty() && !(values[k] > 0)) continue;
        p.x.push_back(3 * k + 1);
        p.y.push_back(values[k]);
    }
    return p;
}

// The spectra and loudness curves are named in the legend; the criteria curves carry
// their labels on the graph.
int draw(const Points& p, int colour, const char* name, bool right = false,
         ui::PlotStyle style = ui::PlotStyle::LineScatter) {
    int h = ui::plot_xy(panel(), cc::GRAPH, p.x, p.y, style, colour, right);
    // A name is set only on a plot that was really made.
    if (h > 0) ui::set_plot_name(panel(), cc::GRAPH, h, name);
    return h;
}

const char* spectrum_name(int toggle) {
    switch (toggle) {
    case T_DBA: return "Spectrum (dB(A))";
    case T_SONE: return "Loudness (sones)";
    case T_PHON: return "Loudness level (phons)";
    default: return "Spectrum (dB)";
    }
}

void overlay_curve(const std::vector<double>& x, const std::vector<double>& y, int colour,
                   ui::PlotStyle style = ui::PlotStyle::Line) {
    keep(ui::plot_xy(panel(), cc::GRAPH, x, y, style, colour));
}

// Labels are kept like curves, so they disappear together with the overlay.
void overlay_text(double x, double y, const char* text) { keep(ui::plot_text(panel(), cc::GRAPH, x, y, text, BLACK)); }

void third_spectrum() {
    Points p;
    for (int i = 0; i < N_THIRD; ++i) {
        // One unit per one-third-octave band, starting with 12.5 Hz at 0. That puts 16 Hz at 1 and
        // 31.5 Hz at 4, the same places that 3k + 1 gives the octave bands, so both kinds of curve
        // share one axis.
        p.x.push_back(i);
        p.y.push_back(noise_third_lin[i]);
    }
    // Shares its handle with the linear octave spectrum. Callers remove the old plot first, or its
    // number would be overwritten and the plot would stay on the graph.
    spectrum_plot = draw(p, DARK_RED, "1/3 octave spectrum (dB)");
}

void name_right_axis() {
    bool sones = noise_toggle[T_SONE] == 1, phons = noise_toggle[T_PHON] == 1;
    // The two flags are equal when both curves are shown or neither is, and the axis then carries
    // both names.
    const char* name = sones == phons ? "Loudness (phons/sones) " : sones ? "Loudness (sones)" : "Loudness (phons)";
    ui::set_axis_name(panel(), cc::GRAPH, ui::Axis::Y2, name);
}

// The NR curves NR-0 .. NR-105, lowered by `offset` dB, at 31.5 Hz .. 8 kHz.
void nr_curves(double offset, int colour, double x0) {
    for (int i = 0; i <= 21; ++i) {
        std::vector<double> x, y;
        for (int j = 0; j < 9; ++j) {
            // The NR table starts at 31.5 Hz, so j = 0 stands at x = 4, one octave to the right of
            // x = 1.
            x.push_back(3 * j + 4);
            // With an offset of 4.77 a curve value of 50 dB is drawn at 45.23 dB. The labels below
            // do not move with the offset.
            y.push_back(nr_level(i, j) - offset);
        }
        overlay_curve(x, y, colour);
    }
    overlay_text(x0, 0, "NR-0");
    overlay_text(25, 100, "NR-105");
    overlay_text(0, 20, "  NR curves");
    overlay_text(0, 10, "No.0-105, 5 intervals");
}

void draw_ncb() {
    // Row h is the curve NCB-(h + 10), so the steps of 5 draw NCB-10 to NCB-65.
    for (int h = 0; h < 56; h += 5) {
        std::vector<double> x, y;
        for (int k = 0; k < N_OCT; ++k) {
            x.push_back(3 * k + 1);
            y.push_back(ncb_curves[h][k]);
        }
        overlay_curve(x, y, BLACK);
    }
    overlay_text(17, 0, "NCB-10");
    overlay_text(25, 60, "NCB-65");
    overlay_text(7, 100, "NCB curves, No.10-65, 5 intervals");
}

void draw_rc() {
    for (const auto& row : rc_curves) {
        std::vector<double> x, y;
        // Nine bands, 16 Hz to 4 kHz; the table is not read at 8 kHz.
        for (int k = 0; k < 9; ++k) {
            x.push_back(3 * k + 1);
            y.push_back(row[k]);
        }
        overlay_curve(x, y, BLACK);
    }
    // The corners run along the lower edge at 16, 31.5 and 63 Hz (x = 1, 4, 7) and back along the
    // upper edge. The lower edge of the next polygon, 75, 75, 79, is the upper edge of this one,
    // so the two areas meet without a gap.
    keep(ui::plot_polygon(panel(), cc::GRAPH, {1, 4, 7, 7, 4, 1}, {65, 65, 70, 79, 75, 75}, GREY, LIGHT_GREY));
    keep(ui::plot_polygon(panel(), cc::GRAPH, {1, 4, 7, 7, 4, 1}, {75, 75, 79, 89, 85, 85}, GREY, GREY));
    overlay_text(4, 67, "B");
    overlay_text(4, 77, "A");
    overlay_text(25, 10, "RC-25");
    overlay_text(25, 40, "RC-50");
    overlay_text(7, 100, "RC curves, No.25-50, 5 intervals");
}

void draw_nc() {
    for (const auto& row : nc_curves) {
        std::vector<double> x, y;
        for (int i = 0; i < 8; ++i) {
            // The NC table starts at 63 Hz, so i = 0 stands at x = 7.
            x.push_back(3 * i + 7);
            y.push_back(row[i]);
        }
        overlay_curve(x, y, BLACK);
    }
    overlay_text(25, 0, "NC-15");
    overlay_text(25, 65, "NC-65");
    overlay_text(7, 100, "NC curves, No.15-65, 5 intervals");
}

void draw_rnc() {
    std::vector<double> x;
    for (int k = 0; k < N_OCT; ++k) x.push_back(3 * k + 1);
    for (const auto& row : rnc_curves) overlay_curve(x, std::vector<double>(row, row + N_OCT), BLACK);
    // The threshold and the limit line in a second style.
    overlay_curve(x, std::vector<double>(rnc_threshold, rnc_threshold + N_OCT), BLACK, ui::PlotStyle::LineScatter);
    // The limit line covers 16, 31.5 and 63 Hz only, at 75, 75 and 80 dB.
    overlay_curve({1, 4, 7}, {75, 75, 80}, BLACK, ui::PlotStyle::LineScatter);
    overlay_text(16, 8, "RNC-10");
    overlay_text(25, 45, "RNC-50");
    overlay_text(7, 100, "RNC curves, No.10-50, 5 intervals");
    // Reads the entries again, so that the corrected curve below is built on the spectrum now on
    // the panel. This also redraws the plain spectrum through noise_input_curves.
    noise_get_input();
    float w[N_OCT];
    // Works on a copy, because noise_oct feeds the ratings and must stay without the corrections.
    for (int k = 0; k < N_OCT; ++k) w[k] = noise_oct[k];
    float c31 = 0, c63 = 0, c125 = 0;
    ui::get_value(extra_panel, cc::RNC_31, c31);
    ui::get_value(extra_panel, cc::RNC_63, c63);
    ui::get_value(extra_panel, cc::RNC_125, c125);
    // Bands 1, 2 and 3 are 31.5, 63 and 125 Hz: a level of 60 dB at 31.5 Hz with a correction of 3
    // is drawn at 63 dB.
    w[1] += c31;
    w[2] += c63;
    w[3] += c125;
    overlay_curve(x, std::vector<double>(w, w + N_OCT), RED, ui::PlotStyle::LineScatter);
    // Names the plot kept last, so the corrected spectrum has to remain the final piece that this
    // function adds.
    if (overlay_count > 0) ui::set_plot_name(panel(), cc::GRAPH, curve_plots[overlay_count - 1], "Spectrum with the RNC corrections");
}

int overlay(int toggle, void (*draw_it)(), int event) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    // Whatever overlay is there goes first, which keeps it to one at a time. From a toggle of 1, a
    // click draws the curves and leaves -1; the next click on the same button only removes them
    // and leaves 1.
    remove_overlay();
    if (noise_toggle[toggle] == 1) draw_it();
    noise_toggle[toggle] = -noise_toggle[toggle];
    return 0;
}

// A spectrum toggle: `draw_first` draws while the toggle is 1 and then negates it (the
// linear curve); the others negate first.
int spectrum(int toggle, int& handle, const float* values, int colour, bool right, bool draw_first, int event) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    Points p = band_points(values);
    remove(handle);
    // The A-weighted, sone and phon toggles start at -1: the first click makes it 1 and draws, the
    // second makes it -1 and the curve stays removed. The linear toggle stands at -1 while its
    // curve is shown, so a click then removes it and leaves 1 for the next drawing.
    if (!draw_first) noise_toggle[toggle] = -noise_toggle[toggle];
    if (noise_toggle[toggle] == 1) handle = draw(p, colour, spectrum_name(toggle), right);
    if (draw_first) noise_toggle[toggle] = -noise_toggle[toggle];
    // Done after the toggle has its final value, because the axis name is chosen from the sone and
    // phon toggles.
    if (right) name_right_axis();
    return 0;
}

void apply_axis(ui::Axis axis, int min_control, int max_control, int mode_control) {
    float lo = 0, hi = 0;
    int mode = 0;
    ui::get_value(sub_panel_1, min_control, lo);
    ui::get_value(sub_panel_1, max_control, hi);
    ui::get_value(sub_panel_1, mode_control, mode);
    ui::AxisState a;
    // The present limits are fetched because mode 1 passes them back unchanged and ignores the
    // typed ones. In the other mode the typed pair is used if the minimum is below the maximum;
    // equal limits are not applied either.
    ui::get_axis(panel(), cc::GRAPH, axis, a);
    if (mode == 1)
        ui::set_axis(panel(), cc::GRAPH, axis, a.min, a.max, true);
    else if (lo < hi)  // a range turned inside out is not applied
        ui::set_axis(panel(), cc::GRAPH, axis, lo, hi, false);
}

}  // namespace

void noise_axes() {
    // The axes are handled separately, so a pair of limits that is ignored on one does not hold
    // back the other.
    apply_axis(ui::Axis::Y, cc::LEFT_MIN, cc::LEFT_MAX, cc::LEFT_MODE);
    apply_axis(ui::Axis::Y2, cc::RIGHT_MIN, cc::RIGHT_MAX, cc::RIGHT_MODE);
}

void noise_input_curves(bool octave_mode, bool switch_on) {
    int p = panel();
    if (octave_mode) {
        // The switch belongs to one-third-octave entries. On a change to octave bands its NR
        // curves and its spectrum are taken away and the control is set to 0, so that the next
        // input step reads it as off. With the switch already off, an overlay stays.
        if (switch_on) {
            remove_overlay();
            remove(spectrum_plot);
            ui::set_value(p, cc::THIRD_SWITCH, 0);
        }
        switch_on = false;
    } else if (switch_on) {
        // Removed before third_spectrum stores a new number in the same handle.
        remove(spectrum_plot);
        // The switch shows the spectrum with the NR curves also when it was set by a file.
        if (overlay_count == 0) nr_curves(4.77, DARK_GREEN, 10);
        third_spectrum();
    }
    Points pts = band_points(noise_oct);
    if (switch_on) {
        // The final negation turns this into 1: the octave curve is not drawn now, and the next
        // click on the linear button draws it in place of the one-third-octave one.
        noise_toggle[T_SPL] = -1;
    } else {
        noise_toggle[T_SPL] = 1;
        remove(spectrum_plot);
    }
    // These curves show the spectrum of the previous input step, so they are removed and their
    // toggles set to -1; the next click draws them from the new arrays.
    remove(dba_plot);
    remove(sone_plot);
    remove(phon_plot);
    noise_toggle[T_DBA] = noise_toggle[T_SONE] = noise_toggle[T_PHON] = -1;
    if (noise_toggle[T_SPL] == 1) spectrum_plot = draw(pts, RED, spectrum_name(T_SPL));
    // After the curve has been drawn the toggle becomes -1, so the next click on the linear button
    // removes it.
    noise_toggle[T_SPL] = -noise_toggle[T_SPL];
}

void noise_graph_reset() {
    const int start[NOISE_TOGGLES] = {1, -1, -1, -1, 1, 1, 1, 1, 1};
    for (int i = 0; i < NOISE_TOGGLES; ++i) noise_toggle[i] = start[i];
    forget_handles();
    // No panel owns the handles now.
    graph_owner = 0;
}

int SPL_plot(int, int, int event, void*, int, int) {
    // Shares spectrum_plot with the one-third-octave curve, so a click here also takes that curve
    // off the graph.
    return spectrum(T_SPL, spectrum_plot, noise_oct, RED, false, true, event);
}
int A_plot(int, int, int event, void*, int, int) {
    return spectrum(T_DBA, dba_plot, noise_dba, DARK_GREEN, false, false, event);
}
int Loud_plot(int, int, int event, void*, int, int) {
    return spectrum(T_SONE, sone_plot, noise_sone, ORANGE, true, false, event);
}
int Loud_plot_Phon(int, int, int event, void*, int, int) {
    return spectrum(T_PHON, phon_plot, noise_phon, DARK_BLUE, true, false, event);
}

int Ncb_plot(int, int, int event, void*, int, int) { return overlay(T_NCB, draw_ncb, event); }
int Rc_plot(int, int, int event, void*, int, int) { return overlay(T_RC, draw_rc, event); }
int Nr_plot(int, int, int event, void*, int, int) {
    // No offset here: these curves are compared with octave levels, while Third_nr lowers them for
    // one-third-octave levels.
    return overlay(T_NR, [] { nr_curves(0, BLACK, 12); }, event);
}
int Nc_plot(int, int, int event, void*, int, int) { return overlay(T_NC, draw_nc, event); }
int Rnc_plot(int, int, int event, void*, int, int) { return overlay(T_RNC, draw_rnc, event); }

int Third_nr(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // The overlay and the spectrum are removed whichever way the switch was set; new ones are
    // drawn only when it is on.
    remove_overlay();
    remove(spectrum_plot);
    int on = 0;
    ui::get_value(panel(), cc::THIRD_SWITCH, on);
    if (on != 1) return 0;
    nr_curves(4.77, DARK_GREEN, 10);  // 10 lg 3: one of three equal thirds
    // Draws the levels stored by the last one-third-octave input step; the entries are not read
    // again.
    third_spectrum();
    return 0;
}

int Clear_noise(int, int, int event, void*, int, int) {
    // Takes away the criterion curves and their labels only; the spectrum and loudness curves
    // stay.
    if (event == ui::EVENT_LEFT_CLICK) remove_overlay();
    return 0;
}

int Y_axis_setup(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_LEFT_CLICK) ui::display_panel(sub_panel_1);
    return 0;
}

int Noise_axis_setup(int, int, int event, void*, int, int) {
    // Applies the limits at once, without a new run; noise_run applies them again each time.
    if (event == ui::EVENT_COMMIT) noise_axes();
    return 0;
}

int Qex_m1_sm3_graph(int, int control, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_DOUBLE_CLICK) return 0;
    // Copies the control that was double-clicked, as passed in by the event.
    ui::view().copy_to_clipboard(panel(), control);
    ui::message_popup("QEX prompting",
                      "The figure has been put in clipboard of Windows and you can paste it into other applications");
    return 0;
}
