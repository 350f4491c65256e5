/*
 * Reads a noise spectrum from panel 54, rates it and writes ratings, loudness and voice effort
 * back, and works out room and community criteria on panel 22. noise_run is the hub: it checks the
 * entries in use, has noise_get_input turn them into levels in the module arrays, then calls the
 * calculate_ functions, which read noise_oct. The ratings and the spectrum-based speech step
 * therefore need a finished input step before them. A refused spectrum sets noise_refused, on
 * which run_criteria and Noise_spectrum stop. Callbacks registered by name rerun the step that
 * belongs to the input that changed.
 */
#include "app/fundamentals/criteria.h"

#include "app/fundamentals/core/criteria_core.h"
#include "app/fundamentals/core/stevens_core.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <string>

using namespace fundamentals;

using namespace criteria_core;
namespace cc = criteria_controls;

namespace fundamentals {
// The octave spectrum that the ratings, the octave loudness and the graph read. noise_get_input
// fills it in both band modes, so after that step it holds converted levels, not raw entries.
float noise_oct[10] = {};
float noise_sone[10] = {};
float noise_dba[10] = {};
float noise_third[31] = {};
// Zero-based copies of the bands that noise_third keeps from index 1: band i is here at i and
// there at i + 1. The export prints both; the one-third-octave curve draws the linear one.
float noise_third_lin[30] = {}, noise_third_dba[30] = {};
// The _in pair is written in octave mode only and feeds the export's input table. The _out pair is
// written in both modes and feeds its calculated table.
float noise_oct_in[10] = {}, noise_dba_in[10] = {}, noise_oct_out[10] = {}, noise_dba_out[10] = {};
float noise_phon[10] = {};
float speech_distance = 0;
int speech_own_level = 0, speech_level_kind = 0;
// The speech step refreshes one of these at most, the one its branch reads; the other keeps its
// older value.
float speech_dba = 0, speech_sil = 0;
}  // namespace fundamentals

namespace criteria_controls {
// A table is needed because the run of numbers breaks at the end: band 8 is control 82 but band 9
// is 85. The extern declaration in the header gives this const external linkage, so the header
// must stay included here.
const int oct_entry[10] = {74, 75, 76, 77, 78, 79, 80, 81, 82, 85};
}

