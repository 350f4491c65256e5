// The ambient record, the constants panel and the copy of ambient values into calculators.
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "app/shell/stale.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <string>

void Constants_match_gas();
void refresh_viscosity();

namespace {

struct Gas {
    float molar_mass, gamma, mu0, sutherland;
};
const Gas gas_table[40] = {
    {0, 0, 0, 0},
    {0.02604f, 1.3f, 9.999f, 9999},   {0.02897f, 1.4f, 1.8205f, 120},   {0.0173f, 1.32f, 0.99f, 370},
    {0.03995f, 1.67f, 2.23f, 114},    {0.07811f, 1.12f, 9.999f, 9999},  {0.05812f, 1.1f, 0.73f, 336},
    {0.05812f, 1.11f, 9.999f, 9999},  {0.05611f, 1.11f, 0.79f, 329},    {0.04401f, 1.3f, 1.47f, 240},
    {0.02801f, 1.4f, 1.74f, 118},     {0.07091f, 1.31f, 1.32f, 325},    {0.03007f, 1.22f, 0.92f, 287},
    {0.02805f, 1.22f, 1.03f, 259},    {0.019f, 1.36f, 2.28f, 129},      {0.13737f, 1.14f, 9.999f, 9999},
    {0.12091f, 1.13f, 9.999f, 9999},  {0.10446f, 1.14f, 9.999f, 9999},  {0.08047f, 1.18f, 9.999f, 9999},
    {0.004f, 1.66f, 1.96f, 79.4f},    {0.1002f, 1.05f, 9.999f, 9999},   {0.00202f, 1.41f, 0.89f, 72},
    {0.03646f, 1.41f, 9.999f, 9999},  {0.02001f, 0.97f, 9.999f, 9999},  {0.01604f, 1.32f, 1.08f, 295},
    {0.05049f, 1.24f, 1.04f, 380},    {0.01774f, 1.27f, 1.59f, 198},    {0.02108f, 1.64f, 3.13f, 56},
    {0.06301f, 1.4f, 1.89f, 128},     {0.02801f, 1.4f, 1.76f, 111},     {0.11423f, 1.66f, 9.999f, 9999},
    {0.032f, 1.4f, 2.04f, 127},       {0.07215f, 1.06f, 0.66f, 128},    {0.0441f, 1.15f, 0.8f, 341},
    {0.04208f, 1.14f, 0.84f, 322},    {0.01802f, 1.28f, 0.97f, 1064},   {0.06406f, 1.26f, 1.26f, 416},
    {0.01802f, 1.315f, 9.999f, 9999}, {0.1f, 1, 9.999f, 9999},          {0.1f, 1, 9.999f, 9999},
};

float last_t0 = 293.15f;

// Who set the ambient conditions in force: 0 the constants panel (Finished, Defaults, a
// project opened, the start), else the calculator that set them from its own inputs.
int set_by_calculator = 0;
constexpr int kInForce = 31;  // the panel's line saying which conditions are in force

// The item of the standard air values the record starts from (0.029 kg/mol, not the
// 0.02897 of the list's air row).
constexpr int kStandardAir = 40;
const int kGasControls[5] = {17, 10, 6, 8, 7};

void gas_controls_editable(bool editable) {
    for (int c : kGasControls) ui::set_attr(constants_panel, c, ui::Attr::CtrlMode, editable ? 1 : 0);
}

float read(int control) {
    float v = 0;
    ui::get_value(constants_panel, control, v);
    return v;
}

// Sound speed, density and viscosity from the panel's temperature, pressure and gas, as
// cal_constant computes them (TK = T + 273, R = 8.314, Sutherland's law).
struct Derived {
    float c = 0, rho = 0, mu = 0;
    bool usable = false;
};
Derived derived_from_panel() {
    Derived d;
    float temp = read(12), gamma = read(10), p = read(9), molar = read(17), s = read(6), t0 = read(7), mu0 = read(8);
    float tk = temp + 273.0f, r = 8.314f;
    if (!(tk > 0) || !(molar > 0) || !(t0 > 0) || !(tk + s > 0)) return d;
    d.c = static_cast<float>(std::sqrt(static_cast<double>(gamma) * r * tk / molar));
    d.rho = static_cast<float>(static_cast<double>(p) * molar / (static_cast<double>(r) * tk));
    d.mu = static_cast<float>(std::pow(static_cast<double>(tk) / t0, 1.5) * mu0 * (t0 + s) / (tk + s));
    d.usable = true;
    return d;
}

// A new temperature, pressure or gas shows its sound speed, density and viscosity at once,
// so that the panel never holds derived values of other inputs (Finished takes what it shows).
void show_derived() {
    Derived d = derived_from_panel();
    if (!d.usable) return;
    ui::set_value(constants_panel, 16, d.c);
    ui::set_value(constants_panel, 15, d.rho);
    ui::set_value(constants_panel, 5, d.mu);
}

// Inputs that would make every calculator's numbers NaN are refused and the control
// returns to the value in use.
bool check_inputs() {
    float temp = read(12), molar = read(17), t0 = read(7);
    if (!(molar > 0)) {
        ui::message_popup("Unreasonable Input", "The molar mass must be greater than 0 kg/mol");
        ui::set_value(constants_panel, 17, ambient.molar_mass);
        return false;
    }
    if (!(temp > -273)) {
        ui::message_popup("Unreasonable Input", "The temperature must be above -273 degrees C");
        ui::set_value(constants_panel, 12, ambient.temp_c);
        return false;
    }
    if (!(t0 > 0)) {
        ui::message_popup("Unreasonable Input", "The reference temperature must be greater than 0 K");
        ui::set_value(constants_panel, 7, last_t0);
        return false;
    }
    return true;
}

void show_record(bool with_mu0) {
    const Ambient& a = ambient;
    ui::set_value(constants_panel, 11, a.rel_humidity);
    ui::set_value(constants_panel, 9, a.pressure_pa);
    ui::set_value(constants_panel, 12, a.temp_c);
    ui::set_value(constants_panel, 16, a.c_air);
    ui::set_value(constants_panel, 15, a.rho_air);
    ui::set_value(constants_panel, 14, a.n_angle_steps);
    ui::set_value(constants_panel, 13, a.n_freq_per_band);
    ui::set_value(constants_panel, 5, a.mu_air);
    if (with_mu0) ui::set_value(constants_panel, 8, a.mu0_air);
    ui::set_value(constants_panel, 10, a.gamma_air);
    ui::set_value(constants_panel, 17, a.molar_mass);
}

const char* const kAngleInfo =
    "This is the number of intervals of the incidence angle used \nfor numerical integration of Eq.8.23 to "
    "calculate the transmission\ncoefficient at a frquency of an orthotropic panel with Korlat's \nmodel "
    "(P.285)\n";
const char* const kFreqInfo =
    "This is the number of frequencies to be used to average the \nthe third octave band transmission "
    "coefficient of an orthotropic \npanel with Korlat's model (P.285)\n";

void show_info(const char* text) {
    ui::display_panel(info_panel);
    ui::reset_text_box(info_panel, 3, text);
}

int Display_const(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    ui::display_panel(constants_panel);
    show_record(true);
    Constants_match_gas();
    return 0;
}

void Soundspeedcallback(int, int, void*, int) {
    ui::display_panel(constants_panel);
    show_record(false);
    Constants_match_gas();
}

int Sounspeed(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        cal_constant();
        set_by_calculator = 0;
        show_ambient_in_force();
    }
    return 0;
}

