// Calculator 16: the hearing scales of panel 24 and the reference graphs of panel 11.
#include "app/fundamentals/ear.h"

#include "app/fundamentals/core/ear_core.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>
#include <vector>

using namespace ear_core;
namespace ec = ear_controls;

namespace ear_controls {
// Index 0 is 25 Hz and index 28 is 16 kHz, one step per third octave, so 1 kHz is index 16,
// control 38. The control numbers follow no single sequence, which is why the table is needed.
const int third[29] = {40, 8, 7, 6, 5, 4, 3, 2, 39, 15, 14, 13, 12, 11, 10, 9, 38, 37, 36, 35, 34, 33, 22, 21, 20, 19, 18, 17, 16};
const int octave[10] = {32, 31, 30, 29, 28, 27, 26, 25, 24, 23};
const int tone_freq[10] = {120, 77, 76, 75, 74, 73, 72, 71, 70, 69};
const int tone_level[10] = {97, 86, 85, 84, 83, 82, 81, 80, 79, 78};
const int band_low[10] = {119, 108, 107, 106, 105, 103, 101, 100, 99, 98};
const int band_high[10] = {118, 117, 116, 115, 114, 113, 112, 111, 110, 109};
const int band_level[10] = {96, 95, 94, 93, 92, 91, 90, 89, 88, 87};
}  // namespace ear_controls

namespace {

// Each reference graph keeps the handle of its own curve.
int position_plot = 0, threshold_plot = 0;
// The panel on which the two handles were made; it tells whether they can still be used to delete
// a curve.
int plots_owner = 0;

float read(int control) { return fund_io::value(calculator_panel, control); }

void show(int control, double v) { fund_io::show_result(calculator_panel, control, v); }

// Within its range the relation is a good estimate: the box says so rather than stay empty.
void mark_estimate(double phons) {
    // estimate_mark answers a single blank when the level is inside the range. The comparison goes
    // through std::string so that the characters are compared and not the pointers.
    const char* mark = estimate_mark(phons);
    ui::set_value(calculator_panel, ec::ESTIMATE, std::string(mark) == " " ? "Within 40-100 phons" : mark);
}

// Replaces the curve behind handle: the old one is deleted first, so repeated commits do not stack
// curves on the graph. A handle of 0 means nothing has been drawn yet.
void redraw(int graph, int& handle, const std::vector<double>& x, const std::vector<double>& y) {
    int p = sub_panel_1;
    if (handle > 0) ui::delete_plot(p, graph, handle);
    handle = ui::plot_xy(p, graph, x, y, ui::PlotStyle::LineScatter, plot_color);
}

int Basilar_plot(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    int p = sub_panel_1;
    ui::display_panel(p);
    if (plots_owner != p) {  // handles of a closed calculator's graphs mean nothing here
        position_plot = threshold_plot = 0;
        plots_owner = p;
    }
    std::vector<double> x, y;
    for (int mm = 0; mm <= 35; ++mm) {
        x.push_back(mm);
        y.push_back(basilar_frequency(mm));
    }
    redraw(ec::POSITION_GRAPH, position_plot, x, y);
    x.clear();
    y.clear();
    for (int r = 3; r < CONTOUR_ROWS; ++r) {
        x.push_back(equal_loudness_table[r][0]);
        y.push_back(equal_loudness_table[r][3]);
    }
    redraw(ec::THRESHOLD_GRAPH, threshold_plot, x, y);
    // Table cells count from 1 and the array from 0. The first column keeps one decimal because
    // the rows are half a Bark apart, as in bark_cal; the others are shown without decimals.
    for (int r = 1; r <= CRITICAL_BANDS; ++r)
        for (int c = 1; c <= 5; ++c) {
            ui::set_table_cell(p, ec::BAND_TABLE, r, c, critical_band_table[r - 1][c - 1]);
            ui::set_table_cell_precision(p, ec::BAND_TABLE, r, c, c == 1 ? 1 : 0);
        }
    return 0;
}

// Inputs no sound can have: a frequency or a loudness of 0 or below.
enum Group { G_SONES, G_PHONS, G_TONE, G_THRESHOLD };
// Each rule names a control, the group it belongs to and a check that gives the refusal text. The
// rules hold the address of calculator_panel and not its value, so this table, built once, follows
// the panel currently open.
const fund_io::Rule kRules[] = {
    {&calculator_panel, ec::SONES, G_SONES, [](double v) { return input_check::positive(v, "The loudness", " sones"); }},
    // The relation of sones and phons ends at 0 phons, where the loudness vanishes.
    {&calculator_panel, ec::PHONS, G_PHONS,
     [](double v) { return input_check::positive(v, "The loudness level", " phons"); }},
    {&calculator_panel, ec::TONE_FREQ, G_TONE,
     [](double v) { return input_check::positive(v, "The tone frequency", " Hz"); }},
    {&calculator_panel, ec::THRESHOLD_FREQ, G_THRESHOLD,
     [](double v) { return input_check::positive(v, "The frequency", " Hz"); }},
};

int Basilar_cal(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) basilar_cal();
    return 0;
}

int Bark_cal(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) bark_cal();
    return 0;
}

int HearingThreshold_cal(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) Hearingthreshold_calc();
    return 0;
}

int Sonetophon(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // The mark is judged on the computed level itself, not on what the control holds after it has
    // been shown.
    double p = phons_from_sones(read(ec::SONES));
    show(ec::PHONS, p);
    mark_estimate(p);
    return 0;
}

