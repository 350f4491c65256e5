// Gas flow in pipes (types 9, 19 and 22) and flow noise at a pipe element (type 21).
#include "app/equipment/core/overall.h"
#include "app/equipment/core/pipe_flow_core.h"
#include "app/equipment/core/valve_core.h"
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"
#include "app/shell/core/bands.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cmath>
#include <string>

using namespace est;
using namespace pipe_flow_core;

namespace {

// Converts panel pressures in MPa to Pa, which the gas-law formulas below need.
constexpr double kMpa = 1e6;
// Universal gas constant in J/(mol K). With pressure in Pa, molar mass in kg/mole and temperature
// in kelvin, p * M / (kGas * T) gives a density in kg/m3.
constexpr double kGas = 8.314;

// Prints a spectrum as one tab-separated run when debug_print is 1. It reads exactly 27 values, so
// the nine-value octave arrays must not be passed to it.
void debug_spectrum(const float* v) {
    if (debug_print != 1)
        return;
    std::string s;
    char buf[32];
    for (int i = 0; i < 27; ++i) {
        std::snprintf(buf, sizeof buf, "%6.1f\t", static_cast<double>(v[i]));
        s += buf;
    }
    ui::stdout_print(s);
}

// Reduces 27 third-octave levels to nine octave levels for the table. It works on a local array
// and leaves the shared A-weighted values alone, unlike weighted_overall.
void level_row(int row, const float* thirds) {
    float oct[9];
    valve_core::octaves_of(thirds, oct);
    set_row(row, oct);
}

// Octave values of a spectrum through the overall-level helper: the A-weighted overall.
float weighted_overall(const float* thirds) {
    float oct[9];
    valve_core::octaves_of(thirds, oct);
    // Besides returning the A-weighted level, this overwrites est_oct_a, overall_lin and
    // overall_a, so the last call in a calculation decides what they hold.
    splest_overall(oct, est_oct_a, &overall_lin, &overall_a);
    return overall_a;
}

// Dims or restores the nine cells of a row. Rows count from 1 while kRowBands counts from 0, hence
// the subtraction.
void show_row_values(int row, bool defined) {
    for (int c : kRowBands[row - 1])
        dim(c, !defined);
}

void pipe_rows_setup(const char* const* captions, int rows) {
    for (int r = 1; r <= rows; ++r) {
        // Rows 1 and 2 just need a caption; the rows from 3 on have to be shown as well.
        if (r <= 2)
            row_caption(r, captions[r - 1]);
        else
            show_row(r, captions[r - 1]);
    }
    axis_title("1/3 octave SPL @ 1m (dB)");
    text(AREA_CAPTION, "Estimated PWL and SPL");
}

}  // namespace

// ---- type 9: gas flow in a pipe with a pressure drop -----------------------------------------

void setup_spl_est9() {
    fill_ring(KIND_RING, "Flow Noise Type", {"Normal flowing gases", "Vacuum line"});
    select(KIND_RING, 0);
    input(119, "Upstream pressure (MPa)", 3, 1);
    input(103, "Downstream pressure (MPa)", 3, 0.72);
    // Density is an independent input here and is not recalculated when pressure or temperature
    // changes. The default agrees with air at 1 MPa and 293 K: 1e6 * 0.02897 / (8.314 * 293) is
    // about 11.892.
    input(100, "Inside fluid density (Kg/m3)", 3, 11.892437);
    input(101, "Ratio of specific heats for inside fluid", 3, 1.4);
    input(81, "Pipe inside diameter (m)", 3, 0.203);
    input(82, "Pipe wall thickness (m)", 4, 0.008);
    input(83, "Flow speed (m/s)", 2, 100);
    input(99, "External static pressure (MPa)", 3, 0.101325);
    input(97, "Speed of sound of inside fluid (m/s)", 1, 343);
    input(96, "Inside fluid temperature (Degrees Celsius)", 1, 20);
    input(95, "Ambient temperature (Degrees Celsius)", 1, 20);
    input(94, "Density of outside gas (kg/m3)", 3, 1.206);
    result(117, "Frequency of maximal internal SPL, fp (Hz)", 0);
    result(111, "Int. Coinci. freq., f0 (Hz)", 1);
    result(118, "Pipe ring freq. fr (Hz)", 1);
    result(113, "Jet acoustic efficiency,", 2);
    ui::set_attr(calculator_panel, 113, ui::Attr::Scientific, 1);
    show(143);
    result(104, "Overall internal PWL (dB)", 1);
    result(105, "Overall ext. PWL (dBA)", 1);
    result(106, "Overall internal SPL (dB)", 1);
    result(107, "Overall SPL 1m (dBA)", 1);
    static const char* const kRows[5] = {"Internal PWL (dB)", "External PWL (dB)", "Internal SPL (dB)",
                                         "SPL @ 1m (dB)", "Pipe wall TL (dB)"};
    pipe_rows_setup(kRows, 5);
}

