// Calculator 53, "Dissipative Mufflers - ": a lined duct section (runs of the lined-duct
// library) with its inlet, exit, expansion chamber and bend, per one-third-octave band and
// at one typed frequency.
#include "app/ducts/ducts.h"
#include "app/ducts/muffler_panel.h"
#include "app/ducts/panel_io.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "platform/library.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

using namespace muffler_core;
using namespace muffler_panel;
using ducts_io::dim;
using ducts_io::integer;
using ducts_io::real;
using ducts_io::show;

// Rows are lined duct, inlet, exit, expansion, bend and total, the same order as items 0 to 5 of
// the plotted list; columns are the one-third-octave bands. att_liner fills it.
float muffler_results[6][27] = {};
// The last successful combination of library runs. att_liner reads its bands, and att_liner_f
// interpolates in its narrow-band curves without running the library again.
LinerResult liner_result;

namespace {

// The library's entry takes no arguments, so input and result travel through the two files named
// below, relative to the working directory.
constexpr const char *kLibrary = "functions/linerpass.dll";
constexpr const char *kInput = "rduct.inp";
constexpr const char *kOutput = "rduct.out";

// The library runs of the last complete calculation: an input text that comes again gives
// the same curve, so it is not run again.
std::vector<std::pair<std::string, LinerCurve>> g_runs;

// Plot handles of the two narrow-band curves, on the narrow-band panel g_nb_panel.
int g_total_plot = 0, g_smooth_plot = 0, g_nb_panel = 0;

int cp() { return calculator_panel; }

// The SHAPE control decides this at each call, so a change of shape takes effect at once in
// whatever is computed next.
bool circular_duct() { return integer(cp(), SHAPE) == 1; }

// The number beside each label is the case that plotted_value switches on, so labels can be
// reworded freely but the numbers cannot be changed alone.
const ducts_io::Item kPlotted[10] = {{"Lined duct attenuation", 0},
                                     {"Inlet attenuation", 1},
                                     {"Exit loss", 2},
                                     {"Expansion loss", 3},
                                     {"Duct bend attenuation", 4},
                                     {"Selected total attenuation", 5},
                                     {"Unlined square duct - ASHRAE (2015)", 6},
                                     {"Unlined square duct - VDI2081-1 (2003)", 7},
                                     {"Unlined circular duct - ASHRAE (2015)", 8},
                                     {"Unlined circular duct - VDI2081-1 (2003)", 9}};

} // namespace

// Items 0 to 5, then 6 and 7 for a rectangular duct or 8 and 9 for a circular one.
void fill_muffler_plotted(bool circular, int keep) {
    ducts_io::Item items[8];
    for (int i = 0; i < 6; ++i)
        items[i] = kPlotted[i];
    items[6] = kPlotted[circular ? 8 : 6];
    items[7] = kPlotted[circular ? 9 : 7];
    ducts_io::refill(cp(), PLOTTED, items, 8, keep);
}

namespace {

// S is the open area in m2 and P the open perimeter in m.
struct Geometry {
    float S = 0, P = 0;
};

// For a circular duct the HEIGHT control holds the diameter and the width is ignored: 0.4 m gives
// S = 0.1257 and P = 1.257. A rectangular duct of 0.4 by 0.3 m gives S = 0.12 and P = 1.4.
Geometry geometry(bool circular) {
    float h = real(cp(), HEIGHT), w = real(cp(), WIDTH);
    if (circular)
        return {3.14159265f * h * h / 4, 3.14159265f * h};
    return {h * w, 2 * (h + w)};
}

// Labels and visibility of the duct sizes, and the computed area and perimeter.
void show_geometry(bool circular, const Geometry &g) {
    ducts_io::visible(cp(), WIDTH, !circular);
    ducts_io::label(cp(), HEIGHT, circular ? "Open duct diameter (m)" : "Open duct height (m)");
    if (!circular)
        ducts_io::label(cp(), WIDTH, "Open duct width (m)");
    show(cp(), AREA, g.S);
    show(cp(), PERIMETER, g.P);
}

// Returns false only when the file cannot be opened. An empty file gives true with empty text, and
// the judgement is then left to parse_rduct_output.
bool read_file(const char *path, std::string &text) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return true;
}

