// Control valves: gas valves after IEC 60534-8-3 (types 6, 8 and 20), the simplified
// octave estimate (type 7), liquid valves after IEC 60534-8-4 (type 23), and the fuel
// valve of the furnace type with its polynomial spectrum.
#include "app/equipment/core/overall.h"
#include "app/equipment/core/valve_core.h"
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"
#include "app/shell/core/bands.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

using namespace est;
using namespace valve_core;

// Shared by two calculations: the type 8 valve copies its reference octaves here and valve_gas_cal
// its fuel valve octaves. Both fill entries 0 to 8 and leave the tenth as it is.
float noise_oct[10] = {};
// Filled from index 1: callers pass noise_third + 1, so band j of a spectrum sits at noise_third[j
// + 1] and entry 0 stays out of the sums.
float noise_third[31] = {};

namespace {

// Pascals in one megapascal, for the type 23 pressures, which are typed in MPa but compared with a
// vapour pressure in Pa.
constexpr double kMpa = 1e6;

// Writes the bands on one line, separated by tabs, with no line break at the end, so spectra
// printed in a row run on after each other. Outside debug mode it does nothing.
void debug_spectrum(const float* v, int n = 27) {
    if (debug_print != 1)
        return;
    std::string s;
    char buf[32];
    for (int i = 0; i < n; ++i) {
        std::snprintf(buf, sizeof buf, "%6.1f\t", static_cast<double>(v[i]));
        s += buf;
    }
    ui::stdout_print(s);
}

// ---- the gas valve's inputs (types 6, 8, 20 and the fuel valve) ---------------------------------

// A derived input typed by the user (editable, black) or filled in (indicator, blue); the
// fuel valve only switches the control mode.
void mode_style(int control, bool mode_only, bool typed) {
    // Mode 1 goes with a typed value and 0 with one filled in, matching the two full styles below.
    if (mode_only)
        ui::set_attr(calculator_panel, control, ui::Attr::CtrlMode, typed ? 1 : 0);
    else if (typed)
        typed_style(control);
    else
        computed_style(control);
}

// Tells read_gas_valve who is asking. Types 6 and 20 are read alike, type 8 sets one extra flag of
// the model, and the fuel valve stops early because it has no pipe or trim to read.
enum class GasCaller { Type6, Type8, Type20, FuelValve };

// The valve and the pipe are kept apart because gas_valve takes the first alone, while the pipe
// models take both. After a fuel valve reading the pipe dimensions have not been filled in.
struct GasReading {
    GasInput in;
    PipeInput pipe;
};

// The valve style ring and its coefficients, the fittings, the gas, the flow and the two
// fluid states, each checked in that order. False after the one "Unreasonable Input" of
// the first input the model has no value for.
bool read_gas_valve(GasCaller caller, GasReading& out) {
    GasInput& in = out.in;
    PipeInput& pipe = out.pipe;
    const bool fuel = caller == GasCaller::FuelValve;
    pipe.ambient_pressure = ambient.pressure_pa;
    pipe.rho_c = ambient.rho_c;

    int style = ring(KIND_RING);
    est_subtype = style;
    // From ring position 6 on, the valves are rotary and their opening is an angle. The same
    // control then takes 0 to 90 degrees instead of 0 to 100 percent, so its label has to follow
    // the style.
    label(101, style >= 6 ? "Angle of travel (degrees)" : "Percentage of valve flow capacity (%)");
    // These are read early but checked at the end, because the fuel valve needs the first of them
    // only and must not be stopped by pipe inputs it does not use.
    double d0 = value(89);
    double di = value(86), ts = value(81), length = value(82), cs = value(83);
    if (!read_pressures(93, 92, in.p1, in.p2))
        return false;

    double x = value(101);
    const double top = style >= 6 ? 90 : 100;
    dim(101, style == 1);
    // Style 1 ignores the opening, so its control is greyed and its value not checked. Zero passes
    // for the others; if it leads to a flow coefficient of zero, the later test on cv refuses it.
    if (style != 1 && (x < 0 || x > top))
        return refuse(style >= 6 ? "The Angle of travel (degrees) must be in the range of 0 to 90"
                                 : "The Percentage of valve flow capacity (%) must be in the range of 0 to 100");

    // The controls of Cv, FL, Fd and rw, in that order. The user types them for a self defined
    // valve; for the numbered styles they are results of style_coefficients.
    const int derived[4] = {91, 90, 103, 88};
    if (style == 0) {
        in.cv = value(91);
        in.fl = value(90);
        in.fd = value(103);
        in.rw = value(88);
        // Of the four typed coefficients only this one is tested at once. The other three wait
        // until the gas and the flow have been read, which fixes the message shown when several
        // inputs are wrong.
        if (in.rw <= 0)
            return refuse("rw cannot be less than or equal to 0");
        for (int c : derived)
            mode_style(c, fuel, true);
    } else {
        // The diameter handed over depends on the caller: the fuel valve gives its own d0 and the
        // others the inside diameter of the pipe.
        Coefficients c = style_coefficients(style, x, fuel ? d0 : di);
        in.cv = c.cv;
        in.fl = c.fl;
        in.fd = c.fd;
        in.rw = c.rw;
        set(91, c.cv);
        set(90, c.fl);
        set(103, c.fd);
        set(88, c.rw);
        for (int k : derived)
            mode_style(k, fuel, false);
    }
    if (!fuel)
        for (int c : derived)
            ui::set_attr(calculator_panel, c, ui::Attr::Width, static_cast<int>(48 * scale_left));

    bool fittings = ring(SWITCH_124) == 1;
    dim(100, !fittings);
    dim(87, !fittings);

    int gas = ring(RING_72);
    float molar = 0, gamma = 0;
    // A true return means the gas is in the table: its values are written to the fields and marked
    // as filled in. Otherwise the fields hold the user's own gas and are read instead.
    if (gas_row(gas, molar, gamma)) {
        set(97, molar);
        set(84, gamma);
        for (int c : {97, 84})
            mode_style(c, fuel, false);
    } else {
        molar = value(97);
        gamma = value(84);
        for (int c : {97, 84})
            mode_style(c, fuel, true);
        if (molar <= 0)
            return refuse("Molecular weight cannot be less than or equal to 0");
    }
    // ---- inputs that leave the model without a value ----
    if (!gamma_above_one(gamma))
        return false;
    in.gamma = gamma;

    double flow = value(96);
    if (flow <= 0)
        return refuse(ring(RING_76) == 2 ? "Volume flow rate cannot be less than or equal to 0"
                                          : "Mass flow rate cannot be less than or equal to 0");
    // A volume flow becomes a mass flow by the ideal gas law at 101325 Pa and 273 K, since 8.314 *
    // 273 = 2269.722. With M = 0.0198 kg/mole, 1 m3/s gives 101325 * 0.0198 / 2269.722, about
    // 0.884 kg/s.
    in.mass_flow = ring(RING_76) == 2 ? 101325 * flow * molar / 2269.722 : flow;
    // A fluid state: density typed (ring value 1) or from the temperature (2).
    auto state = [&](int ring_control, int control, double p, double& rho, double& kelvin, const char* side) {
        double v = value(control);
        if (ring(ring_control) == 2) {
            // At -273 the absolute temperature would be zero and the density below would divide by
            // it, so the limit itself is refused too.
            if (v <= -273)
                return refuse(std::string("The ") + side + " temperature must be above -273 deg C");
            kelvin = v + 273;
            // Ideal gas law, with the pressure in Pa: 720000 Pa, 0.0198 kg/mole and 177 deg C,
            // which is 450 K, give 14256 / 3741.3, about 3.81 kg/m3.
            rho = p * molar / (8.314 * kelvin);
        } else {
            if (v <= 0)
                return refuse("Fluid density cannot be less than or equal to 0");
            rho = v;
            // The same law solved for the temperature: 1 MPa at 5.3 kg/m3 with M = 0.0198 gives
            // about 449 K. The density must be above zero here because it is in the divisor.
            kelvin = p * molar / (8.314 * rho);
        }
        return true;
    };
    double t1 = 0, t2 = 0;
    // The upstream side is tried first and a failure there skips the downstream side, so the user
    // gets one message and not two.
    if (!state(RING_75, 95, in.p1, in.rho1, t1, "upstream") || !state(RING_74, 94, in.p2, in.rho2, t2, "downstream"))
        return false;
    if (style == 0 && !positive({91, 90, 103}))
        return false;
    // Written as a negated comparison so that a NaN is refused along with zero and negative
    // values.
    if (!(in.cv > 0))
        return refuse(style >= 6 ? "The flow coefficient Cv of the valve must be greater than 0: the angle of travel is too "
                                   "small for this valve type"
                                 : "The flow coefficient Cv of the valve must be greater than 0: the valve is closed");
    if (fittings) {
        if (!positive({100, 87}))
            return false;
        // With fittings attached, the recovery factor is replaced by FLp / Fp: 0.792 / 0.98 is
        // about 0.808. The FL field keeps its own value; only the model input changes.
        in.fl = value(87) / value(100);
    }
    // The fuel valve is done here, with its diameter as the last check. Trim, outlet diameter and
    // pipe members keep their initial values, so its caller must not rely on them.
    if (fuel)
        return positive({89});
    in.multihole = ring(RING_73) == 1;
    dim(119, !in.multihole);
    dim(102, !in.multihole);
    // The hole length and area reach the model only with a multihole trim. Without one their
    // fields are greyed, and a zero in them does no harm.
    if (in.multihole) {
        if (!positive({119, 102}))
            return false;
        in.hole_length = value(119);
        in.hole_area = value(102);
    }
    if (!positive({89, 86, 81, 82, 83}))
        return false;
    in.outlet_diameter = d0;
    pipe.di = di;
    pipe.ts = ts;
    pipe.length = length;
    pipe.cs = cs;
    // This flag is the one difference between type 8 and type 6 in what the valve model receives;
    // the rest of what sets them apart is presentation.
    in.double_low_efficiency = caller == GasCaller::Type8;
    return true;
}

const char* regime_text(int regime) {
    // Entry 0 is the empty text, used for a regime outside 1 to 5. The array is static, so the
    // returned pointer stays valid after the call.
    static const char* const kText[6] = {"", "Regime I", "Regime II", "Regime III", "Regime IV", "Regime V"};
    return kText[regime >= 1 && regime <= 5 ? regime : 0];
}

// The valve results common to types 6, 8 and 20.
void show_valve(const GasResult& v) {
    // The warning is held back while est_rebuilding is 1, and it does not stop the run: the
    // results are still filled in below. A Mach number of exactly 0.3 already triggers it.
    if (v.exit_mach >= 0.3 && est_rebuilding != 1)
        ui::message_popup("Warning", "For high speed flows (Mach number >=0.3), please see IEC60534-8-3");
    set(115, v.exit_mach);
    text(149, regime_text(v.regime));
    set(113, v.eta);
    set(104, v.lwi);
    set(117, v.fp);
    set(112, v.mach);
    set(114, v.dj);
}

// ---- set-ups -------------------------------------------------------------------------------------------

void fill_state_rings() {
    // These rings count from 1, not 0. read_gas_valve tests for 2 to mean volume flow or
    // temperature, so the start value and the order of the entries belong together.
    fill_ring_from(RING_76, "", 1, {"Mass flow rate (Kg/s)", "Volume flow rate at STP (m3/s)"});
    select(RING_76, 1);
    fill_ring_from(RING_75, "", 1, {"Upstream fluid density (Kg/m3)", "Upstream fluid temperature (C)"});
    select(RING_75, 1);
    fill_ring_from(RING_74, "", 1, {"Downstream fluid density (Kg/m3)", "Downstream fluid temperature (C)"});
    // Downstream starts on temperature and upstream on density, which fits the starting numbers in
    // setup_gas_valve: 177 in control 94 and 5.3 in control 95.
    select(RING_74, 2);
}

// Inputs and rings shared by the three gas-valve types.
void setup_gas_valve(bool type8) {
    // The positions are the style numbers used in read_gas_valve: 0 is typed by the user, 1 has no
    // opening, and 6 upwards are rotary. Moving an entry changes how it is read.
    fill_ring(KIND_RING, "Valve type",
              {"Self defined", "1. Globe valves, single-port parabolic plug, flow to close",
               "2. Globe valves, single-port parabolic plug, flow to open", "3. Globe valves, v-port plug, flow to open",
               "4. Globe valves, four-port cage, flow to open", "5. Globe valves, six-port cage, flow to open",
               "6. Eccentric rotary plug valve, flow to open", "7. Eccentric rotary plug valve, flow to close",
               "8. Ball valve, segmented, flow to open", "9. Butterfly, swing-through vane", "10. Butterfly, fluted vane"});
    select(KIND_RING, 0);
    fill_ring_from(RING_73, "", 1, {"With multihole trim", "Without multihole trim"});
    select(RING_73, 1);
    show(SWITCH_124);
    ui::set_value(calculator_panel, SWITCH_124, 1);
    show(CAPTION_154);
    text(CAPTION_154, "With fittings (bends, T-pieces) attached to the valve");
    input(119, "LH(m)", 4, 0.008);
    input(102, "AH(m2)", 1, 0.00001f);
    ui::set_attr(calculator_panel, 102, ui::Attr::Scientific, 1);
    input(91, "Required Cv", 1, 90);
    input(90, "FL", 2, 0.8);
    input(103, "Fd", 2, 0.3);
    input(88, type8 ? "rw " : "rw", 3, 0.25);
    input(89, "D0 (m)", 3, 0.1);
    input(87, "FLp", 3, 0.792);
    input(100, "Fp", 3, 0.98);
    input(101, "Percentage of valve flow capacity (%)", 1, 100);
    input(81, "Pipe wall thickness (m)", 4, 0.008);
    input(86, "Pipe inside diameter (m)", 3, 0.203);
    input(82, "The length of downstream pipe (m)", 1, 100);
    input(83, "Longitudinal sound speed in steel pipes (m/s)", 0, 5400);
    fill_gas_ring();
    input(97, "Molecular weight M (kg/mole)", 4, 0.0198);
    input(84, "Ratio of specific heats ", 2, 1.22);
    fill_state_rings();
    // This caption and the next two are empty because the quantity depends on a ring; the entry
    // selected there names what the number means.
    input(96, "", 3, 2.22);
    input(95, "", 3, 5.3);
    input(94, "", 2, 177);
    input(93, "Upstream pressure (MPa)", 3, 1);
    input(92, "Downstream pressure (MPa)", 3, 0.72);
    show(149);
    show(143);
    result(113, "Power coefficient,", 2);
    ui::set_attr(calculator_panel, 113, ui::Attr::Scientific, 1);
    result(104, "Overall internal PWL (dB)", 1);
    result(117, type8 ? "Freq. of max. internal SPL, fp, (Hz)" : "Freq. of max. internal SPL, fp (Hz)", 0);
    result(112, "Mach number, Mv or Mj", 3);
    result(114, "Jet diameter (m)", 5);
    result(115, "Valve exit Mach No.", 3, 10);
    result(106, "Overall internal SPL (dB)", 1);
    result(118, type8 ? "Pipe ring freq., fr, (Hz)" : "Pipe ring freq., fr (Hz)", 1);
    result(111, type8 ? "Int. Coinci. freq., f0, (Hz)" : "Int. Coinci. freq., f0 (Hz)", 1);
    result(107, "Overall SPL 1m (dBA)", 1);
    result(105, "Overall ext. PWL (dBA)", 1);
    axis_title("1/3 octave SPL @ 1m (dB)");
    area_caption("Estimated PWL and SPL");
    row_caption(1, "Internal PWL (dB)");
    row_caption(2, "External PWL (dB)");
}

// Row values of a one-third-octave spectrum: octave energy sums.
void level_row(int row, const float* thirds) {
    // The 27 bands are folded three by three into nine octaves. Three equal bands of 60 dB make an
    // octave of about 64.8 dB, so a row reads higher than the plotted curve.
    float oct[9];
    octaves_of(thirds, oct);
    set_row(row, oct);
}

// Losses need their own way of combining: three bands with a 30 dB loss each must not add up to
// 34.8 dB as levels would. Use this for transmission loss and level_row for levels.
void loss_row(int row, const float* thirds) {
    float oct[9];
    loss_octaves_of(thirds, oct);
    set_row(row, oct);
}

// Octave values through the overall-level helper (their levels are not shown).
void weigh_octaves(const float* thirds) {
    // Works through shared state: est_oct_a, overall_lin and overall_a are overwritten on each
    // call. A caller that wants the result of one spectrum must read it before weighing the next.
    float oct[9];
    octaves_of(thirds, oct);
    splest_overall(oct, est_oct_a, &overall_lin, &overall_a);
}

void run_gas_valve_6_or_8(bool type8) {
    GasReading g;
    if (!read_gas_valve(type8 ? GasCaller::Type8 : GasCaller::Type6, g))
        return;
    GasResult v = gas_valve(g.in);
    PeakPipeResult pr;
    // The pipe model is tried before anything is displayed, because it fails when the downstream
    // flow reaches Mach 1. A refused run therefore leaves no valve results without their pipe
    // results.
    if (!pipe_at_peak(v, g.in, g.pipe, pr)) {
        refuse("The Mach number of the flow in the downstream pipe is 1 or more: the pipe is too small for this flow "
               "(no level outside the pipe can be given)");
        return;
    }
    show_valve(v);
    debug_spectrum(pr.internal_power);
    level_row(1, pr.internal_power);
    set(106, pr.lpi);
    debug_spectrum(pr.internal_pressure);
    if (!type8)
        level_row(3, pr.internal_pressure);
    set(118, pr.fr);
    set(111, pr.f0);
    set(116, pr.tl);
    debug_spectrum(pr.at_surface);
    debug_spectrum(pr.at_1m);
    set(107, pr.lpae_1m);
    set(105, pr.lwae);
    // The rows depend on the type. Type 6 has internal pressure, 1 m level and loss in rows 3, 4
    // and 5; type 8 drops the first, moves the others up to 3 and 4, and keeps 5 for the
    // reference. The captions in the two set-ups must agree with this.
    level_row(type8 ? 3 : 4, pr.at_1m);
    level_row(2, pr.external_power);
    loss_row(type8 ? 4 : 5, pr.tl_thirds);
    if (!type8) {
        debug_spectrum(pr.external_power);
        debug_spectrum(pr.tl_thirds);
        weigh_octaves(pr.at_1m);
        // Done last on purpose or not, the order counts: after a type 6 run the shared overall
        // levels describe the external power, not the level at 1 m.
        weigh_octaves(pr.external_power);
        plot({{1, pr.internal_power, 27, "1/3 octave Internal PWL (dB)"},
              {2, pr.external_power, 27, "1/3 octave External PWL (dB)"},
              {3, pr.internal_pressure, 27, "1/3 octave internal SPL (dB)"},
              {4, pr.at_1m, 27, "1/3 octave SPL @ 1m (dB)"},
              {5, pr.tl_thirds, 27, "1/3 octave Pipe wall TL (dB)"}});
        return;
    }
    // Fixed octave levels to compare the estimate with. They do not depend on the inputs, and they
    // have nine points where the other curves have 27.
    static const float kReference[9] = {70, 70, 70, 70, 75, 80, 85, 90, 90};
    std::copy(kReference, kReference + 9, noise_oct);
    set_row(5, kReference);
    plot({{1, pr.internal_power, 27, "1/3 octave Internal PWL (dB)"},
          {2, pr.external_power, 27, "1/3 octave External PWL (dB)"},
          {3, pr.at_1m, 27, "1/3 octave SPL @ 1m (dBA)"},
          {4, pr.tl_thirds, 27, "1/3 octave Pipe wall TL (dB)"},
          {5, kReference, 9, "octave SPL @ 1m (dB)"}});
}

}  // namespace

