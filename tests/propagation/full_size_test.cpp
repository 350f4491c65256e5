// Calculators 81 and 83 at full size: the reports of the benchmark sites (20 sources, 20
// receivers, a barrier on every pair) hold to the files these calculators wrote when every pair
// still started the barrier and reflection programs, and so do the pair levels behind them to
// the last bit of their floats.
#include "app/propagation/concawe.h"
#include "app/propagation/iso9613.h"
#include "app/shell/catalogue.h"
#include "app/shell/records.h"
#include "bench/common/propagation_sites.h"
#include "tests/shell/shell_fixture.h"

#include <cstdio>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

class FullSize : public ShellTest {
  protected:
    void SetUp() override {
        ShellTest::SetUp();
        multi_source_tables = multi_source_start();
        iso9613_reset();
        concawe_reset();
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
        start();
    }
    void open(int calculator) {
        ui::user_menu(menu_bar, part_row(8)->menu_item);
        if (cur_calculator != calculator)
            ui::user_click(part_panel, catalogue_row(calculator)->tab);
        ASSERT_EQ(cur_calculator, calculator);
        for (const auto &m : drv.messages)
            ADD_FAILURE() << m.title << ": " << m.text;
        drv.messages.clear();
    }
    // Every pair's band levels and overall levels as "%.9g", which tells every float apart.
    static std::string pair_levels(int bands) {
        const MultiSourceTables &t = multi_source_tables;
        std::string s;
        char buf[64];
        for (int r = 0; r < 20; ++r)
            for (int src = 0; src < 20; ++src) {
                s += std::to_string(src + 1) + "\t" + std::to_string(r + 1);
                for (int b = 0; b < bands; ++b) {
                    std::snprintf(buf, sizeof buf, "\t%.9g", t.pair_band_level[b][src][r]);
                    s += buf;
                }
                std::snprintf(buf, sizeof buf, "\t%.9g\t%.9g\n", t.pair_level_lin[src][r], t.pair_level_a[src][r]);
                s += buf;
            }
        return s;
    }
    void expect_fixture(const std::string &text, const std::string &name) {
        fs::path fixture = fs::path(QEX_TEST_DATA) / "full_size" / name;
        ASSERT_TRUE(fs::exists(fixture)) << fixture;
        EXPECT_EQ(text, read_file(fixture)) << name;
    }
};

} // namespace

TEST_F(FullSize, Calculator83ReportAndPairLevelsAreTodays) {
    open(83);
    iso9613_full_site();
    EXPECT_TRUE(drv.messages.empty());
    fs::path report = dir / "report.txt";
    std::FILE *f = std::fopen(report.c_str(), "w");
    ASSERT_NE(f, nullptr);
    write_iso9613_report(f, 20, 20);
    std::fclose(f);
    EXPECT_TRUE(drv.messages.empty());
    expect_fixture(read_file(report), "iso9613_report.txt");
    expect_fixture(pair_levels(8), "iso9613_pairs.txt");
}

TEST_F(FullSize, Calculator81ReportAndPairLevelsAreTodays) {
    open(81);
    concawe_full_site(true);
    drv.file_answers.push_back({ui::FILE_NEW, (dir / "report.txt").string()});
    output_concawe_from_QEX();
    EXPECT_TRUE(drv.messages.empty());
    expect_fixture(read_file(dir / "report.txt"), "concawe_report.txt");
    expect_fixture(pair_levels(7), "concawe_pairs.txt");
}
