// The subsystem page's set-up by subsystem type and the junction page's by junction type,
// against the tables of the page's own documentation.
#include "app/sea/core/sea_tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

using namespace sea_core;

namespace {

std::vector<double> values(int type, int line) {
    std::vector<double> out;
    for (const Item& it : option_items(type, line)) out.push_back(it.value);
    return out;
}

std::set<int> labelled_lines(int type) {
    std::set<int> out;
    for (int k = 6; k <= 29; ++k)
        if (line_used(type, k)) out.insert(k);
    return out;
}

}  // namespace

TEST(SeaTables, LabelledLinesOfEveryType) {
    // The first type of each label set and the data lines the set labels.
    struct Set {
        std::vector<int> types;
        std::set<int> lines;
    } sets[] = {
        {{1, 2}, {6, 7, 10, 11, 13, 16, 17, 19, 23, 25}},
        {{3, 4}, {6, 7, 9, 10, 11, 13, 16, 17, 19, 24, 25}},
        {{5, 6}, {6, 7, 10, 11, 13, 16, 17, 19, 23, 24, 25}},
        {{7, 8}, {6, 7, 8, 11, 12, 13, 16, 17, 18, 19, 23, 25, 29}},
        {{9, 10}, {6, 7, 8, 11, 12, 13, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 29}},
        {{11}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 29}},
        {{12}, {6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29}},
        {{13}, {6, 7, 8, 11, 12, 13, 15, 16, 17, 19, 20, 22, 23, 25}},
        {{14}, {6, 7, 8, 11, 13, 16, 18, 19, 23, 25}},
        {{15}, {6, 7, 8, 11, 13, 16, 18, 19, 23, 25}},
        {{16}, {6, 7, 8, 10, 11, 13, 16, 18, 19, 21, 23, 25}},
        {{17}, {6, 7, 8, 11, 13, 16, 18, 19, 21, 23, 25, 29}},
        {{18}, {6, 7, 8, 15, 16, 17, 19, 20, 22, 23, 24, 25}},
        {{19, 20}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 16, 17, 18, 19, 21, 23, 25, 26, 29}},
        {{21, 22}, {6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 29}},
        {{23, 24}, {6, 7, 8, 9, 10, 11, 13, 14, 16, 17, 18, 19, 23, 25, 26, 27, 28, 29}},
        {{25}, {6, 7, 8, 9, 10, 11, 13, 14, 15, 16, 17, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 29}},
    };
    // A set, so a type entered twice counts once: if one type were dropped and another typed
    // twice, the size would be 24 and the check after the loop would fail.
    std::set<int> seen;
    for (const Set& s : sets)
        for (int t : s.types) {
            EXPECT_EQ(labelled_lines(t), s.lines) << "type " << t;
            seen.insert(t);
        }
    EXPECT_EQ(seen.size(), 25u);
    // A few texts as the page shows them.
    EXPECT_STREQ(line_label(5, 10), "Second moment of area about bending axis, Jy or Jz (m^4)");
    // Types 1 and 5 use the same line with nearly the same text, "Jy/Jz" against "Jy or Jz", so
    // they need separate label entries.
    EXPECT_STREQ(line_label(1, 10), "Second moment of area about bending axis, Jy/Jz (m^4)");
    EXPECT_STREQ(line_label(16, 10), "Area of sound source in a room (m^2) (see manual)");
    EXPECT_STREQ(line_label(23, 8), "Poisson' ratio (skins)");
    EXPECT_STREQ(line_label(13, 15), "Resonant radiation efficiency option");
    EXPECT_STREQ(line_label(9, 15), "Resonant radiation into free space, rad. eff. option");
    EXPECT_STREQ(line_label(5, 8), "No data to be entered by user");
    // Types 0 and 26 lie just outside the range 1 to 25; the lookup has to answer them with the
    // placeholder too.
    EXPECT_STREQ(line_label(0, 6), "No data to be entered by user");
    EXPECT_STREQ(line_label(26, 6), "No data to be entered by user");
}

