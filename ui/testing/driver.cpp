/*
 * Stands in for a user: while a Driver lives, the layer's view calls and error reports land in its
 * lists. Dialogs are answered from queues filled beforehand, one entry per question in order, with
 * a fixed default once a queue runs dry. Since the constructor installs the object globally and
 * the destructor resets view and hook to null, Drivers should not overlap.
 */
#include "ui/testing/driver.h"

namespace ui::testing {

Driver::Driver() {
    set_view(this);
    set_error_hook([this](const std::string& what) { errors.push_back(what); });
}

Driver::~Driver() {
    // The hook captures `this`, so it has to go before the error list is destroyed.
    set_error_hook(nullptr);
    set_view(nullptr);
}

int Driver::panel_of(int resource) {
    auto all = panels_of(resource);
    // Handles start at 1, so 0 cannot be mistaken for a panel.
    return all.empty() ? 0 : all.back();
}

std::vector<int> Driver::panels_of(int resource) {
    std::vector<int> out;
    for (int h : panels())
        if (panel_resource(h) == resource) out.push_back(h);
    return out;
}

void Driver::message(const std::string& title, const std::string& text) { messages.push_back({title, text}); }

int Driver::confirm(const std::string& title, const std::string& text) {
    confirms.push_back({title, text});
    if (confirm_answers.empty()) return 0;
    int a = confirm_answers.front();
    confirm_answers.pop_front();
    return a;
}

int Driver::select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                        const std::string& title, bool save, std::string& path) {
    file_requests.push_back({dir, default_name, filter, title, save});
    // With no scripted answer, `path` is left as the caller passed it.
    if (file_answers.empty()) return FILE_NONE;
    auto a = file_answers.front();
    file_answers.pop_front();
    path = a.second;
    return a.first;
}

void Driver::stdout_text(const std::string& text) { stdout_log += text; }
int Driver::copy_to_clipboard(int panel, int control) {
    clipboard_requests.push_back({panel, control});
    return 0;
}
int Driver::print_control(int panel, int control) {
    print_requests.push_back({panel, control});
    return 0;
}
void Driver::screen_size(int& height, int& width) {
    height = screen_height;
    width = screen_width;
}
int Driver::dialog_font_height() { return font_height; }

}  // namespace ui::testing
