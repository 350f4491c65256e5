// Calculator 32 through its panels: project-file section, the five text tables, the export
// and the figure history of the measurement graph.
#include "rooms_fixture.h"

#include "app/rooms/room.h"

namespace {

class Room : public RoomsTest {
  protected:
    int p113 = 0, p110 = 0, p111 = 0, p115 = 0;
    void open32() {
        open(32);
        handles();
    }
    void handles() {
        p113 = calculator_panel;
        p110 = sub_panel_2;
        p111 = sub_panel_3;
        p115 = sub_panel_4;
    }
};

TEST_F(Room, SectionRestoresEveryControlAndTheBoxesDecide) {
    open32();
    ui::set_value(p113, 18, 0.35f);     // surface 1 alpha
    ui::set_value(p113, 17, 12.5f);     // surface 12 area
    ui::set_value(p113, 79, 1);
    ui::user_click(p113, 77);           // flat case b
    ui::user_click(p113, 74);           // long case d
    ui::set_value(p110, 121, 333.0f);
    ui::set_value(p111, 17, 21.0f);
    ui::set_value(p115, 98, 40.0f);     // octave R at 500 Hz
    ui::user_click(p115, 226);          // octave flat case c
    ui::set_value(p115, 11, 88.0f);     // octave long Lw at 8 kHz
    save_project("r.qex");
    drv.messages.clear();
    std::vector<std::string> s = section_of("r.qex");
    ASSERT_EQ(s.size(), 193u);
    EXPECT_EQ(s[0], "3.500000e-01");
    EXPECT_EQ(s[23], "1.250000e+01");
    EXPECT_EQ(s[25], "1");        // air switch
    EXPECT_EQ(s[43], "0");        // flat a
    EXPECT_EQ(s[44], "1");        // flat b
    EXPECT_EQ(s[55], "1");        // long d
    EXPECT_EQ(s[192], "8.800000e+01");

    // another state, then the file again: the cases follow the saved boxes
    flat_room_case = 1;
    long_room_case = 1;
    ASSERT_EQ(open_project("r.qex"), OPEN_DONE);
    handles();
    EXPECT_FLOAT_EQ(static_cast<float>(v(p113, 18)), 0.35f);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p113, 17)), 12.5f);
    EXPECT_EQ(v(p113, 79), 1);
    EXPECT_EQ(v(p113, 77), 1);
    EXPECT_EQ(v(p113, 78), 0);
    EXPECT_EQ(v(p113, 74), 1);
    EXPECT_NEAR(v(p113, 50), 74.42, 0.01);  // case d: the reflected level of the diffuse room of size d
    EXPECT_EQ(v(p110, 121), 333);
    EXPECT_EQ(v(p111, 17), 21);
    EXPECT_EQ(v(p115, 226), 1);
    EXPECT_EQ(v(p115, 11), 88);
    // the run after reading derives alpha and T60 of the octave bands from the saved R
    EXPECT_NEAR(v(p115, 109), 40.0 / (268 + 40), 1e-6);
    for (auto& m : drv.messages) ADD_FAILURE() << m.title << ": " << m.text;
}

TEST_F(Room, DamagedSectionChangesNothing) {
    open32();
    save_project("r.qex");
    std::vector<std::string> good = section_of("r.qex");
    good[0] = "4.400000e-01";
    std::vector<std::string> cases[3] = {good, good, good};
    cases[0].resize(150);
    cases[1][100] = "x";
    cases[2][43] = "2";  // a check box holds 0 or 1
    for (auto& c : cases) {
        write("bad.qex", project_with(c, "r.qex"));
        drv.messages.clear();
        EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
        EXPECT_EQ(drv.messages.size(), 1u);
        EXPECT_FLOAT_EQ(static_cast<float>(v(calculator_panel, 18)), 0.2f);
    }
}

TEST_F(Room, SurfaceTable) {
    open32();
    save_table(1, "t1.txt");
    std::vector<std::string> l = lines_of(read_file(dir / "t1.txt"));
    ASSERT_EQ(l.size(), 13u);
    EXPECT_EQ(l[0], "Area No.\t Area (m2)\t Coef. ");
    EXPECT_EQ(l[1], "1\t       80.0000\t        0.2000");
    // the surface number is ignored when loading
    write("t1b.txt", "h\n9\t11\t0.11\n9\t12\t0.12\n9\t13\t0.13\n9\t14\t0.14\n9\t15\t0.15\n9\t16\t0.16\n"
                     "9\t17\t0.17\n9\t18\t0.18\n9\t19\t0.19\n9\t20\t0.20\n9\t21\t0.21\n9\t22\t0.22\n");
    load_table(1, "t1b.txt");
    EXPECT_EQ(v(p113, 24), 11);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p113, 11)), 0.22f);
    EXPECT_EQ(v(p113, 17), 22);
}

