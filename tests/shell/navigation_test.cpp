// Parts, calculators, tabs and the run dispatcher.
#include "shell_fixture.h"

#include "app/shell/catalogue.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"

#include <algorithm>

namespace {
int runs;
void count_run() { ++runs; }
}  // namespace

// Every panel of the catalogue opens, every control the shell touches exists (the
// fixture fails on any access to a missing control), and closing leaves nothing behind.
TEST_F(ShellTest, EveryCalculatorOpensAndClosesWithExactlyItsPanels) {
    start();
    for (const CatalogueRow& row : catalogue()) {
        SCOPED_TRACE(row.calculator);
        quitpart(cur_part);
        std::vector<int> before = ui::panels();
        cur_part = row.part;
        cur_calculator = row.calculator;
        newpart(cur_part);
        for (const PanelLoad& pl : row.panels) EXPECT_GT(panel(pl.resource), 0) << pl.resource;
        EXPECT_EQ(red_tabs(), 1);
        std::string title;
        ui::get_panel_attr(main_panel, ui::PanelAttr::Title, title);
        // Once 22, 81 or 83 has run, the title names the air it set for every calculator.
        EXPECT_EQ(title, std::string(" QEX - ") + part_row(row.part)->text + row.title + "Untitled New" +
                             ambient_note());
        if (row.calculator == 22 || row.calculator == 81 || row.calculator == 83) {
            EXPECT_EQ(ambient_note(), " - ambient 20.0 degrees C, 25 % RH, 101.3 kPa from calculator " +
                                          std::to_string(row.calculator));
        }
        quitpart(cur_part);
        EXPECT_EQ(ui::panels(), before);
        newpart(cur_part);
    }
}

// A calculator opened afresh holds the work its project would hold: neither its opening
// (defaults, first run), nor a Run of them, nor New after them counts as a change that
// would be lost, so moving on asks nothing.
TEST_F(ShellTest, ACalculatorAtItsDefaultsHasNothingUnsaved) {
    start();
    for (const CatalogueRow& row : catalogue()) {
        SCOPED_TRACE(row.calculator);
        ui::user_menu(menu_bar, part_row(row.part)->menu_item);
        if (cur_calculator != row.calculator) ui::user_click(part_panel, row.tab);
        ASSERT_EQ(cur_calculator, row.calculator);
        EXPECT_TRUE(drv.confirms.empty()) << drv.confirms.front().text;
        EXPECT_FALSE(inputs_unsaved());
        ui::user_click(main_panel, 6);  // Run
        EXPECT_FALSE(inputs_unsaved());
        ui::user_menu(menu_bar, 52);  // New
        EXPECT_FALSE(inputs_unsaved());
        drv.confirms.clear();
    }
}

TEST_F(ShellTest, PartMenuOpensTheFirstCalculatorAndSetsTheTitle) {
    start();
    ui::user_menu(menu_bar, 23);  // MENUPART_B
    EXPECT_EQ(cur_part, 2);
    EXPECT_EQ(cur_calculator, 21);
    std::string title;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Title, title);
    EXPECT_EQ(title, " QEX - Sound sources - Sound Sources - Untitled New");
    int ticked = 0;
    for (int item = 22; item <= 30; ++item) {
        int c = 0;
        ui::get_menu_attr(menu_bar, item, ui::MenuAttr::Checked, c);
        ticked += c;
    }
    EXPECT_EQ(ticked, 1);
    int dimmed = 0;
    ui::get_menu_attr(menu_bar, 20, ui::MenuAttr::Dimmed, dimmed);
    EXPECT_EQ(dimmed, 1);
}

TEST_F(ShellTest, TabsMarkExactlyOneRedTab) {
    start();
    ui::user_menu(menu_bar, 29);    // part 7
    ui::user_click(part_panel, 4);  // calculator 75
    EXPECT_EQ(cur_calculator, 75);
    ui::user_click(part_panel, 7);  // calculator 74
    EXPECT_EQ(cur_calculator, 74);
    EXPECT_EQ(red_tabs(), 1);
    int c = 0;
    ui::get_attr(part_panel, 7, ui::Attr::MarkColor, c);
    EXPECT_EQ(c, ui::RED);
}

// Two calculators may share a window title, but a user tells the tabs apart by their labels.
TEST_F(ShellTest, TabsOfEveryPartHaveDistinctLabels) {
    start();
    for (int part = 1; part <= 9; ++part) {
        SCOPED_TRACE(part);
        ui::user_menu(menu_bar, 21 + part);
        std::vector<std::string> labels;
        for (int c : ui::controls(part_panel)) {
            ui::Kind k;
            ui::control_kind(part_panel, c, k);
            std::string label;
            if (k == ui::Kind::Tab && ui::get_attr(part_panel, c, ui::Attr::Label, label) == 0)
                labels.push_back(label);
        }
        std::sort(labels.begin(), labels.end());
        EXPECT_EQ(std::adjacent_find(labels.begin(), labels.end()), labels.end());
    }
}

