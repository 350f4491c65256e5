// The headless test driver: a view that answers dialogs from a script and records
// every request, so tests can drive panels by resource number and control id.
#pragma once

#include "ui/ui.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace ui::testing {

struct MessageRecord {
    std::string title, text;
};
struct FileRequest {
    std::string dir, default_name, filter, title;
    bool save = false;
};

class Driver : public View {
  public:
    // Installs itself as the view and records every failed layer call.
    Driver();
    ~Driver() override;

    // ---- scripted answers --------------------------------------------------------
    // Also the answers to ask_to_save: 1 save, 0 do not, -1 cancel.
    std::deque<int> confirm_answers;  // default 0 when empty
    // Each answer: status (FILE_NONE/EXISTING/NEW) and the path returned.
    std::deque<std::pair<int, std::string>> file_answers;

    // ---- records ------------------------------------------------------------------
    std::vector<MessageRecord> messages;
    std::vector<MessageRecord> confirms;  // ask_to_save questions too
    std::vector<FileRequest> file_requests;
    std::string stdout_log;
    std::vector<std::pair<int, int>> clipboard_requests, print_requests;
    std::vector<std::string> errors;  // failed calls on the layer
    int screen_height = 768, screen_width = 1024, font_height = 13;
    bool loop_quit = false;
    bool wait_cursor_on = false;
    // What the user does while the program processes events (e.g. during a wait).
    std::function<void()> on_process_events;

    // ---- finding panels -------------------------------------------------------------
    // The live panel loaded from `resource` (the newest if several), or 0.
    static int panel_of(int resource);
    static std::vector<int> panels_of(int resource);

    // ---- View -------------------------------------------------------------------------
    void message(const std::string& title, const std::string& text) override;
    int confirm(const std::string& title, const std::string& text) override;
    int select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                    const std::string& title, bool save, std::string& path) override;
    void stdout_text(const std::string& text) override;
    int copy_to_clipboard(int panel, int control) override;
    int print_control(int panel, int control) override;
    void screen_size(int& height, int& width) override;
    int dialog_font_height() override;
    void run_loop() override {}
    void quit_loop() override { loop_quit = true; }
    void process_events() override {
        if (on_process_events) on_process_events();
    }
    void wait_cursor(bool on) override { wait_cursor_on = on; }
};

}  // namespace ui::testing