// NoLibrary covers both a library that does not load and one without the LINERPASS symbol.
// NoResult covers a missing output file as well as one that cannot be parsed.
enum class RunStatus { Ok, NoLibrary, NoResult, NoInput };

// One run of the library for `in`, or the curve of an identical run of the last
// calculation.
RunStatus library_run(const LinerRunInput &in, LinerCurve &curve, std::vector<std::pair<std::string, LinerCurve>> &made) {
    // The complete input text is the key of the cache, so two runs count as identical exactly when
    // the library would read the same file.
    std::string text = rduct_input_text(in);
    // A square duct lined on all sides asks twice for the same run.
    for (const auto &r : made)
        if (r.first == text) {
            curve = r.second;
            return RunStatus::Ok;
        }
    for (const auto &r : g_runs)
        if (r.first == text) {
            curve = r.second;
            // The caller replaces g_runs by `made`, so a curve reused from the last calculation
            // must be carried over or it would be lost for the next one.
            made.push_back(r);
            return RunStatus::Ok;
        }
    {
        // The inner block closes the file before the library is called, so the library finds
        // complete text and no handle still open on it.
        std::ofstream f(kInput, std::ios::binary | std::ios::trunc);
        f << text;
        // The flush brings out a file that could not be opened as well as a failed write, before
        // the library could work from a broken input.
        if (!f.flush())
            return RunStatus::NoInput;
    }
    // A run that writes nothing must not leave the previous result to be read.
    std::remove(kOutput);
    platform::LibraryHandle lib = platform::load_library(kLibrary);
    if (!lib)
        return RunStatus::NoLibrary;
    auto entry = reinterpret_cast<void (*)()>(platform::find_symbol(lib, "LINERPASS"));
    if (entry)
        entry();
    // The library is released before the missing-symbol test so that both outcomes free the
    // handle. After this line `entry` may be compared with null but no longer called.
    platform::unload_library(lib);
    if (!entry)
        return RunStatus::NoLibrary;
    std::string out;
    if (!read_file(kOutput, out) || !parse_rduct_output(out, curve))
        return RunStatus::NoResult;
    // Only a parsed result is remembered; a failed run is tried again the next time.
    made.emplace_back(std::move(text), curve);
    return RunStatus::Ok;
}

// Collects the lining inputs from the panel, with the switched-off parts replaced by neutral
// values. Those values also keep dimmed inputs out of the run's text, so editing one of them does
// not cause a new library run. The half-height `h` of a run is not set here; liner_atten fills it
// in per run.
LinerSetup liner_setup(float c) {
    int p = cp();
    LinerSetup s;
    s.circular = circular_duct();
    s.config = integer(p, CONFIG);
    s.height = real(p, HEIGHT);
    s.width = real(p, WIDTH);
    s.length = real(p, LENGTH);
    LinerRunInput &l = s.lining;
    // The sign of the flow speed is kept in the Mach number: 17.15 m/s at c = 343 m/s gives 0.05,
    // and -17.15 gives -0.05.
    l.mach = real(p, FLOW) / c;
    l.c = c;
    l.rho = real(p, RHO);
    l.thickness = real(p, THICKNESS);
    l.r1 = real(p, R_ACROSS);
    // Unless BULK is 1, the resistivity along the duct is set so high that the lining practically
    // passes no sound in that direction.
    l.r2 = integer(p, BULK) == 1 ? static_cast<double>(real(p, R_ALONG)) : 1e20;
    l.facing = integer(p, FACING_ON) != 0 ? real(p, FACING) : 0.0f;
    bool perforated = integer(p, PERFORATED_ON) == 1;
    // An open area of 100 % with zero thickness and zero hole size describes a lining without a
    // perforated sheet.
    l.open_area = perforated ? real(p, OPEN_AREA) : 100.0f;
    l.sheet = perforated ? real(p, SHEET) : 0.0f;
    l.hole = perforated ? real(p, HOLE) : 0.0f;
    return s;
}

// A result held at its limit is drawn, and its number written, in this colour.
constexpr int kCappedColour = 0xD06000;

