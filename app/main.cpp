// qex6: the Qt view over the panel layer, started in the program's own folder.
#include "app/shell/shell.h"
#include "platform/paths.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>

#include <iostream>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("qex6");
    ui::qt::apply_style();
    int rc = 0;
    {
        ui::qt::QtView view;
        ui::set_view(&view);
        view.close_on_termination_signals();
        rc = qex_main(platform::program_dir());
        if (rc < 0) std::cerr << "qex6: the main panel cannot be loaded from qex6.uir\n";
        ui::reset_panels();
        ui::set_view(nullptr);
    }
    return rc;
}
