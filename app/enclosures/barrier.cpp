// Calculator 5, "Outdoor Barrier - ": the barrier panel 12, the exchange with the barrier
// program and the path sums, shared with the propagation calculators 22, 81 and 83.
#include "app/enclosures/barrier.h"

#include "app/enclosures/barrier_panel.h"
#include "app/enclosures/ground_reflection.h"
#include "app/enclosures/panel_values.h"
#include "app/shell/core/bands.h"
#include "app/shell/launch.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "solvers/barrier/barrier.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

using namespace barrier_panel_ctrl;
using namespace barrier_core;

BarrierRun barrier_run;

namespace {

const char *const kInputFile = "barrier.inp";
const char *const kOutputFile = "barrier.out";
// The program's one line saying why it refused its input.
const char *const kReasonFile = "barrier.err";

// Calculator 22's propagation panel (calculator_panel) and its sub-panel 3.
enum {
    P22_REF_HEIGHT = 13,
    P22_WIND = 14,
    P22_TEMP_GRADIENT = 15,
    P22_RECEIVER_GROUND = 23,
    P22_RECEIVER_Z = 24,
    P22_RECEIVER_Y = 25,
    P22_RECEIVER_X = 26,
    P22_SOURCE_GROUND = 27,
    P22_SOURCE_Z = 28,
    P22_SOURCE_Y = 29,
    P22_SOURCE_X = 30,
    P22_ROUGHNESS = 32,
    P22_EXPONENT = 37,
    P22_PROFILE_CLASS = 185,
    P22_METHOD = 186,
    SUB3_EXPONENT = 66,
};

float real(int control) {
    return encl_values::real(barrier_panel, control);
}

int integer(int control) {
    return encl_values::integer(barrier_panel, control);
}

void show(int control, float v) {
    ui::set_value(barrier_panel, control, v);
}

void dim(int control, bool on) {
    ui::set_attr(barrier_panel, control, ui::Attr::Dimmed, on ? 1 : 0);
}

void dim_all(std::initializer_list<int> controls, bool on) {
    for (int c : controls)
        dim(c, on);
}

// The model of ctrl 30: ray code for the program and calculator 22's method value.
struct ModelCodes {
    int model, ray_code, propagation;
};
constexpr ModelCodes kModels[6] = {{1, 3, 2}, {2, 0, 3}, {50, 2, 40}, {51, 1, 41}, {3, 0, 0}, {4, 0, 1}};

const ModelCodes *model_codes(int model) {
    for (const ModelCodes &m : kModels)
        if (m.model == model)
            return &m;
    return nullptr;
}

bool flat_model(int model) {
    return model == 2 || model == 3 || model == 4;
}

bool no_ground_model(int model) {
    return model == 3 || model == 4;
}

void read_point(int point, int x, int y, int z, int ground) {
    float *p = barrier_run.bar_points[point];
    p[0] = real(x);
    p[1] = real(y);
    p[2] = real(z);
    p[3] = real(ground);
}

// A source or receiver standing on its ground is allowed there; the program needs it just
// above, so its ground drops 1 cm below for the program (the field keeps what was typed).
// The propagation calculators, which read panel 12 for their own paths, keep their warning
// and the lowered ground field.
void keep_above_ground(int point, int ground_control, const char *text) {
    float *p = barrier_run.bar_points[point];
    if (p[2] > p[3])
        return;
    p[3] = p[2] - 0.01f;
    if (cur_calculator == 5)
        return;
    ui::message_popup("Warning", text);
    show(ground_control, p[3]);
}

// A source or receiver on the wrong side of a barrier.
constexpr const char *kSourceBeyond =
    "x-coordinate of source must be less than x coordinate of receiver and barrier B1 and B3";
constexpr const char *kReceiverBeyond =
    "x-coordinate of receiver must be greater than x coordinate of source and barrier B1 and B3";

// The propagation calculators are told and go on: a source and a receiver on one side of
// the barrier line are a path without a barrier there.
void coordinate_order() {
    const float(&pt)[6][4] = barrier_run.bar_points;
    if (pt[0][0] > pt[2][0] || pt[0][0] > pt[4][0])
        ui::message_popup("Error", kSourceBeyond);
    if (pt[1][0] < pt[2][0] || pt[1][0] < pt[4][0])
        ui::message_popup("Error", kReceiverBeyond);
}

// The geometry calculator 5 cannot compute a barrier for, from the fields as typed; "" when
// there is none. A point below its ground, and a source or receiver on the wrong side of a
// barrier, are refused before anything is read into the run or written to the panel.
std::string geometry_refusal() {
    if (real(S_Z) < real(S_GROUND))
        return "The z coordinate of the source must be greater than the z-coordinate of the ground beneath it";
    if (real(R_Z) < real(R_GROUND))
        return "The z coordinate of the receiver must be greater than the z-coordinate of the ground beneath it";
    float b1 = real(B1_X), b3 = integer(BARRIER_TYPE) == 1 ? b1 : real(B3_X);
    if (real(S_X) > b1 || real(S_X) > b3)
        return kSourceBeyond;
    if (real(R_X) < b1 || real(R_X) < b3)
        return kReceiverBeyond;
    return "";
}

void profile_class() {
    BarrierRun &b = barrier_run;
    b.ground_surface = std::clamp(b.ground_surface, 0, 15);
    if (b.ground_surface == 15) {
        ui::set_attr(barrier_panel, EXPONENT, ui::Attr::CtrlMode, 1);
        // The first read after switching to the user class shows the stored value.
        if (b.bar_ground_flags[1] == 1)
            ground_table[15] = real(EXPONENT);
        b.bar_ground_flags[1] = 1;
    } else {
        ui::set_attr(barrier_panel, EXPONENT, ui::Attr::CtrlMode, 0);
        b.bar_ground_flags[1] = 0;
    }
    b.bar_ground_value = ground_table[static_cast<std::size_t>(b.ground_surface)];
    show(EXPONENT, b.bar_ground_value);
}

void propagation_panel_atmosphere(int propagation_method, float gradient) {
    const BarrierRun &b = barrier_run;
    int p = calculator_panel;
    if (propagation_method >= 0)
        ui::set_value(p, P22_METHOD, propagation_method);
    ui::set_value(p, P22_ROUGHNESS, b.bar_roughness);
    ui::set_value(p, P22_TEMP_GRADIENT, gradient);
    ui::set_value(p, P22_WIND, b.bar_ctrl25);
    ui::set_value(p, P22_PROFILE_CLASS, b.ground_surface);
    ui::set_value(p, P22_REF_HEIGHT, b.bar_ref_height);
    ui::set_value(p, P22_EXPONENT, b.bar_ground_value);
    ui::set_value(sub_panel_3, SUB3_EXPONENT, b.bar_ground_value);
    int input = b.ground_surface == 15 ? 1 : 0;
    ui::set_attr(p, P22_EXPONENT, ui::Attr::CtrlMode, input);
    ui::set_attr(sub_panel_3, SUB3_EXPONENT, ui::Attr::CtrlMode, input);
}

void propagation_panel_points() {
    BarrierRun &b = barrier_run;
    int p = calculator_panel;
    ui::set_value(p, P22_SOURCE_X, b.bar_points[0][0]);
    ui::set_value(p, P22_SOURCE_Y, b.bar_points[0][1]);
    ui::set_value(p, P22_SOURCE_Z, b.bar_points[0][2]);
    // A source standing on its ground is allowed there; the program needs it just above.
    b.bar_points[0][3] = std::min(encl_values::real(p, P22_SOURCE_GROUND), b.bar_points[0][2] - 0.01f);
    show(S_GROUND, b.bar_points[0][3]);
    ui::set_value(p, P22_RECEIVER_X, b.bar_points[1][0]);
    ui::set_value(p, P22_RECEIVER_Y, b.bar_points[1][1]);
    ui::set_value(p, P22_RECEIVER_Z, b.bar_points[1][2]);
    ui::set_value(p, P22_RECEIVER_GROUND, b.bar_points[1][3]);
}

void barriers() {
    BarrierRun &b = barrier_run;
    float(&pt)[6][4] = b.bar_points;
    read_point(2, B1_X, B1_Y, B1_TOP, B1_GROUND);
    pt[3][0] = pt[2][0];
    show(B2_X, pt[3][0]);
    pt[3][1] = real(B2_Y);
    pt[3][2] = real(B2_TOP);
    pt[3][3] = pt[2][3];

    b.bar_type = integer(BARRIER_TYPE);
    if (b.bar_type == 1) {
        dim_all({B3_X, B3_Y, B3_TOP, B4_X, B4_Y, B4_TOP, B3_GROUND, GROUND_BAR}, true);
        for (int k = 0; k < 3; ++k) {
            pt[4][k] = pt[2][k];
            pt[5][k] = pt[3][k];
        }
        pt[4][3] = pt[2][3];
        pt[5][3] = pt[4][3];
        show(B3_X, pt[4][0]);
        show(B3_Y, pt[4][1]);
        show(B3_TOP, pt[4][2]);
        show(B4_X, pt[5][0]);
        show(B4_Y, pt[5][1]);
        show(B4_TOP, pt[5][2]);
        show(B3_GROUND, pt[4][3]);
    } else {
        dim_all({B3_X, B3_Y, B3_TOP, B4_X, B4_Y, B4_TOP, B3_GROUND}, false);
        if (b.bar_ground_paths == 1)
            dim(GROUND_BAR, false);
        if (no_ground_model(b.ground_type))
            dim(GROUND_BAR, true);
        pt[4][0] = real(B3_X);
        pt[4][2] = real(B3_TOP);
        pt[4][3] = real(B3_GROUND);
        pt[5][2] = real(B4_TOP);
        pt[4][1] = pt[2][1];
        pt[5][0] = pt[4][0];
        pt[5][1] = pt[3][1];
        show(B3_Y, pt[4][1]);
        show(B4_X, pt[5][0]);
        show(B4_Y, pt[5][1]);
        pt[5][3] = pt[4][3];
    }
}

void ends() {
    BarrierRun &b = barrier_run;
    if (b.bar_method == MAEKAWA) {
        int type = integer(SOURCE_TYPE);
        if (type == 1 || type == 2)
            ui::set_value(barrier_panel, ENDS, 0);
    } else if (b.bar_method == MENOUNOU) {
        if (integer(WAVE_TYPE) == 1)
            ui::set_value(barrier_panel, ENDS, 0);
    }
    b.bar_option = integer(ENDS);
    bool off = b.bar_option != 1;
    dim_all({B1_Y, B2_Y}, off);
    if (b.bar_type == 2)
        dim_all({B3_Y, B4_Y}, off);
}

} // namespace

