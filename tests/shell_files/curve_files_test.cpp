// Curve files against hand-written expected files (tests/shell_files/golden).
#include "files_fixture.h"

#include <cmath>
#include <fstream>
#include <sstream>

namespace {

std::string golden(const std::string &name) {
    std::ifstream f(std::string(QEX_TEST_DATA) + "/golden/" + name, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

// Rows r: octaves 10 r + j + 0.3, thirds 5 r + 0.4 k, material entry r; vibration
// curves -0.5 i + r over x_f_vib 0.1 (i + 1) and x_f_vib_f0 2.5 (i + 1).
void fill_rows(int n) {
    FigureHistory &h = figure_history;
    h.fig_count = n;
    for (int r = 0; r < n; ++r) {
        for (int j = 0; j < 9; ++j)
            h.hist_oct[r][j] = static_cast<float>(10 * r + j + 0.3);
        for (int k = 0; k < 27; ++k)
            h.hist_third[r][k] = static_cast<float>(5 * r + 0.4 * k);
        h.hist_case[r] = r;
        for (int i = 0; i < 121; ++i)
            curve_tf_log_vib[r][i] = static_cast<float>(-0.5 * i + r);
    }
    for (int i = 0; i < 121; ++i) {
        x_f_vib[i] = static_cast<float>(0.1 * (i + 1));
        x_f_vib_f0[i] = static_cast<float>(2.5 * (i + 1));
    }
}

} // namespace

class CurveFilesTest : public FilesTest {
  protected:
    void SetUp() override {
        FilesTest::SetUp();
        start();
    }
    // Saves the curve file of calculator `calculator` as the Save button next to its graph does.
    std::string save(int calculator, const std::string &name) {
        if (calculator != cur_calculator)
            cur_calculator = calculator;
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        fire("Graphsave", calculator_panel, 0, ui::EVENT_LEFT_CLICK);
        return read_file(dir / name);
    }
};

TEST_F(CurveFilesTest, RowLayoutsPerCalculator) {
    struct Case {
        int calculator, rows;
        const char *file;
    } cases[] = {
        {2, 2, "walls.tl"},  {1, 1, "partition.tl"}, {5, 1, "barrier.tl"}, {4, 1, "enclosure.tl"},
        {51, 1, "tube.ohm"}, {52, 1, "tube.il"},     {34, 1, "panel.coe"}, {61, 1, "mass.val"},
    };
    case_caption[0] = "Steel 2 mm";
    for (const Case &c : cases) {
        fill_rows(c.rows);
        EXPECT_EQ(save(c.calculator, c.file), golden(c.file)) << c.file;
    }
}

TEST_F(CurveFilesTest, OctaveValueLineHoldsTabsAndThreeDecimals) {
    fill_rows(1);
    figure_history.hist_oct[0][1] = 12.34f;
    std::string text = save(54, "duct.spl");
    EXPECT_EQ(text, golden("duct.spl"));
    EXPECT_NE(text.find("\t 63.0\t\t\t12.340\n"), std::string::npos);
}

TEST_F(CurveFilesTest, EquipmentAndTrafficWriteTheirOwnSpectra) {
    fill_rows(0);
    ui::user_menu(menu_bar, 29); // part 7 opens the equipment calculator
    ASSERT_EQ(cur_calculator, 71);
    // The curve file reads the five result lines from the equipment panel.
    static const int kLines[5][9] = {{62, 63, 79, 65, 64, 61, 60, 59, 58},
                                     {53, 54, 57, 56, 55, 52, 51, 50, 49},
                                     {44, 45, 48, 47, 46, 43, 42, 41, 40},
                                     {34, 35, 39, 38, 36, 33, 32, 31, 17},
                                     {26, 27, 37, 30, 29, 24, 23, 22, 9}};
    for (int l = 0; l < 5; ++l)
        for (int j = 0; j < 9; ++j)
            ui::set_value(calculator_panel, kLines[l][j], static_cast<float>(60 + l + 0.3 * j));
    fill_rows(0);
    EXPECT_EQ(save(71, "fans.spl"), golden("fans.spl"));
    // Opening the road calculator computes its spectra: the known rows are written after it.
    ui::user_click(part_panel, 4);
    ASSERT_EQ(cur_calculator, 75);
    for (int c = 1; c <= 6; ++c)
        for (int m = 0; m < 8; ++m)
            for (int t = 0; t < 3; ++t)
                cnossos_spectra[c][m][t] = static_cast<float>(80 + c + 0.5 * m + 0.1 * t);
    for (int m = 0; m < 8; ++m)
        cnossos_total[m] = static_cast<float>(90 + m);
    EXPECT_EQ(save(75, "vehicle.spl"), golden("vehicle.spl"));
}

TEST_F(CurveFilesTest, DialogNamesCancelAndFailures) {
    // No kept curve: the user is told, and no file is asked for or written.
    fill_rows(0);
    for (int calculator : {3, 33, 52, 61}) {
        drv.messages.clear();
        cur_calculator = calculator;
        fire("Graphsave", calculator_panel, 0, ui::EVENT_LEFT_CLICK);
        ASSERT_EQ(drv.messages.size(), 1u) << calculator;
        EXPECT_EQ(drv.messages[0].title, "QEX prompting");
        EXPECT_TRUE(drv.file_requests.empty());
    }
    drv.messages.clear();
    fill_rows(1);
    save(3, "one.tl");
    EXPECT_EQ(drv.file_requests.back().default_name, "lead.tl");
    EXPECT_EQ(drv.file_requests.back().filter, "*.tl");
    EXPECT_EQ(drv.file_requests.back().title, "Select File");
    EXPECT_EQ(popup_dir, dir.string() + "/");
    std::string before = popup_dir;
    cur_calculator = 35;
    drv.file_answers.push_back({ui::FILE_NONE, ""});
    fire("Graphsave", calculator_panel, 0, ui::EVENT_LEFT_CLICK);
    EXPECT_EQ(drv.file_requests.back().default_name, "hall_t60.tim");
    EXPECT_EQ(popup_dir, before);
    // A curve file that cannot be created: a message and nothing written.
    fill_rows(2);
    cur_calculator = 2;
    drv.file_answers.push_back({ui::FILE_NEW, path("gone/x.tl")});
    fire("Graphsave", calculator_panel, 0, ui::EVENT_LEFT_CLICK);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_FALSE(fs::exists(dir / "gone"));
    // Calculators without a curve file ask nothing.
    size_t asked = drv.file_requests.size();
    cur_calculator = 13;
    fire("Graphsave", calculator_panel, 0, ui::EVENT_LEFT_CLICK);
    EXPECT_EQ(drv.file_requests.size(), asked);
}
