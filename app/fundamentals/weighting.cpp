/*
 * Combines two band spectra, weights the result with a chosen network, shows bands, totals and
 * curves on two panels, and finds the band of a given frequency. A run reads the controls into a
 * Spectra, lets weighting_run fill a Result, copies the combined levels to the global arrays,
 * fills the output controls and then redraws both graphs. The curves are built from those arrays,
 * so the copy has to come before the redraw. The toggle buttons reuse the same arrays to draw a
 * single curve without a new run. Handlers are registered by name, and calculator entry 14
 * receives the run and file routines.
 */
#include "app/fundamentals/weighting.h"

#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>
#include <vector>

using namespace weighting_core;
namespace wc = weighting_controls;

// These arrays outlive the run so that a toggle can redraw a curve and the weighting table can be
// written without recalculating. They start at zero, which is a finite level, so before the first
// run a curve would be drawn at 0 dB and not left out.
float comb_oct[N_OCT] = {};
float comb_oct_w[N_OCT] = {};
float comb_third[N_THIRD] = {};
float comb_third_w[N_THIRD] = {};
float comb_infra_oct[N_IOCT] = {};
float comb_infra_oct_w[N_IOCT] = {};
float comb_infra_third[N_ITHIRD] = {};
float comb_infra_third_w[N_ITHIRD] = {};

// The values are 1 and -1 because toggle flips them by negation. A stored 0 would stay 0 and the
// curve could not be switched on again.
int network_show[NETWORK_CURVES] = {1, 1, 1, 1, 1, 1};
// The first index is a GraphRow, the second a Curve. Zero means no plot, since only positive
// handles are named or deleted.
int network_plot[2][NETWORK_CURVES] = {};

namespace weighting_controls {
// The index is the band, from 16 Hz at 0 to 16 kHz at 10. The numbers are not one run (271, then
// 188 down to 179), so a control cannot be computed from its band.
const int in1_oct[N_OCT] = {271, 188, 187, 186, 185, 184, 183, 182, 181, 180, 179};
const int in2_oct[N_OCT] = {199, 198, 197, 196, 195, 194, 193, 192, 191, 190, 189};
// Index 0 is 10 Hz and index 33 is 20 kHz. The numbering jumps inside the list, from 200 at index
// 16 to 232 at index 17.
const int in1_third[N_THIRD] = {270, 215, 214, 213, 212, 211, 210, 209, 208, 207, 206, 205,
                                204, 203, 202, 201, 200, 232, 231, 230, 229, 228, 227, 226,
                                225, 224, 223, 222, 221, 220, 219, 218, 217, 216};
const int in2_third[N_THIRD] = {266, 265, 264, 263, 262, 261, 260, 259, 258, 257, 256, 255,
                                254, 253, 252, 251, 250, 249, 248, 247, 246, 245, 244, 243,
                                242, 241, 240, 239, 238, 237, 236, 235, 234, 233};
const int in1_ioct[N_IOCT] = {153, 146, 145, 144, 143, 142};
const int in2_ioct[N_IOCT] = {152, 151, 150, 149, 148, 147};
// These numbers are valid on sub_panel_1 only. The same number can name something else on the main
// panel: 114 is the lowest input band here and a weighted output in COMBW_THIRD.
const int in1_ithird[N_ITHIRD] = {114, 80, 78, 77, 76, 74, 72, 70, 68, 66, 64, 62, 60, 58, 56, 55};
const int in2_ithird[N_ITHIRD] = {112, 110, 108, 106, 104, 102, 100, 98, 96, 94, 92, 90, 88, 87, 85, 83};
}  // namespace weighting_controls

