// Equipment types 10, 11, 12, 14, 15, 16 and 17: boilers, turbines (with the combustor
// program functions/rotorburn), reciprocating engines, electric motors, generators,
// transformers and gears.
#include "app/equipment/core/exchange.h"
#include "app/equipment/core/overall.h"
#include "app/equipment/core/plant_core.h"
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>

using namespace est;
using namespace plant_core;

namespace {

// The common result fields of an octave type: 113 and 112, and 118 in debug mode.
void octave_results(const char* lin_caption, const char* a_caption, const char* debug_caption) {
    // Field 118 needs both the debug switch and a caption: types that pass nullptr get no debug
    // field from here, even with debug_print at 1.
    result(113, lin_caption, 1);
    result(112, a_caption, 1);
    if (debug_print == 1 && debug_caption)
        result(118, debug_caption, 1);
}

// Row 1 names the unweighted octave levels and row 2 the A-weighted ones, the same order in which
// octave_rows is given bands and a_bands; swapping one side alone would mislabel the figures.
void row_captions(const char* row1, const char* row2) {
    row_caption(1, row1);
    row_caption(2, row2);
}

// The title of the result area: written, but the area caption stays hidden for these types.
void title(const char* text_) {
    text(AREA_CAPTION, text_);
}

// The figure shown need not be the sum of the bands: lin goes to the field while o.sum goes to the
// shared overall_lin. Callers here pass o.shown, so code that reads overall_lin later may see
// another value than the user does.
void show_octaves(const Octaves& o, int lin_control, float lin) {
    octave_rows(o.bands, o.a_bands);
    overall_lin = o.sum;
    overall_a = o.sum_a;
    set(lin_control, lin);
    set(112, o.sum_a);
}

// Both curves have nine points, one for each octave. The axis texts come from the caller because
// the same curves stand for power or for pressure levels, depending on the type.
void plot_octaves(const Octaves& o, const char* axis1, const char* axis2) {
    plot({{1, o.bands, 9, axis1}, {2, o.a_bands, 9, axis2}});
}

}  // namespace

// ---- type 10: boilers -------------------------------------------------------------------

void setup_spl_est10() {
    // The position in this list is the boiler's subtype: cal_spl_est10 hands the ring value to
    // boiler() unchanged, so the entries must keep their order.
    fill_ring(KIND_RING, "Boiler Type", {"General-purpose boilers", "Large power plant boilers"});
    select(KIND_RING, 0);
    input(119, "Power (MW)", 3, 4);
    octave_results("Overall PWL (dB)", "Overall PWL (dBA)", "Overall PWL (dB)");
    title("Estimated Sound Power");
    row_captions("PWL (dB)", "PWL (dBA)");
    axis_title("Sound Power (dB)");
}

void cal_spl_est10() {
    // The subtype is stored before the power is checked, so it follows the ring even when the run
    // then stops without new results.
    est_subtype = ring(KIND_RING);
    if (!positive({119}))
        return;
    Octaves o = boiler(est_subtype, value(119));
    set(118, o.formula);
    // The shown level goes to 113, while o.formula has gone to 118, a field that setup creates in
    // debug mode only.
    show_octaves(o, 113, o.shown);
    plot_octaves(o, " Sound Power (dB)", " Sound Power (dBA)");
}

// ---- type 11: turbines --------------------------------------------------------------------

namespace {

constexpr const char* kBurnInput = "rotorburn.INP";
constexpr const char* kBurnOutput = "rotorburn.OUT";
constexpr const char* kBurnProgram = "combustor noise program";
// These inputs belong to the combustor program alone. The list serves to show or hide them
// together; the values are read one by one later, so its order has no effect.
constexpr int kBurnInputs[8] = {103, 100, 101, 81, 82, 83, 99, 97};

}  // namespace

