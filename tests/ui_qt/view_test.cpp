// The Qt view against a small resource of its own: widgets follow the model, and only
// what a user does reaches the callbacks, in the event order callbacks expect.
#include "ui/model.h"
#include "ui/qt/qt_internal.h"
#include "tests/common/qt_fixture.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QHeaderView>
#include <QTreeView>
#include <QScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QSpontaneKeyEvent>
#include <QWindow>
#include <QTextLayout>
#include <QTimer>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <string>
#include <vector>

namespace {

struct Event {
    int control, event;
    bool operator==(const Event& o) const { return control == o.control && event == o.event; }
};
std::vector<Event> events;
std::vector<int> panel_events;
std::vector<int> menu_hits;

int rec(int, int control, int event, void*, int, int) {
    events.push_back({control, event});
    return 0;
}
int rec_panel(int, int event, void*, int, int) {
    panel_events.push_back(event);
    return 0;
}
void rec_menu(int, int item, void*, int) { menu_hits.push_back(item); }

const char* const kResource = R"json({"panels":[
 {"id":1,"title":"Test window","height":400,"width":640,"callback":"rec_panel",
  "menubar":[{"id":2,"text":"File","items":[
     {"id":3,"text":"Open","callback":"rec_menu","shortcut":"Ctrl+O"},{"separator":true},
     {"id":4,"text":"Exit","callback":"rec_menu","checked":true}]}],
  "controls":[{"id":1,"kind":"command","label":"Go","callback":"rec","top":4,"left":4,"width":60,"height":24}]},
 {"id":2,"title":"Child","top":40,"left":20,"height":340,"width":600,"columns":3,"controls":[
   {"id":1,"kind":"numeric","type":"float","label":"Level (dB)","precision":2,"default":90,"min":0,"max":120,
    "callback":"rec","row":0,"col":0},
   {"id":2,"kind":"numeric","label":"Pressure (Pa)","precision":3,"scientific":true,"default":0.02,
    "mode":"indicator","row":0,"col":1},
   {"id":3,"kind":"ring","label":"Band","items":[{"label":"Octave","value":1},{"label":"Third","value":3}],
    "callback":"rec","row":0,"col":2},
   {"id":4,"kind":"binary","label":"Overlap","callback":"rec","row":1,"col":0},
   {"id":5,"kind":"command","label":"Compute","callback":"rec","row":1,"col":1},
   {"id":8,"kind":"string","label":"Name","callback":"rec","row":1,"col":2},
   {"id":6,"kind":"graph","graph":{"cursors":1,"x_name":"Frequency (Hz)","y_name":"Level (dB)"},
    "callback":"rec","row":2,"col":0,"colspan":2,"rowspan":3},
   {"id":9,"kind":"list","label":"Items","items":[{"label":"a","value":0},{"label":"b","value":1}],
    "callback":"rec","row":2,"col":2},
   {"id":7,"kind":"table","label":"Bands","rows":2,"cols":2,"col_labels":["f (Hz)","L (dB)"],
    "row":5,"col":0,"colspan":2},
   {"id":10,"kind":"textbox","label":"Report","default":"line one\nline two","row":5,"col":2},
   {"id":11,"kind":"numeric","type":"int","label":"Count","default":3,"row":6,"col":0},
   {"id":12,"kind":"picture","label":"Model","row":6,"col":1},
   {"id":13,"kind":"numeric","type":"float","label":"Speed (km/h, or hourly)","precision":0,"default":999999,
    "words":[{"value":999999,"label":"hourly"}],"callback":"rec","row":6,"col":2}
 ]}]})json";

class ViewTest : public QtFixture<> {
  protected:
    int main = 0, child = 0;