int get_barrier_zpm_setup() {
    if (std::string why = cur_calculator == 5 ? geometry_refusal() : ""; !why.empty()) {
        ui::unreasonable_input(why);
        return 1;
    }
    BarrierRun &b = barrier_run;
    b.bar_method = integer(METHOD);
    dim(WAVE_TYPE, b.bar_method != MENOUNOU);
    dim(SOURCE_TYPE, b.bar_method == MENOUNOU || b.bar_method == KURZE_ANDERSON);

    b.bar_ctrl25 = real(WIND);
    b.bar_ref_height = real(REF_HEIGHT);
    b.bar_ctrl26_k = real(TEMP_GRADIENT);
    b.ground_surface = integer(PROFILE_CLASS);
    profile_class();

    b.ground_type = integer(GROUND_MODEL);
    const ModelCodes *codes = model_codes(b.ground_type);
    if (codes)
        b.bar_ray_code = codes->ray_code;
    bool flat = flat_model(b.ground_type);
    dim_all({TEMP_GRADIENT, WIND, PROFILE_CLASS, REF_HEIGHT, EXPONENT, PROGRAM_G, PROGRAM_RC}, flat);
    dim(ROUGHNESS, b.ground_type != 50);
    b.bar_roughness = real(ROUGHNESS);
    if (cur_calculator == 22)
        propagation_panel_atmosphere(codes ? codes->propagation : -1, b.bar_ctrl26_k);
    b.bar_ctrl26_k /= 1000.0f;
    if (cur_calculator == 81)
        b.bar_ray_code = 3;

    b.bar_ground_paths = integer(GROUND_PATHS);
    if (b.bar_ground_paths == 1) {
        dim(GROUND_MODEL, false);
        dim_all({GROUND_REC, GROUND_SRC, GROUND_BAR}, no_ground_model(b.ground_type));
        b.bar_ground_flags[0] = 0;
    } else {
        b.bar_ground_flags[0] = 1;
    }

    read_point(0, S_X, S_Y, S_Z, S_GROUND);
    read_point(1, R_X, R_Y, R_Z, R_GROUND);
    keep_above_ground(0, S_GROUND, "The z coordinate of the source must be greater than the z-coordinate of "
                                   "the ground beneath it");
    keep_above_ground(1, R_GROUND, "The z coordinate of the receiver must be greater than the z-coordinate of "
                                   "the ground beneath it");
    if (cur_calculator == 22)
        propagation_panel_points();
    barriers();
    if (cur_calculator != 5)
        coordinate_order();
    ends();
    b.edge_distance = std::fabs(b.bar_points[4][0] - b.bar_points[2][0]);
    return 0;
}

