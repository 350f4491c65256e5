// The shell started with the Qt view, as qex6 starts it, drawing off screen; the
// pictures of the windows go to the build folder for a look.
#include "app/shell/catalogue.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "tests/common/qt_fixture.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTest>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <QElapsedTimer>
#include <QTimer>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ShellWindowTest : public QtFixture<> {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Calculators that start a program when they open (22) find it, as in the program
        // directory: a missing one would wait in a modal message box.
        make_program_dir(std::string("qex6_ui_qt_") + info->name(), false, true);
    }
    void start() {
        ASSERT_EQ(qex_start(dir.string()), 0);
        settle();
    }
    static int panel_of(int resource) {
        int found = 0;
        for (int h : ui::panels())
            if (ui::panel_resource(h) == resource) found = h;
        return found;
    }
    QWidget* main_window() { return view.panel_widget(main_panel); }
    void shoot(const char* name) {
        QWidget* w = main_window();
        ASSERT_NE(w, nullptr);
        QPixmap pm = w->grab();
        std::string path = std::string(QEX_SHOT_DIR) + "/" + name;
        ASSERT_TRUE(pm.save(QString::fromStdString(path), "PNG")) << path;
        EXPECT_GT(fs::file_size(path), 10000u) << path;
    }
    static std::string read_text(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), {});
    }
    void expect_exit_ends_the_loop(const std::function<void()>& request);
    // Presses `button` of the next message box the program shows (a question it asks
    // while the test goes on); the texts of the boxes answered so go to `answered`.
    std::vector<std::string> answered;
    void answer_next_box(QMessageBox::StandardButton button) {
        auto* poll = new QTimer;
        poll->setInterval(10);
        QObject::connect(poll, &QTimer::timeout, [this, poll, button] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->button(button)) return;
            answered.push_back(box->text().toStdString());
            poll->stop();
            poll->deleteLater();
            box->button(button)->click();
        });
        poll->start();
    }
    void type_into(int panel, int control, const QString& text) {
        auto* le = qobject_cast<QLineEdit*>(view.control_widget(panel, control));
        ASSERT_NE(le, nullptr) << control;
        le->setFocus();
        le->selectAll();
        QTest::keyClicks(le, text);
        QTest::keyClick(le, Qt::Key_Return);
        settle();
    }
};

TEST_F(ShellWindowTest, FirstStartShowsTheMainWindowWithPartFourAndTheAdvice) {
    start();
    auto* win = qobject_cast<QMainWindow*>(main_window());
    ASSERT_NE(win, nullptr);
    EXPECT_TRUE(win->isVisible());
    EXPECT_TRUE(win->windowTitle().startsWith(" QEX - "));
    // The 1024x768 layout: a 713 x 1024 panel area below the menu bar.
    EXPECT_EQ(win->centralWidget()->size(), QSize(1024, 713));
    int h = 0;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Height, h);
    EXPECT_EQ(h, 713);
    QStringList menus;
    for (QAction* a : win->menuBar()->actions()) menus << a->text();
    // Alt and the underlined letter open each menu.
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Part", "&Run", "&Tools", "&Options", "&Help"}));

    QWidget* info = view.panel_widget(info_panel);
    ASSERT_NE(info, nullptr);
    EXPECT_TRUE(info->isVisible());
    auto* advice = qobject_cast<QPlainTextEdit*>(view.control_widget(info_panel, 3));
    ASSERT_NE(advice, nullptr);
    EXPECT_TRUE(advice->toPlainText().startsWith("QEX is designed to look the best"));

    // The results graph is there, its cursor switched off.
    auto* graph = qobject_cast<QCustomPlot*>(view.control_widget(result_panel, 13));
    ASSERT_NE(graph, nullptr);
    EXPECT_TRUE(graph->isVisible());
    EXPECT_EQ(graph->itemCount(), 0);
    shoot("firststart.png");

    // The OK button hides the advice.
    QTest::mouseClick(view.control_widget(info_panel, 4), Qt::LeftButton);
    settle();
    EXPECT_FALSE(info->isVisible());
    shoot("part4.png");

    // So does a click into another panel once the advice has had the focus.
    ui::display_panel(info_panel);
    settle();
    QTest::mouseClick(info, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(info->isVisible());
    QTest::mouseClick(view.panel_widget(result_panel), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_FALSE(info->isVisible());
}

TEST_F(ShellWindowTest, FundamentalsCalculatorAddsTwoLevelsTypedIntoItsFields) {
    start();
    ui::user_menu(menu_bar, 22);  // part 1
    settle();
    ui::user_click(part_panel, 10);  // calculator 13
    settle();
    ASSERT_EQ(cur_calculator, 13);
    // The open calculator's tab is red, the others keep the button colour.
    EXPECT_EQ(view.control_widget(part_panel, 10)->palette().color(QPalette::Window), QColor(255, 0, 0));
    EXPECT_NE(view.control_widget(part_panel, 9)->palette().color(QPalette::Window), QColor(255, 0, 0));
    int p14 = panel_of(14);
    ASSERT_GT(p14, 0);
    QWidget* frame = view.panel_widget(p14);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isVisible());
    // Placed at (90, 8) of the 800 x 600 design, scaled to the 713 x 1024 window.
    EXPECT_EQ(frame->geometry(), QRect(10, 106, 1004, 594));

    type_into(p14, 47, "90");
    type_into(p14, 46, "90");
    double total = 0;
    ui::get_value(p14, 45, total);
    EXPECT_NEAR(total, 93.0103, 0.001);  // 10 lg (2 x 10^9)
    auto* le = qobject_cast<QLineEdit*>(view.control_widget(p14, 45));
    ASSERT_NE(le, nullptr);
    EXPECT_EQ(le->text(), "93.01");

    type_into(p14, 46, "80");
    ui::get_value(p14, 45, total);
    EXPECT_NEAR(total, 90.4139, 0.001);  // 10 lg (10^9 + 10^8)
    EXPECT_EQ(le->text(), "90.41");
    type_into(p14, 46, "90");
    shoot("calculator13.png");
}

