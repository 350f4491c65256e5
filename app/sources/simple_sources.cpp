#include "app/sources/simple_sources.h"

#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/core/simple_sources_core.h"
#include "app/sources/source_values.h"
#include "app/sources/sources_panel.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <initializer_list>
#include <string>
#include <utility>

using namespace simple_sources;
using sources_panel::real;
using sources_panel::show;

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

struct FamilyControls {
    sources::Family family;
    int r, a, h, theta, l, phi, beta; // 0: the family has no such input
    int field[5];                     // q, q0, u0, Lw, Lp in the order of sources::Typed
    int qmax;                         // 0: no limit is checked
    const char *warning;
};

const FamilyControls kFamilies[4] = {
    {sources::MONOPOLE, M_R, M_A, 0, 0, 0, 0, 0, {M_Q, M_Q0, M_U0, M_LW, M_LP}, M_QMAX,
     "The sound that can be produced by such a monopole source is limited because the maximum pulsation "
     "amplitude is physically limited to about half of the source radius"},
    {sources::DIPOLE, D_R, D_A, D_H, D_THETA, 0, 0, 0, {D_Q, D_Q0, D_U0, D_LW, D_LP}, D_QMAX,
     "The sound that can be produced by such a Dipole source is limited because the maximum pulsation "
     "amplitude is physically limited to about half of the source radius"},
    {sources::OSCILLATING_SPHERE, O_R, O_A, O_H, O_THETA, 0, 0, 0, {O_Q, O_Q0, O_U0, O_LW, O_LP}, 0, nullptr},
    {sources::QUADRUPOLE, Q_R, Q_A, Q_H, Q_THETA, Q_L, Q_PHI, Q_BETA, {Q_Q, Q_Q0, Q_U0, Q_LW, Q_LP}, 0, nullptr},
};

double read_or(int control, double fallback) { return control ? real(calculator_panel, control) : fallback; }

sources::Geometry geometry(const FamilyControls &fc) {
    sources::Geometry g;
    g.r = read_or(fc.r, 0);
    g.a = read_or(fc.a, 0);
    g.h = read_or(fc.h, 0);
    g.l = read_or(fc.l, 0);
    g.theta = read_or(fc.theta, 0) * kDeg;
    g.phi = read_or(fc.phi, 0) * kDeg;
    g.beta = read_or(fc.beta, 0) * kDeg;
    return g;
}

} // namespace

sources::Geometry read_geometry(int family) { return geometry(kFamilies[family]); }
float read_strength(int family) { return real(calculator_panel, kFamilies[family].field[sources::TYPED_Q]); }

