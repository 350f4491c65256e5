// The traffic calculators through their panels: computations, checks, sections, tables.
#include "app/equipment/traffic.h"
#include "equipment_fixture.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

class TrafficTest : public EquipmentTest {
  protected:
    // Opens the calculator through menu and tab as a user would, with 75 falling to tab 4. p must
    // then point to the calculator's panel, because v(), ring() and the other helpers work on it.
    void open_calculator(int calculator) {
        start();
        ui::user_menu(menu_bar, 29);
        const int tab = calculator == 72 ? 5 : calculator == 73 ? 6 : calculator == 74 ? 7 : 4;
        ui::user_click(part_panel, tab);
        ASSERT_EQ(cur_calculator, calculator);
        p = calculator_panel;
    }
    // The section lines of a saved project.
    std::vector<std::string> section(const std::string& name, int n) {
        // The first line of the file comes before the section and is skipped. The file must hold
        // at least n + 1 lines, as the length is not checked here.
        auto all = lines_of(read_file(dir / name));
        return std::vector<std::string>(all.begin() + 1, all.begin() + 1 + n);
    }
    // The answer to the file dialog has to be queued before the call that opens the dialog.
    // table_in() follows the same order.
    void table_out(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        save_to_text(1);
    }
    void table_in(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        input_from_text(1);
    }
};

TEST_F(TrafficTest, CortnSectionAndHourlyTable) {
    open_calculator(72);
    // 999999 marks the special surface choice, for which the correction depends on heavy vehicles:
    // 4 - 0.03 x 12.5 / 100 = 3.99625 dB, checked after loading.
    ui::set_value(p, 52, 999999.0f);
    ui::set_value(p, 132, 12.5f);
    // Flow, heavy share and speed start at different values and rise by 1 per hour, so a wrong
    // hour or column gives a wrong number. Hour 18 has flow 117, 19.5 % and 57 km/h.
    for (int i = 0; i < 18; ++i) {
        ui::set_value(p, kCortnFlow[i], 100.0f + i);
        ui::set_value(p, kCortnHeavy[i], 2.5f + i);
        ui::set_value(p, kCortnSpeed[i], 40.0f + i);
    }
    save("cortn.qex");
    auto sec = section("cortn.qex", 72);
    EXPECT_EQ(sec[2], "9.999990e+05");
    EXPECT_EQ(sec[3], "1.250000e+01");
    EXPECT_EQ(sec[53], "1.250000e+01");  // control 132 a second time
    EXPECT_EQ(sec[16], "4.000000e+01");  // hour 1's speed
    EXPECT_EQ(sec[71], "1.950000e+01");  // hour 18's heavy vehicles
    ui::user_click(part_panel, 6);       // another calculator, then the file
    ASSERT_EQ(load("cortn.qex"), OPEN_DONE);
    EXPECT_EQ(cur_calculator, 72);
    EXPECT_FLOAT_EQ(v(52), 999999);
    EXPECT_FLOAT_EQ(v(kCortnFlow[17]), 117);
    EXPECT_NEAR(v(29), 4 - 0.03 * 12.5 / 100, 1e-5);  // computed on opening
    // the hourly table: 54 values, flows without decimals
    ui::set_value(p, kCortnFlow[0], 123.6f);
    table_out("hours.txt");
    std::string text = read_file(dir / "hours.txt");
    EXPECT_EQ(lines_of(text)[0], "Hour of day\t Vehicle Num. per hour\t Heavy vehicles percentage (%)\t Ave. speed (km/h)");
    EXPECT_EQ(lines_of(text)[1], "6:00-7:00\t     124\t     2.5\t    40.0");
    // Zeroing the flows first proves that the values checked below were read from the table.
    for (int i = 0; i < 18; ++i)
        ui::set_value(p, kCortnFlow[i], 0.0f);
    table_in("hours.txt");
    EXPECT_FLOAT_EQ(v(kCortnFlow[0]), 124);
    EXPECT_FLOAT_EQ(v(kCortnFlow[9]), 109);
    EXPECT_FLOAT_EQ(v(kCortnSpeed[17]), 57);
}

