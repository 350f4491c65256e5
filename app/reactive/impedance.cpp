// Calculator 51, "Impedance - ": the acoustic impedance of one muffler element (panel 92
// in `calculator_panel`, element panels 98 to 102 in `sub_panel_1` to `sub_panel_5`,
// the plate's absorption graph 79 in `sub_panel_6`, the equivalent-radius popup 27 in
// `extra_panel` and the narrow-band graph 133 in `zoom_panel`).
#include "app/reactive/impedance.h"

#include "app/reactive/core/impedance_core.h"
#include "app/reactive/core/refusals.h"
#include "app/reactive/reactive_common.h"
#include "app/rooms/porous_air.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/model_limit.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cstdio>
#include <memory>

using namespace reactive;

Gas gas_props;
ZArrays& z_result() {
    static std::unique_ptr<ZArrays> z = std::make_unique<ZArrays>();
    return *z;
}
float zoom_curve[kNarrowPoints] = {};
int zoom_plot = 0, plate_alpha_plot = 0;
int tube_is_circular = 1, qtube_select = 2, volume_mode = 1, helm_select = 2;
float helm_q = 0;
PlateOut plate_result;

namespace {

// Panel 92.
enum {
    M_MODEL_LIMIT = 14, M_RHO = 15, M_GRAPH = 19, M_FLOW = 25, M_C = 26, M_GAMMA = 27, M_MU = 28,
    M_ELEMENT = 30, M_QUANTITY = 31,
};
constexpr int kOctaveBoxes[9] = {13, 12, 9, 8, 7, 6, 5, 4, 3};
// Zoom panel 133.
enum { Z_GRAPH = 8, Z_HIGH = 3, Z_LOW = 4 };
// Panel 79.
enum { A_GRAPH = 9 };

int p92() { return calculator_panel; }

void read_zoom_axis(ZArrays& z) { narrow_axis(read_f(zoom_panel, Z_LOW), read_f(zoom_panel, Z_HIGH), z); }

// Whether the element computed last refused its inputs (and so computed nothing).
bool element_refused = false;
// While set, a refusal is kept quiet: Run computes the elements that are not on show where
// their inputs allow it, and only the element on show tells the user why it does not.
bool quiet_refusals = false;
// While set, an element only checks its inputs (and says why it refuses them): Run asks the
// element on show first, so that a refusal leaves every result as it was.
bool checking_only = false;

// Shows the first refusal of an element's inputs; true when there is one, or when the
// element is only being checked (it computes nothing then either).
bool refuse(const std::string& why) {
    element_refused = !why.empty();
    if (element_refused && !quiet_refusals) ui::unreasonable_input(why);
    return element_refused || checking_only;
}

void show_spot(int panel, int abs_c, int re_c, int im_c) {
    const ZArrays& z = z_result();
    show(panel, abs_c, z.spot_abs);
    show(panel, re_c, z.spot_re);
    show(panel, im_c, z.spot_im);
}

}  // namespace

void get_gas_properties() {
    int p = p92();
    gas_props.mu = read_f(p, M_MU) * 1e-6f;
    gas_props.flow_speed = read_f(p, M_FLOW);
    gas_props.gamma = read_f(p, M_GAMMA);
    gas_props.c = read_f(p, M_C);
    gas_props.rho = read_f(p, M_RHO);
}

// ---- tube ----------------------------------------------------------------------------------

namespace {
enum {
    T_OUT_IM = 10, T_EDGE = 11, T_OUT_RE = 12, T_AR = 13, T_AREA = 14, T_DIAM = 15, T_LENGTH = 16,
    T_NONCIRC = 17, T_CIRC = 18, T_E2_BAFFLE = 19, T_E1_BAFFLE = 20, T_E2_TUBE = 21, T_E1_TUBE = 22,
    T_PERIM = 9, T_DB1 = 8, T_DB2 = 7, T_D1 = 6, T_D2 = 5, T_SPOT = 4, T_LEFF = 3, T_OUT_ABS = 2,
};

// The tube ends' switches and the inputs that apply.
bool tube_end_state(int p, int tube_c, int baffle_c, int D_c, int Db_c, bool& baffle) {
    bool into_tube = read_i(p, tube_c) == 1;
    dim(p, baffle_c, into_tube);
    dim(p, D_c, !into_tube);
    baffle = read_i(p, baffle_c) == 1;
    dim(p, Db_c, into_tube || !baffle);
    return into_tube;
}
}  // namespace

