// Calculators 17 and 18 through their panels: classes and their dimming, the colours of
// the chosen and computed values, results without a value, and both sections.
#include "fund_fixture.h"

#include "app/fundamentals/protectors.h"
#include "app/shell/project.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace pc = protector_controls;
namespace ic = instrument_controls;

namespace {

// Opens calculator 17; text() reads the controls that answer in words, such as class ranges and
// verdicts.
class Protectors : public FundTest {
  protected:
    int p90 = 0;
    void open() {
        open_part1(3);
        ASSERT_EQ(cur_calculator, 17);
        p90 = calculator_panel;
    }
    std::string text(int control) {
        std::string s;
        ui::get_value(p90, control, s);
        return s;
    }
};

// Opens calculator 18; colour() and text() read what its controls show besides numbers.
class Instruments : public FundTest {
  protected:
    int p43 = 0;
    void open() {
        open_part1(2);
        ASSERT_EQ(cur_calculator, 18);
        p43 = calculator_panel;
    }
    int colour(int control) {
        // Starts at -1 so that a colour left unread does not pass for one of the expected ones.
        int c = -1;
        ui::get_attr(p43, control, ui::Attr::TextColor, c);
        return c;
    }
    std::string text(int control) {
        std::string s;
        ui::get_value(p43, control, s);
        return s;
    }
};

// Swaps one line, counted from 1, to spoil a single value of a saved section. A line number past
// the end changes nothing.
std::string replace_line(const std::string& text, int line, const std::string& with) {
    std::istringstream in(text);
    std::string out, l;
    for (int n = 1; std::getline(in, l); ++n) out += (n == line ? with : l) + "\n";
    return out;
}

}  // namespace

TEST_F(Protectors, ClassesDimWhatTheyDoNotDefine) {
    open();
    // 109.9 and 110 lie on either side of the upper end of the classes. The highest class has no
    // upper limit, so just that control is dimmed; from 110 on no class exists and all three are.
    ui::user_commit_value(p90, pc::LX, 109.9);
    EXPECT_EQ(text(pc::CLASS_RANGE), "26 or greater");
    EXPECT_EQ(v(p90, pc::CLASS_NUMBER), 5);
    EXPECT_EQ(dimmed(p90, pc::CLASS_UPPER), 1);
    EXPECT_EQ(dimmed(p90, pc::CLASS_LOWER), 0);
    ui::user_commit_value(p90, pc::LX, 110);
    EXPECT_EQ(text(pc::CLASS_RANGE), "not defined");
    for (int c : {pc::CLASS_NUMBER, pc::CLASS_LOWER, pc::CLASS_UPPER}) EXPECT_EQ(dimmed(p90, c), 1) << c;
    // Going back to an ordinary level has to undo the dimming as well as bring new numbers.
    ui::user_commit_value(p90, pc::LX, 95);
    for (int c : {pc::CLASS_NUMBER, pc::CLASS_LOWER, pc::CLASS_UPPER}) EXPECT_EQ(dimmed(p90, c), 0) << c;
    EXPECT_EQ(v(p90, pc::CLASS_NUMBER), 3);
    EXPECT_EQ(text(pc::CLASS_RANGE), "18-21");
}

TEST_F(Protectors, DeratingAndVerdicts) {
    open();
    ui::set_value(p90, pc::LA, 100.0f);
    ui::set_value(p90, pc::LC, 100.0f);
    ui::set_value(p90, pc::N, 29.0f);
    ui::user_commit_value(p90, pc::TYPE, 4);
    // Agrees with 75 % of the rating less 7 dB taken from the A-weighted level: 100 - (0.75 * 29 -
    // 7) = 85.25.
    EXPECT_NEAR(v(p90, 50), 85.25, 1e-4);
    EXPECT_EQ(text(17), "Under Protected");
    ui::user_commit_value(p90, pc::TYPE, 3);
    // Agrees with 30 % of the rating taken from the C-weighted level, without the 7 dB: 100 - 0.3
    // * 29 = 91.3.
    EXPECT_NEAR(v(p90, 49), 91.3, 1e-4);
    ui::user_commit_value(p90, pc::SELECTION, 4);
    EXPECT_EQ(v(p90, pc::SELECTION_PERCENT), 20);
    // LA is placed without a commit, so that the commit of LC calculates with the new pair. The
    // result of 68.75 means a reduction of 95 - 68.75 = 26.25 dB.
    ui::set_value(p90, pc::LA, 95.0f);
    ui::user_commit_value(p90, pc::LC, 96);  // HML: 68.75, "Over Protected"
    EXPECT_NEAR(v(p90, 37), 68.75, 1e-4);
    EXPECT_EQ(text(7), "Over Protected");
    ui::user_commit_value(p90, pc::ATTENUATION, 30);
    ui::user_commit_value(p90, pc::PERCENT, 99);
    // The unprotected 1 % of the time sets the limit: -10 lg(0.01 + 0.99 * 10^(-30/10)) = 19.59
    // dB, far less than the nominal 30.
    EXPECT_NEAR(v(p90, pc::EFFECTIVE), 19.59, 0.005);
}

