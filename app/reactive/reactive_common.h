#pragma once

// Panel helpers shared by the reactive-muffler and duct-mode calculators (51, 52, 58, 59).

#include "app/reactive/core/relations.h"
#include "ui/ui.h"

#include <initializer_list>
#include <string>

namespace reactive {

float read_f(int panel, int control);
int read_i(int panel, int control);
void show(int panel, int control, double v);
void dim(int panel, int control, bool dimmed);
void dim_all(int panel, std::initializer_list<int> controls, bool dimmed);
// A marker of the quantity a computation solves for: blue, the others black.
void highlight(int panel, int control, bool on);
void show_messages(const Messages& m);
// While set, show_messages shows nothing: a page that is not in sight is computed without
// speaking up.
extern bool messages_muted;

// Draws a curve of n points on a graph in the current plot colour, replacing the plot `handle` held (0 for none).
void replace_plot(int panel, int graph, int& handle, const float* x, const float* y, int n, ui::PlotStyle style);
// Records and draws a one-third-octave curve (27 values) on a graph by the figure-history
// rule; the count is raised by the caller with history_close_row().
void record_third_curve(int panel, int graph, const float y[27]);

// The label of the shaded part of a graph above a model's upper frequency limit.
std::string limit_label(double f_lim);

// Callbacks shared by calculators 51 and 52: the zoom graph's axis mapping and the
// equivalent-radius popup (panel 27).
int Zoom_draw(int panel, int control, int event, void* data, int data1, int data2);
int Cal_equivalent_radius(int panel, int control, int event, void* data, int data1, int data2);
int Use_the_result(int panel, int control, int event, void* data, int data1, int data2);
// The equivalent radius (m) of the popup's area and side ratio, shown in the popup: what a
// non-circular cavity takes, even before the user has asked the popup for it.
float popup_equivalent_radius(int popup);
int help_nothing(int panel, int control, int event, void* data, int data1, int data2);

void register_reactive_common();

}  // namespace reactive

// Calculator entries and callbacks of the subsystem (app/modules.cpp calls these).
void register_reactive_impedance();
void register_reactive_impedance_files();
void register_reactive_ductmodes();