// ---- type 6 ------------------------------------------------------------------------------------------

void setup_spl_est6() {
    setup_gas_valve(false);
    result(116, "Overall TL", 1);
    show_row(3, "Internal SPL (dB)");
    show_row(4, "SPL @ 1m (dB)");
    show_row(5, "Pipe wall TL (dB)");
}

void cal_spl_est6() {
    run_gas_valve_6_or_8(false);
}

// ---- type 8 ------------------------------------------------------------------------------------------

void setup_spl_est8() {
    setup_gas_valve(true);
    result(116, "Overall TL", 1);
    show_row(3, "SPL @ 1m (dBA)");
    show_row(4, "Pipe wall TL (dB)");
    show_row(5, "SPL @ 1m (dB)\n   Table 10.14");
}

void cal_spl_est8() {
    run_gas_valve_6_or_8(true);
}

// ---- type 20 ------------------------------------------------------------------------------------------

void setup_spl_est20() {
    setup_gas_valve(false);
    // Replaces the caption given by setup_gas_valve, so this has to come after that call.
    input(82, "Pipe length (m)", 1, 100);
    input(85, "Pipe material density (Kg/m3)", 1, 7850);
    // Mode 0 is the one used for filled-in values, so the wall density and the sound speed in the
    // pipe are shown as fixed figures here.
    for (int c : {85, 83})
        ui::set_attr(calculator_panel, c, ui::Attr::CtrlMode, 0);
    hide(116);
    show_row(3, "Internal SPL (dB)");
    show_row(4, "SPL @ 1m (dB)");
    show_row(5, "Pipe wall TL (dB)");
}

