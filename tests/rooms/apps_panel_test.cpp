// Calculators 31, 34 and 35 through their panels: sections, text tables and exports.
#include "rooms_fixture.h"

#include "app/rooms/panel_absorber.h"

#include <cmath>

namespace {

class Apps : public RoomsTest {};

// Values for every line of a section, saved and read back after the controls changed.
TEST_F(Apps, RoomModeSectionAndExport) {
    open(31);
    int p = calculator_panel;
    ui::set_value(p, 26, 3.0f);
    ui::set_value(p, 25, 4.0f);
    ui::set_value(p, 24, 5.0f);
    ui::set_value(p, 17, 2);
    ui::set_value(p, 44, 1);
    ui::set_value(p, 8, 2.5f);
    save_project("m.qex");
    drv.messages.clear();
    std::vector<std::string> s = section_of("m.qex");
    ASSERT_EQ(s.size(), 19u);
    EXPECT_EQ(s[1], "2.500000e+00");  // radius
    EXPECT_EQ(s[6], "2");             // band type, an integer without a decimal point
    EXPECT_EQ(s[10], "3.000000e+00");
    EXPECT_EQ(s[18], "1");
    ASSERT_EQ(open_project("m.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_EQ(v(p, 26), 3);
    EXPECT_EQ(v(p, 8), 2.5);
    EXPECT_EQ(v(p, 17), 2);
    EXPECT_EQ(v(p, 44), 1);
    // the export's rows are the panel's rows
    export_to("m.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "m.xls"));
    ASSERT_GE(l.size(), 6u);
    EXPECT_EQ(l[2], "");
    EXPECT_EQ(l[3], "Cylindrical Rooms");
    EXPECT_EQ(l[4], "No.\tm\tn\tnz\tResonance frequency (Hz)\tMode type");
    EXPECT_EQ(l[5], "0\t0\t0\t0\t    0.00\t ");
    size_t rect = 0;
    for (size_t i = 0; i < l.size(); ++i)
        if (l[i] == "Rectangular Rooms") rect = i;
    ASSERT_GT(rect, 0u);
    // 3 x 4 x 5 m: row 1 is 0 0 1 at 34.29 Hz, axial
    EXPECT_EQ(l[rect + 3], "1\t0\t0\t1\t   34.29\taxial");
    int n = 0;
    ui::num_items(p, 42, n);
    EXPECT_EQ(static_cast<int>(l.size() - rect - 3), n);  // the rows, then the end line
}

TEST_F(Apps, RoomModeSectionRefusesBadValues) {
    open(31);
    save_project("m.qex");
    std::vector<std::string> s = section_of("m.qex");
    s[6] = "7";  // no such band type
    write("bad.qex", project_with(s, "m.qex"));
    drv.messages.clear();
    EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
    EXPECT_EQ(drv.messages.size(), 1u);
}

TEST_F(Apps, PanelAbsorberSectionTableAndExport) {
    open(34);
    int p = calculator_panel;
    ui::set_value(p, 81, 3);
    ui::set_value(p, 79, 1);  // kept although it changes nothing
    ui::set_value(p, 54, 1.7f);
    ui::set_value(p, 63, 0.25f);
    save_project("p.qex");
    drv.messages.clear();
    std::vector<std::string> s = section_of("p.qex");
    ASSERT_EQ(s.size(), 42u);
    EXPECT_EQ(s[6], "3");
    EXPECT_EQ(s[7], "1");
    ASSERT_EQ(open_project("p.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_EQ(v(p, 81), 3);
    EXPECT_EQ(v(p, 79), 1);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 54)), 1.7f);
    // table 1: room and plate times
    save_table(1, "t.txt");
    std::vector<std::string> t = lines_of(read_file(dir / "t.txt"));
    ASSERT_EQ(t.size(), 10u);
    EXPECT_EQ(t[0], "Frequency (Hz)\t Room T60 (s)  \t Panel T60 (s)  ");
    EXPECT_EQ(t[9], "8000.0\t    1.70\t    0.25");
    ui::set_value(p, 54, 9.0f);
    load_table(1, "t.txt");
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 54)), 1.7f);
    // export: octave rows from the controls, one-third octaves from the last runs
    export_to("p.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "p.xls"));
    ASSERT_EQ(l.size(), 2u + 2 + 9 + 3 + 27 + 1);
    EXPECT_EQ(l[2], "Octave band values ");
    // f0 250 Hz, x 1.0: curve B at 250 Hz is 1.0
    EXPECT_EQ(l[7].substr(0, 13), "  250.0\t1.000");
    EXPECT_EQ(l[12].substr(l[12].size() - 4), "0.25");
    EXPECT_EQ(l[14], " 1/3 Octave band values ");
    char row[64];
    std::snprintf(row, sizeof row, "%7.1f\t%5.3f\t%5.3f\t%e", 25.0f, emp_alpha_third[0], ana_alpha_third[0],
                  ana_sigma_third[0]);
    EXPECT_EQ(l[16], row);
}

TEST_F(Apps, RadiationViewKeepsAbsorptionInTheHistory) {
    open(34);
    int p = calculator_panel;
    ui::user_commit_value(p, 84, 2);
    EXPECT_EQ(figure_history.hist_third[figure_history.fig_count - 1][10], ana_alpha_third[10]);
    EXPECT_EQ(res_third[10], ana_sigma_third[10]);
    ui::AxisState a;
    ui::get_axis(p, 44, ui::Axis::Y, a);
    EXPECT_TRUE(a.log);
    EXPECT_EQ(a.name, "Panel Radiation Efficiency");
    EXPECT_EQ(dimmed(p, 3), 1);
    ui::user_commit_value(p, 84, 0);
    ui::get_axis(p, 44, ui::Axis::Y, a);
    EXPECT_FALSE(a.log);
    EXPECT_EQ(a.name, "Sabine Absorption Coefficient");
}

TEST_F(Apps, ApplicationsSectionTablesAndExport) {
    open(35);
    int p = calculator_panel;
    ui::set_value(p, 131, 0.45f);
    ui::set_value(p, 15, 12.0f);
    ui::set_value(p, 155, 9.0);
    ui::set_value(p, 104, 25);
    ui::set_value(p, 36, 0.77f);
    save_project("a.qex");
    drv.messages.clear();
    std::vector<std::string> s = section_of("a.qex");
    ASSERT_EQ(s.size(), 85u);
    EXPECT_EQ(s[4], "4.500000e-01");
    EXPECT_EQ(s[45], "1.200000e+01");
    EXPECT_EQ(s[47], "9.000000e+00");
    EXPECT_EQ(s[49], "25");
    EXPECT_EQ(s[84], "7.700000e-01");
    ASSERT_EQ(open_project("a.qex"), OPEN_DONE);
    p = calculator_panel;
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 131)), 0.45f);
    EXPECT_EQ(v(p, 155), 9);
    EXPECT_EQ(v(p, 104), 25);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 36)), 0.77f);
    // a room-use factor that is none of the ring's values is refused
    s[47] = "4.500000e+00";
    write("bad.qex", project_with(s, "a.qex"));
    EXPECT_EQ(open_project("bad.qex"), OPEN_REJECTED);
    drv.messages.clear();
    ASSERT_EQ(open_project("a.qex"), OPEN_DONE);
    p = calculator_panel;

    for (int slot : {1, 2, 3}) save_table(slot, "t" + std::to_string(slot) + ".txt");
    EXPECT_EQ(lines_of(read_file(dir / "t1.txt"))[1], " 31.5\t   0.100\t   0.450");
    EXPECT_EQ(lines_of(read_file(dir / "t2.txt"))[12], "12\t       12.0000\t        0.0000");
    std::vector<std::string> t3 = lines_of(read_file(dir / "t3.txt"));
    ASSERT_EQ(t3.size(), 7u);
    EXPECT_EQ(t3[1], "125.0\t    2.00");
    // the number column of table 2 is ignored
    write("t2b.txt", "x\n5\t1\t0.1\n5\t2\t0.2\n5\t3\t0.3\n5\t4\t0.4\n5\t5\t0.5\n5\t6\t0.6\n5\t7\t0.7\n5\t8\t0.8\n"
                     "5\t9\t0.9\n5\t10\t0.1\n5\t11\t0.2\n5\t12\t0.3\n");
    load_table(2, "t2b.txt");
    EXPECT_EQ(v(p, 79), 1);
    EXPECT_EQ(v(p, 15), 12);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 9)), 0.3f);
    write("t3b.txt", "x\n125\t1.1\n250\t1.2\n500\t1.3\n1000\t1.4\n2000\t1.5\n4000\t1.6\n");
    load_table(3, "t3b.txt");
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 60)), 1.6f);
    load_table(1, "t1.txt");
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 131)), 0.45f);
    write("short.txt", "x\n125\t1.1\n");
    load_table(3, "short.txt");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_FLOAT_EQ(static_cast<float>(v(p, 65)), 1.1f);

    export_to("a.xls");
    std::vector<std::string> l = lines_of(read_file(dir / "a.xls"));
    ASSERT_EQ(l.size(), 2u + 2 + 10 + 3 + 6 + 3 + 9 + 3 + 8 + 1);
    EXPECT_EQ(l[2], " Optimum reverberation times for fully occupied auditoria  ");
    // unoccupied, 25 persons removed, V 1000 m3: 1/(1/0.9 - 25 x 0.45/(0.161 x 1000)) = 0.960 s
    EXPECT_EQ(l[13], " 16000.0\t 0.96");
    EXPECT_EQ(l[15], "Uses parameters of an unoccupied concert hall to estimate the values for an occupied hall  ");
    // the table loaded the unoccupied value; the occupied one is the last run's, 0.82 x 2.0 + 0.19
    EXPECT_EQ(l[17], "   125.0\t  1.10\t  1.83");
    EXPECT_EQ(l[24], "Reverberation control ");
    // 0.45 final: R2 = 100 x 0.45/0.55 = 81.82 m2, reduction 10 lg(81.82/11.11) = 8.7 dB
    EXPECT_EQ(l[26], "    31.5\t 0.100\t 0.450\t     11.11\t     81.82\t  8.7");
    EXPECT_EQ(l[36], "Auditoria T60 ");
}

}  // namespace
