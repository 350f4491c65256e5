// Calculator 59, "4 Pole - ": panel 7 (`calculator_panel`) with the model header, the
// element editor and the results at one frequency and in octaves; the gas constants of
// an element on panel 19 (`sub_panel_2`); the narrow-band graph and the one-third-octave
// results on panel 6 (`sub_panel_3`); the element lengths on panel 5 (`sub_panel_4`).
// The model lives in the shell's `transfermat_setup`; Run writes it to "transfermat.inp",
// starts functions/transfermat and reads its five result files back.
#include "app/reactive/fourpole.h"

#include "app/reactive/core/refusals.h"
#include "app/reactive/reactive_common.h"
#include "app/shell/figures.h"
#include "app/shell/model_limit.h"
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>

using namespace reactive;
namespace fp = reactive::fourpole;

// The curves and one-third-octave values of the last successful run, shared by drawing and export.
// An n of 0 means there is no curve to draw.
FourPoleResults fourpole_results;

const char* const kFourPoleInput = "transfermat.inp";
const char* const kFourPoleResultFiles[5] = {"transfermat.out", "TL_third.txt", "IL_third.txt", "TL_oct.txt",
                                             "IL_oct.txt"};
// What the solver says when it refuses a model.
const char* const kFourPoleErrors = "transfermat.err";