// The shell's own panels come up over the calculator when the menu asks for them.
TEST_F(ShellWindowTest, ToolPanelsComeToTheFront) {
    start();
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, 10);  // calculator 13 underneath
    settle();
    auto on_top = [&](int panel) {
        QWidget* w = view.panel_widget(panel);
        return w && w->isVisible() && w->parentWidget()->children().last() == w;
    };
    ui::user_menu(menu_bar, 45);  // Tools, Ambient conditions and constants
    settle();
    EXPECT_TRUE(on_top(constants_panel));
    shoot("constants.png");
    ui::user_menu(menu_bar, 46);  // Tools, Unit converter and calculator
    settle();
    EXPECT_TRUE(on_top(converter_panel));
    shoot("converter.png");
    ui::user_menu(menu_bar, 45);  // shown already: comes back to the front
    settle();
    EXPECT_TRUE(on_top(constants_panel));
    ui::hide_panel(constants_panel);
    ui::hide_panel(converter_panel);
    ui::user_menu(menu_bar, 51);  // Help, About QEX
    settle();
    EXPECT_TRUE(on_top(about_panel));
    shoot("about.png");
}

TEST_F(ShellWindowTest, MenusCarryTheDesktopsStandardShortcuts) {
    start();
    std::map<QString, QKeySequence> keys;
    for (QAction* a : main_window()->findChildren<QAction*>())
        if (!a->shortcut().isEmpty()) keys[a->text()] = a->shortcut();
    const std::map<QString, QKeySequence> expected = {
        {"New", QKeySequence::New},   {"Open...", QKeySequence::Open}, {"Save", QKeySequence::Save},
        {"Save As...", QKeySequence("Ctrl+Shift+S")}, {"Exit", QKeySequence("Ctrl+Q")},
        {"Cut", QKeySequence::Cut},   {"Copy", QKeySequence::Copy},    {"Paste", QKeySequence::Paste},
        {"Run", QKeySequence("F5")},  {"User manual", QKeySequence("F1")}};
    EXPECT_EQ(keys, expected);
    // F5 runs the open calculator.
    static int runs;
    runs = 0;
    CalculatorEntry saved = *calculator_entry(13);
    calculator_entry(13)->run = [] { ++runs; };
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, 10);
    settle();
    runs = 0;
    main_window()->activateWindow();
    QTest::keyClick(main_window(), Qt::Key_F5);
    settle();
    EXPECT_EQ(runs, 1);
    *calculator_entry(13) = saved;
}

