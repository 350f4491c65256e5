// The part-4 results panels: transmission loss, noise reduction and insertion loss
// curves with their octave values, ratings and figure history.
#include "app/shell/results.h"

#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <vector>

float tl_curve_f[31] = {}, tl_curve[31] = {};
float composite_tl_oct[9] = {}, composite_tl_third[27] = {};
int composite_band_mode = 1;
float encl_nr_oct[9] = {};
float bar_att_third[27] = {};
float inbar_nr_oct[9] = {};
float pipe_il_third[27] = {};
int pipe_band_mode = 1;
float dw_en12354_rw = 0;
TlModelHooks tl_models;
int tl_model_status = 0;

// The weakest band dominates the mean: losses of 10, 20 and 30 dB transmit 0.1 + 0.01 + 0.001 =
// 0.111, a mean of 0.037, which gives 14.3 dB and not the arithmetic 20 dB.
float octave_loss(float l1, float l2, float l3) {
    float sum = static_cast<float>(std::pow(10.0, -l1 / 10.0)) +
                static_cast<float>(std::pow(10.0, -l2 / 10.0)) +
                static_cast<float>(std::pow(10.0, -l3 / 10.0));
    return static_cast<float>(-10.0 * std::log10(sum / 3.0));
}

// Octave i takes bands 3i to 3i + 2, so octave 8 ends at band 26. Entry 27 of res_third and
// entries 9 and 10 of res_oct are not touched.
void third_to_octave() {
    for (int i = 0; i < 9; ++i)
        res_oct[i] = octave_loss(res_third[3 * i], res_third[3 * i + 1], res_third[3 * i + 2]);
}

