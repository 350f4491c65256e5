// What the files of the panel layer share among themselves: the tables of panels and
// menu bars, the registered callbacks, the view, and the few helpers more than one
// concern calls. Views and application code do not include this.
#pragma once

#include "ui/model.h"

#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace ui::detail {

extern std::map<int, std::unique_ptr<Panel>> g_panels;
extern std::vector<int> g_panel_order;  // load order
extern std::map<int, MenuBar> g_menu_bars;
extern int g_next_panel;
extern int g_next_menu_bar;
extern int g_next_menu_item;
extern int g_active_panel;
extern ErrorHook g_error_hook;
extern View* g_view;

std::unordered_map<std::string, CtrlCallback>& ctrl_callbacks();
std::unordered_map<std::string, PanelCallback>& panel_callbacks();
std::unordered_map<std::string, MenuCallback>& menu_callbacks();

// Reports a failed call to the error hook (tests fail on it) and returns `code`.
int fail(int code, const char* what, int panel, int control);

// A control as the resource defines it, before any program write.
void init_control(Control& c, const ControlDef& d);
// The number a numeric-like control stores, told to the view; no callback fires.
int set_number(int panel, int control, double v);
// Tells the view that a control's content changed (and records the write while inputs are
// watched or writes are logged).
void notify_control(int panel, int control);
// The same for an attribute (dimming, colour, range): watched, not logged as content.
void notify_attr(int panel, int control);
// Records a read of a control's value while a read log is open.
void note_read(int panel, int control);
// A switch written with a value other than 0 or 1 while inputs are watched is a problem.
void binary_written(int panel, int control, double v);
// The message boxes shown so far (views count them: see message_serial).
void count_message(const std::string& title);
// True when a ring was set to a value it has no item for while inputs are watched: the
// transaction reports it instead of failing the call.
bool ring_refused(int panel, int control, double v);

void resolve_menu_callbacks(std::vector<MenuItem>& items);
// True when the item or a menu that holds it is dimmed.
bool dimmed_on_path(const std::vector<MenuItem>& items, int id, bool above);

}  // namespace ui::detail