// The temperature or the static pressure typed on the panel.
int Ambient_input(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) show_derived();
    return 0;
}

int Constants_default(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    Ambient& a = ambient;
    a.c_air = 342.9f;
    a.rho_air = 1.206f;
    a.gamma_air = 1.4f;
    a.mu0_air = 1.827e-5f;
    a.mu_air = 1.84e-5f;
    a.temp_c = 20;
    a.rel_humidity = 25;
    a.pressure_pa = 101325;
    a.molar_mass = 0.029f;
    a.n_angle_steps = 100;
    a.n_freq_per_band = 5;
    // The impedance of the values restored, as at a first start (it kept the impedance of
    // the conditions before, and every result that uses it moved).
    a.rho_c = a.rho_air * a.c_air;
    show_record(true);
    ui::set_value(constants_panel, 6, 120.0f);
    ui::set_value(constants_panel, 7, 293.15f);
    last_t0 = 293.15f;
    refresh_viscosity();
    // The default values are air's standard values: the gas list says so, and its
    // properties are editable as at start-up.
    ui::set_value(constants_panel, 30, kStandardAir);
    gas_controls_editable(true);
    set_by_calculator = 0;
    show_ambient_in_force();
    return 0;
}

int Num_Integration(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) ui::get_value(panel, control, ambient.n_angle_steps);
    if (event == ui::EVENT_RIGHT_CLICK) show_info(kAngleInfo);
    return 0;
}

