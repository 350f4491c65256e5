/*
 * Checks a loudness calculation from 28 one-third-octave levels in three stages: the numeric
 * method, the parser for the level file, and the program that reads one file and writes another.
 * The method tests build simple spectra and mostly compare loudness before rounding, because
 * rounding would hide small differences. The file tests write levels and read results in the
 * calculator's own formats, so both ends of the exchange are covered. The program runs in process
 * for most cases and once as the built executable, each test in its own folder, where a level file
 * goes in and Loudness.csv comes out.
 */
#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "iso532.h"

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the child
// inherits the environment.
extern char** environ;

namespace fs = std::filesystem;
using iso532::Field;
using iso532::ThirdLevels;

namespace {

// Bands count from 0 at 25 Hz and rise tenfold every ten bands, so 10 is 250 Hz and 16 is 1 kHz.
constexpr int k1k = 16;  // index of the 1 kHz band

// A level of 0 dB would not do as silence: with 0 dB in every band the loudness is slightly above
// zero. At -100 dB no band is near the threshold.
ThirdLevels silence() {
    ThirdLevels t;
    t.fill(-100.0);
    return t;
}

ThirdLevels single_band(int band, double level) {
    auto t = silence();
    t[band] = level;
    return t;
}

// ISO 532-1:2017, Annex B, test signal 1: one-third-octave levels from 25 Hz.
ThirdLevels annex_signal_1() {
    return {-60, -60, 78, 79, 89, 72, 80, 89, 75, 87, 85, 79, 86, 80,
            71,  70,  72, 71, 72, 74, 69, 65, 67, 77, 68, 58, 45, 30};
}

// The same level in every band, as pink noise has.
ThirdLevels flat(double level) {
    ThirdLevels t;
    t.fill(level);
    return t;
}

// The method's loudness before it is rounded for the report.
double sone(const ThirdLevels& t, Field f = Field::free) { return iso532::total_loudness(iso532::main_loudness(t, f)); }

// The level file exactly as the loudness calculator writes it.
std::string caller_file(const ThirdLevels& t) {
    // These four lines put band i on line i + 5, which the line numbers in the parser's expected
    // messages rely on.
    std::string s = "# 28 third octave levels from 25 Hz to 12500 Hz\n"
                    "# Only the numbers to the right of the colon are interpreted. \n"
                    "# Lines starting with # are ignored.\n"
                    "#\n";
    char line[64];
    for (int i = 0; i < iso532::kThirdBands; ++i) {
        // Levels are written with one decimal, so a test that compares them after reading needs
        // levels that survive this, such as 23.5.
        std::snprintf(line, sizeof line, "%7.1f\t:%6.1f\n", iso532::kThirdCentre[i], t[i]);
        s += line;
    }
    return s;
}

// Reads "Loudness.csv" the way the calculator does: two lines skipped, then the
// fields after the first and second ';' read with "%f".
bool caller_parse(const fs::path& file, float& n, float& ln) {
    FILE* f = std::fopen(file.c_str(), "r");
    if (!f) return false;
    bool ok = true;
    for (int line = 0; line < 2 && ok; ++line) {
        int c = 0;
        // At most 256 characters are looked at. The end of the file or a longer line leaves c as
        // something other than a newline, and the read fails.
        for (int k = 0; k < 256 && (c = std::fgetc(f)) != EOF && c != '\n'; ++k) {
        }
        ok = c == '\n';
    }
    for (int field = 0; field < 2 && ok; ++field) {
        int c = 0;
        for (int k = 0; k < 256 && (c = std::fgetc(f)) != EOF && c != ';'; ++k) {
        }
        // In "Total loudness;1.000;40.0" the first pass skips to the first semicolon and reads
        // 1.000. The second pass meets the next semicolon at once and reads 40.0.
        ok = c == ';' && std::fscanf(f, "%f", field == 0 ? &n : &ln) == 1;
    }
    std::fclose(f);
    return ok;
}

// A file that cannot be opened gives an empty string. Binary mode keeps line ends as they are.
std::string slurp(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Replaces whatever the file held before.
void put(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary);
    out << text;
}

// A fresh working directory per test, so that ctest -j can run them side by side.
class iso532Program : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test's name keeps tests apart, and the process number keeps apart two runs of the
        // same test. The folder is removed first because a process number can come round again.
        dir_ = fs::temp_directory_path() /
               ("iso532_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" + std::to_string(::getpid()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        // With an error code, remove_all reports a failure here instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // File names in args are looked up in dir_, which is passed in, so the test process does not
    // change its own working directory. The error text is handed back only when asked for.
    int run(const std::vector<std::string>& args, std::string* err_text = nullptr) {
        std::ostringstream err;
        const int rc = iso532::run(args, dir_, err);
        if (err_text) *err_text = err.str();
        return rc;
    }
    fs::path dir_;
};

}  // namespace

// --- The method against independent values ----------------------------------

TEST(iso532Method, TestSignalOneOfTheStandard) {
    // ISO 532-1:2017, Annex B, test signal 1 (free field): N = 83.296 sone,
    // LN = 103.8 phon.
    const auto t = annex_signal_1();
    const double raw = iso532::total_loudness(iso532::main_loudness(t, Field::free));
    // The tolerance is 0.1 percent, about 0.083 sone.
    EXPECT_NEAR(raw, 83.296, 0.001 * 83.296);
    const auto r = iso532::stationary_loudness(t, Field::free);
    EXPECT_NEAR(r.sone, 83.296, 0.001 * 83.296);
    EXPECT_DOUBLE_EQ(r.phon, 103.8);
}

TEST(iso532Method, ReportedValuesAreRoundedAsTheStandardReportsThem) {
    // N to three decimals up to 16 sone and to two above; LN to 0.1 phon.
    struct Case {
        double raw, rounded;
    } sone_cases[] = {{0.12345, 0.123}, {3.4567, 3.457}, {15.9996, 16.0}, {16.0004, 16.0},
                      {16.016, 16.02},  {83.2951, 83.3}, {250.444, 250.44}};
    // The value 16.016 shows the switch: it would stay as it is with three decimals but becomes
    // 16.02 with two. From below, 15.9996 rounds to 16.0 by the three-decimal rule.
    for (const auto& c : sone_cases) EXPECT_DOUBLE_EQ(iso532::rounded_loudness(c.raw), c.rounded) << c.raw;
    struct LevelCase {
        double raw, rounded;
    } phon_cases[] = {{103.8038, 103.8}, {2.76, 2.8}, {39.96, 40.0}, {58.04, 58.0}};
    for (const auto& c : phon_cases) EXPECT_DOUBLE_EQ(iso532::rounded_level(c.raw), c.rounded) << c.raw;

    // The reported pair: LN from the rounded N, both rounded.
    auto t = single_band(k1k, 72.0);
    const auto r = iso532::stationary_loudness(t, Field::free);
    const double raw = iso532::total_loudness(iso532::main_loudness(t, Field::free));
    EXPECT_DOUBLE_EQ(r.sone, iso532::rounded_loudness(raw));
    // The level is worked out from r.sone, the rounded loudness, and not from raw. The logarithmic
    // formula used here holds from 1 sone up, which 72 dB at 1 kHz exceeds.
    EXPECT_DOUBLE_EQ(r.phon, iso532::rounded_level(40.0 + 33.22 * std::log10(r.sone)));
}

TEST(iso532Method, OneKilohertzBandRoughlyDoublesPerTenDecibels) {
    // The sone scale at 1 kHz doubles loudness for every 10 dB; the method
    // follows it closely in the middle of the level range.
    for (double level : {60.0, 70.0, 80.0, 90.0, 100.0}) {
        const double ratio = sone(single_band(k1k, level + 10.0)) / sone(single_band(k1k, level));
        // A deviation of 3 percent from exact doubling is allowed.
        EXPECT_NEAR(ratio, 2.0, 0.06) << level << " dB";
    }
}

TEST(iso532Method, TenDecibelRiseOfBroadbandNoiseRoughlyDoublesLoudness) {
    // A flat one-third-octave spectrum is pink noise; its loudness grows a little
    // slower than the 1 kHz sone scale (Zwicker: about 1.8 to 2 per 10 dB).
    for (double level : {40.0, 50.0, 60.0, 70.0}) {
        const double ratio = sone(flat(level + 10.0)) / sone(flat(level));
        EXPECT_GT(ratio, 1.7) << level;
        EXPECT_LT(ratio, 2.1) << level;
    }
}

TEST(iso532Method, DiffuseFieldEqualsFreeFieldRaisedByTheDiffuseFieldCorrection) {
    // A single band above 250 Hz is a critical band of its own, so the diffuse
    // field is the free field shifted by that band's correction.
    struct Case {
        int band;
        double correction;  // dB, diffuse minus free
    } cases[] = {{12, 1.2}, {13, 1.6}, {k1k, 3.0}, {18, 0.0}, {20, -2.0}, {25, 4.0}, {27, 4.0}};
    for (const auto& c : cases) {
        for (double level : {30.0, 60.0, 90.0}) {
            const double diffuse = sone(single_band(c.band, level), Field::diffuse);
            // For the 1 kHz band at 60 dB the correction is 3 dB, so the diffuse field must equal
            // a free field at 63 dB. The tolerance is relative and covers only floating-point
            // rounding; where the free loudness is zero, the diffuse one must be exactly zero.
            const double free = sone(single_band(c.band, level + c.correction), Field::free);
            EXPECT_NEAR(diffuse, free, 1e-9 * free) << iso532::kThirdCentre[c.band] << " Hz, " << level << " dB";
        }
    }
    // And the shift shows in the totals: louder at 1 kHz, quieter at 2.5 kHz.
    EXPECT_GT(sone(single_band(k1k, 60), Field::diffuse), sone(single_band(k1k, 60), Field::free));
    EXPECT_LT(sone(single_band(20, 60), Field::diffuse), sone(single_band(20, 60), Field::free));
}

TEST(iso532Method, SilenceAndLevelsBelowThresholdGiveNoLoudness) {
    // Compared exactly: below threshold the method has to give zero and not a tiny remainder.
    EXPECT_EQ(sone(silence()), 0.0);
    EXPECT_EQ(sone(flat(-10.0)), 0.0);
    // The ear-canal resonance lifts 0 dB at 4 kHz just above threshold.
    EXPECT_GT(sone(flat(0.0)), 0.0);
    // The upper limit keeps the result just above threshold, so a wrong threshold in other bands
    // would show.
    EXPECT_LT(sone(flat(0.0)), 0.01);
    // 1 kHz: threshold in quiet near 3 dB.
    EXPECT_EQ(sone(single_band(k1k, 2.0)), 0.0);
    EXPECT_GT(sone(single_band(k1k, 6.0)), 0.0);
    // Low bands are heavily corrected: 25 Hz at 40 dB is inaudible.
    EXPECT_EQ(sone(single_band(0, 40.0)), 0.0);
}

TEST(iso532Method, LowFrequencyBandsAreQuieterAtTheSameLevel) {
    // Equal-loudness contours: the lower the band below 500 Hz, the more level
    // it needs; 25 Hz stays under 1 sone even at 70 dB.
    double previous = -1.0;
    // These are the bands at 25, 40, 63, 100, 160, 250 and 500 Hz. Starting from -1 lets the first
    // band be inaudible, but from then on each must be strictly louder than the one before.
    for (int band : {0, 2, 4, 6, 8, 10, 13}) {
        const double n = sone(single_band(band, 50.0));
        EXPECT_GT(n, previous) << iso532::kThirdCentre[band] << " Hz";
        previous = n;
    }
    // After the loop, previous holds the loudness at 500 Hz, which may exceed that at 1 kHz by no
    // more than 5 percent.
    EXPECT_LT(previous, sone(single_band(k1k, 50.0)) * 1.05);
    EXPECT_LT(sone(single_band(0, 70.0)), 1.0);
    EXPECT_LT(sone(single_band(4, 40.0)), 0.3);
}

TEST(iso532Method, LoudnessNeverFallsWhenABandRises) {
    // The fixed seed makes a failing trial come up again on the next run.
    std::mt19937 gen(532);
    std::uniform_real_distribution<double> level(-10.0, 110.0);
    std::uniform_int_distribution<int> band(0, iso532::kThirdBands - 1);
    for (int trial = 0; trial < 500; ++trial) {
        ThirdLevels t;
        for (auto& v : t) v = level(gen);
        const Field f = trial % 2 ? Field::free : Field::diffuse;
        const double before = sone(t, f);
        auto raised = t;
        const int b = band(gen);
        raised[b] = std::min(raised[b] + 5.0, 120.0);
        // Equal loudness is allowed, since a band that is masked or below threshold adds nothing
        // when it rises. The factor leaves room for floating-point rounding.
        EXPECT_GE(sone(raised, f), before * (1 - 1e-12)) << "trial " << trial << " band " << b;
    }
}

// From 1 sone up the level follows the logarithm: 16 sone gives 40 + 33.22 * 1.204 = 80 phon.
// Below 1 sone a power law takes over, whose small offset keeps zero loudness at 2.8 phon where a
// logarithm would have no value.
TEST(iso532Method, LoudnessLevelFromLoudness) {
    struct Case {
        double n, ln;
    } cases[] = {
        {1.0, 40.0},
        {2.0, 40.0 + 33.22 * std::log10(2.0)},  // about 50 phon
        {16.0, 80.0},
        {0.5, 31.4},                          // 40 * 0.5005^0.35
        {0.0, 2.8},                           // 40 * 0.0005^0.35
    };
    for (const auto& c : cases) EXPECT_NEAR(iso532::loudness_level(c.n), c.ln, 0.05) << c.n;
}

// --- The level file ----------------------------------------------------------

TEST(iso532Parse, ReadsTheCallersFileIncludingWindowsLineEnds) {
    ThirdLevels t;
    // Each band gets a different level, so a swapped or skipped line shows. The halves in odd
    // bands, such as 23.5 in band 3, test the decimal and are exact in binary, which allows an
    // exact comparison.
    for (int i = 0; i < iso532::kThirdBands; ++i) t[i] = 20.0 + i + 0.5 * (i % 2);
    std::string text = caller_file(t);
    // The second variant is the same text with a carriage return before every newline.
    for (const std::string& variant : {text, [&] {
             std::string crlf;
             for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return crlf;
         }()}) {
        ThirdLevels got{};
        std::string error;
        ASSERT_TRUE(iso532::parse_levels(variant, got, error)) << error;
        for (int i = 0; i < iso532::kThirdBands; ++i) EXPECT_DOUBLE_EQ(got[i], t[i]);
    }
}

TEST(iso532Parse, AcceptsBareNumbersBlankLinesAndIndentedComments) {
    std::string text = "  # comment\n\n";
    // Without a colon the whole line is the number. Band 3 is written as +3 to show that a leading
    // plus sign is accepted.
    for (int i = 0; i < 28; ++i) text += (i == 3 ? "+" : "") + std::to_string(i) + "\n";
    ThirdLevels got{};
    std::string error;
    ASSERT_TRUE(iso532::parse_levels(text, got, error)) << error;
    EXPECT_EQ(got[3], 3.0);
    EXPECT_EQ(got[27], 27.0);
}

TEST(iso532Parse, RejectsMalformedFilesNamingTheLine) {
    const std::string good = caller_file(flat(50.0));
    const auto replace_line = [&](int band, const std::string& line) {
        std::string s = good;
        const std::string old = [&] {
            char buf[64];
            std::snprintf(buf, sizeof buf, "%7.1f\t:%6.1f\n", iso532::kThirdCentre[band], 50.0);
            return std::string(buf);
        }();
        // The line to replace is rebuilt with caller_file's format and the 50 dB of the good file.
        // If either changed, find would come back empty-handed and replace would throw.
        s.replace(s.find(old), old.size(), line);
        return s;
    };
    struct Case {
        std::string text;
        std::string message;
    } cases[] = {
        {"", "only 0 of the 28"},
        {"# nothing but comments\n", "only 0 of the 28"},
        {good.substr(0, good.rfind("12500.0")), "only 27 of the 28"},
        {good + "16000.0\t:  50.0\n", "line 33: more than 28"},
        {replace_line(0, "   25.0\t:  abc\n"), "line 5: \"abc\" is not a level"},
        {replace_line(5, "   80.0\t:  50 dB\n"), "line 10: \"50 dB\" is not a level"},
        {replace_line(5, "   80.0\t:\n"), "line 10: \"\" is not a level"},
        {replace_line(5, "   80.0\t:  50,5\n"), "line 10"},
        {replace_line(5, "   80.0\t:  +-5\n"), "line 10"},
        {replace_line(5, "   80.0\t:  nan\n"), "line 10: the level is not a finite number"},
        {replace_line(5, "   80.0\t:  inf\n"), "line 10: the level is not a finite number"},
        {replace_line(20, " 2500.0\t: 120.1\n"), "line 25: the level 120.1 dB of the 2500 Hz band is above 120 dB"},
        // the level read is named, not 0 (the fixed form did not fit its buffer)
        {replace_line(1, "   31.5\t: 1e300\n"), "the level 1e+300 dB of the 31.5 Hz band is above 120 dB"},
        {replace_line(1, "   31.5\t: 1e308\n"), "the level 1e+308 dB of the 31.5 Hz band is above 120 dB"},
        {std::string("\0\0\0", 3), "line 1"},
    };
    for (const auto& c : cases) {
        ThirdLevels got{};
        std::string error;
        EXPECT_FALSE(iso532::parse_levels(c.text, got, error)) << c.message;
        // Only part of the message is compared, so the words around it may change.
        EXPECT_NE(error.find(c.message), std::string::npos) << "got: " << error;
    }
}

TEST(iso532Parse, AcceptsTheEdgesOfTheLevelRange) {
    // The upper limit itself, 120.0 dB, is accepted, while 120.1 dB is refused in the test above.
    // Far below hearing, a level is still a valid number and must lead to a finite loudness.
    auto t = flat(50.0);
    t[0] = 120.0;
    t[1] = -300.0;
    ThirdLevels got{};
    std::string error;
    ASSERT_TRUE(iso532::parse_levels(caller_file(t), got, error)) << error;
    EXPECT_EQ(got[0], 120.0);
    EXPECT_EQ(got[1], -300.0);
    EXPECT_TRUE(std::isfinite(sone(got)));
}

// --- The program as the calculator starts it ---------------------------------

TEST(iso532Output, ExactFormatOfLoudnessCsv) {
    // The result is given as loudness first, then level. The two heading lines are the ones that
    // caller_parse skips, so their number must stay at two.
    const std::string text = iso532::format_result({1.0, 40.0}, Field::free);
    EXPECT_EQ(text,
              "ISO 532-1:2017 stationary loudness from one-third-octave levels, free field\n"
              "Quantity;N (sone);LN (phon)\n"
              "Total loudness;1.000;40.0\n");
    EXPECT_NE(iso532::format_result({63.54, 99.9}, Field::diffuse).find("diffuse field\n"), std::string::npos);
    // Above 16 sone N carries two decimals, as it is rounded.
    EXPECT_NE(iso532::format_result({83.3, 103.8}, Field::free).find("\nTotal loudness;83.30;103.8\n"),
              std::string::npos);
    // At 15.999 sone, just under the switch, three decimals are still written.
    EXPECT_NE(iso532::format_result({15.999, 80.0}, Field::free).find("\nTotal loudness;15.999;80.0\n"),
              std::string::npos);
}

TEST_F(iso532Program, CallerReadsTheResultOfAFreeAndADiffuseFieldRun) {
    const auto t = annex_signal_1();
    put(dir_ / "QexLoudSPL.txt", caller_file(t));
    // Both runs use the same folder, so the second also shows that an existing Loudness.csv is
    // replaced.
    for (Field f : {Field::free, Field::diffuse}) {
        ASSERT_EQ(run({"Stationary_Levels", f == Field::free ? "F" : "D", "QexLoudSPL.txt"}), 0);
        float n = 0, ln = 0;
        ASSERT_TRUE(caller_parse(dir_ / "Loudness.csv", n, ln)) << slurp(dir_ / "Loudness.csv");
        if (f == Field::free) {
            // The standard's 83.296 sone is above 16, so it is reported with two decimals as
            // 83.30.
            EXPECT_FLOAT_EQ(n, 83.30f);
            EXPECT_FLOAT_EQ(ln, 103.8f);
        } else {
            // The expected values come from the library itself, so this branch checks that they
            // pass through the file unchanged, not that they are right.
            const auto expected = iso532::stationary_loudness(t, f);
            EXPECT_FLOAT_EQ(n, static_cast<float>(expected.sone));
            EXPECT_FLOAT_EQ(ln, static_cast<float>(expected.phon));
            EXPECT_GT(n, 83.30f);  // the diffuse-field correction is positive from 1.25 kHz up
        }
    }
    EXPECT_FALSE(fs::exists(dir_ / "Loudness.csv.tmp"));
}

TEST_F(iso532Program, FailuresLeaveAMessageAndNoResultFile) {
    put(dir_ / "QexLoudSPL.txt", caller_file(flat(60.0)));
    auto short_file = caller_file(flat(60.0));
    // The last match is needed because the first comment line also contains "12500". Cutting there
    // drops the final band and leaves 27 levels.
    short_file.resize(short_file.rfind("12500"));
    put(dir_ / "short.txt", short_file);
    auto loud = flat(60.0);
    loud[10] = 130.0;
    put(dir_ / "loud.txt", caller_file(loud));
    fs::create_directories(dir_ / "a_folder");

    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"Stationary_Levels", "F", "missing.txt"}, "cannot open the level file"},
        {{"Stationary_Levels", "F", "a_folder"}, "cannot open the level file"},
        {{"Stationary_Levels", "F", "short.txt"}, "short.txt, only 27 of the 28"},
        {{"Stationary_Levels", "D", "loud.txt"}, "above 120 dB"},
        {{"Stationary_Levels", "X", "QexLoudSPL.txt"}, "unknown sound field \"X\""},
        {{"Stationary_Levels", "", "QexLoudSPL.txt"}, "unknown sound field"},
        {{"Time_varying", "F", "QexLoudSPL.txt"}, "unknown method \"Time_varying\""},
    };
    for (const auto& c : cases) {
        // An old result is planted before every case. A failing run has to remove it, or the
        // calculator would read the old numbers as the new result.
        put(dir_ / "Loudness.csv", "stale result of an earlier run\n");
        std::string err;
        EXPECT_NE(run(c.args, &err), 0) << c.message;
        EXPECT_NE(err.find(c.message), std::string::npos) << "got: " << err;
        EXPECT_FALSE(fs::exists(dir_ / "Loudness.csv")) << c.message;
    }
    std::string err;
    // With the file name left out there is nothing to run, and the message explains the usage
    // instead.
    EXPECT_NE(run({"Stationary_Levels", "F"}, &err), 0);
    EXPECT_NE(err.find("usage"), std::string::npos);
}

