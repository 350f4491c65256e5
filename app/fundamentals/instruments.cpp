// Calculator 18: microphone sensitivity, the condenser microphone's vent, measurement
// advice, accelerometer response and mounting, RMS values and levels, damping measures,
// and its project-file section.
#include "app/fundamentals/core/protector_core.h"
#include "app/fundamentals/fund_io.h"
#include "app/fundamentals/protectors.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "app/shell/field_range.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <initializer_list>
#include <string>

using namespace instrument_core;
namespace ic = instrument_controls;

namespace instrument_controls {
// Box i shows column i of kCharacter, so the order here fixes which text lands in which box.
const int character_box[4] = {7, 6, 5, 4};
// The three rms arrays run in parallel: acceleration, velocity, force and a general value. These
// four control numbers also stand as literals in kReals, so a change here has to be repeated
// there.
const int rms_value[4] = {88, 75, 73, 72};
const int rms_level[4] = {70, 68, 66, 65};
// Velocity alone is referred to 1e-9; the other three use 1e-6. The same reference serves both
// directions, which lets a level converted to a value convert back.
const double rms_reference[4] = {1e-6, 1e-9, 1e-6, 1e-6};
}  // namespace instrument_controls

namespace {

float read(int control) { return fund_io::value(calculator_panel, control); }

int read_int(int control) { return fund_io::integer(calculator_panel, control); }

void show(int control, double v) { fund_io::show_result(calculator_panel, control, v); }

// Colours the label along with the number, so the whole field is marked as input or result.
void colour(int control, int rgb) {
    ui::set_attr(calculator_panel, control, ui::Attr::TextColor, rgb);
    ui::set_attr(calculator_panel, control, ui::Attr::LabelColor, rgb);
}

void colour_all(std::initializer_list<int> controls, int rgb) {
    for (int c : controls) colour(c, rgb);
}

// Row c - 1 belongs to selection c of the noise character ring, and the four columns go to the
// boxes in character_box order. noise_char_meas limits c to 1..6 to match the six rows.
const char* const kCharacter[6][4] = {
    {"Constant continuous noise", "Direct reading of A-weighted value", "Sound level meter",
     "Octave or 1/3-octave analysis if noise is excessive"},
    {"Constant but intermittent noise", "dB value and exposure time LAeq",
     "Sound level meter, Integrating sound level meter", "Octave or 1/3-octave analysis if noise is excessive"},
    {"Periodically fluctuating noise", "dB value, LAeq or noise dose", "Sound level meter, Integrating sound level meter",
     "Octave or 1/3-octave analysis if noise is excessive"},
    {"Fluctuating non-periodic noise", "LAeq or noise dose, statistical analysis",
     "Noise dosimeter, Integrating sound level meter", "Long term measurement usually required"},
    {"Repeated impulses", "LAeq or noise dose and 'Impulse' noise level, Check 'peak' value",
     "Impulse sound level meter or Sound Level Meter with 'peak' hold",
     "Difficult to assess. More harmful to hearing than it sounds"},
    {"Single impulse", "LAeq and 'peak' value Impulse sound",
     "Impulse sound level meter or Sound Level Meter with 'peak' hold", "Difficult to assess. Very harmful to hearing"}};

// The vibration selections and the control each marks as the input.
struct Selected {
    // The value of the selection ring, and the control that this value makes the input.
    int selection, control;
};
// The tens digit picks the quantity (1 acceleration, 2 velocity, 3 displacement) and the units
// digit picks the value (1) or its level (2). Selection 22 thus makes the velocity level the
// input.
constexpr Selected kVibrationInput[6] = {{11, ic::ACC}, {12, ic::ACC_L}, {21, ic::VEL},
                                         {22, ic::VEL_L}, {31, ic::DISP}, {32, ic::DISP_L}};
// The selections are not consecutive: 1 to 5, 11 to 15, then 21. The table therefore has to be
// searched and cannot be indexed by the selection.
constexpr Selected kDampingInput[11] = {{1, ic::ETA},   {2, ic::Q},   {3, ic::DZETA}, {4, ic::DELTA},
                                        {5, ic::PHI},   {11, ic::T60}, {12, ic::DR},   {13, ic::DF},
                                        {14, ic::B},    {15, ic::ALPHA}, {21, ic::W}};

// Returns 0 when no row matches. Callers take 0 as "no input chosen", so a control numbered 0
// could not be used in these tables.
template <std::size_t N> int selected_control(const Selected (&table)[N], int selection) {
    for (const Selected& s : table)
        if (s.selection == selection) return s.control;
    return 0;
}

// ---- values no microphone, accelerometer, vibration or damped system can have --------------
using input_check::positive;
// One value for each group of inputs that is checked as a unit. S_NONE is for a computation
// without physical limits and reaches the default of section_refusal.
enum Section { S_MIC, S_VENT, S_ACC, S_RMS, S_LEVELS, S_VIB, S_DAMP, S_NONE };

// In mode 1 the voltage is the result and gets overwritten, so what stands in its field does not
// matter.
std::string mic_refusal() {
    // The voltage is an input when the level or the sensitivity is computed from it.
    return read_int(ic::MIC_MODE) == 1 ? "" : positive(read(ic::MIC_VOLTAGE), "The output voltage", " mV");
}

// All the checks are evaluated, but one sentence at most is reported. The resistance used is
// exempt in mode 1 because mic_condenser replaces it with the computed one before reading it.
std::string vent_refusal() {
    return input_check::first_refusal(
        {positive(read(ic::VENT_LENGTH), "The vent length", " mm"), positive(read(ic::VENT_RADIUS), "The vent radius", " mm"),
         positive(read(ic::MU0), "The air viscosity", " Pa s"),
         read(ic::TEMPERATURE) > -273.15f ? "" : "The temperature must be above -273.15 degrees C.",
         read_int(ic::VENT_MODE) == 1 ? "" : positive(read(ic::VENT_USED), "The vent resistance used", " Pa s/m3"),
         positive(read(ic::VOLUME), "The cavity volume", " mm3"), positive(read(ic::K1), "The stiffness factor k1"),
         positive(read(ic::K2), "The stiffness factor k2", " Pa"),
         positive(read(ic::C2), "The diaphragm compliance", " m5/N")});
}

// Both ends of the Poisson's ratio range are excluded, so 0.5 itself is refused. The last sentence
// names a plate thickness or an accelerometer diameter, following the same structure test as the
// label set in accelerometer_cal.
std::string acc_refusal() {
    float nu = read(ic::NU);
    return input_check::first_refusal(
        {positive(read(ic::FR), "The resonance frequency", " Hz"), positive(read(ic::F), "The frequency", " Hz"),
         input_check::not_negative(read(ic::ZETA), "The damping ratio"),
         positive(read(ic::E), "The Young's modulus", " GPa"), positive(read(ic::RHO), "The density", " kg/m3"),
         nu > -1.0f && nu < 0.5f ? "" : "The Poisson's ratio must lie between -1 and 0.5 (exclusive).",
         positive(read(ic::THICKNESS), read_int(ic::STRUCTURE) == 1 ? "The plate thickness" : "The accelerometer diameter",
                  " mm")});
}

// A value a section shows must fit the field that shows it (a saved project must open
// again): "" or the sentence naming the input, the result's field and its range.
std::string fits_field(int input, int result, double v) {
    return field_range_refusal(calculator_panel, input, read(input), result, v);
}

// Converts each level on trial with the formula dB_to_RMS_calculation uses. The first result that
// does not fit its field stops the whole section, so no part of the four values is updated.
std::string levels_refusal() {
    for (int i = 0; i < 4; ++i)
        if (std::string why = fits_field(ic::rms_level[i], ic::rms_value[i],
                                         value_of(read(ic::rms_level[i]), ic::rms_reference[i]));
            !why.empty())
            return why;
    return "";
}

// A level is a logarithm of the value over its reference, so zero and negative values have none.
// The names and units follow the index order of rms_value.
std::string rms_refusal() {
    static const char* const what[4] = {"The RMS acceleration", "The RMS velocity", "The RMS force", "The RMS value"};
    static const char* const unit[4] = {" m/s2", " m/s", " N", ""};
    for (int i = 0; i < 4; ++i)
        if (std::string why = positive(read(ic::rms_value[i]), what[i], unit[i]); !why.empty()) return why;
    return "";
}

// Checks the frequency, then the chosen input, then the results that follow from them. A chosen
// level is not tested for its sign, because a negative dB figure is a valid level for a value
// below the reference.
std::string vib_refusal() {
    std::string why = positive(read(ic::VIB_F), "The frequency", " Hz");
    int c = selected_control(kVibrationInput, read_int(ic::VIB_SELECTION));
    if (why.empty() && (c == ic::ACC || c == ic::VEL || c == ic::DISP))
        why = positive(read(c), c == ic::ACC ? "The RMS acceleration" : c == ic::VEL ? "The RMS velocity" : "The displacement",
                       c == ic::ACC ? " m/s2" : c == ic::VEL ? " m/s" : " um");
    // With no matching selection there is no input to convert, so an accepted frequency is enough
    // and the trial conversion is skipped.
    if (!why.empty() || c == 0) return why;
    // Each of the six values must fit its field at this frequency.
    Vibration in{read(ic::ACC), read(ic::VEL), read(ic::DISP), read(ic::ACC_L), read(ic::VEL_L), read(ic::DISP_L)};
    // The same conversion RMS_to_dB_freq will run, done here on the side so that a result too
    // large or too small for its field is found before anything is shown.
    Vibration v = vibration(read(ic::VIB_F), read_int(ic::VIB_SELECTION), in);
    // The input's own control is skipped: its number came from that field, and comparing it with
    // itself would give a sentence naming one field twice.
    for (auto [control, value] : {std::pair{ic::ACC, v.acceleration}, std::pair{ic::VEL, v.velocity},
                                  std::pair{ic::DISP, v.displacement}, std::pair{ic::ACC_L, v.la},
                                  std::pair{ic::VEL_L, v.lv}, std::pair{ic::DISP_L, v.ld}})
        if (control != c)
            if (std::string w = fits_field(c, control, value); !w.empty()) return w;
    return "";
}

// Only the selected measure has to be positive; the other ten are results and may hold anything.
// The second amplitude may be 0, while the first must be above it.
std::string damp_refusal() {
    // B and W are the loss factor scaled by their factors, and the damping capacity compares
    // the second amplitude with the first.
    std::string why = input_check::first_refusal(
        {positive(read(ic::DAMP_F), "The frequency", " Hz"), positive(read(ic::S), "The surface S", " m2"),
         positive(read(ic::V), "The volume V", " m3"), positive(read(ic::K59), "The factor k59 of B"),
         positive(read(ic::K56), "The factor k56 of W"), positive(read(ic::A1), "The amplitude a1"),
         input_check::not_negative(read(ic::A2), "The next amplitude a2")});
    // Every measure of a damped system is above 0: the chosen one is the input.
    int c = selected_control(kDampingInput, read_int(ic::DAMP_SELECTION));
    // Written as a negated comparison so that a NaN is refused as well, which a test for "<= 0"
    // would let pass.
    if (why.empty() && c != 0 && !(read(c) > 0)) {
        std::string label;
        // The label is taken from the panel, so the sentence names the measure as the user sees it
        // and needs no second list of eleven names.
        ui::get_attr(calculator_panel, c, ui::Attr::Label, label);
        why = "The chosen damping measure (" + label + ") must be greater than 0.";
    }
    return why;
}

// Returns the sentence for the first refused input of a section, or an empty string when it may
// compute.
std::string section_refusal(int section) {
    switch (section) {
    case S_MIC: return mic_refusal();
    case S_VENT: return vent_refusal();
    case S_ACC: return acc_refusal();
    case S_RMS: return rms_refusal();
    case S_LEVELS: return levels_refusal();
    case S_VIB: return vib_refusal();
    case S_DAMP: return damp_refusal();
    default: return "";
    }
}

// The section computes unless one of its inputs is refused (the one message then).
template <typename F> int on_commit(int event, int section, F f) {
    // Events other than a commit are ignored, so nothing is checked or computed while a value is
    // still being typed.
    if (event != ui::EVENT_COMMIT) return 0;
    // A refusal ends here before f runs, so the results on the panel remain those of the last
    // accepted inputs. The 0 returned is the same in both outcomes: callers get no sign of the
    // refusal.
    if (std::string why = section_refusal(section); !why.empty()) {
        ui::unreasonable_input(why);
        return 0;
    }
    f();
    return 0;
}
// These callbacks pair a section's check with its computation. The pairing matters: a computation
// matched with the wrong section would run on inputs nobody had checked.
int Mic_sensitivity(int, int, int e, void*, int, int) { return on_commit(e, S_MIC, mic_sensitivity); }
int Mic_condenser(int, int, int e, void*, int, int) { return on_commit(e, S_VENT, mic_condenser); }
int Noise_char(int, int, int e, void*, int, int) { return on_commit(e, S_NONE, noise_char_meas); }
int Accelerometer(int, int, int e, void*, int, int) { return on_commit(e, S_ACC, accelerometer_cal); }
int RMS_to_dB_cal(int, int, int e, void*, int, int) { return on_commit(e, S_RMS, RMS_to_dB_calculation); }
// The reverse direction has its own section, because here the levels are the inputs and the values
// are what must fit.
int dB_to_RMS_cal(int, int, int e, void*, int, int) { return on_commit(e, S_LEVELS, dB_to_RMS_calculation); }
int dB_to_RMS_freq(int, int, int e, void*, int, int) { return on_commit(e, S_VIB, RMS_to_dB_freq); }
int Dampling_Cal(int, int, int e, void*, int, int) { return on_commit(e, S_DAMP, damping_calculation); }

// Checks the sections first and computes afterwards, so one refused input leaves the entire panel
// unchanged. S_LEVELS is absent because the run converts values to levels; converting back as well
// would overwrite the inputs it started from.
void run_instruments() {
    for (int section : {S_MIC, S_VENT, S_ACC, S_RMS, S_VIB, S_DAMP})
        if (std::string why = section_refusal(section); !why.empty()) {
            ui::unreasonable_input(why);
            return;
        }
    mic_sensitivity();
    mic_condenser();
    noise_char_meas();
    accelerometer_cal();
    RMS_to_dB_calculation();
    RMS_to_dB_freq();
    damping_calculation();
}

// The section: six integers, then the reals in this order.
constexpr int kInts[6] = {ic::MIC_MODE, ic::VENT_MODE, ic::CHARACTER, ic::STRUCTURE, ic::VIB_SELECTION,
                          ic::DAMP_SELECTION};
// The order is the file format for both saving and opening, and the count of 48 is repeated in
// openfile_instrument. The four RMS values are stored but their levels are not, since
// RMS_to_dB_calculation derives them again.
constexpr int kReals[48] = {ic::MIC_S, ic::MIC_G,    ic::MIC_VOLTAGE, ic::VENT_LENGTH, ic::VENT_RADIUS, ic::MU0,
                            ic::TEMPERATURE, ic::VENT_USED, ic::VOLUME, ic::K1, ic::K2, ic::C2,
                            ic::FR,    ic::F,        ic::ZETA,        ic::E,           ic::RHO,         ic::NU,
                            ic::THICKNESS, 88, 75, 73, 72,
                            ic::VIB_F, ic::ACC,      ic::VEL,         ic::DISP,        ic::ACC_L,       ic::VEL_L,
                            ic::DISP_L,
                            ic::ETA,   ic::Q,        ic::DZETA,       ic::T60,         ic::DR,          ic::B,
                            ic::DELTA, ic::PHI,      ic::DF,          ic::W,           ic::ALPHA,
                            ic::V,     ic::S,        ic::DAMP_F,      ic::K59,         ic::K56,         ic::A1,
                            ic::A2};

}  // namespace