int Num_freq_thirdoct(int panel, int control, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) ui::get_value(panel, control, ambient.n_freq_per_band);
    if (event == ui::EVENT_RIGHT_CLICK) show_info(kFreqInfo);
    return 0;
}

int Constant_gas(int panel, int control, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    int i = 0;
    ui::get_value(panel, control, i);
    if (i == kStandardAir) {
        const Ambient air;
        ui::set_value(constants_panel, 17, air.molar_mass);
        ui::set_value(constants_panel, 10, air.gamma_air);
        ui::set_value(constants_panel, 6, 120.0f);
        ui::set_value(constants_panel, 8, air.mu0_air);
        gas_controls_editable(true);
        show_derived();
        return 0;
    }
    if (i <= 0 || i >= 40) {
        gas_controls_editable(true);
        return 0;
    }
    ui::set_value(constants_panel, 17, gas_table[i].molar_mass);
    ui::set_value(constants_panel, 10, gas_table[i].gamma);
    ui::set_value(constants_panel, 6, gas_table[i].sutherland);
    ui::set_value(constants_panel, 8, gas_table[i].mu0 * 1e-5f);
    gas_controls_editable(false);
    show_derived();
    return 0;
}

// A gas property typed by the user makes the gas one of the user's own, unless the
// values are still those of a gas of the list.
int Gas_property(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        Constants_match_gas();
        show_derived();
    }
    return 0;
}

int FinishedCallback(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    set_by_calculator = 0;
    Transfer_const_data();
    ambient.mu0_air = read(8);
    ui::hide_panel(panel);
    if (cur_calculator != 59)
        run_qex();
    else
        results_stale();  // calculator 59 takes the new air at its next Run
    return 0;
}

void copy(int control, float v) { ui::set_value(calculator_panel, control, v); }

}  // namespace

void Constants_show_record() { show_record(true); }

std::string ambient_note() {
    if (set_by_calculator == 0) return "";
    char b[160];
    std::snprintf(b, sizeof b, " - ambient %.1f degrees C, %.0f %% RH, %.1f kPa from calculator %d", ambient.temp_c,
                  ambient.rel_humidity, ambient.pressure_pa / 1000.0, set_by_calculator);
    return b;
}

void show_ambient_in_force() {
    const Ambient& a = ambient;
    char b[320];
    std::string source = set_by_calculator == 0
                             ? std::string("from this panel")
                             : "set by calculator " + std::to_string(set_by_calculator) + " from its own inputs";
    std::snprintf(b, sizeof b, "In force: %.1f degrees C, %.0f %% RH, %.0f Pa; c = %.2f m/s, %.4f kg/m3 (%s)",
                  a.temp_c, a.rel_humidity, a.pressure_pa, a.c_air, a.rho_air, source.c_str());
    if (ui::panel_exists(constants_panel) && ui::control_exists(constants_panel, kInForce))
        ui::set_value(constants_panel, kInForce, std::string(b));
    if (ui::panel_exists(main_panel)) set_project_title();
}