// A plot of this module on a graph it does not own alone: deleted by its own handle,
// and only on the panel it was drawn on (a panel loaded anew numbers its plots afresh).
struct OwnPlot {
    int panel = 0, plot = 0;
    void remove(int p, int graph) {
        // The existence test covers a plot that has already gone from the graph by other means.
        // The record is cleared in either case, so a second call does nothing.
        if (panel == p && plot > 0 && ui::plot_exists(p, graph, plot) == 1)
            ui::delete_plot(p, graph, plot);
        panel = plot = 0;
    }
    // A handle of 0 or below means that nothing was drawn and is stored as "no plot", which
    // remove() then skips.
    void keep(int p, int h) {
        panel = h > 0 ? p : 0;
        plot = h > 0 ? h : 0;
    }
};

// Deletes the curve drawn last time and puts the new handle in its place, so repeated calculations
// do not pile up curves. Both x and y must hold kPoints values.
void replace_plot(int panel, int graph, int &handle, const float *x, const float *y, int color, const char *name) {
    if (handle > 0 && ui::plot_exists(panel, graph, handle) == 1)
        ui::delete_plot(panel, graph, handle);
    std::vector<double> xs(x, x + kPoints), ys(y, y + kPoints);
    handle = ui::plot_xy(panel, graph, xs, ys, ui::PlotStyle::Line, color);
    if (handle > 0)
        ui::set_plot_name(panel, graph, handle, name);
}

// Dimmed states of the sheet and lining inputs, and the duct picture.
void lining_states() {
    // Sets all dependent states in one go, so that they also match the switches when the values
    // did not come from a user's click. The click handlers below set just the states of their own
    // switch.
    int p = cp();
    bool circular = circular_duct();
    dim(p, FACING, integer(p, FACING_ON) == 0);
    bool perforated = integer(p, PERFORATED_ON) == 1;
    dim(p, HOLE, !perforated);
    dim(p, SHEET, !perforated);
    dim(p, OPEN_AREA, !perforated);
    dim(p, R_ALONG, integer(p, BULK) != 1);
    dim(p, CONFIG, circular);
    ducts_io::visible(p, PICTURE_RECT, !circular);
    ducts_io::visible(p, PICTURE_CIRC, circular);
}

// The bend method list and control 54; returns the method in use.
int bend_setup(float c) {
    int p = cp();
    // The circular duct forces the round bend before ROUND_BEND is read a few lines on; in the
    // other order the method list would follow the old setting.
    if (circular_duct())
        ui::set_value(p, ROUND_BEND, 1);
    static const ducts_io::Item kMethods[2] = {{"ASHRAE (2015) without turning vanes", 1},
                                               {"ASHRAE (2015) with turning vanes", 2}};
    int method = integer(p, BEND_METHOD);
    int round = integer(p, ROUND_BEND) == 1;
    // A round bend is offered only the first method, so the count is 1 and the choice is forced to
    // 1; other bends get both methods and keep the present one.
    method = ducts_io::refill(p, BEND_METHOD, kMethods, round ? 1 : 2, round ? 1 : method);
    // c / 1000 is the wavelength in metres at 1 kHz. A bend width of 0.5 m at c = 343 m/s shows
    // 0.5 / 0.343 = 1.458.
    show(p, BEND_LAMBDA, real(p, BEND_WIDTH) / (c / 1000));
    return method;
}

// The bend method comes in as an argument because bend_setup may have changed it; call bend_setup
// first and pass on what it returns.
ElementInputs element_inputs(float c, const Geometry &g, int method) {
    int p = cp();
    ElementInputs e;
    e.c = c;
    e.S = g.S;
    float h = real(p, HEIGHT), w = real(p, WIDTH);
    // A rectangular opening is replaced by the circle of equal area: 0.4 by 0.3 m gives the square
    // root of 4 * 0.12 / pi, about 0.391 m.
    e.exit_diameter = circular_duct() ? h : std::sqrt(4 * h * w / 3.14159265f);
    e.exit_free = integer(p, EXIT_TABLE) == 1;
    e.ratio = real(p, RATIO);
    e.chamber = real(p, CHAMBER);
    e.bend_width = real(p, BEND_WIDTH);
    e.round_bend = integer(p, ROUND_BEND) == 1;
    e.bend_method = method;
    e.bend_variant = integer(p, BEND_VARIANT);
    // The order must stay lined, inlet, exit, expansion, bend, since each switch reaches its term
    // by position alone.
    static const int kInclude[5] = {INC_LINED, INC_INLET, INC_EXIT, INC_EXPANSION, INC_BEND};
    for (int i = 0; i < 5; ++i)
        e.include[i] = integer(p, kInclude[i]);
    e.limit_lined = real(p, LIMIT_LINED);
    e.limit_total = real(p, LIMIT_TOTAL);
    return e;
}

