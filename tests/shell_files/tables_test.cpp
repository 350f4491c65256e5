// Text tables and the spreadsheet export frame.
#include "files_fixture.h"

#include "app/shell/catalogue.h"

#include <cstring>
#include <fstream>

namespace {

// What table_reader last parsed: 0 means it has not run since SetUp, and -1 means the row did not
// hold two numbers. The header is copied because text_header is shared by each table that is read.
float g_row[2];
std::string g_header_seen;
// Like the reader below, it works on cur_file, which the caller has opened, and leaves the closing
// to the caller.
void table_writer() {
    std::fputs("Frequency (Hz)\tLevel (dB)\n125.0\t62.5\n", cur_file);
}
void table_reader() {
    // The header has to be consumed first, or fscanf would meet words where it wants numbers and
    // convert nothing.
    read_text_header(cur_file);
    g_header_seen = text_header;
    if (std::fscanf(cur_file, "%f\t%f", &g_row[0], &g_row[1]) != 2)
        g_row[0] = g_row[1] = -1;
}
void body() {
    std::fputs("Center frequency (Hz)\tTL(dB)\n\t125.0\t\t30.0\n", cur_file);
}

} // namespace

// The header ends at a newline, which is swallowed, or after 500 characters, when nothing further
// is taken. A line of exactly 500 characters therefore leaves its own newline as the next
// character.
TEST(TextHeader, StopsAtTheNewlineOrAfterFiveHundredCharacters) {
    std::string x500(500, 'x');
    struct Case {
        std::string text, header;
        int next; // the character the rows start with
    } cases[] = {
        {"F\tL\n1\t2\n", "F\tL", '1'},          {"\n1\t2\n", "", '1'},
        {x500 + "\n7\n", x500, '\n'}, // the newline after 500 characters is left to the rows
        {x500 + "7.5\t8.5\n1\t2\n", x500, '7'}, {"no newline", "no newline", EOF},
    };
    // The cases are taken by non-const reference because fmemopen wants a writable buffer, and it
    // reads straight from the string's storage.
    for (Case &c : cases) {
        FILE *f = fmemopen(c.text.data(), c.text.size(), "r");
        ASSERT_NE(f, nullptr);
        read_text_header(f);
        EXPECT_EQ(std::string(text_header), c.header);
        int ch = std::fgetc(f);
        EXPECT_EQ(ch, c.next) << c.text.substr(0, 20);
        std::fclose(f);
    }
}

class TablesTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        start();
        ui::user_menu(menu_bar, 22);
        // The table hooks go on slot 3 of the entry for calculator 13 once it is open. Slot 4
        // stays without a table, which one of the tests below depends on.
        ui::user_click(part_panel, 10); // calculator 13, which has no table of its own
        calculator_entry(13)->save_table[3] = &table_writer;
        calculator_entry(13)->load_table[3] = &table_reader;
        g_row[0] = g_row[1] = 0;
    }
};

TEST_F(TablesTest, SlotButtonSavesOnRightClickAndLoadsOnCommit) {
    // A file dialog takes its result from this queue, so the answer must be queued before the
    // event that opens the dialog.
    drv.file_answers.push_back({ui::FILE_NEW, path("t.txt")});
    fire("Input3_from_excel", calculator_panel, 0, ui::EVENT_RIGHT_CLICK);
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].title, "Select File to Save");
    EXPECT_EQ(drv.file_requests[0].default_name, "myname.txt");
    EXPECT_EQ(drv.file_requests[0].filter, "*.txt");
    EXPECT_EQ(read_file(dir / "t.txt"), "Frequency (Hz)\tLevel (dB)\n125.0\t62.5\n");
    drv.file_answers.push_back({ui::FILE_EXISTING, path("t.txt")});
    fire("Input3_from_excel", calculator_panel, 0, ui::EVENT_COMMIT);
    EXPECT_EQ(drv.file_requests[1].title, "Select File to Load");
    EXPECT_EQ(g_header_seen, "Frequency (Hz)\tLevel (dB)");
    EXPECT_FLOAT_EQ(g_row[0], 125.0f);
    EXPECT_FLOAT_EQ(g_row[1], 62.5f);
    EXPECT_EQ(file_path, "Untitled New"); // the table's path is not the project's
    // The caller closes the file and resets the pointer, so table functions must not close it
    // themselves.
    EXPECT_EQ(cur_file, nullptr);
}

TEST_F(TablesTest, LongHeaderLeavesItsRestAsTheFirstRow) {
    // The first line is 500 letters followed directly by 7.5 and 8.5. The header takes just the
    // letters, so the reader starts in the middle of that line and the row "1 2" is not reached.
    std::ofstream(dir / "long.txt") << std::string(500, 'h') << "7.5\t8.5\n1\t2\n";
    drv.file_answers.push_back({ui::FILE_EXISTING, path("long.txt")});
    input_from_text(3);
    EXPECT_EQ(g_header_seen.size(), 500u);
    EXPECT_FLOAT_EQ(g_row[0], 7.5f);
    EXPECT_FLOAT_EQ(g_row[1], 8.5f);
}