namespace {

// ---- controls of panel 54 ---------------------------------------------------------------
constexpr int OCT_LIN = 64, OCT_DBA = 45, SONES = 35;  // first of ten, 16 Hz .. 8 kHz
constexpr int TOTAL_LIN = 63, TOTAL_DBA = 57, TOTAL_SONES = 56, TOTAL_PHONS = 55;
constexpr int MARK_G298 = 104, MARK_PE = 103;
// The _VALUE and _TEXT numbers go in pairs to show_rating.
constexpr int NC_VALUE = 62, NC_TEXT = 94, NR_VALUE = 58, NR_TEXT = 177, NCB_VALUE = 61, NCB_TEXT = 176;
constexpr int RC_VALUE = 60, RC_TEXT = 175, RNC_VALUE = 59, RNC_TEXT = 178;
constexpr int EFFORT = 109, INDUCED_1 = 110, INDUCED_2 = 111;
// ---- controls of panel 22 ----------------------------------------------------------------
constexpr int DESIGN_LEVEL = 11, RT_LOWER = 7, RT_UPPER = 6, RT_TO = 13, RT_HEADING = 16;
constexpr int DIFFERENCE = 9, ABOVE_BACKGROUND = 22, CORRECTED = 10, E_VALUE = 8, REACTION_CLASS = 19,
              REACTION = 18;

float read_float(int panel, int control) { return fund_io::value(panel, control); }

int read_int(int panel, int control) { return fund_io::integer(panel, control); }

void show(int panel, int control, double v) { ui::set_value(panel, control, v); }
void show_text(int panel, int control, const std::string& s) { ui::set_value(panel, control, s); }
// A mark left blank when its condition does not hold reads "No": an empty result box
// would look as if nothing had been computed.
std::string mark_or_no(const char* mark) { return std::string(mark) == " " ? "No" : mark; }
// True means dimmed here, whereas true means shown in visible, so the two take opposite conditions
// for the same control.
void dim(int panel, int control, bool on) { ui::set_attr(panel, control, ui::Attr::Dimmed, on ? 1 : 0); }

// Only the entry rows of the bands chosen are shown, so that the results and the graph
// come up within the window; the other rows stay dimmed as well.
void show_entry_rows(int panel, bool octave_mode) {
    auto visible = [panel](int control, bool on) { ui::set_attr(panel, control, ui::Attr::Visible, on ? 1 : 0); };
    visible(127, octave_mode);  // the octave band labels and their "Entry"
    for (int c = 901; c <= 911; ++c) visible(c, octave_mode);
    for (int c : cc::oct_entry) visible(c, octave_mode);
    for (int c = 912; c <= 947; ++c) visible(c, !octave_mode);  // the one-third-octave rows
    for (int i = 0; i < N_THIRD; ++i) visible(cc::FIRST_THIRD_ENTRY + i, !octave_mode);
}
void visible(int panel, int control, bool on) { ui::set_attr(panel, control, ui::Attr::Visible, on ? 1 : 0); }

void show_rating(int value_control, int text_control, const Rating& r) {
    show(calculator_panel, value_control, r.value);
    show_text(calculator_panel, text_control, r.text);
}

// Set by a run of the spectrum that refused its entries: the steps after it stop too.
bool noise_refused = false;
// Refusals shown since the last Run began: one Run shows one.
int refusals = 0;
void refuse(const std::string& why) {
    // Counted as well as shown, so that run_criteria can tell afterwards whether one of its steps
    // refused.
    ++refusals;
    ui::unreasonable_input(why);
}

// Sound pressure levels that air can carry: from far below hearing up to the level whose
// pressure swing is one atmosphere.
constexpr double kLevelMin = -100.0, kLevelMax = 194.0;

// The first spectrum entry in use that lies outside them, or "".
std::string spectrum_refusal() {
    int p = calculator_panel;
    // Only the rows of the chosen band type are checked; a bad number left in the hidden rows does
    // not stop a run.
    bool octave_mode = read_int(p, cc::BAND_TYPE) == 1;
    int n = octave_mode ? N_OCT : N_THIRD;
    for (int k = 0; k < n; ++k) {
        // For k = 9 this is control 85 in octave mode and 5 + 9 = 14 in one-third-octave mode.
        int c = octave_mode ? cc::oct_entry[k] : cc::FIRST_THIRD_ENTRY + k;
        double f = octave_mode ? oct_freq[k] : third_freq[k];
        std::string what = "The level of the " + input_check::number(f) + " Hz " + (octave_mode ? "octave" : "one-third octave");
        std::string why = input_check::between(read_float(p, c), kLevelMin, kLevelMax, what, " dB");
        // Returning at the first failure keeps it to one message, which names one band.
        if (!why.empty()) return why;
    }
    return "";
}

void run_criteria() {
    // Entry callbacks also add to this count, so it has to start from zero here or an old refusal
    // would block the speech step below.
    refusals = 0;
    noise_run();
    if (noise_refused) return;
    Noise_level_criteria_sub();
    outdoor_noise_level_criteria_sub();
    // A refused room volume ends up here with a count of 1. The speech step is then left out,
    // since its own distance check could open a second message in the same run.
    if (refusals == 0) speech_interferance();
}

}  // namespace

// ---- input step ------------------------------------------------------------------------------

