// The case-file runner itself: what passes, and every kind of failure with its line.
#include "case_runner.h"

#include "ui/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

qex_case::Outcome run(const std::string& text) {
    return qex_case::run_text("t.case", text, fs::current_path().string(), QEX_DIST_DIR);
}

std::string all(const qex_case::Outcome& o) {
    std::string s;
    for (auto& f : o.failures) s += f + "\n";
    return s;
}

// Calculator 13's incoherent sum: 90 dB + 90 dB = 93.01 dB (10 lg 2 = 3.0103 dB).
const char* kSum = R"(# two equal incoherent sources
open 13
set 14 47 90
set 14 46 90
expect 14 45 93.01
)";

TEST(CaseRunner, AFileWhoseExpectsHoldPasses) {
    auto o = run(kSum);
    EXPECT_TRUE(o.failures.empty()) << all(o);
}

TEST(CaseRunner, EachFailureIsReportedWithItsLineAndTheRunGoesOn) {
    struct Row {
        const char* line;
        const char* says;
    } rows[] = {
        {"jump 14 47", "unknown command \"jump\""},
        {"set 14 47", "set takes 3 arguments, got 2"},
        {"expect 14 45 1 2 3", "expect takes 3 to 4 arguments, got 5"},
        {"set 14 47 ninety", "a number for set, got \"ninety\""},
        {"set 99 1 3", "panel 99 is not loaded"},
        {"set 14 9999 3", "panel 14 has no control 9999"},
        {"set 14 81 7", "control 14 81 has no item of value 7"},
        {"pick 14 81 5", "an item index from 0 to 1, got \"5\""},
        {"expect 14 45 93.5", "expected 14 45 = 93.5 +- 0.005, got 93.01029968"},
        {"expect-text 14 81 \"Cylindrical\"", "expected 14 81 \"Cylindrical\", got \"Plane\""},
        {"expect-dimmed 14 72 0", "expected 14 72 not dimmed, got dimmed"},
        {"cell 122 19 99 1 5", "a cell within"},
        {"expect-cell 14 45 1 1 0", "expect-cell on a numeric"},
        {"expect-point 14 45 1 0 0", "a graph, got a numeric"},
        {"menu 9999", "an item of the main window's menu bar"},
        {"open 10", "a calculator of the catalogue, got \"10\""},
        {"answer maybe", "answer yes, no or cancel"},
        {"set 14 47 \"90", "a string without its closing quote"},
    };
    for (const Row& r : rows) {
        std::string text = std::string(kSum) + r.line + "\nexpect 14 45 93.01\n";
        auto o = run(text);
        ASSERT_EQ(o.failures.size(), 1u) << r.line << "\n" << all(o);
        EXPECT_EQ(o.failures[0].rfind("t.case:6: ", 0), 0u) << o.failures[0];
        EXPECT_NE(o.failures[0].find(r.says), std::string::npos) << o.failures[0];
    }
}

TEST(CaseRunner, ToleranceIsHalfALastShownDecimalUnlessGiven) {
    // 93.0103 shows as 93.01 (two decimals): 93.014 holds, 93.016 does not.
    auto o = run(std::string(kSum) + "expect 14 45 93.014\nexpect 14 45 93.016\nexpect 14 45 93.5 0.5\n"
                                     "expect 14 45 93.5 0.4\n");
    ASSERT_EQ(o.failures.size(), 2u) << all(o);
    EXPECT_NE(o.failures[0].find("t.case:7:"), std::string::npos);
    EXPECT_NE(o.failures[1].find("t.case:9:"), std::string::npos);
}

