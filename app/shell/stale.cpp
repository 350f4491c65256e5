// Results that no longer belong to the inputs shown, for the calculators that compute on
// Run: an edit of an input that the last Run read dims what that Run wrote (and what the
// edit's own callbacks did not write again), until a Run computes.
#include "app/shell/stale.h"

#include "app/shell/launch.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <string>

StaleResults stale_results;

namespace {

bool holds(const std::vector<std::pair<int, int>>& v, std::pair<int, int> pc) {
    return std::find(v.begin(), v.end(), pc) != v.end();
}

// Controls that show a result: indicators, graphs, report boxes, tables and messages, and
// fields in input mode that the user never typed into (a level an older resource shows in
// an input field). Inputs that a Run writes back are left alone.
bool shows_result(int panel, int control) {
    ui::Kind k;
    if (ui::control_kind(panel, control, k) < 0) return false;
    switch (k) {
    case ui::Kind::Numeric:
    case ui::Kind::String:
    case ui::Kind::Table: {
        int input = 1;
        ui::get_attr(panel, control, ui::Attr::CtrlMode, input);
        if (input == 0) return true;
        if (k != ui::Kind::Numeric || holds(stale_results.typed, {panel, control})) return false;
        std::string label;
        ui::get_attr(panel, control, ui::Attr::Label, label);
        return label.empty() && ui::control_callback_name(panel, control).empty();
    }
    case ui::Kind::Graph:
    case ui::Kind::TextBox:
    case ui::Kind::TextMessage:
        return true;
    default:
        return false;
    }
}

void mix(std::size_t& h, std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

// The length of a report's text (0 for other controls).
std::size_t text_length(int panel, int control) {
    ui::Kind k;
    std::string t;
    if (ui::control_kind(panel, control, k) < 0 || k != ui::Kind::TextBox) return 0;
    ui::get_value(panel, control, t);
    return t.size();
}

// What a control shows, as one number: its value or text, its cells, its curves' points
// (not their handles: a curve drawn again the same is no change). Of a report only the first
// `length` characters count: a line added below what the Run wrote (the date that opening
// a wall adds) leaves the Run's report on show.
std::size_t shown(int panel, int control, std::size_t length = std::string::npos) {
    std::size_t h = 0;
    ui::Kind k;
    if (ui::control_kind(panel, control, k) < 0) return h;
    std::hash<double> hd;
    std::hash<std::string> hs;
    switch (k) {
    case ui::Kind::Graph: {
        std::vector<ui::Plot> plots;
        ui::get_plots(panel, control, plots);
        for (const ui::Plot& p : plots) {
            mix(h, p.x.size());
            for (std::size_t i = 0; i < p.x.size() && i < p.y.size(); ++i) mix(h, hd(p.x[i])), mix(h, hd(p.y[i]));
            mix(h, hs(p.text));
        }
        break;
    }
    case ui::Kind::Table: {
        int rows = 0, cols = 0;
        ui::get_table_size(panel, control, rows, cols);
        for (int r = 1; r <= rows; ++r)
            for (int c = 1; c <= cols; ++c) {
                double v = 0;
                std::string t;
                ui::get_table_cell(panel, control, r, c, v);
                ui::get_table_cell_text(panel, control, r, c, t);
                mix(h, hd(v)), mix(h, hs(t));
            }
        break;
    }
    case ui::Kind::String:
    case ui::Kind::TextMessage:
    case ui::Kind::TextBox: {
        std::string t;
        ui::get_value(panel, control, t);
        mix(h, hs(k == ui::Kind::TextBox ? t.substr(0, length) : t));
        break;
    }
    default: {
        double v = 0;
        ui::get_value(panel, control, v);
        mix(h, hd(v));
        break;
    }
    }
    return h;
}

// Dims the results of the last Run that still show what they showed after it.
void dim_stale() {
    for (std::size_t i = 0; i < stale_results.run_written.size(); ++i) {
        auto pc = stale_results.run_written[i];
        if (holds(stale_results.dimmed, pc) || !ui::control_exists(pc.first, pc.second) ||
            !shows_result(pc.first, pc.second))
            continue;
        int dimmed = 0;
        ui::get_attr(pc.first, pc.second, ui::Attr::Dimmed, dimmed);
        if (dimmed) continue;  // dimmed by the calculator for its own reason
        std::size_t length = i < stale_results.text_length.size() && stale_results.text_length[i]
                                 ? stale_results.text_length[i]
                                 : std::string::npos;
        if (i < stale_results.shown.size() && shown(pc.first, pc.second, length) != stale_results.shown[i])
            continue;  // recomputed since by the edit itself
        ui::set_attr(pc.first, pc.second, ui::Attr::Dimmed, 1);
        stale_results.dimmed.push_back(pc);
    }
}

void undim(const std::vector<std::pair<int, int>>& controls) {
    for (const auto& pc : controls)
        if (ui::control_exists(pc.first, pc.second)) ui::set_attr(pc.first, pc.second, ui::Attr::Dimmed, 0);
}

// The shell's own panels and the graph tools of a calculator's graphs are no inputs of it.
bool calculator_input(int panel, int control) {
    for (int shell : {main_panel, part_panel, constants_panel, converter_panel, about_panel, info_panel})
        if (panel == shell) return false;
    static const char* const kGraphTools[] = {"Tl_graph",     "Graphcolor", "Graphoverlap", "Graphprint",
                                              "Yaxis_min_low", "Yaxis_max_high", "Graphzoom", "Graphcursor",
                                              "Graphclear",   "Graphsave"};
    std::string cb = ui::control_callback_name(panel, control);
    for (const char* name : kGraphTools)
        if (cb == name) return false;
    return true;
}

void stale_commit(int panel, int control, const std::vector<std::pair<int, int>>&) {
    if (!computes_on_run(cur_calculator) || program_running() || !calculator_input(panel, control)) return;
    if (!holds(stale_results.typed, {panel, control})) stale_results.typed.push_back({panel, control});
    dim_stale();
}

}  // namespace

bool computes_on_run(int calculator) {
    switch (calculator) {
    case 1: case 2: case 3: case 4: case 5: case 6: case 8: case 59: case 96:
        return true;
    default:
        return false;
    }
}

void inputs_written(const std::vector<std::pair<int, int>>& written) {
    if (!computes_on_run(cur_calculator)) return;
    for (const auto& pc : written)
        if (calculator_input(pc.first, pc.second)) {
            dim_stale();
            return;
        }
}

void results_stale() {
    if (computes_on_run(cur_calculator)) dim_stale();
}

RunMarks stale_run_begin() {
    RunMarks m;
    m.messages = ui::message_serial();
    m.writes = ui::begin_write_log();
    // The dims come off for the Run; a Run that refuses its inputs puts them back.
    undim(stale_results.dimmed);
    return m;
}

void stale_run_end(const RunMarks& m) {
    std::vector<std::pair<int, int>> written = ui::end_write_log(m.writes);
    std::vector<std::string> titles = ui::message_titles_since(m.messages);
    bool refused = std::find(titles.begin(), titles.end(), "Unreasonable Input") != titles.end();
    if (!computes_on_run(cur_calculator)) {
        stale_results = StaleResults{};
        return;
    }
    if (refused) {
        for (const auto& pc : stale_results.dimmed)
            if (ui::control_exists(pc.first, pc.second)) ui::set_attr(pc.first, pc.second, ui::Attr::Dimmed, 1);
        return;
    }
    stale_results.run_written.clear();
    stale_results.shown.clear();
    stale_results.text_length.clear();
    for (const auto& pc : written)
        if (ui::control_exists(pc.first, pc.second) && shows_result(pc.first, pc.second)) {
            std::size_t length = text_length(pc.first, pc.second);
            stale_results.run_written.push_back(pc);
            stale_results.text_length.push_back(length);
            stale_results.shown.push_back(shown(pc.first, pc.second, length ? length : std::string::npos));
        }
    stale_results.dimmed.clear();
}

bool typed_text_refuses_run() {
    if (ui::in_transaction()) return false;
    for (int p : ui::panels()) {
        if (p == constants_panel || p == converter_panel) continue;
        for (int c : ui::controls(p)) {
            std::string text;
            if (ui::get_typed_text(p, c, text) != 1) continue;
            std::string why;
            ui::get_typed_text_message(p, c, why);
            ui::message_popup("Unreasonable Input", why);
            return true;
        }
    }
    return false;
}

void register_stale_results() { ui::set_user_commit_hook(&stale_commit); }