// A result held at its limit says so: its caption names the limit and its number is
// drawn in the colour of the capped points on the graph.
void mark_capped(int control, const std::string &caption, bool capped) {
    // Callers pass the plain caption each time. The suffix is added to that and not to the label
    // on screen, so it cannot accumulate, and an uncapped result gets its plain caption and black
    // colour back.
    int p = cp();
    ui::set_attr(p, control, ui::Attr::Label, capped ? caption + " at the limit" : caption);
    ui::set_attr(p, control, ui::Attr::TextColor, capped ? kCappedColour : ui::BLACK);
}

void show_single(const Terms &t) {
    int p = cp();
    // A term held at its limit equals the limit, hence the comparison with >= instead of >.
    mark_capped(F_LINED, "Lined duct (dB)", t.lined >= real(p, LIMIT_LINED));
    mark_capped(F_TOTAL, "Selected total (dB)", t.total >= real(p, LIMIT_TOTAL));
    show(p, F_LINED, t.lined);
    // The lined term is also copied to the expansion inputs, where Att_expansion_indi reads it. A
    // value typed there lasts until the next call of this function.
    show(p, EXP_LINED, t.lined);
    show(p, F_INLET, t.inlet);
    show(p, F_EXIT, t.exit);
    show(p, F_EXPANSION, t.expansion);
    show(p, F_BEND, t.bend);
    show(p, F_TOTAL, t.total);
}

// Items 0 to 5 come from the finished terms. Items 6 to 9 are table values per metre multiplied by
// the duct length, so 0.3 over 2 m gives 0.6; they depend only on frequency, area and length and
// are not held at a limit.
float plotted_value(int item, const Terms &t, float f, float S, float length) {
    switch (item) {
    case 0: return t.lined;
    case 1: return t.inlet;
    case 2: return t.exit;
    case 3: return t.expansion;
    case 4: return t.bend;
    case 5: return t.total;
    case 6: return table_8_11_ashrae(f, S) * length;
    case 7: return table_8_11_vdi2081(f, S) * length;
    case 8: return table_8_12_ashrae(f, S) * length;
    case 9: return table_8_12_vdi2081(f, S) * length;
    default: return 0;
    }
}

} // namespace

// The count is 0 before a calculation and at most 2 after one, since a calculation needs no more
// than a height run and a width run. It is 1 when both share the same input text.
int liner_cached_runs() { return static_cast<int>(g_runs.size()); }