// Each case gives a line, the types that share its list and the expected values. Comparing whole
// vectors checks order and length as well, and the match is exact: an item value held as the float
// 1.1f would not equal the double 1.1.
TEST(SeaTables, OptionListsByType) {
    using V = std::vector<double>;
    struct Case {
        int line;
        std::vector<int> types;
        V items;
    } cases[] = {
        {14, {12, 23, 24, 25}, {1.1, 2.1}},
        {14, {11, 19, 20, 21, 22}, {1, 2}},
        {14, {1, 5, 9, 13, 14, 16, 18}, {}},
        {15, {9, 10}, {0, 1, 2}},
        {15, {11, 12, 21, 22, 25}, {0, 1}},
        {15, {13}, {0, 1}},
        {15, {18}, {0}},
        {15, {1, 7, 14, 17, 19, 23}, {}},
        {16, {13}, {1, 2, 3, 4, 5}},
        {16, {11, 21, 22}, {1, 2, 5}},
        {16, {12, 25}, {1, 2, 5}},
        {16, {18}, {5}},
        {16, {1, 9, 14, 16, 19, 23}, {1, 5}},
        {17, {18}, {1}},
        {17, {1, 9, 16, 25}, {1, 2}},
        {20, {9, 10, 13}, {0, 1, 4}},
        {20, {11, 12, 21, 22, 25}, {0, 1, 4}},
        {20, {1, 7, 14, 18, 19, 23}, {0}},
        {22, {9, 10, 11, 12, 21, 22, 25}, {1, 2, 3, 4, 5}},
        {22, {1, 7, 13, 16, 18}, {4}},
        {23, {7, 8}, {1, 2}},
        {23, {13}, {1, 2, 3}},
        {23, {18}, {1, 3}},
        {23, {1, 9, 14, 25}, {1, 2, 3}},
        {24, {13, 18}, {1}},
        {24, {1, 9, 16, 25}, {1, 2}},
        // Loss factor methods: 1 to 3 always, then by type.
        {19, {1, 2, 5, 9, 11, 13, 19, 24}, {1, 2, 3, 4, 5, 6, 8}},
        {19, {12, 25}, {1, 2, 3, 4, 5, 6}},
        {19, {3, 4}, {1, 2, 3, 4, 5, 6, 8}},
        {19, {14, 15}, {1, 2, 3, 5, 7}},
        {19, {16}, {1, 2, 3, 5, 7, 9}},
        {19, {17}, {1, 2, 3, 5, 9}},
        {19, {18}, {1, 2, 3, 8}},
        // External excitations.
        {25, {1, 2}, {0, 1, 3}},
        {25, {3, 4}, {0, 2, 4}},
        {25, {5, 6}, {0, 1, 2, 3, 4, 9}},
        {25, {7, 8}, {0, 1, 3, 11, 13}},
        {25, {9, 10, 11, 12, 21, 22, 25}, {0, 1, 2, 3, 4, 5, 7, 11, 12, 13, 14}},
        {25, {13}, {0, 1, 3}},
        {25, {14}, {0, 6, 8}},
        {25, {15}, {0, 5, 6, 8}},
        {25, {16}, {0, 6, 8, 10}},
        {25, {17}, {0, 6, 8}},
        {25, {18}, {0, 1, 2, 3, 4}},
        {25, {19, 20, 23, 24}, {0, 1, 3, 11, 13}},
    };
    for (const Case& c : cases)
        for (int t : c.types) EXPECT_EQ(values(t, c.line), c.items) << "type " << t << " line " << c.line;
    // Texts the user picks by.
    EXPECT_EQ(option_items(12, 14)[1].label, "Yoerkie method");
    EXPECT_EQ(option_items(18, 23)[1].label, "3-General modal density method");
    EXPECT_EQ(option_items(3, 19)[3].label, "4-Phase angle between input moment and angular velocity (degrees)");
    // Position 5 holds value 9 here, because the list of type 5 runs 0, 1, 2, 3, 4, 9.
    EXPECT_EQ(option_items(5, 25)[5].label, "9-Ext. point force (N), beam width (m) and attached plate subsystem No.");
    EXPECT_EQ(option_items(11, 20)[2].label,
              "Calculate using data from 'Forced radiation efficiency calc. method' (line 22)");
    EXPECT_TRUE(option_items(0, 16).empty());
}

