#include "ui/values.h"
#include "app/sources/sources_panel.h"

#include <cmath>

namespace sources_panel {

float real(int panel, int control) { return ui::float_value(panel, control); }

int integer(int panel, int control) { return ui::int_value(panel, control); }

void dim(int panel, int control, bool dimmed) { ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0); }

bool show(int panel, int control, double v) {
    // Single precision is what the field keeps: a value beyond it is as unusable as an
    // infinite one.
    bool ok = std::isfinite(v) && std::fabs(v) <= 3.0e38;
    if (ok)
        ui::set_value(panel, control, static_cast<float>(v));
    dim(panel, control, !ok);
    return ok;
}

void computed(int panel, int control, bool yes) {
    ui::set_attr(panel, control, ui::Attr::TextColor, yes ? ui::BLUE : ui::BLACK);
}

void put(int panel, int control, double v) { ui::set_value(panel, control, static_cast<float>(v)); }

void copy_graph(int panel, int control) {
    ui::view().copy_to_clipboard(panel, control);
    ui::message_popup("QEX prompting",
                      "The figure has been put in clipboard of Windows and you can paste it into other applications");
}

} // namespace sources_panel