namespace {

// ---- outputs of panel 132 (main bands) --------------------------------------------------
constexpr int W_OCT[N_OCT] = {168, 15, 14, 13, 12, 11, 10, 5, 4, 3, 2};
constexpr int W_THIRD[N_THIRD] = {143, 91,  90,  89,  88,  87,  84,  83,  82,  81,  80,  79,
                                  78,  77,  76,  75,  74,  142, 141, 140, 139, 138, 137, 136,
                                  135, 134, 133, 132, 131, 130, 129, 128, 127, 126};
constexpr int IN1W_OCT[N_OCT] = {167, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16};
constexpr int IN2W_OCT[N_OCT] = {166, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26};
constexpr int COMB_OCT[N_OCT] = {46, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36};
constexpr int COMBW_OCT[N_OCT] = {57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47};
constexpr int COMB_THIRD[N_THIRD] = {165, 73,  72,  71,  70,  69,  68,  67,  66,  65,  64,  63,
                                     62,  61,  60,  59,  58,  164, 159, 158, 157, 156, 155, 154,
                                     153, 152, 151, 150, 149, 148, 147, 146, 145, 144};
constexpr int COMBW_THIRD[N_THIRD] = {125, 107, 106, 105, 104, 103, 102, 101, 100, 99,  98,  97,
                                      96,  95,  94,  93,  92,  124, 123, 122, 121, 120, 119, 118,
                                      117, 116, 115, 114, 113, 112, 111, 110, 109, 108};
// Follows the order of Result::totals, not numeric order. Sorting the list would put totals into
// the wrong fields.
constexpr int TOTALS[N_TOTALS] = {178, 176, 174, 173, 175, 169, 177, 172, 171, 170};

// ---- outputs of panel 131 (infrasound bands) -------------------------------------------
constexpr int COMB_IOCT[N_IOCT] = {35, 34, 33, 32, 31, 30};
constexpr int COMBW_IOCT[N_IOCT] = {46, 45, 44, 43, 42, 41};
constexpr int W_IOCT[N_IOCT] = {155, 14, 13, 12, 11, 10};
constexpr int COMB_ITHIRD[N_ITHIRD] = {52, 54, 53, 51, 49, 48, 47, 40, 39, 38, 37, 36, 29, 28, 27, 26};
constexpr int W_ITHIRD[N_ITHIRD] = {50, 86, 84, 82, 81, 79, 75, 73, 71, 69, 67, 65, 63, 61, 59, 57};
constexpr int COMBW_ITHIRD[N_ITHIRD] = {137, 117, 115, 113, 111, 109, 107, 105,
                                        103, 101, 99,  97,  95,  93,  91,  89};

// ---- band finder (panel 132) ------------------------------------------------------------
constexpr int F_FREQ = 267, F_TYPE = 274, F_BAND = 163, F_LOWER = 162, F_CENTRE = 161, F_UPPER = 160;

// The values index network_show, both rows of network_plot, CURVE_COLOUR and CURVE_NAME, so the
// order is shared by all four. The two level curves must stay last, because draw_curve and redraw
// recognise them by c >= CURVE_COMBINED.
enum Curve { CURVE_A, CURVE_B, CURVE_C, CURVE_G, CURVE_COMBINED, CURVE_WEIGHTED };
constexpr int CURVE_COLOUR[NETWORK_CURVES] = {ui::BLACK, ui::YELLOW, ui::MAGENTA, ui::GREEN, ui::RED, ui::BLUE};
constexpr const char* CURVE_NAME[NETWORK_CURVES] = {"A network", "B network", "C network",
                                                    "G network", "Combined", "Combined + W"};
enum GraphRow { MAIN = 0, ALL = 1 };

int read_int(int panel, int control) { return ui::int_value(panel, control); }

// N is deduced from both arrays, so a control list and a level array of different lengths do not
// compile.
template <int N> void read_levels(int panel, const int (&controls)[N], float (&out)[N]) {
    for (int i = 0; i < N; ++i) ui::get_value(panel, controls[i], out[i]);
}

// A band value; `defined` false dims it (the network has no weight there), and so does a
// level without energy, which the control then holds but does not show.
void show(int panel, int control, float v, bool defined = true) {
    ui::set_value(panel, control, static_cast<double>(v));
    // The attribute is written on every call, also to clear it. A band dimmed under G therefore
    // comes back when the next run uses a network that defines it.
    ui::set_attr(panel, control, ui::Attr::Dimmed, defined && std::isfinite(v) ? 0 : 1);
}

// One flag serves the whole block, because the infrasound weights of a network are treated as
// present or absent for all its bands together.
template <int N> void show_all(int panel, const int (&controls)[N], const float (&v)[N], bool defined = true) {
    for (int i = 0; i < N; ++i) show(panel, controls[i], v[i], defined);
}

// ---- graphs -----------------------------------------------------------------------------------

bool octave_display() { return read_int(calculator_panel, wc::DISPLAY) == 1; }

struct Points {
    std::vector<double> x, y;
    // Adds a band at position x; a band without a level is left out of the curve.
    void add(double px, float v) {
        // Leaving before either push keeps x and y equally long. NaN is dropped as well as both
        // infinities.
        if (!std::isfinite(v)) return;
        x.push_back(px);
        y.push_back(v);
    }
};

int graph_panel(int row) { return row == MAIN ? calculator_panel : sub_panel_1; }
int graph_control(int row) { return row == MAIN ? wc::MAIN_GRAPH : wc::ALL_GRAPH; }

// The points of one curve on one graph, from the results of the last run and the present
// display choice and network.
Points curve_points(int curve, int row, bool octaves, int network) {
    Points p;
    // Column of network_infra for a curve: A is 1, C is 2 and G is 3. B has no infrasound weights
    // and is handled in its own case.
    auto infra_column = [](int curve_) { return curve_ == CURVE_A ? 1 : curve_ == CURVE_C ? 2 : 3; };
    switch (curve) {
    case CURVE_A:
    case CURVE_C:
    case CURVE_G: {
        const float* main = curve == CURVE_A ? network_a : curve == CURVE_C ? network_c : network_g;
        // G stops after G_THIRDS bands, because it has no weights above them.
        int n_main = curve == CURVE_G ? G_THIRDS : N_THIRD;
        if (row == MAIN) {
            for (int k = 0; k < n_main; ++k) p.add(k, main[k]);
        } else {
            // The all-band graph gives each third one slot: the 16 infrasound thirds take x = 1 to
            // 16 and the 34 main thirds x = 17 to 50. The offset 17 is therefore N_ITHIRD + 1 and
            // has to change with it.
            int col = infra_column(curve);
            for (int k = 0; k < N_ITHIRD; ++k) p.add(k + 1, network_infra[k][col]);
            for (int k = 0; k < n_main; ++k) p.add(k + 17, main[k]);
        }
        break;
    }
    case CURVE_B:
        // Without infrasound weights the B curve begins at x = 17 on the all-band graph, which
        // keeps it aligned with the other networks.
        for (int k = 0; k < N_THIRD; ++k) p.add(row == MAIN ? k : k + 17, network_b[k]);
        break;
    case CURVE_COMBINED:
        if (octaves) {
            if (row == ALL)
                for (int k = 0; k < N_IOCT; ++k) p.add(3 * k + 1, comb_infra_oct[k]);
            // An octave sits on the slot of its centre third. The 16 Hz octave (k = 0) gets x = 2,
            // where the third at index 2 is also 16 Hz, and 31.5 Hz (k = 1) gets x = 5. The
            // all-band graph adds 17, giving 19 and 22, which continues the infrasound octaves at
            // 1, 4 and so on up to 16.
            for (int k = 0; k < N_OCT; ++k) p.add(row == MAIN ? 3 * k + 2 : 3 * k + 19, comb_oct[k]);
        } else {
            if (row == ALL)
                for (int k = 0; k < N_ITHIRD; ++k) p.add(k + 1, comb_infra_third[k]);
            for (int k = 0; k < N_THIRD; ++k) p.add(row == MAIN ? k : k + 17, comb_third[k]);
        }
        break;
    case CURVE_WEIGHTED: {
        // Infrasound points need both the all-band graph and a network with weights there. Under
        // linear or B the weighted curve starts with the main bands.
        bool infra = row == ALL && infra_defined(network);
        if (octaves) {
            // The count is cut for G so that bands without a weight do not enter the curve; their
            // controls are dimmed for the same reason.
            int n = network == NET_G ? G_OCTAVES : N_OCT;
            if (infra)
                for (int k = 0; k < N_IOCT; ++k) p.add(3 * k + 1, comb_infra_oct_w[k]);
            for (int k = 0; k < n; ++k) p.add(row == MAIN ? 3 * k + 2 : 3 * k + 19, comb_oct_w[k]);
        } else {
            int n = network == NET_G ? G_THIRDS : N_THIRD;
            if (infra)
                for (int k = 0; k < N_ITHIRD; ++k) p.add(k + 1, comb_infra_third_w[k]);
            for (int k = 0; k < n; ++k) p.add(row == MAIN ? k : k + 17, comb_third_w[k]);
        }
        break;
    }
    default: break;
    }
    return p;
}

void name_level_axes(bool octaves) {
    const char* name = octaves ? "Octave Level (dB)" : "1/3 Oct Level (dB)";
    for (int row : {MAIN, ALL}) ui::set_axis_name(graph_panel(row), graph_control(row), ui::Axis::Y, name);
}

// Draws one curve on both graphs and keeps its handles.
void draw_curve(int curve, bool octaves, int network) {
    for (int row : {MAIN, ALL}) {
        Points p = curve_points(curve, row, octaves, network);
        ui::PlotStyle style = curve >= CURVE_COMBINED ? ui::PlotStyle::LineScatter : ui::PlotStyle::Line;
        // Overwrites the stored handle without deleting the plot behind it, so the caller has to
        // clear the curve first: redraw empties both graphs and toggle calls remove_curve.
        network_plot[row][curve] =
            ui::plot_xy(graph_panel(row), graph_control(row), p.x, p.y, style, CURVE_COLOUR[curve]);
        if (network_plot[row][curve] > 0)
            ui::set_plot_name(graph_panel(row), graph_control(row), network_plot[row][curve], CURVE_NAME[curve]);
    }
}

void remove_curve(int curve) {
    for (int row : {MAIN, ALL}) {
        int panel = graph_panel(row), graph = graph_control(row);
        // The handle is checked against the graph before the delete, so one whose plot has already
        // gone is skipped. Zeroing it afterwards makes a second removal harmless.
        if (network_plot[row][curve] > 0 && ui::plot_exists(panel, graph, network_plot[row][curve]) == 1)
            ui::delete_plot(panel, graph, network_plot[row][curve]);
        network_plot[row][curve] = 0;
    }
}

void redraw(int network) {
    // Handle -1 clears the whole graph. The stored handles are zeroed next because they no longer
    // refer to a plot, and hidden curves, which are not drawn again below, then keep 0.
    for (int row : {MAIN, ALL}) ui::delete_plot(graph_panel(row), graph_control(row), -1);
    for (int row : {MAIN, ALL})
        for (int c = 0; c < NETWORK_CURVES; ++c) network_plot[row][c] = 0;
    bool octaves = octave_display();
    for (int c = 0; c < NETWORK_CURVES; ++c) {
        if (network_show[c] != 1) continue;
        draw_curve(c, octaves, network);
        // Only the two level curves depend on the octave or third display, so only they rename the
        // axis. With both hidden the axis keeps its earlier name.
        if (c >= CURVE_COMBINED) name_level_axes(octaves);
    }
    // A range whose minimum is not below its maximum would turn the axis inside out.
    float lo = 0, hi = 0;
    ui::get_value(calculator_panel, wc::Y_MIN, lo);
    ui::get_value(calculator_panel, wc::Y_MAX, hi);
    // With equal or reversed limits, such as 80 and 80, no range is set here.
    if (lo < hi)
        for (int row : {MAIN, ALL}) ui::set_axis(graph_panel(row), graph_control(row), ui::Axis::Y, lo, hi, false);
}

int toggle(int curve, int event) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    // Removal comes first in both directions. Going from 1 to -1 that is all that happens; going
    // from -1 to 1 the curve is then drawn from the kept results, with the display and network
    // read now.
    remove_curve(curve);
    network_show[curve] = -network_show[curve];
    if (network_show[curve] == 1) {
        bool octaves = octave_display();
        draw_curve(curve, octaves, read_int(calculator_panel, wc::NETWORK));
        if (curve == CURVE_WEIGHTED) name_level_axes(octaves);
    }
    return 0;
}

