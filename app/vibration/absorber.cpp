// Calculator 64: a machine with a vibration absorber.
#include "app/shell/figures.h"
#include "app/shell/shell.h"
#include "app/vibration/core/absorber_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

using namespace absorber_panel;
using vib_io::real;
using vib_io::result;

// One array for each row of Curves::level, in the same order, filled by viba_draw. The 121 entries
// must not fall below absorber_core::kCurvePoints, the bound of the loop that fills them.
float excel_vib_absorber_1[121] = {}, excel_vib_absorber_2[121] = {}, excel_vib_absorber_3[121] = {},
      excel_vib_absorber_4[121] = {}, excel_vib_absorber_5[121] = {};

namespace {

// Output fields dimmed together when the inputs are refused. The stiffness and frequency fields
// that may also be typed are left out, since which of them is a result depends on the buttons.
constexpr int kResults[] = {DEFLECTION,        F1,           F2,        ABSORBER_AMPLITUDE, COUPLED_UPPER, COUPLED_LOWER,
                            OPTIMUM_STIFFNESS, OPTIMUM_ZETA, OPTIMUM_F, OPTIMUM_UPPER,      OPTIMUM_LOWER};

// The entered one of a pair drawn black and editable, the computed one blue.
void mark_pair(int p, bool by_stiffness, int stiffness, int frequency, int mark_stiffness, int mark_f) {
    vib_io::computed(p, stiffness, !by_stiffness);
    vib_io::computed(p, frequency, by_stiffness);
    ui::set_attr(p, mark_stiffness, ui::Attr::TextColor, by_stiffness ? 0 : 255);
    ui::set_attr(p, mark_f, ui::Attr::TextColor, by_stiffness ? 255 : 0);
    ui::set_value(p, mark_stiffness, by_stiffness ? "entered" : "computed");
    ui::set_value(p, mark_f, by_stiffness ? "computed" : "entered");
}

// Both members of each stiffness and frequency pair are read, although one may be left over from
// an earlier computation. The two flags tell the core which member to use, and it ignores the
// other.
absorber_core::Inputs read_inputs(int p) {
    absorber_core::Inputs in;
    in.machine_by_stiffness = vib_io::integer(p, MACHINE_BY_STIFFNESS) == 1;
    in.machine_mass = real(p, MACHINE_MASS);
    in.machine_stiffness = real(p, MACHINE_STIFFNESS);
    in.machine_f = real(p, MACHINE_F);
    in.machine_zeta = real(p, MACHINE_ZETA);
    in.absorber_by_stiffness = vib_io::integer(p, ABSORBER_BY_STIFFNESS) == 1;
    in.absorber_mass = real(p, ABSORBER_MASS);
    in.absorber_stiffness = real(p, ABSORBER_STIFFNESS);
    in.absorber_f = real(p, ABSORBER_F);
    in.absorber_zeta = real(p, ABSORBER_ZETA);
    in.force = real(p, FORCE);
    in.factor = real(p, FACTOR);
    in.optimum_mass = real(p, OPTIMUM_MASS);
    return in;
}

// Both buttons are written before computing, because read_inputs looks at the stiffness button
// alone to learn which quantity is entered.
void select(int mine, int partner) {
    ui::set_value(calculator_panel, mine, 1);
    ui::set_value(calculator_panel, partner, 0);
    if (vib_absorber())
        viba_draw();
}

void sel_km() { select(ABSORBER_BY_STIFFNESS, ABSORBER_BY_F); }
void sel_f0() { select(ABSORBER_BY_F, ABSORBER_BY_STIFFNESS); }
void sel_mk() { select(MACHINE_BY_STIFFNESS, MACHINE_BY_F); }
void sel_mf0() { select(MACHINE_BY_F, MACHINE_BY_STIFFNESS); }

// A change of the machine or the absorber changes the curves too.
void compute_and_draw() {
    // A refusal has already been reported by vib_absorber; drawing after it would run the same
    // checks and report it again.
    if (vib_absorber())
        viba_draw();
}

} // namespace

void vibration_absorber_marks() {
    int p = calculator_panel;
    mark_pair(p, vib_io::integer(p, MACHINE_BY_STIFFNESS) == 1, MACHINE_STIFFNESS, MACHINE_F, MARK_MACHINE_STIFFNESS,
              MARK_MACHINE_F);
    mark_pair(p, vib_io::integer(p, ABSORBER_BY_STIFFNESS) == 1, ABSORBER_STIFFNESS, ABSORBER_F,
              MARK_ABSORBER_STIFFNESS, MARK_ABSORBER_F);
}

