// Calculator 3 through its panels: the composite in both band sets, the paths, the
// three-element panel, the section and the text tables.
#include "partitions_fixture.h"

#include "app/partitions/composite.h"
#include "app/shell/project.h"
#include "app/shell/results.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

using namespace composite_controls;
namespace fs = std::filesystem;

namespace {

class CompositePanels : public PartitionsTest {
  protected:
    int p17 = 0, p16 = 0, p25 = 0;

    void open() {
        start();
        ui::user_click(part_panel, 2); // Composite
        ASSERT_EQ(cur_calculator, 3);
        p17 = calculator_panel;
        p16 = extra_panel;
        p25 = sub_panel_1;
        ASSERT_EQ(ui::panel_resource(p16), 16);
        drv.messages.clear();
    }
    // Every band of element i (1 to 6) on both panels at `tl`, its area `area`.
    void element(int i, float area, float tl) {
        ui::set_value(p17, area_oct[i - 1], area);
        ui::set_value(p16, area_third[i - 1], area);
        for (int c : element_oct[i - 1])
            ui::set_value(p17, c, tl);
        for (int c : element_third[i - 1])
            ui::set_value(p16, c, tl);
    }
    void count(int n) { ui::user_commit_value(p17, 152, n); }
};

} // namespace

TEST_F(CompositePanels, ElementsSumByAreaInBothBandSets) {
    open();
    element(1, 3, 30);
    element(2, 7, 40);
    count(2);
    EXPECT_TRUE(drv.messages.empty());
    // -10 lg((3e-3 + 7e-4) / 10) = 34.32 dB
    EXPECT_NEAR(v(p17, 6), 10, 1e-5);
    EXPECT_NEAR(v(p16, 2), 10, 1e-5);
    for (int c : result_oct)
        EXPECT_NEAR(v(p17, c), 34.32, 0.005);
    for (int c : result_third)
        EXPECT_NEAR(v(p16, c), 34.32, 0.005);
    // Elements beyond the count are dimmed and take no part, whatever they hold.
    for (int i = 2; i < 6; ++i) {
        EXPECT_EQ(attr(p17, area_oct[i], ui::Attr::Dimmed), 1);
        EXPECT_EQ(attr(p16, area_third[i], ui::Attr::Dimmed), 1);
    }
    element(3, 100, 0);
    ui::set_value(p17, 60, "anything");
    ui::set_value(p16, 58, "anything");
    composite_tl();
    EXPECT_NEAR(v(p17, result_oct[4]), 34.32, 0.005);
    // The band mode decides what the results panel shows; both sets are always computed.
    ui::set_value(p17, 203, 0);
    run_qex();
    std::vector<ui::Plot> p = plots(result_panel, 13);
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].x.size(), 9u);
    EXPECT_EQ(attr(result_panel, 17, ui::Attr::Dimmed), 1);
    EXPECT_NEAR(composite_tl_third[16], 34.32, 0.005);
}

// One element of 10 m2 at 40 dB with a crack 10 mm wide and 1 m long: crack area 0.01 m2,
// crack TL 7.1 dB at 1 kHz, S = 10.01 m2 and the 1 kHz composite 35.3 dB.
TEST_F(CompositePanels, CrackPath) {
    open();
    element(1, 10, 40);
    count(1);
    ui::set_value(p17, 94, 10.0f);
    ui::set_value(p17, 85, 1.0f);
    ui::user_commit_value(p17, 166, 1);
    EXPECT_NEAR(v(p17, 9), 0.01, 1e-6);
    EXPECT_NEAR(v(p16, 357), 0.01, 1e-6);
    EXPECT_EQ(v(p16, 403), 1);
    EXPECT_NEAR(v(p17, 6), 10.01, 1e-4);
    EXPECT_NEAR(v(p16, crack_third[16]), 7.1, 0.05);
    EXPECT_NEAR(v(p17, crack_oct[5]), 7.1, 0.05);
    EXPECT_NEAR(v(p16, result_third[16]), 35.3, 0.05);
    EXPECT_EQ(attr(p17, 9, ui::Attr::Dimmed), 0);
    // A crack that cannot be computed is refused while the path is on ...
    float before = v(p16, result_third[16]), crack = v(p16, crack_third[16]);
    ui::set_value(p17, 94, 0.0f);
    composite_tl();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "The crack width must be greater than 0 mm.");
    EXPECT_EQ(v(p16, result_third[16]), before);
    // ... and while it is off, since its TL is shown either way (it was skipped with its old
    // TL left on show): nothing changes until the width is mended.
    drv.messages.clear();
    ui::user_commit_value(p17, 166, 0);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "The crack width must be greater than 0 mm.");
    EXPECT_EQ(v(p16, crack_third[16]), crack);
    EXPECT_EQ(v(p16, result_third[16]), before);
    ui::user_commit_value(p17, 94, 10);
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_NEAR(v(p16, result_third[16]), 40, 1e-4);
}