// Runs the library for the sides in use, combines the curves into liner_result and redraws the
// narrow-band graph. On failure it shows a message and returns false, with g_runs, liner_result
// and the graph as they were. On success `value` receives the lined attenuation at f_x.
bool liner_atten(float f_x, float c, float &value) {
    lining_states();
    LinerSetup s = liner_setup(c);
    LinerRuns runs = liner_runs(s);
    LinerCurve curves[2];
    // Index 0 is the height run and index 1 the width run, here and in `curves`. An unused run is
    // skipped and later passed on as a null pointer.
    const LinerRun *order[2] = {&runs.height, &runs.width};
    std::vector<std::pair<std::string, LinerCurve>> made;
    for (int k = 0; k < 2; ++k) {
        if (!order[k]->used)
            continue;
        LinerRunInput in = s.lining;
        in.h = order[k]->h;
        RunStatus st = library_run(in, curves[k], made);
        if (st == RunStatus::NoLibrary) {
            ui::message_popup("File Warning", "can't find functions/linerpass.dll, please copy and try again.");
            return false;
        }
        if (st == RunStatus::NoInput) {
            ui::message_popup("File Warning", "The input file rduct.inp of the lined-duct library cannot be written.");
            return false;
        }
        if (st == RunStatus::NoResult) {
            ui::message_popup("File Warning", "The lined-duct library gave no result.");
            return false;
        }
    }
    // The cache is replaced only after every needed run has succeeded. It then holds just the runs
    // of this calculation, so it cannot grow.
    g_runs = std::move(made);
    liner_result = combine_runs(s, runs.height.used ? &curves[0] : nullptr, runs.width.used ? &curves[1] : nullptr,
                                f_x, c);
    const LinerResult &r = liner_result;
    show(cp(), HALF_LIMIT, r.half_limit);
    int nb = sub_panel_2;
    if (nb != g_nb_panel) {
        // A panel loaded anew numbers its plots afresh.
        g_nb_panel = nb;
        // The old handles are dropped without deleting anything: on the new panel the same numbers
        // could belong to other plots.
        g_total_plot = g_smooth_plot = 0;
    }
    replace_plot(nb, NB_GRAPH, g_total_plot, r.freq_1, r.total_nb, ui::BLUE, "Lined attenuation");
    replace_plot(nb, NB_GRAPH, g_smooth_plot, r.freq_1, r.smooth_nb, ui::RED, "Running mean");
    // The narrow band is not held at the limit: the window shows all of it and the limit
    // as a line.
    float limit = real(cp(), LIMIT_LINED), top = limit * 1.1f;
    // Points that are not finite are left out, as one of them would spoil the axis range.
    for (int i = 0; i < kPoints; ++i)
        if (std::isfinite(r.total_nb[i]))
            top = std::max(top, r.total_nb[i]);
    // With a limit of 50 dB the axis ends at 55. A curve peaking at 83.2 dB raises it to the next
    // full ten, 90.
    ui::set_axis(nb, NB_GRAPH, ui::Axis::Y, 0, top > limit * 1.1f ? std::ceil(top / 10) * 10 : top, false);
    static OwnPlot nb_limit;
    nb_limit.remove(nb, NB_GRAPH);
    char label[64];
    std::snprintf(label, sizeof label, "Limit %.0f dB", limit);
    nb_limit.keep(nb, ui::plot_limit(nb, NB_GRAPH, ui::Axis::Y, limit, label, kCappedColour));
    // The element after the last band holds the value at the typed frequency f_x.
    value = r.band[kBands];
    return true;
}

namespace {
// The test is written as "above the limit" so that a value that is not a number is refused too;
// -273.15 itself is also refused.
std::string positive_above_absolute_zero(float t, const char *what) {
    return t > -273.15f ? "" : std::string(what) + " must be above -273.15 degrees C.";
}
} // namespace

void muffler_u() {
    int p = cp();
    // Area and perimeter are read from the panel, not computed from the duct sizes, so
    // show_geometry must have written them first.
    float drop = muffler_pressure_drop(real(p, FLOW), real(p, PERIMETER), real(p, AREA), real(p, LENGTH));
    show(p, PRESSURE_DROP, drop);
}

namespace {

// The first input of the panel that no lined duct can have, or "".
std::string muffler_refusal() {
    using namespace input_check;
    // Switched-off inputs contribute an empty string and cannot block a calculation: the width of
    // a circular duct, the facing mass without a facing, the sheet data without a perforated
    // sheet. The expansion and bend inputs are checked whether or not their terms are included in
    // the total.
    int p = cp();
    bool circular = circular_duct();
    bool perforated = integer(p, PERFORATED_ON) == 1;
    float c = real(p, C), flow = real(p, FLOW);
    std::string s = first_refusal(
        {positive(real(p, HEIGHT), circular ? "The open duct diameter" : "The open duct height", " m"),
         circular ? "" : positive(real(p, WIDTH), "The open duct width", " m"),
         positive(real(p, LENGTH), "The lined length", " m"), positive(real(p, THICKNESS), "The lining thickness", " m"),
         positive(real(p, R_ACROSS), "The flow resistivity across the lining", " Pa s/m2"),
         integer(p, BULK) == 1 ? positive(real(p, R_ALONG), "The flow resistivity along the duct", " Pa s/m2") : "",
         positive(c, "The speed of sound", " m/s"), positive(real(p, RHO), "The air density", " kg/m3"),
         integer(p, FACING_ON) != 0 ? not_negative(real(p, FACING), "The mass of the facing sheet", " kg/m2") : "",
         perforated ? above_up_to(real(p, OPEN_AREA), 0, 100, "The open area of the sheet", " %") : "",
         perforated ? not_negative(real(p, SHEET), "The sheet thickness", " m") : "",
         perforated ? positive(real(p, HOLE), "The hole diameter", " m") : "",
         positive(real(p, RATIO), "The expansion area ratio"), positive(real(p, CHAMBER), "The expansion chamber length", " m"),
         positive(real(p, BEND_WIDTH), "The bend width", " m"), positive(real(p, FREQ), "The frequency", " Hz")});
    // This comparison waits until the other checks have passed, so c is known to be positive. The
    // absolute value covers flow in both directions.
    if (s.empty() && std::fabs(flow) >= c)
        s = "The flow speed must be smaller than the speed of sound of " + number(c) + " m/s.";
    return s;
}

} // namespace