void mic_sensitivity() {
    // Clears the mark left by the previous mode; without it, switching from mode 1 to mode 2 would
    // leave two fields blue.
    colour_all({ic::MIC_S, ic::MIC_G, ic::MIC_VOLTAGE}, ui::BLACK);
    double s = read(ic::MIC_S), g = read(ic::MIC_G), v = read(ic::MIC_VOLTAGE);
    // Any two of sensitivity, G and voltage give the third. The mode names the result, which is
    // written over its own field and marked blue; an unknown mode changes no number.
    switch (read_int(ic::MIC_MODE)) {
    case 1: show(ic::MIC_VOLTAGE, mic_voltage_mv(s, g)), colour(ic::MIC_VOLTAGE, ui::BLUE); break;
    case 2: show(ic::MIC_G, mic_g(v, s)), colour(ic::MIC_G, ui::BLUE); break;
    case 3: show(ic::MIC_S, mic_s(v, g)), colour(ic::MIC_S, ui::BLUE); break;
    default: break;
    }
}

// Works in a chain: viscosity at the temperature, vent resistance from it, cavity compliance, and
// last the limit from the resistance and the combined compliance.
void mic_condenser() {
    double mu = vent_viscosity(read(ic::MU0), read(ic::TEMPERATURE));
    double rv = vent_resistance(mu, read(ic::VENT_LENGTH), read(ic::VENT_RADIUS));
    show(ic::VENT_COMPUTED, rv);
    // In mode 1 the computed resistance is copied into the field used below; in other modes the
    // typed one stays.
    if (read_int(ic::VENT_MODE) == 1) show(ic::VENT_USED, rv);
    // Must follow the copy above, because the limit takes its resistance from the field in both
    // modes. Read earlier, it would still be the previous value in mode 1.
    double r = read(ic::VENT_USED);
    double cv = cavity_compliance(read(ic::VOLUME), read(ic::K1), read(ic::K2));
    show(ic::COMPLIANCE, cv);
    // The diaphragm and the cavity act in series, so their compliances are combined before the
    // limit is taken.
    show(ic::LIMIT, vent_limit(r, series_compliance(read(ic::C2), cv)));
}