void ambient_set_by_panel() {
    set_by_calculator = 0;
    show_ambient_in_force();
}

// The viscosity at the temperature from the reference viscosity (Sutherland's law), so
// that the same panel values give the same viscosity however the program got there.
void refresh_viscosity() {
    float temp = read(12), t0 = read(7), s = read(6), mu0 = read(8);
    double tk = static_cast<double>(temp) + 273.0;
    if (!(tk > 0) || !(t0 > 0) || !(tk + s > 0)) return;
    ambient.mu0_air = mu0;
    ambient.mu_air = static_cast<float>(std::pow(tk / t0, 1.5) * mu0 * (t0 + s) / (tk + s));
    ui::set_value(constants_panel, 5, ambient.mu_air);
}

void Constants_match_gas() {
    float molar = read(17), gamma = read(10), s = read(6), mu0 = read(8);
    auto same = [](float a, float b) { return std::fabs(a - b) <= 1e-6f * std::fabs(b); };
    auto is_row = [&](int i) {
        const Gas& g = gas_table[i];
        return same(molar, g.molar_mass) && same(gamma, g.gamma) && same(s, g.sutherland) && same(mu0, g.mu0 * 1e-5f);
    };
    int shown = 0;
    ui::get_value(constants_panel, 30, shown);
    // The row shown stays when it still fits (two rows of the list are alike).
    int row = shown > 0 && shown < 40 && is_row(shown) ? shown : 0;
    for (int i = 1; i < 40 && row == 0; ++i)
        if (is_row(i)) row = i;
    const Ambient air;  // the default record is air's
    bool default_air = same(molar, air.molar_mass) && same(gamma, air.gamma_air) && same(s, 120.0f) &&
                       same(mu0, air.mu0_air);
    if (row > 0) {
        ui::set_value(constants_panel, 30, row);
        gas_controls_editable(false);
    } else if (default_air) {
        ui::set_value(constants_panel, 30, kStandardAir);
        gas_controls_editable(true);
    } else if (shown != 0) {
        ui::set_value(constants_panel, 30, 0);
        gas_controls_editable(true);
    }
}

void set_air_conditions(float temp_c, float rel_humidity, float pressure_pa) {
    ambient.temp_c = temp_c;
    ambient.rel_humidity = rel_humidity;
    ambient.pressure_pa = pressure_pa;
    ui::set_value(constants_panel, 11, ambient.rel_humidity);
    ui::set_value(constants_panel, 12, ambient.temp_c);
    ui::set_value(constants_panel, 9, ambient.pressure_pa);
    cal_constant();
    // The calculator's own air is now the air of every calculator: the panel and the window
    // title say so until the panel sets it again.
    set_by_calculator = cur_calculator;
    show_ambient_in_force();
}

void cal_constant() {
    if (!check_inputs()) return;
    Ambient& a = ambient;
    a.rel_humidity = read(11);
    a.gamma_air = read(10);
    a.pressure_pa = read(9);
    float s = read(6);
    a.temp_c = read(12);
    float t0 = read(7);
    last_t0 = t0;
    a.molar_mass = read(17);
    float tk = a.temp_c + 273.0f;
    float r = 8.314f;
    a.c_air = static_cast<float>(std::sqrt(static_cast<double>(a.gamma_air) * r * tk / a.molar_mass));
    ui::set_value(constants_panel, 16, a.c_air);
    a.rho_air = static_cast<float>(static_cast<double>(a.pressure_pa) * a.molar_mass / (static_cast<double>(r) * tk));
    ui::set_value(constants_panel, 15, a.rho_air);
    a.rho_c = a.rho_air * a.c_air;
    a.mu0_air = read(8);
    a.mu_air = static_cast<float>(std::pow(static_cast<double>(tk) / t0, 1.5) * a.mu0_air * (t0 + s) / (tk + s));
    ui::set_value(constants_panel, 5, a.mu_air);
}