namespace {

// Written to result controls and to the stored frequency limit when they hold no result.
// Comparisons with it are false, so a missing limit marks no value as beyond it.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// Panel 7.
enum {
    // Control numbers of the main panel. C_N, C_SHOWN and C_TYPE are read back by the editor
    // functions, so the model has to be written to them before those functions run.
    C_N = 9, C_SHOWN = 13, C_TYPE = 12, C_COPY_FROM = 20, C_COPY_TO = 19, C_RHO = 25, C_C = 24, C_FLOW = 45,
    C_D_IN = 46, C_D_TAIL = 44, C_L_REF = 28, C_ZS_RE = 48, C_ZS_IM = 23, C_ANECHOIC_SOURCE = 30,
    C_ANECHOIC_OUTLET = 31, C_POINTS = 26, C_F_SINGLE = 47, C_F_LIMIT = 27, C_TL = 58, C_IL = 49, C_LENGTHS = 2,
};
// Parameters 1 to 13 of the element on display.
constexpr int kParamControls[13] = {43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 29};
// Octaves 16 Hz to 4 kHz.
constexpr int kOctaveTl[9] = {67, 66, 65, 64, 63, 62, 61, 60, 59};
// Runs parallel to kOctaveTl: index o is the same octave in both arrays and in the rows of the
// solver's octave files.
constexpr int kOctaveIl[9] = {68, 57, 56, 55, 54, 53, 52, 51, 50};

// Panel 6.
enum { R_GRAPH = 42, R_PLOT_IL = 45, R_START = 8, R_COUNT = 26, R_F_LOW = 5, R_F_HIGH = 4 };
// One-third octaves 12.5 Hz to 5 kHz.
constexpr int kThirdIl[27] = {79, 77, 75, 73, 70, 68, 66, 59, 57, 56, 55, 54, 53, 52,
                              51, 50, 49, 48, 47, 46, 44, 43, 41, 40, 39, 38, 37};
// Index b is the same band as in kThirdIl and in the 27 rows of the one-third-octave files. The
// control numbers are irregular, so they cannot be computed from b.
constexpr int kThirdTl[27] = {78, 76, 74, 71, 69, 67, 65, 58, 36, 35, 34, 33, 32, 31,
                              30, 28, 27, 25, 24, 19, 16, 15, 14, 13, 10, 9, 7};

// Panel 5.
enum { L_LIST = 5 };

// Panel 19.
enum {
    G_GAS = 27, G_MOLAR = 15, G_GAMMA = 10, G_SUTHERLAND = 6, G_MU0 = 8, G_T0 = 7, G_TEMP = 12, G_PRESSURE = 9,
    G_HUMIDITY = 11, G_C = 14, G_RHO = 13, G_MU = 5,
};

TransfermatSetup& setup() { return transfermat_setup; }

// Expects lo not above hi. Used wherever a number from the panel becomes an array index or a
// count.
int clamp_int(int v, int lo, int hi) { return v < lo ? lo : (v > hi ? hi : v); }

// The element on display (1..n).
int shown_element() { return clamp_int(read_i(calculator_panel, C_SHOWN), 1, setup().fp_n_elements); }

// An element the table has not set up yet becomes a straight duct of no length in the
// inlet pipe: it changes nothing until the user describes it.
void settle_element(int i) {
    // The index i counts from 0 here, while the panel and param_dimmed count elements and
    // parameters from 1.
    TransfermatSetup& t = setup();
    int& type = t.fp_type[i];
    float* p = t.fp_params[i];
    if (type < 1 || type > fp::kTypes) {
        type = 1;
        for (int j = 0; j < fp::kMaxParams; ++j) p[j] = 0;
        // A new element inherits the header's density, sound speed and inlet diameter as
        // parameters 1, 2 and 4; the rest stay 0, the length among them.
        p[0] = t.fp_rho;
        p[1] = t.fp_c;
        p[3] = t.header[3];
    }
    // What the editor shows dimmed at 0 is 0 in the model too.
    for (int j = 1; j <= fp::kMaxParams; ++j)
        if (fp::param_dimmed(type, j)) p[j - 1] = 0;
}

// Copies the model to the panel. It must run before number_element_4Pole, which takes the element
// count from C_N: otherwise the old count on the panel would overwrite the model's.
void show_header() {
    int p = calculator_panel;
    const TransfermatSetup& t = setup();
    const int controls[6] = {C_ZS_RE, C_ZS_IM, C_FLOW, C_D_IN, C_D_TAIL, C_L_REF};
    for (int i = 0; i < 6; ++i) show(p, controls[i], t.header[i]);
    show(p, C_RHO, t.fp_rho);
    show(p, C_C, t.fp_c);
    ui::set_value(p, C_POINTS, t.fp_n_points);
    show(p, C_F_SINGLE, t.first_parameter);
    show(p, C_F_LIMIT, t.header_5300);
    ui::set_value(p, C_N, t.fp_n_elements);
}

// The flags and the source impedance they decide.
void show_flags() {
    int p = calculator_panel;
    const TransfermatSetup& t = setup();
    ui::set_value(p, C_ANECHOIC_SOURCE, t.anechoic_source);
    ui::set_value(p, C_ANECHOIC_OUTLET, t.anechoic_outlet);
    dim_all(p, {C_ZS_RE, C_ZS_IM}, t.anechoic_source == 1);
}

// A callback that comes while the solver runs changes nothing: the panel goes back to
// the model the run computes.
bool refused() {
    // Callbacks can arrive while the solver is being waited for. What the user just changed is
    // then overwritten from the model, so panel and running input stay in step.
    if (!program_running()) return false;
    if (calculator_panel > 0 && ui::panel_exists(calculator_panel)) fourpole_show_model();
    return true;
}

void clear_length_list() {
    // Empties the list and disables the button that opens it, so that lengths of an earlier model
    // cannot be looked up.
    if (sub_panel_4 > 0) ui::clear_items(sub_panel_4, L_LIST);
    dim(calculator_panel, C_LENGTHS, true);
}

// The results of the previous run go: controls, arrays and its curve.
void clear_results() {
    FourPoleResults& r = fourpole_results;
    r.n = 0;
    for (int b = 0; b < 27; ++b) r.third_freq[b] = r.third_il[b] = r.third_tl[b] = 0;
    int p = calculator_panel;
    // The limit goes with the results, since draw_4pole takes its shading from this field and not
    // from the panel.
    setup().header_5300 = kNaN;
    for (int c : {C_F_LIMIT, C_TL, C_IL}) show(p, c, kNaN);
    for (int o = 0; o < 9; ++o) {
        show(p, kOctaveTl[o], kNaN);
        show(p, kOctaveIl[o], kNaN);
    }
    clear_length_list();
    int q = sub_panel_3;
    // Everything below belongs to the graph panel. Without it there is no curve to remove either.
    if (q <= 0) return;
    for (int b = 0; b < 27; ++b) {
        show(q, kThirdIl[b], kNaN);
        show(q, kThirdTl[b], kNaN);
    }
    show(q, R_F_LOW, kNaN);
    show(q, R_F_HIGH, kNaN);
    FigureHistory& h = figure_history;
    // Removes the newest curve just when it was drawn on this graph and still exists. Curves kept
    // from earlier runs stay, and a newest curve that belongs to another calculator's graph is
    // left alone.
    if (h.last_panel == q && h.last_graph == R_GRAPH && h.last_plot > 0 && ui::plot_exists(q, R_GRAPH, h.last_plot) == 1) {
        ui::delete_plot(q, R_GRAPH, h.last_plot);
        h.last_plot = 0;
        if (h.fig_count > 0) --h.fig_count;
    }
    clear_model_limit(q, R_GRAPH);
}

void run_failed(const std::string& what) {
    // Clearing comes before the popup, so the panel already agrees with the message when the user
    // reads it.
    clear_results();
    // The solver's own reason may span lines: the closing sentence stands on its own line.
    std::string text = what;
    // A plain reason such as "... cannot be written" gets a full stop and a line break. Text that
    // already ends in a line break is kept as it is.
    if (text.empty() || text.back() != '\n') text += ".\n";
    ui::message_popup("Error", text + "The results of the previous run are cleared.");
}

// Reads the whole file unchanged, line ends included. The caller's text is replaced on success
// alone, and an empty file counts as success with empty text.
bool read_text(const char* name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    if (in.bad()) return false;
    text = s.str();
    return true;
}

// The first line the solver wrote on its standard error, if any.
std::string solver_reason() {
    std::string text;
    if (!read_text(kFourPoleErrors, text)) return "";
    size_t end = text.find('\n');
    std::string line = text.substr(0, end == std::string::npos ? text.size() : end);
    // Keeps the popup readable: a line of 500 characters is cut to 300 plus the dots.
    if (line.size() > 300) line = line.substr(0, 300) + "...";
    return line;
}

// Holds all five parsed files until the last one has been read, so a bad file cannot leave the
// panel with half new and half old results.
struct RunFiles {
    fp::OutResult out;
    fp::BandRows il_oct, tl_oct, il_third, tl_third;
};

// Reads the five result files whole; false with the message of the first that fails.
bool read_results(int n_points, int n_elements, RunFiles& r, std::string& what) {
    std::string text, error;
    // Tells two failures apart by `error`: read_text leaves it empty, which is reported as a
    // missing file, while a parser's text is quoted. That is why `error` is cleared before each
    // file.
    auto unreadable = [&](const char* name) {
        what = std::string("The result file \"") + name + "\" of the four-pole solver " +
               (error.empty() ? "is missing" : "cannot be read (" + error + ")");
        return false;
    };
    error.clear();
    if (!read_text(kFourPoleResultFiles[0], text) || !fp::parse_out(text, n_points, n_elements, r.out, error))
        return unreadable(kFourPoleResultFiles[0]);
    struct Band {
        const char* name;
        int rows;
        fp::BandRows* into;
    };
    // The row counts must agree with the loops of show_results, which index 9 octaves and 27
    // thirds without looking at the size of the data.
    const Band bands[4] = {{"IL_oct.txt", 9, &r.il_oct},
                           {"TL_oct.txt", 9, &r.tl_oct},
                           {"IL_third.txt", 27, &r.il_third},
                           {"TL_third.txt", 27, &r.tl_third}};
    for (const Band& b : bands) {
        error.clear();
        if (!read_text(b.name, text) || !fp::parse_bands(text, b.rows, *b.into, error)) return unreadable(b.name);
    }
    return true;
}

// Formats one line of the lengths list. A NaN length is spelled out as "not computed" rather than
// printed as a number.
std::string length_row(const fp::LengthRow& l) {
    auto value = [](float v) {
        if (std::isnan(v)) return std::string("not computed");
        // Large enough for any float: up to 39 digits before the point, six after it, the point, a
        // sign and the end mark make 48 characters.
        char buf[64];
        std::snprintf(buf, sizeof buf, "%f", v);
        return std::string(buf);
    };
    char head[32];
    std::snprintf(head, sizeof head, "       %d\t                   ", l.element);
    return head + value(l.la) + "\t                     " + value(l.lb) + "\t                     " + value(l.lc) + "\n";
}

void show_lengths(const std::vector<fp::LengthRow>& lengths) {
    // A model without length rows is a normal outcome: the list is emptied and its button
    // disabled.
    if (lengths.empty()) {
        clear_length_list();
        return;
    }
    dim(calculator_panel, C_LENGTHS, false);
    int q = sub_panel_4;
    ui::clear_items(q, L_LIST);
    ui::insert_item(q, L_LIST, -1,
                    "Element #\t               La\t                                   Lb\t                                  Lc\n",
                    0);
    // At most five rows are listed. Their item values start at 1 because the heading line above
    // has taken 0.
    for (size_t i = 0; i < lengths.size() && i < 5; ++i)
        ui::insert_item(q, L_LIST, -1, length_row(lengths[i]), static_cast<double>(i + 1));
}

// Bands above the model's frequency limit (that of its widest element) are shown grey, as
// the panels' notes say and as the graph shades them; the single frequency likewise.
void mark_limit(int panel, int control, double f, double f_lim) {
    // A frequency equal to the limit still counts as valid, and with a NaN limit nothing is
    // marked. Passing the result either way also removes a mark left from the run before.
    if (panel > 0) mark_beyond_limit(panel, control, f > f_lim);
}

// Publishes a complete set of results. The limit, the curves and the largest start frequency have
// to be stored before draw_4pole, because it reads all of them back from the shared state and the
// panel.
void show_results(const RunFiles& f) {
    TransfermatSetup& t = setup();
    FourPoleResults& r = fourpole_results;
    int p = calculator_panel, q = sub_panel_3;
    const fp::OutResult& o = f.out;
    t.header_5300 = o.f_limit;
    show(p, C_F_LIMIT, o.f_limit);
    show_lengths(o.lengths);
    // The single frequency is taken back from the solver's output, so TL and IL are shown beside
    // the frequency they were computed for.
    t.first_parameter = o.f1;
    show(p, C_F_SINGLE, o.f1);
    show(p, C_TL, o.tl1);
    show(p, C_IL, o.il1);
    r.n = static_cast<int>(o.freq.size());
    for (int i = 0; i < r.n; ++i) {
        r.freq[i] = o.freq[i];
        r.tl[i] = o.tl[i];
        r.il[i] = o.il[i];
    }
    // The first and last points are read directly, so this relies on at least one frequency in the
    // result.
    show(q, R_F_LOW, r.freq[0]);
    show(q, R_F_HIGH, r.freq[r.n - 1]);
    ui::set_attr(q, R_START, ui::Attr::MaxValue, static_cast<double>(r.freq[r.n - 1]));
    draw_4pole();
    const double f_lim = o.f_limit;
    mark_limit(p, C_TL, o.f1, f_lim);
    mark_limit(p, C_IL, o.f1, f_lim);
    for (int o9 = 0; o9 < 9; ++o9) {
        show(p, kOctaveIl[o9], f.il_oct.value[o9]);
        show(p, kOctaveTl[o9], f.tl_oct.value[o9]);
        mark_limit(p, kOctaveIl[o9], f.il_oct.centre[o9], f_lim);
        mark_limit(p, kOctaveTl[o9], f.tl_oct.centre[o9], f_lim);
    }
    for (int b = 0; b < 27; ++b) {
        // The band centres come from the IL file and serve as the one frequency column for both IL
        // and TL when the table is saved.
        r.third_freq[b] = f.il_third.centre[b];
        r.third_il[b] = f.il_third.value[b];
        r.third_tl[b] = f.tl_third.value[b];
        show(q, kThirdIl[b], r.third_il[b]);
        show(q, kThirdTl[b], r.third_tl[b]);
        mark_limit(q, kThirdIl[b], f.il_third.centre[b], f_lim);
        mark_limit(q, kThirdTl[b], f.tl_third.centre[b], f_lim);
    }
}

}  // namespace