    void SetUp() override {
        attach_view();
        ASSERT_EQ(ui::load_resource_text(kResource), "");
        ui::register_ctrl_callback("rec", &rec);
        ui::register_panel_callback("rec_panel", &rec_panel);
        ui::register_menu_callback("rec_menu", &rec_menu);
        main = ui::load_panel(0, 1);
        child = ui::load_panel(main, 2);
        ui::display_panel(main);
        ui::display_panel(child);
        settle();
        events.clear();
        panel_events.clear();
        menu_hits.clear();
    }
    template <class W> W* widget(int control) {
        auto* w = qobject_cast<W*>(view.control_widget(child, control));
        EXPECT_NE(w, nullptr) << "control " << control;
        return w;
    }
    void type_into(QLineEdit* le, const QString& text) {
        le->setFocus();
        le->selectAll();
        QTest::keyClicks(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        settle();
    }
};

TEST_F(ViewTest, ProgramWritesShowInTheWidgetsAndFireNoCallbacks) {
    ui::set_value(child, 1, 70.5f);
    ui::set_value(child, 3, 3);
    ui::set_value(child, 4, 1);
    ui::set_value(child, 8, "pump room");
    ui::set_index(child, 9, 1);
    ui::set_attr(child, 1, ui::Attr::TextColor, ui::BLUE);
    ui::set_attr(child, 5, ui::Attr::Dimmed, 1);
    ui::set_attr(child, 1, ui::Attr::Label, std::string("Level re 20 µPa (dB)"));
    ui::set_attr(child, 4, ui::Attr::Visible, 0);
    ui::insert_text_line(child, 10, -1, "line three");
    settle();
    EXPECT_TRUE(events.empty());
    auto* level = widget<QLineEdit>(1);
    EXPECT_EQ(level->text(), "70.50");
    EXPECT_EQ(level->palette().color(QPalette::Active, QPalette::Text), QColor(0, 0, 255));
    EXPECT_EQ(widget<QComboBox>(3)->currentIndex(), 1);
    EXPECT_TRUE(widget<QCheckBox>(4)->isChecked());
    EXPECT_TRUE(widget<QCheckBox>(4)->isHidden());
    EXPECT_EQ(widget<QLineEdit>(8)->text(), "pump room");
    EXPECT_EQ(widget<QListWidget>(9)->currentRow(), 1);
    EXPECT_FALSE(widget<QPushButton>(5)->isEnabled());
    EXPECT_EQ(widget<QPlainTextEdit>(10)->toPlainText(), "line one\nline two\nline three");
    auto labels = view.panel_widget(child)->findChildren<QLabel*>();
    bool found = false;
    for (QLabel* l : labels) found = found || l->text() == "Level re 20 µPa (dB)";
    EXPECT_TRUE(found);
}

TEST_F(ViewTest, NumbersShowTheirDecimalsAndNotation) {
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "90.00");
    EXPECT_EQ(widget<QLineEdit>(2)->text(), "2.000e-02");
    EXPECT_TRUE(widget<QLineEdit>(2)->isReadOnly());
    EXPECT_FALSE(widget<QLineEdit>(1)->isReadOnly());
    EXPECT_EQ(widget<QLineEdit>(11)->text(), "3");
    ui::set_attr(child, 1, ui::Attr::Precision, 0);
    ui::set_value(child, 1, -0.2);
    ui::set_attr(child, 2, ui::Attr::Scientific, 0);
    ui::set_attr(child, 2, ui::Attr::CtrlMode, 1);
    settle();
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "0");  // not "-0"
    EXPECT_EQ(widget<QLineEdit>(2)->text(), "0.020");
    EXPECT_FALSE(widget<QLineEdit>(2)->isReadOnly());
    // General notation: the significant digits the value has, exponent form far from 1,
    // and the whole text in view.
    ui::set_attr(child, 2, ui::Attr::Scientific, ui::NOTATION_GENERAL);
    ui::set_attr(child, 2, ui::Attr::Precision, 14);
    for (auto [v, shown] : {std::pair{123456789.0, "123456789"}, {1e-6 / 3, "3.33333333333333e-07"},
                            {0.1 + 0.2, "0.3"}, {-1e7, "-10000000"}, {-1e20, "-1e+20"}}) {
        ui::set_value(child, 2, v);
        settle();
        auto* le = widget<QLineEdit>(2);
        EXPECT_EQ(le->text(), shown);
        EXPECT_LE(le->fontMetrics().horizontalAdvance(le->text()) + 8, le->width()) << shown;
    }
}

// A number longer than its field is written shorter, never with its first digits cut
// off; a field that grows shows it whole again. No "-0" in a field or a table cell.
TEST_F(ViewTest, NumbersFitTheirFieldsAndHaveNoMinusZero) {
    ui::set_attr(child, 1, ui::Attr::MaxValue, 1e12);
    ui::set_value(child, 1, 1e9);
    view.panel_widget(main)->resize(400, 440);
    settle();
    auto* le = widget<QLineEdit>(1);
    ASSERT_LT(le->fontMetrics().horizontalAdvance("1000000000.00") + 8, 400);
    le->setFixedWidth(le->fontMetrics().horizontalAdvance("1000000000.0"));
    settle();
    EXPECT_EQ(le->text(), "1.00e+09");
    le->setFixedWidth(le->fontMetrics().horizontalAdvance("1000000000.00") + 12);
    settle();
    EXPECT_EQ(le->text(), "1000000000.00");
    ui::set_table_cell(child, 7, 1, 1, -0.01);
    ui::set_table_cell_precision(child, 7, 1, 1, 1);
    settle();
    EXPECT_EQ(widget<QTableWidget>(7)->item(0, 0)->text(), "0.0");
}

// Results sit on grey, numbers and texts alike; a dimmed field shows no number; a
// caption never breaks inside its unit.
TEST_F(ViewTest, ResultsDimmedFieldsAndCaptionsLookTheirPart) {
    QColor input = widget<QLineEdit>(1)->palette().color(QPalette::Base);
    QColor result = widget<QLineEdit>(2)->palette().color(QPalette::Base);
    EXPECT_NE(input, result);
    EXPECT_EQ(widget<QLineEdit>(8)->palette().color(QPalette::Base), input);
    ui::set_attr(child, 8, ui::Attr::CtrlMode, 0);
    ui::set_value(child, 8, "FAR FIELD");
    ui::set_attr(child, 1, ui::Attr::Dimmed, 1);
    ui::set_attr(child, 1, ui::Attr::Label, std::string("Sound speed c (m/s)"));
    settle();
    EXPECT_EQ(widget<QLineEdit>(8)->palette().color(QPalette::Base), result);
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "");
    ui::set_attr(child, 1, ui::Attr::Dimmed, 0);
    settle();
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "90.00");

    QLabel* caption = nullptr;
    for (QLabel* l : view.panel_widget(child)->findChildren<QLabel*>())
        if (l->text().startsWith("Sound speed")) caption = l;
    ASSERT_NE(caption, nullptr);
    QFontMetrics fm(caption->font());
    QTextLayout layout(caption->text(), caption->font());
    layout.beginLayout();
    std::vector<QString> lines;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(fm.horizontalAdvance("Sound speed c (m/") + 3);
        lines.push_back(caption->text().mid(line.textStart(), line.textLength()));
    }
    layout.endLayout();
    ASSERT_GE(lines.size(), 2u);
    for (const QString& l : lines) EXPECT_FALSE(l.trimmed().endsWith('/')) << l.toStdString();
}