void noise_char_meas() {
    // Emptied first, so that a selection outside 1 to 6 leaves blank boxes instead of the advice
    // for the previous choice.
    for (int box : ic::character_box) ui::set_value(calculator_panel, box, "");
    int c = read_int(ic::CHARACTER);
    if (c < 1 || c > 6) return;
    // The ring counts from 1 and the table from 0: selection 3 shows row 2, the periodically
    // fluctuating noise.
    for (int i = 0; i < 4; ++i) ui::set_value(calculator_panel, ic::character_box[i], kCharacter[c - 1][i]);
}

void accelerometer_cal() {
    double f = read(ic::F);
    Response r = accelerometer_response(read(ic::FR), f, read(ic::ZETA));
    show(ic::DENOMINATOR, r.denominator);
    show(ic::ERROR, r.error);
    show(ic::F_LIMIT, r.limit);
    double e = read(ic::E), rho = read(ic::RHO), nu = read(ic::NU), t = read(ic::THICKNESS);
    // Structure 1 is a plate; any other selection is treated as a solid.
    bool plate = read_int(ic::STRUCTURE) == 1;
    // The mounting figure takes the frequency as typed, whatever the resonance frequency.
    show(ic::MOUNTING, plate ? plate_mounting(e, rho, nu, t, f) : solid_mounting(e, rho, nu, t, f));
    // One control serves as plate thickness or accelerometer diameter, so its label has to follow
    // the structure, or the user would type the wrong dimension.
    ui::set_attr(calculator_panel, ic::THICKNESS, ui::Attr::Label,
                 std::string(plate ? "Plate thickness (mm)" : "Accelerometer diameter (mm)"));
}