void cal_spl_est20() {
    GasReading g;
    // The wall density is a type 20 input, so the common reading does not check it. It is tested
    // only after that reading succeeds, which keeps it to one message.
    if (!read_gas_valve(GasCaller::Type20, g) || !positive({85}))
        return;
    GasResult v = gas_valve(g.in);
    double wall_density = value(85);
    show_valve(v);
    // The pipe is worked out band by band and has no failure return, so unlike types 6 and 8 the
    // valve results can be shown before it.
    BandPipeResult pr = pipe_per_band(v, g.in, g.pipe, wall_density);
    debug_spectrum(pr.internal_power);
    level_row(1, pr.internal_power);
    set(106, pr.lpi);
    debug_spectrum(pr.internal_pressure);
    level_row(3, pr.internal_pressure);
    set(118, pr.fr);
    set(111, pr.f0);
    debug_spectrum(pr.tl);
    loss_row(5, pr.tl);
    debug_spectrum(pr.outside);
    debug_spectrum(pr.at_1m);
    // The two weighings must not be merged or moved: overall_a is copied to 107 right after this
    // one, and the weighing of the external power then overwrites it for 105.
    weigh_octaves(pr.at_1m);
    set(107, overall_a);
    level_row(4, pr.at_1m);
    debug_spectrum(pr.external_power);
    weigh_octaves(pr.external_power);
    set(105, overall_a);
    level_row(2, pr.external_power);
    plot({{1, pr.internal_power, 27, "1/3 octave Internal PWL (dB)"},
          {2, pr.external_power, 27, "1/3 octave External PWL (dB)"},
          {3, pr.internal_pressure, 27, "1/3 octave internal SPL (dB)"},
          {4, pr.at_1m, 27, "1/3 octave SPL @ 1m (dB)"},
          {5, pr.tl, 27, "1/3 octave Pipe wall TL (dB)"}});
}