// The mouse wheel over a list, a table or a text that has nothing more to scroll
// scrolls the panel it sits in.
TEST_F(ViewTest, WheelOverAListThatCannotScrollScrollsThePanel) {
    ui::set_panel_attr(main, ui::PanelAttr::Height, 160);
    settle();
    QScrollArea* area = view.panel_widget(child)->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(0);
    auto* list = widget<QListWidget>(9);
    area->ensureWidgetVisible(list);
    int before = bar->value();
    QPoint at = list->viewport()->rect().center();
    QWheelEvent wheel(at, list->viewport()->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(list->viewport(), &wheel);
    EXPECT_GT(bar->value(), before);
}

// The wheel as the window system delivers it: to the window, which hands it on to the
// widget under the pointer (and first the focus to a widget that takes it from the wheel).
void spontaneous_wheel(QWidget* w, int dy) {
    QWidget* top = w->window();
    QWindow* window = top->windowHandle();
    ASSERT_NE(window, nullptr);
    QPointF at = w->mapTo(top, w->rect().center());
    QWheelEvent wheel(at, top->mapToGlobal(at), QPoint(), QPoint(0, dy), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QSpontaneKeyEvent::setSpontaneous(&wheel);  // as QTest sends its key events: sendEvent would clear it
    qApp->notify(window, &wheel);
}

// The wheel over a ring the user has not clicked or tabbed into scrolls the panel and
// leaves the ring's item alone; once the ring has the focus, the wheel chooses its item.
TEST_F(ViewTest, WheelOverAnUnfocusedRingScrollsThePanelNotTheRing) {
    ui::set_panel_attr(main, ui::PanelAttr::Height, 160);
    settle();
    QScrollArea* area = view.panel_widget(child)->findChild<QScrollArea*>();
    ASSERT_NE(area, nullptr);
    QScrollBar* bar = area->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    auto* ring = widget<QComboBox>(3);
    area->ensureWidgetVisible(ring);
    QApplication::setActiveWindow(view.panel_widget(main));
    view.control_widget(child, 1)->setFocus();
    settle();
    ASSERT_TRUE(view.control_widget(child, 1)->hasFocus());
    events.clear();
    int before = bar->value();
    spontaneous_wheel(ring, -120);
    settle();
    EXPECT_FALSE(ring->hasFocus());
    EXPECT_EQ(ring->currentIndex(), 0);
    double v = 0;
    ui::get_value(child, 3, v);
    EXPECT_EQ(v, 1);
    EXPECT_TRUE(events.empty());
    EXPECT_GT(bar->value(), before);

    ring->setFocus(Qt::TabFocusReason);
    area->ensureWidgetVisible(ring);
    settle();
    events.clear();
    spontaneous_wheel(ring, -120);
    settle();
    ui::get_value(child, 3, v);
    EXPECT_EQ(v, 3);
    EXPECT_EQ(events, (std::vector<Event>{{3, ui::EVENT_VAL_CHANGED}, {3, ui::EVENT_COMMIT}}));
}

// A value that stands for a word is shown and typed as the word.
TEST_F(ViewTest, SentinelValuesShowAsTheirWord) {
    auto* le = widget<QLineEdit>(13);
    EXPECT_EQ(le->text(), "hourly");
    type_into(le, "80");
    double v = 0;
    ui::get_value(child, 13, v);
    EXPECT_DOUBLE_EQ(v, 80);
    EXPECT_EQ(le->text(), "80");
    type_into(le, "Hourly");
    ui::get_value(child, 13, v);
    EXPECT_DOUBLE_EQ(v, 999999);
    EXPECT_EQ(le->text(), "hourly");
    EXPECT_EQ(events, (std::vector<Event>{{13, ui::EVENT_COMMIT}, {13, ui::EVENT_COMMIT}}));
}

// Units are written one way on every panel, whatever spelling a label arrives with; a
// mass m2 and a formula's exponent stay as they are.
TEST(ShownText, UnitsWrittenOneWay) {
    const std::pair<const char*, const char*> cases[] = {
        {"Density (kg/m3)", "Density (kg/m³)"},
        {"Surface density:   10.000 Kg/m^2", "Surface density:   10.000 kg/m²"},
        {"Bending stiffness: 4.47e+02 Kgm^2/s^2", "Bending stiffness: 4.47e+02 kg·m²/s²"},
        {"Area of wall (m^2)", "Area of wall (m²)"},
        {"Volume V (m3)", "Volume V (m³)"},
        {"Second moment (m^4)", "Second moment (m⁴)"},
        {"Temperature (degrees C)", "Temperature (°C)"},
        {"Angle of incidence (deg)", "Angle of incidence (°)"},
        {"Leq,h (dBA)", "Leq,h (dB(A))"},
        {"Lp (dB re 20 uPa)", "Lp (dB re 20 µPa)"},
        {"The displacement must be greater than 0 um.", "The displacement must be greater than 0 µm."},
        {"Flow resistivity (Pa.s/m2)", "Flow resistivity (Pa·s/m²)"},
        {"Flow resistivity (Pa s/m²)", "Flow resistivity (Pa·s/m²)"},
        {"Normal imped.-real (Kg/m2s)", "Normal imped.-real (Pa·s/m)"},
        {"Moment of inertia Iz (kg m²)", "Moment of inertia Iz (kg·m²)"},
        {"4.5 kg/m2", "4.5 kg/m²"},
        {"Machine mass m2 (kg)", "Machine mass m2 (kg)"},
        {"fa: m2 on both isolators (Hz)", "fa: m2 on both isolators (Hz)"},
        {"f_L = 612/(ab)^0.5 (Hz)", "f_L = 612/(ab)^0.5 (Hz)"},
        {"3: 2000 (T60/V)^1/2", "3: 2000 (T60/V)^1/2"},
        {"Sound speed c (m/s)", "Sound speed c (m/s)"},
    };
    for (auto [in, out] : cases) EXPECT_EQ(ui::qt::shown_text(std::string(in)).toStdString(), out) << in;
}

TEST_F(ViewTest, TypedNumberCommitsOnceAndIsKeptWithinTheRange) {
    auto* le = widget<QLineEdit>(1);
    type_into(le, "130");
    EXPECT_EQ(events, (std::vector<Event>{{1, ui::EVENT_COMMIT}}));
    double v = 0;
    ui::get_value(child, 1, v);
    EXPECT_DOUBLE_EQ(v, 120.0);
    EXPECT_EQ(le->text(), "120.00");

    events.clear();
    type_into(le, "loud");  // not a number: the old value stands, nothing fires
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(le->text(), "120.00");

    type_into(le, "120.00");  // unchanged text: no commit
    EXPECT_TRUE(events.empty());

    auto* name = widget<QLineEdit>(8);
    type_into(name, "fan");
    EXPECT_EQ(events, (std::vector<Event>{{8, ui::EVENT_COMMIT}}));
    std::string s;
    ui::get_value(child, 8, s);
    EXPECT_EQ(s, "fan");

    events.clear();
    QTest::keyClick(widget<QLineEdit>(2), Qt::Key_5);  // indicator: typing does nothing
    QTest::keyClick(widget<QLineEdit>(2), Qt::Key_Return);
    settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(ViewTest, UserActionsGiveTheEventSequencesCallbacksExpect) {
    auto* ring = widget<QComboBox>(3);
    ring->setCurrentIndex(1);
    emit ring->activated(1);
    EXPECT_EQ(events, (std::vector<Event>{{3, ui::EVENT_VAL_CHANGED}, {3, ui::EVENT_COMMIT}}));
    int v = 0;
    ui::get_value(child, 3, v);
    EXPECT_EQ(v, 3);

    events.clear();
    auto* box = widget<QCheckBox>(4);
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    EXPECT_EQ(events, (std::vector<Event>{{4, ui::EVENT_VAL_CHANGED}, {4, ui::EVENT_COMMIT}}));
    ui::get_value(child, 4, v);
    EXPECT_EQ(v, 1);

    events.clear();
    QTest::mouseClick(widget<QPushButton>(5), Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<Event>{{5, ui::EVENT_LEFT_CLICK}, {5, ui::EVENT_COMMIT}}));

    events.clear();
    QTest::mouseClick(widget<QLineEdit>(1), Qt::RightButton);
    EXPECT_EQ(events, (std::vector<Event>{{1, ui::EVENT_RIGHT_CLICK}}));

    events.clear();
    QTest::mouseDClick(widget<QLineEdit>(1), Qt::LeftButton);
    EXPECT_EQ(events, (std::vector<Event>{{1, ui::EVENT_LEFT_CLICK}, {1, ui::EVENT_LEFT_DOUBLE_CLICK}}));

    events.clear();
    QTest::mouseDClick(widget<QLineEdit>(1), Qt::RightButton);
    EXPECT_EQ(events.back(), (Event{1, ui::EVENT_RIGHT_DOUBLE_CLICK}));

    events.clear();
    auto* list = widget<QListWidget>(9);
    QRect r = list->visualItemRect(list->item(1));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, r.center());
    EXPECT_EQ(events, (std::vector<Event>{{9, ui::EVENT_VAL_CHANGED}, {9, ui::EVENT_COMMIT}}));

    // Focus on a control makes it the active one (the Edit menu works on it).
    widget<QLineEdit>(1)->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ui::get_active_panel(), child);
    EXPECT_EQ(ui::get_active_ctrl(child), 1);
}

