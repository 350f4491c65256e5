/*
 * Lays out, reads, checks and plots on the panel held in `calculator_panel`, so that handle must
 * be set before these helpers run. A computation reads its inputs with `value` and `ring`, passes
 * them through checks that end in `refuse`, writes its rows with `set_row` and hands its curves to
 * `plot`. A check shows at most one message and returns false, so callers can chain checks with &&
 * and stop at the first failure. Rows count from 1, the control tables from 0. `set_row`,
 * `octave_rows` and `plot` also leave their numbers in shared arrays that outlive the call.
 */
#include "app/equipment/est_panel.h"

#include "app/equipment/equipment.h"
#include "app/shell/core/bands.h"
#include "app/shell/figures.h"
#include "app/shell/launch.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace est {

float value(int control) {
    // If the read leaves v untouched the caller gets 0, which `positive` refuses.
    float v = 0;
    ui::get_value(calculator_panel, control, v);
    return v;
}

int ring(int control) {
    int v = 0;
    ui::get_value(calculator_panel, control, v);
    return v;
}

void show(int control, bool visible) {
    ui::set_attr(calculator_panel, control, ui::Attr::Visible, visible ? 1 : 0);
}

void hide(int control) {
    show(control, false);
}

void dim(int control, bool dimmed) {
    ui::set_attr(calculator_panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

void label(int control, const char* text) {
    ui::set_attr(calculator_panel, control, ui::Attr::Label, std::string(text));
}

void text(int control, const char* t) {
    ui::set_value(calculator_panel, control, t);
}

void fill_ring_from(int control, const char* caption, int first, std::initializer_list<const char*> items) {
    int p = calculator_panel;
    ui::clear_items(p, control);
    // Values count up from first in list order: first = 1 with two items gives them the values 1
    // and 2.
    int v = first;
    for (const char* item : items) {
        std::string list_label = item;
        ui::insert_item(p, control, -1, list_label, v++);
    }
    // A null caption keeps the label the ring already has.
    if (caption)
        label(control, caption);
    show(control);
}

void fill_ring(int control, const char* caption, std::initializer_list<const char*> items) {
    fill_ring_from(control, caption, 0, items);
}

void fill_ring_items(int control, const char* caption, std::initializer_list<Item> items) {
    int p = calculator_panel;
    ui::clear_items(p, control);
    for (const Item& item : items) {
        std::string list_label = item.text;
        ui::insert_item(p, control, -1, list_label, item.value);
    }
    if (caption)
        label(control, caption);
    show(control);
}

bool select(int control, int v) {
    int p = calculator_panel, n = 0;
    ui::num_items(p, control, n);
    // Searches by value because an item's place in the list can differ from its value. The first
    // match wins; without a match the ring keeps its present selection.
    for (int i = 0; i < n; ++i) {
        double item = 0;
        ui::get_item_value(p, control, i, item);
        if (item == v) {
            ui::set_index(p, control, i);
            return true;
        }
    }
    return false;
}

namespace {

// The largest value of an input that equipment can have, by the unit its caption names: the
// fields are shared by every kind of equipment, so their range follows the quantity shown.
double physical_limit(const std::string& caption) {
    struct Unit {
        const char* text;
        double limit;
    };
    // The brackets are part of the search text, so "(m)" is not found inside "(m2)" or "(m3/s)".
    // The search is case-sensitive, hence both "(kg/s)" and "(Kg/s)".
    static const Unit kUnits[] = {
        {"(m3/s)", 1e5}, {"(m2)", 1e6},     {"(m)", 1e5},     {"(m/s)", 1e4},          {"(MPa)", 1e3},
        {"(Pa)", 1e8},   {"(kg/mole)", 10}, {"(gamma)", 10},  {"(kg/m3)", 1e5},        {"(Kg/m3)", 1e5},
        {"(kg/m2)", 1e5}, {"(kg/s)", 1e5},  {"(Kg/s)", 1e5},  {"(kW)", 1e7},           {"(kVA)", 1e7},
        {"(MW)", 1e5},   {"(rpm)", 1e6},    {"(RPM)", 1e6},   {"(deg C)", 1e4},        {"(Degrees Celsius)", 1e4},
        {"(C)", 1e4},    {"(dB)", 300},     {"(%)", 1e3},     {"(degrees)", 1e3},
    };
    // A caption naming two listed units takes the limit of the one that stands first in the table,
    // not first in the caption.
    for (const Unit& u : kUnits)
        if (caption.find(u.text) != std::string::npos)
            return u.limit;
    return 1e6;  // counts, coefficients and ratios
}

} // namespace

// The caption must not be null, because `physical_limit` takes it as a std::string.
void input(int control, const char* caption, int decimals, double v) {
    show(control);
    label(control, caption);
    ui::set_attr(calculator_panel, control, ui::Attr::Precision, decimals);
    // The control may still carry the range of another quantity, so the new limits go in before
    // the new value.
    double limit = physical_limit(caption);
    // The range is symmetric, for instance -300 to 300 for a "(dB)" caption; refusing a wrong sign
    // is left to checks such as `positive`.
    ui::set_attr(calculator_panel, control, ui::Attr::MinValue, -limit);
    ui::set_attr(calculator_panel, control, ui::Attr::MaxValue, limit);
    ui::set_value(calculator_panel, control, v);
}

void result(int control, const char* caption, int decimals, double v) {
    show(control);
    label(control, caption);
    ui::set_attr(calculator_panel, control, ui::Attr::Precision, decimals);
    ui::set_value(calculator_panel, control, v);
}

void set(int control, double v) {
    ui::set_value(calculator_panel, control, v);
}

void area_caption(const char* caption) {
    show(AREA_CAPTION);
    text(AREA_CAPTION, caption);
}

void axis_title(const char* title) {
    ui::set_axis_name(calculator_panel, GRAPH, ui::Axis::Y, title);
}

void typed_style(int control) {
    int p = calculator_panel;
    ui::set_attr(p, control, ui::Attr::CtrlMode, 1);
    ui::set_attr(p, control, ui::Attr::TextColor, ui::BLACK);
    ui::set_attr(p, control, ui::Attr::LabelColor, ui::BLACK);
}

void computed_style(int control) {
    int p = calculator_panel;
    ui::set_attr(p, control, ui::Attr::CtrlMode, 0);
    ui::set_attr(p, control, ui::Attr::TextColor, ui::BLUE);
    ui::set_attr(p, control, ui::Attr::LabelColor, ui::BLUE);
}

// The row must be 1 to 6 and is not checked here: row - 1 indexes the tables, so row 1 means radio
// button 123, caption 137 and the bands from 62 on.
void show_row(int row, const char* caption) {
    for (int c : kRowBands[row - 1])
        show(c);
    show(kRowRadio[row - 1]);
    show(kRowCaption[row - 1]);
    text(kRowCaption[row - 1], caption);
}

void hide_row(int row) {
    for (int c : kRowBands[row - 1])
        hide(c);
    hide(kRowRadio[row - 1]);
    hide(kRowCaption[row - 1]);
}

void row_caption(int row, const char* caption) {
    text(kRowCaption[row - 1], caption);
}

// `values` must point to at least nine floats.
void set_row(int row, const float* values) {
    for (int i = 0; i < 9; ++i)
        ui::set_value(calculator_panel, kRowBands[row - 1][i], values[i]);
    if (row == 1)
        std::copy(values, values + 9, res_oct);
}

void fill_gas_ring() {
    int p = calculator_panel, n = 0;
    ui::clear_items(p, RING_72);
    // Without the constants panel or its control 30, n stays 0 and the ring gets the single
    // user-defined item below.
    if (constants_panel > 0 && ui::control_exists(constants_panel, 30))
        ui::num_items(constants_panel, 30, n);
    for (int i = 0; i < n; ++i) {
        std::string list_label;
        double v = 0;
        ui::get_item_label(constants_panel, 30, i, list_label);
        ui::get_item_value(constants_panel, 30, i, v);
        // The item keeps the value it has in the constants list, which `read_gas` later passes to
        // `gas_row`.
        ui::insert_item(p, RING_72, -1, list_label, v);
    }
    if (n == 0)
        ui::insert_item(p, RING_72, -1, "User-defined", 0);
    label(RING_72, "Gas");
    show(RING_72);
    // Selects by value, not by position, so the user-defined gas is chosen wherever it stands in
    // the list.
    select(RING_72, 0);
}

// The typed values are stored in both outputs before they are checked, so a caller must go by the
// return value and not by what the outputs hold.
bool read_gas(int molar_control, int gamma_control, double& molar_mass, double& gamma) {
    float m = 0, g = 0;
    if (gas_row(ring(RING_72), m, g)) {
        set(molar_control, m);
        set(gamma_control, g);
        computed_style(molar_control);
        computed_style(gamma_control);
        molar_mass = m;
        gamma = g;
        return true;
    }
    typed_style(molar_control);
    typed_style(gamma_control);
    molar_mass = value(molar_control);
    gamma = value(gamma_control);
    // Written as a negated comparison so that NaN is refused as well.
    if (!(molar_mass > 0))
        return refuse("Molecular weight cannot be less than or equal to 0");
    return gamma_above_one(gamma);
}

bool refuse(const std::string& why) {
    ui::unreasonable_input(why);
    return false;
}

void octave_rows(const float* bands, const float* a_bands) {
    set_row(1, bands);
    // Row 2 is shown from the kept copy, because `set_row` keeps the values of row 1 only.
    std::copy(a_bands, a_bands + 9, est_oct_a);
    set_row(2, est_oct_a);
}

bool positive(std::initializer_list<int> controls) {
    for (int c : controls) {
        float v = value(c);
        if (v > 0)
            continue;
        std::string caption;
        ui::get_attr(calculator_panel, c, ui::Attr::Label, caption);
        // Trailing blanks of the label would leave a gap in the middle of the message.
        while (!caption.empty() && caption.back() == ' ')
            caption.pop_back();
        return refuse(caption + " cannot be less than or equal to 0");
    }
    return true;
}

// Controls holding 5 and 2 give 5e6 and 2e6 Pa. After the first refusal the outputs are untouched,
// after the second they still hold MPa, so use them only on true.
bool read_pressures(int up, int down, double& p1, double& p2) {
    if (!positive({up, down}))
        return false;
    p1 = value(up);
    p2 = value(down);
    if (p1 <= p2)
        return refuse("Downstream pressure cannot be equal or greater than upstream pressure");
    constexpr double kMpa = 1e6;
    p1 *= kMpa;
    p2 *= kMpa;
    return true;
}

bool above_absolute_zero(int control) {
    // The bound is exclusive: -272.9 passes, -273 is refused.
    if (value(control) > -273)
        return true;
    std::string caption;
    ui::get_attr(calculator_panel, control, ui::Attr::Label, caption);
    while (!caption.empty() && caption.back() == ' ')
        caption.pop_back();
    return refuse(caption + " must be above -273 degrees C");
}

bool gamma_above_one(double gamma) {
    // The message appears only when the comparison fails, since || skips `refuse` otherwise.
    return gamma > 1 || refuse("Ratio of specific heats must be greater than 1");
}

void program_output_unreadable(const char* what, const char* out_file) {
    ui::message_popup("Error", std::string("The result file ") + out_file + " of the " + what +
                                   " is missing or incomplete; the results are not updated.");
}

bool run_program(const char* program, const char* what, const char* in_file, const std::string& input,
                 const char* out_file, std::string& output) {
    std::FILE* f = std::fopen(in_file, "w");
    bool written = f && std::fputs(input.c_str(), f) >= 0;
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts too, because buffered text may only reach the disk here.
    if (f)
        written = std::fclose(f) == 0 && written;
    if (!written) {
        ui::message_popup("Error", std::string("The input file ") + in_file + " of the " + what +
                                       " cannot be written; the results are not updated.");
        return false;
    }
    std::remove(out_file);
    // Success is judged by whether `out_file` exists afterwards, which is why the old one has to
    // be gone before the start.
    launch_and_wait({program});
    std::ifstream in(out_file, std::ios::binary);
    if (!in) {
        program_output_unreadable(what, out_file);
        return false;
    }
    std::ostringstream s;
    s << in.rdbuf();
    // An existing but empty file gives an empty string and true, so the caller still has to check
    // that it finds enough numbers. On failure `output` is left as it was.
    output = s.str();
    return true;
}

void plot(std::initializer_list<Curve> curves) {
    plot(std::vector<Curve>(curves));
}

void plot(const std::vector<Curve>& curves) {
    int p = calculator_panel;
    int w = spl_draw_which();
    const Curve* chosen = nullptr;
    // If two curves name the same row, the last one is taken.
    for (const Curve& c : curves)
        if (c.row == w)
            chosen = &c;
    if (!chosen) {
        // The chosen row has no curve for this kind: show row 1 rather than plot again
        // the curve of an earlier computation.
        for (int r = 0; r < 6; ++r)
            ui::set_value(p, kRowRadio[r], r == 0 ? 1 : 0);
        for (const Curve& c : curves)
            if (c.row == 1)
                chosen = &c;
        if (!chosen)
            return;
    }
    // Any count other than 27 is treated as nine octaves, so `values` must hold at least that
    // many.
    bool third = chosen->count == 27;
    int n = third ? 27 : 9;
    std::copy(chosen->values, chosen->values + n, res_third);
    ui::set_axis_name(p, GRAPH, ui::Axis::Y, chosen->axis);

    FigureHistory& h = figure_history;
    history_replace_newest(p, GRAPH);
    // When the history is full nothing is drawn or stored, though `res_third` and the axis title
    // already belong to the new curve.
    if (history_full())
        return;
    int r = history_row();
    if (third)
        std::copy(res_third, res_third + 27, h.hist_third[r]);
    else
        std::copy(res_third, res_third + 9, h.hist_oct[r]);
    // Only octave curves can start above band 0. First = 2 with end = -1 draws bands 2 to 8, seven
    // points.
    int first = third ? 0 : std::clamp(chosen->first, 0, 8);
    // The lower bound is first, so an end before it gives zero points rather than a negative
    // count.
    int end = chosen->end < 0 ? n : std::clamp(chosen->end, first, n);
    // Positions and values are shifted by the same first, which keeps each point on its own band.
    history_plot(p, GRAPH, (third ? band_index_x : oct_index_x) + first, res_third + first, end - first);
    h.hist_is_third[r] = third ? 1 : 0;
    // The row is closed last, once its values and its kind are stored.
    history_close_row();
}

}  // namespace est