// dependent_lines reads the options from the column and also writes presets into it for hidden
// lines. The blocks therefore build their own column, so that presets written in one cannot affect
// the next.
TEST(SeaTables, LinesThirtyToFortyThreeFollowTheOptions) {
    auto column = [](int type) {
        // The filler 0.5 differs from both presets, 0.1 and 1.0, so a line that was preset can be
        // told from one left alone.
        std::vector<float> v(kLines, 0.5f);
        for (int k = 14; k <= 25; ++k) v[row(k)] = 0;
        v[row(16)] = 1;
        v[row(17)] = 2;
        v[row(19)] = 1;
        v[row(23)] = 2;
        v[row(24)] = 2;
        v[row(15)] = 1;
        v[row(22)] = 1;
        (void)type;
        return v;
    };
    // Turns the flags back into line numbers, so a failure prints the lines themselves.
    auto shown = [](const DependentLines& d) {
        std::set<int> s;
        for (int k = 31; k <= 42; ++k)
            if (d.shown[row(k)]) s.insert(k);
        return s;
    };
    {  // nothing asked for: every dependent line hidden, the hidden ones preset
        auto v = column(9);
        DependentLines d = dependent_lines(9, v.data());
        EXPECT_TRUE(shown(d).empty());
        for (int k : {31, 33, 34, 38, 39, 40, 42}) EXPECT_FLOAT_EQ(v[row(k)], 0.1f) << k;
        EXPECT_FLOAT_EQ(v[row(41)], 1.0f);
        EXPECT_FLOAT_EQ(v[row(32)], 0.1f);  // line 15 is 1
    }
    {  // a duct with measured sound pressure: line 31 is the input power
        auto v = column(14);
        v[row(19)] = 7;
        DependentLines d = dependent_lines(14, v.data());
        EXPECT_EQ(shown(d), (std::set<int>{31}));
        EXPECT_EQ(d.label31, "Input power (W)");
        EXPECT_EQ(d.label30, "Sound pressure (Pa)");
        v[row(19)] = 6;
        d = dependent_lines(5, v.data());
        EXPECT_EQ(d.label30, "RMS Velocity (m/s)");
    }
    {  // a room with a plane internal source: lines 33, 34 and 41
        auto v = column(16);
        v[row(25)] = 10;
        EXPECT_EQ(shown(dependent_lines(16, v.data())), (std::set<int>{33, 34, 41}));
    }
    // The lines shown depend on type and excitation together: excitation 1 shows 33 and 34 for
    // type 9, but only 33 for type 5.
    struct Excitation {
        int type, value;
        std::set<int> lines;
    } excitations[] = {
        {9, 1, {33, 34}}, {5, 1, {33}},      {18, 2, {33, 34}}, {7, 3, {33, 34}},     {18, 3, {33}},
        {9, 4, {33, 34}}, {9, 5, {33, 41}},  {9, 7, {33, 34, 41}}, {5, 9, {33, 34, 41}}, {16, 6, {33}},
        {9, 11, {33}},
    };
    for (const Excitation& e : excitations) {
        auto v = column(e.type);
        v[row(25)] = static_cast<float>(e.value);
        v[row(41)] = 3;
        DependentLines d = dependent_lines(e.type, v.data());
        EXPECT_EQ(shown(d), e.lines) << "type " << e.type << " excitation " << e.value;
        if (e.value == 2) {
            EXPECT_FLOAT_EQ(v[row(41)], 1.0f);
        }
    }
    {  // user values asked for: radiation efficiency, impedances, modal density, mass
        auto v = column(9);
        v[row(15)] = 0;
        v[row(23)] = 1;
        v[row(16)] = 5;
        v[row(17)] = 1;
        v[row(24)] = 1;
        v[row(22)] = 4;
        EXPECT_EQ(shown(dependent_lines(9, v.data())), (std::set<int>{32, 35, 36, 37, 38, 39, 40, 42}));
    }
}

TEST(SeaTables, JunctionPageByType) {
    EXPECT_EQ(junction_types(), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 20, 21, 22, 23, 24, 31,
                                                  32, 33, 34, 35, 36, 40}));
    struct Case {
        std::vector<int> types;
        int groups, positions;
    } cases[] = {
        {{6, 7}, 6, 2},           {{1, 2}, 3, 2},  {{3}, 3, 3}, {{4}, 3, 4}, {{8}, 3, 2}, {{22}, 3, 2},
        {{23}, 3, 3},             {{24}, 3, 4},    {{5, 20, 21}, 2, 2},   {{9, 10, 11}, 1, 2},
        {{12, 33, 34}, 1, 3},     {{31, 32, 40}, 1, 2},                   {{35, 36}, 1, 5},
    };
    for (const Case& c : cases)
        for (int t : c.types) {
            EXPECT_EQ(group_limit(t), c.groups) << t;
            // Left unset on purpose of the call below: enabled_positions must write all five
            // entries, since the count reads every one.
            bool e[5];
            enabled_positions(t, e);
            EXPECT_EQ(std::count(e, e + 5, true), c.positions) << t;
            // The count does not say which positions are enabled. With this check, a count of 2
            // means exactly the first two.
            EXPECT_TRUE(e[0] && e[1]);
        }
    // clf_method_items sets this flag as well as returning the list, so each check of it refers to
    // the latest call.
    bool live = true;
    auto method = [&](int t) {
        std::vector<double> v;
        for (const Item& it : clf_method_items(t, live)) v.push_back(it.value);
        return v;
    };
    EXPECT_EQ(method(31), (std::vector<double>{1, 2}));
    EXPECT_TRUE(live);
    EXPECT_EQ(clf_method_items(32, live)[2].label, "Craik");
    EXPECT_EQ(clf_method_items(35, live)[0].label, "Norton and Craik");
    EXPECT_EQ(method(9), (std::vector<double>{1, 2}));
    // Type 9 returns the same values as type 31 but clears the flag, so the list alone does not
    // tell the two cases apart.
    EXPECT_FALSE(live);
    EXPECT_EQ(clf_method_items(9, live)[1].label, "Cremer, Maidanik or other");
}