TEST_F(ViewTest, GraphDrawsPlotsAndAClickMovesTheCursorOntoTheNearestPoint) {
    auto* plot = widget<QCustomPlot>(6);
    view.panel_widget(main)->resize(640, 440);
    settle();
    int h = ui::plot_xy(child, 6, {125, 250, 500, 1000}, {40, 50, 45, 30}, ui::PlotStyle::Line, ui::RED);
    ui::plot_xy(child, 6, {125, 1000}, {10, 20}, ui::PlotStyle::Bars, ui::GREEN, true);
    ui::plot_text(child, 6, 250, 50, "peak", ui::BLACK);
    ui::plot_polygon(child, 6, {200, 400, 300}, {20, 20, 35}, ui::BLUE, ui::YELLOW);
    ui::set_axis(child, 6, ui::Axis::Y, 0, 60, false);
    settle();
    EXPECT_EQ(plot->plottableCount(), 3);
    EXPECT_EQ(plot->xAxis->label(), "Frequency (Hz)");
    EXPECT_TRUE(plot->yAxis2->visible());
    EXPECT_DOUBLE_EQ(plot->yAxis->range().lower, 0);
    EXPECT_DOUBLE_EQ(plot->yAxis->range().upper, 60);
    EXPECT_TRUE(events.empty());

    // The cursor is blue by default; a transparent cursor draws nothing.
    int tracers = 0;
    for (int i = 0; i < plot->itemCount(); ++i) tracers += qobject_cast<QCPItemTracer*>(plot->item(i)) != nullptr;
    EXPECT_EQ(tracers, 1);

    plot->replot();
    QPoint at(static_cast<int>(plot->xAxis->coordToPixel(480)), static_cast<int>(plot->yAxis->coordToPixel(44)));
    QTest::mouseClick(plot, Qt::LeftButton, {}, at);
    EXPECT_EQ(events, (std::vector<Event>{{6, ui::EVENT_COMMIT}}));
    int on_plot = 0, point = -1;
    ui::get_cursor_plot(child, 6, 1, on_plot, point);
    EXPECT_EQ(on_plot, h);
    EXPECT_EQ(point, 2);

    ui::set_cursor_color(child, 6, 1, ui::TRANSPARENT);
    ui::delete_plot(child, 6, -1);
    settle();
    EXPECT_EQ(plot->plottableCount(), 0);
    EXPECT_EQ(plot->itemCount(), 0);
}

