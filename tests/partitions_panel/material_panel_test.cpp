// The material list through its panels: the lists, the transfers to every caller, and
// the user's own list kept in its file.
#include "partitions_fixture.h"

#include "app/partitions/core/material_file.h"
#include "app/partitions/material_list.h"
#include "app/shell/project.h"
#include "app/shell/records.h"

#include <fstream>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Exercises the material list against real files in the test's own folder. The program reads those
// files at start, so a test that needs special contents writes them before open() or start(). A
// material is chosen in one of six lists and sent to the calculator panel, where list_caller
// decides which controls receive it. Additions and deletions go through the dialog or the delete
// button and must keep material_count, the list control and the user file in step, or leave all
// three alone when refused.
class Materials : public PartitionsTest {
  protected:
    int p52 = 0, p42 = 0;
    fs::path user_file() { return dir / "pictures" / "material.qex"; }

    // Tab 10 is calculator 1, which start() already shows, so a click is made only for another
    // tab. Messages are cleared at the end, so a test about messages given at start has to call
    // start() itself.
    void open(int tab = 10) {
        start();
        if (tab != 10)
            ui::user_click(part_panel, tab);
        p52 = material_panel;
        p42 = dialog_panel;
        ASSERT_EQ(ui::panel_resource(p52), 52);
        drv.messages.clear();
    }
    int count(int control) {
        int n = 0;
        ui::num_items(p52, control, n);
        return n;
    }
    void choose(int list, int index) { ui::user_select_index(p52, list, index); }
    // Adds a material through the dialog after the selected user entry.
    void add(const std::string &name, float young, float density, float loss, float poisson) {
        // Takes the user's path: button 18 opens the dialog, the five fields are filled, and
        // button 9 confirms. Refusals therefore show up as messages, just as they would for a
        // user.
        ui::user_click(p52, 18);
        ui::set_value(p42, 5, name);
        ui::set_value(p42, 7, young);
        ui::set_value(p42, 4, density);
        ui::set_value(p42, 8, loss);
        ui::set_value(p42, 6, poisson);
        ui::user_click(p42, 9);
    }
    std::string file_text() { return read_file(user_file()); }
    // Writes entries named M0, M1 and so on in the program's own format, so a test can tell by the
    // label which entry is left.
    void write_user_file(int entries) {
        std::vector<material_file::Material> list;
        for (int i = 0; i < entries; ++i)
            list.push_back({"M" + std::to_string(i), 1, 1000, 0.01f, 0.3f});
        std::ofstream(user_file(), std::ios::binary) << material_file::format(list, "New Material");
    }
};

} // namespace

TEST_F(Materials, ListsFilledFromTheFiles) {
    open();
    EXPECT_EQ(count(9), 5);
    EXPECT_EQ(count(8), 5);
    EXPECT_EQ(count(7), 4);
    EXPECT_EQ(count(6), 4);
    EXPECT_EQ(count(5), 1);
    EXPECT_EQ(count(4), 1);
    // The count covers the user's own list in control 4 and none of the supplied ones.
    EXPECT_EQ(material_count, 1);
    EXPECT_TRUE(drv.messages.empty());
    choose(9, 0);
    EXPECT_EQ(s(p52, 16), "Steel");
    EXPECT_FLOAT_EQ(v(p52, 13), 207);
    EXPECT_FLOAT_EQ(v(p52, 12), 7800);
    EXPECT_FLOAT_EQ(v(p52, 10), 0.3f);
}

TEST_F(Materials, SentToTheSinglePanel) {
    open();
    int p41 = calculator_panel;
    // A right click and, further down, a double click both open the list; the name control that
    // was used sets list_caller, 1 for control 44 and 2 for control 43.
    ui::user_right_click(p41, 44);
    EXPECT_EQ(list_caller, 1);
    int visible = 0;
    ui::get_panel_attr(p52, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 1);
    choose(9, 2); // lead
    ui::user_click(p52, 17);
    EXPECT_FLOAT_EQ(v(p41, 13), 16.5f);
    EXPECT_FLOAT_EQ(v(p41, 5), 11300);
    EXPECT_FLOAT_EQ(v(p41, 15), 0.015f);
    EXPECT_FLOAT_EQ(v(p41, 12), 0.42f);
    EXPECT_EQ(s(p41, 44), "Lead");
    ui::get_panel_attr(p52, ui::PanelAttr::Visible, visible);
    // Sending the material also hides the list again.
    EXPECT_EQ(visible, 0);
    ui::user_double_click(p41, 43);
    EXPECT_EQ(list_caller, 2);
    choose(8, 3); // float glass
    ui::user_click(p52, 17);
    EXPECT_FLOAT_EQ(v(p41, 7), 70);
    EXPECT_FLOAT_EQ(v(p41, 4), 2500);
    EXPECT_FLOAT_EQ(v(p41, 8), 0.004f);
    EXPECT_FLOAT_EQ(v(p41, 6), 0.23f);
    EXPECT_EQ(s(p41, 43), "Float glass");
}