TEST(CaseRunner, MessageBoxesAreConsumedInOrderAndLeftoversFail) {
    // A back-calculation below the known level is refused with a message.
    const char* refuse = "set 14 45 85\ndblclick 14 47\n";
    auto ok = run(std::string(kSum) + refuse + "expect-message \"Unreasonable Input\" \"To solve level 1, the total level must be above the other level, 90.00 dB.\"\n"
                                               "expect-no-message\n");
    EXPECT_TRUE(ok.failures.empty()) << all(ok);

    auto wrong = run(std::string(kSum) + refuse + "expect-message \"Error\"\n");
    ASSERT_EQ(wrong.failures.size(), 1u) << all(wrong);
    EXPECT_NE(wrong.failures[0].find("got \"Unreasonable Input\""), std::string::npos);

    auto left = run(std::string(kSum) + refuse);
    ASSERT_EQ(left.failures.size(), 1u) << all(left);
    EXPECT_NE(left.failures[0].find("t.case:8: expected no message box, got \"Unreasonable Input\""),
              std::string::npos)
        << left.failures[0];

    auto none = run(std::string(kSum) + refuse + "expect-no-message\n");
    ASSERT_EQ(none.failures.size(), 1u) << all(none);
    EXPECT_NE(none.failures[0].find("t.case:8:"), std::string::npos);

    auto missing = run(std::string(kSum) + "expect-message \"Error\"\n");
    ASSERT_EQ(missing.failures.size(), 1u);
    EXPECT_NE(missing.failures[0].find("got none"), std::string::npos);
}

TEST(CaseRunner, ARefusedRowNeedsTheOneMessageTheTypedValueAndNothingElseChanged) {
    // A pressure of 0 Pa has no level: refused by name, the field keeps 0, nothing else moves.
    auto ok = run(std::string(kSum) + "refuse 14 48 0 \"The RMS pressure must be greater than 0 Pa.\"\n"
                                      "expect 14 48 1.0024\nexpect-no-message\n");
    EXPECT_TRUE(ok.failures.empty()) << all(ok);
    // A usable value computes: no message, and the level beside it changes.
    auto taken = run(std::string(kSum) + "refuse 14 48 2 \"x\"\n");
    ASSERT_EQ(taken.failures.size(), 2u) << all(taken);
    EXPECT_NE(taken.failures[0].find("got 0 message boxes"), std::string::npos) << taken.failures[0];
    EXPECT_NE(taken.failures[1].find("14 49 to stay"), std::string::npos) << taken.failures[1];
    // A calculator that computes on commit shows its message before the Run of refuse-run.
    auto early = run(std::string(kSum) + "refuse-run 14 48 0 \"The RMS pressure must be greater than 0 Pa.\"\n");
    ASSERT_FALSE(early.failures.empty());
    EXPECT_NE(early.failures[0].find("no message box on commit"), std::string::npos) << early.failures[0];
}

TEST(CaseRunner, ProgramsStartedAreNamedInTheOrderStarted) {
    // Calculator 5 starts the barrier program when it opens and at every run; calculator 59 starts
    // the four-pole solver at a run.
    const char* calc5 = "open 5\nexpect-programs \"barrier\"\n";
    auto ok = run(std::string(kSum) + "expect-programs \"\"\nanswer no\n" + calc5 +
                  "run\nopen 59\nrun\nexpect-programs \" barrier  transfermat \"\n");
    EXPECT_TRUE(ok.failures.empty()) << all(ok);

    auto wrong = run(std::string(calc5) + "run\nexpect-programs \"\"\nexpect-programs \"\"\n");
    ASSERT_EQ(wrong.failures.size(), 1u) << all(wrong);
    EXPECT_NE(wrong.failures[0].find("t.case:4: expected programs started \"\", got \"barrier\""),
              std::string::npos)
        << wrong.failures[0];
}

int bad_layer_call(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) ui::set_value(4242, 1, 1.0);  // no such panel
    return 0;
}

TEST(CaseRunner, AFailedPanelLayerCallIsAFailureOfItsLine) {
    run(kSum);  // registers the modules once, so the override below stays
    ui::register_ctrl_callback("Spl_s1", &bad_layer_call);
    auto o = run("open 13\n\nset 14 47 90\n");
    ui::register_ctrl_callback("Spl_s1", nullptr);
    ASSERT_FALSE(o.failures.empty());
    EXPECT_NE(o.failures[0].find("t.case:3: a panel-layer call failed"), std::string::npos) << o.failures[0];
}