void RMS_to_dB_calculation() {
    for (int i = 0; i < 4; ++i) show(ic::rms_level[i], level_of(read(ic::rms_value[i]), ic::rms_reference[i]));
}

// Overwrites the four values that savefile_instrument stores, so a conversion from levels is kept
// in the project through its results.
void dB_to_RMS_calculation() {
    for (int i = 0; i < 4; ++i) show(ic::rms_value[i], value_of(read(ic::rms_level[i]), ic::rms_reference[i]));
}

void RMS_to_dB_freq() {
    int selection = read_int(ic::VIB_SELECTION);
    // All six fields are captured before the first show, since the results are written over the
    // same controls.
    Vibration in{read(ic::ACC), read(ic::VEL), read(ic::DISP), read(ic::ACC_L), read(ic::VEL_L), read(ic::DISP_L)};
    // Everything is marked as a result first and the chosen input is then recoloured red, which
    // also clears the red of the previous selection.
    colour_all({ic::ACC, ic::VEL, ic::DISP, ic::ACC_L, ic::VEL_L, ic::DISP_L}, ui::BLUE);
    if (int c = selected_control(kVibrationInput, selection)) colour(c, ui::RED);
    Vibration v = vibration(read(ic::VIB_F), selection, in);
    // The chosen field is written too, so after a calculation the six fields come from one and the
    // same result.
    show(ic::ACC, v.acceleration);
    show(ic::VEL, v.velocity);
    show(ic::DISP, v.displacement);
    show(ic::ACC_L, v.la);
    show(ic::VEL_L, v.lv);
    show(ic::DISP_L, v.ld);
}