void tube_section_state(int p, bool circular) {
    ui::set_value(p, T_CIRC, circular ? 1 : 0);
    ui::set_value(p, T_NONCIRC, circular ? 0 : 1);
    dim(p, T_DIAM, !circular);
    dim_all(p, {T_AREA, T_PERIM, T_AR}, circular);
}

void tube_z() {
    get_gas_properties();
    int p = sub_panel_1;
    TubeIn in;
    tube_is_circular = read_i(p, T_CIRC) == 1 ? 1 : 0;
    in.circular = tube_is_circular == 1;
    in.L = read_f(p, T_LENGTH);
    in.h0 = read_f(p, T_EDGE);
    in.d = read_f(p, T_DIAM);
    in.S = read_f(p, T_AREA);
    in.P = read_f(p, T_PERIM);
    in.AR = read_f(p, T_AR);
    in.spot = read_f(p, T_SPOT);
    in.end1_tube = tube_end_state(p, T_E1_TUBE, T_E1_BAFFLE, T_D1, T_DB1, in.end1_baffle);
    in.end2_tube = tube_end_state(p, T_E2_TUBE, T_E2_BAFFLE, T_D2, T_DB2, in.end2_baffle);
    in.D1 = read_f(p, T_D1);
    in.Db1 = read_f(p, T_DB1);
    in.D2 = read_f(p, T_D2);
    in.Db2 = read_f(p, T_DB2);
    if (refuse(input_check::first_refusal({gas_refusal(gas_props), tube_refusal(in)}))) return;
    ZArrays& z = z_result();
    read_zoom_axis(z);
    TubeOut out;
    Messages m;
    reactive::tube_z(gas_props, in, z, out, m);
    show_messages(m);
    show(p92(), M_MODEL_LIMIT, out.f_lim);
    show(p, T_LEFF, out.L_eff);
    show_spot(p, T_OUT_ABS, T_OUT_RE, T_OUT_IM);
    if (debug_print == 1) {
        char line[128];
        std::snprintf(line, sizeof line, "eq (9.19) [] term1=%f\tterm2=%f\n", out.t1, out.t2);
        ui::stdout_print(line);
    }
}

// ---- quarter-wave tube ------------------------------------------------------------------------

namespace {
enum {
    Q_IM = 2, Q_LEFF = 3, Q_RE = 4, Q_ABS = 5, Q_QW = 6, Q_QRES = 7, Q_DUCT_D = 8, Q_BAFFLE_D = 9, Q_EDGE = 10,
    Q_F0 = 11, Q_LENGTH = 12, Q_DIAM = 13, Q_DUCT = 14, Q_DISTRIBUTED = 15, Q_QON = 16, Q_SEL_F0 = 17,
    Q_BAFFLE = 18, Q_SPOT = 19, Q_SEL_L = 20, Q_MARK_F0 = 28, Q_MARK_L = 29,
};
}  // namespace

void qtube_mode_state(int p, int select) {
    ui::set_value(p, Q_SEL_L, select == 1 ? 1 : 0);
    ui::set_value(p, Q_SEL_F0, select == 1 ? 0 : 1);
    highlight(p, Q_MARK_L, select == 1);
    highlight(p, Q_MARK_F0, select != 1);
}