// Collects the flow data, lets gas_pipe() do the calculation, and spreads its result over rows,
// scalars and curves. The level at 1 m may be undefined, which splits the end of the function in
// two.
void cal_spl_est9() {
    est_subtype = ring(KIND_RING);
    GasPipeInput in;
    in.jet.vacuum = est_subtype == 1;
    // The tests run left to right and stop at the first failure, so an invalid input ends the
    // calculation before any division below. The two temperatures are tested against absolute zero
    // because negative Celsius values are valid.
    if (!read_pressures(119, 103, in.jet.p1, in.jet.p2) || !positive({100}) || !gamma_above_one(value(101)) ||
        !positive({83, 97, 94, 81, 82, 99}) || !above_absolute_zero(96) || !above_absolute_zero(95))
        return;
    double rho_i = value(100), gamma = value(101), u = value(83), c = value(97), rho_o = value(94);
    in.jet.gamma = gamma;
    in.jet.diameter = value(81);
    in.wall = value(82);
    in.jet.speed = u;
    in.outside_pressure = value(99) * kMpa;
    in.inside_sound_speed = c;
    in.jet.rho1 = rho_i;
    // These are ratios without units. With the default values, mach is 100 / 343 = 0.29, theta is
    // 293 / 293 = 1 and delta is 11.892 / 1.206 = 9.86.
    in.jet.mach = u / c;
    in.jet.theta = (value(96) + 273.0) / (value(95) + 273.0);
    in.jet.delta = rho_i / rho_o;
    GasPipeResult r = gas_pipe(in);

    set(113, r.jet.eta);
    set(104, r.jet.lw);
    set(117, r.jet.fp);
    debug_spectrum(r.power);
    set_row(1, r.power_oct);
    set_row(2, r.external_oct);
    // external_oct already holds nine octave values, so it goes straight to splest_overall;
    // weighted_overall expects 27 third-octave values.
    splest_overall(r.external_oct, est_oct_a, &overall_lin, &overall_a);
    set(105, overall_a);
    set_row(5, r.mass_law);
    debug_spectrum(r.pressure);
    level_row(3, r.pressure);
    set(106, r.lp);
    // Called for its effect on the shared variables; the returned level is not used. If the level
    // at 1 m exists, the later call replaces these values.
    weighted_overall(r.pressure);
    set(118, r.fr);
    set(111, r.f0);
    // Runs in both cases, so a row dimmed by an earlier calculation is restored once the level is
    // defined again.
    show_row_values(4, r.outlet_defined);
    dim(107, !r.outlet_defined);
    if (r.outlet_defined) {
        debug_spectrum(r.at_1m);
        level_row(4, r.at_1m);
        set(107, weighted_overall(r.at_1m));
        plot({{1, r.power, 27, "1/3 octave Internal PWL (dB)"},
              {2, r.external_oct, 9, "Octave External PWL (dB)"},
              {3, r.pressure, 27, "1/3 octave Internal SPL (dB)"},
              {4, r.at_1m, 27, "1/3 octave SPL @ 1m (dB)"},
              {5, r.mass_law, 9, "Octave Pipe TL (dB)"}});
        return;
    }
    // The row and its overall level are still written, so that numbers from an earlier calculation
    // do not remain there.
    set_row(4, r.at_1m);  // no number
    set(107, std::nanf(""));
    // The limit of 4.27 is just text here; the decision comes from gas_pipe() as outlet_defined.
    // The default pressures give 1 / 0.72 = 1.39, well below it.
    ui::message_popup("Warning",
                      "The level 1 m from the pipe is not defined for a ratio of upstream to downstream pressure of "
                      "4.27 or more");
    // Curve 4 is left out because it has no values, and the wall loss keeps number 5 so that curve
    // numbers still match the table rows.
    plot({{1, r.power, 27, "1/3 octave Internal PWL (dB)"},
          {2, r.external_oct, 9, "Octave External PWL (dB)"},
          {3, r.pressure, 27, "1/3 octave Internal SPL (dB)"},
          {5, r.mass_law, 9, "Octave Pipe TL (dB)"}});
}

