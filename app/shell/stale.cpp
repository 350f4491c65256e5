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

// Controls that show a result: indicators, graphs, report boxes, tables and messages.
// Inputs that a Run writes back (a value it back-calculates) are left alone.
bool shows_result(int panel, int control) {
    ui::Kind k;
    if (ui::control_kind(panel, control, k) < 0) return false;
    switch (k) {
    case ui::Kind::Numeric:
    case ui::Kind::String:
    case ui::Kind::Table: {
        int input = 1;
        ui::get_attr(panel, control, ui::Attr::CtrlMode, input);
        return input == 0;
    }
    case ui::Kind::Graph:
    case ui::Kind::TextBox:
    case ui::Kind::TextMessage:
        return true;
    default:
        return false;
    }
}

void dim_stale(const std::vector<std::pair<int, int>>& fresh) {
    for (const auto& pc : stale_results.run_written) {
        if (holds(fresh, pc) || holds(stale_results.dimmed, pc) || !ui::control_exists(pc.first, pc.second) ||
            !shows_result(pc.first, pc.second))
            continue;
        int dimmed = 0;
        ui::get_attr(pc.first, pc.second, ui::Attr::Dimmed, dimmed);
        if (dimmed) continue;  // dimmed by the calculator for its own reason
        ui::set_attr(pc.first, pc.second, ui::Attr::Dimmed, 1);
        stale_results.dimmed.push_back(pc);
    }
}

void undim(const std::vector<std::pair<int, int>>& controls) {
    for (const auto& pc : controls)
        if (ui::control_exists(pc.first, pc.second)) ui::set_attr(pc.first, pc.second, ui::Attr::Dimmed, 0);
}

void stale_commit(int panel, int control, const std::vector<std::pair<int, int>>& written) {
    if (!computes_on_run(cur_calculator) || program_running()) return;
    if (!holds(stale_results.run_read, {panel, control})) return;
    dim_stale(written);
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

void results_stale() {
    if (computes_on_run(cur_calculator)) dim_stale({});
}

RunMarks stale_run_begin() {
    RunMarks m;
    m.messages = ui::message_serial();
    m.reads = ui::begin_read_log();
    m.writes = ui::begin_write_log();
    // The dims come off for the Run; a Run that refuses its inputs puts them back.
    undim(stale_results.dimmed);
    return m;
}

void stale_run_end(const RunMarks& m) {
    std::vector<std::pair<int, int>> read = ui::end_read_log(m.reads);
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
    stale_results.run_read = std::move(read);
    stale_results.run_written = std::move(written);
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