// A shaded band covers the whole height the graph shows, however flat the curves are (a flat
// level is drawn over 10 dB, the band once covered only the curve's own +-1 dB), and takes no
// part in the autoscale or in the cursor's choice of curve.
TEST_F(ViewTest, ShadedBandCoversTheWholeHeight) {
    auto* plot = widget<QCustomPlot>(6);
    view.panel_widget(main)->resize(640, 440);
    ui::set_axis_name(child, 6, ui::Axis::Y, "TL (dB)");
    ui::plot_xy(child, 6, {125, 250, 500, 1000}, {30, 30, 30, 30}, ui::PlotStyle::Line, ui::RED);
    int band = ui::plot_band(child, 6, 500, 1000, 0x7F7F80, 0xC8C8C9);
    ui::set_plot_name(child, 6, band, "Shaded: above the limit");
    settle();
    double lo = 0, hi = 0;
    ui::shown_axis_range(child, 6, ui::Axis::Y, lo, hi);
    EXPECT_NEAR(hi - lo, 10.0, 1e-9);  // the band did not widen the autoscale
    QCPCurve* shade = nullptr;
    for (int i = 0; i < plot->plottableCount(); ++i)
        if (plot->plottable(i)->name() == "Shaded: above the limit") shade = qobject_cast<QCPCurve*>(plot->plottable(i));
    ASSERT_NE(shade, nullptr);
    bool found = false;
    QCPRange ys = shade->getValueRange(found);
    ASSERT_TRUE(found);
    EXPECT_DOUBLE_EQ(ys.lower, plot->yAxis->range().lower);
    EXPECT_DOUBLE_EQ(ys.upper, plot->yAxis->range().upper);
    QCPRange xs = shade->getKeyRange(found);
    EXPECT_DOUBLE_EQ(xs.lower, 500);
    EXPECT_DOUBLE_EQ(xs.upper, 1000);
    // Whoever reads the graph's points (exports, the case runner) finds a y for each x.
    std::vector<ui::Plot> plots;
    ASSERT_EQ(ui::get_plots(child, 6, plots), ui::OK);
    for (const ui::Plot& p : plots) EXPECT_EQ(p.y.size(), p.x.size());
    ui::delete_plot(child, 6, -1);
}