// ---- type 19: gas flow in a pipe with the reference spectrum ------------------------------------

void setup_spl_est19() {
    // These entries carry the values 2 and 3 instead of 0 and 1; cal_spl_est19 tests for 3 and
    // turns the choice into an est_subtype of 0 or 1.
    fill_ring_items(KIND_RING, "Flow Noise Type",
                    {{"Normal flowing gases (spectrum from the reference book)", 2},
                     {"Vacuum line (spectrum from the reference book)", 3}});
    select(KIND_RING, 2);
    input(119, "Upstream pressure (MPa)", 3, 1);
    input(103, "Downstream pressure (MPa)", 3, 0.72);
    input(100, "Flow speed (m/s)", 1, 100);
    input(101, "Pipe inside diameter (m)", 3, 0.203);
    input(81, "Pipe wall thickness (m)", 4, 0.008);
    input(82, "The length of downstream pipe (m)", 2, 100);
    input(83, "Longitudinal sound speed in pipe material (m/s)", 0, 5400);
    fill_gas_ring();
    input(97, "Molecular weight M (kg/mole)", 4, 0.0198);
    input(96, "Ratio of specific heats ", 3, 1.22);
    // Numbering starts at 1, so 1 means density and 2 means temperature. Control 95 holds
    // whichever is chosen, and its default of 5.3 is read as a density.
    fill_ring_from(RING_75, "", 1, {"Upstream gas density (Kg/m3)", "Upstream gas temperature (C)"});
    select(RING_75, 1);
    input(95, "", 3, 5.3);
    input(94, "Density of pipe material (Kg/m3)", 1, 7850);
    result(117, "Frequency of maximal internal SPL, fp (Hz)", 0);
    result(111, "Int. Coinci. freq., f0 (Hz)", 1);
    result(118, "Pipe ring freq., fr (Hz)", 1);
    result(113, "Jet acoustic efficiency,", 2);
    ui::set_attr(calculator_panel, 113, ui::Attr::Scientific, 1);
    show(143);
    result(104, "Overall internal PWL (dB)", 1);
    result(105, "Overall ext. PWL (dBA)", 1);
    result(106, "Overall internal SPL (dB)", 1);
    result(107, "Overall SPL 1m (dBA)", 1);
    static const char* const kRows[5] = {"Internal PWL (dB)", "External PWL (dB)", "Internal SPL (dB)",
                                         "SPL @ 1m (dB)", "Pipe wall TL (dB)"};
    pipe_rows_setup(kRows, 5);
}