void noise_get_input() {
    int p = calculator_panel;
    bool octave_mode = read_int(p, cc::BAND_TYPE) == 1;
    bool linear = read_int(p, cc::LEVEL_TYPE) == 1;
    // Read before noise_input_curves is called, because that function may set this same control
    // back to 0.
    bool switch_on = read_int(p, cc::THIRD_SWITCH) == 1;
    Spectrum s;
    // Rows of the band type not in use are dimmed here and hidden by show_entry_rows below.
    for (int i = 0; i < N_THIRD; ++i) dim(p, cc::FIRST_THIRD_ENTRY + i, octave_mode);
    for (int c : cc::oct_entry) dim(p, c, !octave_mode);
    dim(p, cc::THIRD_SWITCH, octave_mode);
    dim(p, cc::THIRD_LOUDNESS_BUTTON, octave_mode);
    dim(p, cc::OCTAVE_ONLY, !octave_mode);
    show_entry_rows(p, octave_mode);
    if (octave_mode) {
        float e[N_OCT];
        for (int k = 0; k < N_OCT; ++k) e[k] = read_float(p, cc::oct_entry[k]);
        // octave_input and third_input both deliver octave levels in s.oct and s.dba, so the code
        // after this branch need not know which rows were read.
        octave_input(e, linear, s);
        for (int k = 0; k < N_OCT; ++k) {
            noise_oct_in[k] = s.oct[k];
            noise_dba_in[k] = s.dba[k];
        }
    } else {
        float e[N_THIRD];
        for (int i = 0; i < N_THIRD; ++i) e[i] = read_float(p, cc::FIRST_THIRD_ENTRY + i);
        third_input(e, linear, s);
        for (int i = 0; i < N_THIRD; ++i) {
            // The shift by one leaves slot 0 unused: i = 0 goes to index 1 and i = 29 to index 30,
            // the last of the 31.
            noise_third[i + 1] = s.third_lin[i];
            noise_third_lin[i] = s.third_lin[i];
            noise_third_dba[i] = s.third_dba[i];
        }
    }
    // These arrays must be filled before noise_input_curves, which draws from noise_oct rather
    // than from s.
    for (int k = 0; k < N_OCT; ++k) {
        noise_oct[k] = s.oct[k];
        noise_dba[k] = s.dba[k];
        noise_oct_out[k] = s.oct[k];
        noise_dba_out[k] = s.dba[k];
    }
    noise_input_curves(octave_mode, switch_on);
    for (int k = 0; k < N_OCT; ++k) {
        // Band k sits at the first control plus k: 1 kHz is k = 6, so its levels go to controls 70
        // and 51.
        show(p, OCT_LIN + k, noise_oct[k]);
        show(p, OCT_DBA + k, noise_dba[k]);
    }
    show(p, TOTAL_LIN, s.lin_total);
    show(p, TOTAL_DBA, s.dba_total);
}

// ---- ratings ------------------------------------------------------------------------------------

void calculate_nc() { show_rating(NC_VALUE, NC_TEXT, rate_nc(noise_oct)); }
void calculate_nr() { show_rating(NR_VALUE, NR_TEXT, rate_nr(noise_oct)); }
void calculate_ncb() { show_rating(NCB_VALUE, NCB_TEXT, rate_ncb(noise_oct)); }
void calculate_rc() { show_rating(RC_VALUE, RC_TEXT, rate_rc(noise_oct)); }

// The three corrections are read from panel 112 at each call and handed over beside the spectrum,
// so noise_oct itself stays uncorrected for the other ratings.
void calculate_rnc() {
    int e = extra_panel;
    show_rating(RNC_VALUE, RNC_TEXT,
                rate_rnc(noise_oct, read_float(e, cc::RNC_31), read_float(e, cc::RNC_63), read_float(e, cc::RNC_125)));
}

// ---- loudness -----------------------------------------------------------------------------------

void calculate_loudness() {
    OctaveLoudness l;
    octave_loudness(noise_oct, l);
    int p = calculator_panel;
    for (int k = 0; k < N_OCT; ++k) {
        // Kept in the module arrays as well, since the loudness curves, the export and the curve
        // file read them from there.
        noise_sone[k] = l.sones[k];
        noise_phon[k] = l.phons[k];
        show(p, SONES + k, noise_sone[k]);
    }
    show(p, TOTAL_SONES, l.total);
    show_text(p, MARK_G298, mark_or_no(stevens_core::saturation_mark(l.saturated)));
    show(p, TOTAL_PHONS, l.level);
    show_text(p, MARK_PE, mark_or_no(stevens_core::phon_range_mark(l.level)));
}

namespace {

int Third_dba_loud(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    // The + 1 skips slot 0, which carries no band. The levels are those left by the last
    // one-third-octave input step or project load; the entries are not read again here.
    ThirdLoudness t = third_loudness(noise_third + 1);
    int p = calculator_panel;
    // These boxes are the ones noise_run fills from the octave bands, so the next noise_run
    // replaces the one-third-octave totals. The ten sone boxes of the bands are left as they are.
    show(p, TOTAL_LIN, t.lin_total);
    show(p, TOTAL_DBA, t.dba_total);
    show(p, TOTAL_SONES, t.total);
    show_text(p, MARK_G298, mark_or_no(stevens_core::saturation_mark(t.saturated)));
    show(p, TOTAL_PHONS, t.level);
    show_text(p, MARK_PE, mark_or_no(stevens_core::phon_range_mark(t.level)));
    return 0;
}

}  // namespace