TEST_F(Room, OctaveTablesRoundTrip) {
    open32();
    for (int slot : {2, 3, 4}) save_table(slot, "t" + std::to_string(slot) + ".txt");
    EXPECT_EQ(lines_of(read_file(dir / "t2.txt"))[1], " 31.5\t   0.500\t   0.500\t100.0");
    EXPECT_EQ(lines_of(read_file(dir / "t3.txt"))[9], "8000.0\t   0.500\t100.0");
    ui::set_value(p115, 104, 0.9f);
    ui::set_value(p115, 103, 0.9f);
    load_table(2, "t2.txt");
    load_table(3, "t3.txt");
    EXPECT_FLOAT_EQ(static_cast<float>(v(p115, 104)), 0.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p115, 103)), 0.5f);
    // alpha 0.2 in every band with S = 100 m2: R = 100 x 0.2/0.8 = 25 m2 right after loading
    ui::set_value(p115, 51, 100.0f);
    std::string t4 = "Frequency (Hz)\t Av. Sabine abs. coef.\t Sound Source Power Level (dB)\n";
    for (int i = 0; i < 9; ++i) t4 += "100\t0.2\t90\n";
    write("t4.txt", t4);
    load_table(4, "t4.txt");
    for (int c = 94; c <= 102; ++c) EXPECT_NEAR(v(p115, c), 25.0, 1e-4) << c;
    EXPECT_EQ(v(p115, 202), 90);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(Room, MeasurementTableHoldsBothTables) {
    open32();
    ui::set_value(p110, 118, 2.5f);
    ui::set_value(p110, 78, 70.25f);
    save_table(5, "t5.txt");
    std::vector<std::string> l = lines_of(read_file(dir / "t5.txt"));
    ASSERT_EQ(l.size(), 20u);
    EXPECT_EQ(l[1], " 31.5\t 2.50\t 1.50");
    EXPECT_EQ(l[10], "Frequency (Hz)\t Lw (dB) \t Lp (dB) ");
    EXPECT_EQ(l[19], "8000.0\t100.00\t90.00\t70.25");
    ui::set_value(p110, 118, 9.0f);
    ui::set_value(p110, 78, 9.0f);
    load_table(5, "t5.txt");
    EXPECT_FLOAT_EQ(static_cast<float>(v(p110, 118)), 2.5f);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p110, 78)), 70.25f);
    // the second table cut short: nothing changes, a message
    write("t5b.txt", read_file(dir / "t5.txt").substr(0, 300));
    ui::set_value(p110, 118, 9.0f);
    load_table(5, "t5b.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(v(p110, 118), 9);
}

TEST_F(Room, ExportOfTheOctavePanelsAndTheMeasurement) {
    open32();
    ui::user_click(p113, 80);  // computes the measurement panel
    export_to("x.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "x.xls"));
    ASSERT_EQ(l.size(), 2u + 11 + 12 + 12 + 12 + 1);
    // R 50, alpha 50/318, T60 0.918 s, Lw 100, Lp 92.17, Ld 89.15, Lr 89.18 (rho c 413.54)
    EXPECT_EQ(l[2], "Sabine Room");
    EXPECT_EQ(l[4], "   31.5\t    50.000\t0.157\t  0.92\t100.0\t 92.2\t 89.2\t 89.2");
    EXPECT_EQ(l[14], "Flat Room");
    EXPECT_EQ(l[16], "   31.5\t0.500\t0.500\t100.0\t 78.2\t 75.2\t 75.3");
    EXPECT_EQ(l[26], "Long Room");
    EXPECT_EQ(l[28], "   31.5\t0.500\t100.0\t 76.9\t 69.2\t 76.1");
    EXPECT_EQ(l[38], "Absorption coefficient measurement  ");
    EXPECT_EQ(l[40], "   31.5\t 2.00\t 1.50\t 0.61\t 0.54");
    EXPECT_EQ(l[48], " 8000.0\t 2.00\t 1.50\t 0.61\t 0.54");
}

TEST_F(Room, MeasurementGraphHistoryLimit) {
    open32();
    ui::user_click(p113, 80);
    ui::user_commit_value(p110, 22, 1);  // overlap
    drv.messages.clear();
    int figures = figure_history.fig_count;
    for (int i = figures; i < 49; ++i) ui::user_commit_value(p110, 121, 200 + i);
    EXPECT_TRUE(drv.messages.empty());
    ui::user_commit_value(p110, 121, 300);  // the fiftieth
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].text, "Too Many figures, please clear and then continue");
    ui::user_commit_value(p110, 121, 301);  // nothing past the last row
    EXPECT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(figure_history.fig_count, 50);
    // replace mode keeps one curve
    ui::user_click(p110, 2);  // Clear
    ui::user_commit_value(p110, 22, 0);
    ui::user_commit_value(p110, 121, 210);
    ui::user_commit_value(p110, 121, 220);
    EXPECT_EQ(figure_history.fig_count, 1);
}

}  // namespace