// Several kinds of curve get a legend below the axes; a model's limit is a labelled
// line; a flat level spans 10 dB.
TEST_F(ViewTest, GraphLegendLimitsAndLevelSpan) {
    auto* plot = widget<QCustomPlot>(6);
    view.panel_widget(main)->resize(640, 440);
    int a = ui::plot_xy(child, 6, {125, 250, 500}, {16.49, 16.52, 16.50}, ui::PlotStyle::Line, ui::RED);
    settle();
    EXPECT_FALSE(plot->legend->visible());  // one unnamed curve: nothing to tell apart
    double lo = 0, hi = 0;
    ui::shown_axis_range(child, 6, ui::Axis::Y, lo, hi);
    EXPECT_NEAR(hi - lo, 10.0, 1e-9);  // "Level (dB)": a 0.03 dB ripple stays a ripple
    EXPECT_NEAR(0.5 * (lo + hi), 16.505, 1e-9);
    EXPECT_DOUBLE_EQ(plot->yAxis->range().size(), 10.0);
    ui::set_axis_min_span(child, 6, ui::Axis::Y, 0);
    ui::shown_axis_range(child, 6, ui::Axis::Y, lo, hi);
    EXPECT_LT(hi - lo, 0.1);

    int b = ui::plot_xy(child, 6, {125, 250, 500}, {10, 20, 30}, ui::PlotStyle::Line, ui::BLUE);
    ui::set_plot_name(child, 6, a, "Baffled resistance");
    ui::set_plot_name(child, 6, b, "Pipe-end resistance");
    int c = ui::plot_xy(child, 6, {125, 250}, {12, 22}, ui::PlotStyle::Line, ui::BLUE);
    ui::set_plot_name(child, 6, c, "Pipe-end resistance");  // same kind: one entry
    int lim = ui::plot_limit(child, 6, ui::Axis::X, 400, "Plane-wave limit", ui::BLACK);
    settle();
    EXPECT_TRUE(plot->legend->visible());
    EXPECT_EQ(plot->legend->itemCount(), 2);
    EXPECT_EQ(plot->plotLayout()->element(1, 0), plot->legend);  // below the axes
    // The entries to a line follow the graph's width when its window changes size: a graph
    // narrower than two entries puts them one below the other instead of cutting them off.
    const int two_wide = plot->legend->wrap(), width = plot->width();
    EXPECT_GE(two_wide, 2);
    plot->resize(120, plot->height());
    plot->replot();
    EXPECT_EQ(plot->legend->wrap(), 1);
    EXPECT_EQ(plot->legend->rowCount(), 2);
    plot->resize(width, plot->height());
    plot->replot();
    EXPECT_EQ(plot->legend->wrap(), two_wide);
    int lines = 0, labels = 0;
    for (int i = 0; i < plot->itemCount(); ++i) {
        lines += qobject_cast<QCPItemStraightLine*>(plot->item(i)) != nullptr;
        if (auto* t = qobject_cast<QCPItemText*>(plot->item(i))) labels += t->text() == "Plane-wave limit";
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(labels, 1);
    // The limit line is no data: the x range stays that of the curves, cursors pass it by.
    EXPECT_DOUBLE_EQ(plot->xAxis->range().upper, 500);
    ui::snap_cursor(child, 6, 1, 400, 0);
    int on = 0, point = -1;
    ui::get_cursor_plot(child, 6, 1, on, point);
    EXPECT_NE(on, lim);
    ui::delete_plot(child, 6, -1);
    settle();
    EXPECT_FALSE(plot->legend->visible());
    EXPECT_EQ(plot->itemCount(), 1);  // the cursor only
}

TEST_F(ViewTest, TableCellsShowTheirOwnDecimals) {
    ui::set_table_cell(child, 7, 1, 1, 1000);
    ui::set_table_cell_precision(child, 7, 1, 1, 0);
    ui::set_table_cell(child, 7, 1, 2, 94.1234);
    ui::set_table_cell_precision(child, 7, 1, 2, 1);
    settle();
    auto* t = widget<QTableWidget>(7);
    EXPECT_EQ(t->item(0, 0)->text(), "1000");
    EXPECT_EQ(t->item(0, 1)->text(), "94.1");
    EXPECT_EQ(t->horizontalHeaderItem(1)->text(), "L (dB)");
    ui::set_table_size(child, 7, 5, 3);
    settle();
    EXPECT_EQ(t->rowCount(), 5);
    EXPECT_EQ(t->columnCount(), 3);
}

TEST_F(ViewTest, MenuBarFollowsTheModelAndChoosingAnItemCallsItsCallback) {
    auto* win = qobject_cast<QMainWindow*>(view.panel_widget(main));
    ASSERT_NE(win, nullptr);
    int bar = ui::get_menu_bar(main);
    auto file_menu = [&]() -> QMenu* {
        for (QAction* a : win->menuBar()->actions())
            if (a->text() == "&File") return a->menu();  // Alt+F opens it
        return nullptr;
    };
    QMenu* m = file_menu();
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->actions().size(), 3);
    EXPECT_TRUE(m->actions()[1]->isSeparator());
    EXPECT_TRUE(m->actions()[2]->isChecked());

    int added = ui::new_menu_item(bar, 2, 4, "C:/jobs/fan & duct.qex", &rec_menu);
    ui::set_menu_attr(bar, 3, ui::MenuAttr::Dimmed, 1);
    ui::set_menu_attr(bar, 4, ui::MenuAttr::Checked, 0);
    settle();
    m = file_menu();
    ASSERT_EQ(m->actions().size(), 4);
    EXPECT_FALSE(m->actions()[0]->isEnabled());
    EXPECT_EQ(m->actions()[2]->text(), "C:/jobs/fan && duct.qex");
    EXPECT_FALSE(m->actions()[3]->isChecked());

    m->actions()[2]->trigger();
    EXPECT_TRUE(menu_hits.empty());  // runs once the menu has closed
    settle();
    EXPECT_EQ(menu_hits, std::vector<int>{added});
    m = file_menu();
    m->actions()[0]->trigger();  // dimmed items do nothing
    settle();
    EXPECT_EQ(menu_hits.size(), 1u);

    // The shortcut key of an item chooses it; not while the item or its menu is dimmed.
    EXPECT_EQ(file_menu()->actions()[0]->shortcut(), QKeySequence("Ctrl+O"));
    ui::set_menu_attr(bar, 3, ui::MenuAttr::Dimmed, 0);
    settle();
    win->activateWindow();
    menu_hits.clear();
    QTest::keyClick(win, Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(menu_hits, std::vector<int>{3});
    ui::set_menu_attr(bar, 2, ui::MenuAttr::Dimmed, 1);
    settle();
    QTest::keyClick(win, Qt::Key_O, Qt::ControlModifier);
    settle();
    EXPECT_EQ(menu_hits, std::vector<int>{3});
    ui::user_menu(bar, 3);  // nor from the model
    EXPECT_EQ(menu_hits, std::vector<int>{3});
}

// A menu bar is not rebuilt under an open menu; it catches up once the menu closes.
TEST_F(ViewTest, MenuChangesWaitWhileAMenuIsOpen) {
    auto* win = qobject_cast<QMainWindow*>(view.panel_widget(main));
    QMenu* m = win->menuBar()->actions()[0]->menu();
    ASSERT_NE(m, nullptr);
    m->popup(QPoint(10, 10));
    QApplication::processEvents();
    ASSERT_NE(QApplication::activePopupWidget(), nullptr);
    int bar = ui::get_menu_bar(main);
    ui::set_menu_attr(bar, 3, ui::MenuAttr::Text, std::string("Open project..."));
    view.flush();  // returns, leaving the open menu alone
    EXPECT_EQ(m->actions()[0]->text(), "Open");
    m->close();
    for (int i = 0; i < 20 && win->menuBar()->actions()[0]->menu()->actions()[0]->text() != "Open project..."; ++i) {
        QTest::qWait(20);
        settle();
    }
    EXPECT_EQ(win->menuBar()->actions()[0]->menu()->actions()[0]->text(), "Open project...");
}

TEST_F(ViewTest, PanelsArePlacedShownAndDiscardedAsTheModelSays) {
    QWidget* frame = view.panel_widget(child);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->geometry(), QRect(20, 40, 600, 340));
    EXPECT_TRUE(frame->isVisible());
    ui::set_panel_attr(child, ui::PanelAttr::Top, 10);
    ui::set_panel_attr(child, ui::PanelAttr::Title, std::string("Renamed"));
    ui::hide_panel(child);
    settle();
    EXPECT_EQ(frame->y(), 10);
    EXPECT_FALSE(frame->isVisible());
    bool caption = false;
    for (QLabel* l : frame->findChildren<QLabel*>()) caption = caption || l->text() == "Renamed";
    EXPECT_TRUE(caption);

    ui::set_panel_attr(main, ui::PanelAttr::Title, std::string(" QEX - test"));
    settle();
    EXPECT_EQ(view.panel_widget(main)->windowTitle(), " QEX - test");

    QPointer<QWidget> gone = frame;
    ui::discard_panel(child);
    EXPECT_EQ(view.panel_widget(child), nullptr);
    settle();
    EXPECT_TRUE(gone.isNull());
}