void damping_calculation() {
    // The members are filled by position, so this list must keep the declaration order of
    // DampingInput; two swapped reals would still compile. The last one comes from the shared
    // ambient state and not from a control of this panel.
    DampingInput in{read_int(ic::DAMP_SELECTION),
                    read(ic::ETA),
                    read(ic::Q),
                    read(ic::DZETA),
                    read(ic::DELTA),
                    read(ic::PHI),
                    read(ic::T60),
                    read(ic::DR),
                    read(ic::DF),
                    read(ic::B),
                    read(ic::ALPHA),
                    read(ic::W),
                    read(ic::DAMP_F),
                    read(ic::S),
                    read(ic::V),
                    read(ic::K59),
                    read(ic::K56),
                    ambient.c_air};
    // The input table lists the eleven measures, so it doubles as the list of fields to reset to
    // blue before the selected one turns red.
    for (const Selected& s : kDampingInput) colour(s.control, ui::BLUE);
    if (int c = selected_control(kDampingInput, in.selection)) colour(c, ui::RED);
    // The one selected measure yields the full set, and the fields below are then overwritten
    // together, the input included.
    Damping d = damping(in);
    show(ic::ETA, d.eta);
    show(ic::Q, d.q);
    show(ic::DZETA, d.zeta);
    show(ic::T60, d.t60);
    show(ic::DR, d.dr);
    show(ic::B, d.b);
    show(ic::DELTA, d.delta);
    show(ic::PHI, d.phi);
    show(ic::DF, d.df);
    show(ic::W, d.w);
    show(ic::ALPHA, d.alpha);
    // Depends on the two amplitudes alone, so it does not change with the selected measure.
    show(ic::CAPACITY, damping_capacity(read(ic::A1), read(ic::A2)));
}