// Every field of the unit converter shows its whole value: 12345678 J is 1.234568e+14 erg.
TEST_F(ShellWindowTest, ConverterFieldsShowTheirWholeValue) {
    start();
    ui::user_menu(menu_bar, 46);
    for (int c : ui::controls(converter_panel)) {
        ui::Kind k;
        ui::control_kind(converter_panel, c, k);
        if (k == ui::Kind::Numeric && c != 19) ui::set_value(converter_panel, c, -12345678.0f);
    }
    ui::user_click(converter_panel, 47);
    ui::set_value(converter_panel, 23, -123456789.123);
    ui::set_value(converter_panel, 21, 1e-7);
    ui::set_value(converter_panel, 46, 3);
    ui::user_click(converter_panel, 49);
    settle();
    for (int c : ui::controls(converter_panel)) {
        auto* le = qobject_cast<QLineEdit*>(view.control_widget(converter_panel, c));
        if (!le) continue;
        int room = le->width() - 8;  // the frame and text margins of the field
        EXPECT_LE(le->fontMetrics().horizontalAdvance(le->text()), room) << c << " " << le->text().toStdString();
    }
    shoot("converter_values.png");
}

// A double click on a result graph puts the figure on the desktop's clipboard.
TEST_F(ShellWindowTest, DoubleClickCopiesTheGraph) {
    start();
    ui::hide_panel(info_panel);
    settle();
    QApplication::clipboard()->clear();
    QWidget* graph = view.control_widget(result_panel, 13);
    ASSERT_NE(graph, nullptr);
    QString told;
    QTimer::singleShot(50, [&told] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            told = box->text();
            box->accept();
        }
    });
    QTest::mouseDClick(graph, Qt::LeftButton, {}, graph->rect().center());
    settle();
    EXPECT_FALSE(QApplication::clipboard()->pixmap().isNull());
    EXPECT_EQ(told, "The figure has been put in clipboard of Windows and you can paste it into other applications");
}

// A dialog the shell shows stays above the calculator panels that a tab click loads
// afterwards, where its buttons can be reached.
TEST_F(ShellWindowTest, DialogsStayAboveNewPanels) {
    start();
    auto on_top = [&](int panel) {
        QWidget* w = view.panel_widget(panel);
        return w && w->isVisible() && w->parentWidget()->children().last() == w;
    };
    ui::user_menu(menu_bar, 49);  // Help, the display advice
    ui::user_menu(menu_bar, 45);  // Tools, ambient conditions
    settle();
    ASSERT_TRUE(on_top(constants_panel));
    QTest::mouseClick(view.control_widget(part_panel, 3), Qt::LeftButton);  // Enclosure
    settle();
    ASSERT_EQ(cur_calculator, 4);
    EXPECT_TRUE(on_top(constants_panel));
    QWidget* info = view.panel_widget(info_panel);
    if (info->isVisible()) {
        const QObjectList& order = info->parentWidget()->children();
        EXPECT_GT(order.indexOf(info), order.indexOf(view.panel_widget(result_panel)));
    }
    // Finished is there to be pressed.
    QTest::mouseClick(view.control_widget(constants_panel, 22), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view.panel_widget(constants_panel)->isVisible());
}