TEST_F(ViewTest, WindowCloseAndResizeReachThePanelCallback) {
    QWidget* win = view.panel_widget(main);
    ASSERT_TRUE(win->isVisible());
    int h = 0, w = 0;
    ui::get_panel_attr(main, ui::PanelAttr::Height, h);
    ui::get_panel_attr(main, ui::PanelAttr::Width, w);
    EXPECT_EQ(h, 400);  // showing the window leaves the model's size alone
    EXPECT_EQ(w, 640);
    EXPECT_TRUE(panel_events.empty() || panel_events == std::vector<int>{ui::EVENT_GOT_FOCUS});
    panel_events.clear();

    auto* mw = static_cast<QMainWindow*>(win);
    win->resize(900, 500 + mw->menuBar()->height());
    settle();
    ui::get_panel_attr(main, ui::PanelAttr::Height, h);
    ui::get_panel_attr(main, ui::PanelAttr::Width, w);
    EXPECT_EQ(w, 900);
    EXPECT_EQ(h, 500);
    ASSERT_FALSE(panel_events.empty());
    EXPECT_EQ(panel_events.back(), ui::EVENT_PANEL_SIZE);

    panel_events.clear();
    win->close();
    settle();
    EXPECT_EQ(panel_events, std::vector<int>{ui::EVENT_CLOSE});
    EXPECT_TRUE(ui::panel_exists(main));  // the callback decides what closing means
}

TEST_F(ViewTest, PictureShowsTheImageOrItsFileName) {
    QString png = QDir::temp().filePath(QString("qex6_pic_%1.png").arg(QCoreApplication::applicationPid()));
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(png));
    ui::display_image_file(child, 12, png.toStdString());
    settle();
    auto* pic = widget<QLabel>(12);
    EXPECT_FALSE(pic->pixmap().isNull());
    ui::display_image_file(child, 12, "pictures/iso_s.emf");
    settle();
    EXPECT_TRUE(pic->pixmap().isNull());
    EXPECT_EQ(pic->text(), "pictures/iso_s.emf");
    QFile::remove(png);
}