void run_weighting() {
    // The weighting goes first, so its results are already on the panels if the band finder
    // rejects its frequency with a message.
    dB_weighting_cal();
    frequency_band_calculation();
}

}  // namespace

// ---- the run ----------------------------------------------------------------------------------

void dB_weighting_cal() {
    int p = calculator_panel, s = sub_panel_1;
    int network = read_int(p, wc::NETWORK);
    int oct_rule = read_int(p, wc::OCT_RULE);
    int third_rule = read_int(p, wc::THIRD_RULE);

    // All eight input lists are read on each run, the main bands from one panel and the infrasound
    // bands from the other, whichever display is chosen.
    Spectra in;
    read_levels(p, wc::in1_oct, in.oct1);
    read_levels(p, wc::in2_oct, in.oct2);
    read_levels(p, wc::in1_third, in.third1);
    read_levels(p, wc::in2_third, in.third2);
    read_levels(s, wc::in1_ioct, in.ioct1);
    read_levels(s, wc::in2_ioct, in.ioct2);
    read_levels(s, wc::in1_ithird, in.ithird1);
    read_levels(s, wc::in2_ithird, in.ithird2);

    Result r;
    // The kept arrays and the output controls change only after this returns, so they are all
    // filled from the same Result.
    weighting_run(in, network, oct_rule, third_rule, r);
    for (int k = 0; k < N_OCT; ++k) {
        comb_oct[k] = r.comb_oct[k];
        comb_oct_w[k] = r.comb_oct_w[k];
    }
    for (int k = 0; k < N_THIRD; ++k) {
        comb_third[k] = r.comb_third[k];
        comb_third_w[k] = r.comb_third_w[k];
    }
    for (int k = 0; k < N_IOCT; ++k) {
        comb_infra_oct[k] = r.comb_ioct[k];
        comb_infra_oct_w[k] = r.comb_ioct_w[k];
    }
    for (int k = 0; k < N_ITHIRD; ++k) {
        comb_infra_third[k] = r.comb_ithird[k];
        comb_infra_third_w[k] = r.comb_ithird_w[k];
    }

    // Totals pass through show as well, so a total that is not finite is dimmed like a band.
    for (int i = 0; i < N_TOTALS; ++i) show(p, TOTALS[i], r.totals[i]);

    // Main bands: G is not defined above 315 Hz, where its controls are dimmed.
    for (int k = 0; k < N_OCT; ++k) {
        // The flag says whether k counts octaves or thirds, as the same index is a different band
        // in each: k = 3 is the 125 Hz octave but the 20 Hz third.
        bool defined = main_band_defined(network, true, k);
        show(p, W_OCT[k], r.w_oct[k], defined);
        show(p, IN1W_OCT[k], r.oct1_w[k], defined);
        show(p, IN2W_OCT[k], r.oct2_w[k], defined);
        // Combined levels carry no weighting, so they are shown for every network and dimmed only
        // when not finite.
        show(p, COMB_OCT[k], r.comb_oct[k]);
        show(p, COMBW_OCT[k], r.comb_oct_w[k], defined);
    }
    for (int k = 0; k < N_THIRD; ++k) {
        bool defined = main_band_defined(network, false, k);
        show(p, W_THIRD[k], r.w_third[k], defined);
        show(p, COMB_THIRD[k], r.comb_third[k]);
        show(p, COMBW_THIRD[k], r.comb_third_w[k], defined);
    }
    // Infrasound bands: linear and B have no weights there.
    bool infra = infra_defined(network);
    show_all(s, COMB_IOCT, r.comb_ioct);
    show_all(s, COMB_ITHIRD, r.comb_ithird);
    show_all(s, W_IOCT, r.w_ioct, infra);
    show_all(s, W_ITHIRD, r.w_ithird, infra);
    show_all(s, COMBW_IOCT, r.comb_ioct_w, infra);
    show_all(s, COMBW_ITHIRD, r.comb_ithird_w, infra);

    // Comes last because the curves are read from the arrays filled above.
    redraw(network);
}