void qtube_z() {
    get_gas_properties();
    int p = sub_panel_2;
    QtubeIn in;
    in.d = read_f(p, Q_DIAM);
    in.L = read_f(p, Q_LENGTH);
    in.f0 = read_f(p, Q_F0);
    in.h0 = read_f(p, Q_EDGE);
    in.Db = read_f(p, Q_BAFFLE_D);
    in.Dd = read_f(p, Q_DUCT_D);
    in.spot = read_f(p, Q_SPOT);
    in.Qw = read_f(p, Q_QW);
    in.distributed = read_i(p, Q_DISTRIBUTED) == 1;
    qtube_select = read_i(p, Q_SEL_L) == 1 ? 1 : 2;
    in.select = qtube_select;
    in.baffle = read_i(p, Q_BAFFLE) == 1;
    ui::set_value(p, Q_DUCT, in.baffle ? 0 : 1);
    ui::set_value(p, Q_BAFFLE, in.baffle ? 1 : 0);
    dim(p, Q_BAFFLE_D, !in.baffle);
    dim(p, Q_DUCT_D, in.baffle);
    in.q_on = read_i(p, Q_QON) == 1;
    dim(p, Q_QW, !in.q_on);
    if (refuse(input_check::first_refusal({gas_refusal(gas_props), qtube_refusal(in)}))) return;
    ZArrays& z = z_result();
    read_zoom_axis(z);
    QtubeOut out;
    Messages m;
    reactive::qtube_z(gas_props, in, z, out, m);
    show_messages(m);
    show(p92(), M_MODEL_LIMIT, out.f_lim);
    qtube_mode_state(p, qtube_select);
    show(p, Q_LEFF, out.L_eff);
    if (qtube_select == 1)
        show(p, Q_LENGTH, out.L);
    else
        show(p, Q_F0, out.f0);
    show_spot(p, Q_ABS, Q_RE, Q_IM);
    show(p, Q_QRES, z.q_res);
}

// ---- volume ---------------------------------------------------------------------------------

namespace {
enum {
    V_IM = 2, V_SPOT = 3, V_RE = 4, V_DIAM = 5, V_QW = 6, V_FR = 7, V_QRES = 8, V_ABS = 9, V_H2 = 10, V_D2 = 11,
    V_D1 = 12, V_H1 = 13, V_EDGE = 14, V_QON = 15, V_DUCT_D = 16, V_BAFFLE_D = 17, V_LENGTH = 18, V_DUCT = 19,
    V_VOLUME = 20, V_BAFFLE = 21, V_LEFF = 22, V_LENGTH_MODE = 23, V_DIRECT = 24,
};
}  // namespace

void volume_z() {
    get_gas_properties();
    int p = sub_panel_3;
    VolumeIn in;
    in.spot = read_f(p, V_SPOT);
    volume_mode = read_i(p, V_DIRECT) == 1 ? 1 : 0;
    in.direct = volume_mode == 1;
    ui::set_value(p, V_DIRECT, in.direct ? 1 : 0);
    ui::set_value(p, V_LENGTH_MODE, in.direct ? 0 : 1);
    dim_all(p, {V_VOLUME, V_H1, V_D1, V_H2, V_D2}, !in.direct);
    dim_all(p, {V_LENGTH, V_DIAM, V_BAFFLE_D, V_FR, V_EDGE, V_LEFF, V_DUCT, V_BAFFLE, V_DUCT_D, V_QON, V_QRES},
            in.direct);
    in.V = read_f(p, V_VOLUME);
    in.d1 = read_f(p, V_D1);
    in.h1 = read_f(p, V_H1);
    in.d2 = read_f(p, V_D2);
    in.h2 = read_f(p, V_H2);
    if (!in.direct) {
        in.baffle = read_i(p, V_BAFFLE) == 1;
        ui::set_value(p, V_DUCT, in.baffle ? 0 : 1);
        ui::set_value(p, V_BAFFLE, in.baffle ? 1 : 0);
        dim(p, V_BAFFLE_D, !in.baffle);
        dim(p, V_DUCT_D, in.baffle);
    }
    in.Lv = read_f(p, V_LENGTH);
    in.D = read_f(p, V_DIAM);
    in.Db = read_f(p, V_BAFFLE_D);
    in.Dd = read_f(p, V_DUCT_D);
    in.h0 = read_f(p, V_EDGE);
    in.q_on = read_i(p, V_QON) == 1;
    dim(p, V_QW, !in.q_on);
    in.q_on = in.q_on && !in.direct;
    in.Qw = read_f(p, V_QW);
    if (refuse(input_check::first_refusal({gas_refusal(gas_props), volume_refusal(in)}))) return;
    ZArrays& z = z_result();
    read_zoom_axis(z);
    VolumeOut out;
    Messages m;
    reactive::volume_z(gas_props, in, z, out, m);
    show_messages(m);
    if (!in.direct) {
        show(p, V_LEFF, out.L_eff);
        show(p, V_FR, out.f_r);
        show(p, V_QRES, z.q_res);
    }
    show(p92(), M_MODEL_LIMIT, out.f_lim);
    show_spot(p, V_ABS, V_RE, V_IM);
}

