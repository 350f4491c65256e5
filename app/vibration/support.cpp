// Calculator 63: isolator effectiveness on a flexible support.
#include "app/shell/figures.h"
#include "app/shell/shell.h"
#include "app/vibration/core/support_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

#include <cstring>

using namespace support_panel;
using vib_io::real;
using vib_io::result;

// Written only when the curve is accepted, so after a refusal they still hold the previous
// accepted curve.
float excel_x_f_vib[41] = {}, excel_tf_log_vib[41] = {};

// The core returns three separate outcomes: the single value, the curve over a frequency range and
// the ten-row table. Each carries its own problem text, so one can be refused while the others are
// still shown. The graph choice then decides which of the last two is drawn.
void vibf_support() {
    int p = calculator_panel;
    support_core::Inputs in;
    in.machine_is_mass = vib_io::integer(p, MACHINE_IS_MASS) == 1;
    in.machine_mass = real(p, MACHINE_MASS);
    in.machine_re = real(p, MACHINE_RE);
    in.machine_im = real(p, MACHINE_IM);
    in.support_is_mass_spring = vib_io::integer(p, SUPPORT_IS_MASS_SPRING) == 1;
    in.support_mass = real(p, SUPPORT_MASS);
    in.support_stiffness = real(p, SUPPORT_STIFFNESS);
    in.support_re = real(p, SUPPORT_RE);
    in.support_im = real(p, SUPPORT_IM);
    in.isolator = real(p, ISOLATOR);
    in.f = real(p, F);
    in.f_lo = real(p, F_LO);
    in.f_hi = real(p, F_HI);
    in.table_isolator = real(p, TABLE_ISOLATOR);
    for (int k = 0; k < support_core::kRows; ++k) {
        support_core::Row &w = in.rows[k];
        w.f = real(p, ROWS[k][0]);
        w.machine_re = real(p, ROWS[k][1]);
        w.machine_im = real(p, ROWS[k][2]);
        w.support_re = real(p, ROWS[k][3]);
        w.support_im = real(p, ROWS[k][4]);
    }
    // Both descriptions of machine and support are read above whichever is selected; dimming marks
    // the controls that the selected description does not use.
    vib_io::dim(p, MACHINE_MASS, !in.machine_is_mass);
    vib_io::dim(p, {MACHINE_RE, MACHINE_IM}, in.machine_is_mass);
    vib_io::dim(p, {SUPPORT_MASS, SUPPORT_STIFFNESS}, !in.support_is_mass_spring);
    vib_io::dim(p, {SUPPORT_RE, SUPPORT_IM}, in.support_is_mass_spring);

    support_core::Result r = support_core::flexible_support(in);
    // Remembers just the latest message: problems A, A, B open two popups, while A, B, A would
    // open three.
    const char *shown = nullptr;
    auto refuse = [&](const char *why) {
        // The same model fault refuses both the single value and the curve: one message.
        if (shown == nullptr || std::strcmp(shown, why) != 0)
            vib_io::unreasonable(why);
        shown = why;
    };
    if (r.single_problem) {
        refuse(r.single_problem);
        vib_io::dim(p, {T, E}, true);
    } else {
        result(p, T, r.t);
        result(p, E, r.e);
    }
    if (r.curve_problem) {
        refuse(r.curve_problem);
    } else {
        for (int k = 0; k < support_core::kCurvePoints; ++k) {
            excel_x_f_vib[k] = static_cast<float>(r.curve_f[k]);
            excel_tf_log_vib[k] = static_cast<float>(r.curve_e[k]);
        }
    }
    if (r.table_problem) {
        refuse(r.table_problem);
        for (const auto &row : ROWS)
            vib_io::dim(p, row[5], true);
    } else {
        for (int k = 0; k < support_core::kRows; ++k) {
            result(p, ROWS[k][5], r.row_e[k]);
            // The table goes into the shared plot arrays even when the curve is to be drawn, which
            // is why the curve is copied back from the excel arrays further down.
            x_f_vib[k] = static_cast<float>(in.rows[k].f);
            tf_log_vib[k] = static_cast<float>(r.row_e[k]);
        }
    }

    bool table = vib_io::integer(p, GRAPH_CHOICE) != 0;
    // Tests only the data set chosen for the graph. If it was refused, nothing is recorded and the
    // cursor is not read, but results already written stay shown.
    if (table ? r.table_problem != nullptr : r.curve_problem != nullptr)
        return;
    int n = table ? support_core::kRows : support_core::kCurvePoints;
    if (!table)
        for (int k = 0; k < n; ++k) {
            x_f_vib[k] = excel_x_f_vib[k];
            tf_log_vib[k] = excel_tf_log_vib[k];
        }
    // The y values are also kept in the figure history, as keep defaults to true. The cursor is
    // read after the new curve is in place.
    vib_io::record_curve(p, GRAPH, x_f_vib, tf_log_vib, n);
    read_cursor();
}

void register_vibration_support() {
    ui::register_ctrl_callback("Vibf_cal", vib_io::on_commit<vibf_support>);
    ui::register_ctrl_callback("Help_m6_sm3_supp", vib_io::nothing);
}