// Escape closes a dialog; Return presses its default button, or takes a typed value
// when a field has the keyboard.
TEST_F(ShellWindowTest, EscapeAndReturnInDialogs) {
    start();
    auto shown = [&](int panel) { return view.panel_widget(panel)->isVisible(); };
    auto key = [&](int k) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, static_cast<Qt::Key>(k));
        settle();
    };
    ui::hide_panel(info_panel);
    for (int k : {Qt::Key_Return, Qt::Key_Escape}) {
        ui::user_menu(menu_bar, 51);  // About
        settle();
        ASSERT_TRUE(shown(about_panel));
        key(k);
        EXPECT_FALSE(shown(about_panel)) << k;
        ui::user_menu(menu_bar, 49);  // Information
        settle();
        ASSERT_TRUE(shown(info_panel));
        key(k);
        EXPECT_FALSE(shown(info_panel)) << k;
    }
    // The constants panel: Escape leaves the record as it was, Return outside a field
    // is Finished.
    ui::user_menu(menu_bar, 45);
    settle();
    auto* temp = qobject_cast<QLineEdit*>(view.control_widget(constants_panel, 12));
    ASSERT_NE(temp, nullptr);
    temp->setFocus();
    temp->selectAll();
    QTest::keyClicks(temp, "30");
    key(Qt::Key_Return);  // the value is taken, the panel stays
    EXPECT_TRUE(shown(constants_panel));
    float t = 0;
    ui::get_value(constants_panel, 12, t);
    EXPECT_FLOAT_EQ(t, 30.0f);
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown(constants_panel));
    EXPECT_FLOAT_EQ(ambient.temp_c, 20.0f);
    ui::user_menu(menu_bar, 45);
    settle();
    ui::get_value(constants_panel, 12, t);
    EXPECT_FLOAT_EQ(t, 20.0f);  // shown again from the record
    temp->setFocus();
    temp->selectAll();
    QTest::keyClicks(temp, "30");
    view.control_widget(constants_panel, 30)->setFocus();  // the gas list
    settle();
    key(Qt::Key_Return);
    EXPECT_FALSE(shown(constants_panel));
    EXPECT_FLOAT_EQ(ambient.temp_c, 30.0f);
    // The band tables of calculator 13 (the partition's project would hold the new
    // temperature: not kept).
    answer_next_box(QMessageBox::Discard);
    ui::user_menu(menu_bar, 22);
    ASSERT_EQ(answered.size(), 1u);
    // The desktop gives the main window the keyboard back once the box has gone.
    QApplication::setActiveWindow(main_window());
    ui::user_click(part_panel, 10);
    ui::user_click(calculator_panel, 82);
    settle();
    int p122 = panel_of(122);
    ASSERT_TRUE(shown(p122));
    key(Qt::Key_Escape);
    EXPECT_FALSE(shown(p122));
    // Message boxes: Escape and Return both answer them.
    for (int k : {Qt::Key_Escape, Qt::Key_Return}) {
        bool stuck = false;
        QTimer::singleShot(50, [k] {
            if (QWidget* box = QApplication::activeModalWidget()) QTest::keyClick(box, static_cast<Qt::Key>(k));
        });
        QTimer::singleShot(3000, [&stuck] {
            if (QWidget* box = QApplication::activeModalWidget()) {
                stuck = true;
                box->close();
            }
        });
        ui::message_popup("Warning", "A message");
        EXPECT_FALSE(stuck) << k;
    }
}

// Runs the event loop until it ends (or a few seconds have passed) after `request`
// has asked the program to end from inside the loop. The loop must end at once, with
// the settings file written exactly once.
void ShellWindowTest::expect_exit_ends_the_loop(const std::function<void()>& request) {
    start();
    const fs::path settings = dir / "pictures" / "part.ico";
    bool timed_out = false;
    QTimer::singleShot(0, [&] { request(); });
    QTimer::singleShot(3000, [&] {
        timed_out = true;
        QCoreApplication::exit(1);
    });
    QElapsedTimer clock;
    clock.start();
    view.run_loop();
    EXPECT_FALSE(timed_out) << "the event loop did not end";
    EXPECT_LT(clock.elapsed(), 1000);
    ASSERT_TRUE(fs::exists(settings));
    EXPECT_EQ(read_text(settings), "4\t1\t1\t3\t1\t0\nUntitled_New\nUntitled_New\nUntitled_New\nUntitled_New\n0\n25\t0\t713\t1024\n");
    // Each write replaces the file: a second write would give it a new inode.
    struct stat first {};
    ASSERT_EQ(::stat(settings.c_str(), &first), 0);
    main_window()->close();
    ui::user_menu(menu_bar, 14);
    settle();
    struct stat again {};
    ASSERT_EQ(::stat(settings.c_str(), &again), 0);
    EXPECT_EQ(first.st_ino, again.st_ino) << "the settings file was written again";
    for (auto& e : fs::directory_iterator(dir / "pictures"))  // no temporary file left behind
        EXPECT_TRUE(e.path().filename() == "part.ico" || e.path().extension() == ".qex") << e.path();
}

TEST_F(ShellWindowTest, ClosingTheMainWindowEndsTheProgram) {
    expect_exit_ends_the_loop([&] { main_window()->close(); });
}

TEST_F(ShellWindowTest, FileExitEndsTheProgram) {
    expect_exit_ends_the_loop([&] {
        QAction* exit_action = nullptr;
        for (QAction* a : main_window()->findChildren<QAction*>())
            if (a->text().remove('&') == "Exit") exit_action = a;
        ASSERT_NE(exit_action, nullptr);
        exit_action->trigger();
    });
}

