// Calculator 2 through its panels: methods and their set-up, studs, refusals and the
// project-file section.
#include "partitions_fixture.h"

#include "app/partitions/double_wall.h"
#include "app/partitions/partitions.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/results.h"

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Drives calculator 2 as a user would and compares what its panels, report, graph and saved text
// hold afterwards. Each test begins with open(), which starts the program, switches to the
// calculator and stores the panel handles that the helpers read through. Clicks and commits stand
// for user actions, set_value() puts a value into a control, and a changed input shows in the
// results once run_qex() has run. The section tests pass text through savefile_dw and openfile_dw,
// where 0 means that the section was accepted.
class DoubleWall : public PartitionsTest {
  protected:
    // Handles are 0 until open() fills them from the globals, so the helpers below need open() to
    // have run.
    int p44 = 0, p55 = 0, p123 = 0;

    // A failed ASSERT here leaves only open(), not the test that called it. The message list is
    // emptied last, so a test counts only the messages it causes itself.
    void open() {
        start();
        ui::user_click(part_panel, 5); // Double Wall
        ASSERT_EQ(cur_calculator, 2);
        p44 = calculator_panel;
        p55 = detail_panel;
        p123 = result_panel;
        ASSERT_EQ(ui::panel_resource(p44), 44);
        ASSERT_EQ(ui::panel_resource(p55), 55);
        drv.messages.clear();
    }
    std::vector<std::string> report() { return lines(p44, 37); }
    std::vector<ui::Plot> plots() { return PartitionsTest::plots(p123, 13); }
    // Joins the labels of the support ring with a bar after each one, so a single string
    // comparison checks their number, order and wording.
    std::string items() {
        int n = 0;
        ui::num_items(p55, 2, n);
        std::string all;
        for (int i = 0; i < n; ++i) {
            std::string label;
            ui::get_item_label(p55, 2, i, label);
            all += label + "|";
        }
        return all;
    }
    std::string saved() { return section(&savefile_dw); }
    int opened(const std::string &text) { return read_section(&openfile_dw, text); }
};

} // namespace

TEST_F(DoubleWall, OpensWithSharpsCurveOfThirtyPoints) {
    open();
    EXPECT_EQ(cur_sub_method, 1);
    std::vector<ui::Plot> p = plots();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_EQ(p[0].x.size(), 30u);
    std::string label;
    ui::get_attr(p55, 2, ui::Attr::Label, label);
    EXPECT_EQ(label, "Panel/Stud Connection Type");
    EXPECT_EQ(items(), "line/line|line/point|point/line|point/point|edge support|"
                       "staggered stud sup. (loss fact. >0.2)|staggered stud sup. (loss fact. <0.02)|"
                       "stag. stud sup. (0.02<loss fact. <0.2)|");
    std::vector<std::string> r = report();
    ASSERT_EQ(r.size(), 14u);
    // Only the fixed label is compared where the number behind it is not what the test is about.
    EXPECT_EQ(r[0].substr(0, 30), "Mass-air-mass resonance freq.:");
    EXPECT_EQ(r[6], "1st panel longitudinal wave speed:   1853.1  m/s");
    EXPECT_EQ(r[12].substr(0, 29), "TL at 1st critical frequency:");
    EXPECT_EQ(attr(p44, 22, ui::Attr::Dimmed), 1); // Sharp ignores the panel size
    EXPECT_EQ(attr(p44, 33, ui::Attr::Dimmed), 1);
}

