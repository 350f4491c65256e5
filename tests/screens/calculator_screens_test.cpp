// Every calculator drawn by the Qt view off screen after a Run of its defaults, in the
// 1024 x 768 layout and in a window of a 1920 x 1080 screen. The pictures go to the
// build folder (screens_1024x768/, screens_1920x1080/) for a look; what an engineer
// would notice at once is checked on every panel shown: a result box left empty, a
// number that is no number, "-0", a number cut off by its field or table column, a
// graph or button that can neither be seen nor scrolled to within the window, a panel
// on a scrolled panel that stays put while the rows beside it move, an axis title longer
// than its axis, tick labels in two notations on one axis, and a note that runs out of
// the axes.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "tests/common/qt_fixture.h"
#include "ui/qt/qt_internal.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QMainWindow>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTableWidget>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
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
    int ask_to_save(const std::string& title, const std::string& text) override {
        messages.push_back("(question) " + title + ": " + text);
        return ui::ANSWER_NO;
    }
};

class CalculatorScreens : public QtFixture<RecordingView> {
  protected:
    void SetUp() override {
        make_program_dir("qex6_screens", true, true);
        ASSERT_EQ(qex_start(dir.string()), 0);
        ui::hide_panel(info_panel);
        settle();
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

    // Tick labels that run into each other or are written in two notations ("1.75·10^6"
    // beside "750000"), an axis without a title, a title without its unit or longer than
    // its axis, a note that runs out of the axes.
    static std::vector<std::string> graph_faults(QCustomPlot* plot) {
        std::vector<std::string> out;
        plot->replot();
        QApplication::processEvents();  // a title fitted anew is drawn at the next replot
        plot->replot();
        const QRect area = plot->axisRect()->rect();
        for (int i = 0; i < plot->itemCount(); ++i) {
            auto* t = qobject_cast<QCPItemText*>(plot->item(i));
            if (!t || t->text().trimmed().isEmpty()) continue;
            const QRectF r = ui::qt::text_rect(t);
            if (!QRectF(area).adjusted(-1, -1, 1, 1).contains(r))
                out.push_back("the note \"" + t->text().toStdString() + "\" runs out of the axes");
            // ... or is written over a curve (or the edge of a shaded area): a line through
            // the text, not just touching its corner.
            const QRectF inner = r.adjusted(3, 3, -3, -3);
            bool covers = false;
            for (int k = 0; k < plot->plottableCount() && !covers; ++k) {
                auto* curve = qobject_cast<QCPCurve*>(plot->plottable(k));
                if (!curve || curve->pen().style() == Qt::NoPen) continue;
                QPointF last;
                bool have = false;
                for (auto it = curve->data()->constBegin(); it != curve->data()->constEnd() && !covers; ++it) {
                    QPointF p(curve->keyAxis()->coordToPixel(it->key), curve->valueAxis()->coordToPixel(it->value));
                    if (!std::isfinite(p.x()) || !std::isfinite(p.y())) {
                        have = false;
                        continue;
                    }
                    if (have)
                        for (int step = 0; step <= 50 && !covers; ++step)
                            covers = inner.contains(last + (p - last) * (step / 50.0));
                    last = p;
                    have = true;
                }
            }
            if (covers) out.push_back("the note \"" + t->text().toStdString() + "\" is written over a curve");
        }
        for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) {
            if (!axis->visible() || !axis->tickLabels()) continue;
            if (axis->label().trimmed().isEmpty()) out.push_back("an axis without a title");
            if (axis->label() != axis->label().trimmed())
                out.push_back("the axis title \"" + axis->label().toStdString() + "\" out of line");
            {
                QFontMetrics lf(axis->labelFont());
                int length = axis->orientation() == Qt::Horizontal ? area.width() : area.height();
                for (const QString& line : axis->label().split('\n'))
                    if (lf.horizontalAdvance(line) > length)
                        out.push_back("the axis title \"" + axis->label().toStdString() + "\" is longer than its axis (" +
                                      std::to_string(length) + " pixels)");
            }
            {
                int powered = 0, plain = 0;
                QVector<double> ticks = axis->tickVector();
                QVector<QString> labels = axis->tickVectorLabels();
                for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
                    if (labels[i].isEmpty() || ticks[i] == 0 || !axis->range().contains(ticks[i])) continue;
                    (labels[i].contains('e') ? powered : plain) += 1;
                }
                if (powered && plain) out.push_back("tick labels with and without a power of ten on one axis");
            }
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

    static std::string text(const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + "+" + std::to_string(r.x()) + "+" +
               std::to_string(r.y());
    }

    // A graph or button of a panel that the user can neither see nor scroll to: the
    // panel's scroll area must be able to bring the whole button, and of a graph as much
    // as its view has room for but at least 150 pixels each way, into view.
    static std::string out_of_reach(QWidget* w, QWidget* frame) {
        QScrollArea* scroll = nullptr;
        for (QWidget* x = w->parentWidget(); x && x != frame->parentWidget(); x = x->parentWidget())
            if ((scroll = qobject_cast<QScrollArea*>(x))) break;
        if (!scroll || !scroll->widget()) return "not in a scrolled panel";
        QWidget* viewport = scroll->viewport();
        const QRect r(w->mapTo(scroll->widget(), QPoint(0, 0)), w->size());
        const bool graph = qobject_cast<QCustomPlot*>(w) != nullptr;
        auto reach = [&](int start, int length, int view_length, QScrollBar* bar, bool bar_off, const char* way) {
            const int scroll_max = (bar_off || !bar) ? 0 : bar->maximum();
            const int need = graph ? std::min({length, view_length, 150}) : length;
            if (graph && std::min(length, view_length) < 150)
                return std::string("a graph ") + std::to_string(length) + " pixels " + way + " in a view of " +
                       std::to_string(view_length);
            // The view shows [s, s + view_length) for s in [0, scroll_max].
            if (start < 0 || start + need > scroll_max + view_length)
                return std::string("out of reach ") + way + " (at " + std::to_string(start) + "+" +
                       std::to_string(length) + ", view " + std::to_string(view_length) + ", scroll " +
                       std::to_string(scroll_max) + ")";
            return std::string();
        };
        std::string why = reach(r.y(), r.height(), viewport->height(), scroll->verticalScrollBar(),
                                scroll->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, "tall");
        if (why.empty())
            why = reach(r.x(), r.width(), viewport->width(), scroll->horizontalScrollBar(),
                        scroll->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff, "wide");
        return why;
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
        auto* mw = qobject_cast<QMainWindow*>(win);
        QWidget* area = mw ? mw->centralWidget() : win;
        const QRect window_rect(area->mapTo(win, QPoint(0, 0)), area->size());
        for (int panel : ui::panels()) {
            QWidget* frame = view.panel_widget(panel);
            if (!frame || !frame->isVisibleTo(win) || panel == main_panel) continue;
            const QRect frame_rect(frame->mapTo(win, QPoint(0, 0)), frame->size());
            QWidget* parent_frame = view.panel_widget(ui::panel_parent(panel));
            auto* parent_scroll = parent_frame && ui::panel_parent(panel) != main_panel
                                      ? parent_frame->findChild<QScrollArea*>(QString(), Qt::FindDirectChildrenOnly)
                                      : nullptr;
            if (parent_scroll && parent_scroll->widget() && parent_scroll->widget()->isAncestorOf(frame)) {
                // On a panel that scrolls: within what its scrolling reaches, and beside the
                // same rows of it wherever it is scrolled to.
                QWidget* content = parent_scroll->widget();
                const QRect in_content(frame->mapTo(content, QPoint(0, 0)), frame->size());
                if (!content->rect().contains(in_content))
                    out.push_back(where(panel, 0) + "the panel reaches beyond what its parent scrolls to (" +
                                  text(in_content) + " in " + text(content->rect()) + ")");
                QScrollBar* bar = parent_scroll->verticalScrollBar();
                const int was = bar->value();
                bar->setValue(bar->maximum());
                settle();
                if (frame->mapTo(content, QPoint(0, 0)) != in_content.topLeft())
                    out.push_back(where(panel, 0) + "the panel does not scroll with the rows of its parent");
                bar->setValue(was);
                settle();
            } else if (parent_frame && parent_frame != win && ui::panel_parent(panel) != main_panel &&
                       parent_scroll) {
                // Placed on a panel that scrolls but not within its scrolled area: it stays where
                // it is while the rows beside it move.
                QScrollBar* bar = parent_scroll->verticalScrollBar();
                QWidget* content = parent_scroll->widget();
                const QPoint before = frame->mapTo(win, QPoint(0, 0)) - content->mapTo(win, QPoint(0, 0));
                const int was = bar->value();
                bar->setValue(bar->maximum());
                settle();
                const QPoint after = frame->mapTo(win, QPoint(0, 0)) - content->mapTo(win, QPoint(0, 0));
                if (bar->maximum() > 0 && before != after)
                    out.push_back(where(panel, 0) + "the panel does not scroll with the rows of its parent");
                bar->setValue(was);
                settle();
            } else if (!window_rect.contains(frame_rect)) {
                out.push_back(where(panel, 0) + "the panel reaches beyond the window (" + text(frame_rect) + " in " +
                              text(window_rect) + ")");
            }
            for (int control : ui::controls(panel)) {
                QWidget* w = view.control_widget(panel, control);
                if (!w || !w->isVisibleTo(win)) continue;
                if (qobject_cast<QCustomPlot*>(w) || qobject_cast<QPushButton*>(w)) {
                    std::string why = out_of_reach(w, frame);
                    if (!why.empty()) out.push_back(where(panel, control) + why);
                }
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

// Five graphs that were mended, drawn after a Run of their calculator's defaults and
// saved whole in graphs/: what each was missing is now there.
TEST_F(CalculatorScreens, GraphsThatWereMended) {
    auto open_calc = [&](int calculator) {
        const CatalogueRow* row = catalogue_row(calculator);
        ASSERT_NE(row, nullptr);
        open(*row);
        ASSERT_EQ(cur_calculator, calculator);
        ui::user_click(main_panel, 6);  // Run
        settle();
    };
    auto graph = [&](int panel, int control) {
        auto* plot = qobject_cast<QCustomPlot*>(view.control_widget(panel, control));
        EXPECT_NE(plot, nullptr) << control;
        return plot;
    };
    auto save = [&](QCustomPlot* plot, const std::string& name) {
        fs::path out = fs::path(QEX_SHOT_DIR) / "graphs";
        fs::create_directories(out);
        // Drawn at a size of its own, as a copy to the clipboard would be.
        ASSERT_TRUE(plot->savePng(QString::fromStdString((out / (name + ".png")).string()), 640, 420));
    };

    // 14: a legend names the six curves; the level axis gives its unit; band labels apart.
    open_calc(14);
    QCustomPlot* g = graph(calculator_panel, 276);
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->legend->visible());
    EXPECT_EQ(g->legend->itemCount(), 6);
    EXPECT_EQ(g->yAxis->label().replace('\n', ' ').toStdString(), "Octave Level (dB)");
    EXPECT_TRUE(graph_faults(g).empty());
    save(g, "14_weighting_networks");

    // 24: the four impedance curves named; the directivity's flat 0.03 dB ripple shown
    // on a 10 dB span, its angle axis titled.
    open_calc(24);
    g = graph(calculator_panel, 4);
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->legend->itemCount(), 4);
    save(g, "24_piston_impedance");
    g = graph(calculator_panel, 3);
    ASSERT_NE(g, nullptr);
    EXPECT_GE(g->yAxis->range().size(), 10.0 - 1e-9);
    EXPECT_EQ(g->xAxis->label().replace('\n', ' ').toStdString(), "Angle θ from the axis (°)");
    save(g, "24_piston_directivity");

    // 53: the lined term held at 50 dB: the limit drawn as a line, the bands held there
    // marked and named.
    open_calc(53);
    g = graph(calculator_panel, 15);
    ASSERT_NE(g, nullptr);
    std::vector<ui::Plot> plots;
    ui::get_plots(calculator_panel, 15, plots);
    bool limit = false, held = false;
    for (const ui::Plot& pl : plots) {
        limit = limit || (pl.limit == 2 && pl.y[0] == 50);
        held = held || (pl.name == "Band held at the limit" && !pl.x.empty());
    }
    EXPECT_TRUE(limit);
    EXPECT_TRUE(held);
    EXPECT_GT(g->yAxis->range().upper, 50);
    save(g, "53_lined_duct_limit");

    // 61: 50 points a decade from 0.1 to 10 f0 on the logarithmic axis, the resonance
    // among them.
    open_calc(61);
    ui::get_plots(calculator_panel, 66, plots);
    ASSERT_FALSE(plots.empty());
    const ui::Plot& curve = plots.back();
    EXPECT_GE(curve.x.size(), 101u);
    EXPECT_NE(std::find(curve.x.begin(), curve.x.end(), 1.0), curve.x.end());
    save(graph(calculator_panel, 66), "61_transmissibility");

    // 7: the insertion loss below 0 dB at the lowest bands is inside the window.
    open_calc(7);
    g = graph(result_panel, 13);
    ASSERT_NE(g, nullptr);
    ui::get_plots(result_panel, 13, plots);
    ASSERT_FALSE(plots.empty());
    double lowest = *std::min_element(plots.back().y.begin(), plots.back().y.end());
    EXPECT_LT(lowest, 0);
    EXPECT_LE(g->yAxis->range().lower, lowest);
    save(g, "7_pipe_lagging");
}

}  // namespace