// Reads the panel, has the core compute and writes the results. Returns false after a refusal,
// with no result written and the output fields dimmed, so that callers know not to draw.
bool vib_absorber() {
    int p = calculator_panel;
    // The frequency button is derived from the stiffness button, so exactly one of each pair is
    // on, whatever state was there before.
    ui::set_value(p, MACHINE_BY_F, vib_io::integer(p, MACHINE_BY_STIFFNESS) == 1 ? 0 : 1);
    ui::set_value(p, ABSORBER_BY_F, vib_io::integer(p, ABSORBER_BY_STIFFNESS) == 1 ? 0 : 1);
    vibration_absorber_marks();
    absorber_core::Inputs in = read_inputs(p);
    absorber_core::Result r = absorber_core::absorber(in);
    if (r.problem) {
        vib_io::unreasonable(r.problem);
        for (int c : kResults)
            vib_io::dim(p, c, true);
        // The computed member of each pair is a result too and is dimmed with the rest; the
        // entered one stays as it is.
        vib_io::dim(p, in.machine_by_stiffness ? MACHINE_F : MACHINE_STIFFNESS, true);
        vib_io::dim(p, in.absorber_by_stiffness ? ABSORBER_F : ABSORBER_STIFFNESS, true);
        return false;
    }
    // An earlier refusal may have dimmed the other member of a pair, if the choice of entered
    // quantity has changed since, so all four are cleared.
    vib_io::dim(p, {MACHINE_F, MACHINE_STIFFNESS, ABSORBER_F, ABSORBER_STIFFNESS}, false);
    if (in.machine_by_stiffness)
        result(p, MACHINE_F, r.machine_f);
    else
        result(p, MACHINE_STIFFNESS, r.machine_stiffness);
    if (in.absorber_by_stiffness)
        result(p, ABSORBER_F, r.absorber_f);
    else
        result(p, ABSORBER_STIFFNESS, r.absorber_stiffness);
    result(p, DEFLECTION, r.static_deflection);
    result(p, ABSORBER_AMPLITUDE, r.absorber_amplitude);
    result(p, F1, r.machine_f);
    result(p, F2, r.absorber_f);
    result(p, COUPLED_UPPER, r.coupled_upper);
    result(p, COUPLED_LOWER, r.coupled_lower);
    result(p, OPTIMUM_STIFFNESS, r.optimum_stiffness);
    result(p, OPTIMUM_ZETA, r.optimum_zeta);
    result(p, OPTIMUM_F, r.optimum_f);
    result(p, OPTIMUM_UPPER, r.optimum_upper);
    result(p, OPTIMUM_LOWER, r.optimum_lower);
    return true;
}

// Reads the panel afresh and has the core repeat the whole computation, so it does not depend on
// results left by vib_absorber. On refusal it returns before touching the arrays or the graph.
void viba_draw() {
    int p = calculator_panel;
    absorber_core::Inputs in = read_inputs(p);
    absorber_core::Curves c = absorber_core::absorber_curves(in, real(p, F_LO), real(p, F_HI));
    if (c.problem) {
        vib_io::unreasonable(c.problem);
        return;
    }
    for (int i = 0; i < absorber_core::kCurvePoints; ++i) {
        x_f_vib[i] = c.f[i];
        excel_vib_absorber_1[i] = c.level[0][i];
        excel_vib_absorber_2[i] = c.level[1][i];
        excel_vib_absorber_3[i] = c.level[2][i];
        excel_vib_absorber_4[i] = c.level[3][i];
        excel_vib_absorber_5[i] = c.level[4][i];
    }
    int choice = vib_io::integer(p, CURVE);
    if (absorber_core::plotted_curve(c, choice, tf_log_vib))
        ui::set_axis_name(p, GRAPH, ui::Axis::Y,
                          choice <= 4 ? "Displacement amplitude (dB re 1 pm)" : "Machine vib. reduction (dB)");
    vib_io::record_curve(p, GRAPH, x_f_vib, tf_log_vib, absorber_core::kCurvePoints);
    read_cursor();
}

void register_vibration_absorber() {
    // This handler renews the results and then the curves, while Viba_draw renews the curves alone
    // and leaves the result fields untouched.
    ui::register_ctrl_callback("Vib_absorber", vib_io::on_commit<compute_and_draw>);
    ui::register_ctrl_callback("Viba_sel_km", vib_io::on_commit<sel_km>);
    ui::register_ctrl_callback("Viba_sel_f0", vib_io::on_commit<sel_f0>);
    ui::register_ctrl_callback("Viba_sel_mk", vib_io::on_commit<sel_mk>);
    ui::register_ctrl_callback("Viba_sel_mf0", vib_io::on_commit<sel_mf0>);
    ui::register_ctrl_callback("Viba_draw", vib_io::on_commit<viba_draw>);
    ui::register_ctrl_callback("Help_m6_sm4_absorber", vib_io::nothing);
}
