// Furnaces with oil or gas burners (type 13) and with a high-pressure-drop fuel valve
// (type 18).
#include "app/equipment/core/furnace_core.h"
#include "app/equipment/core/overall.h"
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace est;
using namespace furnace_core;

namespace {

// Labels the result area that furnace types 13 and 18 share. Each type's set-up calls this with
// its own fuel captions; its computation then builds a fuel, an air and a combustion source and
// hands them to finish_furnace, which fills the fields and rows prepared here. The control numbers
// in the two functions must agree: 117 and 114 are fuel, 118 and 104 air, 113 and 105 combustion,
// 112 and 106 the total, 111 and 107 the level at 1 m.
void furnace_results(const char* fuel_caption, const char* row1) {
    result(117, fuel_caption, 1);
    result(114, "(dBA)", 1);
    result(118, "Overall air flow PWL", 1);
    result(104, "(dBA)", 1);
    result(113, "Overall combustion PWL", 1);
    result(105, "(dBA)", 1, 770);
    result(112, "Overall total furnace PWL", 1);
    result(106, "(dBA)", 1, 780);
    result(111, "Overall total SPL @ 1m", 1);
    result(107, "(dBA)", 1, 780);
    for (int c : {145, 146, 147, 148, 150}) {
        show(c);
        text(c, "dB");
    }
    row_caption(1, row1);
    row_caption(2, "Air flow PWL");
    // Rows 1 and 2 are already visible after the panel reset and only need captions; rows 3 to 5
    // must be shown as well.
    show_row(3, "Conbustion PWL");
    show_row(4, "Total PWL");
    show_row(5, "Total PWL (dBA)");
    axis_title("Sound Power (dB)");
    text(AREA_CAPTION, "Estimated Sound Power (dB)");
}

// A source's row and overall fields; a source without power shows no number.
void show_source(const Source& s, int row, int lin_control, int a_control) {
    set_row(row, s.bands);
    set(lin_control, s.level);
    set(a_control, s.level_a);
}

// Accepts zero, unlike positive, so a flow of 0 passes. It stops at the first failing control and
// names it by its current label, which differs between the types.
bool non_negative(std::initializer_list<int> controls) {
    for (int c : controls) {
        // Written as "at least 0, carry on" so that a NaN, for which the comparison is false, is
        // refused as well.
        if (value(c) >= 0)
            continue;
        std::string caption;
        ui::get_attr(calculator_panel, c, ui::Attr::Label, caption);
        return refuse(caption + " cannot be less than 0");
    }
    return true;
}

// The air flow, the combustion and the total of types 13 and 18, shown and plotted.
Total finish_furnace(const Source& fuel, const Source& air, const Source& burn, double extra_level) {
    show_source(fuel, 1, 117, 114);
    show_source(air, 2, 118, 104);
    show_source(burn, 3, 113, 105);
    const Source* parts[3] = {&fuel, &air, &burn};
    // The three sources are summed together with extra_level, a further level that has no spectrum
    // of its own; callers pass NaN when there is none.
    Total t = total(parts, 3, extra_level);
    // One term turns sound power into sound pressure at 1 m and is added alike to the dB and dBA
    // totals. With a term of -8, for example, 100 dB would be shown as 92 dB.
    double c1m = one_metre_term(ambient.rho_c);
    set(112, t.level);
    set(106, t.level_a);
    set(111, t.level + c1m);
    set(107, t.level_a + c1m);
    set_row(4, t.bands);
    // est_oct_a keeps the A-weighted total for use outside this function, and row 5 is shown from
    // that copy.
    std::copy(t.a_bands, t.a_bands + 9, est_oct_a);
    set_row(5, est_oct_a);
    overall_lin = static_cast<float>(t.level);
    overall_a = static_cast<float>(t.level_a);
    // rows without a number have no curve
    std::vector<Curve> curves;
    static const char* const kAxis = "Sound Power (dB)";
    // Each curve carries the number of the result row it belongs to, so the numbers must follow
    // the row order set in furnace_results even when a source is left out.
    if (!std::isnan(fuel.bands[0]))
        curves.push_back({1, fuel.bands, 9, kAxis});
    if (air.present)
        curves.push_back({2, air.bands, 9, kAxis});
    if (burn.present)
        curves.push_back({3, burn.bands, 9, kAxis});
    // Rows 4 and 5 come from the same total, so one test of its first band covers both curves.
    if (!std::isnan(t.bands[0])) {
        curves.push_back({4, t.bands, 9, kAxis});
        curves.push_back({5, t.a_bands, 9, kAxis});
    }
    plot(curves);
    return t;
}

}  // namespace

