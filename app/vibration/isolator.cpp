// Calculator 61: single isolator, coil spring, reverse design and the two converters.
#include "app/shell/figures.h"
#include "app/shell/shell.h"
#include "app/vibration/core/isolator_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>

using namespace iso1_panel;
using vib_io::real;
using vib_io::result;

namespace {

// The controls dimmed when the inputs are refused. A result added to vib_single belongs here too,
// or it would stay lit beside a refused input.
constexpr int kSingleResults[] = {F0, DAMPED, DISPLACEMENT_PEAK, VELOCITY_PEAK, ACCELERATION_PEAK,
                                  MAGNIFICATION_PEAK, RATIO, TRANSMISSIBILITY};
// The same list for coil_spring_part, which is refused independently of the single isolator.
constexpr int kSpringResults[] = {S_MASS, S_STIFFNESS, SURGE_1, SURGE_2, SURGE_3, F_WITH_MASS, F_WITHOUT_MASS};

void dim_all(int p, const int *controls, int n) {
    for (int i = 0; i < n; ++i)
        vib_io::dim(p, controls[i], true);
}

// The x axis reads f/f0, or the frequencies of the three labelled ratios.
void label_axis(int p, double f0) {
    // Only the axis name changes; the plotted abscissa stays f/f0. For f0 = 5 Hz the labels read
    // 0.50, 5.00 and 50.00.
    if (vib_io::integer(p, AXIS_HZ) == 1) {
        char name[128];
        std::snprintf(name, sizeof name, "f (Hz):  0.1 f0 = %.2f,  f0 = %.2f,  10 f0 = %.2f", 0.1 * f0, f0,
                      10 * f0);
        ui::set_axis_name(p, GRAPH, ui::Axis::X, name);
    } else {
        ui::set_axis_name(p, GRAPH, ui::Axis::X, "f/f0");
    }
}

void coil_spring_part(int p) {
    isolator_core::SpringInputs s;
    s.load = real(p, LOAD);
    s.coil_diameter = real(p, COIL_DIAMETER);
    s.wire_mm = real(p, WIRE);
    s.density = real(p, DENSITY);
    s.coils = real(p, COILS);
    s.young_mpa = real(p, YOUNG);
    s.poisson = real(p, POISSON);
    s.helix_deg = real(p, HELIX);
    isolator_core::SpringResult r = isolator_core::coil_spring(s);
    if (r.problem) {
        vib_io::unreasonable(r.problem);
        dim_all(p, kSpringResults, std::size(kSpringResults));
        return;
    }
    result(p, S_MASS, r.mass);
    // The core works in N/m and the panel shows MN/m: 250000 N/m appears as 0.25.
    result(p, S_STIFFNESS, r.stiffness / 1e6);
    result(p, SURGE_1, r.surge[0]);
    result(p, SURGE_2, r.surge[1]);
    result(p, SURGE_3, r.surge[2]);
    result(p, F_WITH_MASS, r.f_with_mass);
    result(p, F_WITHOUT_MASS, r.f_without_mass);
}

// Shows the four measures after one of them was edited. The typed control is never written, so the
// user's entry is not replaced by a recomputed one, and on a problem it is left as it is for
// correction.
void show_damping(int p, const isolator_core::Damping &d, int typed) {
    if (d.problem) {
        vib_io::unreasonable(d.problem);
        for (int c : {LOSS, CRITICAL, DECREMENT, T60})
            if (c != typed)
                vib_io::dim(p, c, true);
        return;
    }
    for (int c : {LOSS, CRITICAL, DECREMENT, T60}) {
        if (c == typed) {
            vib_io::dim(p, c, false);
            continue;
        }
        // T60 is the last case of the chain. It is NaN when there is no damped frequency, while
        // the other three measures remain valid.
        double v = c == LOSS ? d.loss : c == CRITICAL ? d.ratio : c == DECREMENT ? d.decrement : d.t60;
        result(p, c, v);
    }
}

// The frequency of the reverberation time: the damped natural frequency (control 19).
double damping_frequency(int p) {
    // A dimmed control means there is no valid damped frequency, for instance at zeta of 1 or
    // more. NaN then stands in for the number still held by the control.
    return vib_io::dimmed(p, DAMPED) ? NAN : real(p, DAMPED);
}

void show_units(int p, const isolator_core::Units &u, int typed) {
    // Same order as the values in v below; the loop pairs the two arrays by index.
    constexpr int kAll[] = {ACC, ACC_DB, VEL, VEL_DB, DIS, DIS_DB};
    if (u.problem) {
        vib_io::unreasonable(u.problem);
        for (int c : kAll)
            if (c != typed)
                vib_io::dim(p, c, true);
        return;
    }
    const double v[] = {u.acceleration, u.acceleration_db, u.velocity, u.velocity_db, u.displacement, u.displacement_db};
    for (int i = 0; i < 6; ++i) {
        if (kAll[i] == typed)
            vib_io::dim(p, typed, false);
        else
            result(p, kAll[i], v[i]);
    }
}

void force_level(int p) {
    double f = real(p, FORCE);
    // The level takes a logarithm, so zero, negative and NaN forces are refused. A force of 1 N
    // gives 120 dB.
    if (!(f > 0)) {
        vib_io::unreasonable("The force must be greater than 0 N.");
        vib_io::dim(p, FORCE_DB, true);
        return;
    }
    result(p, FORCE_DB, isolator_core::unit_level(f));
}

// Needs no range check of its own, since every finite level belongs to a positive force; 120 dB
// corresponds to 1 N.
void force_from_level(int p) {
    result(p, FORCE, isolator_core::unit_from_level(real(p, FORCE_DB)));
}

using isolator_core::Quantity;

// Picks the edited control from the quantity and the level flag, and passes it on so that
// show_units leaves it alone and fills the other five.
void units_from(Quantity q, bool level) {
    int p = calculator_panel;
    int control = q == Quantity::Acceleration ? (level ? ACC_DB : ACC)
                  : q == Quantity::Velocity   ? (level ? VEL_DB : VEL)
                                              : (level ? DIS_DB : DIS);
    double value = real(p, control), f = real(p, UNIT_F);
    show_units(p,
               level ? isolator_core::convert_units_from_level(q, value, f)
                     : isolator_core::convert_units(q, value, f),
               control);
}

// Enables the inputs of the chosen mode and dims the others before recalculating. vib_single does
// not touch the spring mass control in this mode, so the dimming here holds.
void select_deflection() {
    int p = calculator_panel;
    ui::set_value(p, MODE_DEFLECTION, 1);
    ui::set_value(p, MODE_STIFFNESS, 0);
    vib_io::dim(p, DEFLECTION, false);
    vib_io::dim(p, {STIFFNESS, MASS, SPRING_MASS}, true);
    vib_single();
}

void select_stiffness() {
    int p = calculator_panel;
    ui::set_value(p, MODE_DEFLECTION, 0);
    ui::set_value(p, MODE_STIFFNESS, 1);
    vib_io::dim(p, DEFLECTION, true);
    // The spring mass is enabled with the others, but vib_single dims it again straight away if
    // its option is off.
    vib_io::dim(p, {STIFFNESS, MASS, SPRING_MASS}, false);
    vib_single();
}

// Runs with the new state of the tick already in the control. Ticking clears the other box and
// unticking sets it, so one of the two is always chosen.
void tick_transmissibility() {
    int p = calculator_panel;
    ui::set_value(p, R_GIVEN_DB, vib_io::integer(p, R_GIVEN_T) == 1 ? 0 : 1);
    vib_single_reverse();
}

void tick_decibels() {
    int p = calculator_panel;
    // vib_single_reverse decides by R_GIVEN_T alone, so this write is what carries the decibel
    // tick into the calculation.
    ui::set_value(p, R_GIVEN_T, vib_io::integer(p, R_GIVEN_DB) == 1 ? 0 : 1);
    vib_single_reverse();
}

// on_commit takes a function without arguments as its template parameter, so each quantity and
// direction needs a small wrapper.
void acc() { units_from(Quantity::Acceleration, false); }
void acc_db() { units_from(Quantity::Acceleration, true); }
void vel() { units_from(Quantity::Velocity, false); }
void vel_db() { units_from(Quantity::Velocity, true); }
void dis() { units_from(Quantity::Displacement, false); }
void dis_db() { units_from(Quantity::Displacement, true); }
void force() { force_level(calculator_panel); }
void force_db() { force_from_level(calculator_panel); }

// This and the next two handlers differ from dampm_loss only in the measure they start from; each
// names its own control as the typed one.
void damp_log() {
    int p = calculator_panel;
    show_damping(p, isolator_core::damping_from_decrement(real(p, DECREMENT), damping_frequency(p)), DECREMENT);
}
void damp_cri() {
    int p = calculator_panel;
    show_damping(p, isolator_core::damping_from_ratio(real(p, CRITICAL), damping_frequency(p)), CRITICAL);
}
void damp_t60() {
    int p = calculator_panel;
    show_damping(p, isolator_core::damping_from_t60(real(p, T60), damping_frequency(p)), T60);
}

} // namespace