namespace {

sources::Medium stored_medium() {
    sources::Medium m;
    m.c = source_c;
    m.rho = source_rho;
    m.f = source_freq;
    m.k = source_k;
    return m;
}

void read_air() {
    int p = calculator_panel;
    source_c = real(p, C_SPEED);
    source_rho = real(p, C_RHO);
    source_freq = real(p, C_FREQ);
    update_source_k();
}

// ---- inputs no air or source can have --------------------------------------------------
using input_check::positive;

std::string air_refusal() {
    int p = calculator_panel;
    return input_check::first_refusal(
        {positive(real(p, C_SPEED), "The sound speed c", " m/s"), positive(real(p, C_RHO), "The density", " kg/m3"),
         positive(real(p, C_FREQ), "The frequency f", " Hz"),
         real(p, C_TEMP) > -273.15f ? "" : "The temperature must be above -273.15 degrees C."});
}

std::string family_refusal(int family) {
    const FamilyControls &fc = kFamilies[family];
    static const char *const names[4] = {"monopole", "dipole", "oscillating sphere", "quadrupole"};
    std::string of = std::string(" of the ") + names[family];
    int p = calculator_panel;
    double r = real(p, fc.r), a = real(p, fc.a);
    return input_check::first_refusal(
        {positive(r, "The distance r" + of, " m"), positive(a, "The source radius a" + of, " m"),
         fc.h ? positive(real(p, fc.h), "The half separation h" + of, " m") : "",
         fc.l ? positive(real(p, fc.l), "The half separation l" + of, " m") : ""});
}

// A strength and a surface velocity are amplitudes: 0 or more (0 radiates nothing, and
// the levels then have no value).
std::string strength_refusal(int family, sources::Typed typed) {
    static const char *const names[4] = {"monopole", "dipole", "oscillating sphere", "quadrupole"};
    static const char *const what[3] = {"The strength q", "The peak strength q0", "The surface velocity u0"};
    static const char *const unit[3] = {" m3/s", " m3/s", " m/s"};
    if (typed != sources::TYPED_Q && typed != sources::TYPED_Q0 && typed != sources::TYPED_U0)
        return "";
    return input_check::not_negative(real(calculator_panel, kFamilies[family].field[typed]),
                                     std::string(what[typed]) + " of the " + names[family], unit[typed]);
}

std::string vortex_refusal() {
    int p = calculator_panel;
    return input_check::first_refusal({input_check::not_negative(real(p, V_F), "The force F", " N"),
                                       positive(real(p, V_N), "The divisor N"),
                                       positive(real(p, V_A), "The body dimension a", " m")});
}

// Shows the first refusal; true when there is one.
bool refused(std::initializer_list<std::string> reasons) {
    std::string why = input_check::first_refusal(reasons);
    if (why.empty())
        return false;
    ui::unreasonable_input(why);
    return true;
}

// The air as the panel has it (what read_air would store).
sources::Medium panel_medium() {
    int p = calculator_panel;
    sources::Medium m;
    m.c = real(p, C_SPEED);
    m.rho = real(p, C_RHO);
    m.f = real(p, C_FREQ);
    m.k = static_cast<float>(sources::wave_number(m.f, m.c));
    return m;
}

// Why one member of a family cannot be computed from the quantity typed, or "": the air,
// the geometry, the strength, and then whether every quantity the typed one gives fits its
// field (a strength or level whose other quantities would not is refused as a whole, and no
// warning about the strength is given for it).
std::string member_refusal(int family, sources::Typed typed) {
    const FamilyControls &fc = kFamilies[family];
    int p = calculator_panel;
    std::string why =
        input_check::first_refusal({air_refusal(), family_refusal(family), strength_refusal(family, typed)});
    if (!why.empty())
        return why;
    sources::Medium m = panel_medium();
    sources::Geometry g = geometry(fc);
    // A level typed at a pressure null (a dipole at 90 degrees) has no strength at all: the
    // quantities are shown without a value, as a level of a strength of 0 is.
    if (typed == sources::TYPED_LP &&
        sources::source_pressure2(fc.family, m, g, sources::source_power(fc.family, m, g, 1.0)) == 0.0)
        return "";
    sources::SourceResult s = sources::simple_source(fc.family, m, g, typed, real(p, fc.field[typed]));
    const double out[5] = {s.q, s.q0, s.u0, s.Lw, s.Lp};
    for (int i = 0; i < 5; ++i) {
        if (i != typed)
            if (std::string w = sources_panel::fits_field(p, fc.field[typed], fc.field[i], out[i]); !w.empty())
                return w;
    }
    // The Run and a project computes from the strength as its field keeps it: that must give
    // fields that fit as well (u0 typed at the end of its field comes back a hair beyond it).
    if (typed != sources::TYPED_Q && std::isfinite(s.q)) {
        sources::SourceResult r = sources::simple_source(fc.family, m, g, sources::TYPED_Q, static_cast<float>(s.q));
        const double again[5] = {r.q, r.q0, r.u0, r.Lw, r.Lp};
        for (int i = 1; i < 5; ++i)
            if (std::string w = sources_panel::fits_field(p, fc.field[typed], fc.field[i], again[i]); !w.empty())
                return i == typed ? sources_panel::too_close_to_end(p, fc.field[typed]) : w;
    }
    return "";
}

// One member of a family: the typed quantity gives q, q gives the rest.
void member(int family, sources::Typed typed) {
    const FamilyControls &fc = kFamilies[family];
    int p = calculator_panel;
    if (refused({member_refusal(family, typed)}))
        return;
    read_air();
    sources::Geometry g = geometry(fc);
    double value = real(p, fc.field[typed]);
    sources::SourceResult s = sources::simple_source(fc.family, stored_medium(), g, typed, value);
    // What the results come from is on the panel: a field dimmed by an earlier impossible
    // result can be typed into again.
    sources_panel::dim(p, fc.field[typed], false);
    if (fc.qmax) {
        float qm = sources::q_max(source_freq, g.a);
        show(p, fc.qmax, qm);
        if (std::isfinite(s.q) && qm < static_cast<float>(s.q))
            ui::message_popup("Warning", fc.warning);
    }
    const double out[5] = {s.q, s.q0, s.u0, s.Lw, s.Lp};
    for (int i = 0; i < 5; ++i) {
        if (i != typed)
            show(p, fc.field[i], out[i]);
        sources_panel::computed(p, fc.field[i], i != typed);
    }
    if (fc.family == sources::DIPOLE) {
        sources::Impedance z = sources::dipole_impedance(double(source_rho) * source_c, double(source_k) * g.r);
        show(p, D_Z_RE, z.re);
        show(p, D_Z_IM, z.im);
    }
}

int on_commit(int event, void (*fn)()) {
    if (event == ui::EVENT_COMMIT)
        fn();
    return 0;
}

} // namespace