// Builds the solver's input from the stored model, not from the panel. The flow speed header[2] is
// left out: the file carries the Mach number instead.
fp::InputFile fourpole_input_file() {
    const TransfermatSetup& t = setup();
    fp::InputFile f;
    fp::InputHeader& h = f.h;
    // Holds the count within the model's arrays, which the loop below indexes, and gives at least
    // one element.
    h.n_elements = clamp_int(t.fp_n_elements, 1, fp::kMaxElements);
    h.rho = t.fp_rho;
    h.c = t.fp_c;
    h.mach = t.mach;
    h.d_inlet = t.header[3];
    h.d_tail = t.header[4];
    h.l_ref = t.header[5];
    h.zs_re = t.header[0];
    h.zs_im = t.header[1];
    h.n_points = static_cast<float>(t.fp_n_points);
    h.f_single = t.first_parameter;
    h.anechoic_source = t.anechoic_source;
    h.anechoic_outlet = t.anechoic_outlet;
    for (int i = 0; i < h.n_elements; ++i) {
        fp::ElementRow e;
        e.type = t.fp_type[i];
        // The count follows from the type and says how many parameters belong to the element; the
        // whole parameter array is copied regardless.
        e.count = fp::param_count(e.type);
        for (int j = 0; j < fp::kMaxParams; ++j) e.p[j] = t.fp_params[i][j];
        f.elements.push_back(e);
    }
    return f;
}

