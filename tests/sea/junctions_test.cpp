// Page 4 of calculator 96: the junctions, their set-up by junction type and
// "powerflowcoupl.inp".
#include "sea_fixture.h"

#include <filesystem>

namespace {
enum { GYRATION = 3, GROUPS = 6, COUNT = 7, PINNED = 8, METHOD = 9, GROUP_LIST = 10, POS5 = 11, POS4 = 12, POS3 = 13,
       POS2 = 14, FLEX = 15, POS1 = 16, TYPE = 17, LIST = 18, COPY_TO = 19, COPY_FROM = 20, POINTS = 21, BEAM = 22,
       USER_CLF = 23, ROT = 24, LIN = 25, MASS = 26 };
}

class SeaJunctions : public SeaTest {
  protected:
    void open_page4() {
        open();
        ui::user_click(part_panel, 3);
        ASSERT_EQ(sea_page, 94);
    }
    void junction(int j) { choose(p4, LIST, j); }
    void group(int g) { choose(p4, GROUP_LIST, g); }
    void jtype(int t) { choose(p4, TYPE, t); }
};

// The default junctions join the plates at a right angle and let the second radiate into
// the room (they used to be types 1 and 2, joining subsystems to themselves).
TEST_F(SeaJunctions, OpensWithTheTwoDefaultJunctions) {
    open_page4();
    EXPECT_EQ(v(p4, COUNT), 2);
    EXPECT_EQ(item_values(p4, LIST), (std::vector<double>{1, 2}));
    EXPECT_EQ(v(p4, TYPE), 22);
    EXPECT_EQ(item_values(p4, GROUP_LIST), (std::vector<double>{1}));
    EXPECT_EQ(v(p4, POS1), 1);
    EXPECT_EQ(v(p4, POS2), 2);
    EXPECT_FLOAT_EQ(v(p4, MASS), 1.0f);
    junction(2);
    EXPECT_EQ(v(p4, TYPE), 31);
    EXPECT_EQ(v(p4, GROUPS), 1);
    EXPECT_EQ(item_values(p4, GROUP_LIST), (std::vector<double>{1}));
    EXPECT_EQ(v(p4, POS1), 3);
    EXPECT_EQ(v(p4, POS2), 2);
    EXPECT_FLOAT_EQ(v(p4, LIN), 1.0f);
    // The position lists offer the subsystems 1 to N of the model.
    EXPECT_EQ(item_values(p4, POS1), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(label(p4, POS1), "Subsystem number corresponding to '1' in the picture");
}

TEST_F(SeaJunctions, TypeSetsUpThePage) {
    open_page4();
    // Type 35: all five positions, studs.
    jtype(35);
    for (int c : {POS1, POS2, POS3, POS4, POS5}) EXPECT_FALSE(dimmed(p4, c)) << c;
    EXPECT_EQ(label(p4, POINTS), "Number of studs connecting walls 2 and 4");
    EXPECT_FALSE(dimmed(p4, POINTS));
    EXPECT_EQ(label(p4, LIN), "Area of wall radiating into or separating rooms (m^2)");
    EXPECT_TRUE(visible(p4, BEAM));
    EXPECT_EQ(label(p4, BEAM), "Mass of one stud (kg)");
    EXPECT_FALSE(dimmed(p4, METHOD));
    EXPECT_EQ(item_labels(p4, METHOD), (std::vector<std::string>{"Norton and Craik", "Leppington"}));
    EXPECT_TRUE(dimmed(p4, MASS));
    EXPECT_FLOAT_EQ(static_cast<float>(v(p4, GYRATION)), 0.01f);
    // Type 40: the two subscripts, no group list.
    jtype(40);
    EXPECT_FALSE(visible(p4, GROUP_LIST));
    for (int c : {POS3, POS4, POS5, POINTS, LIN, ROT, FLEX, BEAM}) EXPECT_FALSE(visible(p4, c)) << c;
    EXPECT_EQ(label(p4, POS1), "Subsystem number corresponding to the 1st subscript");
    EXPECT_EQ(label(p4, POS2), "Subsystem number corresponding to the 2nd subscript");
    EXPECT_TRUE(visible(p4, USER_CLF));
    // Type 3: three positions; 4 and 5 hold only "0".
    jtype(3);
    EXPECT_TRUE(visible(p4, GROUP_LIST));
    EXPECT_FALSE(dimmed(p4, POS3));
    EXPECT_TRUE(dimmed(p4, POS4));
    EXPECT_EQ(item_values(p4, POS4), (std::vector<double>{0}));
    EXPECT_EQ(label(p4, MASS), "Point mass added to junction (kg)");
    EXPECT_TRUE(dimmed(p4, METHOD));
    jtype(21);
    EXPECT_EQ(label(p4, MASS), "Length of line connection (m)");
}

TEST_F(SeaJunctions, TypeLimitsTheGroups) {
    open_page4();
    jtype(6);
    ui::user_commit_value(p4, GROUPS, 3);
    EXPECT_EQ(item_values(p4, GROUP_LIST), (std::vector<double>{1, 2, 3}));
    group(3);
    jtype(9);
    EXPECT_EQ(v(p4, GROUPS), 1);
    EXPECT_EQ(item_values(p4, GROUP_LIST), (std::vector<double>{1}));
    EXPECT_EQ(sea_junction_tables[0].jn_group_count, 1);
    run_qex();  // Run on page 4
    auto l = lines("powerflowcoupl.inp");
    ASSERT_EQ(l.size(), 5u);  // count, junction 1 and its group, junction 2 and its one
    EXPECT_EQ(l[1].substr(0, 6), "1\t9\t1\t");
}

TEST_F(SeaJunctions, CountMovesTheSelection) {
    open_page4();
    ui::user_commit_value(p4, COUNT, 6);
    junction(5);
    ui::user_commit_value(p4, COUNT, 3);
    EXPECT_EQ(v(p4, LIST), 3);
    EXPECT_EQ(sea_cur_junction, 3);
    EXPECT_EQ(item_values(p4, LIST).size(), 3u);
}

TEST_F(SeaJunctions, CopyTakesEveryGroup) {
    open_page4();
    jtype(1);
    ui::user_commit_value(p4, GROUPS, 3);
    for (int g = 1; g <= 3; ++g) {
        group(g);
        choose(p4, POS1, 2);
        ui::user_commit_value(p4, LIN, 1000.0 * g);
    }
    ui::user_commit_value(p4, MASS, 0.5);
    ui::user_commit_value(p4, COUNT, 4);
    ui::user_commit_value(p4, COPY_FROM, 1);
    ui::user_commit_value(p4, COPY_TO, 4);
    ui::user_click(p4, 5);
    EXPECT_EQ(v(p4, LIST), 4);
    EXPECT_EQ(v(p4, GROUPS), 3);
    EXPECT_FLOAT_EQ(v(p4, MASS), 0.5f);
    const SeaJunction& j4 = sea_junction_tables[3];
    EXPECT_EQ(j4.jn_type, 1);
    EXPECT_EQ(j4.jn_group_count, 3);
    for (int g = 0; g < 3; ++g) {
        EXPECT_EQ(j4.groups[g].grp_sub[0], 2);
        EXPECT_FLOAT_EQ(j4.groups[g].grp_lin_stiffness, 1000.0f * (g + 1));
    }
}

TEST_F(SeaJunctions, RunWritesOnlyTheJunctionFileAndItReadsBack) {
    open_page4();
    // Typed and committed, never stored with the Store button.
    ui::user_commit_value(p4, USER_CLF, 0.0004);
    run_qex();
    EXPECT_TRUE(std::filesystem::exists(dir / "powerflowcoupl.inp"));
    EXPECT_FALSE(std::filesystem::exists(dir / "powerflow.inp"));
    auto l = lines("powerflowcoupl.inp");
    // The default model's junctions have one group each (count, 2 junction and 2 group lines).
    ASSERT_EQ(l.size(), 5u);
    EXPECT_NE(l[2].find("\t4.000000e-04\t"), std::string::npos);
    EXPECT_EQ(l[4].substr(l[4].size() - 4), "(37)");

    // Changed on the page, then read back from the file.
    jtype(21);
    ui::user_commit_value(p4, COUNT, 1);
    ui::user_click(p4, 2);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(v(p4, COUNT), 2);
    EXPECT_EQ(sea_junction_tables[0].jn_type, 22);
    EXPECT_FLOAT_EQ(sea_junction_tables[0].groups[0].grp_user_clf, 0.0004f);

    // A damaged file is refused with a message and changes nothing.
    write("powerflowcoupl.inp", "2\n1\t1\t1\t1\t0\t0\t0.01\n1\t99\t0\t0\t0\t1\t0\t0\t0\t0\t0\n");
    ui::user_click(p4, 2);
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Error"}));
    EXPECT_NE(drv.messages[0].text.find("powerflowcoupl.inp"), std::string::npos);
    EXPECT_EQ(v(p4, COUNT), 2);
    EXPECT_EQ(sea_junction_tables[0].groups[0].grp_sub[1], 2);
}