// The full calculation: check the inputs, run the library, update the dependent controls, evaluate
// the terms per band, then draw the graph and the octave values. Returns false when the inputs are
// refused or the library gives nothing. The order matters because several steps read controls that
// an earlier step has written.
bool att_liner() {
    int p = cp();
    // Nothing is computed from an impossible input: the results of the last calculation stay.
    std::string why = muffler_refusal();
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return false;
    }
    bool circular = circular_duct();
    Geometry g = geometry(circular);
    float c = real(p, C);
    float f_x = real(p, FREQ);
    // The library runs come first: when they give nothing, nothing of the panel changes.
    float lined_x = 0;
    if (!liner_atten(f_x, c, lined_x))
        return false;

    show_geometry(circular, g);
    // Refills the list for the present shape while asking for the current choice to be kept. The
    // choice is read again further down, because the refill may have changed it.
    fill_muffler_plotted(circular, integer(p, PLOTTED));
    // Each full calculation sets the chamber length to the lined length, before element_inputs
    // reads it. A different chamber length can be tried through Att_expansion_indi.
    show(p, CHAMBER, real(p, LENGTH));
    muffler_u();

    int method = bend_setup(c);
    ElementInputs e = element_inputs(c, g, method);
    int item = integer(p, PLOTTED);
    float length = real(p, LENGTH);
    float band_result[kBands];
    for (int k = 0; k < kBands; ++k) {
        float f = third_centre[k];
        Terms t = terms_at(e, f, liner_result.band[k]);
        // This order fixes the meaning of the rows of muffler_results.
        const float row[6] = {t.lined, t.inlet, t.exit, t.expansion, t.bend, t.total};
        for (int q = 0; q < 6; ++q)
            muffler_results[q][k] = row[q];
        band_result[k] = plotted_value(item, t, f, g.S, length);
    }
    // The single-frequency results use the same element inputs as the bands, with the lined value
    // that liner_atten returned for f_x.
    show_single(terms_at(e, f_x, lined_x));

    for (int k = 0; k < kBands; ++k)
        res_third[k] = band_result[k];
    // The lined term and the total are held at their limits: the bands held there are
    // marked on the graph, which shows the limit as a line inside its frame.
    bool capped_item = item == 0 || item == 5;
    // For the table items and the single elements the total's limit serves only as the top of the
    // axis.
    float limit = real(p, item == 0 ? LIMIT_LINED : LIMIT_TOTAL);
    bool capped[kBands] = {};
    std::vector<double> cx, cy;
    for (int k = 0; k < kBands; ++k)
        if (capped_item && band_result[k] >= limit) {
            capped[k] = true;
            cx.push_back(band_index_x[k]);
            cy.push_back(band_result[k]);
        }
    // These persist between calls so that the line and the markers of the previous calculation can
    // be removed. That happens even when the new curve has no capped band and draws no markers.
    static OwnPlot limit_plot, capped_plot;
    limit_plot.remove(p, GRAPH);
    capped_plot.remove(p, GRAPH);
    // The window first: a curve that leaves it (a table item above the limit) widens it.
    ui::set_axis(p, GRAPH, ui::Axis::Y, 0, capped_item ? limit * 1.1 : limit, false);
    // The limit line and markers are added only when record_curve reports success, so they never
    // stand on the graph without their curve.
    if (ducts_io::record_curve(p, GRAPH, res_third, true)) {
        if (capped_item) {
            char label[64];
            std::snprintf(label, sizeof label, "Limit %.0f dB", limit);
            limit_plot.keep(p, ui::plot_limit(p, GRAPH, ui::Axis::Y, limit, label, kCappedColour));
        }
        if (!cx.empty()) {
            int h = ui::plot_xy(p, GRAPH, cx, cy, ui::PlotStyle::Scatter, kCappedColour);
            capped_plot.keep(p, h);
            ui::set_plot_name(p, GRAPH, h, "Band held at the limit");
        }
    }
    read_cursor();
    static const char *const kOctaveCaptions[9] = {"31.5 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                                   "1 kHz",   "2 kHz", "4 kHz",  "8 kHz"};
    // Octave j is made from bands 3j to 3j + 2: the 63 Hz octave, j = 1, takes bands 3, 4 and 5.
    // One capped band of the three is enough to mark the octave. The octaves follow the plotted
    // item, not always the total.
    for (int j = 0; j < 9; ++j) {
        res_oct[j] = octave_of_three(res_third[3 * j], res_third[3 * j + 1], res_third[3 * j + 2]);
        mark_capped(OCTAVES[j], kOctaveCaptions[j], capped[3 * j] || capped[3 * j + 1] || capped[3 * j + 2]);
        show(p, OCTAVES[j], res_oct[j]);
    }
    return true;
}