void Transfer_const_data() {
    Ambient& a = ambient;
    float temp = read(12), molar = read(17);
    // The record keeps its usable values when the panel holds ones that no formula can use.
    if (molar > 0) a.molar_mass = molar;
    if (temp > -273) a.temp_c = temp;
    a.rel_humidity = read(11);
    a.pressure_pa = read(9);
    a.c_air = read(16);
    a.rho_air = read(15);
    a.gamma_air = read(10);
    a.mu_air = read(5);
    a.rho_c = a.rho_air * a.c_air;
    show_ambient_in_force();
    switch (cur_calculator) {
    case 21: copy(54, a.c_air); copy(9, a.rho_air); break;
    case 22: copy(17, a.temp_c); copy(16, a.rel_humidity); copy(9, a.pressure_pa / 1000); break;
    case 24: copy(42, a.c_air); copy(13, a.rho_air); break;
    case 25: copy(22, a.c_air); copy(9, a.rho_air); break;
    case 51: copy(15, a.rho_air); copy(26, a.c_air); copy(27, a.gamma_air); copy(28, a.mu_air / 1e-6f); break;
    case 52: copy(15, a.rho_air); copy(47, a.c_air); copy(48, a.gamma_air); copy(49, a.mu_air / 1e-6f); break;
    case 53:
        copy(48, a.c_air);
        copy(47, a.rho_air);
        ui::set_value(sub_panel_3, 4, a.temp_c);
        break;
    case 59:
        transfermat_setup.fp_c = a.c_air;
        transfermat_setup.fp_rho = a.rho_air;
        copy(25, transfermat_setup.fp_rho);
        copy(24, transfermat_setup.fp_c);
        break;
    case 71: {
        int type = 0;
        ui::get_value(calculator_panel, 78, type);
        if (type == 5) {
            copy(97, a.gamma_air);
            copy(96, a.molar_mass);
        } else if (type == 11) {
            copy(99, a.gamma_air);
            copy(97, a.molar_mass);
        }
        break;
    }
    case 81: copy(7, a.temp_c); copy(6, a.rel_humidity); copy(20, a.pressure_pa / 1000); break;
    case 83: copy(5, a.temp_c); copy(4, a.rel_humidity); copy(20, a.pressure_pa / 1000); break;
    case 96:
        if (list_caller == 901) {
            copy(9, a.c_air);
            copy(10, a.rho_air);
        } else if (list_caller == 902) {
            copy(56, a.rho_air);
            copy(55, a.c_air);
            if (shell_hooks.input_SEAPAGE1_subsystem) shell_hooks.input_SEAPAGE1_subsystem();
        }
        break;
    default: break;
    }
}

void register_constants() {
    ui::register_ctrl_callback("Display_const", &Display_const);
    ui::register_menu_callback("Soundspeedcallback", &Soundspeedcallback);
    ui::register_ctrl_callback("Sounspeed", &Sounspeed);
    ui::register_ctrl_callback("Constants_default", &Constants_default);
    ui::register_ctrl_callback("Num_Integration", &Num_Integration);
    ui::register_ctrl_callback("Num_freq_thirdoct", &Num_freq_thirdoct);
    ui::register_ctrl_callback("Constant_gas", &Constant_gas);
    ui::register_ctrl_callback("Gas_property", &Gas_property);
    ui::register_ctrl_callback("Ambient_input", &Ambient_input);
    ui::register_ctrl_callback("FinishedCallback", &FinishedCallback);
}

bool gas_row(int row, float& molar_mass, float& gamma) {
    if (row < 1 || row > 39)
        return false;
    molar_mass = gas_table[row].molar_mass;
    gamma = gas_table[row].gamma;
    return true;
}

bool gas_row(int row, float& molar_mass, float& gamma, float& mu0, float& sutherland) {
    if (!gas_row(row, molar_mass, gamma))
        return false;
    mu0 = gas_table[row].mu0 * 1e-5f;
    sutherland = gas_table[row].sutherland;
    return true;
}
