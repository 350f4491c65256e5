// Text typed into a number field, and what the layer notes for the shell: the writes and
// reads of a computation, the user's commits, the messages a transaction holds.
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int commits = 0;
int on_commit(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) ++commits;
    return 0;
}

const char* const kResource = R"json({"panels":[
 {"id":1,"title":"Panel","height":300,"width":400,"controls":[
   {"id":1,"kind":"numeric","type":"double","label":"Level (dB)","default":90,"min":-100,"max":194,
    "callback":"count","row":0,"col":0},
   {"id":2,"kind":"numeric","type":"float","label":"Speed (km/h)","default":999999,"min":0,"max":999999,
    "words":[{"value":999999,"label":"hourly"}],"callback":"count","row":0,"col":1},
   {"id":3,"kind":"numeric","label":"","default":1,"callback":"count","row":1,"col":0},
   {"id":4,"kind":"numeric","label":"Result (dB)","mode":"indicator","row":1,"col":1},
   {"id":5,"kind":"binary","label":"Switch","row":2,"col":0}
 ]}]})json";

class TypedText : public ::testing::Test {
  protected:
    ui::testing::Driver drv;
    int p = 0;
    void SetUp() override {
        ui::reset_panels();
        ui::register_ctrl_callback("count", &on_commit);
        ASSERT_EQ(ui::load_resource_text(kResource), "");
        p = ui::load_panel(0, 1);
        commits = 0;
    }
    void TearDown() override {
        ui::set_field_sentence_hook(nullptr);
        ui::set_user_commit_hook(nullptr);
        ui::reset_panels();
    }
};

// The one notation of a number, whatever the desktop's language; the limits of the double
// range on both sides.
TEST_F(TypedText, ANumberIsDigitsWithAPointAndAnExponent) {
    struct Row {
        const char* text;
        bool number;
        double value;
    } rows[] = {
        {"12", true, 12},
        {" -1.5 ", true, -1.5},
        {"+.5", true, 0.5},
        {"5.", true, 5},
        {"2e-3", true, 2e-3},
        {"1E+3", true, 1000},
        {"1.7976931348623157e308", true, 1.7976931348623157e308},  // the largest double
        {"2.2250738585072014e-308", true, 2.2250738585072014e-308},  // the smallest normal one
        {"1.8e308", false, 0},   // beyond the range
        {"1e400", false, 0},
        {"4.9e-324", false, 0},  // too small to hold whole
        {"1e-400", false, 0},
        {"1,5", false, 0},
        {"2,500", false, 0},
        {"1 000", false, 0},
        {"nan", false, 0},
        {"inf", false, 0},
        {"-Infinity", false, 0},
        {"0x10", false, 0},
        {".", false, 0},
        {"e5", false, 0},
        {"1e", false, 0},
        {"1e+", false, 0},
        {"--1", false, 0},
        {"", false, 0},
        {"abc", false, 0},
    };
    for (const Row& r : rows) {
        double v = -7;
        EXPECT_EQ(ui::read_typed_number(p, 1, r.text, v), r.number) << r.text;
        if (r.number) {
            EXPECT_DOUBLE_EQ(v, r.value) << r.text;
        }
    }
    double v = 0;
    EXPECT_TRUE(ui::read_typed_number(p, 2, " Hourly ", v));  // a word of the field
    EXPECT_EQ(v, 999999);
    EXPECT_FALSE(ui::read_typed_number(p, 1, "hourly", v));    // not a word of this one
}