// ---- type 7 ------------------------------------------------------------------------------------------

void setup_spl_est7() {
    input(119, "Mass flow rate (Kg/s)", 2, 100);
    input(103, "Upstream Pressure (MPa)", 3, 1);
    input(100, "Downstream Pressure (MPa)", 3, 0.5);
    input(101, "Density of downstream fluid (Kg/m3)", 1, 1000);
    input(81, "Speed of sound in the fluid downstream (m/s)", 1, 1500);
    input(82, "Downstream pipe internal diameter (m)", 3, 0.1);
    input(83, "Pipe wall thickness (m)", 4, 0.01);
    input(99, "Longitudinal sound speed in steel pipes (m/s)", 0, 5400);
    input(97, "Density of steel and steel alloy (Kg/m3)", 1, 7850);
    input(96, "Length of pipe radiating noise (m)", 2, 3);
    result(118, "Overall internal sound power level (dB)", 1, 75);
    result(113, "Overall external sound power level (dBA)", 1, 75);
    result(112, "Overall external sound pressure level (dBA)", 1, 70);
    row_caption(1, "Internal PWL (dB)");
    row_caption(2, "External PWL (dB)");
    show_row(3, "Pipe wall TL (dB)");
    show_row(4, "Ext. SPL @ 1m (dB)");
    // This type uses four rows, so the caption of the fifth, index 4, is free to carry the note on
    // validity.
    show(kRowCaption[4]);
    text(kRowCaption[4], "The above values are only valid above 500Hz");
    // Greys the first four octaves in each of the four rows. They lie below 500 Hz, and the plot
    // leaves out the same four by starting at index 4.
    for (int r = 0; r < 4; ++r)
        for (int i = 0; i < 4; ++i)
            dim(kRowBands[r][i]);
    axis_title("Octave external PWL (dB)");
    area_caption("Estimated PWL external to the valve");
}

