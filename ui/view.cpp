// The layer's one view: the Qt window, the test driver, or a silent stand-in until one is set.
#include "ui/layer.h"

#include <cstdio>

namespace ui {
namespace detail {

namespace {
// Forwards the layer's popups, prompts, printing and event loop to whichever view is installed,
// starting with a silent one that drops messages and answers 0 or FILE_NONE, so calls work before
// a view is set. Message titles are also logged here, independently of the view, so callers can
// take a serial and later ask which messages followed it.
class SilentView : public View {
  public:
    void message(const std::string&, const std::string&) override {}
    int confirm(const std::string&, const std::string&) override { return 0; }
    int select_file(const std::string&, const std::string&, const std::string&,
                    const std::string&, bool, std::string&) override {
        return FILE_NONE;
    }
    void stdout_text(const std::string&) override {}
    int copy_to_clipboard(int, int) override { return 0; }
    int print_control(int, int) override { return 0; }
};
SilentView g_silent;
}  // namespace

View* g_view = &g_silent;

namespace {
std::vector<std::string> g_message_titles;
}

void count_message(const std::string& title) { g_message_titles.push_back(title); }

}  // namespace detail

using namespace detail;

// Null puts the silent view back. Only the pointer is kept, so the view must outlive its use here.
void set_view(View* v) { g_view = v ? v : &g_silent; }
View& view() { return *g_view; }
void message_popup(const std::string& title, const std::string& text) {
    // Logged before the view shows it, so a serial read while message() is still running already
    // counts this title.
    count_message(title);
    g_view->message(title, text);
}
// The limit counts characters, not bytes: a multibyte UTF-8 sequence or an escaped byte each uses
// one. With a limit of 3, abcd becomes "abc..." inside the quotes.
std::string quoted_text(const std::string& raw, int max_chars) {
    std::string s;
    int shown = 0;
    for (std::size_t i = 0; i < raw.size() && shown < max_chars; ++shown) {
        unsigned char ch = static_cast<unsigned char>(raw[i]);
        std::size_t len = ch < 0x80 ? 1 : (ch >> 5) == 6 ? 2 : (ch >> 4) == 14 ? 3 : (ch >> 3) == 30 ? 4 : 0;
        // Checked before the continuation bytes are read, so a sequence cut off at the end never
        // indexes past the string.
        bool valid = len > 0 && i + len <= raw.size();
        for (std::size_t k = 1; valid && k < len; ++k)
            valid = (static_cast<unsigned char>(raw[i + k]) & 0xC0) == 0x80;
        if (ch == '\t') {
            s += ' ';
        } else if (!valid || ch < 0x20 || ch == 0x7f) {
            char b[8];
            std::snprintf(b, sizeof b, "\\x%02X", ch);
            s += b;
            // Only the offending byte is consumed; decoding resumes at the next one.
            len = 1;
        } else {
            s.append(raw, i, len);
        }
        i += len;
        if (shown == max_chars - 1 && i < raw.size())
            s += "...";
    }
    return "\"" + s + "\"";
}
std::size_t message_serial() { return g_message_titles.size(); }
std::vector<std::string> message_titles_since(std::size_t serial) {
    // Nothing logged since the serial gives an empty list.
    if (serial >= g_message_titles.size()) return {};
    return std::vector<std::string>(g_message_titles.begin() + static_cast<long>(serial), g_message_titles.end());
}
int confirm_popup(const std::string& title, const std::string& text) { return g_view->confirm(title, text); }
int file_select_popup(const std::string& dir, const std::string& default_name, const std::string& filter,
                      const std::string& title, bool save, std::string& path) {
    return g_view->select_file(dir, default_name, filter, title, save, path);
}
void stdout_print(const std::string& text) { g_view->stdout_text(text); }
int run_user_interface() {
    g_view->run_loop();
    return 0;
}
void quit_user_interface(int) { g_view->quit_loop(); }
void process_system_events() { g_view->process_events(); }
int ask_to_save_popup(const std::string& title, const std::string& text) {
    int a = g_view->ask_to_save(title, text);
    // Any answer other than yes or cancel counts as no.
    return a == ANSWER_YES || a == ANSWER_CANCEL ? a : ANSWER_NO;
}

}  // namespace ui