TEST_F(TablesTest, SlotWithoutATableLeavesTheChosenFileAlone) {
    std::ofstream(dir / "keep.txt") << "precious\n";
    // The answer is queued but must stay unused: with no table in slot 4, neither a right click
    // nor a commit may open the dialog. Opening the file for writing would already have emptied
    // it.
    drv.file_answers.push_back({ui::FILE_NEW, path("keep.txt")});
    fire("Input4_from_excel", calculator_panel, 0, ui::EVENT_RIGHT_CLICK);
    fire("Input4_from_excel", calculator_panel, 0, ui::EVENT_COMMIT);
    EXPECT_EQ(read_file(dir / "keep.txt"), "precious\n");
    EXPECT_TRUE(drv.file_requests.empty());
}

TEST_F(TablesTest, FileThatCannotBeOpenedIsNamed) {
    drv.file_answers.push_back({ui::FILE_EXISTING, path("absent.txt")});
    input_from_text(3);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_NE(drv.messages[0].text.find(path("absent.txt")), std::string::npos);
    // Still 0 and not -1, which shows that the reader was never called.
    EXPECT_FLOAT_EQ(g_row[0], 0.0f);
    // The folder does not exist, so the file cannot be created and the save fails on opening.
    drv.file_answers.push_back({ui::FILE_NEW, path("no/such/dir.txt")});
    save_to_text(3);
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_NE(drv.messages[1].text.find("no/such/dir.txt"), std::string::npos);
}

TEST_F(TablesTest, SavingATableThenTheProjectWritesTheProjectToItsOwnFile) {
    // The project is saved under a name first, so that Save later has a path to go to. The table
    // saved in between must not take over that path.
    drv.file_answers.push_back({ui::FILE_NEW, path("proj.qex")});
    ui::user_menu(menu_bar, 55);
    drv.file_answers.push_back({ui::FILE_NEW, path("table.txt")});
    save_to_text(3);
    std::string before = popup_dir;
    ui::user_menu(menu_bar, 54); // Save: no dialog now
    // The two dialogs are the one that named the project and the one for the table.
    EXPECT_EQ(drv.file_requests.size(), 2u);
    EXPECT_EQ(read_file(dir / "table.txt"), "Frequency (Hz)\tLevel (dB)\n125.0\t62.5\n");
    // The project begins with the material count, a tab and the calculator number. Four characters
    // are compared, which fits a count of one digit, such as 5, tab, 13.
    EXPECT_EQ(read_file(dir / "proj.qex").substr(0, 4), std::to_string(material_count) + "\t13");
    EXPECT_EQ(popup_dir, before);
}

TEST_F(TablesTest, ExportFrameHoldsDateTitleBodyAndEnd) {
    // Calculator 13 has no spreadsheet body: the menu item says so and is dimmed, and nothing
    // is asked or written.
    std::string item;
    ui::get_menu_attr(menu_bar, 56, ui::MenuAttr::Text, item);
    EXPECT_EQ(item, "Export to spreadsheet: none for this calculator");
    ui::user_menu(menu_bar, 56);
    EXPECT_TRUE(drv.file_requests.empty());
    EXPECT_FALSE(fs::exists(dir / "e.xls"));

    calculator_entry(13)->export_body = &body;
    // The item's text and dimming are not worked out when the menu is used, so they have to be
    // refreshed after the entry gains a body.
    refresh_export_menu();
    ui::get_menu_attr(menu_bar, 56, ui::MenuAttr::Text, item);
    EXPECT_EQ(item, "Export to spreadsheet (.xls)...");
    drv.file_answers.push_back({ui::FILE_NEW, path("e.xls")});
    ui::user_menu(menu_bar, 56);
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].default_name, "my_name.xls");
    EXPECT_EQ(drv.file_requests[0].filter, "*.xls");
    EXPECT_EQ(drv.file_requests[0].title, "Select File");
    // The frame is a date line, a title line ending in the project's name, the body as written,
    // and an end line. Day and month carry no leading zero, as in 5-3-2024.
    EXPECT_EQ(read_file(dir / "e.xls"),
              "QEX Output Date (DDMMYYYY): 5-3-2024\nOutput module: QEX - Fundamentals "
              "and criteria - Fundamentals - Untitled New\nCenter frequency "
              "(Hz)\tTL(dB)\n\t125.0\t\t30.0\nQEX output END\n");
    shell_today = [] { return platform::Date{31, 12, 1999}; };
    // The same path is used again. The comparison covers the whole file, so the second export must
    // replace the first and not be added to it.
    drv.file_answers.push_back({ui::FILE_NEW, path("e.xls")});
    ui::user_menu(menu_bar, 56);
    EXPECT_EQ(read_file(dir / "e.xls"),
              "QEX Output Date (DDMMYYYY): 31-12-1999\nOutput module: QEX - Fundamentals "
              "and criteria - Fundamentals - Untitled New\nCenter frequency "
              "(Hz)\tTL(dB)\n\t125.0\t\t30.0\nQEX output END\n");
    EXPECT_EQ(file_path, "Untitled New");
    // A cancelled dialog is not an error, so no message may follow.
    drv.file_answers.push_back({ui::FILE_NONE, ""});
    ui::user_menu(menu_bar, 56);
    EXPECT_TRUE(drv.messages.empty());
}