// Recomputes only the single-frequency results. The band results, the graph and the octave values
// stay as they are.
void att_liner_f() {
    int p = cp();
    float c = real(p, C);
    float f_x = real(p, FREQ);
    std::string why = muffler_refusal();
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    const LinerResult &r = liner_result;
    // The stored curves of the two runs are interpolated separately and added. They belong to the
    // last full calculation, so lining inputs changed since then have no effect here.
    float lined = interp_rudel_lined_atten(f_x, r.freq_1, r.att_1) + interp_rudel_lined_atten(f_x, r.freq_2, r.att_2);
    int method = bend_setup(c);
    show_single(terms_at(element_inputs(c, geometry(circular_duct()), method), f_x, lined));
}

// Converts both resistivities from the reference temperature to the air temperature and passes
// them to the lining inputs. A refused input leaves the page and the lining as they were. The
// attenuation is not recalculated here.
void flow_resistivity_temperature_cal() {
    int q = sub_panel_3;
    float t0 = real(q, FR_T0), t = real(q, FR_T);
    std::string why = input_check::first_refusal(
        {positive_above_absolute_zero(t0, "The reference temperature T0"),
         positive_above_absolute_zero(t, "The air temperature T"),
         input_check::positive(real(q, FR_R1_0), "The flow resistivity across the lining at T0", " Pa s/m2"),
         input_check::positive(real(q, FR_R2_0), "The flow resistivity along the duct at T0", " Pa s/m2")});
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    float r1 = flow_resistivity_at(real(q, FR_R1_0), t0, t);
    float r2 = flow_resistivity_at(real(q, FR_R2_0), t0, t);
    show(q, FR_R1, r1);
    show(q, FR_R2, r2);
    // Handed to the lining as the project keeps them, so that a reopened project computes
    // what is shown.
    show(cp(), R_ACROSS, as_kept(r1));
    show(cp(), R_ALONG, as_kept(r2));
}