// ---- Helmholtz resonator -------------------------------------------------------------------

namespace {
enum {
    H_IM = 2, H_RE = 3, H_ABS = 4, H_LEFF = 5, H_QW = 6, H_QRES = 7, H_DUCT_D = 8, H_BAFFLE_D = 9, H_SPOT = 10,
    H_CAV_D = 11, H_CAV_L = 12, H_EDGE = 13, H_PERIM = 14, H_AREA = 15, H_F0 = 16, H_VOLUME = 17, H_NECK_D = 18,
    H_NECK_L = 19, H_SEL_D = 20, H_QON = 21, H_DUCT = 22, H_BAFFLE = 23, H_SEL_L = 24, H_SEL_F0 = 25, H_SEL_V = 26,
    H_NECK_CIRC = 27, H_DISTRIBUTED = 28, H_MODEL = 29, H_CAV_CIRC = 30,
    H_MARK_AREA = 39, H_MARK_PERIM = 40, H_MARK_V = 41, H_MARK_F0 = 42, H_MARK_L = 43, H_MARK_D = 44,
    H_PIC_RECT = 47, H_PIC_CIRC = 48,
};
constexpr int kHelmRadios[4] = {H_SEL_V, H_SEL_F0, H_SEL_L, H_SEL_D};
constexpr int kHelmMarks[4] = {H_MARK_V, H_MARK_F0, H_MARK_L, H_MARK_D};
}  // namespace

void helmholtz_select_state(int p, int select) {
    for (int i = 0; i < 4; ++i) {
        ui::set_value(p, kHelmRadios[i], select == i + 1 ? 1 : 0);
        highlight(p, kHelmMarks[i], select == i + 1);
    }
}

int helmholtz_radio_select(int p, int current) {
    int s = current;
    for (int i = 0; i < 4; ++i)
        if (read_i(p, kHelmRadios[i]) == 1) s = i + 1;
    return s;
}

void helmholtz_z() {
    get_gas_properties();
    int p = sub_panel_4;
    helm_select = helmholtz_radio_select(p, helm_select);
    HelmIn in;
    in.select = helm_select;
    in.neck_circular = read_i(p, H_NECK_CIRC) == 1;
    in.dn = read_f(p, H_NECK_D);
    in.Sn = read_f(p, H_AREA);
    in.Pn = read_f(p, H_PERIM);
    in.Ln = read_f(p, H_NECK_L);
    in.f0 = read_f(p, H_F0);
    in.V = read_f(p, H_VOLUME);
    in.h0 = read_f(p, H_EDGE);
    in.Db = read_f(p, H_BAFFLE_D);
    in.Dd = read_f(p, H_DUCT_D);
    in.Dc = read_f(p, H_CAV_D);
    in.cavity_circular = read_i(p, H_CAV_CIRC) == 1;
    in.model = read_i(p, H_MODEL);
    in.distributed = read_i(p, H_DISTRIBUTED) == 1;
    in.spot = read_f(p, H_SPOT);
    in.q_on = read_i(p, H_QON) == 1;
    in.Qw = read_f(p, H_QW);
    in.popup_A = read_f(extra_panel, 6);
    in.popup_q = read_f(extra_panel, 5);
    in.baffle = read_i(p, H_BAFFLE) == 1;
    ui::set_value(p, H_BAFFLE, in.baffle ? 1 : 0);
    ui::set_value(p, H_DUCT, in.baffle ? 0 : 1);
    dim(p, H_BAFFLE_D, !in.baffle);
    dim(p, H_DUCT_D, in.baffle);
    dim(p, H_QW, !in.q_on);
    ui::set_attr(p, H_PIC_CIRC, ui::Attr::Visible, in.cavity_circular ? 1 : 0);
    ui::set_attr(p, H_PIC_RECT, ui::Attr::Visible, in.cavity_circular ? 0 : 1);
    if (refuse(input_check::first_refusal({gas_refusal(gas_props), helmholtz_refusal(in)}))) return;
    ZArrays& z = z_result();
    read_zoom_axis(z);
    HelmOut out;
    Messages m;
    reactive::helmholtz_z(gas_props, in, z, out, m);
    show_messages(m);
    helm_select = out.select;
    helmholtz_select_state(p, helm_select);
    if (out.Db != in.Db) show(p, H_BAFFLE_D, out.Db);
    // Which of diameter or area and perimeter was derived from the other.
    if (out.neck_circular) {
        ui::set_value(p, H_NECK_CIRC, 1);
        show(p, H_NECK_D, out.dn);
        show(p, H_AREA, out.Sn);
        show(p, H_PERIM, out.Pn);
        highlight(p, H_MARK_AREA, true);
        highlight(p, H_MARK_PERIM, true);
        highlight(p, H_MARK_D, helm_select == 4);
    } else {
        show(p, H_NECK_D, out.dn);
        highlight(p, H_MARK_AREA, false);
        highlight(p, H_MARK_PERIM, false);
        highlight(p, H_MARK_D, true);
    }
    show(p, H_CAV_L, out.Lc);
    show(p92(), M_MODEL_LIMIT, out.f_lim);
    switch (helm_select) {
    case 1: show(p, H_VOLUME, out.V); break;
    case 2: show(p, H_F0, out.f0); break;
    case 3: show(p, H_NECK_L, out.Ln); break;
    default: break;
    }
    show(p, H_LEFF, out.L_eff);
    show_spot(p, H_ABS, H_RE, H_IM);
    helm_q = z.q_res;
    show(p, H_QRES, helm_q);
}

