// Calculator 56, "Plenum - ": the transmission loss of a rectangular plenum between an inlet
// and an outlet duct, by the direct-and-reverberant formula, the tabulated model or the modal
// plenum program, and the insertion loss of a barrier standing in it.
#include "app/ducts/ducts.h"
#include "app/ducts/panel_io.h"
#include "app/ducts/plenum_panel.h"

#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/figures.h"
#include "app/shell/launch.h"
#include "app/shell/model_limit.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>

using namespace plenum_core;
using namespace plenum_panel;
using ducts_io::dim;
using ducts_io::integer;
using ducts_io::real;

// Milliseconds allowed for one run of the modal program; plenum_reset restores this value.
int plenum_time_limit_ms = 60000;
// Point-by-point results of the last successful modal run. Only the first in.points entries are
// replaced, so entries beyond them may be from a longer earlier run.
float plenum_point_f[MAX_POINTS], plenum_point_second[MAX_POINTS], plenum_point_tl[MAX_POINTS];

namespace {

int cp() { return calculator_panel; }

// A band outside 0 to BANDS - 1 is ignored, which protects the array index for the public dim and
// undim functions below.
void dim_band(const int *controls, int band, bool dimmed) {
    if (band >= 0 && band < BANDS)
        dim(cp(), controls[band], dimmed);
}

// These methods take D_IN and D_OUT as diameters; the others take them as widths and also need
// H_IN and H_OUT. The input checks, labels, areas and cut-on all rely on this one test.
bool circular_method(int method) { return method == 0 || method == 2 || method == 4 || method == 10; }

// Shows the first refusal; true when there is one (nothing is computed then).
bool refused(const std::string &why) {
    if (why.empty())
        return false;
    ui::unreasonable_input(why);
    return true;
}

// An absorption coefficient the plenum's reverberant field can use.
std::string alpha_refusal(float alpha, const std::string &what) {
    return input_check::above_up_to(alpha, 0, 1, what);
}

// What no plenum can have: sizes, openings and coefficients of the method in use.
std::string plenum_refusal(int method, bool barrier) {
    using namespace input_check;
    int p = cp();
    bool circular = circular_method(method);
    std::string s = first_refusal(
        {positive(real(p, LENGTH), "The plenum length L", " m"), positive(real(p, WIDTH), "The plenum width W", " m"),
         positive(real(p, HEIGHT), "The plenum height H", " m"),
         positive(real(p, D_IN), circular ? "The inlet diameter" : "The inlet width", " m"),
         circular ? "" : positive(real(p, H_IN), "The inlet height", " m"),
         positive(real(p, D_OUT), circular ? "The outlet diameter" : "The outlet width", " m"),
         circular ? "" : positive(real(p, H_OUT), "The outlet height", " m"),
         method == 2 || method == 3 ? positive(real(p, RESISTANCE), "The real part of the wall impedance") : ""});
    if (!s.empty())
        return s;
    // The absorption coefficients are checked only where they matter: for the methods that use
    // them directly, or when a barrier is present. Other methods can run with unused coefficients
    // out of range.
    bool reverberant = method == 0 || method == 1 || method == 10 || method == 11;
    for (int i = 0; i < BANDS; ++i) {
        std::string band = " of band " + std::to_string(i + 1) + " (" + input_check::number(third_centre[i]) + " Hz)";
        if (reverberant || barrier)
            s = alpha_refusal(real(p, ALPHA[i]), "The absorption coefficient of the plenum" + band);
        if (s.empty() && barrier)
            s = alpha_refusal(real(p, ALPHA_B[i]), "The absorption coefficient of the barrier" + band);
        if (!s.empty())
            return s;
    }
    return "";
}

// Methods 2 to 5: the modal plenum program. False (message shown, nothing changed) when it
// gave no usable result.
bool program_losses(const ProgramInputs &in, float tl[BANDS]) {
    {
        // The inner block closes the file, and so flushes it, before the program is started to
        // read it.
        std::ofstream f("plenum.inp", std::ios::binary | std::ios::trunc);
        f << program_input_text(in);
    }
    // A run that writes nothing must not leave an earlier result to be read.
    std::remove("plenum.out");
    int status = launch_and_wait({"chooser"}, {}, true, plenum_time_limit_ms);
    // The timeout is tested before the general negative test so that it gets its own message
    // whatever the sign of its code.
    if (status == kLaunchTimedOut) {
        char limit[32];
        std::snprintf(limit, sizeof limit, "%g", plenum_time_limit_ms / 1000.0);
        ui::message_popup("File Warning", std::string("The plenum program functions/chooser did not finish within ") +
                                              limit + " s and was ended.");
        return false;
    }
    if (status < 0) {
        ui::message_popup("File Warning", "can't find functions/chooser,please copy and try again.");
        return false;
    }
    // The output is parsed into these buffers first and copied to the shared arrays only on
    // success, so a failed run leaves the earlier results in place. Being static, they stay off
    // the stack but also make the function non-reentrant.
    static float f[MAX_POINTS], second[MAX_POINTS], loss[MAX_POINTS];
    std::string text;
    int over = -1;
    if (status != 0 || !ducts_io::read_text("plenum.out", text) ||
        !parse_program_output(text, in.points, f, second, loss, over)) {
        ui::message_popup("File Warning", "The plenum program functions/chooser gave no result.");
        return false;
    }
    // `over` starts at -1; a parsed value of 0 or more brings a warning, but the results are still
    // used.
    if (over >= 0)
        ui::message_popup("Warning QEX", "The calculation may have an error, and the display results may not be correct.");
    std::copy(f, f + in.points, plenum_point_f);
    std::copy(second, second + in.points, plenum_point_second);
    std::copy(loss, loss + in.points, plenum_point_tl);
    band_losses(plenum_point_f, plenum_point_tl, in.points, tl);
    return true;
}

} // namespace

