// Projects of calculator 96: the whole model saved and opened again.
#include "sea_fixture.h"

#include "app/sea/core/sea_tables.h"

#include <sstream>

using namespace sea_core;

class SeaProject : public SeaTest {
  protected:
    void save(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        file_path = "Untitled New";
        filesave();
        // A new project's name is always asked for with a warning first.
        ASSERT_EQ(drv.messages.size(), 1u);
        drv.messages.clear();
    }
    OpenResult load(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        OpenResult r = fileopen(0);
        p1 = calculator_panel;
        p3 = barrier_panel;
        p4 = detail_panel;
        p5 = result_panel;
        return r;
    }
};

TEST_F(SeaProject, RoundTrip) {
    open();
    ui::user_commit_value(p1, 14, 3);
    ui::user_commit_value(p1, 11, 630);
    show_subsystem(3);
    type(16);
    ui::user_commit_value(p1, line(21), 60);
    show_subsystem(2);
    type(9);
    ui::user_commit_value(p1, line(12), 0.0015);
    ui::user_commit_value(p3, 91, 0.07);  // section 1 radius
    ui::user_click(part_panel, 3);
    choose(p4, 18, 2);
    choose(p4, 17, 6);
    ui::user_commit_value(p4, 6, 3);
    choose(p4, 10, 3);
    ui::user_commit_value(p4, 25, 5e5);
    ui::user_commit_value(p4, 3, 0.02);
    ui::user_click(part_panel, 2);
    ui::user_commit_value(p5, 9, 630);
    ui::user_commit_value(p5, 13, 0.7071);
    ui::user_commit_value(p5, 8, 3);
    ui::user_commit_value(p5, 7, 2);
    save("model.qex");
    ASSERT_TRUE(drv.messages.empty()) << drv.messages[0].title << ": " << drv.messages[0].text;

    // Everything changed, then the project opened again.
    ui::user_menu(menu_bar, 30);
    p1 = calculator_panel;
    p3 = barrier_panel;
    p4 = detail_panel;
    p5 = result_panel;
    ui::user_click(part_panel, 4);
    ui::user_commit_value(p1, 14, 2);
    sea_type[2] = 1;
    sea_junction_tables[1].jn_type = 1;
    ui::set_value(p3, 91, 0.01);
    ui::set_value(p5, 13, 0.23);
    ASSERT_EQ(load("model.qex"), OPEN_DONE);
    EXPECT_TRUE(drv.messages.empty()) << drv.messages[0].title << ": " << drv.messages[0].text;
    EXPECT_EQ(sea_page, 96);
    EXPECT_EQ(v(p1, 14), 3);
    EXPECT_FLOAT_EQ(v(p1, 11), 630);
    EXPECT_EQ(sea_type[1], 9);
    EXPECT_EQ(sea_type[2], 16);
    EXPECT_FLOAT_EQ(sea_data[row(12)][1], 0.0015f);
    EXPECT_FLOAT_EQ(sea_data[row(21)][2], 60);
    EXPECT_FLOAT_EQ(v(p3, 91), 0.07f);
    EXPECT_EQ(v(p4, 7), 2);
    const SeaJunction& j2 = sea_junction_tables[1];
    EXPECT_EQ(j2.jn_type, 6);
    EXPECT_EQ(j2.jn_group_count, 3);
    EXPECT_FLOAT_EQ(j2.groups[2].grp_lin_stiffness, 5e5f);
    EXPECT_FLOAT_EQ(j2.jn_gyration_radius, 0.02f);
    EXPECT_FLOAT_EQ(v(p5, 9), 630);
    EXPECT_FLOAT_EQ(v(p5, 13), 0.7071f);
    EXPECT_EQ(v(p5, 7), 2);
    // The Run after opening wrote both input files from the model read.
    auto l = lines("powerflow.inp");
    ASSERT_EQ(l.size(), 43u);
    // (subsystem 1 is the default model's plate, type 9; it was a type-1 beam)
    EXPECT_EQ(l[4], "9\t9\t16\tSubsystem type (5)");
    auto c = lines("powerflowcoupl.inp");
    ASSERT_EQ(c.size(), 1u + 2 + 1 + 3);
}

TEST_F(SeaProject, OldFilesHaveFiveValuesPerJunction) {
    open();
    // A model of two subsystems whose second junction has two groups, as the model the
    // calculator once opened on.
    ui::user_commit_value(p1, 14, 2);
    sea_junction_tables[1].jn_type = 2;
    sea_junction_tables[1].jn_group_count = 2;
    sea_junction_tables[1].groups[1].grp_sub[0] = sea_junction_tables[1].groups[1].grp_sub[1] = 2;
    sea_junction_tables[1].groups[1].grp_point_count = 3;
    save("model.qex");
    std::vector<std::string> l;
    {
        std::istringstream in(read_file(dir / "model.qex"));
        for (std::string s; std::getline(in, s);) l.push_back(s);
    }
    // Header version 6200; junction lines cut to five values.
    std::string header = l[0];
    size_t tab = 0;
    for (int k = 0; k < 4; ++k) tab = header.find('\t', tab) + 1;
    header.replace(tab, header.find('\t', tab) - tab, "6200");
    std::string text = header + "\n";
    const size_t junction_count_line = 1 + 5 + 2 * 39 + 9;
    ASSERT_EQ(l[junction_count_line], "2");
    for (size_t i = 1; i < l.size(); ++i) {
        std::string s = l[i];
        if (i == junction_count_line + 1 || i == junction_count_line + 3) {
            size_t t = 0;
            for (int k = 0; k < 5; ++k) t = s.find('\t', t) + 1;
            s = s.substr(0, t - 1);
            // junction 2's type 2 becomes 5, with its two groups still read
            if (i == junction_count_line + 3) s.replace(2, 1, "5");
        }
        text += s + "\n";
    }
    write("old.qex", text);
    sea_junction_tables[1].jn_pinned = 1;
    sea_junction_tables[1].jn_gyration_radius = 0.05f;
    ASSERT_EQ(load("old.qex"), OPEN_DONE);
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Warning"}));  // an old version

    EXPECT_EQ(sea_junction_tables[1].jn_type, 5);
    EXPECT_EQ(sea_junction_tables[1].jn_group_count, 2);
    EXPECT_EQ(sea_junction_tables[1].groups[1].grp_point_count, 3);
    EXPECT_EQ(sea_junction_tables[1].jn_pinned, 1);
    EXPECT_FLOAT_EQ(sea_junction_tables[1].jn_gyration_radius, 0.05f);

    // A section cut short is refused and the model is left as it was.
    drv.messages.clear();
    std::string cut = read_file(dir / "model.qex");
    size_t at = 0;
    for (int k = 0; k < 30; ++k) at = cut.find('\n', at) + 1;
    write("cut.qex", cut.substr(0, at) + cut.substr(cut.size() - 200));
    sea_type[0] = 7;
    EXPECT_NE(load("cut.qex"), OPEN_DONE);
    EXPECT_EQ(sea_type[0], 7);
}