// ---- perforated plate ----------------------------------------------------------------------

namespace {
enum {
    P_DEPTH = 3, P_ABS = 4, P_LEFF = 5, P_DENSITY = 6, P_SPACING = 7, P_HOLES = 8, P_PERIM = 9, P_DIVISOR = 10,
    P_HOLE_D = 11, P_THICK = 12, P_AR = 13, P_AREA = 14, P_OPEN = 15, P_SPOT = 16, P_NONCIRC = 17, P_IM = 18,
    P_RE = 19, P_PATTERN = 20, P_CIRC = 21, P_CAVITY = 22, P_ALPHA = 24,
};
}  // namespace

void plate_hole_state(int p, bool circular) {
    ui::set_value(p, P_CIRC, circular ? 1 : 0);
    ui::set_value(p, P_NONCIRC, circular ? 0 : 1);
    dim_all(p, {P_AREA, P_PERIM, P_AR}, circular);
    dim(p, P_HOLE_D, !circular);
}

void plate_z() {
    get_gas_properties();
    int p = sub_panel_5;
    PlateIn in;
    in.circular = read_i(p, P_CIRC) == 1;
    plate_hole_state(p, in.circular);
    in.d_mm = read_f(p, P_HOLE_D);
    in.S = read_f(p, P_AREA);
    in.P = read_f(p, P_PERIM);
    in.AR = read_f(p, P_AR);
    in.square = read_i(p, P_PATTERN) == 1;
    in.open_pct = read_f(p, P_OPEN);
    in.t_mm = read_f(p, P_THICK);
    in.density = read_f(p, P_DENSITY);
    in.cavity = read_i(p, P_CAVITY) == 1;
    in.D = read_f(p, P_DEPTH);
    in.divisor = read_f(p, P_DIVISOR);
    in.spot = read_f(p, P_SPOT);
    if (refuse(input_check::first_refusal({gas_refusal(gas_props), plate_refusal(in)}))) return;
    ZArrays& z = z_result();
    read_zoom_axis(z);
    Messages m;
    reactive::plate_z(gas_props, in, ambient.gamma_air, ambient.rho_c, ambient_porous_air(), z, plate_result, m);
    const PlateOut& out = plate_result;
    show_messages(m);
    if (!in.circular) show(p, P_HOLE_D, out.d_mm);
    show(p92(), M_MODEL_LIMIT, out.f_lim);
    show(p, P_HOLES, out.holes);
    show(p, P_SPACING, out.spacing_mm);
    show(p, P_LEFF, out.L_eff);
    show_spot(p, P_ABS, P_RE, P_IM);
    show(p, P_ALPHA, out.alpha_spot);
    // Connected points with markers, as the band curves; not part of the figure history.
    replace_plot(sub_panel_6, A_GRAPH, plate_alpha_plot, band_index_x, out.alpha_third, 27, ui::PlotStyle::LineScatter);
}

// ---- the frame -------------------------------------------------------------------------------