void setup_spl_est11() {
    // Here the ring carries an enumerator with each label, so ring() returns GAS_CASING, WIND and
    // so on, not a position. Entries can be reordered without touching the comparisons in
    // cal_spl_est11.
    fill_ring_items(KIND_RING, "Turbine Type",
                    {{"Gas - casing", GAS_CASING},
                     {"Gas - inlet", GAS_INLET},
                     {"Gas - exhaust (QEX textbook)", GAS_EXHAUST},
                     {"Gas - exhaust (Baumann & Coney)", GAS_EXHAUST_BC},
                     {"Steam", STEAM},
                     {"Large Wind Turbines", WIND}});
    select(KIND_RING, GAS_CASING);
    // The position goes to turbine() as the enclosure, with 0 for a casing without one. It has a
    // meaning for the gas casing only, and is hidden for the other kinds.
    fill_ring(RING_70, "Gas turbine casing",
              {"without enclosure", "with Type 1 enclosure", "with Type 2 enclosure", "with Type 3 enclosure",
               "with Type 4 enclosure", "with Type 5 enclosure"});
    select(RING_70, 0);
    fill_ring(RING_69, "PWL Estimation", {"minimum", "average", "maximum"});
    select(RING_69, 0);
    input(119, "Power (MW)", 3, 100);
    input(103, "Inlet pressure (Pa)", 3, 1.2e6);
    input(100, "Ambient pressure (Pa)", 3, 1.2e5);
    for (int c : {103, 100})
        ui::set_attr(calculator_panel, c, ui::Attr::Scientific, 1);
    input(101, "Inlet temperature (deg C)", 1, 200);
    input(81, "Combustor inlet cross-sectional area (m2)", 2, 0.25);
    input(82, "Total temperature rise in combustor (deg C)", 1, 800);
    input(83, "Ref. total temp. extraction at full load (deg C)", 1, 400);
    input(99, "Ratio of specific heats of gas in jet (gamma)", 2, 1.4);
    input(97, "Molecular weight of gas in jet (kg/mole)", 3, 0.029);
    // The fields are laid out differently from octave_results: 118 holds the linear sum and 113
    // the A-weighted one. That is why cal_spl_est11 fills them itself and does not call
    // show_octaves, which would put the A-weighted sum in 112.
    result(118, "Overall PWL (dB)", 1);
    result(113, "Overall PWL (dBA)", 1);
    // This field is for the low-frequency level of wind turbines, and the calculation hides it for
    // every other kind.
    result(112, "Overall PWL from 10 Hz to 160 Hz (dBA)", 1);
    title("Estimated Sound Power");
    row_captions("PWL (dB)", "PWL (dBA)");
    axis_title("Sound Power (dB)");
}

void cal_spl_est11() {
    int kind = ring(KIND_RING);
    est_subtype = kind;
    bool bc = kind == GAS_EXHAUST_BC;
    // Visibility is set on each run and ahead of the power check, so the panel matches the chosen
    // kind even if the power is then refused.
    for (int c : kBurnInputs)
        show(c, bc);
    // Control 119 serves two quantities. Its number is not converted when the kind changes: a 100
    // entered as megawatts is read as 100 kg/s once the combustor program is chosen.
    label(119, bc ? "Combustor mass flow rate (kg/s)" : "Power (MW)");
    float w = value(119);
    show(RING_70, kind == GAS_CASING);
    // The choice of minimum, average or maximum appears for wind turbines above 2 MW: at 2.3 it is
    // shown, at exactly 2 it is hidden.
    show(RING_69, kind == WIND && w > 2);
    show(112, kind == WIND);
    if (!positive({119}))
        return;

    // This kind is worked out by a separate program: the inputs are written as text, the program
    // runs, and its output text is parsed. The two other routes below stay inside the process.
    if (bc) {
        exchange::BurnInput in;
        in.mass_flow = w;
        in.inlet_pressure = value(103);
        in.ambient_pressure = value(100);
        in.inlet_temp = value(101);
        in.inlet_area = value(81);
        in.temp_rise = value(82);
        in.ref_extraction = value(83);
        in.gamma = value(99);
        in.molar_mass = value(97);
        std::string text;
        // A false return ends the run before any result field is touched, so the fields keep what
        // they held.
        if (!run_program("rotorburn", kBurnProgram, kBurnInput, exchange::burn_input_text(in), kBurnOutput, text))
            return;
        exchange::BurnOutput out;
        // The program may have run and still left text that cannot be parsed. That case has its
        // own message, naming the output file, and also leaves the results alone.
        if (!exchange::parse_burn_output(text, out)) {
            program_output_unreadable(kBurnProgram, kBurnOutput);
            return;
        }
        set(118, out.overall);
        overall_a = out.overall_a;
        set(113, out.overall_a);
        octave_rows(out.oct, out.oct_a);
        // The rows show nine octaves but the plot draws the 27 one-third-octave bands, three to an
        // octave, so the curves are finer than the table.
        plot({{1, out.third, 27, " Sound Power (dB)"}, {2, out.third_a, 27, " Sound Power (dBA)"}});
        return;
    }
    if (kind == WIND) {
        // The estimation ring is read even while it is hidden, so for 2 MW or less wind_turbine
        // still receives the last selection.
        WindResult r = wind_turbine(w, ring(RING_69));
        octave_rows(r.oct, r.oct_a);
        overall_lin = r.lin;
        overall_a = r.a;
        set(118, r.lin);
        set(113, r.a);
        set(112, r.low_a);
        plot({{1, r.oct, 9, " Sound Power (dB)"}, {2, r.oct_a, 9, " Sound Power (dBA)"}});
        return;
    }
    // The gas casing, the gas inlet, the textbook exhaust and steam end up here. The enclosure is
    // passed for each of them, though its ring is visible for the casing alone.
    Octaves o = turbine(kind, w, ring(RING_70));
    octave_rows(o.bands, o.a_bands);
    overall_lin = o.sum;
    overall_a = o.sum_a;
    set(118, o.shown);
    set(113, o.sum_a);
    plot_octaves(o, " Sound Power (dB)", " Sound Power (dBA)");
}