namespace {

void clear_losses() {
    std::fill(std::begin(bar_att_third), std::end(bar_att_third), 0.0f);
    std::fill(std::begin(barrier_run.bar_att_oct), std::end(barrier_run.bar_att_oct), 0.0f);
}

// Both results cleared and the reason shown: a failed run never shows stale losses.
int program_failed(const std::string &what) {
    ui::message_popup("Error", "The barrier program failed: " + what);
    clear_losses();
    return 1;
}

// The program refused the geometry or the atmosphere it was given: its own reason, once.
int program_refused(const std::string &why) {
    ui::unreasonable_input("The barrier program cannot use these inputs: " + why + ".");
    clear_losses();
    return 1;
}

ProgramInput program_input() {
    const BarrierRun &b = barrier_run;
    ProgramInput in;
    in.bar_type = b.bar_type;
    in.option = b.bar_option;
    in.ray_code = b.bar_ray_code;
    in.roughness = b.bar_roughness;
    std::copy(&b.bar_points[0][0], &b.bar_points[0][0] + 24, &in.points[0][0]);
    in.c_air = ambient.c_air;
    in.temp_c = ambient.temp_c;
    in.dtdz = b.bar_ctrl26_k;
    in.wind = b.bar_ctrl25;
    in.exponent = b.bar_ground_value;
    in.ref_height = b.bar_ref_height;
    return in;
}

int table_by_program(const std::string &input, PathTable &t, std::string &what) {
    {
        std::ofstream f(kInputFile, std::ios::binary | std::ios::trunc);
        f << input;
        f.close();
        if (!f) {
            what = "its input file \"barrier.inp\" could not be written in the program folder";
            return 1;
        }
    }
    // A run that fails must not find the last run's table, nor the last run's reason.
    std::remove(kOutputFile);
    std::remove(kReasonFile);
    platform::StartOptions options;
    options.stderr_file = kReasonFile;
    int status = launch_and_wait({"barrier"}, options);
    if (status < 0) {
        what = "it could not be started (functions/barrier)";
        return 1;
    }
    if (status == 1) {
        // The program refused its input: its one line says why.
        std::ifstream in(kReasonFile, std::ios::binary);
        std::string line;
        std::getline(in, line);
        for (const char *prefix : {"barrier: ", "barrier.inp: "})
            if (line.rfind(prefix, 0) == 0)
                line.erase(0, std::string(prefix).size());
        while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
            line.pop_back();
        if (line.empty()) {
            what = "it ended with status 1 without saying why";
            return 1;
        }
        what = line;
        return 2;
    }
    if (status != 0) {
        what = "it ended with status " + std::to_string(status);
        return 1;
    }
    std::ifstream in(kOutputFile, std::ios::binary);
    if (!in) {
        what = "it wrote no output \"barrier.out\"";
        return 1;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse_barrier_out(text.str(), t, what) ? 0 : 1;
}

// The program's own code on the same text as "barrier.inp" and "barrier.out", so that the table
// is the program's to the last digit.
int table_in_process(const std::string &input, PathTable &t, std::string &what) {
    std::string output;
    if (!barrier::solve(input, output, what)) {
        // No file was read: the refusal names the geometry, not "barrier.inp".
        const std::string file = std::string(kInputFile) + ": ";
        if (what.rfind(file, 0) == 0)
            what.erase(0, file.size());
        return 2;
    }
    return parse_barrier_out(output, t, what) ? 0 : 1;
}

} // namespace

ProgramInput barrier_program_input() {
    return program_input();
}

int barrier_path_table(const ProgramInput &in, bool start_program, PathTable &t, std::string &what) {
    const std::string input = barrier_inp_text(in);
    return start_program ? table_by_program(input, t, what) : table_in_process(input, t, what);
}

int barrier_zpm_runfortran() {
    // A refused geometry has had its one message: nothing is computed and the results stay.
    if (get_barrier_zpm_setup() != 0)
        return 3;
    ui::get_value(constants_panel, 12, ambient.temp_c);
    ui::get_value(constants_panel, 16, ambient.c_air);
    // The propagation calculators need a table at every typed value and every run (81 and 83 one
    // for each of up to 400 pairs): they take it without starting a program. Calculator 5 is the
    // program's own and starts it, with its exchange files.
    const bool start_program = cur_calculator == 5;
    PathTable t;
    std::string what;
    int status = barrier_path_table(program_input(), start_program, t, what);
    if (status == 2)
        return program_refused(what);
    if (status != 0)
        return program_failed(what);

    BarrierRun &b = barrier_run;
    b.bar_out_flag = t.flag;
    std::copy(std::begin(t.vals), std::end(t.vals), b.bar_out_vals);
    std::copy(std::begin(t.ints), std::end(t.ints), b.bar_out_ints);
    std::copy(std::begin(t.row_code), std::end(t.row_code), b.bar_out_row_code);
    std::copy(&t.cols[0][0], &t.cols[0][0] + COLUMNS * ROWS, &b.bar_out_cols[0][0]);
    show(PROGRAM_G, static_cast<float>(b.bar_out_vals[1]));
    show(PROGRAM_RC, static_cast<float>(b.bar_out_vals[2]));
    b.bar_flag_neg = b.bar_out_ints[33] == -1 ? 1 : 0;
    if (b.bar_out_flag == 1)
        ui::set_value(barrier_panel, GROUND_PATHS, 0);
    return 0;
}

void barrier_text_output() {
    ui::num_text_lines(text_output_panel, TRACE_BOX, report_lines);
    ui::insert_text_line(text_output_panel, TRACE_BOX, report_lines, report_line);
}

namespace {

void write_trace(const std::vector<std::string> &lines) {
    ui::reset_text_box(text_output_panel, TRACE_BOX, "");
    for (const std::string &l : lines) {
        std::snprintf(report_line, sizeof report_line, "%s", l.c_str());
        barrier_text_output();
    }
}

// The flow resistivity of a side's ground: the entry of its list in its own table.
float side_resistivity(int side) {
    const BarrierRun &b = barrier_run;
    const std::array<float, 15> &table = side == 1 ? b.flow_res_src : side == 2 ? b.flow_res_rec : b.flow_res_bar;
    int index = std::clamp(b.side_ground_index[side - 1], 0, 14);
    return table[static_cast<std::size_t>(index)];
}

ReflectionLoss reflection_of_panel() {
    ReflectionBands bands = ambient_reflection_bands();
    int model = barrier_run.ground_type;
    return [bands, model](float psi, int band, int side, float r1, float r2) {
        return relection_loss_with_type_zpm(psi, band, side_resistivity(side), r1, r2, model, bands);
    };
}

SumOptions sum_options() {
    const BarrierRun &b = barrier_run;
    SumOptions o;
    o.method = b.bar_method;
    o.mode = b.bar_mode;
    o.ends = b.bar_option;
    o.ground_paths = b.bar_ground_paths;
    o.flag_neg = b.bar_flag_neg;
    o.fresnel_bad = b.bar_fresnel_bad;
    o.unscreened_side = b.bar_out_ints[31];
    o.edge_distance = b.edge_distance;
    o.c_air = ambient.c_air;
    return o;
}

PathTable record_table() {
    const BarrierRun &b = barrier_run;
    PathTable t;
    t.flag = b.bar_out_flag;
    std::copy(std::begin(b.bar_out_vals), std::end(b.bar_out_vals), t.vals);
    std::copy(std::begin(b.bar_out_ints), std::end(b.bar_out_ints), t.ints);
    std::copy(std::begin(b.bar_out_row_code), std::end(b.bar_out_row_code), t.row_code);
    std::copy(&b.bar_out_cols[0][0], &b.bar_out_cols[0][0] + COLUMNS * ROWS, &t.cols[0][0]);
    return t;
}

// The band whose trace is shown: under the results graph's cursor when it is on, else 1 kHz.
int trace_band() {
    int band = 16;
    if (ui::control_exists(result_panel, 17)) {
        ui::get_value(result_panel, 17, cursor_on);
        double x = 0, y = 0;
        if (cursor_on == 1 && ui::get_cursor(result_panel, 13, 1, x, y) == ui::OK && std::isfinite(x))
            band = std::clamp(static_cast<int>(std::clamp(x, -1.0, 27.0)), 0, 26);
    }
    return band;
}

} // namespace

void barrier_nr_others_zpm() {
    SumOptions o = sum_options();
    o.trace_band = trace_band();
    std::vector<std::string> trace;
    barrier_nr_others(record_table(), o, reflection_of_panel(), third_centre, bar_att_third, barrier_run.bar_att_oct,
                      &trace);
    write_trace(trace);
}

void barrier_nr_ISO_zpm() {
    std::vector<std::string> trace;
    barrier_nr_iso(record_table(), sum_options(), reflection_of_panel(), third_centre, bar_att_third,
                   barrier_run.bar_att_oct, &trace);
    write_trace(trace);
}

int barrier_zpm_fortran(int) {
    if (int status = barrier_zpm_runfortran())
        return status;
    BarrierRun &b = barrier_run;
    b.side_ground_index[0] = integer(GROUND_SRC);
    b.side_ground_index[1] = integer(GROUND_REC);
    b.side_ground_index[2] = integer(GROUND_BAR);
    b.bar_method = integer(METHOD);
    if (b.bar_method == MAEKAWA)
        b.bar_mode = integer(SOURCE_TYPE);
    else if (b.bar_method == MENOUNOU)
        b.bar_mode = integer(WAVE_TYPE);
    b.bar_fresnel_bad = fresnel_bad(record_table()) ? 1 : 0;
    // Maekawa's chart and Kurze and Anderson's bright-zone form cover a receiver that sees
    // the edge; Menounou's formula does not.
    if (b.bar_fresnel_bad == 1 && b.bar_method == MENOUNOU) {
        ui::message_popup("Warning", "Menounou's method needs the receiver in the shadow zone of the barrier: a "
                                     "path has a Fresnel number of 0 or below. For a receiver that sees the "
                                     "barrier edge choose Maekawa or Kurze & Anderson.");
        clear_losses();
        return 1;
    }
    if (b.bar_method == ISO9613)
        barrier_nr_ISO_zpm();
    else
        barrier_nr_others_zpm();
    return 0;
}
