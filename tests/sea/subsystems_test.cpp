// Page 1 of calculator 96 through its panel: the subsystems, their set-up by type, the
// transfers from the material list and the gas picker, and "powerflow.inp".
#include "sea_fixture.h"

#include "app/sea/core/sea_tables.h"

#include <cmath>
#include <set>
#include <filesystem>

using namespace sea_core;

// The default model runs: two steel plates at a right angle and a room (it used to be two
// beams of type 1 joined to themselves, which the solver refused).
TEST_F(SeaTest, OpensWithTheDefaultModel) {
    open();
    EXPECT_EQ(v(p1, 14), 3);
    EXPECT_EQ(sea_n_subsystems, 3);
    EXPECT_EQ(item_values(p1, 27), (std::vector<double>{1, 2, 3}));
    EXPECT_EQ(sea_type[0], 9);
    EXPECT_EQ(sea_type[1], 9);
    EXPECT_EQ(sea_type[2], 16);
    EXPECT_EQ(v(p1, 16), 9);
    EXPECT_FLOAT_EQ(v(p1, 11), 1000);
    EXPECT_FLOAT_EQ(v(p1, 10), 1.206f);
    EXPECT_FLOAT_EQ(v(p1, 9), 342.9f);
    // Steel: E = 2.07e11 Pa with 7800 kg/m^3 gives the textbook bar speed sqrt(E/rho) = 5152 m/s.
    EXPECT_FLOAT_EQ(v(p1, line(6)), 7800);
    EXPECT_FLOAT_EQ(v(p1, line(7)), 2.07e11f);
    EXPECT_NEAR(std::sqrt(v(p1, line(7)) / v(p1, line(6))), 5152, 1);
    EXPECT_EQ(cur_calculator, 96);
    EXPECT_EQ(sea_page, 91);
    EXPECT_TRUE(drv.messages.empty());
}

TEST_F(SeaTest, TypeSetsUpThePage) {
    open();
    // A bending beam: its lines enabled, the others dimmed and 0 (the aspect ratio 1).
    type(5);
    const std::set<int> beam = {6, 7, 10, 11, 13, 16, 17, 19, 23, 24, 25};
    for (int k = 6; k <= 29; ++k) {
        EXPECT_EQ(dimmed(p1, line(k)), beam.count(k) == 0) << "line " << k;
        if (!beam.count(k)) {
            EXPECT_EQ(v(p1, line(k)), k == 29 ? 1 : 0) << "line " << k;
        }
    }
    EXPECT_EQ(label(p1, line(10)), "Second moment of area about bending axis, Jy or Jz (m^4)");
    EXPECT_EQ(label(p1, line(8)), "No data to be entered by user");
    EXPECT_FALSE(dimmed(p1, 6));  // beam-section page
    EXPECT_FALSE(dimmed(p1, 2));  // material list
    EXPECT_TRUE(dimmed(p1, 7));   // subsystem gas
    EXPECT_FALSE(visible(p1, line(43)));
    // A 1-D duct keeps the material list and dims the gas, as the structures do; the
    // other fluids the opposite.
    type(14);
    EXPECT_TRUE(dimmed(p1, 7));
    EXPECT_FALSE(dimmed(p1, 2));
    EXPECT_TRUE(dimmed(p1, 6));
    for (int t : {15, 16, 17}) {
        type(t);
        EXPECT_FALSE(dimmed(p1, 7)) << t;
        EXPECT_TRUE(dimmed(p1, 2)) << t;
    }
    // A sandwich plate offers the two stiffness methods and shows line 43.
    type(12);
    EXPECT_EQ(item_labels(p1, line(14)), (std::vector<std::string>{"Clarkson method", "Yoerkie method"}));
    EXPECT_EQ(item_values(p1, line(14)), (std::vector<double>{1.1, 2.1}));
    EXPECT_TRUE(visible(p1, line(43)));
    EXPECT_TRUE(dimmed(p1, 6));
}

TEST_F(SeaTest, OptionsShowTheirDataLines) {
    open();
    // Subsystem 1 of the default model is driven by a point force: start without excitation.
    choose(p1, line(25), 0);
    type(16);
    EXPECT_EQ(item_values(p1, line(25)), (std::vector<double>{0, 6, 8, 10}));
    for (int k : {33, 34, 41}) EXPECT_FALSE(visible(p1, line(k)));
    choose(p1, line(25), 10);
    for (int k : {33, 34, 41}) EXPECT_TRUE(visible(p1, line(k))) << k;
    choose(p1, line(25), 0);
    for (int k : {33, 34, 41}) EXPECT_FALSE(visible(p1, line(k))) << k;
    EXPECT_FLOAT_EQ(sea_data[row(33)][0], 0.1f);
    EXPECT_FLOAT_EQ(sea_data[row(41)][0], 1.0f);

    // Measured sound pressure in a duct asks for the input power on line 31.
    type(14);
    choose(p1, line(19), 7);
    EXPECT_TRUE(visible(p1, line(31)));
    EXPECT_EQ(label(p1, line(31)), "Input power (W)");
    EXPECT_EQ(label(p1, line(30)), "Sound pressure (Pa)");

    // A user radiation efficiency on a plate shows line 32; a calculated one hides it and
    // stores 0.1 in it.
    type(9);
    choose(p1, line(15), 0);
    EXPECT_TRUE(visible(p1, line(32)));
    ui::user_commit_value(p1, line(32), 0.7);
    EXPECT_FLOAT_EQ(sea_data[row(32)][0], 0.7f);
    choose(p1, line(15), 1);
    EXPECT_FALSE(visible(p1, line(32)));
    EXPECT_FLOAT_EQ(sea_data[row(32)][0], 0.1f);
    EXPECT_FLOAT_EQ(v(p1, line(32)), 0.1f);
}