// ---- type 12: reciprocating engines -----------------------------------------------------------

namespace {

// Builds the controls that depend on the kind of engine noise. It refills rings and puts them back
// to their first entry, so calling it on every run would wipe out what the user selected;
// cal_spl_est12 guards the call for that reason.
void engine_controls(int kind) {
    // Clearing the flag uses up the request to rebuild. If it stayed at 1, the guard in
    // cal_spl_est12 would call this again on the next run and reset the rings.
    est_loading = 0;
    if (kind == EXHAUST_TURBO || kind == EXHAUST_PLAIN || kind == INLET_TURBO) {
        input(103, kind == INLET_TURBO ? "Length of inlet ducting (m)" : "Length of exhaust pipe (m)", 3, 1);
    }
    // RING_77 has two uses: mufflers for the exhaust kinds here, engine speed for the casing kinds
    // below. Its entries therefore have to be replaced when the kind moves from one group to the
    // other.
    if (kind == EXHAUST_TURBO || kind == EXHAUST_PLAIN) {
        fill_ring(RING_77, "Muffler",
                  {"No muffler", "Small low pressure-drop muffler", "Medium low pressure-drop muffler",
                   "Large low pressure-drop muffler", "Small high pressure-drop muffler",
                   "Medium high pressure-drop muffler", "Large high pressure-drop muffler"});
        select(RING_77, 0);
    }
    if (kind == CASING_ROOTS || kind == CASING_PLAIN) {
        fill_ring(RING_77, "Engine speed", {"Under 600 rpm", "600 - 1500 rpm", "Above 1500 rpm"});
        fill_ring(RING_68, "Fuel",
                  {"Diesel only", "Diesel and natural gas", "Natural gas only (including a small amount of pilot oil"});
        fill_ring(RING_69, "Cylinder arrangement", {"In-line", "V-type", "Radial"});
        fill_ring(RING_70, "Air inlet",
                  {"Unducted air inlet to unmuffled roots blower", "Ducted air from outside the enclosure",
                   "Muffled roots blower", "All other inlets (with or without turbocharger"});
        for (int c : {RING_77, RING_68, RING_69, RING_70})
            select(c, 0);
    }
}

}  // namespace

void setup_spl_est12() {
    fill_ring(KIND_RING, "Noise Type",
              {"Exhaust noise with turbocharger", "Exhaust noise without turbocharger", "Casing noise with roots blower",
               "Casing noise without roots blower", "Inlet noise with turbocharger"});
    select(KIND_RING, 0);
    input(119, "Engine Power (kW)", 1, 10);
    octave_results("Overall PWL (dB)", "Overall PWL (dBA)", "Overall PWL (dB)");
    title("Estimated Sound Power");
    row_captions("PWL (dB)", "PWL (dBA)");
    axis_title("Sound Power (dB)");
}

void cal_spl_est12() {
    int kind = ring(KIND_RING);
    est_subtype = kind;
    // The type is folded into the number so that equal kinds of different types do not look alike:
    // type 12 with kind 2 gives 12 * 100 + 2 = 1202.
    est_choice = est_type * 100 + kind;
    // A rebuild is due when the type or kind differs from the last run, or when est_loading asks
    // for one.
    if (est_choice != est_prev_choice || est_loading == 1)
        engine_controls(kind);
    // The kind's controls stand now: later runs keep the user's choices in them.
    est_prev_choice = est_choice;
    if (!positive({119}))
        return;
    EngineInput in;
    in.kind = kind;
    in.power_kw = value(119);
    in.length_m = value(103);
    // One ring feeds both members, because it holds a muffler size for exhaust kinds and a speed
    // range for casing kinds. The kind passed along tells engine() which reading applies.
    in.muffler = in.speed = ring(RING_77);
    in.fuel = ring(RING_68);
    in.cylinders = ring(RING_69);
    in.air_inlet = ring(RING_70);
    Octaves o = engine(in);
    set(118, o.formula);
    show_octaves(o, 113, o.shown);
    plot_octaves(o, " Sound Power (dB)", " Sound Power (dBA)");
}

