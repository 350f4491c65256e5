#include "ui/values.h"
#include "app/sources/sources_panel.h"

#include "app/shell/core/input_check.h"
#include "app/shell/field_range.h"

#include <cmath>
#include <string>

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

namespace {
// "Strength q (m3/s rms)" as a sentence names it: a word, not a symbol ("Lw", "Lp at r" keep
// their capital).
std::string label_of(int panel, int control) { return sentence_label(panel, control, 3); }
} // namespace

std::string fits_field(int panel, int typed, int field, double v) {
    // NaN and minus infinity (the level of a zero quantity) are left to `show`, which dims the field.
    if (std::isnan(v) || v == -HUGE_VAL) return "";
    return field_range_refusal(panel, typed, real(panel, typed), field, v, 3);
}

std::string too_close_to_end(int panel, int typed) {
    double lo = 0, hi = 0;
    ui::get_attr(panel, typed, ui::Attr::MinValue, lo);
    ui::get_attr(panel, typed, ui::Attr::MaxValue, hi);
    return "The " + label_of(panel, typed) + " of " + input_check::number(real(panel, typed)) +
           " lies too close to the end of its field, " + input_check::number(lo) + " to " + input_check::number(hi) +
           ": computed back from the quantities it gives, it would not fit.";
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