TEST_F(ShellTest, ResultsPanelKeptAmongWallsAndDiscardedForEnclosures) {
    start();
    int p123 = result_panel;
    ASSERT_EQ(ui::panel_resource(p123), 123);
    ui::user_click(part_panel, 2);  // Composite
    EXPECT_EQ(cur_calculator, 3);
    EXPECT_TRUE(ui::panel_exists(p123));
    EXPECT_EQ(result_panel, p123);
    ui::user_click(part_panel, 3);  // Enclosures
    EXPECT_EQ(cur_calculator, 4);
    EXPECT_FALSE(ui::panel_exists(p123));
    EXPECT_EQ(ui::panel_resource(result_panel), 109);
    ui::user_click(part_panel, 10);  // Partition: a fresh 123
    EXPECT_EQ(ui::panel_resource(result_panel), 123);
    EXPECT_EQ(ui::testing::Driver::panels_of(123).size(), 1u);
    EXPECT_EQ(ui::testing::Driver::panels_of(109).size(), 0u);
}

TEST_F(ShellTest, DoubleWallTabAlwaysOpensSharpAndPartitionKeepsTheLastModel) {
    start();
    cur_sub_method = 2;
    ui::user_click(part_panel, 5);  // Doublewall
    EXPECT_EQ(cur_sub_method, 1);
    // the picture of the model
    cur_sub_method = 2;
    ui::user_click(part_panel, 10);  // Partition with the Davy model
    EXPECT_EQ(cur_calculator, 1);
    EXPECT_EQ(cur_sub_method, 2);
}

TEST_F(ShellTest, UnknownWallModelShowsTheMessageAndStopsBeforeTheTail) {
    start();
    cur_sub_method = 7;
    std::string title_before = window_title;
    ui::user_click(part_panel, 10);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Error");
    EXPECT_EQ(drv.messages[0].text, "The file is not the right type (isotropic, orthotropic,...)");
    EXPECT_EQ(window_title, title_before);
    EXPECT_GT(panel(41), 0);
}

TEST_F(ShellTest, PartFourDateLineAndNoResultsPanelForCalculatorEight) {
    start();
    int lines = 0;
    ui::num_text_lines(calculator_panel, 20, lines);
    ASSERT_GE(lines, 1);
    // The date follows the report of the opening run.
    std::string line;
    ui::get_text_line(calculator_panel, 20, lines - 1, line);
    int d = 0, m = 0, y = 0;
    EXPECT_EQ(std::sscanf(line.c_str(), "%d/%d/%d", &d, &m, &y), 3);
    EXPECT_GE(y, 2024);
    quitpart(4);
    cur_calculator = 8;
    newpart(4);
    EXPECT_EQ(panel(123), 0);
}

TEST_F(ShellTest, QuitPartUnticksOnlyItsItem) {
    start();
    ui::user_menu(menu_bar, 27);  // part 5
    ui::set_menu_attr(menu_bar, 22, ui::MenuAttr::Checked, 1);
    quitpart(5);
    int c27 = 1, c22 = 0;
    ui::get_menu_attr(menu_bar, 27, ui::MenuAttr::Checked, c27);
    ui::get_menu_attr(menu_bar, 22, ui::MenuAttr::Checked, c22);
    EXPECT_EQ(c27, 0);
    EXPECT_EQ(c22, 1);
    EXPECT_FALSE(ui::panel_exists(part_panel));
    EXPECT_FALSE(ui::panel_exists(calculator_panel));
}

TEST_F(ShellTest, FourPoleAndSeaOpenUnrun) {
    start();
    CalculatorEntry s58 = *calculator_entry(58), s59 = *calculator_entry(59), s96 = *calculator_entry(96);
    calculator_entry(58)->run = count_run;
    calculator_entry(59)->run = count_run;
    calculator_entry(96)->run = count_run;
    runs = 0;
    ui::user_menu(menu_bar, 27);
    ui::user_click(part_panel, 11);  // Duct modes, 58
    EXPECT_EQ(runs, 1);
    ui::user_click(part_panel, 2);  // Four-pole, 59
    EXPECT_EQ(runs, 1);
    ui::user_menu(menu_bar, 30);  // SEA, 96
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(sea_page, 91);
    *calculator_entry(58) = s58;
    *calculator_entry(59) = s59;
    *calculator_entry(96) = s96;
}

TEST_F(ShellTest, RunDispatchColoursControlSixAndSkipsCalculatorsWithoutARow) {
    start();
    CalculatorEntry s22 = *calculator_entry(22), s84 = *calculator_entry(84);
    calculator_entry(22)->run = count_run;
    calculator_entry(84)->run = count_run;
    runs = 0;
    ui::user_menu(menu_bar, 24);  // part 8 at calculator 22: runs once on opening
    EXPECT_EQ(runs, 1);
    ui::user_click(main_panel, 6);
    EXPECT_EQ(runs, 2);
    cur_part = 2;  // calculator 22 while part 2 is open runs nothing
    run_qex();
    EXPECT_EQ(runs, 2);
    cur_part = 8;
    ui::user_click(part_panel, 3);  // 84 has no run entry
    EXPECT_EQ(runs, 2);
    int color = 0;
    ui::get_attr(main_panel, 6, ui::Attr::MarkColor, color);
    EXPECT_EQ(color, ui::TRANSPARENT);
    *calculator_entry(22) = s22;
    *calculator_entry(84) = s84;
}

