// Calculator 71's project-file section and spreadsheet body.
#include "equipment_fixture.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int kReals[23] = {119, 103, 100, 101, 81, 82, 83, 99, 97, 96, 95, 94,
                            93,  92,  91,  90,  87, 89, 88, 86, 84, 85, 102};
// A distinct value for each of them, within its field's range (the jet gas's molar mass, 96,
// holds no more than 10 kg/mol, and a file with more is refused).
float real_value(int i) { return kReals[i] == 96 ? 0.044f : 1.25f + 3.5f * i; }

class FilesTest71 : public EquipmentTest {
  protected:
    // The section lines of a saved project (header and trailer stripped).
    std::vector<std::string> section(const std::string& name) {
        auto all = lines_of(read_file(dir / name));
        return std::vector<std::string>(all.begin() + 1, all.begin() + 38);
    }
    // Copies project `from` to `name` with `sec` in place of its section. Header and trailer are
    // kept, and `sec` may be shorter than 37 lines, in which case the trailer simply moves up.
    void write_with_section(const std::string& name, const std::string& from, const std::vector<std::string>& sec) {
        auto all = lines_of(read_file(dir / from));
        std::ofstream f(dir / name, std::ios::binary);
        f << all[0] << "\n";
        for (auto& l : sec)
            f << l << "\n";
        for (size_t i = 38; i < all.size(); ++i)
            f << all[i] << "\n";
    }
    // Puts a script in place of the jet program that delivers 228 ready-made levels, 60.0 to 82.7
    // in steps of 0.1. The script names both files without a folder, so it depends on being run in
    // dir. Other programs in functions/ are gone afterwards.
    void stand_in_jet() {
        std::string s;
        char buf[32];
        for (int i = 0; i < 228; ++i) {
            std::snprintf(buf, sizeof buf, "%12.4E", 60 + 0.1 * i);
            s += buf;
        }
        std::ofstream(dir / "fixture.out") << s << "\n";
        fake_program("plumesound", "cp fixture.out plume_sound.OUT");
    }
};

TEST_F(FilesTest71, SectionOfEachTypeRoundTripsWithUnusedControls) {
    stand_in_jet();
    open();
    for (int type = 0; type <= 5; ++type) {
        choose(type);
        ui::user_select_index(p, 67, 1);
        if (type == 3)
            ui::user_select_index(p, 71, 2);
        if (type == 1)
            ui::user_select_index(p, 66, 2);
        // All 23 reals are set whatever the type, so that the values of controls this type does
        // not use are tested too.
        for (int i = 0; i < 23; ++i)
            ui::set_value(p, kReals[i], real_value(i));
        ui::set_value(p, 124, 1);
        std::string name = "type" + std::to_string(type) + ".qex";
        save(name);
        auto sec = section(name);
        // 13 lines for the type and rings, 23 reals and the closing line for control 124.
        ASSERT_EQ(sec.size(), 37u);
        EXPECT_EQ(sec[0], std::to_string(type));
        EXPECT_EQ(sec[1], "1");
        EXPECT_EQ(sec[13], "1.250000e+00");
        // The last real has i = 22: 1.25 + 3.5 x 22 = 78.25.
        EXPECT_EQ(sec[35], "7.825000e+01");
        EXPECT_EQ(sec[36], "1");
        // a fresh calculator of another type, then the file
        choose(type == 0 ? 4 : 0);
        // Choosing a type may have left messages; only those of the load should count below.
        drv.messages.clear();
        ASSERT_EQ(load(name), OPEN_DONE) << type;
        p = calculator_panel;
        EXPECT_TRUE(drv.messages.empty()) << drv.messages[0].text;
        EXPECT_EQ(ring(78), type);
        EXPECT_EQ(ring(67), 1);
        EXPECT_EQ(est_subtype, 1);
        if (type == 3) {
            EXPECT_EQ(ring(71), 2);
        }
        if (type == 1) {
            EXPECT_EQ(ring(66), 2);
        }
        for (int i = 0; i < 23; ++i)
            EXPECT_FLOAT_EQ(v(kReals[i]), real_value(i)) << "type " << type << " control " << kReals[i];
        EXPECT_EQ(ring(124), 1);
    }
}

