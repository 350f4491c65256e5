// The Qt view of the panel layer: top-level panels are windows, child panels frames
// inside their parent, controls widgets laid out from the resource. The model tells
// the view what changed; the view redraws from the model on the next turn of the
// event loop (or on flush()) and turns user actions into ui::user_* calls.
#pragma once

#include "ui/ui.h"

#include <memory>

class QWidget;

namespace ui::qt {

class ViewImpl;

class QtView : public View {
  public:
    // Needs a QApplication; installs nothing by itself (call ui::set_view).
    QtView();
    ~QtView() override;
    QtView(const QtView&) = delete;
    QtView& operator=(const QtView&) = delete;

    void panel_loaded(int panel) override;
    void panel_discarded(int panel) override;
    void panel_changed(int panel) override;
    void control_changed(int panel, int control) override;
    void menu_changed(int menu_bar) override;
    void message(const std::string& title, const std::string& text) override;
    int confirm(const std::string& title, const std::string& text) override;
    int ask_to_save(const std::string& title, const std::string& text) override;
    int select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                    const std::string& title, bool save, std::string& path) override;
    void stdout_text(const std::string& text) override;
    void wait_cursor(bool on) override;
    int copy_to_clipboard(int panel, int control) override;
    int print_control(int panel, int control) override;
    void screen_size(int& height, int& width) override;
    int dialog_font_height() override;
    void run_loop() override;
    void quit_loop() override;
    void process_events() override;

    // Brings every widget up to date with the model now.
    void flush();
    // The window of a top-level panel or the frame of a child panel; nullptr if none.
    QWidget* panel_widget(int panel) const;
    // The widget that shows a control's value (line edit, combo box, graph, ...).
    QWidget* control_widget(int panel, int control) const;
    // The standard-output window (created on first use).
    QWidget* stdout_window() const;
    // From now on SIGTERM, SIGINT and SIGHUP (the desktop session ending, a kill, Ctrl+C
    // in a terminal) close the main window as its close box does, on the event loop.
    // The previous handlers come back when the view goes.
    void close_on_termination_signals();

  private:
    std::unique_ptr<ViewImpl> d_;
};

// The application-wide look used by qex6 and its tests.
void apply_style();

}  // namespace ui::qt