int DB_Weighting(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) dB_weighting_cal();
    return 0;
}

// ---- band finder ------------------------------------------------------------------------------

void frequency_band_calculation() {
    int p = calculator_panel;
    float f = 0;
    ui::get_value(p, F_FREQ, f);
    // Written as a negated comparison so that NaN is rejected together with zero and negative
    // values. The early return leaves the previous band on the panel.
    if (!(f > 0)) {
        ui::unreasonable_input("The frequency must be greater than 0 Hz.");
        return;
    }
    Band b = find_band(f, read_int(p, F_TYPE));
    ui::set_value(p, F_BAND, b.number);
    ui::set_value(p, F_LOWER, static_cast<double>(b.lower));
    ui::set_value(p, F_CENTRE, static_cast<double>(b.centre));
    ui::set_value(p, F_UPPER, static_cast<double>(b.upper));
}

int Frequency_band_calculation(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) frequency_band_calculation();
    return 0;
}

// ---- graph buttons ----------------------------------------------------------------------------

int Network_A_weight_toggle(int, int, int event, void*, int, int) { return toggle(CURVE_A, event); }
int Network_B_weight_toggle(int, int, int event, void*, int, int) { return toggle(CURVE_B, event); }
int Network_C_weight_toggle(int, int, int event, void*, int, int) { return toggle(CURVE_C, event); }
int Network_G_weight_toggle(int, int, int event, void*, int, int) { return toggle(CURVE_G, event); }
// Linear here means the combined spectrum before weighting, so the button switches CURVE_COMBINED
// and not a network curve.
int Network_linear_toggle(int, int, int event, void*, int, int) { return toggle(CURVE_COMBINED, event); }
int Network_weighting_toggle(int, int, int event, void*, int, int) { return toggle(CURVE_WEIGHTED, event); }