TEST_F(ShellTest, BarrierListsAndRoomTypes) {
    start();
    ui::user_click(part_panel, 8);  // outdoor barrier, calculator 5
    std::vector<double> values;
    int n = 0;
    ui::num_items(barrier_panel, 47, n);
    for (int i = 0; i < n; ++i) {
        double v;
        ui::get_item_value(barrier_panel, 47, i, v);
        values.push_back(v);
    }
    EXPECT_EQ(values, (std::vector<double>{0, 1, 3}));
    ui::user_menu(menu_bar, 24);
    ui::user_click(part_panel, 4);  // ISO 9613, 83
    std::string label;
    ui::num_items(barrier_panel, 47, n);
    EXPECT_EQ(n, 1);
    ui::get_item_label(barrier_panel, 47, 0, label);
    EXPECT_EQ(label, "ISO 9613-2");
    ui::user_menu(menu_bar, 22);  // part 1 opens at 12
    ui::num_items(sub_panel_2, 25, n);
    EXPECT_EQ(n, 21);
    ui::get_item_label(sub_panel_2, 25, 20, label);
    EXPECT_EQ(label, "Private house (recreation)");
}

TEST_F(ShellTest, DebugSwitchTogglesTwiceBackToOff) {
    start();
    ui::user_menu(menu_bar, 39);
    EXPECT_EQ(debug_print, 1);
    ui::user_menu(menu_bar, 39);
    EXPECT_EQ(debug_print, -1);
    int c = 1;
    ui::get_menu_attr(menu_bar, 39, ui::MenuAttr::Checked, c);
    EXPECT_EQ(c, 0);
}

TEST_F(ShellTest, ColourRingSetsTheNextCurveColour) {
    start();
    ui::user_menu(menu_bar, 28);  // part 6 at 61
    ui::set_value(calculator_panel, 28, 2);
    ui::user_click(part_panel, 6);  // reopen 61: the ring is back at its default
    EXPECT_EQ(plot_color, ui::RED);
    ui::set_value(calculator_panel, 28, 2);
    ui::user_menu(menu_bar, 29);
    ui::user_menu(menu_bar, 28);
    EXPECT_EQ(plot_color, ui::RED);
}

// Opening a calculator afresh resets the records its inputs live in; a source moved
// and a receiver moved are back at their places after the calculator is opened again.
TEST_F(ShellTest, DefaultsResetRecordsOfMultiSourceCalculators) {
    start();
    ui::user_menu(menu_bar, 24);  // part 8
    for (int tab : {5, 4}) {      // Concawe (81), ISO 9613 (83)
        ui::user_click(part_panel, tab);
        SCOPED_TRACE(cur_calculator);
        MultiSourceTables& t = multi_source_tables;
        t.src_x[0] = 150;
        t.rec_x[19] = -3;
        t.src_lat[7] = 10;
        t.src_long[7] = 20;
        t.rec_lat[12] = -33;
        t.rec_long[19] = 151;
        ui::user_click(part_panel, tab);  // the same tab opens it afresh
        for (int i = 0; i < 20; ++i) {
            EXPECT_EQ(t.src_x[i], -20) << i;
            EXPECT_EQ(t.rec_x[i], 20) << i;
            EXPECT_EQ(t.src_lat[i], gps_default_lat) << i;
            EXPECT_EQ(t.rec_lat[i], gps_default_lat) << i;
            EXPECT_EQ(t.src_long[i], gps_default_src_long) << i;
            EXPECT_EQ(t.rec_long[i], gps_default_rec_long) << i;
        }
    }
    // The machine-move frequencies 1 to 100 Hz, and the SEA model's default subsystem.
    ui::user_menu(menu_bar, 28);
    ui::user_click(part_panel, 4);  // Move machine, 66
    move_freq[50] = 0;
    ui::user_click(part_panel, 4);
    for (int i = 1; i <= 100; ++i) EXPECT_EQ(move_freq[i], i);
    sea_type[49] = 3;
    sea_data[0][10] = 1;
    sea_n_junctions = 9;
    ui::user_menu(menu_bar, 30);  // SEA, 96
    EXPECT_EQ(sea_type[49], 1);
    EXPECT_EQ(sea_data[0][10], 7800.0f);   // density row
    EXPECT_EQ(sea_data[6][49], 0.003f);    // plate thickness row
    EXPECT_EQ(sea_n_junctions, 2);
    // The second default junction lets plate 2 radiate into the room (it had two groups of
    // subsystems joined to themselves).
    EXPECT_EQ(sea_junction_tables[1].jn_type, 31);
    EXPECT_EQ(sea_junction_tables[1].jn_group_count, 1);
    EXPECT_EQ(sea_junction_tables[1].groups[0].grp_sub[0], 3);
}