namespace {

FigureHistory &H = figure_history;

// Results panel controls.
enum {
    GRAPH = 13,
    STC = 18,
    RW = 16,
    C = 15,
    CTR = 14,
    OITC = 17,
    // Calculators 1 to 3 use the 123 pair and 4 to 7 the 109 pair. Control 28 is the unit text in
    // one and the title in the other, so the pairs must not be mixed.
    TEXT_UNIT_123 = 28,
    TEXT_TITLE_123 = 30,
    TEXT_UNIT_109 = 26,
    TEXT_TITLE_109 = 28,
};
// Indexed by octave, lowest first; the control numbers do not run in band order.
constexpr int kOctBoxes[9] = {6, 7, 12, 11, 8, 5, 4, 3, 2};
// C, Ctr, OITC and the nine octave boxes. STC is not among them: walls() and composite() undim it
// themselves.
constexpr int kWallBoxes[12] = {15, 14, 17, 6, 7, 12, 11, 8, 5, 4, 3, 2};

// An unset hook is skipped, so whatever it would have computed keeps its earlier value.
void call(void (*f)()) {
    if (f)
        f();
}

// For calculators 1 and 2 any one of their models is enough; the chosen method is not looked at.
bool model_built(int calculator) {
    const TlModelHooks &m = tl_models;
    switch (calculator) {
    case 1:
        return m.partition_iso_sharp || m.partition_iso_dave || m.partition_ortho_sharp ||
               m.partition_ortho_korlat || m.partition_iso_en12354;
    case 2:
        return m.doublewall_sharp || m.doublewall_davy || m.doublewall_en12354;
    case 3:
        return m.composite_tl != nullptr;
    case 4:
        return m.enclosures_nr != nullptr;
    case 5:
        return m.barrier_zpm_fortran != nullptr;
    case 6:
        return m.inbar_nrcal != nullptr;
    case 7:
        return m.pipe_ilcal != nullptr;
    default:
        return false;
    }
}

// Runs the model of the open calculator; returns its status (0: a new result).
int run_model(int calculator, int method) {
    const TlModelHooks &m = tl_models;
    auto status = [](int (*f)()) { return f ? f() : 0; };
    switch (calculator) {
    case 1:
        switch (method) {
        case 1:
            call(m.partition_iso_sharp);
            break;
        case 2:
            call(m.partition_iso_dave);
            break;
        case 3:
            call(m.partition_ortho_sharp);
            break;
        case 4:
            call(m.partition_ortho_korlat);
            break;
        case 5:
            call(m.partition_iso_en12354);
            break;
        default:
            break;
        }
        // These models return nothing, so a refusal reaches tl_results_run() only through
        // tl_model_status.
        return 0;
    case 2:
        switch (method) {
        case 1:
            call(m.doublewall_sharp);
            break;
        case 2:
            call(m.doublewall_davy);
            break;
        case 3:
            call(m.doublewall_en12354);
            break;
        default:
            break;
        }
        return 0;
    case 3:
        call(m.composite_tl);
        return 0;
    case 4:
        return status(m.enclosures_nr);
    case 5:
        return m.barrier_zpm_fortran ? m.barrier_zpm_fortran(0) : 0;
    case 6:
        return status(m.inbar_nrcal);
    case 7:
        return status(m.pipe_ilcal);
    default:
        return 0;
    }
}

void show(int control, float v) {
    ui::set_value(result_panel, control, v);
}
// Reads the box back instead of the cur_ variables, so that a rating zeroed on the panel is also
// recorded as zero.
float shown(int control) {
    float v = 0;
    ui::get_value(result_panel, control, v);
    return v;
}
void dim(int control, int on) {
    ui::set_attr(result_panel, control, ui::Attr::Dimmed, on);
}
void text(int control, const char *t) {
    ui::set_value(result_panel, control, t);
}
void y_name(const char *t) {
    ui::set_axis_name(result_panel, GRAPH, ui::Axis::Y, t);
}

// The rating hooks return nothing: each leaves its result in the cur_ variables, which are shown
// after the call. In one-third-octave mode composite() therefore fills res_third before it calls
// this.
void rate() {
    call(tl_models.stc_calculation);
    show(STC, cur_stc);
    if (tl_models.stc_rw_calculation)
        tl_models.stc_rw_calculation(0);
    show(RW, cur_rw);
    show(C, cur_c);
    show(CTR, cur_ctr);
    call(tl_models.oitc_calculation);
    dim(OITC, 0);
    show(OITC, cur_oitc);
}

// What one run shows and records.
struct Run {
    // The curve is borrowed from arrays at file or program scope; nothing is copied or owned here.
    // Assigning {x, y, n} to a Run also puts every flag below back to false, so flags have to be
    // set after such an assignment.
    const float *x = nullptr;
    const float *y = nullptr;
    int n = 0;              // points of the curve; 0 draws none
    bool ratings = false;   // the row records the ratings shown
    bool third = false;     // the row records res_third
    bool wall_case = false; // the row records the material-list entry
    bool zero_octaves = false;
};

void record(const Run &run, bool full) {
    // With the history full the run is neither plotted nor recorded, though its ratings and octave
    // values still appear on the panel.
    if (full)
        return;
    int r = history_row();
    if (run.n > 0) {
        history_plot(result_panel, GRAPH, run.x, run.y, run.n);
    } else {
        // No curve of its own: the row holds no plot, so no cursor finds it.
        H.plot_ids[r] = 0;
        H.plot_panel[r] = 0;
        H.plot_graph[r] = 0;
    }
    if (run.ratings) {
        H.hist_stc[r] = shown(STC);
        H.hist_rw[r] = shown(RW);
        H.hist_c[r] = shown(C);
        H.hist_ctr[r] = shown(CTR);
        H.hist_oitc[r] = shown(OITC);
    }
    // The values are copied into the row because res_oct and res_third are overwritten by later
    // runs.
    for (int j = 0; j < 9; ++j)
        H.hist_oct[r][j] = run.zero_octaves ? 0.0f : res_oct[j];
    // Bands the run did not compute are cleared, never left from an earlier figure.
    for (int k = 0; k < 27; ++k)
        H.hist_third[r][k] = run.third ? res_third[k] : 0.0f;
    if (run.wall_case)
        H.hist_case[r] = sel_index;
    history_close_row();
}

void walls(int c, int method, Run &run) {
    bool en = c == 2 && method == 3;
    y_name("1/3 Octave TL (dB)");
    text(TEXT_UNIT_123, "TL (dB)");
    text(TEXT_TITLE_123, "Octave Band Transmission Loss");
    // The Sharp models bring their own x positions and point counts (29, 31 or 30). The other
    // methods are drawn from res_third at the 27 band positions. For the EN 12354 double wall
    // nothing is assigned, so n stays 0 and record() plots no curve.
    if (c == 1 && method == 1)
        run = {tl_curve_f, tl_curve, 29};
    else if (c == 1 && method == 3)
        run = {tl_curve_f, tl_curve, 31};
    else if (c == 2 && method == 1)
        run = {tl_curve_f, tl_curve, 30};
    else if (!en)
        run = {band_index_x, res_third, 27};
    // Set only now, since the assignments above would have cleared both flags.
    run.ratings = true;
    run.wall_case = true;
    if (en) {
        // The model gives the wall's Rw alone; the band curve it leaves is one leaf's.
        cur_rw = dw_en12354_rw;
        show(RW, dw_en12354_rw);
        // The zeros matter beyond the display: record() reads these boxes back into the history
        // row.
        for (int box : {STC, C, CTR, OITC}) {
            show(box, 0.0f);
            dim(box, 1);
        }
        run.zero_octaves = true;
        return;
    }
    // Undoes the dimming left by an earlier EN 12354 double-wall run.
    dim(STC, 0);
    rate();
    third_to_octave();
    run.third = true;
}

void composite(Run &run) {
    text(TEXT_UNIT_123, "TL (dB)");
    text(TEXT_TITLE_123, "Octave Band Transmission Loss");
    dim(STC, 0);
    run.ratings = true;
    // Without this control the band mode keeps its last value, which is 1 (one-third octave) after
    // a reset.
    if (ui::control_exists(calculator_panel, 203))
        ui::get_value(calculator_panel, 203, composite_band_mode);
    if (composite_band_mode == 0) {
        std::copy(composite_tl_oct, composite_tl_oct + 9, res_oct);
        y_name("Octave TL (dB)");
        // The members are set one by one because a braced assignment would clear the ratings flag
        // set above.
        run.x = oct_index_x;
        run.y = res_oct;
        run.n = 9;
        call(tl_models.stc_oct_calculation);
        show(STC, cur_stc);
        if (tl_models.stc_rw_oct_calculation)
            tl_models.stc_rw_oct_calculation(0);
        show(RW, cur_rw);
        show(C, cur_c);
        show(CTR, cur_ctr);
        call(tl_models.oitc_oct_calculation);
        // In octave mode the OITC box is dimmed and holds zero, and that zero is what the history
        // records. The third flag stays false, so the row's one-third-octave bands are cleared
        // too.
        dim(OITC, 1);
        show(OITC, 0.0f);
        return;
    }
    std::copy(composite_tl_third, composite_tl_third + 27, res_third);
    y_name("1/3 Octave TL (dB)");
    run.x = band_index_x;
    run.y = res_third;
    run.n = 27;
    rate();
    third_to_octave();
    run.third = true;
}

void losses(int c, Run &run) {
    switch (c) {
    case 4:
        std::copy(encl_nr_oct, encl_nr_oct + 9, res_oct);
        y_name("Octave NR (dB)");
        text(TEXT_UNIT_109, "NR (dB)");
        text(TEXT_TITLE_109, "Octave Band Noise Reduction");
        run = {oct_index_x, res_oct, 9};
        break;
    case 5:
        std::copy(bar_att_third, bar_att_third + 27, res_third);
        y_name("1/3 oct IL (dB)");
        text(TEXT_UNIT_109, "IL (dB)");
        text(TEXT_TITLE_109, "Octave Band Insertion Loss");
        run = {band_index_x, res_third, 27};
        // Has to follow the copy, since it reads res_third; the flag has to follow the braced
        // assignment, which resets it.
        third_to_octave();
        run.third = true;
        break;
    case 6:
        std::copy(inbar_nr_oct, inbar_nr_oct + 9, res_oct);
        y_name("Octave IL (dB)");
        text(TEXT_UNIT_109, "IL (dB)");
        text(TEXT_TITLE_109, "Octave Band Insertion Loss");
        run = {oct_index_x, res_oct, 9};
        break;
    case 7: {
        if (ui::control_exists(calculator_panel, 41))
            ui::get_value(calculator_panel, 41, pipe_band_mode);
        int mode = pipe_band_mode;
        text(TEXT_UNIT_109, "IL (dB)");
        text(TEXT_TITLE_109, "Octave Band Insertion Loss");
        if (mode == 2) {
            // The octave model starts at 125 Hz.
            res_oct[0] = res_oct[1] = 0.0f;
            y_name("Octave IL (dB)");
            run = {oct_index_x + 2, res_oct + 2, 7};
        } else {
            std::copy(pipe_il_third, pipe_il_third + 27, res_third);
            y_name("1/3 Octave IL (dB)");
            run = {band_index_x, res_third, 27};
            third_to_octave();
            run.third = true;
        }
        // Controls 6 and 7 are the boxes of octaves 0 and 1, which this mode does not compute; a
        // one-third-octave run undims them again.
        dim(6, mode == 2 ? 1 : 0);
        dim(7, mode == 2 ? 1 : 0);
        break;
    }
    default:
        break;
    }
}

// A cursor that is on follows the new curve: it moves to the point of the new curve
// nearest its own frequency, and the readouts and octave values show that point, never
// the curve that was there before the run.
void cursor_follows(int c, int plot) {
    // The number depends on the calculator: on the panels of calculators 1 to 3 control 17 is the
    // OITC box, not the cursor switch.
    int box = c <= 3 ? 22 : 17;
    int on = 0;
    if (plot <= 0 || !ui::control_exists(result_panel, box) || ui::get_value(result_panel, box, on) < 0 ||
        on != 1)
        return;
    std::vector<ui::Plot> plots;
    ui::get_plots(result_panel, GRAPH, plots);
    double x = 0, y = 0;
    ui::get_cursor(result_panel, GRAPH, 1, x, y);
    for (const ui::Plot &p : plots) {
        if (p.handle != plot || p.x.empty())
            continue;
        size_t best = 0;
        // The strict comparison keeps the earlier point on a tie: with points at 1, 2 and 3, a
        // cursor at 2.5 goes to 2.
        for (size_t i = 1; i < p.x.size(); ++i)
            if (std::fabs(p.x[i] - x) < std::fabs(p.x[best] - x))
                best = i;
        ui::snap_cursor(result_panel, GRAPH, 1, p.x[best], p.y[best]);
        read_cursor();
        return;
    }
}

} // namespace