TEST_F(SeaTest, NewTypePresetsTheMaterial) {
    open();
    type(16);
    EXPECT_FLOAT_EQ(v(p1, line(6)), 1.206f);
    EXPECT_FLOAT_EQ(v(p1, line(7)), 342.9f);
    ui::user_commit_value(p1, line(21), 60);  // the room's volume
    type(9);
    EXPECT_FLOAT_EQ(v(p1, line(6)), 7800);
    EXPECT_FLOAT_EQ(v(p1, line(7)), 2.07e11f);
    EXPECT_EQ(sea_type[0], 9);
    // Lines the room cleared come back with their defaults where the plate needs them.
    EXPECT_FLOAT_EQ(v(p1, line(12)), 0.003f);
    EXPECT_FLOAT_EQ(v(p1, line(29)), 1);
    EXPECT_FLOAT_EQ(sea_data[row(12)][0], 0.003f);
    EXPECT_FLOAT_EQ(sea_data[row(21)][0], 0);  // the volume: no use for a plate
    type(16);
    EXPECT_FLOAT_EQ(v(p1, line(21)), 1);  // cleared by the plate, the default again
}

TEST_F(SeaTest, YoerkieTakesBothSkinsEquallyThick) {
    open();
    type(12);
    ui::user_commit_value(p1, line(9), 0.002);
    ui::user_commit_value(p1, line(10), 0.001);
    choose(p1, line(14), 1.1);
    EXPECT_FLOAT_EQ(v(p1, line(10)), 0.001f);
    choose(p1, line(14), 2.1);
    EXPECT_FLOAT_EQ(v(p1, line(10)), 0.002f);
    EXPECT_FLOAT_EQ(sea_data[row(10)][0], 0.002f);
    EXPECT_FLOAT_EQ(sea_data[row(14)][0], 2.1f);
    // The stored 2.1f still shows its item.
    int index = -1;
    ui::get_index(p1, line(14), index);
    EXPECT_EQ(index, 1);
}

TEST_F(SeaTest, StoredMethodTheTypeLacksIsKept) {
    open();
    type(13);
    choose(p1, line(23), 3);  // Ver
    type(7);                  // offers 1 and 2 only
    int index = 0;
    ui::get_index(p1, line(23), index);
    EXPECT_EQ(index, -1);
    EXPECT_EQ(v(p1, line(23)), 3);
    EXPECT_FLOAT_EQ(sea_data[row(23)][0], 3);
}

TEST_F(SeaTest, CountFollowsTheSubsystemShown) {
    open();
    ui::user_commit_value(p1, 14, 8);
    show_subsystem(7);
    ui::user_commit_value(p1, 14, 5);
    EXPECT_EQ(v(p1, 14), 7);
    EXPECT_EQ(item_values(p1, 27).size(), 7u);
    EXPECT_EQ(v(p1, 27), 7);
    EXPECT_EQ(sea_n_subsystems, 7);
}

TEST_F(SeaTest, CopyTakesTypeAndEveryLine) {
    open();
    type(9);
    ui::user_commit_value(p1, line(12), 0.006);
    ui::user_commit_value(p1, 14, 4);
    ui::user_commit_value(p1, 13, 1);
    ui::user_commit_value(p1, 12, 4);
    ui::user_click(p1, 5);
    EXPECT_EQ(v(p1, 27), 4);
    EXPECT_EQ(v(p1, 16), 9);
    EXPECT_EQ(sea_type[3], 9);
    EXPECT_FLOAT_EQ(v(p1, line(12)), 0.006f);
    for (int k = 0; k < kLines; ++k) EXPECT_EQ(sea_data[k][3], sea_data[k][0]) << "line " << k + 6;
}