TEST(CaseRunner, FileDialogsTakeQueuedAnswersAndSavedFilesLandInTheProgramDirectory) {
    // Save As writes the project where the answer says; opening it again shows the saved level.
    const char* warning = "expect-message \"Warning\"\n";
    auto o = run(std::string(kSum) + "answer-file \"sum.qex\"\nmenu 55\n" + warning + "set 14 47 70\nexpect 14 47 70\n"
                 "answer no\nanswer-file \"sum.qex\"\nmenu 53\nexpect 14 47 90\n");
    EXPECT_TRUE(o.failures.empty()) << all(o);

    auto silent = run(std::string(kSum) + "menu 55\n" + warning);
    ASSERT_EQ(silent.failures.size(), 1u) << all(silent);
    EXPECT_NE(silent.failures[0].find("file dialog"), std::string::npos);
}

// A case answers dialogs with files beside it (fixtures) only to read them: whatever it
// saves, by Save As under a fixture's name or by Save of a project opened from a fixture,
// goes into the program directory, and the fixture stays as it was.
TEST(CaseRunner, ASaveNeverWritesAFileBesideTheCase) {
    fs::path dir = fs::temp_directory_path() / ("qex6_runner_fixtures_" + std::to_string(::getpid()));
    fs::create_directories(dir / "saved");
    fs::path fixture = dir / "saved" / "c13.qex";
    fs::copy_file(fs::path(QEX_TEST_DATA) / ".." / "cases" / "shell" / "saved" / "c13.qex", fixture,
                  fs::copy_options::overwrite_existing);
    auto bytes = [](const fs::path& f) {
        std::ifstream in(f, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = bytes(fixture);
    auto o = qex_case::run_text("t.case",
                                "open 13\n"
                                "answer-file \"saved/c13.qex\"\nmenu 53\nexpect-no-message\n"
                                "set 14 47 70\nmenu 54\nexpect-no-message\n"  // Save, bound to what it opened
                                "set 14 47 71\nanswer-file \"saved/c13.qex\"\nmenu 55\n"  // Save As, the same name
                                "expect-message \"Warning\"\n"
                                "set 14 47 72\nanswer-file \"../saved/c13.qex\"\nmenu 55\nexpect-message \"Warning\"\n"
                                "answer-file \"saved/c13.qex\"\nmenu 53\nexpect 14 47 90\n",  // the fixture again
                                dir.string(), QEX_DIST_DIR);
    EXPECT_TRUE(o.failures.empty()) << all(o);
    EXPECT_EQ(bytes(fixture), before);
    EXPECT_EQ(std::distance(fs::recursive_directory_iterator(dir), fs::recursive_directory_iterator()), 2)
        << "the case wrote a file beside itself";

    fs::remove_all(dir);

    // A file to write named by its full path in the source tree is refused.
    fs::path source = fs::path(QEX_TEST_DATA) / "out.qex";
    auto outside = qex_case::run_text(
        "t.case", "open 13\nanswer-file \"" + source.string() + "\"\nmenu 55\nexpect-message \"Warning\"\n",
        QEX_TEST_DATA, QEX_DIST_DIR);
    ASSERT_EQ(outside.failures.size(), 1u) << all(outside);
    EXPECT_NE(outside.failures[0].find("a file to write in the source tree"), std::string::npos);
    EXPECT_FALSE(fs::exists(source));
}

TEST(CaseRunner, PrintWritesValuesAndCasesReadFromDisk) {
    fs::path f = fs::temp_directory_path() / ("qex6_runner_" + std::to_string(::getpid()) + ".case");
    std::ofstream(f) << kSum << "print 14 45\n";
    auto o = qex_case::run_file(f.string(), QEX_DIST_DIR);
    fs::remove(f);
    EXPECT_TRUE(o.failures.empty()) << all(o);
    EXPECT_EQ(o.printed, "14 45 = 93.01029968\n");
    // A case named without a folder runs in the current one.
    fs::path here = fs::current_path();
    fs::current_path(f.parent_path());
    std::ofstream(f) << kSum;
    auto bare = qex_case::run_file(f.filename().string(), QEX_DIST_DIR);
    fs::current_path(here);
    fs::remove(f);
    EXPECT_TRUE(bare.failures.empty()) << all(bare);
    auto missing = qex_case::run_file("/nonexistent/x.case", QEX_DIST_DIR);
    ASSERT_EQ(missing.failures.size(), 1u);
}

}  // namespace
