// The Edit menu: one number moved between numeric fields inside the program.
#include "app/shell/shell.h"
#include "ui/ui.h"

int clip_panel = 0, clip_ctrl = 0;
float clip_value = 0;

namespace {
// The number field that has the keyboard. Without one there is nothing to cut, copy or
// paste, and the user is told where to click.
bool focused(int& panel, int& control) {
    panel = ui::get_active_panel();
    control = panel > 0 && ui::panel_exists(panel) ? ui::get_active_ctrl(panel) : 0;
    clip_panel = panel;
    clip_ctrl = control;
    ui::Kind kind = ui::Kind::Decoration;
    if (panel > 0 && control > 0 && ui::control_kind(panel, control, kind) == ui::OK && kind == ui::Kind::Numeric)
        return true;
    ui::message_popup("QEX prompting",
                      "Cut, Copy and Paste move the number of the field that has the keyboard: click into a "
                      "number field first.");
    return false;
}

void CutCallback(int, int, void*, int) {
    int p, c;
    if (!focused(p, c)) return;
    ui::get_value(p, c, clip_value);
    ui::set_value(p, c, 0.0f);
}
void CopyCallback(int, int, void*, int) {
    int p, c;
    if (focused(p, c)) ui::get_value(p, c, clip_value);
}
void PasteCallback(int, int, void*, int) {
    int p, c;
    if (focused(p, c)) ui::set_value(p, c, clip_value);
}
void UndoCallback(int, int, void*, int) {}
}  // namespace

void dim_menu_edit() { ui::set_menu_attr(menu_bar, 20, ui::MenuAttr::Dimmed, 1); }
void undim_menu_edit() { ui::set_menu_attr(menu_bar, 20, ui::MenuAttr::Dimmed, 0); }

void register_clipboard() {
    ui::register_menu_callback("CutCallback", &CutCallback);
    ui::register_menu_callback("CopyCallback", &CopyCallback);
    ui::register_menu_callback("PasteCallback", &PasteCallback);
    ui::register_menu_callback("UndoCallback", &UndoCallback);
}