int Phontosone(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    double p = read(ec::PHONS);
    show(ec::SONES, sones_from_phons(p));
    mark_estimate(p);
    return 0;
}

int SPLtoPhon(int, int, int event, void*, int, int) {
    // SPLtoPhon and PhontoSPL are opposite directions over the same three controls: each reads the
    // frequency and one of the other two and overwrites the remaining one.
    if (event == ui::EVENT_COMMIT) show(ec::TONE_PHONS, SPLtophons(read(ec::TONE_FREQ), read(ec::TONE_SPL)));
    return 0;
}

int PhontoSPL(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) show(ec::TONE_SPL, Phontospl(read(ec::TONE_FREQ), read(ec::TONE_PHONS)));
    return 0;
}

int Loudness_iso(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    std::string why = loudness_spectrum_refusal();
    if (!why.empty()) ui::unreasonable_input(why);
    else loudness_iso_532();
    return 0;
}

int Loudness_tone(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) loudness_iso_532_2_tone();
    return 0;
}

void run_ear() {
    // The Run takes the inputs it computes from as their commits do: one refusal, and
    // nothing computed.
    std::string why = fund_io::refusal(kRules, std::size(kRules), G_THRESHOLD);
    // The spectrum is looked at only when the threshold frequency has passed, so the user gets one
    // message at a time. The rules for sones, phons and the tone frequency are in other groups and
    // do not stop a run.
    if (why.empty()) why = loudness_spectrum_refusal();
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    basilar_cal();
    bark_cal();
    loudness_iso_532();
    loudness_iso_532_2_tone();
    Hearingthreshold_calc();
    // The range mark belongs to the loudness level shown, also before either is typed (a
    // refused one keeps the mark of the last level taken).
    if (fund_io::refusal(kRules, std::size(kRules), G_PHONS).empty()) mark_estimate(read(ec::PHONS));
}

}  // namespace

void basilar_cal() {
    double x = read(ec::POSITION);
    ui::set_value(calculator_panel, ec::RELATIVE, basilar_relative(x));
    ui::set_value(calculator_panel, ec::CHARACTERISTIC, basilar_frequency(x));
}

void bark_cal() {
    // The typed value is replaced by that of the table row chosen for it. Row r stands for (r + 1)
    // / 2.0 Bark, so row 0 gives 0.5 and row 4 gives 2.5; an integer division by 2 would drop the
    // halves.
    int row = critical_band_row(read(ec::BARK));
    const float* b = critical_band_table[row];
    ui::set_value(calculator_panel, ec::BARK, (row + 1) / 2.0);
    ui::set_value(calculator_panel, ec::BAND_CENTRE, b[1]);
    ui::set_value(calculator_panel, ec::BAND_LOWER, b[2]);
    ui::set_value(calculator_panel, ec::BAND_UPPER, b[3]);
    ui::set_value(calculator_panel, ec::BAND_WIDTH, b[4]);
}

// The frequency must be above 0 when this is called: the registered callback is wrapped in the
// rule check, and run_ear asks for the same rule beforehand.
void Hearingthreshold_calc() { show(ec::THRESHOLD, hearing_threshold(read(ec::THRESHOLD_FREQ))); }

double SPLtophons(double f, double lp) { return spl_to_phons(f, lp); }
double Phontospl(double f, double ln) { return phons_to_spl(f, ln); }

// Only forgets the handles; no plot is deleted. With the owner at 0, the next Basilar_plot on an
// open panel starts with fresh curves.
void ear_reset() { position_plot = threshold_plot = plots_owner = 0; }

void register_fundamentals_ear() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // The callbacks wrapped in checked go through kRules before their own code runs. Basilar_cal
    // and Bark_cal have no rule there, and Loudness_iso does its own check of the spectrum.
    static const Named callbacks[] = {
        {"Basilar_cal", Basilar_cal},   {"Bark_cal", Bark_cal},     {"HearingThreshold_cal", fund_io::checked<kRules, HearingThreshold_cal>},
        {"Sonetophon", fund_io::checked<kRules, Sonetophon>},     {"Phontosone", fund_io::checked<kRules, Phontosone>}, {"SPLtoPhon", fund_io::checked<kRules, SPLtoPhon>},
        {"PhontoSPL", fund_io::checked<kRules, PhontoSPL>},       {"Basilar_plot", Basilar_plot}, {"Loudness_iso", Loudness_iso},
        {"Loudness_tone", Loudness_tone},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    if (CalculatorEntry* e = calculator_entry(16)) {
        // The run does not redo the sone, phon and tone conversions, as their direction depends on
        // which value was committed; those stay with the callbacks.
        e->run = run_ear;
        e->open_section = openfile_ear;
        e->save_section = savefile_ear;
        e->save_table[1] = save_to_text_EAR;
        e->load_table[1] = load_from_text_EAR;
        e->save_table[2] = save2_to_text_EAR;
        e->load_table[2] = load2_from_text_EAR;
        e->save_table[3] = save3_to_text_EAR;
        e->load_table[3] = load3_from_text_EAR;
        // The loudness conversions: sones and phons, a tone's frequency, level and loudness
        // level, and the frequency of the threshold.
        using namespace ear_controls;
        e->extra_inputs = {{24, SONES},      {24, PHONS},      {24, TONE_FREQ},
                           {24, TONE_SPL},   {24, TONE_PHONS}, {24, THRESHOLD_FREQ}};
    }
}