TEST_F(DoubleWall, MethodsSetUpTheirControls) {
    open();
    ui::user_click(p44, 42); // Davy
    EXPECT_EQ(cur_sub_method, 2);
    std::string label;
    ui::get_attr(p55, 2, ui::Attr::Label, label);
    EXPECT_EQ(label, "Support Type ");
    EXPECT_EQ(items(), "Line support|Point support|Edge supported with line support|"
                       "Edge supported with Point support|");
    EXPECT_EQ(attr(p44, 22, ui::Attr::Dimmed), 0);
    // The click on a method only sets up the controls; the Davy curve of 27 points and its report
    // need this run.
    run_qex();
    EXPECT_EQ(plots().back().x.size(), 27u);
    std::vector<std::string> r = report();
    EXPECT_EQ(r.back().substr(0, 28), "Stud compliance at 4000 Hz: ");
    // Starts from 0, so the 1 found after the click must come from the EN 12354 set-up.
    ui::set_value(p44, 38, 0);
    ui::user_click(p44, 43); // EN 12354
    EXPECT_EQ(v(p44, 38), 1);
    EXPECT_EQ(attr(p44, 38, ui::Attr::CtrlMode), 0);
    EXPECT_EQ(attr(p55, 2, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(p123, 15, ui::Attr::Dimmed), 1);
    run_qex();
    // The rating shown has to be the one held in the global, as this method leaves no curve to
    // compare it with.
    EXPECT_EQ(v(p123, 16), dw_en12354_rw);
    EXPECT_EQ(report().size(), 4u);
    EXPECT_EQ(plots().size(), 0u); // no curve of its own
    ui::user_click(p44, 41); // back to Sharp: the option stays 1 but is editable again
    EXPECT_EQ(v(p44, 38), 1);
    EXPECT_EQ(attr(p44, 38, ui::Attr::CtrlMode), 1);
    // The results shown are still EN 12354's until the Run.
    EXPECT_EQ(attr(p123, 15, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(p123, 16, ui::Attr::Dimmed), 1);
    run_qex();
    EXPECT_EQ(attr(p123, 15, ui::Attr::Dimmed), 0);
    EXPECT_EQ(attr(p123, 16, ui::Attr::Dimmed), 0);
}

TEST_F(DoubleWall, StudComplianceTypes) {
    open();
    ui::user_click(p44, 42);
    // A value that no fixed type gives: the 1e-8 and the 0 read below can then only come from
    // choosing types 1 and 0. Type 2 opens the field for typing, and type 5 dims it.
    ui::set_value(p44, 33, 5e-7f);
    ui::user_select_index(p44, 36, 1);
    EXPECT_FLOAT_EQ(v(p44, 33), 1e-8f);
    EXPECT_EQ(attr(p44, 33, ui::Attr::CtrlMode), 0);
    ui::user_select_index(p44, 36, 0);
    EXPECT_EQ(v(p44, 33), 0.0f);
    ui::user_select_index(p44, 36, 2);
    EXPECT_EQ(attr(p44, 33, ui::Attr::CtrlMode), 1);
    ui::user_select_index(p44, 36, 5);
    EXPECT_EQ(attr(p44, 33, ui::Attr::Dimmed), 1);
    EXPECT_EQ(attr(p44, 55, ui::Attr::Dimmed), 1);
}

TEST_F(DoubleWall, StudSpacingWarning) {
    open();
    // Both limits and a value just outside each: two messages from four commits fit a range that
    // includes 300 and 400 themselves.
    for (double spacing : {299.0, 300.0, 400.0, 401.0})
        ui::user_commit_value(p44, 28, spacing);
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(drv.messages[0].title, "Warning");
    EXPECT_EQ(drv.messages[0].text, "Avoid stud spacing between 300 and 400mm as this will "
                                    "significantly \ndegrade predicted performance in the 160Hz "
                                    "and 200Hz bands");
    EXPECT_FLOAT_EQ(v(p44, 28), 401.0f);
}

TEST_F(DoubleWall, LeafOptionsDimAndRaiseTheTotal) {
    open();
    EXPECT_EQ(attr(p44, 69, ui::Attr::Visible), 0);
    // Each leaf has its own switch, 48 for one and 50 for the other, and each must free its own
    // controls.
    ui::user_commit_value(p44, 48, 1);
    EXPECT_EQ(attr(p44, 30, ui::Attr::Dimmed), 0);
    EXPECT_EQ(attr(p44, 69, ui::Attr::Visible), 1);
    EXPECT_EQ(attr(p44, 57, ui::Attr::Dimmed), 0);
    ui::user_commit_value(p44, 50, 1);
    EXPECT_EQ(attr(p44, 71, ui::Attr::Dimmed), 0);
    EXPECT_EQ(attr(p44, 26, ui::Attr::Dimmed), 0);
    // A total equal to the material thickness (12.5 + 12.5) is reset and the type is 1.
    ui::set_value(p44, 32, 25.0f);
    // Type 2 is put in on purpose, so the 1 read back shows that get_all_doublewall() writes
    // corrections to the panel as well as reading from it.
    ui::set_value(p44, 30, 2);
    get_all_doublewall();
    EXPECT_FLOAT_EQ(v(p44, 32), 25.0f);
    EXPECT_EQ(v(p44, 30), 1);
    // A laminate leaf reports no longitudinal wave speed.
    run_qex();
    std::vector<std::string> r = report();
    // One line fewer than the 14 of the plain wall: the wave speed of the first panel stood at
    // index 6, and the critical frequency of the second panel moves up into its place.
    EXPECT_EQ(r.size(), 13u);
    EXPECT_EQ(r[6].substr(0, 29), "2nd panel critical frequency:");
}

TEST_F(DoubleWall, UnusableInputDrawsNothing) {
    open();
    ui::set_value(p44, 34, 0.0f);
    run_qex();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "The cavity depth must be greater than 0 mm.");
    // The one curve and the one recorded figure are those of the run made at the start; the
    // refused run adds neither.
    EXPECT_EQ(plots().size(), 1u);
    EXPECT_EQ(figure_history.fig_count, 1);
}

TEST_F(DoubleWall, SectionRoundTripAndRefusal) {
    open();
    ui::user_click(p44, 42);
    ui::set_value(p44, 34, 75.0f);
    ui::set_value(p44, 28, 406.0f);
    ui::set_value(p44, 24, 3.5f);
    ui::set_value(p44, 13, 1.25f);
    ui::set_value(p44, 36, 6);
    ui::set_value(p44, 38, 0);
    // Index 3 is the last of the four support types that Davy's method offers, so the reader must
    // fill the ring for the method before it can set this.
    ui::set_value(p55, 2, 3);
    // The four names cover a comma with spaces, an empty line, a long text of 200 characters and a
    // single letter.
    ui::set_value(p44, 73, "Board A, 15 mm");
    ui::set_value(p44, 71, "");
    ui::set_value(p44, 72, std::string(200, 'q'));
    ui::set_value(p44, 70, "x");
    std::string text = saved();
    int count = 0;
    for (char ch : text)
        count += ch == '\n';
    EXPECT_EQ(count, 42);
    // Moves several controls away from the saved values, so that finding those values again proves
    // they came from the text.
    ui::set_value(p44, 34, 1.0f);
    ui::set_value(p44, 24, 9.0f);
    ui::set_value(p44, 36, 0);
    ui::set_value(p55, 2, 0);
    ui::set_value(p44, 73, "");
    ASSERT_EQ(opened(text), 0);
    EXPECT_FLOAT_EQ(v(p44, 34), 75.0f);
    EXPECT_FLOAT_EQ(v(p44, 24), 3.5f);
    EXPECT_FLOAT_EQ(v(p44, 13), 1.25f);
    EXPECT_EQ(v(p44, 36), 6);
    EXPECT_EQ(v(p44, 38), 0);
    EXPECT_EQ(v(p55, 2), 3);
    EXPECT_EQ(s(p44, 73), "Board A, 15 mm");
    EXPECT_EQ(s(p44, 71), "");
    EXPECT_EQ(s(p44, 72), std::string(200, 'q'));
    EXPECT_EQ(s(p44, 70), "x");
    // Saving again must give the same text, which also covers the section lines that have no check
    // of their own above.
    EXPECT_EQ(saved(), text);
    EXPECT_FLOAT_EQ(cavity_depth, 75.0f);
    // A short section, a type outside its ring, a support type Davy does not have.
    auto replaced = [&](int line, const std::string &with) {
        std::size_t at = 0;
        for (int k = 1; k < line; ++k)
            at = text.find('\n', at) + 1;
        std::string t = text;
        // The line end itself stays, so the number of lines is unchanged and the refusal is due to
        // the value alone.
        t.replace(at, t.find('\n', at) - at, with);
        return t;
    };
    for (const std::string &bad : {text.substr(0, text.size() / 2), replaced(29, "8"),
                                   replaced(30, "2"), replaced(1, "5"), replaced(4, "deep")}) {
        // 33 differs from the 75 held in the text, so a reader that set controls before it had
        // checked the whole section would be noticed.
        ui::set_value(p44, 34, 33.0f);
        EXPECT_NE(opened(bad), 0);
        EXPECT_FLOAT_EQ(v(p44, 34), 33.0f);
    }
}

// An EN 12354 file keeps the cavity option it was saved with, although the method's
// set-up sets it to 1 before the section is read.
TEST_F(DoubleWall, En12354FileKeepsItsCavityOption) {
    open();
    ui::user_click(p44, 43);
    std::string file = (dir / "en.qex").string();
    // The answer is queued before filesave() asks for a file name; the same holds for fileopen()
    // below.
    drv.file_answers.push_back({ui::FILE_NEW, file});
    filesave();
    std::string text = read_file(file);
    // The saved option (line 31 of the file: header and 30 section lines) set to 0.
    std::size_t at = 0;
    for (int k = 1; k < 31; ++k)
        at = text.find('\n', at) + 1;
    // Confirms that the position found is the option line, so a change in the layout stops the
    // test here instead of altering another value.
    ASSERT_EQ(text.substr(at, 2), "1\n");
    text.replace(at, 1, "0");
    std::ofstream(file, std::ios::binary) << text;
    drv.file_answers.push_back({ui::FILE_EXISTING, file});
    EXPECT_EQ(fileopen(0), OPEN_DONE);
    EXPECT_EQ(cur_sub_method, 3);
    // Read through calculator_panel, so the check does not depend on the handle stored before the
    // file was opened.
    EXPECT_EQ(v(calculator_panel, 38), 0);
}