// The reverse of fourpole_input_file: stores a parsed input as the model, then brings the panel
// into line with it.
void fourpole_apply_input(const fp::InputFile& f) {
    TransfermatSetup& t = setup();
    const fp::InputHeader& h = f.h;
    t.fp_n_elements = h.n_elements;
    t.fp_rho = h.rho;
    t.fp_c = h.c;
    t.mach = h.mach;
    t.header[0] = h.zs_re;
    t.header[1] = h.zs_im;
    // The file has no flow speed, so it is recovered from the Mach number: 0.1 at 343 m/s gives
    // 34.3 m/s. input_4pole makes the opposite conversion.
    t.header[2] = h.mach * h.c;
    t.header[3] = h.d_inlet;
    t.header[4] = h.d_tail;
    t.header[5] = h.l_ref;
    t.fp_n_points = static_cast<int>(h.n_points);
    t.first_parameter = h.f_single;
    t.anechoic_source = h.anechoic_source;
    t.anechoic_outlet = h.anechoic_outlet;
    // The second condition protects against a header that announces more elements than the file
    // delivered.
    for (int i = 0; i < h.n_elements && i < static_cast<int>(f.elements.size()); ++i) {
        t.fp_type[i] = f.elements[i].type;
        // Parameters past the element's count are set to 0, so values of the element stored here
        // before do not survive.
        for (int j = 0; j < fp::kMaxParams; ++j) t.fp_params[i][j] = j < f.elements[i].count ? f.elements[i].p[j] : 0;
    }
    show_header();
    show_flags();
    number_element_4Pole();
}