void noise_run() {
    noise_refused = false;
    // Checked before anything is written: a refused spectrum leaves the arrays, the results and
    // the curves of the previous run in place.
    if (std::string why = spectrum_refusal(); !why.empty()) {
        refuse(why);
        noise_refused = true;
        return;
    }
    noise_axes();
    noise_get_input();
    // This and the five ratings read noise_oct, so they have to follow noise_get_input. Among
    // themselves their order is free, because each writes its own controls.
    calculate_loudness();
    calculate_ncb();
    calculate_rc();
    calculate_nc();
    calculate_nr();
    calculate_rnc();
}

// ---- speech -------------------------------------------------------------------------------------

void speech_interferance() {
    int p = calculator_panel;
    float distance = read_float(p, cc::SPEECH_DISTANCE);
    // Written as a negated comparison so that a value that is not a number is refused along with
    // zero and negative distances. Nothing has been stored yet at this point.
    if (!(distance > 0)) {
        refuse("The talker distance must be greater than 0 m.");
        return;
    }
    speech_distance = distance;
    speech_own_level = read_int(p, cc::SPEECH_OWN);
    speech_level_kind = read_int(p, cc::SPEECH_KIND);
    double sil = 0;
    if (speech_own_level == 1) {
        bool dba = speech_level_kind == 1;
        // One of the two level entries is open at a time, the one that the kind selects.
        dim(p, cc::SPEECH_DBA, !dba);
        dim(p, cc::SPEECH_SIL, dba);
        if (dba) {
            speech_dba = read_float(p, cc::SPEECH_DBA);
            // The speech interference level is taken as the A-weighted level less 8 dB: an entry
            // of 68 dB(A) gives 60 dB.
            sil = speech_dba - 8.0;
        } else {
            speech_sil = read_float(p, cc::SPEECH_SIL);
            sil = speech_sil;
        }
    } else {
        // Without an own level the result comes from noise_oct, which is why a spectrum change
        // must run noise_run first and this step after it.
        sil = speech_interference_level(noise_oct);
        dim(p, cc::SPEECH_DBA, true);
        dim(p, cc::SPEECH_SIL, true);
    }
    dim(p, cc::SPEECH_KIND, speech_own_level != 1);
    Speech s = speech(sil, speech_distance);
    show_text(p, EFFORT, s.effort);
    show_text(p, INDUCED_1, s.induced1);
    show_text(p, INDUCED_2, s.induced2);
}

// ---- room and community criteria ----------------------------------------------------------

void Noise_level_criteria_sub() {
    int p = sub_panel_2;
    int type = 0;
    ui::get_index(p, cc::ROOM_TYPE, type);
    float volume = read_float(p, cc::VOLUME);
    // The criteria are computed before the volume is checked, because only the result tells
    // whether this room type uses a volume at all.
    Room r = room_criteria(type, volume);
    if (r.show_volume && !(volume > 0)) {
        // The box is made visible before the message, so that the entry being complained about can
        // be reached even if the previous room type had hidden it.
        visible(p, cc::VOLUME, true);
        refuse("The room volume must be greater than 0 m3.");
        return;
    }
    show(p, DESIGN_LEVEL, r.design_level);
    visible(p, cc::VOLUME, r.show_volume);
    visible(p, RT_HEADING, r.show_16);
    visible(p, RT_LOWER, r.show_lower);
    visible(p, RT_UPPER, r.show_upper);
    visible(p, RT_TO, r.show_13);
    if (r.show_lower) show(p, RT_LOWER, r.lower);
    if (r.show_upper) show(p, RT_UPPER, r.upper);
    // A time the room type has not is hidden and dimmed: the number it held is no result.
    dim(p, RT_LOWER, !r.show_lower);
    dim(p, RT_UPPER, !r.show_upper);
}

void outdoor_noise_level_criteria_sub() {
    int p = sub_panel_2;
    // The arguments are the level, the background, then the corrections for district, time and
    // character. Nothing is stored, so each call works from the panel as it stands.
    Community c = community(read_float(p, cc::OUTDOOR_LEVEL), read_float(p, cc::BACKGROUND),
                            read_float(p, cc::CORR_DISTRICT), read_float(p, cc::CORR_TIME),
                            read_float(p, cc::CORR_CHARACTER));
    show(p, DIFFERENCE, c.difference);
    visible(p, ABOVE_BACKGROUND, c.above_background);
    show(p, CORRECTED, c.corrected);
    show(p, E_VALUE, c.e);
    show_text(p, REACTION_CLASS, c.reaction_class);
    show_text(p, REACTION, c.reaction);
}

// ---- callbacks ------------------------------------------------------------------------------------

