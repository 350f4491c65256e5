// Equipment types 0 to 4: fans, air compressors, compressors by class, cooling towers
// and pumps.
#include "app/equipment/core/machines_core.h"
#include "app/equipment/core/overall.h"
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"

using namespace est;
using namespace machines_core;

namespace {

// Shows the overall levels of a row: the A-weighted bands go to `est_oct_a`.
void overall_of(const float* bands, int lin_control, int a_control) {
    // est_oct_a, overall_lin and overall_a are shared by the equipment types, and this call
    // overwrites all three. After two calls in a row they describe the second spectrum, so a
    // caller that wants the A-weighted bands must use them before the next call.
    splest_overall(bands, est_oct_a, &overall_lin, &overall_a);
    set(lin_control, overall_lin);
    set(a_control, overall_a);
}

void row_captions(const char* row1, const char* row2) {
    row_caption(1, row1);
    row_caption(2, row2);
}

constexpr const char* kSplAtOneMetre = "Estimated Sound Pressure Level at 1 m distance";

}  // namespace

// ---- type 0: fans ----------------------------------------------------------------------

void setup_spl_est0() {
    // The order of these entries matters, because the ring value is passed to fan() unchanged as
    // the fan type.
    fill_ring(KIND_RING, "Fan Type",
              {"Centrifugal fans with backward curved blades", "Centrifugal fans with forward curved blades",
               "Axial (propeller) fans with downstream diffuser"});
    select(KIND_RING, 0);
    input(119, "Fan rotational speed (rpm)", 0, 1500);
    input(103, "Number of blades on fan", 0, 30);
    input(100, "Volume flow rate (m3/s)", 3, 0.237);
    input(101, "Pressure difference between inlet and outlet (Pa)", 1, 10);
    result(118, "Blade passing frequency (Hz)", 0);
    result(105, "Overall Int. PWL (dB)", 1);
    result(106, "Overall Int. PWL (dBA)", 1);
    result(113, "Overall Ext. PWL (dB)", 1);
    result(112, "Overall Ext. PWL (dBA)", 1);
    area_caption("Estimated Sound Power");
    row_captions("Internal PWL (dB)", "External PWL (dB)");
    axis_title("Sound Power (dB)");
}

void cal_spl_est0() {
    est_subtype = ring(KIND_RING);
    // est_subtype is already updated at this point, but a rejected input leaves the function
    // before any result is written.
    if (!positive({119, 103, 100, 101}))
        return;
    FanResult r = fan(est_subtype, value(119), value(103), value(100), value(101));
    set(118, r.blade_frequency);
    set_row(1, r.internal);
    // The internal levels are shown before the external ones replace them in the shared variables;
    // afterwards est_oct_a holds the external A-weighted bands.
    overall_of(r.internal, 105, 106);
    set_row(2, r.external);
    overall_of(r.external, 113, 112);
    plot({{1, r.internal, 9, " Int. PWL (dB)"}, {2, r.external, 9, " Ext. PWL (dB)"}});
}

// ---- type 1: air compressors -------------------------------------------------------------

namespace {

// Rebuilds the method list for one compressor kind while trying to keep the user's choice. The old
// value is read first because refilling the ring replaces its entries.
void fill_air_methods(int kind) {
    int m = ring(RING_66);
    switch (kind) {
    case AIR_SMALL:
        fill_ring(RING_66, "Calculation type",
                  {"Up to 1.5 kW, SPL at 1 m distance", "2-6 kW, SPL at 1 m distance", "7-75 kW, SPL at 1 m distance"});
        break;
    case AIR_CENTRIFUGAL:
        fill_ring(RING_66, "Calculation type",
                  {"interior noise level", "exterior noise level (method I)",
                   "exterior noise level - casing noise excluding air inlet noise (method II)",
                   "un-muffled air inlet noise"});
        break;
    case AIR_ROTARY:
    case AIR_RECIPROCATING:
        fill_ring(RING_66, "Calculation type",
                  {"interior noise level", "exterior noise level (method I)",
                   "exterior noise level - including partially muffled inlets (method II)"});
        break;
    // Reached by the axial entry, which offers the two basic methods.
    default:
        fill_ring(RING_66, "Calculation type", {"interior noise level", "exterior noise level (method I)"});
        break;
    }
    // The old value may not exist in the new list. Method 3 of the centrifugal kind has no
    // counterpart among the three rotary methods, so the selection falls back to 0.
    if (!select(RING_66, m))
        select(RING_66, 0);
}

}  // namespace