void s_mono_q_cal() { member(0, sources::TYPED_Q); }
void s_mono_q0_cal() { member(0, sources::TYPED_Q0); }
void s_mono_u0_cal() { member(0, sources::TYPED_U0); }
void s_mono_w_cal() { member(0, sources::TYPED_LW); }
void s_mono_p_cal() { member(0, sources::TYPED_LP); }
void s_di_q_cal() { member(1, sources::TYPED_Q); }
void s_di_q0_cal() { member(1, sources::TYPED_Q0); }
void s_di_u0_cal() { member(1, sources::TYPED_U0); }
void s_di_w_cal() { member(1, sources::TYPED_LW); }
void s_di_p_cal() { member(1, sources::TYPED_LP); }
void s_diosc_q_cal() { member(2, sources::TYPED_Q); }
void s_diosc_q0_cal() { member(2, sources::TYPED_Q0); }
void s_diosc_u0_cal() { member(2, sources::TYPED_U0); }
void s_diosc_w_cal() { member(2, sources::TYPED_LW); }
void s_diosc_p_cal() { member(2, sources::TYPED_LP); }
void s_qu_q_cal() { member(3, sources::TYPED_Q); }
void s_qu_q0_cal() { member(3, sources::TYPED_Q0); }
void s_qu_u0_cal() { member(3, sources::TYPED_U0); }
void s_qu_w_cal() { member(3, sources::TYPED_LW); }
void s_qu_p_cal() { member(3, sources::TYPED_LP); }

namespace {
// Of the vortex source's force, power and power level, the one typed.
void vortex_typed(int typed) {
    for (int c : {V_F, V_W, V_LW})
        sources_panel::computed(calculator_panel, c, c != typed);
}
} // namespace

// Why the vortex source cannot be computed from the one of its force, power and power level
// typed, or "": its inputs, and then whether the other two fit their fields in the air `m`.
std::string curle_refusal(int typed, const sources::Medium &m) {
    int p = calculator_panel;
    std::string why = vortex_refusal();
    if (typed == V_W && why.empty())
        why = positive(real(p, V_W), "The power W", " W");
    if (!why.empty())
        return why;
    double N = real(p, V_N), a = real(p, V_A), F = 0, W = 0;
    if (typed == V_F) {
        F = real(p, V_F);
        W = sources::vortex_power(m, F, N, a);
    } else {
        W = typed == V_W ? double(real(p, V_W)) : std::pow(10.0, real(p, V_LW) / 10.0) * 1e-12;
        F = sources::vortex_force(m, W, N, a);
    }
    const std::pair<int, double> out[3] = {{V_W, W}, {V_F, F}, {V_LW, sources::power_level(W)}};
    for (const auto &[control, v] : out) {
        if (control != typed)
            if (std::string w = sources_panel::fits_field(p, typed, control, v); !w.empty())
                return w;
    }
    // The Run computes from the force as its field keeps it: that must fit as well.
    if (typed != V_F && std::isfinite(F)) {
        double W2 = sources::vortex_power(m, static_cast<float>(F), N, a);
        for (const auto &[control, v] : {std::pair<int, double>{V_W, W2}, {V_LW, sources::power_level(W2)}})
            if (std::string w = sources_panel::fits_field(p, typed, control, v); !w.empty())
                return control == typed ? sources_panel::too_close_to_end(p, typed) : w;
    }
    return "";
}

// The vortex members use the air and frequency of the last calculation that read them.
void s_curle() {
    int p = calculator_panel;
    if (refused({curle_refusal(V_F, stored_medium())}))
        return;
    double W = sources::vortex_power(stored_medium(), real(p, V_F), real(p, V_N), real(p, V_A));
    show(p, V_W, W);
    show(p, V_LW, sources::power_level(W));
    vortex_typed(V_F);
}

namespace {

void curle_from_power(double W) {
    int p = calculator_panel;
    show(p, V_F, sources::vortex_force(stored_medium(), W, real(p, V_N), real(p, V_A)));
}

void run_families() {
    s_mono_q_cal();
    s_di_q_cal();
    s_diosc_q_cal();
    s_qu_q_cal();
    s_curle();
}

} // namespace

void sources_run() {
    if (refused({member_refusal(0, sources::TYPED_Q), member_refusal(1, sources::TYPED_Q),
                 member_refusal(2, sources::TYPED_Q), member_refusal(3, sources::TYPED_Q),
                 curle_refusal(V_F, panel_medium())}))
        return;
    read_air();
    run_families();
}