TEST_F(Protectors, SectionRoundTrip) {
    open();
    ui::set_value(p90, pc::TYPE, 2);
    ui::set_value(p90, pc::SELECTION, 5);
    const int reals[12] = {41, 44, 38, 36, 35, 34, 33, 26, 25, 20, 19, 18};
    // Twelve different values, 10 to 26.5 in steps of 1.5, so that two controls swapped on saving
    // or reading would show.
    for (int i = 0; i < 12; ++i) ui::set_value(p90, reals[i], 10.0f + i * 1.5f);
    std::string s = capture([] { savefile_earprotectors(); });
    // Two choices, TYPE and then SELECTION, followed by the twelve reals.
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 14);
    EXPECT_EQ(s.substr(0, 4), "2\n5\n");
    for (int c : reals) ui::set_value(p90, c, 0.0f);
    ui::set_value(p90, pc::TYPE, 1);
    ASSERT_EQ(feed(s, [] { return openfile_earprotectors(); }), 0);
    EXPECT_EQ(v(p90, pc::TYPE), 2);
    EXPECT_EQ(v(p90, pc::SELECTION), 5);
    for (int i = 0; i < 12; ++i) EXPECT_NEAR(v(p90, reals[i]), 10.0 + i * 1.5, 1e-5) << reals[i];
    // A type and a selection outside their ranges, a word for a number, a level that is too large,
    // and a text cut in half. None of them may change the type on the panel.
    for (const std::string& bad : {replace_line(s, 1, "5"), replace_line(s, 2, "0"), replace_line(s, 7, "loud"),
                                   replace_line(s, 4, "2000"), s.substr(0, s.size() / 2)}) {
        EXPECT_NE(feed(bad, [] { return openfile_earprotectors(); }), 0);
        EXPECT_EQ(v(p90, pc::TYPE), 2);
    }
}

TEST_F(Instruments, ColoursOfTheChosenAndComputedValues) {
    open();
    ui::user_commit_value(p43, ic::MIC_MODE, 2);
    EXPECT_EQ(colour(ic::MIC_G), ui::BLUE);
    EXPECT_EQ(colour(ic::MIC_S), ui::BLACK);
    EXPECT_EQ(colour(ic::MIC_VOLTAGE), ui::BLACK);
    ui::user_commit_value(p43, ic::VIB_SELECTION, 22);
    // The chosen input turns red and the five values computed from it blue.
    EXPECT_EQ(colour(ic::VEL_L), ui::RED);
    for (int c : {ic::ACC, ic::VEL, ic::DISP, ic::ACC_L, ic::DISP_L}) EXPECT_EQ(colour(c), ui::BLUE) << c;
    ui::user_commit_value(p43, ic::DAMP_SELECTION, 11);
    EXPECT_EQ(colour(ic::T60), ui::RED);
    EXPECT_EQ(colour(ic::ETA), ui::BLUE);
    EXPECT_EQ(colour(ic::ALPHA), ui::BLUE);
    // T60 = ln(10^6) / (2 pi f eta) = 2.19881 s at 100 Hz gives back a loss factor of 0.01
    ui::user_commit_value(p43, ic::DAMP_F, 100);
    ui::user_commit_value(p43, ic::T60, 2.19881);
    EXPECT_NEAR(v(p43, ic::ETA), 0.01, 1e-6);
    // The quality factor is the reciprocal of the loss factor: 1 / 0.01 = 100.
    EXPECT_NEAR(v(p43, ic::Q), 100, 1e-3);
}

