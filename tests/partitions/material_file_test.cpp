// Material files: the shipped lists, the reader's faults and the writer's round trip.
#include "app/partitions/core/material_file.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

using namespace material_file;

namespace {

std::string shipped(const char *name) {
    std::ifstream f(std::string(QEX_TEST_DATA) + "/../../resources/pictures/" + name,
                    std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

// Typical handbook values: Young's modulus (GPa), density (kg/m3), Poisson's ratio, loss
// factor as used for transmission-loss estimates, after the material tables of Vigran,
// Building Acoustics (Taylor & Francis 2008), and Beranek & Vér, Noise and Vibration
// Control Engineering (Wiley 1992); the lead sheet is the calculators' initial panel.
TEST(MaterialFiles, ShippedListsReadWhole) {
    struct Row {
        const char *file, *name;
        float young, density, loss, poisson;
        std::size_t count;
    } rows[] = {
        {"metals.qex", "Steel", 207, 7800, 0.001f, 0.3f, 5},
        {"building.qex", "Dense concrete", 30, 2300, 0.01f, 0.2f, 5},
        {"wood.qex", "Plywood", 5.4f, 600, 0.02f, 0.3f, 4},
        {"plastics.qex", "Acrylic (PMMA)", 3.2f, 1190, 0.03f, 0.35f, 4},
        {"honeycomb.qex", "Aluminium honeycomb sandwich, 25 mm thick, 1 mm skins (effective values)",
         14, 280, 0.01f, 0.3f, 1},
        {"material.qex", "Fire-rated gypsum board", 3, 850, 0.02f, 0.3f, 1},
    };
    for (const Row &r : rows) {
        Contents c = parse(shipped(r.file), 99);
        EXPECT_EQ(c.fault, "") << r.file;
        ASSERT_EQ(c.items.size(), r.count) << r.file;
        const Material &m = c.items[0];
        EXPECT_EQ(m.name, r.name);
        EXPECT_FLOAT_EQ(m.young, r.young);
        EXPECT_FLOAT_EQ(m.density, r.density);
        EXPECT_FLOAT_EQ(m.loss_factor, r.loss);
        EXPECT_FLOAT_EQ(m.poisson, r.poisson);
    }
    Contents metals = parse(shipped("metals.qex"), 40);
    EXPECT_EQ(metals.items[2].name, "Lead");
    EXPECT_FLOAT_EQ(metals.items[2].young, 16.5f);
    EXPECT_FLOAT_EQ(metals.items[2].density, 11300);
    EXPECT_FLOAT_EQ(metals.items[2].loss_factor, 0.015f);
    EXPECT_FLOAT_EQ(metals.items[2].poisson, 0.42f);
}

TEST(MaterialFiles, WrittenValuesReadBack) {
    std::vector<Material> list = {{"Damped steel, 0.01", 207, 7800, 0.01f, 0.3f},
                                  {std::string(199, 'n'), 1, 2, 4e-7f, 0.25f}};
    std::string text = format(list, "New Material");
    EXPECT_EQ(text.substr(0, 15), "2\tNew Material\n");
    Contents c = parse(text, 99);
    ASSERT_EQ(c.items.size(), 2u);
    EXPECT_EQ(c.items[0].name, "Damped steel, 0.01");
    EXPECT_FLOAT_EQ(c.items[0].loss_factor, 0.01f);
    EXPECT_FLOAT_EQ(c.items[0].poisson, 0.3f);
    EXPECT_EQ(c.items[1].name, std::string(199, 'n'));
    // Six decimals: a loss factor below 5e-7 is written, and read, as zero.
    EXPECT_EQ(c.items[1].loss_factor, 0.0f);
}

TEST(MaterialFiles, LastOfTheThreeLossFactorsAndCrLf) {
    std::string text = "1\tMetals\r\n\r\n  Odd name \r\n1.5\r\n2000\r\n0.1\r\n0.2\r\n0.3\r\n0.25\r\n";
    Contents c = parse(text, 40);
    ASSERT_EQ(c.items.size(), 1u);
    EXPECT_EQ(c.items[0].name, "Odd name ");
    EXPECT_FLOAT_EQ(c.items[0].loss_factor, 0.3f);
    EXPECT_FLOAT_EQ(c.items[0].poisson, 0.25f);
    // A 250-character name keeps 199, the rest of its line is not read as a value.
    std::string longer = "1\tx\n" + std::string(250, 'a') + "\n1\n2\n3\n3\n3\n0.3\n";
    Contents l = parse(longer, 40);
    ASSERT_EQ(l.items.size(), 1u);
    EXPECT_EQ(l.items[0].name, std::string(199, 'a'));
}

TEST(MaterialFiles, FaultsKeepWhatCameBefore) {
    std::string one = "A\n1\n2\n0.1\n0.1\n0.1\n0.3\n";
    struct Case {
        std::string text;
        std::size_t capacity, kept;
        const char *says;
    } cases[] = {
        {"", 40, 0, "number of materials"},
        {"x\tMetals\n", 40, 0, "number of materials"},
        {"-1\tMetals\n", 40, 0, "number of materials"},
        {"3\tMetals\n" + one + one, 40, 2, "ends before material 3"},
        {"2\tMetals\n" + one + "B\n1\nabc\n0.1\n0.1\n0.1\n0.3\n", 40, 1, "not a number"},
        {"2\tMetals\n" + one + "B\n1\n1e999\n0.1\n0.1\n0.1\n0.3\n", 40, 1, "not a number"},
        {"3\tMetals\n" + one + one + one, 2, 2, "more materials than the list takes (2)"},
    };
    for (const Case &k : cases) {
        Contents c = parse(k.text, k.capacity);
        EXPECT_EQ(c.items.size(), k.kept) << k.text;
        EXPECT_NE(c.fault.find(k.says), std::string::npos) << c.fault;
    }
}

TEST(MaterialFiles, TypedNamesFitOnOneLine) {
    EXPECT_EQ(clean_name("  Rubber\nsheet \r\n"), "Rubber sheet");
    EXPECT_EQ(clean_name(" \n\t "), "");
    EXPECT_EQ(clean_name(std::string(300, 'z')).size(), 199u);
}