int Show_large_figure(int, int, int event, void*, int, int) {
    // Nothing needs drawing here, as redraw and toggle keep the graph on this panel up to date
    // along with the main one.
    if (event == ui::EVENT_LEFT_CLICK) ui::display_panel(sub_panel_1);
    return 0;
}

int Qex_m1_sm4_graph(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_DOUBLE_CLICK) return 0;
    // Copies whichever control raised the event, so one handler can serve several graphs.
    ui::view().copy_to_clipboard(panel, control);
    ui::message_popup("QEX prompting",
                      "The figure has been put in clipboard of Windows and you can paste it into other applications");
    return 0;
}

// Ignores its events. It is still registered below, so its name resolves to a handler.
int Qex_m1_sm4_oct(int, int, int, void*, int, int) { return 0; }

// ---- registration -----------------------------------------------------------------------------

void weighting_reset() {
    // Only forgets the plot handles: no plot is deleted and no control is touched. It suits graphs
    // that are themselves empty, since a plot still on screen could no longer be removed by its
    // toggle.
    for (int c = 0; c < NETWORK_CURVES; ++c) {
        network_show[c] = 1;
        network_plot[0][c] = network_plot[1][c] = 0;
    }
    for (float& v : comb_oct) v = 0;
    for (float& v : comb_oct_w) v = 0;
    for (float& v : comb_third) v = 0;
    for (float& v : comb_third_w) v = 0;
    for (float& v : comb_infra_oct) v = 0;
    for (float& v : comb_infra_oct_w) v = 0;
    for (float& v : comb_infra_third) v = 0;
    for (float& v : comb_infra_third_w) v = 0;
}