namespace {

void run_muffler() {
    // The return value is not used: the temperature page below is filled in even when the
    // calculation was refused.
    att_liner();
    // The temperature page shows the resistivities of its own inputs; it hands them to the
    // lining only when the user works the page.
    int q = sub_panel_3;
    float t0 = real(q, FR_T0), t = real(q, FR_T);
    show(q, FR_R1, flow_resistivity_at(real(q, FR_R1_0), t0, t));
    show(q, FR_R2, flow_resistivity_at(real(q, FR_R2_0), t0, t));
}

int Att_liner(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        att_liner();
    return 0;
}

int Att_liner_f(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        att_liner_f();
    return 0;
}

// Tries out the expansion term alone from the values typed in its own inputs. Only F_EXPANSION
// changes; the total and the graph keep the last calculation.
int Att_expansion_indi(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = cp();
    std::string why = muffler_refusal();
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    float v = expansion_atten(real(p, FREQ), real(p, C), real(p, EXP_LINED), real(p, RATIO), real(p, CHAMBER));
    // An exact comparison works because att_liner copies the lined length into the chamber length.
    // The message is only a warning, and the result is still shown.
    if (real(p, CHAMBER) != real(p, LENGTH))
        ui::message_popup("Warning", "The expansion chamber length is not same as lined duct length");
    show(p, F_EXPANSION, v);
    return 0;
}

// Adapts pictures, labels, area and list to the new shape without calculating. The attenuation on
// screen stays that of the previous shape until the next run.
int Lined_duct_rec_cir_sel(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    int p = cp();
    bool circular = circular_duct();
    ducts_io::visible(p, PICTURE_RECT, !circular);
    ducts_io::visible(p, PICTURE_CIRC, circular);
    dim(p, CONFIG, circular);
    if (circular)
        ui::set_value(p, ROUND_BEND, 1);
    show_geometry(circular, geometry(circular));
    // The shape value picks the plotted quantity: 0 the lined term, 1 the inlet.
    fill_muffler_plotted(circular, circular ? 1 : 0);
    return 0;
}

int Facing_sheet_yes(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    dim(cp(), FACING, integer(cp(), FACING_ON) == 0);
    att_liner();
    return 0;
}

int Perforated_yes(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    bool off = integer(cp(), PERFORATED_ON) != 1;
    // The states are set before att_liner, because a refused calculation returns before
    // lining_states is reached and would leave them out of step with the switch.
    dim(cp(), HOLE, off);
    dim(cp(), SHEET, off);
    dim(cp(), OPEN_AREA, off);
    att_liner();
    return 0;
}

int Att_liner_exten_sel(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // The resistivity along the duct enters the calculation only when BULK is 1, so it is dimmed
    // otherwise.
    dim(cp(), R_ALONG, integer(cp(), BULK) != 1);
    att_liner();
    return 0;
}

// Updates the pressure drop alone, from the area and perimeter shown on the panel.
int Muffler_u(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        muffler_u();
    return 0;
}

int Display_liner_atten(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::display_panel(sub_panel_2);
    return 0;
}

// This one answers a left click, not a commit. Opening the page also runs its calculation and so
// overwrites the resistivities of the lining inputs.
int Mod5_Dis_flow_resist(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    ui::display_panel(sub_panel_3);
    flow_resistivity_temperature_cal();
    return 0;
}

int Flow_resistivity_temperature_cal(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        flow_resistivity_temperature_cal();
    return 0;
}

// Gives the help names registered below a function to call; it ignores every event.
int Help_nothing(int, int, int, void *, int, int) { return 0; }

} // namespace

void register_muffler_files();

void register_ducts_muffler() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    // Each callback is bound by the text name, so a C++ function can be renamed freely while its
    // string must stay. The ten help names share one function.
    static const Named callbacks[] = {
        {"Att_liner", Att_liner},
        {"Att_liner_f", Att_liner_f},
        {"Att_expansion_indi", Att_expansion_indi},
        {"Lined_duct_rec_cir_sel", Lined_duct_rec_cir_sel},
        {"Facing_sheet_yes", Facing_sheet_yes},
        {"Perforated_yes", Perforated_yes},
        {"Att_liner_exten_sel", Att_liner_exten_sel},
        {"Muffler_u", Muffler_u},
        {"Display_liner_atten", Display_liner_atten},
        {"Mod5_Dis_flow_resist", Mod5_Dis_flow_resist},
        {"Flow_resistivity_temperature_cal", Flow_resistivity_temperature_cal},
        {"Help_m5_sm4_over", Help_nothing},
        {"Help_m5_sm4_input", Help_nothing},
        {"Help_m5_sm4_ductbend", Help_nothing},
        {"Help_m5_sm4_exitloss", Help_nothing},
        {"Help_m5_sm4_expan", Help_nothing},
        {"Help_m5_sm4_inlet", Help_nothing},
        {"Help_m5_sm4_liner", Help_nothing},
        {"Help_m5_sm4_lineratt", Help_nothing},
        {"Help_m5_sm4_perf", Help_nothing},
        {"Help_m5_sm4_total", Help_nothing},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    // The run function is attached only if calculator 53 has an entry; the callbacks are
    // registered either way.
    if (CalculatorEntry *e = calculator_entry(53))
        e->run = run_muffler;
    register_muffler_files();
}

// Returns the module to its starting state. With the cache empty, the next calculation has to run
// the library again. The plot handles are forgotten, not deleted from their graph.
void muffler_reset() {
    g_runs.clear();
    g_total_plot = g_smooth_plot = g_nb_panel = 0;
    liner_result = LinerResult{};
    for (auto &row : muffler_results)
        for (float &v : row)
            v = 0;
}