void cal_spl_est7() {
    est_subtype = 0;
    double w = value(119);
    SimpleInput in;
    // The flow is checked first, then the pressures, then the rest. Each test ends the run on
    // failure, so nothing is calculated from a partly valid set.
    if (!positive({119}) || !read_pressures(103, 100, in.p1, in.p2))
        return;
    if (!positive({101, 81, 82, 83, 99, 97, 96}))
        return;
    in.mass_flow = w;
    in.rho2 = value(101);
    in.c2 = value(81);
    in.di = value(82);
    in.ts = value(83);
    in.cs = value(99);
    in.wall_density = value(97);
    in.length = value(96);
    SimpleResult r = simple_valve(in);
    set(118, r.lwi);
    set(113, r.lwae);
    set(112, r.lpae);
    set_row(1, r.internal);
    set_row(2, r.external);
    set_row(3, r.tl);
    set_row(4, r.spl);
    // Only the octaves from 500 Hz up are valid: those five points are drawn.
    plot({{1, r.internal, 9, "Internal PWL (dB)", 4},
          {2, r.external, 9, "External PWL (dB)", 4},
          {3, r.tl, 9, "Pipe TL (dB)", 4},
          {4, r.spl, 9, "External SPL at 1m (dB)", 4}});
}

// ---- type 23 ------------------------------------------------------------------------------------------