// Puts the panel back to the stored model while keeping the element on display, as
// number_element_4Pole reads that selection before it rebuilds the list.
void fourpole_show_model() {
    show_header();
    number_element_4Pole();
}

// Resets the model and the results in memory; the panel is not touched here.
void fourpole_reset() {
    setup() = TransfermatSetup{};
    fourpole_results = FourPoleResults{};
}

// ---- the element editor ------------------------------------------------------------------------

void display_element_type() {
    // Works from the type ring, not from the model, so the labels follow a choice that has not
    // been stored yet. Parameters the type does not use are dimmed and set to 0 on the panel.
    int p = calculator_panel;
    int type = read_i(p, C_TYPE);
    for (int j = 1; j <= fp::kMaxParams; ++j) {
        int c = kParamControls[j - 1];
        ui::set_attr(p, c, ui::Attr::Label, fp::param_label(type, j));
        bool off = fp::param_dimmed(type, j);
        dim(p, c, off);
        if (off) show(p, c, 0.0f);
    }
}

void display_4POLE_element() {
    int p = calculator_panel;
    int k = shown_element() - 1;
    const TransfermatSetup& t = setup();
    // The type must reach its ring before display_element_type, which reads it from there to
    // choose labels and dimming.
    ui::set_value(p, C_TYPE, t.fp_type[k]);
    for (int j = 0; j < fp::kMaxParams; ++j) show(p, kParamControls[j], t.fp_params[k][j]);
    display_element_type();
}

// Takes the element count from the panel into the model, prepares new elements and rebuilds what
// depends on the count. Lowering the count leaves the stored data of the elements beyond it in
// place, so raising it again brings them back.
void number_element_4Pole() {
    int p = calculator_panel;
    TransfermatSetup& t = setup();
    // Read before the list is cleared, as clearing would lose the selection.
    int shown = read_i(p, C_SHOWN);
    int to = read_i(p, C_COPY_TO);
    int n = clamp_int(read_i(p, C_N), 1, fp::kMaxElements);
    t.fp_n_elements = n;
    for (int i = 0; i < n; ++i) settle_element(i);
    ui::clear_items(p, C_SHOWN);
    for (int i = 1; i <= n; ++i) ui::insert_item(p, C_SHOWN, -1, std::to_string(i), i);
    ui::set_attr(p, C_COPY_FROM, ui::Attr::MaxValue, static_cast<double>(n));
    ui::set_attr(p, C_COPY_TO, ui::Attr::MaxValue, static_cast<double>(n));
    // The former choice is kept if it still exists: with element 5 shown and the count lowered to
    // 3, element 3 is shown.
    ui::set_value(p, C_SHOWN, clamp_int(shown, 1, n));
    ui::set_value(p, C_COPY_TO, clamp_int(to, 1, n));
    ui::set_value(p, C_COPY_FROM, clamp_int(read_i(p, C_COPY_FROM), 1, n));
    show_flags();
    display_4POLE_element();
}