void display_za() {
    int p = p92();
    int element = read_i(p, M_ELEMENT);
    int quantity = read_i(p, M_QUANTITY);
    if (element < 0 || element > 4) element = 0;
    const int panels[5] = {sub_panel_1, sub_panel_2, sub_panel_3, sub_panel_4, sub_panel_5};
    for (int i = 0; i < 5; ++i)
        if (i != element) ui::hide_panel(panels[i]);
    ui::display_panel(panels[element]);
    switch (element) {
    case 1: qtube_z(); break;
    case 2: volume_z(); break;
    case 3: helmholtz_z(); break;
    case 4: plate_z(); break;
    default: tube_z(); break;
    }
    // Nothing was computed: the curves and readouts of the last computation stay.
    if (element_refused) return;
    const ZArrays& z = z_result();
    const float *third = nullptr, *narrow = nullptr;
    switch (quantity) {
    case 0: third = z.abs_third, narrow = z.abs_narrow; break;
    case 1: third = z.re_third, narrow = z.re_narrow; break;
    case 2: third = z.im_third, narrow = z.im_narrow; break;
    default: break;
    }
    if (third) {
        for (int i = 0; i < 27; ++i) res_third[i] = third[i];
        for (int j = 0; j < kNarrowPoints; ++j) zoom_curve[j] = narrow[j];
    }
    const char* axis = element == 4 ? "Plate impedance / divisor" : "Impedance (Pa·s/m³)";
    ui::set_axis_name(p, M_GRAPH, ui::Axis::Y, axis);
    ui::set_axis_name(zoom_panel, Z_GRAPH, ui::Axis::Y, axis);
    record_third_curve(p, M_GRAPH, res_third);
    replace_plot(zoom_panel, Z_GRAPH, zoom_plot, z.freq, zoom_curve, kNarrowPoints, ui::PlotStyle::Line);
    // Both graphs shade what lies above the element model's upper frequency limit.
    const double f_lim = read_f(p, M_MODEL_LIMIT);
    const std::string label = limit_label(f_lim);
    mark_model_limit(p, M_GRAPH, third_band_position(f_lim, third_centre[0]), 1e9, label);
    mark_model_limit(zoom_panel, Z_GRAPH, f_lim, 1e30, label);
    history_close_row();
    read_cursor();
    for (int j = 0; j < 9; ++j) show(p, kOctaveBoxes[j], res_third[3 * j + 1]);
}

// ---- callbacks -------------------------------------------------------------------------------

namespace {

using Compute = void (*)();
template <Compute F> int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) F();
    return 0;
}

int Tube_circular(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    tube_is_circular = 1;
    tube_section_state(panel, true);
    tube_z();
    return 0;
}
int Tube_non_circular(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    tube_is_circular = 0;
    tube_section_state(panel, false);
    tube_z();
    return 0;
}
template <int Select> int Qtube_sel(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    qtube_select = Select;
    qtube_mode_state(panel, Select);
    qtube_z();
    return 0;
}
template <bool Baffle> int Qtube_opening(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, Q_DUCT, Baffle ? 0 : 1);
    ui::set_value(panel, Q_BAFFLE, Baffle ? 1 : 0);
    qtube_z();
    return 0;
}
template <bool Baffle> int Volume_opening(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, V_DUCT, Baffle ? 0 : 1);
    ui::set_value(panel, V_BAFFLE, Baffle ? 1 : 0);
    volume_z();
    return 0;
}
int Volume_input(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    // The direct-volume switch carries the choice; its partner shows the opposite.
    volume_mode = read_i(panel, V_DIRECT) == 1 ? 1 : 0;
    ui::set_value(panel, V_LENGTH_MODE, volume_mode == 1 ? 0 : 1);
    volume_z();
    return 0;
}
int Volume_input_not(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    volume_mode = 0;
    ui::set_value(panel, V_DIRECT, 0);
    ui::set_value(panel, V_LENGTH_MODE, 1);
    volume_z();
    return 0;
}
template <bool Baffle> int Helmholtz_outer(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, H_BAFFLE, Baffle ? 1 : 0);
    ui::set_value(panel, H_DUCT, Baffle ? 0 : 1);
    helmholtz_z();
    return 0;
}
template <int Select> int Helmholtz_sel(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    helm_select = Select;
    helmholtz_select_state(panel, Select);
    helmholtz_z();
    return 0;
}
int Helmholtz_B2(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    if (read_i(panel, H_CAV_CIRC) == 0) {
        ui::display_panel(extra_panel);
        show(panel, H_CAV_D, 2.0f * popup_equivalent_radius(extra_panel));
    }
    helmholtz_z();
    return 0;
}
template <bool Circular> int Plate_holes(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::set_value(panel, P_CIRC, Circular ? 1 : 0);
    ui::set_value(panel, P_NONCIRC, Circular ? 0 : 1);
    plate_z();
    return 0;
}
int Octave_plot_MPABORB(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) ui::display_panel(sub_panel_6);
    return 0;
}
int Radius_calculation_Reactive_Z(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    int e = extra_panel;
    ui::display_panel(e);
    float r = read_f(sub_panel_4, H_CAV_D) / 2.0f;
    show(e, 4, r);
    float F = popup_radius_factor(read_f(e, 5));
    show(e, 3, F);
    show(e, 6, kPi * (r / F) * (r / F));
    return 0;
}