namespace {

// Starts the built program with an argument vector in `dir` and returns its
// exit status; standard error goes to "stderr.txt" there.
int start_program(const fs::path& dir, const std::vector<std::string>& args) {
    const std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/ISO_532-1";
    // posix_spawn wants an array of plain char pointers ending in null. They point into exe and
    // args, which outlive the call, and the strings are not modified, so the const_cast does no
    // harm.
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(exe.c_str()));
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The change of folder takes place in the child only; the test process stays where it is.
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    const std::string err_path = (dir / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, 2, err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, exe.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns its error number directly, so any nonzero value means that no child was
    // started.
    if (rc != 0) return -1;
    int status = 0;
    // A child killed by a signal has no exit status. Returning -1 keeps a crash apart from the
    // program's own exit status of 1.
    if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

}  // namespace

TEST_F(iso532Program, BuiltProgramRunsInItsWorkingDirectory) {
    put(dir_ / "QexLoudSPL.txt", caller_file(annex_signal_1()));
    ASSERT_EQ(start_program(dir_, {"Stationary_Levels", "F", "QexLoudSPL.txt"}), 0) << slurp(dir_ / "stderr.txt");
    float n = 0, ln = 0;
    ASSERT_TRUE(caller_parse(dir_ / "Loudness.csv", n, ln));
    EXPECT_FLOAT_EQ(n, 83.30f);
    EXPECT_FLOAT_EQ(ln, 103.8f);
    // A successful run must print nothing to standard error.
    EXPECT_TRUE(slurp(dir_ / "stderr.txt").empty());

    // With the level file gone, the second run must fail with status 1 and also take away the
    // result that the first run left.
    fs::remove(dir_ / "QexLoudSPL.txt");
    EXPECT_EQ(start_program(dir_, {"Stationary_Levels", "F", "QexLoudSPL.txt"}), 1);
    EXPECT_FALSE(fs::exists(dir_ / "Loudness.csv"));
    EXPECT_NE(slurp(dir_ / "stderr.txt").find("cannot open the level file"), std::string::npos);
}
