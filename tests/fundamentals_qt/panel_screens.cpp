/*
 * Runs the program behind a Qt view and turns its widgets into pictures the tests can measure.
 * SetUp must have started the program before a calculator is opened. Both picture methods let the
 * view settle before they grab a widget, and return 0 when it is missing, so a test that expects
 * more than a threshold fails instead of crashing.
 */
#include "panel_screens.h"

#include "app/shell/shell.h"
#include "ui/ui.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScrollArea>
#include <QWidget>

#include <unistd.h>

#include <cstdlib>

namespace fs = std::filesystem;

void PanelScreens::SetUp() {
    make_program_dir("qex6_fund_qt", false, true);
    ASSERT_EQ(qex_start(dir.string()), 0);
    ui::hide_panel(info_panel);
}

void PanelScreens::open_part1(int tab) {
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, tab);
    settle();
}

std::uintmax_t PanelScreens::shoot(int panel, const std::string& name) {
    settle();
    QWidget* frame = view.panel_widget(panel);
    if (!frame) return 0;
    // The whole panel, also the part a scrolling panel keeps out of view.
    if (auto* area = frame->findChild<QScrollArea*>(); area && area->widget()) frame = area->widget();
    std::string path = std::string(QEX_SHOT_DIR) + "/" + name + ".png";
    if (!frame->grab().save(QString::fromStdString(path), "PNG")) return 0;
    return fs::file_size(path);
}

int PanelScreens::pixels_of(int panel, int control, int rgb) {
    settle();
    QWidget* w = view.control_widget(panel, control);
    if (!w) return 0;
    QImage img = w->grab().toImage();
    QColor want(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF);
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            // Each channel may be off by up to 39, so slightly blended line edges still count: for
            // 0xFF8F00, green passes from 104 to 182.
            if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40)
                ++n;
        }
    return n;
}
