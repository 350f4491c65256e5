// The unit converter and four-function calculator panel.
#include "app/shell/shell.h"
#include "ui/ui.h"

namespace {
struct Row {
    int metric, imperial;
    double factor;
};
// Row 17 (controls 24 and 6) is the temperature row and has no factor.
const Row kRows[20] = {
    {45, 35, 0.305}, {43, 33, 0.914}, {44, 31, 25.4}, {42, 29, 1.609}, {40, 17, 4.546},
    {39, 16, 0.568}, {41, 26, 0.4536}, {38, 15, 28.35}, {36, 13, 0.00001}, {34, 12, 4.448},
    {37, 14, 0.0000001}, {32, 11, 745.7}, {30, 10, 47.85}, {28, 9, static_cast<float>(101300)},
    {27, 8, 1.609}, {25, 7, 16.02}, {24, 6, 0}, {22, 5, 4.18}, {20, 4, 37300},
    {18, 3, static_cast<float>(2326)}};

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

int Calculator(int panel, int, int event, void*, int, int) {
    if (event != ui::EVENT_COMMIT) return 0;
    float a = 0, b = 0;
    int op = 0;
    ui::get_value(panel, 23, a);
    ui::get_value(panel, 21, b);
    ui::get_value(panel, 46, op);
    float r = op == 0 ? a + b : op == 1 ? a - b : op == 2 ? a * b : a / b;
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