void setup_spl_est23() {
    fill_ring(KIND_RING, "Type of valve", {"Globe", "Other"});
    select(KIND_RING, 0);
    fill_ring(RING_66, "Liquid type", {"Water", "Other"});
    select(RING_66, 0);
    // The starting figure matters for other liquids only; with water, the calculation replaces it
    // by a value found from the temperature.
    input(119, "Vapour pressure (Pa)", 0, 90000);
    input(91, "Valve flow coef. Cv", 1, 90);
    input(90, "Valve characteristics FL", 2, 0.8);
    input(103, "Fd", 2, 0.3);
    input(87, "Valve orifice diameter (m)", 3, 0.1);
    input(100, "Nominal valve size (m)", 3, 0.15);
    input(101, "Mass flow rate (kg/s)", 1, 100);
    input(81, "Liquid density (kg/m3)", 1, 1000);
    input(86, "Sound speed in liquid (m/s)", 1, 1500);
    input(82, "Upstream temperature (deg C)", 1, 80);
    input(85, "Upstream pressure (MPa)", 3, 0.1);
    input(83, "Downstream Pressure (MPa)", 3, 0.05);
    input(99, "Longitudinal sound speed in pipe wall (m/s)", 0, 5400);
    input(97, "Downstream pipe internal diameter (m)", 3, 0.1);
    input(84, "Wall thickness (m)", 4, 0.01);
    input(96, "Density of downstream pipe wall material (Kg/m3)", 1, 7850);
    input(95, "Length of downstream pipe radiating sound (m)", 2, 3);
    fill_ring_from(RING_74, "", 1, {"With multihole trim", "Without multihole trim"});
    select(RING_74, 1);
    input(93, "Number of holes in trim", 0, 15);
    input(92, "Diameter of each hole (m)", 3, 0.003);
    show(149);
    result(117, "Freq. of max. internal SPL, fp (Hz)", 1);
    result(114, "Jet diameter (m)", 5);
    result(118, "Pipe ring freq., fr (Hz)", 1);
    result(113, "Valve acoustical efficiency", 2);
    ui::set_attr(calculator_panel, 113, ui::Attr::Scientific, 1);
    result(104, "Overall internal PWL (dB)", 1);
    result(105, "Overall ext. PWL (dBA)", 1);
    result(106, "Overall internal SPL (dB)", 1);
    result(107, "Overall SPL @ 1m (dBA)", 1);
    row_caption(1, "Internal PWL (dB)");
    row_caption(2, "External PWL (dB)");
    show_row(3, "Internal SPL (dB)");
    show_row(4, "SPL @ 1m (dB)");
    show_row(5, "Pipe wall TL (dB)");
    axis_title("1/3 octave SPL @ 1m (dB)");
    area_caption("Estimated PWL and SPL");
}