// Recalculates the single isolator, its curve, the damping converter and the coil spring from the
// panel.
void vib_single() {
    int p = calculator_panel;
    isolator_core::SingleInputs in;
    in.zeta = real(p, ZETA);
    in.from_deflection = vib_io::integer(p, MODE_DEFLECTION) == 1;
    in.deflection_mm = real(p, DEFLECTION);
    in.stiffness_mn = real(p, STIFFNESS);
    in.mass = real(p, MASS);
    in.with_spring_mass = vib_io::integer(p, WITH_SPRING_MASS) == 1;
    in.spring_mass = real(p, SPRING_MASS);
    in.forcing_f = real(p, FORCING_F);
    if (!in.from_deflection)
        vib_io::dim(p, SPRING_MASS, !in.with_spring_mass);

    isolator_core::SingleResult r = isolator_core::single_isolator(in);
    // On a refusal the curve buffers and the axis name keep their last valid state; only the
    // result controls are dimmed.
    if (r.problem) {
        vib_io::unreasonable(r.problem);
        dim_all(p, kSingleResults, std::size(kSingleResults));
    } else {
        result(p, F0, r.f0);
        result(p, DAMPED, r.damped);
        // Must follow the line that shows the damped frequency, because the converter reads it
        // back from that control to find T60.
        dampm_loss();
        result(p, DISPLACEMENT_PEAK, r.displacement_peak);
        // Transmission of displacement and magnification peak at the same frequency, while
        // velocity peaks at f0 whatever the damping. For f0 = 10 Hz and zeta = 0.1 the
        // displacement peak is at 9.90 Hz and the acceleration peak at 10.10 Hz.
        result(p, MAGNIFICATION_PEAK, r.displacement_peak);
        result(p, VELOCITY_PEAK, r.f0);
        result(p, ACCELERATION_PEAK, r.acceleration_peak);
        result(p, RATIO, r.ratio);
        result(p, TRANSMISSIBILITY, r.transmissibility_db);

        // Fills buffers declared outside this function: ratio, frequency in Hz and level share one
        // index. They must be complete before the curve is recorded and the cursor read.
        for (int i = 0; i < isolator_core::kCurvePoints; ++i) {
            x_f_vib[i] = static_cast<float>(r.r[i]);
            x_f_vib_f0[i] = static_cast<float>(r.f[i]);
            tf_log_vib[i] = static_cast<float>(r.db[i]);
        }
        // One thick curve through the history's writing rule.
        vib_io::record_curve(p, GRAPH, x_f_vib, tf_log_vib, isolator_core::kCurvePoints);
        read_cursor();
        label_axis(p, r.f0);
    }
    // Outside the branch, so the spring is recalculated even when the isolator inputs were
    // refused.
    coil_spring_part(p);
}