void room_sabine_dim(int band) { dim_band(ALPHA, band, true); }
void room_sabine_undim(int band) { dim_band(ALPHA, band, false); }
void barrier_sabine_dim(int band) { dim_band(ALPHA_B, band, true); }
void barrier_sabine_undim(int band) { dim_band(ALPHA_B, band, false); }

// Reads the panel, checks it, sets which controls are dimmed, computes the plenum loss by the
// chosen method and the barrier loss, then plots and shows their sum. It returns false when the
// input is refused or the modal program fails. The plotted curve and octave results are then
// unchanged, though some controls may already have been rewritten or dimmed.
bool plenum_barrier() {
    const int p = cp();
    int points = 200, orders_l = 4, orders_h = 5;

    float L = real(p, LENGTH), W = real(p, WIDTH), H = real(p, HEIGHT);
    // The inlet always lies in the wall y = 0 and the outlet in the wall y = W, whatever was
    // typed. The controls are written first because both points are read from them just below.
    ui::set_value(p, Y_IN, 0.0f);
    ui::set_value(p, Y_OUT, W);
    Point3 in{real(p, X_IN), real(p, Y_IN), real(p, Z_IN)};
    Point3 out{real(p, X_OUT), real(p, Y_OUT), real(p, Z_OUT)};
    BarrierInputs b;
    b.end1 = {real(p, X1), real(p, Y1), real(p, H1)};
    b.end2 = {real(p, X2), real(p, Y2), real(p, H2)};
    bool barrier = integer(p, BARRIER_ON) == 1;
    int method = integer(p, METHOD);

    // Checked before any dimming, so refused input leaves the dimming as it was.
    if (refused(plenum_refusal(method, barrier)))
        return false;

    for (int i = 0; i < BANDS; ++i) {
        dim(p, ALPHA_B[i], !barrier);
        // The plenum coefficients are needed by the barrier loss as well as by methods 0 and 1.
        // Methods 10 and 11 settle the dimming band by band further down.
        dim(p, ALPHA[i], !barrier && method != 0 && method != 1);
    }
    dim(p, INCLUDE_BARRIER, !barrier);
    // Clearing the control matters beyond its look: with_barrier is read from it later, so a
    // barrier that is switched off cannot enter the total.
    if (!barrier)
        ui::set_value(p, INCLUDE_BARRIER, 0);
    for (int c : OCT_BARRIER)
        dim(p, c, !barrier);

    // Clamped from above only; a negative coordinate stays as typed.
    auto clamp_to = [&](int control, float &v, float top) {
        if (v > top) {
            v = top;
            ui::set_value(p, control, v);
        }
    };
    // Each corrected value is also written back to its control, so the panel shows what was
    // computed: with H = 2 m, an inlet height of 2.5 m becomes 2 m in both places.
    clamp_to(X_IN, in.x, L);
    clamp_to(X_OUT, out.x, L);
    in.y = 0;
    out.y = W;
    clamp_to(H1, b.end1.z, H);
    clamp_to(H2, b.end2.z, H);
    clamp_to(Z_IN, in.z, H);
    clamp_to(Z_OUT, out.z, H);
    // Must follow the clamping, because the divisor depends on the inlet position actually used.
    int k = directivity_divisor(L, H, in.x, in.z);

    float reactance = real(p, REACTANCE), resistance = real(p, RESISTANCE);
    // The upper limit protects the result arrays, which hold MAX_POINTS entries.
    points = std::clamp(integer(p, POINTS), 1, MAX_POINTS);
    orders_l = integer(p, ORDERS_L);
    orders_h = integer(p, ORDERS_H);
    int with_plenum = integer(p, INCLUDE_PLENUM), with_barrier = integer(p, INCLUDE_BARRIER);
    method = integer(p, METHOD);
    int config = std::clamp(integer(p, CONFIG), 0, 4);

    bool modal = method == 2 || method == 3;
    for (int c : {REACTANCE, RESISTANCE, MODAL_NOTE, ORDERS_L, ORDERS_H})
        dim(p, c, !modal);
    // The number of points matters only to methods that run the modal program, and CONFIG only to
    // the tabulated methods 10 and 11.
    dim(p, POINTS, method == 0 || method == 1 || method == 10 || method == 11);
    dim(p, CONFIG, method != 10 && method != 11);

    bool circular = circular_method(method);
    dim(p, H_IN, circular);
    dim(p, H_OUT, circular);
    ducts_io::label(p, D_IN, circular ? "Dia. (m)" : "Width (m)");
    ducts_io::label(p, D_OUT, circular ? "Dia. (m)" : "Width (m)");
    // The heights stay 0 for circular ducts and are passed on as such to the modal program.
    float d_in = real(p, D_IN), d_out = real(p, D_OUT), h_in = 0, h_out = 0;
    double a_out = 0;
    float f_c = 0;
    if (circular) {
        // The outlet area in square metres: a diameter of 0.5 m gives 3.1416 * 0.25 / 4, about
        // 0.196.
        a_out = 3.141592653589793 * d_out * d_out / 4;
        f_c = cutoff_circular(ambient.c_air, d_in);
    } else {
        h_in = real(p, H_IN);
        h_out = real(p, H_OUT);
        a_out = static_cast<double>(d_out) * h_out;
        f_c = cutoff_rectangular(ambient.c_air, d_in, h_in);
    }
    ui::set_value(p, CUTOFF, f_c);
    for (int i = 0; i < BANDS; ++i) {
        b.alpha[i] = real(p, ALPHA[i]);
        b.alpha_b[i] = real(p, ALPHA_B[i]);
    }

    Geometry g = plenum_geometry(L, W, H, in, out);
    float tl[BANDS] = {};
    if (method == 0 || method == 1) {
        for (int i = 0; i < BANDS; ++i)
            tl[i] = static_cast<float>(wells_tl(a_out, g.cos_theta, k, g.distance, g.surface, b.alpha[i]));
    } else if (method == 10 || method == 11) {
        TabulatedInputs t{g, k, a_out, f_c, config};
        for (int i = 0; i < BANDS; ++i) {
            // Each band is undimmed first and dimmed again only if tabulated_tl sets `low`, so no
            // state is left over from an earlier method or run.
            room_sabine_undim(i);
            bool low = false;
            tl[i] = static_cast<float>(tabulated_tl(t, i, b.alpha[i], low));
            if (low)
                room_sabine_dim(i);
        }
    } else {
        ProgramInputs q;
        // Methods 2 to 5 become program codes 0 to 3.
        q.code = method - 2;
        q.points = points;
        q.L = L;
        q.H = H;
        q.W = W;
        // The program takes a radius for a circular duct but the full width for a rectangular one,
        // so a 0.4 m diameter is passed as 0.2 and a 0.4 m width as 0.4.
        q.in_a = circular ? d_in / 2 : d_in;
        q.in_b = h_in;
        q.out_a = circular ? d_out / 2 : d_out;
        q.out_b = h_out;
        q.x_in = in.x;
        q.z_in = in.z;
        q.x_out = out.x;
        q.z_out = out.z;
        q.rho = ambient.rho_air;
        q.c = ambient.c_air;
        q.resistance = resistance;
        q.reactance = reactance;
        q.orders_l = orders_l;
        q.orders_h = orders_h;
        // Leaving here skips the barrier, the curve and the octave values, so the panel keeps its
        // previous results.
        if (!program_losses(q, tl))
            return false;
    }

    b.L = L;
    b.W = W;
    b.H = H;
    b.in = in;
    b.out = out;
    float il[BANDS];
    // Computed even when the barrier is off. The octave barrier fields are then dimmed but still
    // filled, and with_barrier = 0 keeps the loss out of the total.
    barrier_il(b, ambient.c_air, il);

    float total[BANDS];
    for (int i = 0; i < BANDS; ++i) {
        // Either part can be left out by its switch; with both off the total is 0 in each band.
        // res_third shares the total with code outside this function.
        total[i] = 0;
        if (with_plenum == 1)
            total[i] += tl[i];
        if (with_barrier == 1)
            total[i] += il[i];
        res_third[i] = total[i];
    }
    // record_curve reads 27 values here, so `total` must hold at least that many. Its result is
    // ignored: when the history is full no curve is drawn, but the octave values are still
    // updated.
    ducts_io::record_curve(p, GRAPH, total, true);
    // The direct-and-reverberant formula holds where the inlet radiates into the plenum as a
    // source of many modes, above the inlet duct's cut-on: the bands below it are shaded.
    if ((method == 0 || method == 1) && with_plenum == 1) {
        char label[80];
        std::snprintf(label, sizeof label, "below the inlet's cut-on, %.0f Hz", f_c);
        // The huge negative left edge makes the shading start well before the first band and end
        // at the position of the cut-on frequency.
        mark_model_limit(p, GRAPH, -1e9, third_band_position(f_c, third_centre[0]), label);
    } else {
        clear_model_limit(p, GRAPH);
    }
    read_cursor();
    for (int j = 0; j < 9; ++j) {
        // The octave total adds the two octave losses instead of calling octave_loss on the summed
        // bands, so it need not equal an octave value worked out from the plotted curve. With 12
        // dB for the plenum, 5 dB for the barrier and only the plenum included, it shows 12 * 1 +
        // 5 * 0 = 12 dB.
        float o_plenum = octave_loss(tl, j), o_barrier = octave_loss(il, j);
        ui::set_value(p, OCT_PLENUM[j], o_plenum);
        ui::set_value(p, OCT_BARRIER[j], o_barrier);
        ui::set_value(p, OCT_TOTAL[j], o_plenum * with_plenum + o_barrier * with_barrier);
    }
    return true;
}

