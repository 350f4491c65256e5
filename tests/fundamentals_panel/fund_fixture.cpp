/*
 * Drives the calculators' panels and file commands as a user would and reads back what they show.
 * SetUp() clears the calculators' global state, so that no test starts from the values of the one
 * before. Section writers and readers work on the global cur_file, which capture() and feed()
 * point at a temporary file for one call and then set to null. The table and export commands ask
 * for a file name while they run, so the answer is queued in drv.file_answers first.
 */
#include "fund_fixture.h"

#include "app/fundamentals/criteria.h"
#include "app/fundamentals/ear.h"
#include "app/fundamentals/weighting.h"
#include "app/shell/project.h"

#include <fstream>
#include <sstream>

void FundTest::SetUp() {
    ShellTest::SetUp();
    // The calculation programs of the program directory (the loudness calculator starts two).
    std::error_code ec;
    // A link that cannot be made is not reported here, because the error code is not looked at.
    std::filesystem::create_directory_symlink(std::filesystem::path(QEX_DIST_DIR) / "functions", dir / "functions", ec);
    weighting_reset();
    criteria_reset();
    ear_reset();
    project_files_reset();
}

void FundTest::open_part1(int tab) {
    start();
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, tab);
}

double FundTest::v(int panel, int control) {
    double x = 0;
    ui::get_value(panel, control, x);
    return x;
}

int FundTest::dimmed(int panel, int control) {
    // Starts at -1, so that an attribute left unfilled matches neither 0 nor 1.
    int d = -1;
    ui::get_attr(panel, control, ui::Attr::Dimmed, d);
    return d;
}

std::vector<ui::Plot> FundTest::plots(int panel, int graph) {
    std::vector<ui::Plot> out;
    ui::get_plots(panel, graph, out);
    return out;
}

std::string FundTest::capture(const std::function<void()>& writer) {
    FILE* f = std::tmpfile();
    cur_file = f;
    writer();
    cur_file = nullptr;
    std::string out;
    std::rewind(f);
    char buf[4096];
    std::size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    std::fclose(f);
    return out;
}

int FundTest::feed(const std::string& text, const std::function<int()>& reader) {
    FILE* f = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), f);
    std::rewind(f);
    cur_file = f;
    int s = reader();
    cur_file = nullptr;
    std::fclose(f);
    return s;
}

void FundTest::save_table(int slot, const std::string& file) {
    drv.file_answers.push_back({ui::FILE_NEW, file});
    save_to_text(slot);
}

void FundTest::load_table(int slot, const std::string& file) {
    drv.file_answers.push_back({ui::FILE_EXISTING, file});
    input_from_text(slot);
}

void FundTest::export_file(const std::string& file) {
    drv.file_answers.push_back({ui::FILE_NEW, file});
    export_to_excel();
}

std::vector<ui::testing::MessageRecord> FundTest::take_messages() {
    auto m = drv.messages;
    drv.messages.clear();
    return m;
}