TEST_F(TrafficTest, DamagedTablesChangeNothing) {
    open_calculator(72);
    table_out("good.txt");
    std::string good = read_file(dir / "good.txt");
    auto lines = lines_of(good);
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"short", good.substr(0, good.size() / 2)},
        {"text for a number", [&] {
             std::string t = good;
             // The search starts after the header line. The replacement has the same width, so the
             // row layout stays intact and just the number is unreadable.
             t.replace(t.find("    1000", t.find('\n')), 8, "    many");
             return t;
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / "bad.txt", std::ios::binary) << c.text;
        // A known value in each hour reveals a partial import. A table that fails anywhere must
        // leave the flows at 7, including hours whose rows were readable.
        for (int i = 0; i < 18; ++i)
            ui::set_value(p, kCortnFlow[i], 7.0f);
        drv.messages.clear();
        table_in("bad.txt");
        ASSERT_EQ(drv.messages.size(), 1u) << c.what;
        EXPECT_EQ(drv.messages[0].title, "File Warning");
        for (int i = 0; i < 18; ++i)
            EXPECT_FLOAT_EQ(v(kCortnFlow[i]), 7) << c.what;
    }
    // a header longer than 500 characters is skipped to its end
    std::string long_header = std::string(700, 'x') + good.substr(good.find('\n'));
    // The header grows to 700 characters while the rows stay valid. If its tail were read as data,
    // the import would fail instead of restoring the flow of 1000.
    std::ofstream(dir / "long.txt", std::ios::binary) << long_header;
    drv.messages.clear();
    table_in("long.txt");
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(v(kCortnFlow[0]), 1000);
}

TEST_F(TrafficTest, CortnChecksAndHoursWithoutTraffic) {
    open_calculator(72);
    float l18 = v(51);
    drv.messages.clear();
    // Index 2 is 8:00-9:00 because this method's 18 hours start at 6:00. The refused speed leaves
    // the 18-hour level as it was.
    ui::user_commit_value(p, kCortnSpeed[2], 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "The speed of 8:00-9:00 cannot be less than or equal to 0");
    EXPECT_FLOAT_EQ(v(51), l18);
    ui::user_commit_value(p, kCortnSpeed[2], 75);
    double mean = v(32);
    ui::user_commit_value(p, kCortnFlow[4], 0);
    EXPECT_TRUE(dimmed(46));  // hour 5: no traffic, no level (the field shows nothing)
    // The empty hour adds no energy but still counts in the divisor, so the mean falls by 10
    // lg(18/17), about 0.25 dB.
    EXPECT_NEAR(v(32), mean + 10 * std::log10(17.0 / 18), 0.001);
}