TEST_F(CompositePanels, ZeroTotalAreaIsRefused) {
    open();
    element(1, 0, 40);
    count(1);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    drv.messages.clear();
    int figures = static_cast<int>(plots(result_panel, 13).size());
    run_qex();
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(static_cast<int>(plots(result_panel, 13).size()), figures);
}

TEST_F(CompositePanels, SlitTableWarnsOutsideFiveToFiftyMillimetres) {
    open();
    ui::set_value(p17, 200, 2);
    struct Case {
        float width;
        int position;
        bool warns;
    } cases[] = {{3, 1, true}, {3, 0, false}, {30, 0, true}, {30, 1, false}};
    for (const Case &k : cases) {
        drv.messages.clear();
        ui::set_value(p17, 74, k.width);
        ui::set_value(p17, 201, k.position);
        composite_tl();
        EXPECT_EQ(drv.messages.size(), k.warns ? 1u : 0u) << k.width << " " << k.position;
    }
    std::string label;
    ui::get_attr(p17, 17, ui::Attr::Label, label);
    EXPECT_EQ(label, "Upper valid frequency (Hz)");
    EXPECT_EQ(v(p17, 17), 5000);
    ui::set_value(p17, 200, 1);
    composite_tl();
    ui::get_attr(p17, 17, ui::Attr::Label, label);
    EXPECT_EQ(label, "Lower valid frequency (Hz)");
}