TEST_F(Materials, SentToEveryLayerOfTheDoubleWall) {
    open(5);
    int p44 = calculator_panel;
    // One row per layer: the control that opens the list, the expected list_caller, then the
    // controls that must receive the values. The opener is also the name field, so it appears
    // twice.
    struct Caller {
        int opener, code, young, density, loss, poisson, name;
    } callers[] = {{73, 3, 24, 21, 27, 23, 73}, {71, 4, 8, 5, 9, 7, 71},
                   {72, 5, 15, 3, 19, 10, 72}, {70, 6, 13, 6, 14, 12, 70}};
    // Every layer gets a different material, so values that land in the wrong layer cannot match
    // by chance.
    int k = 0;
    for (const Caller &c : callers) {
        ui::user_right_click(p44, c.opener);
        EXPECT_EQ(list_caller, c.code);
        choose(6, k++); // acrylic, polycarbonate, PVC, HDPE
        ui::user_click(p52, 17);
        // k has already moved on in choose(), hence k - 1. Index 3 in material_lists belongs to
        // list control 6.
        material_file::Material m = material_lists[3][k - 1];
        EXPECT_FLOAT_EQ(v(p44, c.young), m.young);
        EXPECT_FLOAT_EQ(v(p44, c.density), m.density);
        EXPECT_FLOAT_EQ(v(p44, c.loss), m.loss_factor);
        EXPECT_FLOAT_EQ(v(p44, c.poisson), m.poisson);
        EXPECT_EQ(s(p44, c.name), m.name);
    }
}

TEST_F(Materials, NothingChosenSendsNothing) {
    open();
    int p41 = calculator_panel;
    ui::user_right_click(p41, 44);
    // Without a selection the button must leave the panel's own gypsum board and its density of
    // 800 in place.
    ui::user_click(p52, 17);
    EXPECT_EQ(s(p41, 44), "Gypsum board");
    EXPECT_FLOAT_EQ(v(p41, 5), 800);
}

TEST_F(Materials, NewMaterialFollowsTheSelectedOneAndSurvivesAReopen) {
    open();
    choose(4, 0);
    // The name carries outer spaces and a line break. As the file is made of lines, the break has
    // to become a space, and the ends are trimmed, which gives "Damped steel sheet".
    add("  Damped steel\nsheet ", 207, 7800, 0.01f, 0.3f);
    ASSERT_TRUE(drv.messages.empty());
    EXPECT_EQ(material_count, 2);
    // The new entry goes in behind the selected one, index 0, and becomes the selection itself at
    // index 1.
    EXPECT_EQ(sel_index, 1);
    std::string label;
    ui::get_item_label(p52, 4, 1, label);
    EXPECT_EQ(label, "Damped steel sheet");
    int index = -1;
    ui::get_index(p52, 4, index);
    EXPECT_EQ(index, 1);
    EXPECT_EQ(ui::get_active_ctrl(p52), 4);
    // The first line holds the count, a tab and the title: 2 + 12 + 1 = 15 characters with the
    // line end.
    EXPECT_EQ(file_text().substr(0, 15), "2\tNew Material\n");
    // Closed and opened again: read from the file anew.
    ui::user_click(part_panel, 5);
    // Leaving the calculator and coming back gives new panels, so both handles have to be fetched
    // again before use.
    ui::user_click(part_panel, 10);
    p52 = material_panel;
    p42 = dialog_panel;
    choose(4, 1);
    EXPECT_EQ(s(p52, 16), "Damped steel sheet");
    EXPECT_FLOAT_EQ(v(p52, 11), 0.01f);
    EXPECT_FLOAT_EQ(v(p52, 10), 0.3f);
    // A name that is empty after trimming is refused.
    add(" \n ", 1, 1, 0.1f, 0.3f);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Note");
    EXPECT_EQ(material_count, 2);
}

