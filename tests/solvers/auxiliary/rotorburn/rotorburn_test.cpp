// Expected numbers come from hand calculation and the independent Python calculation in
// reference.py (golden *.OUT files next to this file).
#include "rotorburn.h"

#include "aux_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using namespace rotorburn;
using aux_test::put;
using aux_test::slurp;

namespace {

// Adds band levels as powers and returns the total in dB; two bands of 100 dB give 103.01 dB. With
// n = 0 the sum is zero and the result is minus infinity.
double esum(const double *v, int n) {
    double s = 0;
    for (int i = 0; i < n; ++i)
        s += std::pow(10.0, v[i] / 10);
    return 10 * std::log10(s);
}

// Air at 15 deg C and 101320 Pa, nearly still, dtc = dtref = 288.15 K: the temperature
// and pressure term vanishes and oalw = 10 lg(c0^2 mf 1e12) - 60.5.
BurnInput reference_state() {
    // Positional values, in the same order as the nine numbers of the input text; the fifth, su,
    // is the flow area in m2. The huge area is what keeps the gas nearly still.
    return {10, 101320, 101325, 15, 1e6, 288.15, 288.15, 1.4, 0.029};
}

} // namespace

TEST(rotorburnLevels, OverallLevelByHand) {
    const BurnResult r = compute(reference_state());
    // c0^2 mf 1e12 = 1.1565e18, so 180.63 - 60.5 = 120.13 dB.
    EXPECT_NEAR(r.oalw, 120.13158681866852, 1e-9); // c0 = 340.0786 m/s
    // dtc = dtref = 500 K: the term is 20 lg(288.15 / 500).
    BurnInput in = reference_state();
    in.dtc = in.dtref = 500;
    // The shift is -4.79 dB, which gives about 115.34 dB.
    EXPECT_NEAR(compute(in).oalw, 120.13158681866852 + 20 * std::log10(288.15 / 500), 1e-9);
}

TEST(rotorburnLevels, StagnationTemperatureUsesTheMolarMass) {
    // 50 kg/s through 0.05 m2 at 10 bar, 400 deg C: u = 192.985 m/s, cp = 1003.4 J/(kg K),
    // so the flow adds u^2 / (2 cp) = 18.56 K.
    const BurnResult r = compute({50, 1e6, 101325, 400, 0.05, 800, 500, 1.4, 0.029});
    // cp = 1.4 / 0.4 * 8.314 / 0.029, and the total is 400 + 273.15 + 18.56 = 691.71 K.
    EXPECT_NEAR(r.tut, 691.7082782742118, 1e-9);
}

TEST(rotorburnLevels, SpectrumSumsAndShape) {
    for (const BurnInput &in :
         {reference_state(), BurnInput{50, 1e6, 101325, 400, 0.05, 800, 500, 1.4, 0.029}}) {
        const BurnResult r = compute(in);
        // The bands must add up to the overall level, so a constant offset in the spectrum fails
        // here even though the shape differences below would still hold.
        EXPECT_NEAR(esum(r.lwthird, n_third), r.oalw, 1e-9);
        EXPECT_NEAR(esum(r.lwoct, n_oct), r.oalw, 1e-9);
        EXPECT_NEAR(esum(r.lwthirda, n_third), r.oalwa, 1e-9); // agrees with what is written
        EXPECT_LT(r.oalwa, r.oalw);
        // Shape: -16 lg((0.003037 f)^1.8509 + (0.002051 f)^-1.8168), by hand.
        EXPECT_NEAR(r.lwthird[12] - r.lwthird[16], 7.206964587533261, 1e-9);  // 400 vs 1000 Hz
        // Differences between bands cancel the overall level, so the same numbers apply to both
        // inputs. Index 16 is 1000 Hz and ten steps make a decade: 25 Hz is index 0, 10 kHz is
        // index 26.
        EXPECT_NEAR(r.lwthird[0] - r.lwthird[16], -22.977450821357117, 1e-9); // 25 vs 1000 Hz
        // A-weighting corrections for the octaves from 31.5 Hz to 8 kHz. They are added to the
        // octave level itself, not built from the three weighted thirds.
        const double oa[n_oct] = {-39.4, -26.2, -16.1, -8.6, -3.2, 0.0, 1.2, 1.0, -1.1};
        for (int i = 0; i < n_oct; ++i)
            EXPECT_NEAR(r.lwocta[i] - r.lwoct[i], oa[i], 1e-12);
        EXPECT_NEAR(r.lwthirda[20] - r.lwthird[20], 1.3, 1e-12);  // 2.5 kHz
        EXPECT_NEAR(r.lwthirda[26] - r.lwthird[26], -2.5, 1e-12); // 10 kHz
    }
}

TEST(rotorburnLevels, AmbientPressureHasNoEffect) {
    BurnInput a = reference_state(), b = reference_state();
    b.p0 = 5;
    // Comparing the formatted text covers every written value at once.
    EXPECT_EQ(format_result(compute(a)), format_result(compute(b)));
}