// Works in three stages: the jet estimate gives the total power, the reference spectrum spreads it
// over 27 bands, and pipe_wall_radiation() carries the internal pressure levels through the wall.
void cal_spl_est19() {
    bool vacuum = ring(KIND_RING) == 3;
    est_subtype = vacuum ? 1 : 0;
    double t = value(81), d = value(101), length = value(82), cl = value(83);
    JetInput jet;
    jet.vacuum = vacuum;
    double molar = 0, gamma = 0;
    bool density = ring(RING_75) == 1;
    // Control 95 is checked according to its meaning: a density must be positive, whereas a
    // temperature may be negative in Celsius.
    if (!read_pressures(119, 103, jet.p1, jet.p2) || !read_gas(97, 96, molar, gamma) ||
        (density ? !positive({95}) : !above_absolute_zero(95)) || !positive({94, 100, 101, 81, 82, 83}))
        return;
    double u = value(100);
    double rho1 = 0, t1 = 0;
    // The ideal gas law supplies whichever of density and temperature was not entered. For 1 MPa,
    // 0.0198 kg/mole and 5.3 kg/m3, t1 is 19800 / (8.314 * 5.3), about 449 K.
    if (density) {
        rho1 = value(95);
        t1 = jet.p1 * molar / (kGas * rho1);
    } else {
        t1 = value(95) + 273.0;
        rho1 = jet.p1 * molar / (kGas * t1);
    }
    // The upstream temperature is used downstream too, so density falls in proportion to pressure.
    // From 5.3 kg/m3, a drop from 1 to 0.72 MPa gives 3.816 kg/m3, and delta below equals p1 / p2.
    double rho2 = jet.p2 * molar / (kGas * t1);
    double rho_s = value(94);
    jet.gamma = gamma;
    jet.diameter = d;
    jet.speed = u;
    jet.rho1 = rho1;
    jet.mach = u / ambient.c_air;
    jet.theta = t1 / (ambient.temp_c + 273.0);
    jet.delta = rho1 / rho2;
    JetResult j = pipe_jet_estimate(jet);
    set(113, j.eta);
    set(104, j.lw);
    set(117, j.fp);

    float shape[27], power[27], pressure[27];
    double sum = 0;
    for (int i = 0; i < 27; ++i) {
        // Dimensionless frequency: angular frequency times pipe radius over flow speed. At 1000
        // Hz, 0.203 m and 100 m/s it is about 6.38.
        double s = 2 * 3.141592653589793 * third_centre[i] * (d / 2) / u;
        shape[i] = static_cast<float>(reference_level(s));
        sum += std::pow(10.0, shape[i] / 10.0);
    }
    // Energy sum of the shape in dB. Subtracting it makes the 27 bands add up to the wanted
    // overall level: for a flat shape of 0 dB the sum is 14.3 dB, so each band would lie 14.3 dB
    // below the total.
    double shape_sum = 10 * std::log10(sum);
    double c2 = std::sqrt(gamma * jet.p2 / rho2);
    // The internal pressure level follows from the sound power, the downstream gas impedance and
    // the pipe cross-section. With the rest unchanged, doubling the diameter lowers it by about 6
    // dB.
    double lp = 10 * std::log10(3.18e9 * j.power * rho2 * c2 / (d * d));
    for (int i = 0; i < 27; ++i) {
        power[i] = static_cast<float>(shape[i] + j.lw - shape_sum);
        pressure[i] = static_cast<float>(shape[i] + lp - shape_sum);
    }
    debug_spectrum(power);
    level_row(1, power);
    // The result is discarded; the call refreshes the shared A-weighted values, which the calls
    // below replace in turn.
    weighted_overall(power);
    debug_spectrum(pressure);
    level_row(3, pressure);
    set(106, lp);
    weighted_overall(pressure);

    WallInput w;
    w.diameter = d;
    w.wall = t;
    w.length = length;
    w.wall_density = rho_s;
    w.wall_speed = cl;
    // The gas inside the wall is taken at downstream conditions, matching the pressure spectrum
    // passed with it.
    w.gas_density = rho2;
    w.gas_speed = c2;
    // The outside diameter is used here, for example 0.203 + 2 * 0.008 = 0.219 m. cal_spl_est22
    // passes the inside diameter and a different area rule, so the two setups are not
    // interchangeable.
    w.impedance_diameter = d + 2 * t;
    w.area = AREA_HALF_PERIMETER;
    w.rho_c = ambient.rho_c;
    // Takes the 27 internal pressure levels and returns the wall loss and the levels outside. The
    // coincidence frequency shown below is a quarter of the ring frequency, scaled by the gas
    // sound speed relative to 343 m/s.
    WallResult wr = pipe_wall_radiation(w, pressure);
    set(118, wr.fr);
    set(111, (wr.fr / 4) * (c2 / 343.0f));
    debug_spectrum(wr.tl);
    debug_spectrum(wr.outside);
    set_row(5, wr.tl_oct);
    debug_spectrum(wr.at_1m);
    set(107, weighted_overall(wr.at_1m));
    level_row(4, wr.at_1m);
    // External power is evaluated last, so est_oct_a and the shared overall levels describe it
    // when the function ends.
    debug_spectrum(wr.power);
    set(105, weighted_overall(wr.power));
    level_row(2, wr.power);
    plot({{1, power, 27, "1/3 octave Internal PWL (dB)"},
          {2, wr.power, 27, "1/3 octave External PWL (dB)"},
          {3, pressure, 27, "1/3 octave Internal SPL (dB)"},
          {4, wr.at_1m, 27, "1/3 octave SPL @ 1m (dB)"},
          {5, wr.tl, 27, "1/3 octave Pipe wall TL (dB)"}});
}

// ---- type 22: flow in a straight pipe from polynomial coefficients ---------------------------------

