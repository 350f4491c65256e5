// Transactions: changes held back from the view until they are committed or rolled back, and the
// inputs written meanwhile.
#include "ui/layer.h"
#include <algorithm>
#include <cmath>
#include <set>

namespace ui {

using namespace detail;

namespace detail {
namespace {

// The view while a transaction is open: it keeps what the model tells the view and
// passes on only what needs an answer now (dialogs, the screen, the event loop).
class HoldingView : public View {
  public:
    // The view that was installed when the transaction began. It is not owned, and has to outlive
    // the transaction because end_transaction puts it back.
    View* real = nullptr;
    // Sets, so many changes to one panel, menu bar or control reach the real view as a single call
    // on commit.
    std::set<int> panels, menus;
    std::set<std::pair<int, int>> controls;
    std::vector<std::pair<std::string, std::string>> messages;
    bool quiet = false;  // asks the user nothing

    void panel_loaded(int panel) override { panels.insert(panel); }
    void panel_discarded(int panel) override { panels.insert(panel); }
    void panel_changed(int panel) override { panels.insert(panel); }
    void control_changed(int panel, int control) override { controls.insert({panel, control}); }
    void menu_changed(int menu_bar) override { menus.insert(menu_bar); }
    void message(const std::string& title, const std::string& text) override { messages.push_back({title, text}); }
    int confirm(const std::string& title, const std::string& text) override {
        // In quiet mode the question is answered with 0 and never reaches the real view.
        return quiet ? 0 : real->confirm(title, text);
    }
    int select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                    const std::string& title, bool save, std::string& path) override {
        return quiet ? FILE_NONE : real->select_file(dir, default_name, filter, title, save, path);
    }
    void stdout_text(const std::string& text) override {
        if (!quiet) real->stdout_text(text);
    }
    void wait_cursor(bool on) override {
        if (!quiet) real->wait_cursor(on);
    }
    int copy_to_clipboard(int panel, int control) override { return real->copy_to_clipboard(panel, control); }
    int print_control(int panel, int control) override { return real->print_control(panel, control); }
    void screen_size(int& height, int& width) override { real->screen_size(height, width); }
    int dialog_font_height() override { return real->dialog_font_height(); }
    void run_loop() override { real->run_loop(); }
    void quit_loop() override { real->quit_loop(); }
    void process_events() override {}  // the user waits for the transaction
};

// Holds panels by value, so later edits to the live ones leave this copy untouched.
struct Saved {
    std::map<int, Panel> panels;
    std::vector<int> order;
    std::map<int, MenuBar> menu_bars;
    int next_panel = 0, next_menu_bar = 0, next_menu_item = 0, active_panel = 0;
};

bool g_in_transaction = false;
HoldingView g_holding;
Saved g_saved;
bool g_watching = false;
std::vector<std::pair<int, int>> g_watched;  // input controls written while watching
std::vector<InputProblem> g_ring_problems;
// Controls whose content was written while a write log is open (nested logs share it).
std::vector<std::pair<int, int>> g_write_log;
int g_write_logs_open = 0;
std::vector<std::pair<int, int>> g_read_log;
int g_read_logs_open = 0;

// Returns the entries from `mark` on, each pair once, in order of first appearance: for A, B, A, C
// and mark 1 the result is B, A, C.
std::vector<std::pair<int, int>> log_since(std::vector<std::pair<int, int>>& log, int& open, std::size_t mark) {
    std::vector<std::pair<int, int>> out;
    std::set<std::pair<int, int>> seen;
    for (std::size_t i = mark; i < log.size(); ++i)
        if (seen.insert(log[i]).second) out.push_back(log[i]);
    // Entries are dropped only when the last open log closes, because the marks of outer logs are
    // positions in this same vector.
    if (open > 0 && --open == 0) log.clear();
    return out;
}

void watch(int panel, int control) {
    if (g_watching && std::find(g_watched.begin(), g_watched.end(), std::make_pair(panel, control)) == g_watched.end())
        g_watched.push_back({panel, control});
}

}  // namespace

// For changed content: besides telling the view, it feeds the write log. notify_attr does the same
// without the log entry.
void notify_control(int panel, int control) {
    watch(panel, control);
    if (g_write_logs_open > 0) g_write_log.push_back({panel, control});
    g_view->control_changed(panel, control);
}

void note_read(int panel, int control) {
    if (g_read_logs_open > 0) g_read_log.push_back({panel, control});
}

void notify_attr(int panel, int control) {
    watch(panel, control);
    g_view->control_changed(panel, control);
}

// True means the refused value was recorded for input_problems. Outside a watch nothing is
// recorded and the caller gets false.
bool ring_refused(int panel, int control, double v) {
    if (!g_watching) return false;
    g_ring_problems.push_back({panel, control, v, true});
    return true;
}

void binary_written(int panel, int control, double v) {
    if (g_watching && v != 0 && v != 1) g_ring_problems.push_back({panel, control, v, false, true});
}

}  // namespace detail

