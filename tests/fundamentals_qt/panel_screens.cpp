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
    old_cwd = fs::current_path();
    dir = fs::temp_directory_path() / ("qex6_fund_qt_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
    // The material files, as in the program directory.
    for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
        if (e.path().extension() == ".qex")
            fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
    std::error_code ec;
    fs::create_directory_symlink(fs::path(QEX_DIST_DIR) / "functions", dir / "functions", ec);
    shell_reset();
    ui::set_view(&view);
    ui::set_error_hook([this](const std::string& e) { errors.push_back(e); });
    ASSERT_EQ(ui::load_resource_file((dir / "qex6.uir").string()), "");
    register_modules();
    ASSERT_EQ(qex_start(dir.string()), 0);
    ui::hide_panel(info_panel);
}

void PanelScreens::TearDown() {
    ui::reset_panels();
    settle();
    ui::set_error_hook(nullptr);
    ui::set_view(nullptr);
    fs::current_path(old_cwd);
    fs::remove_all(dir);
    std::string all;
    for (auto& e : errors) all += e + "\n";
    EXPECT_TRUE(errors.empty()) << all;
}

void PanelScreens::settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        view.flush();
    }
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
            if (std::abs(c.red() - want.red()) < 40 && std::abs(c.green() - want.green()) < 40 &&
                std::abs(c.blue() - want.blue()) < 40)
                ++n;
        }
    return n;
}