// Areas 1, 2 and 7 m2 at 20, 30 and 40 dB: 10 m2 and 29.0 dB.
TEST_F(CompositePanels, ThreeElementPanel) {
    open();
    ui::user_click(p17, 205);
    int visible = 0;
    ui::get_panel_attr(p25, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    ui::user_commit_value(p25, 7, 1);
    ui::user_commit_value(p25, 6, 2);
    ui::user_commit_value(p25, 5, 7);
    ui::user_commit_value(p25, 11, 20);
    ui::user_commit_value(p25, 10, 30);
    ui::user_commit_value(p25, 9, 40);
    EXPECT_NEAR(v(p25, 4), 10, 1e-5);
    EXPECT_NEAR(v(p25, 8), 28.96, 0.005);
    // Area 3 solved from a typed total.
    ui::set_value(p25, 5, 0.0f);
    ui::set_value(p25, 4, 10.0f);
    ui::user_double_click(p25, 5);
    EXPECT_NEAR(v(p25, 5), 7, 1e-5);
    EXPECT_NEAR(v(p25, 8), 28.96, 0.005);
    ui::set_value(p25, 4, 2.0f);
    ui::user_double_click(p25, 5);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "To solve the area of element 3, the total area must be at least the sum "
                                    "of the other two areas, 3 m^2.");
    EXPECT_NEAR(v(p25, 5), 7, 1e-5);
    // TL 3 solved for a wanted composite of 30 dB over 10 m2.
    ui::set_value(p25, 4, 10.0f);
    ui::set_value(p25, 8, 30.0f);
    ui::user_double_click(p25, 9);
    // 10^-3 x 10 - 1 x 10^-2 - 2 x 10^-3 < 0: refused; with element 3 closed the other two
    // give -10 lg((1 x 10^-2 + 2 x 10^-3) / 10) = 29.21 dB, the most a composite can reach.
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(drv.messages[1].text, "To solve the TL of element 3, the composite TL must be less than 29.21 dB, "
                                    "what the other two elements give when element 3 lets no sound through.");
    ui::set_value(p25, 8, 28.0f);
    ui::user_double_click(p25, 9);
    double X = std::pow(10.0, -2.8) * 10 - 0.01 - 0.002;
    EXPECT_NEAR(v(p25, 9), -10 * std::log10(X / 7), 0.005);
    // A zero total in the forward calculation: the message, the composite TL kept.
    float tl = v(p25, 8);
    for (int c : {7, 6, 5})
        ui::set_value(p25, c, 0.0f);
    ui::user_commit_value(p25, 7, 0);
    ASSERT_EQ(drv.messages.size(), 3u);
    EXPECT_EQ(drv.messages[2].text, "The areas of the three elements must add up to more than 0 m^2.");
    EXPECT_EQ(v(p25, 8), tl);
    ui::user_click(p25, 13);
    ui::get_panel_attr(p25, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
}

TEST_F(CompositePanels, SectionRoundTripAndRefusal) {
    open();
    element(1, 3, 31.5f);
    element(2, 4, 22.25f);
    count(2);
    ui::user_commit_value(p17, 164, 1);
    ui::set_value(p17, 202, 8);
    ui::set_value(p17, 76, 0.25f);
    ui::set_value(p16, lab_third[5], 44.5f);
    ui::set_value(p17, 200, 1);
    std::string text = section(&savefile_comp);
    int n = 0;
    for (char ch : text)
        n += ch == '\n';
    EXPECT_EQ(n, 372);
    element(1, 9, 0);
    count(3);
    ui::user_commit_value(p17, 164, 0);
    ui::set_value(p17, 202, 1);
    ui::set_value(p16, lab_third[5], 0.0f);
    ui::set_value(p17, 200, 2);
    ASSERT_EQ(read_section(&openfile_comp, text), 0);
    EXPECT_FLOAT_EQ(v(p17, 16), 3);
    EXPECT_FLOAT_EQ(v(p16, element_third[0][10]), 31.5f);
    EXPECT_EQ(v(p17, 152), 2);
    EXPECT_EQ(attr(p17, 14, ui::Attr::Dimmed), 1); // element 3 beyond the count
    EXPECT_EQ(attr(p17, 8, ui::Attr::Dimmed), 0);  // slit on
    EXPECT_EQ(v(p17, 202), 8);
    EXPECT_FLOAT_EQ(v(p17, 76), 0.25f);
    EXPECT_FLOAT_EQ(v(p16, lab_third[5]), 44.5f);
    EXPECT_EQ(v(p17, 200), 2); // the slit method is not in the section
    EXPECT_EQ(section(&savefile_comp), text);
    // An element count of 7, a short section, a word: refused, nothing changed.
    auto line = [&](int k, const std::string &with) {
        std::size_t at = 0;
        for (int i = 1; i < k; ++i)
            at = text.find('\n', at) + 1;
        std::string t = text;
        t.replace(at, t.find('\n', at) - at, with);
        return t;
    };
    ui::set_value(p17, 16, 5.0f);
    for (const std::string &bad : {line(7, "7"), line(78, "0"), line(100, "x"), text.substr(0, 2000)}) {
        EXPECT_NE(read_section(&openfile_comp, bad), 0);
        EXPECT_FLOAT_EQ(v(p17, 16), 5.0f);
    }
}

TEST_F(CompositePanels, TextTables) {
    open();
    element(1, 3, 31.46f);
    std::string octave = section((&save_to_text_COMPOSITE));
    std::string lines[10];
    std::size_t at = 0;
    for (std::string &l : lines) {
        std::size_t nl = octave.find('\n', at);
        l = octave.substr(at, nl - at);
        at = nl + 1;
    }
    EXPECT_EQ(lines[0].rfind("Frequency (Hz)\t TL of Element 1 (dB) \tTL of Element 2", 0), 0u);
    EXPECT_EQ(lines[1].substr(0, 10), " 31.5\t 31.");
    EXPECT_EQ(at, octave.size());
    element(1, 3, 0);
    read_section((&load_from_text_COMPOSITE), octave);
    EXPECT_NEAR(v(p17, element_oct[0][4]), 31.5, 1e-5); // the %5.1f rounding only
    // A table of 8 rows, or with a row of 8 numbers, loads nothing.
    std::string short_table = octave.substr(0, octave.rfind('\n', octave.size() - 2) + 1);
    std::string bad_row = octave;
    bad_row.replace(bad_row.rfind('\t'), bad_row.size() - bad_row.rfind('\t') - 1, "");
    for (const std::string &t : {short_table, bad_row}) {
        drv.messages.clear();
        ui::set_value(p17, element_oct[0][4], 7.0f);
        read_section((&load_from_text_COMPOSITE), t);
        EXPECT_EQ(drv.messages.size(), 1u);
        EXPECT_EQ(v(p17, element_oct[0][4]), 7.0f);
    }
    // A header longer than 500 characters stays the header.
    std::string longer = std::string(600, 'h') + octave.substr(octave.find('\n'));
    read_section((&load_from_text_COMPOSITE), longer);
    EXPECT_NEAR(v(p17, element_oct[0][4]), 31.5, 1e-5);
    // Slot 2: 27 rows from panel 16.
    std::string third = section((&save2_to_text_COMPOSITE));
    int n = 0;
    for (char ch : third)
        n += ch == '\n';
    EXPECT_EQ(n, 28);
}

// The project-file seeds of the fuzz target are files this program opens.
TEST_F(CompositePanels, ProjectSeedsOpen) {
    open();
    fs::path seeds = fs::path(QEX_TEST_DATA) / ".." / "shell_files" / "fuzz_seeds" / "project";
    for (const char *name : {"calc1_method1.qex", "calc1_method2.qex", "calc1_method3.qex", "calc1_method4.qex",
                             "calc1_method5.qex", "calc2_method1.qex", "calc2_method2.qex", "calc2_method3.qex",
                             "calc3.qex", "calc8.qex"}) {
        drv.messages.clear();
        drv.file_answers.push_back({ui::FILE_EXISTING, (seeds / name).string()});
        EXPECT_EQ(fileopen(0), OPEN_DONE) << name;
        // The run that follows may warn about the model's range; the file itself is read.
        for (const auto &m : drv.messages)
            if (m.title != "Warning")
                ADD_FAILURE() << name << ": " << m.title << " / " << m.text;
    }
}