// The quick estimate on its own page. It takes distance, area, surface, absorption and angle from
// sub_panel_1 alone, so nothing from the main panel affects it. Refused input leaves the last
// estimate showing.
void plenum() {
    int q = sub_panel_1;
    using namespace input_check;
    if (refused(first_refusal({positive(real(q, E_DISTANCE), "The distance d from inlet to outlet", " m"),
                               positive(real(q, E_AREA), "The outlet area", " m2"),
                               positive(real(q, E_SURFACE), "The plenum surface S", " m2"),
                               alpha_refusal(real(q, E_ALPHA), "The mean absorption coefficient")})))
        return;
    double tl = plenum_estimate(real(q, E_DISTANCE), real(q, E_AREA), real(q, E_SURFACE), real(q, E_ALPHA),
                                real(q, E_ANGLE));
    ui::set_value(q, E_TL, static_cast<float>(tl));
}

namespace {

// The estimate runs even when plenum_barrier returns false, because the two share no inputs.
void run_plenum() {
    plenum_barrier();
    plenum(); // the estimate page follows its own inputs, open or not
}

// Recomputes only on a commit, so other events from the control cost nothing.
int Plenumbarrier(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        plenum_barrier();
    return 0;
}

int Plenum(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        plenum();
    return 0;
}

int Plenum_estimate_show(int, int, int event, void *, int, int) {
    // The page may not have been loaded, so its existence is checked before it is shown. The
    // estimate is then recomputed to match the fields on display.
    if (event == ui::EVENT_COMMIT && ui::panel_exists(sub_panel_1)) {
        ui::display_panel(sub_panel_1);
        plenum();
    }
    return 0;
}

int Plenum_estimate_close(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && ui::panel_exists(sub_panel_1))
        ui::hide_panel(sub_panel_1);
    return 0;
}