// Copies the stored type and parameters from one element to another, then displays the target.
// Copying an element onto itself changes nothing.
void copy_element_properties() {
    int p = calculator_panel;
    TransfermatSetup& t = setup();
    int n = t.fp_n_elements;
    int from = clamp_int(read_i(p, C_COPY_FROM), 1, n) - 1;
    int to = clamp_int(read_i(p, C_COPY_TO), 1, n) - 1;
    t.fp_type[to] = t.fp_type[from];
    for (int j = 0; j < fp::kMaxParams; ++j) t.fp_params[to][j] = t.fp_params[from][j];
    ui::set_value(p, C_SHOWN, to + 1);
    number_element_4Pole();
}

// Moves the whole panel into the model: flags, header and the element on display. Other elements
// are untouched, since the editor holds one at a time.
void input_4pole() {
    int p = calculator_panel;
    TransfermatSetup& t = setup();
    t.anechoic_outlet = read_i(p, C_ANECHOIC_OUTLET) == 1 ? 1 : 0;
    t.anechoic_source = read_i(p, C_ANECHOIC_SOURCE) == 1 ? 1 : 0;
    // An anechoic source fixes the source impedance, so typed values are replaced in the model and
    // on the panel alike.
    if (t.anechoic_source == 1) {
        t.header[0] = 1e-5f;
        t.header[1] = 0;
        show(p, C_ZS_RE, t.header[0]);
        show(p, C_ZS_IM, t.header[1]);
    } else {
        t.header[0] = read_f(p, C_ZS_RE);
        t.header[1] = read_f(p, C_ZS_IM);
    }
    dim_all(p, {C_ZS_RE, C_ZS_IM}, t.anechoic_source == 1);
    t.header[2] = read_f(p, C_FLOW);
    t.header[3] = read_f(p, C_D_IN);
    t.header[4] = read_f(p, C_D_TAIL);
    t.header[5] = read_f(p, C_L_REF);
    t.fp_rho = read_f(p, C_RHO);
    t.fp_c = read_f(p, C_C);
    t.fp_n_points = clamp_int(read_i(p, C_POINTS), 1, fp::kMaxPoints);
    t.first_parameter = read_f(p, C_F_SINGLE);
    // A sound speed of 0 or less gives Mach 0 instead of a division by zero; fourpole_refusal
    // reports such a speed when the model is run.
    t.mach = t.fp_c > 0 ? t.header[2] / t.fp_c : 0;
    // Runs before the parameters are read below: it zeroes the controls the chosen type does not
    // use, and those zeros then reach the model.
    display_element_type();
    int k = shown_element() - 1;
    int type = read_i(p, C_TYPE);
    // A ring value outside the known types leaves the stored type as it was.
    if (type >= 1 && type <= fp::kTypes) t.fp_type[k] = type;
    for (int j = 0; j < fp::kMaxParams; ++j) t.fp_params[k][j] = read_f(p, kParamControls[j]);
}

// ---- run ----------------------------------------------------------------------------------------------

void transfermat_run() {
    if (program_running()) return;
    // This copy is used for the checks, the file and the point and element counts expected in the
    // results, so all three describe the same model.
    const fp::InputFile input = fourpole_input_file();
    // A model no muffler can have is not solved: the results of the last run stay.
    std::string why = fourpole_refusal(input);
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    const std::string text = fp::format_input(input);
    bool written = write_file_atomically(kFourPoleInput, [&](FILE* f) { std::fputs(text.c_str(), f); });
    if (!written) {
        run_failed(std::string("The input file \"") + kFourPoleInput + "\" cannot be written");
        return;
    }
    // Old results are removed before the start. A solver that ends without writing one of them is
    // then reported as a missing file, not read as a fresh result.
    for (const char* name : kFourPoleResultFiles) std::remove(name);
    std::remove(kFourPoleErrors);
    platform::StartOptions options;
    options.stderr_file = kFourPoleErrors;
    int status = launch_and_wait({"transfermat"}, options);
    // A negative status means the program did not start, so there is no error file to quote; a
    // positive one is the solver's own exit status.
    if (status < 0) {
        run_failed("The four-pole solver \"functions/transfermat\" could not be started");
        return;
    }
    if (status != 0) {
        std::string reason = solver_reason();
        run_failed("The four-pole solver stopped without results (exit status " + std::to_string(status) + ")" +
                   (reason.empty() ? std::string() : ":\n" + reason + "\n"));
        return;
    }
    RunFiles files;
    std::string what;
    // Even after exit status 0 the run counts as failed unless all five files can be read and have
    // the expected size.
    if (!read_results(static_cast<int>(input.h.n_points), input.h.n_elements, files, what)) {
        run_failed(what);
        return;
    }
    show_results(files);
}