// ---- type 14: electric motors ---------------------------------------------------------------------

void setup_spl_est14() {
    // Order matters beyond the lookup: the calculation takes the first two entries as small
    // motors, so a new small motor placed further down would be treated as a large one.
    fill_ring(KIND_RING, "Motor Type",
              {"Small electric motor, below 300 kW, TEFC ", "Small electric motor, below 300 kW, DRPR ",
               "Large electric motor, above 300kW, 1800 and 3600 rpm", "Large electric motor, above 300kW, 1200 rpm",
               "Large electric motor, above 300kW, 900 rpm", "Large electric motor, above 300kW, 720 rpm and lower",
               "Large electric motor, above 300kW, 250 and 400 rpm vertical"});
    select(KIND_RING, 0);
    input(119, "Motor power (kW)", 1, 100);
    input(103, "Motor speed (RPM)", 0, 1500);
    octave_results("Overall SPL @ 1m (dB)", "Overall SPL @ 1m (dBA)", nullptr);
}

void cal_spl_est14() {
    int kind = ring(KIND_RING);
    est_subtype = kind;
    // Small motors are estimated as a pressure level at 1 m and large ones as a power level, so
    // this flag decides captions, required inputs and plot texts alike.
    bool small = kind <= 1;
    // The captions are rewritten on each run because changing the motor type can change the
    // quantity itself, not just its value.
    if (small) {
        label(113, "Overall SPL @ 1m (dB)");
        label(112, "Overall SPL @ 1m (dBA)");
        title("Estimated SPL @ 1m");
        row_captions("SPL @ 1m (dB)", "SPL @ 1m (dBA)");
        label(118, "Overall SPL (dB)");
    } else {
        label(113, "Overall PWL (dB)");
        label(112, "Overall PWL (dBA)");
        title("Estimated Sound Power");
        row_captions("PWL (dB)", "PWL (dBA)");
        axis_title("Sound Power (dB)");
    }
    // For large motors the debug field stays hidden, since o.formula is written to it for small
    // motors only.
    if (debug_print == 1)
        show(118, small);
    // the speed enters the small motors' formula only
    if (!(small ? positive({119, 103}) : positive({119})))
        return;
    Octaves o = motor(kind, value(119), value(103), ambient.rho_c);
    if (small)
        set(118, o.formula);
    show_octaves(o, 113, o.shown);
    if (small)
        plot_octaves(o, "SPL @ 1m (dB)", "SPL @ 1m (dBA)");
    else
        plot_octaves(o, " PWL (dB)", " PWL (dBA)");
}

// ---- type 15: generators -----------------------------------------------------------------------

void setup_spl_est15() {
    input(119, "Generator power (MW)", 2, 100);
    input(103, "Speed (RPM)", 0, 1500);
    octave_results("Overall PWL (dB)", "Overall PWL (dBA)", nullptr);
    title("Estimated Sound Power");
    row_captions("PWL (dB)", "PWL (dBA)");
    axis_title("Sound Power (dB)");
}

void cal_spl_est15() {
    // Unlike the large motors above, the generator estimate needs a positive speed as well as a
    // positive power.
    if (!positive({119, 103}))
        return;
    Octaves o = generator(value(119), value(103));
    show_octaves(o, 113, o.shown);
    plot_octaves(o, " PWL (dB)", " PWL (dBA)");
}

// ---- type 16: transformers ----------------------------------------------------------------------