TEST_F(Materials, FullListRefusesTheNewOne) {
    // With 99 entries the list is already full, so the next addition must be turned down with the
    // count, the control and the file unchanged.
    write_user_file(99);
    open();
    EXPECT_EQ(material_count, 99);
    std::string before = file_text();
    choose(4, 10);
    add("One too many", 1, 1, 0.1f, 0.3f);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Note");
    EXPECT_EQ(drv.messages[0].text, "The maximum number of new material is 100");
    EXPECT_EQ(material_count, 99);
    EXPECT_EQ(count(4), 99);
    EXPECT_EQ(file_text(), before);
}

TEST_F(Materials, DeleteKeepsOneAndRewritesTheFile) {
    write_user_file(3);
    open();
    choose(4, 1);
    // M1 goes, M2 moves up to index 1 and stays selected. The second click therefore deletes M2,
    // and the third meets the last entry, M0, which may not be removed.
    ui::user_click(p52, 19);
    EXPECT_EQ(material_count, 2);
    EXPECT_EQ(sel_index, 1);
    std::string label;
    ui::get_item_label(p52, 4, 1, label);
    EXPECT_EQ(label, "M2");
    EXPECT_EQ(file_text().substr(0, 2), "2\t");
    ui::user_click(p52, 19);
    std::string before = file_text();
    ui::user_click(p52, 19);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Please do not delete all the material");
    EXPECT_EQ(material_count, 1);
    EXPECT_EQ(file_text(), before);
}

TEST_F(Materials, FailedWriteLeavesTheListAsItWas) {
    open();
    // The user file replaced by a folder of the same name: the rename cannot succeed.
    fs::remove(user_file());
    // The new text is written to a temporary file and then renamed, so a folder standing at the
    // target makes the last step fail after the writing has worked.
    fs::create_directory(user_file());
    choose(4, 0);
    add("Will not stay", 1, 1, 0.1f, 0.3f);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_EQ(material_count, 1);
    EXPECT_EQ(count(4), 1);
    // Counts file names that begin with the temporary prefix; a failed save must not leave one
    // behind.
    int left = 0;
    for (auto &e : fs::directory_iterator(dir / "pictures"))
        left += e.path().filename().string().rfind(".qex6_write", 0) == 0 ? 1 : 0;
    EXPECT_EQ(left, 0);
}

TEST_F(Materials, DamagedFilesAreNamedAndReadAsFarAsTheyGo) {
    fs::remove(dir / "pictures" / "wood.qex");
    // 41 entries are one more than the 40 a supplied list takes, so the first 40 are kept and the
    // message names the limit.
    std::vector<material_file::Material> many;
    for (int i = 0; i < 41; ++i)
        many.push_back({"Metal " + std::to_string(i), 100, 8000, 0.001f, 0.3f});
    std::ofstream(dir / "pictures" / "metals.qex", std::ios::binary)
        << material_file::format(many, "Metals");
    // start() and not open(), which would clear the messages checked here. Damage to one list must
    // not stop the others: wood stays empty while control 8 still gets its five entries.
    start();
    p52 = material_panel;
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_NE(drv.messages[0].text.find("pictures/metals.qex"), std::string::npos);
    EXPECT_NE(drv.messages[0].text.find("(40)"), std::string::npos);
    EXPECT_NE(drv.messages[1].text.find("pictures/wood.qex"), std::string::npos);
    EXPECT_EQ(count(9), 40);
    EXPECT_EQ(count(7), 0);
    EXPECT_EQ(count(8), 5);
}

// The user's own file, damaged after its second material, is read as far as it goes; a new
// or deleted material is not written over it, which would lose the materials after the
// damage, and the list stays as it was read.
TEST_F(Materials, ADamagedUserFileIsNotWrittenOver) {
    write_user_file(4);
    std::string text = file_text();
    std::size_t third = text.find("M2");
    ASSERT_NE(third, std::string::npos);
    // Steps from the name to the next line, which holds the entry's first value. A word in place
    // of that number stops the reader at M2, leaving M0 and M1.
    std::size_t value = text.find('\n', third) + 1;
    text.replace(value, text.find('\n', value) - value, "stiff");
    std::ofstream(user_file(), std::ios::binary) << text;
    start();
    p52 = material_panel;
    p42 = dialog_panel;
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_NE(drv.messages[0].text.find("pictures/material.qex is only partly read"), std::string::npos);
    EXPECT_EQ(count(4), 2);
    drv.messages.clear();
    choose(4, 0);
    add("Lead sheet", 16, 11300, 0.02f, 0.44f);
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "File Warning");
    EXPECT_NE(drv.messages[0].text.find("not written over"), std::string::npos);
    // Deleting is refused just like adding, since either would write the two entries known to the
    // program over a file that holds more.
    ui::user_click(p52, 19);
    EXPECT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(file_text(), text);
    EXPECT_EQ(count(4), 2);
    EXPECT_EQ(material_count, 2);
}