// Draws the chosen part of the IL or TL curve from the stored results. It serves both a new run
// and a change of the plot controls, so it never starts the solver.
void draw_4pole() {
    const FourPoleResults& r = fourpole_results;
    int q = sub_panel_3;
    if (r.n < 1 || q <= 0) return;
    // The requested start and count are fitted to the points available, and the fitted count goes
    // back to the panel so that it shows what is drawn.
    fp::PlotRange range = fp::plot_range(r.freq, r.n, read_f(q, R_START), read_i(q, R_COUNT));
    ui::set_attr(q, R_COUNT, ui::Attr::MaxValue, static_cast<double>(range.most));
    ui::set_value(q, R_COUNT, range.count);
    history_replace_newest(q, R_GRAPH);
    if (history_full()) return;
    bool il = read_i(q, R_PLOT_IL) == 1;
    ui::set_axis_name(q, R_GRAPH, ui::Axis::Y, il ? "IL (dB)" : "TL (dB)");
    const float* y = il ? r.il : r.tl;
    // Both arrays are advanced by the same start index, which keeps each level paired with its
    // frequency.
    history_plot(q, R_GRAPH, r.freq + range.start, y + range.start, range.count, false);
    // Above the plane-wave limit of the model's widest element the curve is shaded.
    const double f_lim = setup().header_5300;
    mark_model_limit(q, R_GRAPH, f_lim, 1e30, limit_label(f_lim));
    history_close_row();
    read_cursor();
}

void read_inp_element() {
    // Parsing fills a local input, and the model is replaced after it has succeeded. A damaged
    // file therefore leaves model and panel as they were.
    std::string text, error;
    fp::InputFile f;
    if (!read_text(kFourPoleInput, text)) {
        ui::message_popup("Error", std::string("There is no input file \"") + kFourPoleInput + "\" to read yet.");
        return;
    }
    if (!fp::parse_input(text, f, error)) {
        ui::message_popup("Error", std::string("The input file \"") + kFourPoleInput + "\" cannot be read: " + error +
                                       ". Nothing was changed.");
        return;
    }
    fourpole_apply_input(f);
}

// ---- gas constants (panel 19) ------------------------------------------------------------------------

void cal_constant_elem() {
    // Computes sound speed, density and viscosity from the gas page. On an error the message is
    // shown and the three earlier results stay.
    int g = sub_panel_2;
    fp::GasIn in;
    in.molar_mass = read_f(g, G_MOLAR);
    in.gamma = read_f(g, G_GAMMA);
    in.sutherland = read_f(g, G_SUTHERLAND);
    in.mu0 = read_f(g, G_MU0);
    in.t0 = read_f(g, G_T0);
    in.temp_c = read_f(g, G_TEMP);
    in.pressure = read_f(g, G_PRESSURE);
    fp::GasOut out;
    std::string error;
    if (!fp::gas_constants(in, out, error)) {
        ui::message_popup("Unreasonable Input", error);
        return;
    }
    show(g, G_C, out.c);
    show(g, G_RHO, out.rho);
    show(g, G_MU, out.mu);
}