namespace {

int S_curle_w(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (refused({curle_refusal(V_W, stored_medium())}))
        return 0;
    double W = real(calculator_panel, V_W);
    show(calculator_panel, V_LW, sources::power_level(W));
    curle_from_power(W);
    vortex_typed(V_W);
    return 0;
}

int S_curle_pwl(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (refused({curle_refusal(V_LW, stored_medium())}))
        return 0;
    double W = std::pow(10.0, real(calculator_panel, V_LW) / 10.0) * 1e-12;
    show(calculator_panel, V_W, W);
    curle_from_power(W);
    vortex_typed(V_LW);
    return 0;
}

int Freq_source(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    if (refused({member_refusal(0, sources::TYPED_Q), member_refusal(1, sources::TYPED_Q),
                 member_refusal(2, sources::TYPED_Q), member_refusal(3, sources::TYPED_Q),
                 curle_refusal(V_F, panel_medium())}))
        return 0;
    source_freq = real(calculator_panel, C_FREQ);
    update_source_k();
    run_families();
    return 0;
}

int nothing(int, int, int, void *, int, int) { return 0; }

#define MEMBER(Name, fn)                                                                                       \
    int Name(int, int, int event, void *, int, int) { return on_commit(event, fn); }
MEMBER(Temperature_source, sources_run)
MEMBER(S_mono_q, s_mono_q_cal)
MEMBER(S_mono_q0, s_mono_q0_cal)
MEMBER(S_mono_u0, s_mono_u0_cal)
MEMBER(S_mono_w, s_mono_w_cal)
MEMBER(S_mono_p, s_mono_p_cal)
MEMBER(S_di_q, s_di_q_cal)
MEMBER(S_di_q0, s_di_q0_cal)
MEMBER(S_di_u0, s_di_u0_cal)
MEMBER(S_di_w, s_di_w_cal)
MEMBER(S_di_p, s_di_p_cal)
MEMBER(S_diosc_q, s_diosc_q_cal)
MEMBER(S_diosc_q0, s_diosc_q0_cal)
MEMBER(S_diosc_u0, s_diosc_u0_cal)
MEMBER(S_diosc_w, s_diosc_w_cal)
MEMBER(S_diosc_p, s_diosc_p_cal)
MEMBER(S_qu_q, s_qu_q_cal)
MEMBER(S_qu_q0, s_qu_q0_cal)
MEMBER(S_qu_u0, s_qu_u0_cal)
MEMBER(S_qu_w, s_qu_w_cal)
MEMBER(S_qu_p, s_qu_p_cal)
MEMBER(S_curle, s_curle)
#undef MEMBER

} // namespace

void register_sources_simple() {
    struct Named {
        const char *name;
        ui::CtrlCallback fn;
    };
    static const Named callbacks[] = {
        {"Temperature_source", Temperature_source}, {"Freq_source", Freq_source},
        {"S_mono_q", S_mono_q},     {"S_mono_q0", S_mono_q0},   {"S_mono_u0", S_mono_u0},
        {"S_mono_w", S_mono_w},     {"S_mono_p", S_mono_p},     {"S_di_q", S_di_q},
        {"S_di_q0", S_di_q0},       {"S_di_u0", S_di_u0},       {"S_di_w", S_di_w},
        {"S_di_p", S_di_p},         {"S_diosc_q", S_diosc_q},   {"S_diosc_q0", S_diosc_q0},
        {"S_diosc_u0", S_diosc_u0}, {"S_diosc_w", S_diosc_w},   {"S_diosc_p", S_diosc_p},
        {"S_qu_q", S_qu_q},         {"S_qu_q0", S_qu_q0},       {"S_qu_u0", S_qu_u0},
        {"S_qu_w", S_qu_w},         {"S_qu_p", S_qu_p},         {"S_curle", S_curle},
        {"S_curle_w", S_curle_w},   {"S_curle_pwl", S_curle_pwl},
        // Group titles: their right click has no help of its own.
        {"Qex_m2_sm1_mono", nothing}, {"Qex_m2_sm1_dipo", nothing}, {"Qex_m2_sm1_quar", nothing},
        {"Qex_m2_sm1_line", nothing}, {"Qex_m2_sm1_field", nothing}, {"Qex_m2_sm1_speed", nothing},
        {"Qex_m2_sm1_vortex", nothing},
    };
    for (const Named &c : callbacks)
        ui::register_ctrl_callback(c.name, c.fn);
    if (CalculatorEntry *e = calculator_entry(21)) {
        e->run = sources_run;
        e->open_section = openfile_sources;
        e->save_section = savefile_sources;
        e->export_body = export_to_excel_SOURCES;
        e->extra_inputs = {{120, C_TEMP}}; // the air temperature
    }
}