TEST_F(TrafficTest, FhwaSectionTableAndQuietHours) {
    open_calculator(73);
    EXPECT_NEAR(v(9) - v(3), 6.41, 0.005);  // equal hours: Ldn = L + 6.41
    for (int i = 0; i < 24; ++i) {
        ui::set_value(p, kFhwaVolume[i], 500.0f + i);
        ui::set_value(p, kFhwaShielding[i], -0.5f * i);
    }
    ui::set_value(p, 5, 0);
    save("fhwa.qex");
    auto sec = section("fhwa.qex", 125);
    // Volumes start at entry 28 in hour order, so hour 14 holds 500 + 13. The control ids jump
    // about (61, then 59), and the section must follow the hours, not the ids.
    EXPECT_EQ(sec[28 + 13], "5.130000e+02");  // hour 14's volume: control 61
    EXPECT_EQ(sec[28 + 14], "5.140000e+02");  // hour 15's volume: control 59
    EXPECT_EQ(sec[76], "0");
    ASSERT_EQ(load("fhwa.qex"), OPEN_DONE);
    EXPECT_FLOAT_EQ(v(61), 513);
    EXPECT_FLOAT_EQ(v(59), 514);
    EXPECT_FLOAT_EQ(v(145), -11.5f);
    table_out("fhwa.txt");
    auto lines = lines_of(read_file(dir / "fhwa.txt"));
    ASSERT_EQ(lines.size(), 25u);
    EXPECT_EQ(lines[14], "13:00-14:00\t    70.0\t   513.0\t   100.0\t     0.0\t    -6.5");
    for (int i = 0; i < 24; ++i)
        ui::set_value(p, kFhwaVolume[i], 0.0f);
    table_in("fhwa.txt");
    EXPECT_FLOAT_EQ(v(kFhwaVolume[23]), 523);
    // an hour without traffic has no level and adds no energy
    ui::user_commit_value(p, 5, 1);
    double l24 = v(3);
    ui::user_commit_value(p, kFhwaVolume[3], 0);
    EXPECT_TRUE(dimmed(117));
    EXPECT_LT(v(3), l24);
    drv.messages.clear();
    // Index 3 is 3:00-4:00, since these 24 hours start at midnight. The speed is checked even
    // though this hour's volume is still 0.
    ui::user_commit_value(p, kFhwaSpeed[3], 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "The speed of 3:00-4:00 cannot be less than or equal to 0");
    // a segment seen end-on uses its two distances
    ui::user_commit_value(p, kFhwaSpeed[3], 100);
    EXPECT_TRUE(dimmed(13));
    ui::user_commit_value(p, 15, 0.1);
    ui::user_commit_value(p, 14, 10);
    EXPECT_FALSE(dimmed(13));
    // With end distances of 10 and 20 m the adjustment is 10 lg((15/pi) x 10/200) = -6.22 dB.
    EXPECT_NEAR(v(4), -6.22, 0.005);
}

TEST_F(TrafficTest, RailTypesSectionAndChecks) {
    open_calculator(74);
    EXPECT_NEAR(v(6), 81.28, 0.005);
    // The list in ring 26 depends on ring 28, so loading has to restore 28 before it can select
    // the sixth index in 26.
    ui::user_select_index(p, 28, 1);  // locomotives: the ring offers their nine types
    std::string label;
    int items = 0;
    ui::num_items(p, 26, items);
    ASSERT_EQ(items, 9);
    ui::user_select_index(p, 26, 6);
    ui::get_value(p, 26, label);
    EXPECT_EQ(label, "Electric locomotives");
    ui::user_commit_value(p, 53, 100);
    EXPECT_NEAR(v(6), 86.0, 1e-4);
    ui::user_select_index(p, 27, 2);  // self-defined track correction
    ui::user_commit_value(p, 56, 3);
    // Ten vehicles add 10 lg 10 = 10 dB to the single-vehicle level, and the self-defined track
    // correction adds the 3 dB typed in.
    EXPECT_NEAR(v(5), 86.0 + 10 + 3, 1e-4);
    save("rail.qex");
    auto sec = section("rail.qex", 21);
    EXPECT_EQ(sec[0], "1");
    EXPECT_EQ(sec[1], "6");
    EXPECT_EQ(sec[3], "9.999990e+05");
    ui::user_select_index(p, 28, 0);
    ASSERT_EQ(load("rail.qex"), OPEN_DONE);
    EXPECT_EQ(ring(28), 1);
    EXPECT_EQ(ring(26), 6);
    EXPECT_NEAR(v(6), 86.0, 1e-4);
    drv.messages.clear();
    ui::user_commit_value(p, 52, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");  // was "Error"
    ui::user_commit_value(p, 52, 10);
    drv.messages.clear();
    // 10 lg N has no value for N = 0, so the day level is dimmed while the night level, with its
    // own train count, remains.
    ui::user_commit_value(p, 54, 0);  // no train by day: no day level, and the panel says why
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text, "With no trains in the 18-h day the day level has no value.");
    EXPECT_TRUE(dimmed(2));
    EXPECT_FALSE(dimmed(3));
}

