// Calculator 71's project-file section (37 lines, whatever the type) and spreadsheet body.
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"
#include "app/equipment/section_lines.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

// Saves, loads and exports calculator 71 through the shared cur_file. Saving and loading walk the
// same two control tables, so their order is the file format: the type, 12 rings, 23 reals and the
// switch make 37 lines. Loading collects the section first, then selects the type, lays the panel
// out and only then restores the values. register_equipment_files attaches the three operations to
// the calculator's entry.
extern int est_laid_out_panel;

using namespace est;

namespace {

// Lines 2 to 13: the rings after the type ring.
constexpr int kRingLines[12] = {67, 66, 77, 68, 69, 70, 72, 76, 75, 74, 71, 73};
// Lines 14 to 36: the numeric inputs.
constexpr int kRealLines[23] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95, 94,
                                93,  92,  91,  90,  87, 89, 88, 86, 84, 85, 102};

struct Section {
    int type = 0;
    int rings[12] = {};
    float reals[23] = {};
    int toggle = 0;
};

bool read_int(int& v) {
    return section_lines::read_int(cur_file, v);
}

bool read_real(float& v) {
    return section_lines::read_real(cur_file, v);
}

// Stops at the first bad line, leaving the struct partly filled, so a false result means its
// contents must be dropped. Only the type is range-checked here, as it later indexes the table of
// types.
bool read_section(Section& s) {
    if (!read_int(s.type) || s.type < 0 || s.type > 23)
        return false;
    for (int& r : s.rings)
        if (!read_int(r))
            return false;
    for (float& v : s.reals)
        if (!read_real(v))
            return false;
    return read_int(s.toggle);
}

// The size is set before the layout and the resize comes after it, all with the panel hidden.
// equipment_setup(1) lays out whatever ring 78 holds, so the type must be selected beforehand.
void place_and_lay_out() {
    int p = calculator_panel;
    ui::hide_panel(p);
    ui::set_panel_attr(p, ui::PanelAttr::Top, 90);
    ui::set_panel_attr(p, ui::PanelAttr::Left, 8);
    ui::set_panel_attr(p, ui::PanelAttr::Height, 500);
    ui::set_panel_attr(p, ui::PanelAttr::Width, 785);
    equipment_setup(1);
    resize_sub_panel(p);
    ui::display_panel(p);
}

// Rings differ by type and some may have no items. Writing 0 for those keeps the section at its
// fixed number of lines.
int ring_value_or_zero(int control) {
    int n = 0;
    ui::num_items(calculator_panel, control, n);
    return n > 0 ? ring(control) : 0;
}

}  // namespace

int savefile_spl() {
    std::fprintf(cur_file, "%d\n", ring_value_or_zero(TYPE_RING));
    for (int c : kRingLines)
        std::fprintf(cur_file, "%d\n", ring_value_or_zero(c));
    // Hidden inputs are written too, which keeps each line tied to its control. %e gives seven
    // significant digits: 1.21 becomes 1.210000e+00.
    for (int c : kRealLines)
        std::fprintf(cur_file, "%e\n", static_cast<double>(value(c)));
    int toggle = 0;
    ui::get_value(calculator_panel, SWITCH_124, toggle);
    std::fprintf(cur_file, "%d\n", toggle);
    return 0;
}

// Reads and checks the whole section before anything changes; a short or damaged
// section returns non-zero (the project frame then tells the user).
int openfile_spl() {
    Section s;
    if (!read_section(s)) {
        // The calculator was opened for this file and not laid out yet: show it as new.
        if (est_laid_out_panel != calculator_panel) {
            place_and_lay_out();
            equipment_setup(0);
        }
        return -1;
    }
    int p = calculator_panel;
    // Must precede the layout, which reads this ring to pick the set-up that fills the other
    // rings.
    select(TYPE_RING, s.type);
    est_type = s.type;
    place_and_lay_out();
    // The kind is applied ahead of the other values because the run below may arrange the controls
    // for it. est_subtype follows only when the ring accepts the saved value.
    if (select(KIND_RING, s.rings[0]))
        est_subtype = s.rings[0];
    if (s.type == 12) {
        est_loading = 1;
        for (int c : {103, 77, 68, 69, 70})
            hide(c);
    } else if (s.type == 13) {
        est_loading = 1;
    }
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, main_height);
    if (main_height != m7_layout_height)
        m7_relayout = 1;
    if (s.type == 12 && m7_relayout == 1) {
        ui::hide_panel(p);
        ui::set_panel_attr(p, ui::PanelAttr::Top, 90);
        ui::set_panel_attr(p, ui::PanelAttr::Left, 8);
        ui::set_panel_attr(p, ui::PanelAttr::Height, 500);
        ui::set_panel_attr(p, ui::PanelAttr::Width, 785);
        equipment_setup(0);
        resize_sub_panel(p);
        ui::display_panel(p);
        m7_relayout = 0;
    } else {
        equipment_setup(0);
    }
    // Starts at 1 because rings[0], the kind, is already selected. Rings and inputs are restored
    // after the run above so that a layout made during it cannot replace the loaded values.
    for (int i = 1; i < 12; ++i)
        select(kRingLines[i], s.rings[i]);
    for (int i = 0; i < 23; ++i)
        set(kRealLines[i], s.reals[i]);
    ui::set_value(p, SWITCH_124, s.toggle != 0 ? 1 : 0);
    // Lowered before the last run, which computes from the restored values as an ordinary run
    // would.
    est_loading = 0;
    equipment_setup(0);
    return 0;
}

void export_to_excel_SPL_EST() {
    int p = calculator_panel;
    std::string type;
    ui::get_value(p, TYPE_RING, type);
    std::fprintf(cur_file, "\nSound Power and SPL Estimation -- %s\n", type.c_str());
    for (int r = 0; r < 5; ++r) {
        int visible = 0;
        // Row visibility decides what is exported, so rows the current type does not use are left
        // out.
        ui::get_attr(p, kRowRadio[r], ui::Attr::Visible, visible);
        if (!visible)
            continue;
        std::string caption;
        ui::get_value(p, kRowCaption[r], caption);
        std::fprintf(cur_file, "\nCenter frequency (Hz)\t%s\n", caption.c_str());
        // One tab-separated line per octave: a centre of 1000 Hz with 85.24 dB is written as
        // 1000.0 and 85.2.
        for (int j = 0; j < 9; ++j)
            std::fprintf(cur_file, "%7.1f\t%5.1f\n", static_cast<double>(oct_centre[j]),
                         static_cast<double>(value(kRowBands[r][j])));
    }
}

void register_equipment_files() {
    // Without an entry for 71 nothing is attached. The list is cleared before it is filled, so
    // registering twice does not add the radio buttons twice.
    if (CalculatorEntry* e = calculator_entry(71)) {
        e->open_section = &openfile_spl;
        e->save_section = &savefile_spl;
        e->export_body = &export_to_excel_SPL_EST;
        // Which result row the graph shows.
        e->extra_inputs.clear();
        for (int c : kRowRadio)
            e->extra_inputs.push_back({28, c});
    }
}
