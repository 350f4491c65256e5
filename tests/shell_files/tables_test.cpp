// Text tables and the spreadsheet export frame.
#include "files_fixture.h"

#include <cstring>
#include <fstream>

namespace {

float g_row[2];
std::string g_header_seen;
void table_writer() {
    std::fputs("Frequency (Hz)\tLevel (dB)\n125.0\t62.5\n", cur_file);
}
void table_reader() {
    read_text_header(cur_file);
    g_header_seen = text_header;
    if (std::fscanf(cur_file, "%f\t%f", &g_row[0], &g_row[1]) != 2)
        g_row[0] = g_row[1] = -1;
}
void body() {
    std::fputs("Center frequency (Hz)\tTL(dB)\n\t125.0\t\t30.0\n", cur_file);
}

} // namespace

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
        ui::user_click(part_panel, 10); // calculator 13, which has no table of its own
        calculator_entry(13)->save_table[3] = &table_writer;
        calculator_entry(13)->load_table[3] = &table_reader;
        g_row[0] = g_row[1] = 0;
    }
};

TEST_F(TablesTest, SlotButtonSavesOnRightClickAndLoadsOnCommit) {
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
    EXPECT_EQ(cur_file, nullptr);
}

TEST_F(TablesTest, LongHeaderLeavesItsRestAsTheFirstRow) {
    std::ofstream(dir / "long.txt") << std::string(500, 'h') << "7.5\t8.5\n1\t2\n";
    drv.file_answers.push_back({ui::FILE_EXISTING, path("long.txt")});
    input_from_text(3);
    EXPECT_EQ(g_header_seen.size(), 500u);
    EXPECT_FLOAT_EQ(g_row[0], 7.5f);
    EXPECT_FLOAT_EQ(g_row[1], 8.5f);
}

TEST_F(TablesTest, SlotWithoutATableLeavesTheChosenFileAlone) {
    std::ofstream(dir / "keep.txt") << "precious\n";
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
    EXPECT_FLOAT_EQ(g_row[0], 0.0f);
    drv.file_answers.push_back({ui::FILE_NEW, path("no/such/dir.txt")});
    save_to_text(3);
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_NE(drv.messages[1].text.find("no/such/dir.txt"), std::string::npos);
}

TEST_F(TablesTest, SavingATableThenTheProjectWritesTheProjectToItsOwnFile) {
    drv.file_answers.push_back({ui::FILE_NEW, path("proj.qex")});
    ui::user_menu(menu_bar, 55);
    drv.file_answers.push_back({ui::FILE_NEW, path("table.txt")});
    save_to_text(3);
    std::string before = popup_dir;
    ui::user_menu(menu_bar, 54); // Save: no dialog now
    EXPECT_EQ(drv.file_requests.size(), 2u);
    EXPECT_EQ(read_file(dir / "table.txt"), "Frequency (Hz)\tLevel (dB)\n125.0\t62.5\n");
    EXPECT_EQ(read_file(dir / "proj.qex").substr(0, 4), std::to_string(material_count) + "\t13");
    EXPECT_EQ(popup_dir, before);
}

TEST_F(TablesTest, ExportFrameHoldsDateTitleBodyAndEnd) {
    drv.file_answers.push_back({ui::FILE_NEW, path("e.xls")});
    ui::user_menu(menu_bar, 56);
    ASSERT_EQ(drv.file_requests.size(), 1u);
    EXPECT_EQ(drv.file_requests[0].default_name, "my_name.xls");
    EXPECT_EQ(drv.file_requests[0].filter, "*.xls");
    EXPECT_EQ(drv.file_requests[0].title, "Select File");
    EXPECT_EQ(read_file(dir / "e.xls"),
              "QEX Output Date (DDMMYYYY): 5-3-2024\nOutput module: QEX - Fundamentals and "
              "criteria - Fundamentals - Untitled New\nQEX output END\n");
    shell_today = [] { return platform::Date{31, 12, 1999}; };
    calculator_entry(13)->export_body = &body;
    drv.file_answers.push_back({ui::FILE_NEW, path("e.xls")});
    ui::user_menu(menu_bar, 56);
    EXPECT_EQ(read_file(dir / "e.xls"),
              "QEX Output Date (DDMMYYYY): 31-12-1999\nOutput module: QEX - Fundamentals "
              "and criteria - Fundamentals - Untitled New\nCenter frequency "
              "(Hz)\tTL(dB)\n\t125.0\t\t30.0\nQEX output END\n");
    EXPECT_EQ(file_path, "Untitled New");
    drv.file_answers.push_back({ui::FILE_NONE, ""});
    ui::user_menu(menu_bar, 56);
    EXPECT_TRUE(drv.messages.empty());
}