namespace {

// What every live panel shows: numbers, texts, table cells and plotted points, one line each.
std::string panels_state() {
    std::string out;
    char b[64];
    for (int h : ui::panels()) {
        for (int c : ui::controls(h)) {
            ui::Kind k;
            ui::control_kind(h, c, k);
            // Each line starts with the panel's resource number and the control number, so a
            // difference can be traced to its control.
            out += std::to_string(ui::panel_resource(h)) + " " + std::to_string(c) + ":";
            if (k == ui::Kind::Table) {
                int rows = 0, cols = 0;
                ui::get_table_size(h, c, rows, cols);
                // Table rows and columns count from 1.
                for (int r = 1; r <= rows; ++r)
                    for (int col = 1; col <= cols; ++col) {
                        double v = 0;
                        ui::get_table_cell(h, c, r, col, v);
                        // Nine significant digits are enough to tell any two different float
                        // values apart.
                        std::snprintf(b, sizeof b, " %.9g", v);
                        out += b;
                    }
            } else if (k == ui::Kind::Graph) {
                std::vector<ui::Plot> plots;
                ui::get_plots(h, c, plots);
                for (const ui::Plot &p : plots)
                    for (std::size_t i = 0; i < p.y.size(); ++i) {
                        std::snprintf(b, sizeof b, " %.9g", p.y[i]);
                        out += b;
                    }
            } else if (k != ui::Kind::Picture && k != ui::Kind::Command && k != ui::Kind::Decoration) {
                std::string v;
                ui::get_value(h, c, v);
                out += " " + v;
            }
            out += "\n";
        }
    }
    return out;
}

} // namespace

// Every text table a calculator loads is read and checked whole before anything changes: a
// table with a word among its numbers gives one "File Warning" and leaves every control of
// the calculator as it was.
TEST_F(FilesTest, EveryTableRefusesADamagedFileAndChangesNothing) {
    start();
    // The first row is good and the word stands in the second. A loader that stored rows while
    // reading would already have changed something before it met the word.
    std::ofstream(dir / "damaged.txt") << "Frequency (Hz)\tLevel (dB)\tLevel (dB)\n125\t60\t60\n250\tloud\t60\n500\t60\t60\n";
    int tables = 0;
    for (const CatalogueRow &row : catalogue()) {
        CalculatorEntry *e = calculator_entry(row.calculator);
        for (int slot = 1; slot <= 9; ++slot) {
            if (!e || !e->load_table[slot])
                continue;
            SCOPED_TRACE("calculator " + std::to_string(row.calculator) + ", table " + std::to_string(slot));
            ui::user_menu(menu_bar, part_row(row.part)->menu_item);
            // Opening a part may already show the wanted calculator. The tab is clicked only when
            // it does not and the row has a tab to click.
            if (cur_calculator != row.calculator && row.tab_callback)
                ui::user_click(part_panel, row.tab);
            ASSERT_EQ(cur_calculator, row.calculator);
            drv.messages.clear();
            // Taken after the calculator is open, so that the changes made by opening it are not
            // blamed on the table.
            std::string before = panels_state();
            drv.file_answers.push_back({ui::FILE_EXISTING, path("damaged.txt")});
            input_from_text(slot);
            ASSERT_EQ(drv.messages.size(), 1u);
            EXPECT_EQ(drv.messages[0].title, "File Warning") << drv.messages[0].text;
            std::string after = panels_state();
            if (after != before) {
                // name the first control that changed
                std::size_t i = 0;
                // Both states are equal up to i, so the line holding the first difference starts
                // at the same place in both. One line start therefore serves to print the control
                // before and after.
                while (i < before.size() && i < after.size() && before[i] == after[i])
                    ++i;
                std::size_t line = before.rfind('\n', i);
                line = line == std::string::npos ? 0 : line + 1;
                ADD_FAILURE() << "changed: " << before.substr(line, before.find('\n', i) - line) << " -> "
                              << after.substr(line, after.find('\n', i) - line);
            }
            ++tables;
        }
    }
    // Guards against a loop that passes because it found hardly any tables to try.
    EXPECT_GT(tables, 40);
}