void setup_spl_est1() {
    fill_ring(KIND_RING, "Compressor type",
              {"Small Compressor", ">75 kW, Centrifugal", ">75 kW, Rotary", ">75 kW, Reciprocating", ">75 kW, Axial"});
    select(KIND_RING, 0);
    fill_air_methods(AIR_SMALL);
    // fill_air_methods tries to restore an earlier selection, so the first entry is chosen
    // explicitly for a fresh panel.
    select(RING_66, 0);
    input(103, "Compressor power (kW)", 1, 100);
    input(100, "Impeller tip speed (m/s)", 0, 100);
    input(101, "Surface weight of pipe (kg/m2)", 2, 20);
    input(81, "Number of cylinders", 0, 30);
    input(82, "Running speed (RPM)", 0, 1500);
    result(118, "Frequency of maximum noise output (Hz)", 0);
    result(113, "Overall PWL (dB)", 1);
    result(112, "Overall PWL (dBA)", 1);
    area_caption("Estimated Sound Power");
    row_captions("PWL (dB)", "PWL (dBA)");
    axis_title(" Sound Power (dB)");
}

// Rebuilds the visible inputs from the chosen kind and method, checks the ones that are needed,
// and then shows the result of air_compressor().
void cal_spl_est1() {
    int t = ring(KIND_RING);
    est_subtype = t;
    // Hiding all five inputs first means the branches below need only show what applies. A rotary
    // compressor with method 1, for instance, ends with 103, 81, 82 and 101 visible.
    for (int c : {103, 100, 101, 81, 82})
        hide(c);
    // The peak frequency stays dimmed unless the result carries one; has_peak lifts this further
    // down.
    dim(118);
    // The list must be refilled before the method is read, otherwise m could be a value that the
    // new kind does not offer.
    fill_air_methods(t);
    int m = ring(RING_66);
    if (t == AIR_SMALL) {
        area_caption(kSplAtOneMetre);
        row_captions("SPL @ 1m (dB)", "SPL @ 1m (dBA)");
        label(113, "Overall SPL @ 1m (dB)");
        label(112, "Overall SPL @ 1m (dBA)");
    } else {
        show(103);
        area_caption("Estimated Sound Power");
        row_captions("PWL (dB)", "PWL (dBA)");
        label(113, m == 0 ? "Overall PWL at the exit piping inside the pipe (dB)"
                          : "Overall PWL radiated externally by casing & exit pipe (dB)");
        label(112, m == 0 ? "Overall PWL at the exit piping inside the pipe (dBA)"
                          : "Overall PWL radiated externally by casing & exit pipe (dBA)");
    }
    // A small compressor shows no numeric inputs, so it keeps this value and goes straight to the
    // calculation.
    bool ok = true;
    if (t == AIR_CENTRIFUGAL) {
        // Methods 0 and 1 need the impeller tip speed, and method 1 also the surface weight of the
        // pipe. Methods 2 and 3 use power alone as their checked input.
        if (m <= 1) {
            show(100);
            if (m == 1)
                show(101);
            ok = m == 1 ? positive({103, 100, 101}) : positive({103, 100});
        } else {
            ok = positive({103});
        }
    } else if (t != AIR_SMALL) {
        show(81);
        show(82);
        // Control 81 serves two meanings, cylinders or blades, and reaches the calculation through
        // the single field count.
        label(81, t == AIR_RECIPROCATING ? "Number of cylinders" : "Number of blades");
        if (m == 1)
            show(101);
        // The check covers just the inputs on show, so a zero left in a hidden control cannot
        // block the calculation.
        ok = m == 1 ? positive({103, 81, 82, 101}) : positive({103, 81, 82});
    }
    if (!ok)
        return;
    // The fields are filled from the controls whatever the kind, including hidden ones, whose
    // values have not been checked here.
    AirInput in;
    in.kind = t;
    in.method = m;
    in.power_kw = value(103);
    in.tip_speed = value(100);
    in.pipe_weight = value(101);
    in.count = value(81);
    in.speed_rpm = value(82);
    AirResult r = air_compressor(in);
    if (r.has_peak) {
        dim(118, false);
        set(118, r.peak_frequency);
    }
    set_row(1, r.bands);
    // The A-weighted bands come ready from air_compressor(), so splest_overall is not called. The
    // shared bands and overall levels are copied by hand to leave them in the same state as that
    // helper would.
    for (int i = 0; i < 9; ++i)
        est_oct_a[i] = r.a_bands[i];
    overall_lin = r.level;
    overall_a = r.level_a;
    set_row(2, est_oct_a);
    set(113, r.level);
    set(112, r.level_a);
    bool small = t == AIR_SMALL;
    plot({{1, r.bands, 9, small ? "SPL @ 1m (dB)" : " Sound Power (dB)"},
          {2, r.a_bands, 9, small ? "SPL @ 1m (dBA)" : " Sound Power (dBA)"}});
}

