// The unit converter and four-function calculator panel.
#include "app/shell/shell.h"
#include "ui/ui.h"

namespace {
// The defining values of the imperial units: the international yard and pound (1959),
// standard gravity, the imperial gallon (1985) and the International Table calorie
// and British thermal unit.
constexpr double kFoot = 0.3048;                  // m
constexpr double kPound = 0.45359237;             // kg
constexpr double kPoundForce = kPound * 9.80665;  // N
constexpr double kGallon = 4.54609;               // litres
constexpr double kBtu = 1055.05585262;            // J
constexpr double kCubicFoot = kFoot * kFoot * kFoot;

struct Row {
    int metric, imperial;
    double factor;  // metric units in one imperial unit
};
// Row 17 (controls 24 and 6) is the temperature row and has no factor.
const Row kRows[20] = {
    {45, 35, kFoot},                              // m per foot
    {43, 33, 3 * kFoot},                          // m per yard
    {44, 31, 25.4},                               // mm per inch
    {42, 29, 5280 * kFoot / 1000},                // km per mile
    {40, 17, kGallon},                            // litres per imperial gallon
    {39, 16, kGallon / 8},                        // litres per imperial pint
    {41, 26, kPound},                             // kg per pound
    {38, 15, 1000 * kPound / 16},                 // g per ounce
    {36, 13, 1e-5},                               // N per dyne
    {34, 12, kPoundForce},                        // N per pound-force
    {37, 14, 1e-7},                               // J per erg
    {32, 11, 550 * kFoot * kPoundForce},          // W per horsepower (550 ft lbf/s)
    {30, 10, kPoundForce / (kFoot * kFoot)},      // Pa per lbf/ft2
    {28, 9, 101325},                              // Pa per standard atmosphere
    {27, 8, 5280 * kFoot / 1000},                 // km/h per mile/h
    {25, 7, kPound / kCubicFoot},                 // kg/m3 per lb/ft3
    {24, 6, 0},                                   // temperature
    {22, 5, 4.1868},                              // kJ per kilocalorie (IT)
    {20, 4, kBtu / kCubicFoot},                   // J/m3 per Btu/ft3
    {18, 3, kBtu / kPound}};                      // J/kg per Btu/lb (2326 exactly)

int SI_to_British(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    for (auto& r : kRows) {
        float m = 0;
        ui::get_value(panel, r.metric, m);
        float v = r.factor == 0 ? static_cast<float>(9.0 * m / 5.0 + 32.0) : static_cast<float>(m / r.factor);
        ui::set_value(panel, r.imperial, v);
    }
    return 0;
}

int British_to_SI(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    for (auto& r : kRows) {
        float b = 0;
        ui::get_value(panel, r.imperial, b);
        float v = r.factor == 0 ? static_cast<float>(5.0 * (b - 32.0) / 9.0) : static_cast<float>(b * r.factor);
        ui::set_value(panel, r.metric, v);
    }
    return 0;
}

// In double precision: a single-precision result loses the ninth digit of 123456789.
int Calculator(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    double a = 0, b = 0;
    int op = 0;
    ui::get_value(panel, 23, a);
    ui::get_value(panel, 21, b);
    ui::get_value(panel, 46, op);
    double r = op == 0 ? a + b : op == 1 ? a - b : op == 2 ? a * b : a / b;
    ui::set_value(panel, 19, r);
    return 0;
}

int Unitconversion_ctrl(int, int, int, void*, int, int) {
    ui::display_panel(converter_panel);
    return 0;
}
void Unitconversion_menu(int, int, void*, int) { ui::display_panel(converter_panel); }
}  // namespace

void register_converter() {
    ui::register_ctrl_callback("SI_to_British", &SI_to_British);
    ui::register_ctrl_callback("British_to_SI", &British_to_SI);
    ui::register_ctrl_callback("Calculator", &Calculator);
    ui::register_ctrl_callback("Unitconversion", &Unitconversion_ctrl);
    ui::register_menu_callback("Unitconversion", &Unitconversion_menu);
}