void tl_results_run() {
    int c = cur_calculator, method = cur_sub_method;
    // Calculator 8 is left wholly to its hook; none of the model, history or cursor steps below
    // apply to it.
    if (c == 8) {
        call(shell_hooks.IIC_calculator);
        return;
    }
    if (c < 1 || c > 7 || !ui::panel_exists(result_panel))
        return;
    bool en = c == 2 && method == 3;
    // Step 1: the EN 12354 double wall keeps the boxes its set-up dimmed.
    if (c <= 3 && !en)
        for (int box : kWallBoxes)
            dim(box, 0);
    if (!model_built(c))
        return;
    // A run stopped by its inputs leaves the last figure as it stands.
    tl_model_status = 0;
    int status = run_model(c, method);
    if (status != 0 || tl_model_status != 0)
        return;
    // The history is touched only once the model has succeeded. Whether it is full is asked after
    // the replacement, so the answer fits the history as it then stands.
    history_replace_newest(result_panel, GRAPH);
    bool full = history_full();
    Run run;
    if (c <= 2)
        walls(c, method, run);
    else if (c == 3)
        composite(run);
    else
        losses(c, run);
    record(run, full);
    for (int j = 0; j < 9; ++j)
        show(kOctBoxes[j], run.zero_octaves ? 0.0f : res_oct[j]);
    // Comes after the boxes are filled, so that the loop above cannot overwrite what the cursor
    // readout shows. A run without a curve is left out because last_plot would not be its own.
    if (!full && run.n > 0)
        cursor_follows(c, H.last_plot);
}

// The hooks are cleared along with the data, so the modules must set them again before a run can
// draw anything.
void results_reset() {
    std::fill(std::begin(tl_curve_f), std::end(tl_curve_f), 0.0f);
    std::fill(std::begin(tl_curve), std::end(tl_curve), 0.0f);
    std::fill(std::begin(composite_tl_oct), std::end(composite_tl_oct), 0.0f);
    std::fill(std::begin(composite_tl_third), std::end(composite_tl_third), 0.0f);
    composite_band_mode = 1;
    std::fill(std::begin(encl_nr_oct), std::end(encl_nr_oct), 0.0f);
    std::fill(std::begin(bar_att_third), std::end(bar_att_third), 0.0f);
    std::fill(std::begin(inbar_nr_oct), std::end(inbar_nr_oct), 0.0f);
    std::fill(std::begin(pipe_il_third), std::end(pipe_il_third), 0.0f);
    pipe_band_mode = 1;
    dw_en12354_rw = 0;
    tl_models = TlModelHooks{};
    tl_model_status = 0;
}