TEST_F(SeaTest, RunWritesWhatThePageShows) {
    open();
    type(9);
    // Typed and committed, never stored with the Store button.
    ui::user_commit_value(p1, line(12), 0.0025);
    ui::user_commit_value(p1, line(13), 3e-7);
    ui::user_commit_value(p1, 11, 500);
    ui::user_click(p1, 15);
    auto l = lines("powerflow.inp");
    ASSERT_EQ(l.size(), 43u);
    EXPECT_EQ(l[0], "500.000000\tAnalysis frequency (Hz) (1)");
    EXPECT_EQ(l[1], "3\tNumber of subsystems (2)");
    EXPECT_EQ(l[4], "9\t9\t16\tSubsystem type (5)");
    EXPECT_EQ(l[11].substr(0, 9), "0.002500\t");
    EXPECT_EQ(l[12].substr(0, 13), "3.000000e-07\t");
    EXPECT_TRUE(drv.messages.empty());
    // The shell's Run on page 1 does the same.
    std::filesystem::remove(dir / "powerflow.inp");
    run_qex();
    EXPECT_TRUE(std::filesystem::exists(dir / "powerflow.inp"));
}

TEST_F(SeaTest, ReadInputTakesTheFileBack) {
    open();
    // Subsystem 3 of 4 is a plate; the file read holds two subsystems only.
    ui::user_commit_value(p1, 14, 4);
    show_subsystem(3);
    type(9);
    show_subsystem(1);
    std::string file =
        "250.000000\tf\n2\tN\n1.100000\trho\n340.000000\tc\n12\t5\tSubsystem type (5)\n";
    for (int k = 6; k <= 43; ++k) {
        std::string a = k == 10 ? "1.5e-08" : k == 14 ? "    2" : "0.5";
        file += a + "\t" + (k == 14 ? "    1" : "0.25") + "\tlabel\n";
    }
    write("powerflow.inp", file);
    ui::user_click(p1, 4);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(v(p1, 14), 2);
    EXPECT_FLOAT_EQ(v(p1, 11), 250);
    EXPECT_FLOAT_EQ(v(p1, 10), 1.1f);
    EXPECT_FLOAT_EQ(v(p1, 9), 340);
    EXPECT_EQ(sea_type[0], 12);
    EXPECT_FLOAT_EQ(sea_data[row(10)][0], 1.5e-8f);
    EXPECT_FLOAT_EQ(sea_data[row(14)][0], 2.1f);  // the Yoerkie entry
    EXPECT_EQ(v(p1, 16), 12);
    EXPECT_EQ(sea_type[2], 9);  // beyond N: as it was
    EXPECT_FLOAT_EQ(sea_data[row(7)][2], 2.07e11f);

    // A damaged file is refused and nothing changes.
    write("powerflow.inp", "250\n2\n1.1\n340\n12\t27\n");
    ui::user_click(p1, 4);
    ASSERT_EQ(message_titles(), (std::vector<std::string>{"Error"}));
    EXPECT_NE(drv.messages[0].text.find("powerflow.inp"), std::string::npos);
    EXPECT_EQ(sea_type[0], 12);
    EXPECT_FLOAT_EQ(v(p1, 11), 250);
}

TEST_F(SeaTest, MaterialFromTheList) {
    open();
    type(9);
    ui::user_click(p1, 2);
    EXPECT_EQ(list_caller, 7);
    ui::user_select_index(material_panel, 9, 0);  // steel
    ui::user_click(material_panel, 17);
    EXPECT_FLOAT_EQ(v(p1, line(7)), 2.07e11f);
    EXPECT_FLOAT_EQ(v(p1, line(6)), 7800);
    EXPECT_FLOAT_EQ(v(p1, line(8)), 0.3f);
    EXPECT_FLOAT_EQ(sea_data[row(7)][0], 2.07e11f);
    const float loss = sea_data[row(30)][0];
    float steel_loss = 0;
    ui::get_value(material_panel, 11, steel_loss);
    // The loss factor comes only with method 8 (from the list).
    choose(p1, line(19), 1);
    ui::user_click(material_panel, 17);
    EXPECT_FLOAT_EQ(sea_data[row(30)][0], loss);
    choose(p1, line(19), 8);
    ui::user_click(material_panel, 17);
    EXPECT_FLOAT_EQ(sea_data[row(30)][0], steel_loss);
}

TEST_F(SeaTest, GasFillsAFluidSubsystem) {
    open();
    type(16);
    ui::user_click(p1, 7);
    EXPECT_EQ(list_caller, 902);
    ui::user_select_index(constants_panel, 30, 20);  // helium
    ui::user_click(constants_panel, 20);             // recompute from the gas
    ui::user_click(constants_panel, 22);
    const float rho = ambient.rho_air, c = ambient.c_air;
    EXPECT_FLOAT_EQ(v(p1, line(6)), rho);
    EXPECT_FLOAT_EQ(v(p1, line(7)), c);
    EXPECT_FLOAT_EQ(sea_data[row(6)][0], rho);
    EXPECT_FLOAT_EQ(sea_data[row(7)][0], c);
    EXPECT_LT(rho, 0.5f);  // helium, not air
}