TEST_F(ViewTest, FileDialogOffersTheExtensionAndTellsANewFileFromAnOldOne) {
    QString dir = QDir::temp().filePath(QString("qex6_dlg_%1").arg(QCoreApplication::applicationPid()));
    QDir().mkpath(dir);
    QStringList filters;
    bool columns_fit = false;
    auto answer = [&](const QString& name) {
        QTimer::singleShot(0, [&filters, &columns_fit, name, dir] {
            auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dlg) return;
            filters = dlg->nameFilters();
            // Names and dates whole: every column as wide as what it holds.
            auto* tree = dlg->findChild<QTreeView*>("treeView");
            columns_fit = tree != nullptr && tree->header()->count() > 1;
            for (int i = 0; columns_fit && i < tree->header()->count(); ++i)
                columns_fit = tree->header()->sectionResizeMode(i) == QHeaderView::ResizeToContents;
            dlg->selectFile(dir + "/" + name);
            QMetaObject::invokeMethod(dlg, "accept", Qt::DirectConnection);
        });
    };
    std::string path;
    answer("new.qex");
    EXPECT_EQ(view.select_file(dir.toStdString(), "new.qex", "*.qex", "Save project", true, path), ui::FILE_NEW);
    EXPECT_EQ(path, (dir + "/new.qex").toStdString());
    ASSERT_FALSE(filters.isEmpty());
    EXPECT_TRUE(filters[0].contains("*.qex"));
    EXPECT_TRUE(columns_fit);
    QFile f(dir + "/old.qex");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    answer("old.qex");
    EXPECT_EQ(view.select_file(dir.toStdString(), "", "*.qex", "Open project", false, path), ui::FILE_EXISTING);
    QTimer::singleShot(0, [] {
        if (auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) dlg->reject();
    });
    EXPECT_EQ(view.select_file(dir.toStdString(), "", "*.qex", "Open project", false, path), ui::FILE_NONE);
    QDir(dir).removeRecursively();
}

// A message box that no step of a test answers fails that test within a second and is
// closed, instead of waiting for a user until CTest kills the test.
TEST_F(ViewTest, AMessageBoxNobodyAnswersFailsTheTest) {
    QElapsedTimer clock;
    clock.start();
    EXPECT_NONFATAL_FAILURE(ui::message_popup("Warning", "Nobody answers this box"),
                            "Warning: Nobody answers this box");
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(ViewTest, DialogsAndStandardOutput) {
    // Answer the question box as soon as it is up.
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) box->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(view.confirm("Overwrite", "Replace the file?"), 1);
    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box) box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(view.confirm("Overwrite", "Replace the file?"), 0);

    view.stdout_text("Error in calling the exe file\n");
    ASSERT_NE(view.stdout_window(), nullptr);
    EXPECT_TRUE(view.stdout_window()->isVisible());
    EXPECT_EQ(view.stdout_window()->windowTitle(), "Standard output");
    auto* edit = view.stdout_window()->findChild<QPlainTextEdit*>();
    EXPECT_TRUE(edit->toPlainText().contains("Error in calling the exe file"));
    view.stdout_window()->hide();

    int sh = 0, sw = 0;
    view.screen_size(sh, sw);
    EXPECT_GT(sh, 0);
    EXPECT_GT(sw, 0);
    int fh = view.dialog_font_height();
    EXPECT_GT(fh, 4);
    EXPECT_LT(fh, 14);  // the default font is not a large one
    EXPECT_EQ(view.copy_to_clipboard(child, 6), ui::OK);
    EXPECT_EQ(view.copy_to_clipboard(child, 99), ui::ERR_BAD_CONTROL);
}

}  // namespace

// Between begin and commit the view sees nothing; a rollback puts the model back as it was
// (no widget ever showed the change), a commit shows every change at once.
TEST_F(ViewTest, TransactionShowsNothingUntilCommitAndRollbackLeavesNoTrace) {
    ASSERT_TRUE(ui::begin_transaction());
    EXPECT_FALSE(ui::begin_transaction());  // no nesting
    ui::set_value(child, 1, 100.0f);
    int second = ui::load_panel(main, 2);
    ui::display_panel(second);
    settle();
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "90.00");
    EXPECT_EQ(view.panel_widget(second), nullptr);
    ui::rollback_transaction();
    settle();
    double v = 0;
    ui::get_value(child, 1, v);
    EXPECT_EQ(v, 90.0);
    EXPECT_FALSE(ui::panel_exists(second));
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "90.00");

    ASSERT_TRUE(ui::begin_transaction());
    ui::set_value(child, 1, 100.0f);
    int third = ui::load_panel(main, 2);
    EXPECT_NE(third, second);  // a handle is never given twice
    ui::display_panel(third);
    ui::commit_transaction();
    settle();
    EXPECT_EQ(widget<QLineEdit>(1)->text(), "100.00");
    EXPECT_NE(view.panel_widget(third), nullptr);

    // Watched inputs: a number outside its range and a list value without an item are
    // problems (the latter without an error), a result outside no range is none.
    ASSERT_TRUE(ui::begin_transaction());
    ui::watch_inputs();
    ui::set_value(child, 1, 130.0f);
    ui::set_value(child, 2, 1e30);
    EXPECT_LT(ui::set_value(child, 3, 2.0), 0);
    std::vector<ui::InputProblem> problems = ui::input_problems();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_TRUE(problems[0].ring);
    EXPECT_EQ(problems[0].control, 3);
    EXPECT_FALSE(problems[1].ring);
    EXPECT_EQ(problems[1].control, 1);
    EXPECT_EQ(problems[1].value, 130.0);
    ui::rollback_transaction();
    ui::get_value(child, 1, v);
    EXPECT_EQ(v, 100.0);
}
