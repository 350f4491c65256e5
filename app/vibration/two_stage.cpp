// Calculator 65: two-stage isolation.
#include "app/shell/figures.h"
#include "app/shell/shell.h"
#include "app/vibration/core/two_stage_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

using namespace iso2_panel;
using vib_io::real;
using vib_io::result;

namespace {

// A panel callback has no control argument, so its signature differs from a control callback's and
// vib_io::nothing cannot serve here.
int panel_nothing(int, int, void *, int, int) {
    return 0;
}

} // namespace

// Works in two steps on the same inputs: two_stage gives the eight single results, then
// two_stage_curve gives the points for the graph. The second step runs only when the first reports
// no problem.
void vib_twoiso() {
    int p = calculator_panel;
    two_stage_core::Inputs in;
    in.m2 = real(p, M2);
    in.k2 = real(p, K2);
    in.zeta2 = real(p, ZETA2);
    in.m1 = real(p, M1);
    in.k1 = real(p, K1);
    in.zeta1 = real(p, ZETA1);
    in.f_min = real(p, F_MIN);
    in.f_max = real(p, F_MAX);
    in.kind = vib_io::integer(p, KIND);
    in.force = real(p, FORCE);
    in.factor = real(p, FACTOR);

    two_stage_core::Result r = two_stage_core::two_stage(in);
    if (r.problem) {
        vib_io::unreasonable(r.problem);
        // All eight results are dimmed together, and the return leaves the graph and its history
        // as they were.
        vib_io::dim(p, {UPPER_F, UPPER_DEFLECTION, LOWER_F, LOWER_DEFLECTION, FA, FB, COUPLED_LOWER, COUPLED_UPPER},
                    true);
        return;
    }
    result(p, UPPER_F, r.upper_f);
    result(p, UPPER_DEFLECTION, r.upper_deflection);
    result(p, LOWER_F, r.lower_f);
    result(p, LOWER_DEFLECTION, r.lower_deflection);
    result(p, FA, r.fa);
    result(p, FB, r.fb);
    result(p, COUPLED_LOWER, r.coupled_lower);
    result(p, COUPLED_UPPER, r.coupled_upper);

    two_stage_core::Curve c;
    if (two_stage_core::two_stage_curve(in, c)) {
        for (int i = 0; i < two_stage_core::kCurvePoints; ++i) {
            // The points go through the shared plot arrays, overwriting what another calculator
            // last left there.
            x_f_vib[i] = c.f[i];
            tf_log_vib[i] = c.db[i];
        }
        // |X| F0 is the amplitude of the displacement under a force of amplitude F0; it is
        // peak-to-peak (or RMS) only when the force factor makes F0 so.
        ui::set_axis_name(p, GRAPH, ui::Axis::Y,
                          in.kind == 0 ? " Force Transmissibility (dB)" : "Displacement amplitude (dB re 1 pm)");
    } else if (c.problem) {
        // By now the single results have been written, so they stay visible although the curve is
        // refused.
        vib_io::unreasonable(c.problem);
        return;
    }
    vib_io::record_curve(p, GRAPH, x_f_vib, tf_log_vib, two_stage_core::kCurvePoints);
    read_cursor();
}

void register_vibration_two_stage() {
    ui::register_ctrl_callback("Vib_twoiso", vib_io::on_commit<vib_twoiso>);
    // Drawing has no shortcut: it reads all inputs and recomputes the results as well, so graph
    // and numbers come from the same inputs.
    ui::register_ctrl_callback("Vib2_draw", vib_io::on_commit<vib_twoiso>);
    ui::register_panel_callback("Panel_Help_m6_sm5_absorber", panel_nothing);
    ui::register_ctrl_callback("Help_m6_sm6_absorber", vib_io::nothing);
}