TEST(rotorburnInput, FreeFormatAndErrors) {
    BurnInput in;
    std::string err;
    // Mixes tabs, commas, CR LF line ends and a Fortran D exponent, with the nine values spread
    // over lines at will.
    ASSERT_TRUE(parse_input("10\t101320, 101325\r\n15 1e6 288.15D0\n288.15 1.4\n0.029\n", in, err))
        << err;
    EXPECT_DOUBLE_EQ(in.su, 1e6);
    EXPECT_DOUBLE_EQ(in.dtc, 288.15);
    EXPECT_DOUBLE_EQ(in.mw, 0.029);
    // Two commas in a row mark an omitted value, which is reported differently from text that ends
    // early.
    struct Case {
        const char *text;
        const char *message_part;
    } cases[] = {
        {"", "mass flow rate missing"},
        {"10 101320 101325 15 1e6 288.15 288.15 1.4", "molar mass missing"},
        {"10 101320 101325 hot 1e6 288.15 288.15 1.4 0.029", "gas temperature 'hot'"},
        {"10,,101325 15 1e6 288.15 288.15 1.4 0.029", "gas pressure is missing"},
    };
    for (const Case &c : cases) {
        EXPECT_FALSE(parse_input(c.text, in, err)) << c.text;
        EXPECT_NE(err.find(c.message_part), std::string::npos) << err;
    }
}

// GoogleTest builds a new fixture for each test, so files are shared only between the cases looped
// over inside one test.
class rotorburnRun : public ::testing::Test {
  protected:
    aux_test::TempDir dir{"rotorburn"};
    fs::path out() const { return dir.path / "rotorburn.OUT"; }
    int run_here(std::string *message = nullptr) {
        std::ostringstream err;
        const int status = run(dir.path, err);
        if (message)
            *message = err.str();
        return status;
    }
};

TEST_F(rotorburnRun, GoldenFiles) {
    for (const char *name : {"turbine", "hot"}) {
        const fs::path data = fs::path(QEX_TEST_DATA);
        // The second pass finds the first pass's input here, and copy_file would throw without the
        // overwrite option.
        fs::copy_file(data / (std::string(name) + ".INP"), dir.path / "rotorburn.INP",
                      fs::copy_options::overwrite_existing);
        // An existing result must be replaced whole; any leftover text would break the comparison
        // with the golden file.
        put(out(), "old result that is longer than any record of the new one\n");
        ASSERT_EQ(run_here(), 0) << name;
        const std::string got = slurp(out());
        EXPECT_EQ(got, slurp(data / (std::string(name) + ".OUT"))) << name;
        std::istringstream lines(got);
        std::string line;
        // Line ends are not counted. The band records fit 12 characters per band: 9 octaves give
        // 108, 27 thirds give 324.
        const std::size_t widths[5] = {28, 108, 108, 324, 324};
        for (std::size_t w : widths) {
            ASSERT_TRUE(std::getline(lines, line));
            EXPECT_EQ(line.size(), w) << name;
        }
        EXPECT_FALSE(std::getline(lines, line));
    }
}

TEST_F(rotorburnRun, FailuresLeaveNoResultFile) {
    struct Case {
        const char *input; // nullptr: no input file
        const char *message_part;
    } cases[] = {
        {nullptr, "cannot open rotorburn.INP"},
        {"10 101320 101325 15\n", "ends before all nine values"},
        {"10 101320 101325 15 1e6 2x 288.15 1.4 0.029", "'2x' is not a number"},
    };
    for (const Case &c : cases) {
        // Clears the previous case's input, so a case without a file does not depend on its place
        // in the list.
        fs::remove(dir.path / "rotorburn.INP");
        if (c.input)
            put(dir.path / "rotorburn.INP", c.input);
        // With an old result in place, the final check proves that a failed run deletes it, not
        // merely that it writes nothing.
        put(out(), "old result");
        std::string message;
        EXPECT_NE(run_here(&message), 0);
        EXPECT_NE(message.find(c.message_part), std::string::npos) << message;
        EXPECT_FALSE(fs::exists(out()));
    }
}

TEST_F(rotorburnRun, ZeroAreaWritesNonFiniteFieldsInFullRecords) {
    put(dir.path / "rotorburn.INP", "10 101320 101325 15 0 288.15 288.15 1.4 0.029\n");
    ASSERT_EQ(run_here(), 0);
    const std::string got = slurp(out());
    // The 5 counts the line ends of the five records. A zero area still ends with status 0, and
    // non-finite values must keep the field widths.
    EXPECT_EQ(got.size(), 28u + 108 + 108 + 324 + 324 + 5);
    EXPECT_TRUE(got.find("NaN") != std::string::npos || got.find("Infinity") != std::string::npos);
}

TEST_F(rotorburnRun, ProgramInItsWorkingDirectory) {
    auto start = [&]() { return aux_test::run_program("rotorburn", dir.path); };
    // No input has been written yet, so the built program must fail and name the file it wanted.
    EXPECT_NE(start(), 0);
    EXPECT_FALSE(fs::exists(out()));
    EXPECT_NE(slurp(dir.path / "stderr.txt").find("rotorburn.INP"), std::string::npos);

    fs::copy_file(fs::path(QEX_TEST_DATA) / "turbine.INP", dir.path / "rotorburn.INP");
    EXPECT_EQ(start(), 0);
    EXPECT_EQ(slurp(out()), slurp(fs::path(QEX_TEST_DATA) / "turbine.OUT"));
    EXPECT_EQ(slurp(dir.path / "stderr.txt"), "");
}