// ---- type 2: compressors by class -----------------------------------------------------------

void setup_spl_est2() {
    // The ring value selects a row of levels in compressor_class_levels(), so the order here and
    // there must agree.
    fill_ring(KIND_RING, "Compressor type",
              {"Reciprocating, 35-175 kW ", "Reciprocating, 175-615 kW", "Rotary screw compressors, 350-1050 kW",
               "Centrifugal, under 1750 kW", "Centrifugal, no less than 1750 kW"});
    select(KIND_RING, 0);
    result(113, "Overall SPL @ 1m (dB)", 1);
    result(112, "Overall SPL @ 1m (dBA)", 1);
    area_caption(kSplAtOneMetre);
    row_captions("SPL @ 1m (dB)", "SPL @ 1m (dBA)");
    axis_title("SPL @ 1m (dB)");
}

void cal_spl_est2() {
    est_subtype = ring(KIND_RING);
    const float* levels = compressor_class_levels(est_subtype);
    // A null pointer means there are no levels for this subtype; nothing on the panel is changed
    // apart from est_subtype being stored.
    if (!levels)
        return;
    float bands[9];
    for (int i = 0; i < 9; ++i)
        bands[i] = levels[i];
    set_row(1, bands);
    // This must come before row 2 is set, because it fills est_oct_a with the A-weighted form of
    // bands.
    overall_of(bands, 113, 112);
    set_row(2, est_oct_a);
    plot({{1, bands, 9, " SPL @ 1m (dB)"}, {2, est_oct_a, 9, " SPL @ 1m (dBA)"}});
}

// ---- type 3: cooling towers ----------------------------------------------------------------------

void setup_spl_est3() {
    // The split after the fourth entry matters: values 0 to 3 are estimated from fan power, and 4
    // to 6 give close-in levels. cal_spl_est3 tests for kind <= 3.
    fill_ring(KIND_RING, "Fan type",
              {"Propeller, blow through", "Propeller, induced draft", "Propeller, 'Underflow' forced draft",
               "Centrifugal, blow through", "Close-in SPL for type: Centrifugal fan, blow through",
               "Close-in SPL for type: Axial flow, blow through", "Close-in SPL for type: Propeller fan, induced draft"});
    select(KIND_RING, 0);
    fill_ring(RING_71, "Direction for DIm", {"Front", "Side", "Rear", "Top"});
    select(RING_71, 0);
    input(119, "Fan power (kW)", 1, 4);
    result(105, "Overall PWL (dB)", 1);
    result(106, "Overall PWL (dBA)", 1);
    result(113, " (dBA)", 1);
    result(112, " (dBA)", 1);
    area_caption("Estimated Sound Power");
    row_captions("PWL (dB)", "PWL (dBA)");
    show_row(3, "DIm (dB)");
    axis_title(" PWL (dB)");
}