void setup_spl_est22() {
    // The ring value is passed to polynomial_pipe_level() as the flow kind, and value 1, the mitre
    // bend, also doubles the peak frequency factor.
    fill_ring(KIND_RING, "Flow Noise Type", {"Undisturbed turbulent flow", "Mitre bend upstream"});
    select(KIND_RING, 0);
    input(103, "Flow speed (m/s)", 1, 100);
    input(100, "Pipe inside diameter (m)", 3, 0.203);
    input(101, "Pipe wall thickness (m)", 4, 0.008);
    input(81, "Density of pipe material (Kg/m3)", 1, 7850);
    input(82, "Longitudinal sound speed in pipe material (m/s)", 0, 5400);
    input(83, "The length of downstream pipe radiating sound (m)", 2, 100);
    fill_gas_ring();
    input(97, "Molecular weight M (kg/mole)", 4, 0.0198);
    input(96, "Ratio of specific heats ", 3, 1.22);
    input(95, "Upstream temperature (C) ", 1, 273);
    input(94, "Upstream pressure (MPa)", 3, 0.2);
    result(117, "Frequency of maximal internal SPL, fp (Hz)", 0);
    result(118, "Pipe ring freq., fr (Hz)", 1);
    result(112, "Gas density (kg/m3)", 3);
    result(111, "Gas sound speed (m/s)", 1);
    result(105, "Overall internal SPL (dB)", 1);
    result(106, "Overall ext. PWL (dBA)", 1);
    result(107, "Overall SPL 1m (dBA)", 1);
    static const char* const kRows[4] = {"Internal SPL (dB)", "External PWL (dB)", "SPL @ 1m (dB)",
                                         "Pipe wall TL (dB)"};
    pipe_rows_setup(kRows, 4);
}

// Starts from the internal pressure spectrum given by the polynomials, so there is no jet estimate
// or pressure drop here: one pressure and one temperature describe the gas.
void cal_spl_est22() {
    int kind = ring(KIND_RING);
    double molar = 0, gamma = 0;
    if (!read_gas(97, 96, molar, gamma) || !positive({103, 100, 101, 81, 82, 83, 94}) || !above_absolute_zero(95))
        return;
    double u = value(103), d = value(100), t = value(101), rho_s = value(81), cl = value(82), length = value(83);
    double tk = value(95) + 273.0, p = value(94) * kMpa;
    // Density and sound speed both follow from the ideal gas law. For 0.2 MPa, 546 K, 0.0198
    // kg/mole and a ratio of 1.22 they are about 0.872 kg/m3 and 529 m/s.
    double rho = p * molar / (kGas * tk);
    double c = std::sqrt(kGas * gamma * tk / molar);
    set(112, rho);
    set(111, c);
    // Ring frequency is the wall sound speed divided by the pipe circumference: 5400 / (pi *
    // 0.203) is about 8467 Hz. The peak frequency below uses the same circumference; at 100 m/s it
    // is about 31 Hz, or 63 Hz with a mitre bend.
    double fr = cl / (3.141592653589793 * d);
    set(118, fr);
    set(117, (kind == 1 ? 0.4 : 0.2) * u / (3.141592653589793 * d));
    float lp[27];
    for (int i = 0; i < 27; ++i)
        lp[i] = static_cast<float>(polynomial_pipe_level(kind, third_centre[i], d, u, rho));
    level_row(1, lp);
    {
        // The linear overall level is wanted here, while weighted_overall returns the A-weighted
        // one. It is shown at once because the later calls overwrite overall_lin.
        float oct[9];
        valve_core::octaves_of(lp, oct);
        splest_overall(oct, est_oct_a, &overall_lin, &overall_a);
        set(105, overall_lin);
    }
    WallInput w;
    w.diameter = d;
    w.wall = t;
    w.length = length;
    w.wall_density = rho_s;
    w.wall_speed = cl;
    w.gas_density = rho;
    w.gas_speed = c;
    w.impedance_diameter = d;
    w.area = AREA_DIAMETER;
    w.rho_c = ambient.rho_c;
    WallResult wr = pipe_wall_radiation(w, lp);
    // Rows follow the captions of this type: wall loss is row 4, external power row 2 and the
    // level at 1 m row 3, which differs from types 9 and 19.
    set_row(4, wr.tl_oct);
    level_row(2, wr.power);
    set(106, weighted_overall(wr.power));
    level_row(3, wr.at_1m);
    set(107, weighted_overall(wr.at_1m));
    plot({{1, lp, 27, "1/3 octave Internal SPL (dB)"},
          {2, wr.power, 27, "1/3 octave External PWL (dB)"},
          {3, wr.at_1m, 27, "1/3 octave SPL @ 1m (dB)"},
          {4, wr.tl, 27, "1/3 octave Pipe wall TL (dB)"}});
}

// ---- type 21: flow noise at a pipe element -----------------------------------------------------

