// Internal records of the panel layer, shared by the model, the resource loader
// and the views. Application code uses ui.h only.
#pragma once

#include "ui/ui.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui::detail {

struct Item {
    std::string label;
    double value = 0;
};

struct GraphDef {
    std::string x_name, y_name, y2_name;
    double x_min = 0, x_max = 1, y_min = 0, y_max = 1, y2_min = 0, y2_max = 1;
    bool x_auto = true, y_auto = true, y2_auto = true;
    bool x_log = false, y_log = false, y2_log = false;
    bool right_axis = false;
    int cursors = 0;
    std::vector<std::string> x_labels;  // category labels at x = 0, 1, 2, ...
};

struct ControlDef {
    int id = 0;
    Kind kind = Kind::Numeric;
    DataType type = DataType::Double;
    std::string label;
    double def_num = 0;
    std::string def_str;
    double min = -1e300, max = 1e300;
    int precision = 3;
    bool input = true;
    bool dimmed = false, visible = true;
    int scientific = 0;  // a value of ui::Notation
    std::string callback;
    std::vector<Item> items;
    // Numeric: values that stand for a word ("computed", "hourly"), shown and typed as
    // that word.
    std::vector<Item> words;
    int rows = 0, cols = 0;
    std::vector<std::string> col_labels;
    int row = 0, col = 0, rowspan = 1, colspan = 1;
    // Pixel placement instead of the grid, when the resource gives top and left.
    bool pixel = false;
    int top = 0, left = 0, height = 0, width = 0;
    GraphDef graph;
};

struct PanelDef {
    int id = 0;
    std::string title;
    int top = 0, left = 0, height = 100, width = 100;
    std::string callback;
    int columns = 4;
    std::vector<ControlDef> controls;
    std::vector<MenuItem> menubar;  // top-level menus
    bool has_menubar = false;
    DialogInfo dialog;
};

struct Control {
    const ControlDef* def = nullptr;
    double num = 0;
    std::string str;
    int index = -1;
    std::vector<Item> items;
    std::vector<std::string> lines;
    int rows = 0, cols = 0;
    std::vector<double> cells;
    std::vector<int> cell_precision;
    std::vector<std::string> cell_text;  // shown instead of the number when not empty
    // Numeric input: text typed into the field that is no number, shown instead of the
    // value until a number is typed or the program writes the field; `typed_why` is the
    // message that refused it.
    bool has_typed = false;
    std::string typed, typed_why;
    std::string image;
    bool dimmed = false, visible = true, input = true;
    int scientific = 0;
    int top = 0, left = 0, height = 0, width = 0;
    int text_color = BLACK, label_color = BLACK, mark_color = TRANSPARENT, precision = 3;
    int tab_style = 0;
    std::string label;
    double min = -1e300, max = 1e300;
    // graph
    std::vector<Plot> plots;
    int next_plot = 1;
    std::vector<Cursor> cursors;
    AxisState axes[3];
};

struct Panel {
    int handle = 0, resource = 0, parent = 0;
    const PanelDef* def = nullptr;
    std::string title;
    int top = 0, left = 0, height = 0, width = 0;
    bool visible = false;
    unsigned display_count = 0;  // display_panel calls: each brings the panel to the front
    std::vector<int> order;
    std::map<int, Control> controls;
    int menu_bar = 0;
    int active_ctrl = 0;
};

struct MenuBar {
    int handle = 0, panel = 0;
    std::vector<MenuItem> menus;
};

// The range axis `index` (0 x, 1 y, 2 right y) of a graph shows: see shown_axis_range.
void axis_range(const Control& c, int index, double& lo, double& hi);
// True for an axis title whose unit is a level in decibels: "SPL (dB)", "Lp (dB re 20 µPa)",
// "Level (dB(A))"; not "Attenuation (dB/m)".
bool level_axis(const std::string& name);

const PanelDef* find_panel_def(int resource);
Panel* find_panel(int handle);
Control* find_control(int panel, int control);
MenuBar* find_menu_bar(int handle);
MenuItem* find_menu_item(MenuBar& bar, int item);

}  // namespace ui::detail