// Gives the help and information buttons a valid callback that does nothing.
int Help_nothing(int, int, int, void *, int, int) { return 0; }

} // namespace

void register_plenum_files();

void register_ducts_plenum() {
    ui::register_ctrl_callback("Plenumbarrier", Plenumbarrier);
    // The barrier switch shares the main callback because the full calculation also updates the
    // dimming that depends on it.
    ui::register_ctrl_callback("Plenum_barrier_on", Plenumbarrier);
    ui::register_ctrl_callback("Plenum", Plenum);
    ui::register_ctrl_callback("Plenum_estimate_show", Plenum_estimate_show);
    ui::register_ctrl_callback("Plenum_estimate_close", Plenum_estimate_close);
    for (const char *name : {"Help_m5_sm4_plenum", "Help_panel_plenum", "Qex_mod5_plenum_graph_table",
                             "Qex_mod5_plenum_mode", "Qex_mod5_plenum_absorption", "Qex_mod5_plenum_fre_lines",
                             "Qex_mod5_plenum_size"})
        ui::register_ctrl_callback(name, Help_nothing);
    if (CalculatorEntry *e = calculator_entry(56))
        e->run = run_plenum;
    register_plenum_files();
}

// Puts the file's shared state back to its starting values: point results to zero and the time
// limit to one minute. It does not touch the panel or the figure history.
void plenum_reset() {
    std::fill(plenum_point_f, plenum_point_f + MAX_POINTS, 0.0f);
    std::fill(plenum_point_second, plenum_point_second + MAX_POINTS, 0.0f);
    std::fill(plenum_point_tl, plenum_point_tl + MAX_POINTS, 0.0f);
    plenum_time_limit_ms = 60000;
}