TEST_F(Instruments, ResultsWithoutAValueAreDimmedAndUndimmed) {
    open();
    // No accelerometer resonates at 0 Hz: refused by name, its section keeps what it showed
    // (the response, error and limit used to be dimmed).
    double mounting = v(p43, ic::MOUNTING), error = v(p43, ic::ERROR);
    ui::user_commit_value(p43, ic::FR, 0);
    auto m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The resonance frequency must be greater than 0 Hz.");
    // The control keeps the 0 that was typed; the refusal protects the results, not the input.
    EXPECT_EQ(v(p43, ic::FR), 0);
    for (int c : {ic::DENOMINATOR, ic::ERROR, ic::F_LIMIT}) EXPECT_EQ(dimmed(p43, c), 0) << c;
    EXPECT_EQ(v(p43, ic::ERROR), error);
    EXPECT_NEAR(v(p43, ic::MOUNTING), mounting, 1e-6);
    // A usable frequency again, so that the later checks for exactly one message see just their
    // own refusal.
    ui::user_commit_value(p43, ic::FR, 30000);
    EXPECT_TRUE(take_messages().empty());
    // a damping ratio of 1 or more as the input has no loss factor
    ui::user_commit_value(p43, ic::DAMP_SELECTION, 3);
    ui::user_commit_value(p43, ic::DZETA, 1);
    EXPECT_EQ(dimmed(p43, ic::ETA), 1);
    EXPECT_EQ(dimmed(p43, ic::Q), 1);
    // such a value is saved as 0, never as "nan"
    std::string s = capture([] { savefile_instrument(); });
    EXPECT_EQ(s.find("nan"), std::string::npos);
    EXPECT_EQ(s.find("inf"), std::string::npos);
    // An input that has a loss factor must light the result again.
    ui::user_commit_value(p43, ic::DZETA, 0.005);
    EXPECT_EQ(dimmed(p43, ic::ETA), 0);
    double vent = v(p43, ic::VENT_COMPUTED);
    ui::user_commit_value(p43, ic::VENT_RADIUS, 0);
    m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The vent radius must be greater than 0 mm.");
    EXPECT_EQ(v(p43, ic::VENT_COMPUTED), vent);
    // Restored before the next refusal, so that the one message expected there is about a1.
    ui::user_commit_value(p43, ic::VENT_RADIUS, 0.5);
    // a first amplitude of 0 gives no damping capacity: refused (it left the capacity dimmed)
    double capacity = v(p43, ic::CAPACITY);
    ui::user_commit_value(p43, ic::A1, 0);
    m = take_messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "The amplitude a1 must be greater than 0.");
    EXPECT_EQ(v(p43, ic::CAPACITY), capacity);
}

TEST_F(Instruments, NoiseCharacterTextsAndTheMountingLabel) {
    open();
    ui::user_commit_value(p43, ic::CHARACTER, 5);
    EXPECT_EQ(text(7), "Repeated impulses");
    EXPECT_EQ(text(4), "Difficult to assess. More harmful to hearing than it sounds");
    ui::user_commit_value(p43, ic::CHARACTER, 1);
    EXPECT_EQ(text(7), "Constant continuous noise");
    EXPECT_EQ(text(6), "Direct reading of A-weighted value");
    EXPECT_EQ(text(5), "Sound level meter");
    EXPECT_EQ(text(4), "Octave or 1/3-octave analysis if noise is excessive");
    // The THICKNESS control serves two quantities, and the choice of structure decides which of
    // them its label names.
    ui::user_commit_value(p43, ic::STRUCTURE, 0);
    std::string label;
    ui::get_attr(p43, ic::THICKNESS, ui::Attr::Label, label);
    EXPECT_EQ(label, "Accelerometer diameter (mm)");
}

TEST_F(Instruments, SectionRoundTrip) {
    open();
    ui::set_value(p43, ic::VENT_MODE, 1);
    ui::set_value(p43, ic::VENT_USED, 1.5e10f);
    ui::set_value(p43, ic::VIB_SELECTION, 31);
    ui::set_value(p43, ic::DAMP_SELECTION, 13);
    ui::set_value(p43, ic::ZETA, 0.02f);
    ui::set_value(p43, ic::A2, 0.8f);
    std::string s = capture([] { savefile_instrument(); });
    EXPECT_EQ(std::count(s.begin(), s.end(), '\n'), 54);
    ui::set_value(p43, ic::VENT_USED, 1.0f);
    ui::set_value(p43, ic::VIB_SELECTION, 11);
    ui::set_value(p43, ic::ZETA, 0.0f);
    ui::set_value(p43, ic::A2, 0.0f);
    // Reading fills the controls without calculating. A calculation at this point would replace
    // the 1.5e10 that the next line looks for.
    ASSERT_EQ(feed(s, [] { return openfile_instrument(); }), 0);
    // Floats near 1.5e10 lie 1024 apart, so the tolerance of 1e4 is about ten steps.
    EXPECT_NEAR(v(p43, ic::VENT_USED), 1.5e10, 1e4);  // through control 38 only
    EXPECT_EQ(v(p43, ic::VIB_SELECTION), 31);
    EXPECT_EQ(v(p43, ic::DAMP_SELECTION), 13);
    EXPECT_NEAR(v(p43, ic::ZETA), 0.02, 1e-7);
    EXPECT_NEAR(v(p43, ic::A2), 0.8, 1e-7);
    // with vent mode 1 the run after reading overwrites the resistance with the computed one
    run_qex();
    EXPECT_NEAR(v(p43, ic::VENT_USED), 7.4153e10, 1e6);
    for (const std::string& bad : {replace_line(s, 1, "4"), replace_line(s, 2, "2"), replace_line(s, 3, "7"),
                                   replace_line(s, 4, "3"), replace_line(s, 5, "13"), replace_line(s, 6, "6"),
                                   replace_line(s, 30, "x"), s.substr(0, 100)}) {
        EXPECT_NE(feed(bad, [] { return openfile_instrument(); }), 0);
        EXPECT_EQ(v(p43, ic::VIB_SELECTION), 31);
    }
}