TEST_F(FilesTest71, LoadedValuesAreComputed) {
    open();
    choose(4);
    ui::set_value(p, 119, 75.0f);
    save("pump.qex");
    // Moving to the fan first means that the pump's result can only come from the load. Control
    // 113 is not among the saved reals, so its value shows that the calculation ran on the loaded
    // 75 kW.
    choose(0);
    ASSERT_EQ(load("pump.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_NEAR(v(113), 91.63, 0.005);  // 3 lg 75 + 86
}

TEST_F(FilesTest71, DamagedSectionsAreRefusedWholly) {
    open();
    choose(3);
    save("good.qex");
    auto good = section("good.qex");
    // The state that each refused load must leave alone. The cases share one panel without a reset
    // between them, so a change made by one would also show in those after it.
    const std::string kind = label(67);
    const double power = v(118);
    struct Case {
        const char* what;
        int line;  // 0-based line of the section, -1: cut the section there
        const char* text;
    } cases[] = {
        {"type beyond 23", 0, "24"},
        {"text for a ring", 4, "two"},
        {"text for a real", 20, "1.0e+0x"},
        {"not finite", 30, "inf"},
        {"a ring value with a fraction", 11, "1.5"},
        {"short section", -1, ""},
    };
    for (const Case& c : cases) {
        auto sec = good;
        if (c.line < 0)
            sec.resize(20);
        else
            sec[c.line] = c.text;
        write_with_section("bad.qex", "good.qex", sec);
        drv.messages.clear();
        EXPECT_EQ(load("bad.qex"), OPEN_REJECTED) << c.what;
        p = calculator_panel;
        // One refusal gives exactly one message.
        ASSERT_EQ(drv.messages.size(), 1u) << c.what;
        // the calculator stays as it was: type 3, its rings and results
        EXPECT_EQ(ring(78), 3) << c.what;
        EXPECT_EQ(label(67), kind);
        EXPECT_EQ(v(118), power);
    }
}

TEST_F(FilesTest71, RingValuesTheRingDoesNotOfferLeaveItUnchanged) {
    open();
    choose(4);
    save("pump.qex");
    auto sec = section("pump.qex");
    // Both replacements are whole numbers, so the lines are well formed and the file opens. This
    // differs from a type of 24 or a ring value of 1.5, which refuse the whole file.
    sec[1] = "9";      // no pump type 9
    sec[11] = "-3";    // ring 71 has no items for the pump
    write_with_section("odd.qex", "pump.qex", sec);
    ASSERT_EQ(load("odd.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_EQ(ring(78), 4);
    // Ring 67 stays on its first item because 9 was not taken over.
    EXPECT_EQ(ring(67), 0);
}

TEST_F(FilesTest71, ExportWritesEveryVisibleRow) {
    open();
    drv.file_answers.push_back({ui::FILE_NEW, path("fans.xls")});
    export_to_excel();
    auto lines = lines_of(read_file(dir / "fans.xls"));
    ASSERT_GE(lines.size(), 26u);
    EXPECT_EQ(lines[3], "Sound Power and SPL Estimation -- Fans");
    EXPECT_EQ(lines[5], "Center frequency (Hz)\tInternal PWL (dB)");
    EXPECT_EQ(lines[6], "   31.5\t 45.9");  // 45.898 dB (core tests)
    EXPECT_EQ(lines[14], " 8000.0\t 33.9");
    EXPECT_EQ(lines[16], "Center frequency (Hz)\tExternal PWL (dB)");
    EXPECT_EQ(lines.back(), "QEX output END");
    int tables = 0;
    for (auto& l : lines)
        tables += l.rfind("Center frequency (Hz)", 0) == 0;
    EXPECT_EQ(tables, 2);

    choose(3);  // cooling tower: three rows
    drv.file_answers.push_back({ui::FILE_NEW, path("tower.xls")});
    export_to_excel();
    std::string text = read_file(dir / "tower.xls");
    tables = 0;
    for (auto& l : lines_of(text))
        tables += l.rfind("Center frequency (Hz)", 0) == 0;
    EXPECT_EQ(tables, 3);
    EXPECT_NE(text.find("Center frequency (Hz)\tDIm (dB)\n   31.5\t  2.0\n"), std::string::npos);
}

TEST_F(FilesTest71, CurveFileWritesEachKeptCurveWithItsOwnBands) {
    stand_in_jet();
    open();
    ui::user_commit_value(p, 10, 1);  // overlap: keep both curves
    choose(5);                        // two one-third-octave curves
    choose(0);                        // two octave curves
    // One curve from opening, two from the jet type and two from the fan chosen again.
    ASSERT_EQ(figure_history.fig_count, 5);  // with the fan computed on opening
    drv.file_answers.push_back({ui::FILE_NEW, path("curves.spl")});
    ui::user_click(p, 161);
    std::string text = read_file(dir / "curves.spl");
    std::string saved = text.substr(text.find(" the saved curves "));
    // newest first: 9 lines, 9 lines, 27 lines, 27 lines, 9 lines
    std::vector<int> counts;
    // Skips the rest of the heading line, so that the first block starts with curve data.
    size_t pos = saved.find('\n') + 1;
    while (pos < saved.size()) {
        // Each curve ends with a line of seven asterisks; when no more is found, the rest of the
        // text is not a curve.
        size_t end = saved.find("\n*******\n", pos);
        if (end == std::string::npos)
            break;
        int n = 0;
        // Counts the lines that hold a band and passes over blank ones.
        for (auto& l : lines_of(saved.substr(pos, end - pos)))
            n += !l.empty();
        counts.push_back(n);
        // The separator is nine characters long with both its newlines, so adding 10 also steps
        // over the character after it.
        pos = end + 10;
    }
    // The bands follow each curve and not the type now on the panel: the fan is chosen last, yet
    // the jet curves keep 27 lines. The fan curve from opening is the oldest and comes last.
    EXPECT_EQ(counts, (std::vector<int>{9, 9, 27, 27, 9}));
}

}  // namespace