void setup_spl_est16() {
    fill_ring(KIND_RING, "Location", {"Outdoors", "Indoors", "Critical"});
    select(KIND_RING, 0);
    // The choice decides where the rating comes from: entry 0 takes the figure typed in 97,
    // oil-filled entries use the size classes of RING_76, and air-filled ones those of RING_75.
    fill_ring(RING_72, "NEMA rating calculation",
              {"Self defined", "Air filled - no fan (AN)", "Oil filled - no fan (ONAN)", "Air filled - fan (AF)",
               "Oil filled - fan (ONAF and ODAF)", "Air filled  - quieted (AF)", "Oil filled - quieted (ONAF)"});
    select(RING_72, 0);
    // The last entry, position 14, is open-ended. It has no single table value, so the calculation
    // asks for the exact kVA in 95 instead.
    fill_ring(RING_76, "Transformer power (kVA)",
              {"501-700", "701-1000", "1001-1500", "1501-2000", "2001-2500", "2501-3000", "3001-4000", "4001-5000",
               "5001-6000", "6001-7500", "7501-10000", "10001-12000", "12001-15000", "15001-20000", "> 20000"});
    select(RING_76, 0);
    fill_ring(RING_75, "Transformer power (kVA)", {"10-50", "50-100", "100-300", "301-500", "501-700", "701-1000"});
    select(RING_75, 0);
    input(97, "NEMA Rating (dB)", 1, 70);
    input(95, "Transformer Power (kVA)", 0, 22000);
    fill_ring(RING_66, "Input type",
              {"Enter measurement surface area directly", "Calculate the area from the transformer dimensions"});
    select(RING_66, 0);
    input(103, "Measurement surface area (m2) for NEMA rating", 2, 100);
    input(100, "Transformer dimensions - length (L), (m) ", 2, 4);
    input(101, "Transformer dimensions - width/depth (W), (m)", 2, 2);
    input(81, "Transformer dimensions - height (H), (m)", 2, 3);
    octave_results("Overall PWL (dB)", "Overall PWL (dBA)", nullptr);
    title("Estimated Sound Pressure Level");
    row_captions("PWL (dB)", "PWL (dBA)");
    axis_title("PWL (dB)");
}

void cal_spl_est16() {
    int location = ring(KIND_RING);
    est_subtype = location;
    int nema = ring(RING_72);
    // The three size controls are hidden first and the branches bring back what they need, so
    // nothing is left over from an earlier choice.
    hide(RING_76);
    hide(RING_75);
    hide(95);
    float rating = 0;
    if (nema == NEMA_SELF) {
        rating = value(97);
    } else if (nema_oil_filled(nema)) {
        show(RING_76);
        int size = ring(RING_76);
        if (size == 14) {
            show(95);
            float kva = value(95);
            // the class of the largest transformers: a rating of 20000 kVA or less is no
            // transformer of it
            if (kva <= 20000) {
                refuse("This input should have a value larger than 20000 KVA");
                return;
            }
            rating = nema_large(nema, kva);
        } else {
            // The class number means a different size in each ring: 2 is 1001-1500 kVA for
            // oil-filled units but 100-300 kVA for air-filled ones. It must go to nema_table
            // together with the nema value it was chosen under.
            rating = nema_table(nema, size);
        }
    } else {
        show(RING_75);
        rating = nema_table(nema, ring(RING_75));
    }
    bool dimensions = ring(RING_66) == 1;
    for (int c : {100, 101, 81})
        dim(c, !dimensions);
    // Only the inputs in use are checked, so a zero in a greyed dimension does not block a run
    // that takes the area directly.
    if (!(dimensions ? positive({100, 101, 81}) : positive({103})))
        return;
    // The rating field is written after the checks, so a refused run does not change it. A
    // computed rating stays in 97 and becomes the starting value if the user switches to self
    // defined.
    if (nema == NEMA_SELF) {
        typed_style(97);
    } else {
        set(97, rating);
        computed_style(97);
    }
    float surface = 0;
    if (dimensions) {
        // The computed area is written back to 103, the same field that takes a typed area, and
        // its style marks it as filled in by the program.
        surface = transformer_surface(value(100), value(101), value(81));
        set(103, surface);
        computed_style(103);
    } else {
        typed_style(103);
        surface = value(103);
    }
    Octaves o = transformer(location, rating, surface);
    show_octaves(o, 113, o.shown);
    plot_octaves(o, " PWL (dB)", " PWL (dBA)");
}

// ---- type 17: gears ---------------------------------------------------------------------------------

void setup_spl_est17() {
    fill_ring(KIND_RING, "Gear type", {"Spur", "Helical or herringbone design"});
    select(KIND_RING, 0);
    input(119, "Power (kW)", 1, 70);
    input(103, "Speed of slowest shaft (RPM)", 0, 150);
    octave_results("Overall SPL @ 1m (dB)", "Overall SPL @ 1m (dBA)", nullptr);
    title("Estimated Sound Pressure Level");
    row_captions("SPL @ 1m (dB)", "SPL @ 1m (dBA)");
    axis_title("SPL at 1m (dB)");
}

void cal_spl_est17() {
    // 0 is a spur gear and 1 a helical or herringbone one; gear() receives that number directly.
    est_subtype = ring(KIND_RING);
    if (!positive({119, 103}))
        return;
    Octaves o = gear(est_subtype, value(119), value(103), ambient.rho_c);
    show_octaves(o, 113, o.shown);
    plot_octaves(o, " SPL @ 1m (dB)", " SPL @ 1m (dBA)");
}