void cal_spl_est23() {
    LiquidInput in;
    in.globe = ring(KIND_RING) == 0;
    est_subtype = ring(KIND_RING);
    if (ring(RING_66) == 0) {
        // Water's vapour pressure follows from the upstream temperature and is written to 119,
        // where its style marks it as computed. For another liquid the same field is the user's
        // input.
        in.pv = water_vapour_pressure(value(82));
        set(119, in.pv);
        computed_style(119);
    } else {
        in.pv = value(119);
        typed_style(119);
    }
    in.cv = value(91);
    in.fl = value(90);
    in.fd = value(103);
    in.orifice = value(87);
    in.valve_size = value(100);
    in.mass_flow = value(101);
    in.rho = value(81);
    in.c = value(86);
    // Converted here because the checks below compare it with pv in Pa: 0.1 MPa becomes 100000.
    // Control numbers are reused between types, so 85 is a pressure here but the wall density in
    // type 20.
    in.p1 = value(85) * kMpa;
    in.p2 = value(83) * kMpa;
    in.cs = value(99);
    in.di = value(97);
    in.ts = value(84);
    in.wall_density = value(96);
    in.length = value(95);
    in.multihole = ring(RING_74) == 1;
    dim(93, !in.multihole);
    dim(92, !in.multihole);
    in.holes = value(93);
    in.hole_diameter = value(92);
    in.rho_c = ambient.rho_c;
    // Inputs for which the method has no value stop the run before anything changes.
    if (ring(RING_66) == 0 && value(82) <= -273) {
        refuse("Upstream temperature (deg C) must be above -273");
        return;
    }
    // The pressures are missing from this list because the comparisons below cover them: with pv
    // at zero or more, both must lie above it.
    if (!positive({91, 90, 103, 87, 100, 101, 81, 86, 99, 97, 84, 96, 95}))
        return;
    if (in.multihole && !positive({93, 92}))
        return;
    // Zero is accepted, as for a liquid with negligible vapour pressure.
    if (in.pv < 0) {
        refuse("Vapour pressure (Pa) cannot be less than 0");
        return;
    }
    if (!(in.p1 > in.pv)) {
        refuse("The upstream pressure must be above the vapour pressure of the liquid");
        return;
    }
    // Together the three tests demand pv < p2 < p1. A typed 90000 Pa with 0.1 and 0.05 MPa passes
    // the first, as 100000 is above it, and stops here, as 50000 is not.
    if (!(in.p2 > in.pv)) {
        refuse("The downstream pressure must be above the vapour pressure of the liquid (flashing flow is not "
               "covered)");
        return;
    }
    if (!(in.p2 < in.p1)) {
        refuse("The downstream pressure must be below the upstream pressure");
        return;
    }
    LiquidResult r = liquid_valve(in);
    text(149, r.cavitating ? "Flow type: cavitating" : "Flow type: turbulent");
    set(113, r.eta);
    set(104, r.lwi);
    set(114, r.dj);
    set(117, r.fp);
    set(106, r.lpi);
    level_row(3, r.internal_pressure);
    level_row(1, r.internal_power);
    set(118, r.fr);
    loss_row(5, r.tl);
    // la takes the weighted bands, which are not used further; only the sums are kept.
    float la[27], lin = 0;
    splest_overall_third(r.external_power, la, &lin, &overall_a);
    overall_lin = lin;
    set(105, overall_a);
    level_row(2, r.external_power);
    // The second call overwrites overall_a, so the external power sum had to be put in 105 before
    // it. After the run the shared levels describe the 1 m spectrum, the reverse of type 6.
    splest_overall_third(r.at_1m, la, &lin, &overall_a);
    overall_lin = lin;
    set(107, overall_a);
    level_row(4, r.at_1m);
    plot({{1, r.internal_power, 27, "1/3 octave Internal PWL (dB)"},
          {2, r.external_power, 27, "1/3 octave External PWL (dB)"},
          {3, r.internal_pressure, 27, "1/3 octave internal SPL (dB)"},
          {4, r.at_1m, 27, "1/3 octave SPL @ 1m (dB)"},
          {5, r.tl, 27, "1/3 octave Pipe wall TL (dB)"}});
}