void setup_spl_est21() {
    fill_ring(KIND_RING, "Input", {"Longitudinal sound speed in pipe material (m/s)", "Select from the material list"});
    select(KIND_RING, 0);
    input(119, "Longitudinal sound speed in pipe material (m/s)", 0, 5400);
    input(103, "Flow speed (m/s)", 1, 100);
    input(100, "Pipe inside diameter (m)", 3, 0.2);
    input(101, "Pipe wall thickness (m)", 4, 0.005);
    input(81, "Dynamic pressure loss factor K", 3, 0.1);
    input(94, "Upstream pressure (MPa)", 3, 0.2);
    fill_gas_ring();
    input(97, "Molecular weight M (kg/mole)", 4, 0.0198);
    input(96, "Ratio of specific heats ", 3, 1.22);
    // Temperature is 0 and density 1, so the test for density is again a comparison with 1,
    // although type 19 numbers its entries differently.
    fill_ring_items(RING_75, "", {{"Gas temperature (C)", 0}, {"Gas density (Kg/m3)", 1}});
    select(RING_75, 0);
    input(95, "", 3, 5.3);
    result(114, "The data are only valid up to a frequency (Hz)", 1, 10);
    result(113, "Strouhal frequency, fp (Hz)", 0);
    result(118, "Pipe ring frequency, fr (Hz)", 1);
    result(112, "Overall SPL @ 1m (dB)", 1);
    result(111, "Overall SPL @ 1m (dBA)", 1);
    row_caption(1, "SPL @ 1m (dB)");
    row_caption(2, "SPL @ 1m (dBA)");
    axis_title("Octave SPL @ 1m (dB)");
}

// Handles the source of the wall sound speed first, then checks the inputs and shows the octave
// levels from pipe_element(), marking those above its valid range.
void cal_spl_est21() {
    int source = ring(KIND_RING);
    est_subtype = source;
    if (source == 0) {
        typed_style(119);
    } else {
        // The flag acts as a one-time request. It is cleared below whether or not the panel could
        // be opened, so a recalculation caused by another input does not bring the material list
        // up again.
        if (flag_for_material_input_est_pipe_flow == 1 && material_panel > 0 && ui::panel_exists(material_panel)) {
            computed_style(119);
            // Recorded before the panel appears, so the list can tell that type 21 opened it.
            list_caller = 21;
            ui::display_panel(material_panel);
        }
        flag_for_material_input_est_pipe_flow = 0;
    }
    double molar = 0, gamma = 0;
    // The meaning of control 95 decides its check: -10 is acceptable as a temperature, being 263
    // K, but not as a density.
    bool density = ring(RING_75) == 1;
    if (!positive({94}) || !read_gas(97, 96, molar, gamma) ||
        (density ? !positive({95}) : !above_absolute_zero(95)) || !positive({119, 103, 100, 101, 81}))
        return;
    double p = value(94) * kMpa;
    // An entered density is used as it stands; otherwise it comes from the ideal gas law, with the
    // pressure in Pa and the temperature in kelvin.
    double rho = density ? value(95) : p * molar / (kGas * (value(95) + 273.0));
    ElementInput in;
    in.wall_speed = value(119);
    in.speed = value(103);
    in.diameter = value(100);
    in.wall = value(101);
    in.loss_factor = value(81);
    in.density = rho;
    ElementResult r = pipe_element(in);
    set(118, r.fr);
    set(113, r.fp);
    set(114, r.fmax);
    // r.valid is the number of usable bands counted from the lowest. With a value of 6, cells 0 to
    // 5 stay normal and 6 to 8 are dimmed in both rows; cells dimmed earlier are restored when the
    // range grows.
    for (int k = 0; k < 9; ++k) {
        dim(kRowBands[0][k], k >= r.valid);
        dim(kRowBands[1][k], k >= r.valid);
    }
    set_row(1, r.bands);
    // Fills est_oct_a for row 2 and the curve below, so it has to come before both.
    splest_overall(r.bands, est_oct_a, &overall_lin, &overall_a);
    set_row(2, est_oct_a);
    set(112, overall_lin);
    set(111, overall_a);
    // The band count r.valid is handed over with both curves, in line with the cells dimmed in the
    // table.
    plot({{1, r.bands, 9, "Octave SPL @ 1m (dB)", 0, r.valid}, {2, est_oct_a, 9, "Octave SPL @ 1m (dBA)", 0, r.valid}});
}