// The exponent format keeps small numbers: a compliance of 1.5e-12 would come out as 0.000000 with
// %f, and the positive check would refuse it after reopening.
int savefile_instrument() {
    for (int c : kInts) std::fprintf(cur_file, "%d\n", read_int(c));
    for (int c : kReals) std::fprintf(cur_file, "%e\n", fund_io::saved(read(c)));
    return 0;
}

// Reads the 54 values into local arrays before touching the panel, so a -1 leaves it as it was.
int openfile_instrument() {
    int ints[6];
    float v[48];
    // A ring accepts separate values and not a span: 13 lies between the vibration selections 12
    // and 21 but has no meaning in kVibrationInput. Hence the test for membership.
    for (int i = 0; i < 6; ++i)
        if (!fund_io::read_int(cur_file, ints[i]) || !fund_io::ring_has_value(calculator_panel, kInts[i], ints[i]))
            return -1;
    for (int i = 0; i < 48; ++i)
        if (!fund_io::read_real(cur_file, v[i]) || !fund_io::in_control_range(calculator_panel, kReals[i], v[i]))
            return -1;
    // Sets the fields without computing; results that are not among the stored controls, such as
    // the mounting figure, need a calculation.
    for (int i = 0; i < 6; ++i) ui::set_value(calculator_panel, kInts[i], ints[i]);
    for (int i = 0; i < 48; ++i) ui::set_value(calculator_panel, kReals[i], v[i]);
    return 0;
}

void register_fundamentals_instruments() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    // The strings are the keys the functions are registered under, so their spelling,
    // "Dampling_Cal" included, is part of the interface and must not be tidied on its own.
    static const Named callbacks[] = {
        {"Mic_sensitivity", Mic_sensitivity}, {"Mic_condenser", Mic_condenser}, {"Noise_char", Noise_char},
        {"Accelerometer", Accelerometer},     {"RMS_to_dB_cal", RMS_to_dB_cal}, {"dB_to_RMS_cal", dB_to_RMS_cal},
        {"dB_to_RMS_freq", dB_to_RMS_freq},   {"Dampling_Cal", Dampling_Cal},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    // A null entry is tolerated: the callbacks stay registered, but calculator 18 then gets no run
    // or file functions.
    if (CalculatorEntry* e = calculator_entry(18)) {
        e->run = run_instruments;
        e->open_section = openfile_instrument;
        e->save_section = savefile_instrument;
    }
}