TEST_F(Materials, NewMaterialNeedsTheDialogOfItsCalculator) {
    open();
    dialog_panel = 0; // as with calculators 71 and 96
    ui::user_click(p52, 18);
    // Starts at 1, so the check cannot pass merely because the attribute was never read.
    int visible = 1;
    ui::get_panel_attr(p42, ui::PanelAttr::Visible, visible);
    EXPECT_EQ(visible, 0);
    dialog_panel = p42;
}

// The transfers to the SEA page (code 7) and to the equipment estimate (code 21) on a
// panel with their controls.
TEST_F(Materials, TransfersToTheSeaPageAndThePipeEstimate) {
    std::string text = read_file(dir / "qex6.uir");
    // The last closing bracket ends the list of panels; the probe starts with a comma so that it
    // can be put in right before it as one more panel.
    std::size_t end = text.rfind(']');
    ASSERT_NE(end, std::string::npos);
    const char *probe = R"json(, {"id": 9901, "title": "Probe", "controls": [
        {"id": 119, "kind": "numeric", "type": "float", "label": "c (m/s)", "precision": 3},
        {"id": 24, "kind": "numeric", "type": "int", "label": "method"},
        {"id": 48, "kind": "numeric", "type": "float", "label": "eta", "precision": 6},
        {"id": 54, "kind": "numeric", "type": "float", "label": "nu", "precision": 3},
        {"id": 55, "kind": "numeric", "type": "float", "label": "E (Pa)", "precision": 3},
        {"id": 56, "kind": "numeric", "type": "float", "label": "rho", "precision": 3}]})json";
    text.insert(end, probe);
    ASSERT_EQ(ui::load_resource_text(text), "");
    open();
    // The real panel is kept aside while calculator_panel points to the probe, because the
    // transfer writes to whatever panel that global names.
    int real_panel = calculator_panel;
    calculator_panel = ui::load_panel(main_panel, 9901);
    // Static, so the lambda can use it without a capture. The initial value is set only once per
    // process, hence the separate reset below.
    static int stored = 0;
    stored = 0;
    shell_hooks.input_SEAPAGE1_subsystem = [] { ++stored; };
    choose(9, 0); // steel
    list_caller = 21;
    ui::user_click(p52, 17);
    // sqrt(207e9 / (7800 (1 - 0.09))) = 5400.29 m/s
    EXPECT_NEAR(v(calculator_panel, 119), 5400.29, 0.01);
    list_caller = 7;
    ui::set_value(calculator_panel, 48, 0.5f);
    ui::set_value(calculator_panel, 24, 3);
    ui::user_click(p52, 17);
    // The list holds GPa and this page takes Pa: 207 becomes 2.07e11.
    EXPECT_FLOAT_EQ(v(calculator_panel, 55), 2.07e11f);
    EXPECT_FLOAT_EQ(v(calculator_panel, 56), 7800);
    EXPECT_FLOAT_EQ(v(calculator_panel, 54), 0.3f);
    EXPECT_FLOAT_EQ(v(calculator_panel, 48), 0.5f); // loss factor only with item 8
    // The hook ran once although two materials were sent: the transfer with code 21 does not call
    // it.
    EXPECT_EQ(stored, 1);
    ui::set_value(calculator_panel, 24, 8);
    ui::user_click(p52, 17);
    EXPECT_FLOAT_EQ(v(calculator_panel, 48), 0.001f);
    EXPECT_EQ(stored, 2);
    // The hook and calculator_panel are globals that outlive this test, so both are put back and
    // the probe is discarded.
    shell_hooks.input_SEAPAGE1_subsystem = nullptr;
    ui::discard_panel(calculator_panel);
    calculator_panel = real_panel;
}