void run_impedance() {
    // Every element's page shows the results of its own inputs, the pages out of sight
    // without their messages or refusals; the element in sight is computed last, by
    // display_za, and only it tells the user why it does not compute.
    int shown = read_i(p92(), M_ELEMENT);
    if (shown < 0 || shown > 4) shown = 0;
    void (*const element_z[5])() = {tube_z, qtube_z, volume_z, helmholtz_z, plate_z};
    checking_only = true;
    element_z[shown]();
    checking_only = false;
    if (element_refused) return;
    messages_muted = true;
    quiet_refusals = true;
    if (shown != 0) tube_z();
    if (shown != 2) volume_z();
    if (shown != 3) helmholtz_z();
    if (shown != 1) qtube_z();
    if (shown != 4) plate_z();
    quiet_refusals = false;
    messages_muted = false;
    display_za();
    popup_equivalent_radius(extra_panel);
}

}  // namespace

void register_reactive_impedance() {
    struct Named {
        const char* name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Gas_viscosity", on_commit<display_za>},
        {"Display_Za", on_commit<display_za>},
        {"Octave_plot_MPABORB", Octave_plot_MPABORB},
        {"Radius_calculation_Reactive_Z", Radius_calculation_Reactive_Z},
        {"Tube", on_commit<tube_z>},
        {"Tube_circular", Tube_circular},
        {"Tube_non_circular", Tube_non_circular},
        {"Qtube", on_commit<qtube_z>},
        {"Qtube_sel_l", Qtube_sel<1>},
        {"Qtube_sel_f0", Qtube_sel<2>},
        {"Qtube_sel_d", Qtube_opening<false>},
        {"Qtube_sel_b", Qtube_opening<true>},
        {"Volume_z", on_commit<volume_z>},
        {"Volume_sel_b", Volume_opening<true>},
        {"Volume_sel_d", Volume_opening<false>},
        {"Volume_input", Volume_input},
        {"Volume_input_not", Volume_input_not},
        {"Helmholtz", on_commit<helmholtz_z>},
        {"Helmholtz_sel_b", Helmholtz_outer<true>},
        {"Helmholtz_sel_duct_d", Helmholtz_outer<false>},
        {"Helmholtz_sel_v", Helmholtz_sel<1>},
        {"Helmholtz_sel_f0", Helmholtz_sel<2>},
        {"Helmholtz_sel_L", Helmholtz_sel<3>},
        {"Helmholtz_sel_d", Helmholtz_sel<4>},
        {"Helmholtz_B2", Helmholtz_B2},
        {"Plate_z", on_commit<plate_z>},
        {"Plate_circular", Plate_holes<true>},
        {"Plate_non_circular", Plate_holes<false>},
    };
    for (const Named& c : callbacks) ui::register_ctrl_callback(c.name, c.fn);
    for (const char* n : {"Help_m5_sm1_over", "Help_m5_sm1_ori", "Help_m5_sm1_expan", "Help_m5_sm1_helm",
                          "Help_m5_sm1_perf", "Help_m5_sm1_quar"})
        ui::register_ctrl_callback(n, help_nothing);
    register_reactive_common();
    if (CalculatorEntry* e = calculator_entry(51)) e->run = run_impedance;
}
