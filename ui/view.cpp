// The layer's one view: the Qt window, the test driver, or a silent stand-in until one is set.
#include "ui/layer.h"

namespace ui {
namespace detail {

namespace {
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

}  // namespace detail

using namespace detail;

void set_view(View* v) { g_view = v ? v : &g_silent; }
View& view() { return *g_view; }
void message_popup(const std::string& title, const std::string& text) { g_view->message(title, text); }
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
    return a == ANSWER_YES || a == ANSWER_CANCEL ? a : ANSWER_NO;
}

}  // namespace ui