// Text that is no number: one message naming the field (its own sentence where the
// application has one), the text kept, the value and the other controls untouched, no
// callback; a number, or a program write, ends it.
TEST_F(TypedText, TextThatIsNoNumberIsRefusedAndKept) {
    ui::set_value(p, 4, 50.0);
    ui::user_type_text(p, 1, "loud");
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text, "Level (dB) takes a number from -100 to 194. \"loud\" is not a number.");
    EXPECT_EQ(commits, 0);
    double v = 0;
    ui::get_value(p, 1, v);
    EXPECT_EQ(v, 90);
    std::string typed;
    EXPECT_EQ(ui::get_typed_text(p, 1, typed), 1);
    EXPECT_EQ(typed, "loud");
    std::string why;
    ui::get_typed_text_message(p, 1, why);
    EXPECT_EQ(why, drv.messages[0].text);

    // The generic sentence: a field without a label, and one with a word.
    ui::user_type_text(p, 3, "x");
    EXPECT_EQ(drv.messages.back().text, "This field takes a number. \"x\" is not a number.");
    ui::user_type_text(p, 2, "fast");
    EXPECT_EQ(drv.messages.back().text,
              "Speed (km/h) takes a number from 0 to 999999, or hourly. \"fast\" is not a number.");

    // The application's sentence, when it has one for the field.
    ui::set_field_sentence_hook([](int, int control) {
        return control == 1 ? std::string("The level must lie between -100 and 194 dB.") : std::string();
    });
    ui::user_type_text(p, 1, "1,5");
    EXPECT_EQ(drv.messages.back().text,
              "The level must lie between -100 and 194 dB. \"1,5\" is not a number: write decimals with a point, "
              "as in 1.5, and no separators between thousands.");
    EXPECT_EQ(commits, 0);

    ui::user_type_text(p, 1, "80");
    EXPECT_EQ(commits, 1);
    ui::get_value(p, 1, v);
    EXPECT_EQ(v, 80);
    EXPECT_EQ(ui::get_typed_text(p, 1, typed), 0);
    ui::set_value(p, 3, 2.0);  // a program write
    EXPECT_EQ(ui::get_typed_text(p, 3, typed), 0);
    // A number beyond the field's range is taken as a typed number always was: held at the limit.
    ui::user_type_text(p, 1, "1e300");
    ui::get_value(p, 1, v);
    EXPECT_EQ(v, 194);
}

// What the stale-results mechanism builds on: the controls a computation reads and writes
// (attributes are no content), and each user commit with what its callbacks wrote.
TEST_F(TypedText, LogsOfReadsWritesAndCommits) {
    std::size_t r = ui::begin_read_log(), w = ui::begin_write_log();
    double v = 0;
    ui::get_value(p, 1, v);
    ui::set_value(p, 4, 3.0);
    ui::set_attr(p, 4, ui::Attr::Dimmed, 1);
    std::size_t inner = ui::begin_write_log();
    ui::set_value(p, 3, 4.0);
    EXPECT_EQ(ui::end_write_log(inner), (std::vector<std::pair<int, int>>{{p, 3}}));
    EXPECT_EQ(ui::end_write_log(w), (std::vector<std::pair<int, int>>{{p, 4}, {p, 3}}));
    EXPECT_EQ(ui::end_read_log(r), (std::vector<std::pair<int, int>>{{p, 1}}));

    static std::vector<int> heard;
    heard.clear();
    ui::set_user_commit_hook([](int, int control, const std::vector<std::pair<int, int>>& written) {
        heard.push_back(control);
        heard.push_back(static_cast<int>(written.size()));
    });
    ui::user_commit_value(p, 1, 70);
    EXPECT_EQ(heard, (std::vector<int>{1, 0}));
    ui::begin_transaction();  // the program's own doing: no user commit
    ui::user_commit_value(p, 1, 60);
    ui::rollback_transaction();
    EXPECT_EQ(heard.size(), 2u);
}

// A quiet transaction asks nothing and holds its messages for the caller to read; a switch
// written with a value other than 0 or 1 while inputs are watched is a problem.
TEST_F(TypedText, QuietTransactionsAndSwitchProblems) {
    ui::begin_transaction();
    ui::set_transaction_quiet();
    drv.confirm_answers.push_back(1);
    EXPECT_EQ(ui::confirm_popup("Q", "Sure?"), 0);
    std::string path;
    EXPECT_EQ(ui::file_select_popup("", "", "*.qex", "Open", false, path), ui::FILE_NONE);
    std::size_t serial = ui::message_serial();
    ui::message_popup("Unreasonable Input", "No.");
    EXPECT_EQ(ui::held_messages(), (std::vector<std::pair<std::string, std::string>>{{"Unreasonable Input", "No."}}));
    EXPECT_EQ(ui::message_titles_since(serial), (std::vector<std::string>{"Unreasonable Input"}));
    ui::watch_inputs();
    ui::set_value(p, 5, 2);
    std::vector<ui::InputProblem> problems = ui::input_problems();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_TRUE(problems[0].binary);
    EXPECT_EQ(problems[0].value, 2);
    ui::rollback_transaction();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_TRUE(drv.confirms.empty());
    EXPECT_EQ(drv.confirm_answers.size(), 1u);
}

}  // namespace