namespace {

int Input_option(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) noise_run();
    return 0;
}

// An entry of the spectrum: the ratings and the speech step that reads the spectrum.
int Noise_spectrum(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    noise_run();
    // A refusal has already shown its message, and noise_oct would still be the old spectrum.
    if (!noise_refused) speech_interferance();
    return 0;
}

int Speech_Distance(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) speech_interferance();
    return 0;
}

int Rnc_correction(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_LEFT_CLICK) ui::display_panel(extra_panel);
    return 0;
}

int Noise_level_criteria(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // The panel is opened first and then filled, so its results match its present inputs.
    ui::display_panel(sub_panel_2);
    Noise_level_criteria_sub();
    outdoor_noise_level_criteria_sub();
    return 0;
}

int Noise_level_criteria_list(int, int, int event, void*, int, int) {
    // Listens for a changed value where the entries of this panel wait for a commit, so the
    // criteria follow the list as it moves.
    if (event == ui::EVENT_VAL_CHANGED) Noise_level_criteria_sub();
    return 0;
}

int Outdoor_noise_level(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) outdoor_noise_level_criteria_sub();
    return 0;
}

int Room_volume(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) Noise_level_criteria_sub();
    return 0;
}

// The names registered with this function accept their events and do nothing.
int Nothing(int, int, int, void*, int, int) { return 0; }

}  // namespace

void criteria_reset() {
    // Resets the toggles and forgets the plot handles without deleting plots; no control is
    // changed anywhere in this function.
    noise_graph_reset();
    speech_distance = 0;
    speech_own_level = speech_level_kind = 0;
    speech_dba = speech_sil = 0;
    for (float& v : noise_third) v = 0;
    for (float& v : noise_third_lin) v = 0;
    for (float& v : noise_third_dba) v = 0;
    for (float& v : noise_oct_in) v = 0;
    for (float& v : noise_dba_in) v = 0;
}

void register_fundamentals_criteria() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // The strings are the keys under which the functions are registered, so renaming a function
    // must leave its string alone.
    static const Named callbacks[] = {
        {"Input_option", Input_option},
        {"Noise_spectrum", Noise_spectrum},
        {"Third_dba_loud", Third_dba_loud},
        {"Speech_Distance", Speech_Distance},
        {"Rnc_correction", Rnc_correction},
        {"Noise_level_criteria", Noise_level_criteria},
        {"Noise_level_criteria_list", Noise_level_criteria_list},
        {"Outdoor_noise_level", Outdoor_noise_level},
        {"Room_volume", Room_volume},
        {"SPL_plot", SPL_plot},
        {"A_plot", A_plot},
        {"Loud_plot", Loud_plot},
        {"Loud_plot_Phon", Loud_plot_Phon},
        {"Ncb_plot", Ncb_plot},
        {"Rc_plot", Rc_plot},
        {"Nr_plot", Nr_plot},
        {"Nc_plot", Nc_plot},
        {"Rnc_plot", Rnc_plot},
        {"Third_nr", Third_nr},
        {"Clear_noise", Clear_noise},
        {"Y_axis_setup", Y_axis_setup},
        {"Noise_axis_setup", Noise_axis_setup},
        {"Qex_m1_sm3_graph", Qex_m1_sm3_graph},
        {"Save_noise", Save_noise},
        {"Qex_m1_sm3_speech", Nothing},
        {"Qex_m1_sm3_loud", Nothing},
        {"Qex_m1_sm3_spec1", Nothing},
        {"Qex_m1_sm3_spec2", Nothing},
        {"Qex_m1_sm3_input", Nothing},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // Without an entry for calculator 12 the callbacks above stay registered and the rest is left
    // out.
    if (CalculatorEntry* e = calculator_entry(12)) {
        e->run = run_criteria;
        e->open_section = openfile_noise;
        e->save_section = savefile_noise;
        // Slot 1 is the one-third-octave table and slot 2 the octave table; save and load must use
        // the same slot for the same table.
        e->save_table[1] = save_to_text_NOISESPE;
        e->load_table[1] = load_from_text_NOISESPE;
        e->save_table[2] = save2_to_text_NOISESPE;
        e->load_table[2] = load2_from_text_NOISESPE;
        e->export_body = export_to_excel_NOISESPE;
        // The one-third-octave spectrum drawn with the NR curves.
        e->extra_inputs = {{54, criteria_controls::THIRD_SWITCH}};
    }
}
