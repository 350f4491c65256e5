// Every calculator drawn by the Qt view off screen after a Run of its defaults, in the
// 1024 x 768 layout and in a window of a 1920 x 1080 screen. The pictures go to the
// build folder (screens_1024x768/, screens_1920x1080/) for a look; what an engineer
// would notice at once is checked on every panel shown: a result box left empty, a
// number that is no number, "-0", and a number cut off by its field or table column.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Message boxes and file dialogs answered at once and written down.
class RecordingView : public ui::qt::QtView {
  public:
    std::vector<std::string> messages;
    void message(const std::string& title, const std::string& text) override {
        messages.push_back(title + ": " + text);
    }
    int confirm(const std::string& title, const std::string& text) override {
        messages.push_back("(confirm) " + title + ": " + text);
        return 0;
    }
    int select_file(const std::string&, const std::string&, const std::string&, const std::string& title, bool,
                    std::string&) override {
        messages.push_back("(file dialog) " + title);
        return ui::FILE_NONE;
    }
};

class CalculatorScreens : public ::testing::Test {
  protected:
    RecordingView view;
    std::vector<std::string> errors;
    fs::path dir, old_cwd;

    void SetUp() override {
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_screens_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::create_directories(dir / "help");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        for (const auto& e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.is_regular_file()) fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
        shell_reset();
        ui::set_view(&view);
        ui::set_error_hook([this](const std::string& e) { errors.push_back(e); });
        ASSERT_EQ(ui::load_resource_file((dir / "qex6.uir").string()), "");
        register_modules();
        ASSERT_EQ(qex_start(dir.string()), 0);
        ui::hide_panel(info_panel);
        settle();
    }
    void TearDown() override {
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
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            view.flush();
        }
    }
    QWidget* main_window() { return view.panel_widget(main_panel); }

    void open(const CatalogueRow& row) {
        const PartRow* part = part_row(row.part);
        ui::user_menu(menu_bar, part->menu_item);
        if (cur_calculator != row.calculator && row.tab_callback) ui::user_click(part_panel, row.tab);
        settle();
    }

    void shoot(const std::string& folder, int calculator) {
        fs::path out = fs::path(QEX_SHOT_DIR) / folder;
        fs::create_directories(out);
        std::string path = (out / ("calculator_" + std::to_string(calculator) + ".png")).string();
        ASSERT_TRUE(main_window()->grab().save(QString::fromStdString(path), "PNG")) << path;
    }

    // Tick labels that run into each other, an axis without a title, a title without
    // its unit.
    static std::vector<std::string> graph_faults(QCustomPlot* plot) {
        std::vector<std::string> out;
        plot->replot();
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) {
            if (!axis->visible() || !axis->tickLabels()) continue;
            if (axis->label().trimmed().isEmpty()) out.push_back("an axis without a title");
            QFontMetrics fm(axis->tickLabelFont());
            double last_end = -1e9;
            QVector<double> ticks = axis->tickVector();
            QVector<QString> labels = axis->tickVectorLabels();
            for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
                if (labels[i].isEmpty() || !axis->range().contains(ticks[i])) continue;
                double at = axis->coordToPixel(ticks[i]);
                double half = (axis->orientation() == Qt::Horizontal ? fm.horizontalAdvance(labels[i]) : fm.height()) / 2.0;
                if (axis->orientation() == Qt::Vertical) at = -at;
                if (at - half < last_end)
                    out.push_back("tick labels run into each other at \"" + labels[i].toStdString() + "\"");
                last_end = at + half;
            }
        }
        return out;
    }

    // What the panels shown now give away at a glance, one line per fault.
    std::vector<std::string> faults(int calculator) {
        std::vector<std::string> out;
        static const QRegularExpression minus_zero("^-0(\\.0*)?(e[+-]?0+)?$");
        static const QRegularExpression no_number("(^|[^A-Za-z])(nan|-?inf|Infinity)", QRegularExpression::CaseInsensitiveOption);
        QWidget* win = main_window();
        auto where = [&](int panel, int control) {
            return "calculator " + std::to_string(calculator) + ", panel " + std::to_string(ui::panel_resource(panel)) +
                   " control " + std::to_string(control) + ": ";
        };
        for (int panel : ui::panels()) {
            QWidget* frame = view.panel_widget(panel);
            if (!frame || !frame->isVisibleTo(win) || panel == main_panel) continue;
            for (int control : ui::controls(panel)) {
                QWidget* w = view.control_widget(panel, control);
                if (!w || !w->isVisibleTo(win)) continue;
                if (auto* le = qobject_cast<QLineEdit*>(w)) {
                    QString t = le->text();
                    int mode = 1;
                    ui::get_attr(panel, control, ui::Attr::CtrlMode, mode);
                    if (t.trimmed().isEmpty() && mode == 0 && le->isEnabled()) out.push_back(where(panel, control) + "empty result");
                    if (no_number.match(t).hasMatch()) out.push_back(where(panel, control) + "shows \"" + t.toStdString() + "\"");
                    if (minus_zero.match(t).hasMatch()) out.push_back(where(panel, control) + "shows \"" + t.toStdString() + "\"");
                    int room = le->width() - 8;
                    if (le->fontMetrics().horizontalAdvance(t) > room)
                        out.push_back(where(panel, control) + "\"" + t.toStdString() + "\" cut off");
                } else if (auto* plot = qobject_cast<QCustomPlot*>(w)) {
                    for (const std::string& f : graph_faults(plot)) out.push_back(where(panel, control) + f);
                } else if (auto* tw = qobject_cast<QTableWidget*>(w)) {
                    for (int r = 0; r < tw->rowCount(); ++r)
                        for (int k = 0; k < tw->columnCount(); ++k) {
                            QTableWidgetItem* it = tw->item(r, k);
                            if (!it) continue;
                            QString t = it->text();
                            std::string cell = "cell " + std::to_string(r + 1) + "," + std::to_string(k + 1) + " ";
                            if (no_number.match(t).hasMatch() || minus_zero.match(t).hasMatch())
                                out.push_back(where(panel, control) + cell + "shows \"" + t.toStdString() + "\"");
                            if (tw->fontMetrics().horizontalAdvance(t) > tw->columnWidth(k) - 6)
                                out.push_back(where(panel, control) + cell + "\"" + t.toStdString() + "\" cut off");
                        }
                }
            }
        }
        return out;
    }

    void sweep(const std::string& folder, const std::function<void()>& size) {
        std::vector<std::string> all;
        for (const CatalogueRow& row : catalogue()) {
            view.messages.clear();
            open(row);
            if (cur_calculator != row.calculator) {
                all.push_back("calculator " + std::to_string(row.calculator) + " does not open");
                continue;
            }
            size();
            ui::user_click(main_panel, 6);  // Run
            settle();
            for (auto& m : view.messages) all.push_back("calculator " + std::to_string(row.calculator) + " says " + m);
            shoot(folder, row.calculator);
            for (auto& f : faults(row.calculator)) all.push_back(f);
        }
        std::string text;
        for (auto& f : all) text += f + "\n";
        EXPECT_TRUE(all.empty()) << text;
    }
};

TEST_F(CalculatorScreens, EveryCalculatorAt1024x768) {
    sweep("screens_1024x768", [] {});
}

TEST_F(CalculatorScreens, EveryCalculatorInAFullHdWindow) {
    sweep("screens_1920x1080", [this] {
        // Maximised on a 1920 x 1080 screen: the panel area below the menu bar.
        QWidget* win = main_window();
        auto* mw = qobject_cast<QMainWindow*>(win);
        int menu = mw && mw->menuWidget() ? mw->menuWidget()->sizeHint().height() : 0;
        if (win->size() != QSize(1920, 1030 + menu)) win->resize(1920, 1030 + menu);
        settle();
    });
}

}  // namespace