// Serves two different displays with the same controls, so each branch resets the captions and
// visibility that the other one changed.
void cal_spl_est3() {
    int kind = ring(KIND_RING);
    est_subtype = kind;
    if (kind <= 3) {
        show(RING_71);
        show(119);
        hide(113);
        hide(112);
        label(105, "Overall PWL (dB)");
        label(106, "Overall PWL (dBA)");
        area_caption("Estimated Sound Power");
        row_captions("PWL (dB)", "PWL (dBA)");
        show_row(3, "DIm (dB)");
        if (!positive({119}))
            return;
        // The direction affects this call through ring 71; the directivity it returns is shown as
        // a third row, which the close-in display does not have.
        TowerResult r = cooling_tower(kind, ring(RING_71), value(119));
        set(105, r.power_level);
        set(106, r.power_level_a);
        set_row(1, r.bands);
        for (int i = 0; i < 9; ++i)
            est_oct_a[i] = r.a_bands[i];
        set_row(2, est_oct_a);
        set_row(3, r.directivity);
        plot({{1, r.bands, 9, " PWL (dB)"},
              {2, r.a_bands, 9, " PWL (dBA)"},
              {3, r.directivity, 9, " PWL in spec. direction (dB)"}});
        return;
    }
    // Close-in levels need neither direction nor power, so their controls disappear and zeros are
    // passed in their place.
    hide(RING_71);
    hide(119);
    show(113);
    show(112);
    label(105, "Overall Intake SPL (dB)");
    label(106, "Overall Discharge SPL (dB)");
    area_caption("Close-in Sound Pressure Levels");
    row_captions("In. SPL (dB)", "Dis. SPL (dB)");
    hide_row(3);
    TowerResult r = cooling_tower(kind, 0, 0);
    set(105, r.intake_lin);
    set(113, r.intake_a);
    set(106, r.discharge_lin);
    set(112, r.discharge_a);
    // Here row 2 holds discharge levels, not the A-weighted form of row 1. The overall figures
    // pair up as 105 with 113 for intake and 106 with 112 for discharge.
    set_row(1, r.intake);
    set_row(2, r.discharge);
    plot({{1, r.intake, 9, " Intake SPL (dB)"}, {2, r.discharge, 9, " Discharge SPL (dB)"}});
}

// ---- type 4: pumps --------------------------------------------------------------------------------

void setup_spl_est4() {
    // The speed range is the ring value passed to pump(), so the entries must keep their order.
    fill_ring(KIND_RING, "Pump type",
              {"Speed range, 3000-3600 rpm", "Speed range, 1600-1800 rpm", "Speed range, 1000-1500 rpm",
               "Speed range,  450- 900 rpm"});
    select(KIND_RING, 0);
    input(119, "Drive motor power (kW)", 1, 70);
    result(113, "Overall SPL @ 1m (dB)", 1);
    result(112, "Overall SPL @ 1m (dBA)", 1);
    area_caption(kSplAtOneMetre);
    row_captions("SPL @ 1m (dB)", "SPL @ 1m (dBA)");
    axis_title("SPL @ 1m (dB)");
}

void cal_spl_est4() {
    est_subtype = ring(KIND_RING);
    if (!positive({119}))
        return;
    PumpResult r = pump(est_subtype, value(119));
    set_row(1, r.bands);
    for (int i = 0; i < 9; ++i)
        est_oct_a[i] = r.a_bands[i];
    // pump() returns its own overall levels and A-weighted bands; they are copied to the shared
    // variables so that these describe the pump now on the panel.
    overall_lin = r.level;
    overall_a = r.level_a;
    set_row(2, est_oct_a);
    set(113, r.level);
    set(112, r.level_a);
    plot({{1, r.bands, 9, "SPL @ 1m (dB)"}, {2, r.a_bands, 9, "SPL @ 1m (dBA)"}});
}