void dampm_loss() {
    int p = calculator_panel;
    show_damping(p, isolator_core::damping_from_loss(real(p, LOSS), damping_frequency(p)), LOSS);
}

// Refreshes both the motion units and the force level. The Vibu_acc callback is bound to acc
// instead, which leaves the force alone.
void vibu_acc() {
    units_from(Quantity::Acceleration, false);
    force_level(calculator_panel);
}

void vib_single_reverse() {
    int p = calculator_panel;
    isolator_core::ReverseInputs in;
    in.forcing_f = real(p, R_F);
    in.zeta = real(p, R_ZETA);
    in.given_transmissibility = vib_io::integer(p, R_GIVEN_T) == 1;
    // Writes both ticks back from the one that was read, so they cannot disagree after a
    // recalculation.
    ui::set_value(p, R_GIVEN_T, in.given_transmissibility ? 1 : 0);
    ui::set_value(p, R_GIVEN_DB, in.given_transmissibility ? 0 : 1);
    in.transmissibility = real(p, R_T);
    in.isolation_db = real(p, R_DB);
    isolator_core::ReverseResult r = isolator_core::reverse_design(in);
    // The counterpart of the given value is the output: T = 0.1 as input yields 20 dB, and 20 dB
    // yields 0.1. On a refusal it is dimmed with the other outputs, and the typed value is left
    // alone.
    int derived = in.given_transmissibility ? R_DB : R_T;
    if (r.problem) {
        vib_io::unreasonable(r.problem);
        vib_io::dim(p, {derived, R_F0, R_DEFLECTION}, true);
        return;
    }
    vib_io::dim(p, in.given_transmissibility ? R_T : R_DB, false);
    result(p, derived, in.given_transmissibility ? r.isolation_db : r.transmissibility);
    result(p, R_F0, r.f0);
    result(p, R_DEFLECTION, r.deflection_mm);
}