void register_fundamentals_weighting() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // The handlers are looked up by these strings, so renaming a function must not change its
    // string, and a new handler needs a row here.
    static const Named callbacks[] = {
        {"DB_Weighting", DB_Weighting},
        {"Frequency_band_calculation", Frequency_band_calculation},
        {"Network_A_weight_toggle", Network_A_weight_toggle},
        {"Network_B_weight_toggle", Network_B_weight_toggle},
        {"Network_C_weight_toggle", Network_C_weight_toggle},
        {"Network_G_weight_toggle", Network_G_weight_toggle},
        {"Network_linear_toggle", Network_linear_toggle},
        {"Network_weighting_toggle", Network_weighting_toggle},
        {"Show_large_figure", Show_large_figure},
        {"Qex_m1_sm4_graph", Qex_m1_sm4_graph},
        {"Qex_m1_sm4_oct", Qex_m1_sm4_oct},
        {"Save_weighting", Save_weighting},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // Without an entry 14 the callbacks above stay registered and only the run and file routines
    // are left out.
    if (CalculatorEntry* e = calculator_entry(14)) {
        e->run = run_weighting;
        e->open_section = openfile_weighting;
        e->save_section = savefile_weighting;
        // Slot 1 holds the octave table and slot 2 the table of thirds. The save and load routines
        // of a slot must use the same table shape.
        e->save_table[1] = save_to_text_WEIGHTING;
        e->load_table[1] = load_from_text_WEIGHTING;
        e->save_table[2] = save2_to_text_WEIGHTING;
        e->load_table[2] = load2_from_text_WEIGHTING;
        e->export_body = export_to_excel_WEIGHTING;
        // The band finder's frequency and band type, and the graph's level range.
        e->extra_inputs = {{132, F_FREQ}, {132, F_TYPE}, {132, weighting_controls::Y_MAX},
                           {132, weighting_controls::Y_MIN}};
    }
}