TEST_F(TrafficTest, CnossosCurveDetailAndSection) {
    open_calculator(75);
    auto pl = plots_of(140);
    ASSERT_EQ(pl.size(), 1u);
    ASSERT_EQ(pl[0].x.size(), 8u);
    // The octaves sit on a one-third octave axis, three positions apart: 4 + 3 x 7 = 25 for the
    // eighth. Index 4 in the curve is 1 kHz.
    EXPECT_EQ(pl[0].x[0], 4);   // 63 Hz
    EXPECT_EQ(pl[0].x[7], 25);  // 8 kHz
    EXPECT_NEAR(pl[0].y[4], v(90), 1e-4);  // total per vehicle of category 1 at 1 kHz
    ui::user_click(p, 127);
    EXPECT_EQ(cnossos_plot, 0);
    EXPECT_NEAR(plots_of(140)[0].y[4], v(110), 1e-4);
    ui::user_select_index(p, 16, 6);  // none: the total line emission
    EXPECT_FALSE(visible(110));
    EXPECT_NEAR(plots_of(140)[0].y[4], v(81), 1e-4);
    // Y + 10 dB moves the window shown, which spans the curve while the axis scales itself
    // (the curve with its margin)
    auto y = plots_of(140)[0].y;
    double lo = 0, hi = 0;
    ui::shown_axis_range(p, 140, ui::Axis::Y, lo, hi);
    EXPECT_LT(lo, *std::min_element(y.begin(), y.end()));
    EXPECT_GT(hi, *std::max_element(y.begin(), y.end()));
    // The first click turns the automatic scale into a fixed window, shifted by 10 from what was
    // on screen. Two clicks on 204 then move it down by 20, ending 10 below the start.
    ui::user_click(p, 205);
    ui::AxisState a;
    ui::get_axis(p, 140, ui::Axis::Y, a);
    EXPECT_FALSE(a.autoscale);
    EXPECT_NEAR(a.min, lo + 10, 1e-9);
    EXPECT_NEAR(a.max, hi + 10, 1e-9);
    ui::user_click(p, 204);
    ui::user_click(p, 204);
    ui::get_axis(p, 140, ui::Axis::Y, a);
    EXPECT_NEAR(a.max, hi - 10, 1e-9);
    ui::set_value(p, 72, 1234.0f);
    save("cnossos.qex");
    auto sec = section("cnossos.qex", 41);
    EXPECT_EQ(sec[7], "6");
    EXPECT_EQ(sec[8], "1");
    EXPECT_EQ(sec[11], "1.234000e+03");
    // The ring is moved away from the saved choice, so finding 6 again after loading shows that
    // the file restored it.
    ui::user_select_index(p, 16, 0);
    ASSERT_EQ(load("cnossos.qex"), OPEN_DONE);
    EXPECT_EQ(ring(16), 6);
    EXPECT_EQ(ring(127), 1);
    EXPECT_FLOAT_EQ(v(72), 1234);
}

TEST_F(TrafficTest, DamagedSectionsAreRefusedWholly) {
    open_calculator(74);
    save("rail.qex");
    auto all = lines_of(read_file(dir / "rail.qex"));
    all[5] = "fast";
    {
        // The inner block closes the stream, so its buffered lines are on disk before load() reads
        // the file.
        std::ofstream f(dir / "bad.qex", std::ios::binary);
        for (auto& l : all)
            f << l << "\n";
    }
    ui::set_value(p, 53, 77.0f);
    drv.messages.clear();
    EXPECT_EQ(load("bad.qex"), OPEN_REJECTED);
    EXPECT_EQ(drv.messages.size(), 1u);
}

}  // namespace