void register_vibration_isolator() {
    // Wrapped handlers recalculate on a commit; the help names at the end are bound to a callback
    // that does nothing.
    ui::register_ctrl_callback("Vib_single", vib_io::on_commit<vib_single>);
    ui::register_ctrl_callback("Vib1_sel_d", vib_io::on_commit<select_deflection>);
    ui::register_ctrl_callback("Vib_sel_km", vib_io::on_commit<select_stiffness>);
    ui::register_ctrl_callback("Vib_single_reverse", vib_io::on_commit<vib_single_reverse>);
    ui::register_ctrl_callback("Vib_single_reverse_tick_L", vib_io::on_commit<tick_transmissibility>);
    ui::register_ctrl_callback("Vib_single_reverse_tick_DB", vib_io::on_commit<tick_decibels>);
    ui::register_ctrl_callback("Vibu_acc", vib_io::on_commit<acc>);
    ui::register_ctrl_callback("Vibu_accdb", vib_io::on_commit<acc_db>);
    ui::register_ctrl_callback("Vibu_vel", vib_io::on_commit<vel>);
    ui::register_ctrl_callback("Vibu_veldb", vib_io::on_commit<vel_db>);
    ui::register_ctrl_callback("Vibu_dis", vib_io::on_commit<dis>);
    ui::register_ctrl_callback("Vibu_disdb", vib_io::on_commit<dis_db>);
    ui::register_ctrl_callback("Vibu_force", vib_io::on_commit<force>);
    ui::register_ctrl_callback("Vibu_forcedb", vib_io::on_commit<force_db>);
    ui::register_ctrl_callback("Dampm_loss", vib_io::on_commit<dampm_loss>);
    ui::register_ctrl_callback("Dampm_log", vib_io::on_commit<damp_log>);
    ui::register_ctrl_callback("Dampm_cri", vib_io::on_commit<damp_cri>);
    ui::register_ctrl_callback("Dampm_T60", vib_io::on_commit<damp_t60>);
    for (const char *n : {"Help_m6_sm1_over", "Help_m6_sm1_damp", "Help_m6_sm1_unit", "Help_m6_sm1_spring"})
        ui::register_ctrl_callback(n, vib_io::nothing);
}