// ---- type 13 -------------------------------------------------------------------------------------

void setup_spl_est13() {
    // The order of the items matters: cal_spl_est13 takes ring value 1 as the gas burner. Starting
    // at 0 means the first computation runs for oil, with the jet inputs dimmed.
    fill_ring(KIND_RING, "Noise Type", {"Oil burner", "Gas burner with low pressure drop for fuel gas "});
    select(KIND_RING, 0);
    input(119, "Ambient gas surrounding jet soundspeed (m/s)", 0, 343);
    input(103, "Exit velocity of fuel jet (m/s)", 1, 230);
    input(100, "Fuel jet temperature (Degrees Celsius)", 1, 20);
    input(101, "Ambient temperature (Degrees Celsius)", 1, 20);
    input(81, "Density of fuel gas in jet (kg/m3)", 3, 1.5);
    input(82, "Density of ambient gas (kg/m3)", 3, 1.21);
    input(83, "Diameter of fuel gas jet exit (m)", 3, 0.1);
    input(99, "Strouhal number for fuel jet", 3, 0.2);
    // Input controls are reused between types: 97 is an air flow here but the molecular weight in
    // type 18. The computation must read each control in the meaning its own set-up gave it.
    input(97, "Mass flow rate of air (kg/s)", 3, 3);
    input(96, "Air velocity through register (m/s)", 1, 10);
    input(95, "Smallest dimension of air opening (m)", 3, 0.1);
    input(94, "Fuel flow rate (kg/s)", 2, 320);
    input(93, "Heating value of fuel (calories/kg)", 3, 0.1);
    furnace_results("Overall fuel flow PWL", "Fuel flow PWL");
}

// Computes type 13. The gas burner adds a fuel jet to the air flow and the combustion; the oil
// burner has none. Inputs are checked before any source is computed, and a refusal returns before
// results are written.
void cal_spl_est13() {
    int kind = ring(KIND_RING);
    est_subtype = kind;
    bool gas = kind == 1;
    // Besides the jet inputs this dims 117 and 114, the fuel results, which carry no jet level for
    // an oil burner.
    for (int c : {119, 103, 100, 101, 81, 82, 83, 99, 117, 114})
        dim(c, !gas);
    JetInput jet;
    // The jet inputs are checked for gas only, so a bad value in a dimmed field cannot stop an oil
    // burner calculation.
    if (gas) {
        jet.ambient_density = value(82);
        if (!positive({82, 119, 83, 99}) || !non_negative({103, 81}))
            return;
        if (!above_absolute_zero(100) || !above_absolute_zero(101))
            return;
    }
    // These inputs serve both kinds. The air opening must be larger than zero, while flows,
    // velocity and heating value may be zero.
    if (!positive({95}) || !non_negative({97, 96, 94, 93}))
        return;
    Source fuel;
    if (gas) {
        jet.ambient_sound_speed = value(119);
        jet.jet_speed = value(103);
        jet.jet_temp = value(100);
        jet.ambient_temp = value(101);
        jet.jet_density = value(81);
        jet.diameter = value(83);
        jet.strouhal = value(99);
        fuel = fuel_jet(jet);
    } else {
        fuel.present = false;  // no fuel-jet spectrum; its 0 dB still enters the total level
        fuel.level = 0;
        fuel.level_a = std::nan("");
    }
    Source air = air_flow(value(97), value(96), value(95));
    Source burn = combustion(value(94), value(93));
    // Oil passes 0.0 so that its 0 dB enters the total although the fuel source is marked absent.
    // Gas passes NaN because its jet is already among the three sources.
    finish_furnace(fuel, air, burn, gas ? std::nan("") : 0.0);
}