// ---- the fuel valve -------------------------------------------------------------------------------------

void correction_for_spectrum_valve(float fp, float l) {
    // Builds the spectrum from a peak frequency and an overall level alone, and leaves it in the
    // shared array from index 1 on.
    polynomial_spectrum(fp, l, noise_third + 1);
}

// Returns the overall unweighted level of the fuel valve, or NaN when an input was refused.
// Callers must test for NaN, since an ordinary comparison with it is false. The spectrum stays
// behind in noise_third and noise_oct.
float valve_gas_cal() {
    GasReading g;
    g.in.variant = FUEL_VALVE;
    if (!read_gas_valve(GasCaller::FuelValve, g))
        return std::nanf("");
    g.in.variant = FUEL_VALVE;
    // The trim ring is not read for this caller, so the single-opening case is set here
    // explicitly.
    g.in.multihole = false;
    GasResult v = gas_valve(g.in);
    correction_for_spectrum_valve(static_cast<float>(v.fp), static_cast<float>(v.lwi));
    // Must follow the spectrum call, as it sums what that call has just written.
    octaves_of(noise_third + 1, noise_oct);
    double s = 0;
    // Levels are added as energies: nine octaves of 70 dB each would give 70 + 10 * log10(9),
    // about 79.5 dB. The tenth entry is left out because it holds no band.
    for (int j = 0; j < 9; ++j)
        s += std::pow(10.0, noise_oct[j] / 10.0);
    return static_cast<float>(10 * std::log10(s));
}