TEST_F(ShellWindowTest, TerminationSignalEndsTheProgramLikeTheCloseBox) {
    view.close_on_termination_signals();
    expect_exit_ends_the_loop([] { ::raise(SIGTERM); });
}

TEST_F(ShellWindowTest, AWindowEnlargedByTheUserIsUsedByThePanels) {
    start();
    auto* win = static_cast<QMainWindow*>(main_window());
    win->resize(1280, 900 + win->menuBar()->height());
    settle();
    int w = 0;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Width, w);
    EXPECT_EQ(w, 1280);
    EXPECT_EQ(large_screen, 1);
    // The results panel, designed at (90, 10) of 800 x 600, scaled by 900/600 and 1280/800.
    QWidget* results = view.panel_widget(result_panel);
    EXPECT_EQ(results->pos(), QPoint(16, 135));
    QRect area = win->centralWidget()->rect();
    for (int h : ui::panels()) {
        QWidget* frame = view.panel_widget(h);
        if (ui::panel_parent(h) == main_panel && frame->isVisible()) {
            EXPECT_TRUE(area.contains(frame->geometry())) << ui::panel_resource(h);
        }
    }
    shoot("main1280x900.png");
}

// In the smallest layout every tab of every part can be reached and read, and every
// panel lies within the window.
TEST_F(ShellWindowTest, EveryTabIsWithinReachAt800x600) {
    start();
    ui::hide_panel(info_panel);
    ui::user_menu(menu_bar, 37);  // Window 800 x 600
    settle();
    auto* win = static_cast<QMainWindow*>(main_window());
    EXPECT_EQ(win->centralWidget()->size(), QSize(800, 600));
    QRect area = win->centralWidget()->rect();
    for (int item : {22, 23, 25, 26, 27, 28, 29, 24, 30}) {
        ui::user_menu(menu_bar, item);
        settle();
        SCOPED_TRACE(cur_part);
        QWidget* strip = view.panel_widget(part_panel);
        EXPECT_TRUE(area.contains(strip->geometry()));
        auto* scroll = strip->findChild<QScrollArea*>();
        ASSERT_NE(scroll, nullptr);
        for (int c : ui::controls(part_panel)) {
            auto* tab = qobject_cast<QLabel*>(view.control_widget(part_panel, c));
            ASSERT_NE(tab, nullptr);
            scroll->ensureWidgetVisible(tab, 0, 0);
            QRect shown = QRect(tab->mapTo(scroll->viewport(), QPoint(0, 0)), tab->size());
            EXPECT_TRUE(scroll->viewport()->rect().contains(shown)) << tab->text().toStdString();
            // The label fits its tab in two lines at most.
            QRect text = tab->fontMetrics().boundingRect(tab->contentsRect(), Qt::TextWordWrap | Qt::AlignCenter, tab->text());
            EXPECT_LE(text.height(), tab->contentsRect().height()) << tab->text().toStdString();
            EXPECT_LE(text.width(), tab->contentsRect().width()) << tab->text().toStdString();
        }
        for (int h : ui::panels()) {
            QWidget* frame = view.panel_widget(h);
            if (ui::panel_parent(h) == main_panel && frame->isVisible()) {
                EXPECT_TRUE(area.contains(frame->geometry())) << ui::panel_resource(h);
            }
        }
    }
    ui::user_menu(menu_bar, 26);  // part 4 for the picture
    settle();
    shoot("main800x600.png");
}

// Every calculator's panels build their widgets and go again without a trace.
TEST_F(ShellWindowTest, EveryCalculatorOpensInTheWindow) {
    // Calculators that load a library or start a program when they open find them through the
    // fixture's functions/ link, as in the program directory: a missing one would wait here in a
    // modal message box.
    start();
    for (const CatalogueRow& row : catalogue()) {
        SCOPED_TRACE(row.calculator);
        quitpart(cur_part);
        cur_part = row.part;
        cur_calculator = row.calculator;
        newpart(cur_part);
        settle();
        for (const PanelLoad& pl : row.panels) {
            int h = panel_of(pl.resource);
            ASSERT_GT(h, 0) << pl.resource;
            ASSERT_NE(view.panel_widget(h), nullptr) << pl.resource;
        }
    }
    quitpart(cur_part);
    settle();
    for (int h : ui::panels()) EXPECT_NE(view.panel_widget(h), nullptr);
}

}  // namespace