// ---- type 18 -------------------------------------------------------------------------------------

void setup_spl_est18() {
    fill_ring(KIND_RING, "Valve type",
              {"Self defined", "Globe valves, single-port parabolic plug, flow to close",
               "Globe valves, single-port parabolic plug, flow to open", "Globe valves, v-port plug, flow to open",
               "Globe valves, four-port cage, flow to open", "Globe valves, six-port cage, flow to open",
               "Eccentric rotary plug valve, flow to open", "Eccentric rotary plug valve, flow to close",
               "Ball valve, segmented, flow to open", "Butterfly, swing-through vane", "Butterfly, fluted vane"});
    select(KIND_RING, 0);
    input(91, "Required Cv", 1, 90);
    input(90, "FL", 2, 0.8);
    input(103, "Fd", 2, 0.3);
    input(88, "rw ", 3, 0.25);
    input(89, "Dv (m)", 3, 0.01);
    show(SWITCH_124);
    // Starts with fittings switched on.
    ui::set_value(calculator_panel, SWITCH_124, 1);
    show(CAPTION_154);
    text(CAPTION_154, "With fittings (bends, T-pieces) attached to the valve");
    input(87, "FLp", 3, 0.792);
    input(100, "Fp", 3, 0.98);
    input(101, "Percentage of valve flow capacity (%)", 1, 100);
    fill_gas_ring();
    input(97, "Molecular weight M (kg/mole)", 4, 0.0198);
    input(84, "Ratio of specific heats ", 2, 1.22);
    fill_ring_from(RING_76, "", 1, {"Fuel Mass flow rate (Kg/s)", "Fuel Volume flow rate at STP (m3/s)"});
    select(RING_76, 1);
    input(96, "", 3, 2.22);
    fill_ring_from(RING_75, "", 1, {"Upstream fuel density (Kg/m3)", "Upstream fuel temperature (C)"});
    select(RING_75, 1);
    input(95, "", 3, 5.3);
    // These unit rings count from 1, so the 2 selected below is the temperature entry, and the 177
    // put into input 94 is in degrees Celsius. Ring 75 starts at 1, which makes the 5.3 in input
    // 95 a density. Changing a ring's start item means changing the matching number too.
    fill_ring_from(RING_74, "", 1, {"Downstream fuel density (Kg/m3)", "Downstream fuel temperature (C)"});
    select(RING_74, 2);
    input(94, "", 2, 177);
    input(93, "Upstream pressure (MPa)", 3, 1);
    input(92, "Downstream pressure (MPa)", 3, 0.72);
    input(81, "Air mass flow rate (kg/s)", 3, 3);
    input(86, "Air vel. through register (m/s)", 3, 10);
    input(82, "D_min of air opening (m)", 3, 0.1);
    input(85, "Gas flow rate (kg/s)", 3, 320);
    input(83, "Heating value of fuel (MKS calories/kg)", 3, 0.1);
    furnace_results("Overall fuel PWL", "Fuel PWL ");
}

// Computes type 18, with the fuel valve in place of the fuel jet. The valve goes first: a NaN
// level means its message has already been shown, so this returns without another.
void cal_spl_est18() {
    float level = valve_gas_cal();
    if (std::isnan(level))
        return;
    if (!positive({82}) || !non_negative({81, 86, 85, 83}))
        return;
    // noise_oct is shared scratch space, so the valve's nine octaves are copied out before the
    // other sources are computed and before the array is reused for the total.
    float valve[9];
    std::copy(noise_oct, noise_oct + 9, valve);
    Source fuel = from_spectrum(level, valve);
    Source air = air_flow(value(81), value(86), value(82));
    Source burn = combustion(value(85), value(83));
    Total t = finish_furnace(fuel, air, burn, std::nan(""));
    // From here noise_oct holds the furnace total rather than the valve spectrum. Nine values are
    // copied; the tenth element is left as it was.
    std::copy(t.bands, t.bands + 9, noise_oct);
}