namespace {

// Covers the constants that describe the gas itself. Temperature and pressure are not in the list,
// so they can be changed for a listed gas too.
void gas_inputs_editable(bool editable) {
    for (int c : {G_MOLAR, G_GAMMA, G_SUTHERLAND, G_MU0, G_T0})
        ui::set_attr(sub_panel_2, c, ui::Attr::CtrlMode, editable ? 1 : 0);
}

void constants_default_elem() {
    int g = sub_panel_2;
    show(g, G_HUMIDITY, 25.0f);
    show(g, G_PRESSURE, 101325.0f);
    show(g, G_TEMP, 20.0f);
    show(g, G_MU0, 1.827e-5f);
    show(g, G_GAMMA, 1.4f);
    show(g, G_MOLAR, 0.029f);
    show(g, G_SUTHERLAND, 120.0f);
    show(g, G_T0, 293.15f);
    // The defaults are no gas of the list: the inputs are the user's to change.
    ui::set_value(g, G_GAS, 0);
    gas_inputs_editable(true);
    // The sound speed, density and viscosity shown are those of these inputs, as a project
    // reopened computes them.
    cal_constant_elem();
}

void constant_gas_elem() {
    int g = sub_panel_2;
    int row = read_i(g, G_GAS);
    float molar = 0, gamma = 0, mu0 = 0, s = 0;
    // Row 0 stands for a gas the user describes; a row without data is treated the same way, so
    // the inputs never stay locked without values behind them.
    if (row == 0 || !gas_row(row, molar, gamma, mu0, s)) {
        gas_inputs_editable(true);
        return;
    }
    show(g, G_MOLAR, molar);
    show(g, G_GAMMA, gamma);
    show(g, G_SUTHERLAND, s);
    show(g, G_MU0, mu0);
    gas_inputs_editable(false);
}

// Hands the gas page's results to the element on display as parameters 1 to 3. They are written to
// the editor's controls first, because input_4pole then reads those into the model.
void finished_elem() {
    int g = sub_panel_2, p = calculator_panel;
    int type = read_i(p, C_TYPE);
    if (type >= 1 && type <= fp::kTypes) {
        show(p, kParamControls[1], read_f(g, G_C));
        show(p, kParamControls[0], read_f(g, G_RHO));
        show(p, kParamControls[2], read_f(g, G_MU));
    }
    input_4pole();
    ui::hide_panel(g);
}

void save_to_excel_4pole() {
    std::string path;
    // Cancelling the file dialog ends here, before any file is touched.
    if (ui::file_select_popup(popup_dir, "my_name.xls", "*.xls", "Select File", true, path) == ui::FILE_NONE) return;
    const FourPoleResults& r = fourpole_results;
    std::string text = fp::format_third_table(r.third_freq, r.third_il, r.third_tl);
    if (!write_file_atomically(path, [&](FILE* f) { std::fputs(text.c_str(), f); }))
        ui::message_popup("File Warning", "Cannot write the file " + path);
}

// ---- callbacks -------------------------------------------------------------------------------------------

using Action = void (*)();
// refused() is asked on a commit alone, so other events during a run do not redraw the panel. When
// it returns true, the action is dropped.
template <Action F> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && !refused()) F();
    return 0;
}
// Takes the address of the panel variable, so the panel number is looked up at the click and not
// at registration. Panels can be opened during a run, as this changes no model data.
template <int* Slot> int show_panel(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT && *Slot > 0) ui::display_panel(*Slot);
    return 0;
}
void finished_then_hide() { finished_elem(); }
// The listed constants have to be on the page before the calculation, which reads its inputs from
// there.
void gas_then_compute() {
    constant_gas_elem();
    cal_constant_elem();
}

}  // namespace

// After a file: the gas page's ring and editable inputs agree, and its results follow its inputs.
void fourpole_gas_page_restored() {
    // Restoring values does not restore the locked state, so it is derived again from the gas
    // ring: row 0 editable, other rows locked.
    int g = sub_panel_2;
    gas_inputs_editable(read_i(g, G_GAS) == 0);
    cal_constant_elem();
}

void register_reactive_fourpole() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Input_4Pole", on_commit<input_4pole>},
        {"Read_inp_element", on_commit<read_inp_element>},
        {"Copy_elem_properties", on_commit<copy_element_properties>},
        {"Num_element_4Pole", on_commit<number_element_4Pole>},
        {"Draw_4Pole", on_commit<draw_4pole>},
        {"Sounspeed_elem", on_commit<cal_constant_elem>},
        {"Constants_default_elem", on_commit<constants_default_elem>},
        {"Constant_gas_elem", on_commit<gas_then_compute>},
        {"FinishedCallback_elem", on_commit<finished_then_hide>},
        {"Save_to_excel_4pole", on_commit<save_to_excel_4pole>},
        {"Show_third_plot", show_panel<&sub_panel_3>},
        {"Display_const_elem", show_panel<&sub_panel_2>},
        {"Show_geometric_lengths", show_panel<&sub_panel_4>},
    };
    // The actions that change the model go through on_commit and its check for a running solver;
    // the three that open a panel do not.
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // The calculator's defaults shown: the element list, and the gas page's sound speed,
    // density and viscosity computed from its inputs (as a reopened project shows them).
    shell_hooks.number_element_4Pole = [] {
        number_element_4Pole();
        cal_constant_elem();
    };
    // Without an entry for calculator 59 the callbacks still work, and just the Run action and the
    // saved inputs are left out.
    if (CalculatorEntry* e = calculator_entry(59)) {
        e->run = transfermat_run;
        // The gas page, and whether the graph shows IL or TL.
        e->extra_inputs = {{19, G_GAS},    {19, G_MOLAR}, {19, G_GAMMA},    {19, G_SUTHERLAND}, {19, G_MU0},
                           {19, G_T0},     {19, G_TEMP},  {19, G_PRESSURE}, {19, G_HUMIDITY},   {6, R_PLOT_IL}};
        e->inputs_restored = &fourpole_gas_page_restored;
    }
}