bool in_transaction() { return g_in_transaction; }

bool begin_transaction() {
    // Transactions do not nest. A second begin changes nothing, so a caller that gets false must
    // not commit or roll back the outer one.
    if (g_in_transaction) return false;
    g_saved = Saved{};
    for (auto& [h, p] : g_panels) g_saved.panels.emplace(h, *p);
    g_saved.order = g_panel_order;
    g_saved.menu_bars = g_menu_bars;
    g_saved.next_panel = g_next_panel;
    g_saved.next_menu_bar = g_next_menu_bar;
    g_saved.next_menu_item = g_next_menu_item;
    g_saved.active_panel = g_active_panel;
    g_holding = HoldingView{};
    // The current view has to be stored before g_view is redirected, or the holding view would
    // forward calls to itself.
    g_holding.real = g_view;
    g_view = &g_holding;
    g_in_transaction = true;
    return true;
}

static void end_transaction() {
    g_view = g_holding.real;
    g_in_transaction = false;
    g_watching = false;
    g_watched.clear();
    g_ring_problems.clear();
    g_saved = Saved{};
}

void commit_transaction() {
    if (!g_in_transaction) return;
    // Takes the held changes out before end_transaction. Moving copies the raw `real` pointer, so
    // g_holding.real is still there for restoring the view.
    HoldingView held = std::move(g_holding);
    // Collected now because end_transaction empties g_saved. These handles tell old panels from
    // those loaded during the transaction.
    std::set<int> before;
    for (auto& [h, p] : g_saved.panels) before.insert(h);
    end_transaction();
    View& v = *g_view;
    // Parents were loaded before their children: handles grow with the load order.
    for (int h : held.panels)
        if (before.count(h) && !find_panel(h)) v.panel_discarded(h);
    // New panels are announced before any change to them or their controls. A panel both loaded
    // and discarded within the transaction is in neither group, so the view never hears of it.
    for (int h : g_panel_order)
        if (!before.count(h)) v.panel_loaded(h);
    for (int h : g_panel_order)
        if (held.panels.count(h) || !before.count(h)) v.panel_changed(h);
    for (auto& [h, c] : held.controls)
        if (find_control(h, c)) v.control_changed(h, c);
    for (int m : held.menus)
        if (find_menu_bar(m)) v.menu_changed(m);
    // Messages come last, when the view has already been told of the final state.
    for (auto& [title, text] : held.messages) v.message(title, text);
}

void rollback_transaction() {
    if (!g_in_transaction) return;
    // Every Panel is destroyed and built anew, so Panel and Control pointers from before the call
    // are dead and must be looked up again. The real view is told nothing, since the changes were
    // only held.
    g_panels.clear();
    for (auto& [h, p] : g_saved.panels) g_panels.emplace(h, std::make_unique<Panel>(std::move(p)));
    g_panel_order = g_saved.order;
    g_menu_bars = g_saved.menu_bars;
    // Handles are never given twice, also not after a rollback.
    g_active_panel = g_saved.active_panel;
    end_transaction();
}

std::vector<std::pair<std::string, std::string>> held_messages() {
    return g_in_transaction ? g_holding.messages : std::vector<std::pair<std::string, std::string>>{};
}

void set_transaction_quiet() {
    if (g_in_transaction) g_holding.quiet = true;
}

std::size_t begin_write_log() {
    ++g_write_logs_open;
    return g_write_log.size();
}

std::vector<std::pair<int, int>> end_write_log(std::size_t mark) {
    return log_since(g_write_log, g_write_logs_open, mark);
}

std::size_t begin_read_log() {
    ++g_read_logs_open;
    return g_read_log.size();
}

std::vector<std::pair<int, int>> end_read_log(std::size_t mark) {
    return log_since(g_read_log, g_read_logs_open, mark);
}

// Works only inside a transaction, and calling it again starts the watch afresh. Ending the
// transaction clears the findings, so input_problems has to be called before commit or rollback.
void watch_inputs() {
    if (!g_in_transaction) return;
    g_watching = true;
    g_watched.clear();
    g_ring_problems.clear();
}

std::vector<InputProblem> input_problems() {
    // Ring and binary problems were recorded as they happened and stay, even if a good value
    // followed. Numeric fields are judged by their value now: with limits 0 to 10, writing 500 and
    // then 5 reports nothing.
    std::vector<InputProblem> out = g_ring_problems;
    for (auto [h, id] : g_watched) {
        const Control* c = find_control(h, id);
        if (!c || !c->input || c->def->kind != Kind::Numeric) continue;
        // The finite test is needed because NaN compares false with both limits and would
        // otherwise pass.
        if (!std::isfinite(c->num) || c->num < c->min || c->num > c->max) out.push_back({h, id, c->num, false});
    }
    return out;
}

}  // namespace ui
