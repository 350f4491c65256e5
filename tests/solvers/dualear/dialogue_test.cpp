/*
 * Feeds scripted answers to the question-and-answer input code and checks the numbers read, the
 * component lists built and the exact text printed. Most tests construct a Stimulus, which runs
 * get_stimulus on a script through call and keeps the frequencies, levels, count, exit status and
 * both output streams. A status of -1 means the code returned normally; 0 or 1 means it ended the
 * program. A script must hold its answers in the order the questions come, including those that
 * are refused and asked again. Component arrays are indexed from 1, and the lists come back sorted
 * by frequency.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"

using namespace dualear;
using dualear_test::call;
using dualear_test::Result;

namespace {

// Both readers take the leading number of the same line, but by different rules: for "1e2" the
// integer stops at the e and gives 1, while the real gives 100. An integer too large for an int is
// held at 2147483647, and nan, inf and hexadecimal count as no number.
TEST(dualearAnswers, ConversionsOfOneLine) {
  const struct {
    const char* line;
    int i;
    double r;
  } cases[] = {{"12abc", 12, 12.0}, {"3.9", 3, 3.9},      {" -4", -4, -4.0}, {"65.5dB", 65, 65.5},
               {"1e2", 1, 100.0},   {"2 1", 2, 2.0},      {"abc", 0, 0.0},   {"", 0, 0.0},
               {" -3.5e1x", -3, -35.0}, {"nan", 0, 0.0}, {"inf", 0, 0.0},   {"0x10", 0, 0.0},
               {".5", 0, 0.5},      {"99999999999999", 2147483647, 99999999999999.0}};
  for (const auto& c : cases) {
    // Starting from 77 shows that a line without a number stores 0 and does not leave the variable
    // alone.
    int i = 77;
    double r = 77;
    call(std::string(c.line) + "\n", [&] {
      read_line();
      read_int(i);
      read_real(r);
    });
    EXPECT_EQ(i, c.i) << c.line;
    EXPECT_DOUBLE_EQ(r, c.r) << c.line;
  }
}

// Unlike read_int and read_real, these conversions leave their variables untouched when no number
// is found, and tell the caller so by their return value.
TEST(dualearAnswers, FormattedConversionsKeepValueWithoutNumber) {
  int d = 5;
  double a = 1, b = 2, c = 3;
  call("\nabc\n200 , 1000 ,200\n200 1000 200\n", [&] {
    read_line();
    EXPECT_FALSE(conv_d(d));
    EXPECT_FALSE(conv_lf(a));
    read_line();
    EXPECT_EQ(conv_lf2(a, b), 0);
    read_line();
    // Blanks around the commas are allowed, so this line sets all three. The next one has no
    // commas and stops after the first number, which leaves b at the 1000 stored here.
    EXPECT_EQ(conv_lf3(a, b, c), 3);
    read_line();
    EXPECT_EQ(conv_lf3(a, b, c), 1);  // blanks alone do not separate
  });
  EXPECT_EQ(d, 5);
  EXPECT_EQ(a, 200);
  EXPECT_EQ(b, 1000);
}

// Of the 200 characters the first 127 are kept and the rest of that line is discarded; otherwise
// the second read would return its tail instead of "8". The carriage return is dropped too.
TEST(dualearAnswers, LongLineCutAndCrLfAndLastLineWithoutNewline) {
  std::string long_line(200, 'x');
  long_line[0] = '7';
  std::string first, second, third;
  call(long_line + "\n8\r\n9", [&] {
    read_line();
    first = line_buf;
    read_line();
    second = line_buf;
    read_line();
    third = line_buf;
  });
  EXPECT_EQ(first, long_line.substr(0, 127));
  EXPECT_EQ(second, "8");
  EXPECT_EQ(third, "9");
}

TEST(dualearAnswers, EndOfInputEndsProgramWithFailure) {
  auto r = call("", [] { read_line(); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("Input ended"), std::string::npos);
}

// Each step swaps the smallest remaining entry into place, which can carry an entry past its
// equal. In the first case 500 changes places with the 60 dB tone, which lands behind the 70 dB
// one; in the second the swap leaves the equal pair in order.
TEST(dualearComponentList, SelectionSortIsNotStable) {
  dvec f = dvector(1, 3), l = dvector(1, 3);
  auto sorted = [&](std::initializer_list<std::pair<double, double>> in) {
    int i = 1;
    // The comma operator finishes the write to f before i is advanced, so both arrays get the same
    // index.
    for (auto [x, y] : in) f[i] = x, l[i++] = y;
    sort_components(f, l, 3);
    return std::vector<std::pair<double, double>>{{f[1], l[1]}, {f[2], l[2]}, {f[3], l[3]}};
  };
  using V = std::vector<std::pair<double, double>>;
  EXPECT_EQ(sorted({{1000, 60}, {1000, 70}, {500, 50}}), (V{{500, 50}, {1000, 70}, {1000, 60}}));
  EXPECT_EQ(sorted({{1000, 60}, {500, 50}, {1000, 70}}), (V{{500, 50}, {1000, 60}, {1000, 70}}));
}

// Runs one channel's stimulus menu.
struct Stimulus {
  dvec f = dvector(1, MAX_COMPS), l = dvector(1, MAX_COMPS);
  // No list can have this count, so a 0 seen by a test was stored by get_stimulus.
  int n = -1;
  Result r;
  // With questions false the prompts stay out of err but failure messages still reach it, so a
  // test can compare err with the message alone.
  Stimulus(const std::string& script, int channel = 1, bool questions = true) {
    r = call(
        script,
        [&] {
          // The channel is shared state and must be set before the menu runs: finishing is
          // accepted on channel 1 but refused on channel 2.
          cur_channel = channel;
          get_stimulus(f, l, n);
        },
        questions);
  }
};

const std::string MENU =
    " Complex Tone[t], Noiseband[n], Mixed[m] Signal, Third octaves[o], silence [s] or finish [f] ? ";

// Only the first character counts and it must be the lower-case letter: "x", "T", " t" and a blank
// line are refused, "tone" is taken. Four refusals and one acceptance print the menu five times.
TEST(dualearStimulusMenu, LettersAndRefusals) {
  Stimulus tone("x\nT\n t\n\ntone\ni\n1\n1000\n40\n");
  EXPECT_EQ(tone.r.status, -1);
  ASSERT_EQ(tone.n, 1);
  EXPECT_EQ(tone.r.err.substr(0, 5 * MENU.size()), MENU + MENU + MENU + MENU + MENU);

  Stimulus finish("f\n");
  EXPECT_EQ(finish.r.status, 0);
  EXPECT_EQ(finish.r.out, "");

  // On channel 2 the f and the blank line each draw the message, and s then ends the loop.
  Stimulus refused("f\n\ns\n", 2);
  EXPECT_EQ(refused.r.out, "\n\nNeed some input for channel 2   (use CTRL C to abort program)\n\n"
                           "\n\nNeed some input for channel 2   (use CTRL C to abort program)\n\n");
  // Silence is not an empty list but one component at -100 dB.
  ASSERT_EQ(refused.n, 1);
  EXPECT_EQ(refused.f[1], 100.0);
  EXPECT_EQ(refused.l[1], -100.0);

  Stimulus quiet("s\n", 1, false);
  EXPECT_EQ(quiet.r.err, "");
}

TEST(dualearStimulusMenu, MixedSignalSortsToneAndNoiseTogether) {
  Stimulus mixed("m\ni\n3\n1000\n250\n4000\n60\n50\n40\nw\n1\n100\n150\n30\ne\n");
  // Three tones plus five noise components: the 50 Hz wide band is cut into 10 Hz cells with a
  // component at the centre of each, from 105 to 145 Hz.
  ASSERT_EQ(mixed.n, 8);
  const double expected[] = {105, 115, 125, 135, 145, 250, 1000, 4000};
  for (int i = 0; i < 8; i++) EXPECT_EQ(mixed.f[i + 1], expected[i]);
  EXPECT_EQ(mixed.l[6], 50);  // the 250 Hz tone keeps the level asked second
  EXPECT_EQ(mixed.l[8], 40);
  EXPECT_EQ(mixed.l[1], 40);  // 30 dB spectrum level in 10 Hz cells
}

// The number of steps is rounded to the nearest whole one, so the series can pass the stated last
// harmonic. From 100 in steps of 300, a limit of 1100 gives 3.33 steps and ends at 1000, while
// 1150 gives 3.5 steps and ends at 1300. A last harmonic below the first gives an empty list.
TEST(dualearComplexTone, HarmonicSeries) {
  const struct {
    const char* answer;
    std::vector<double> series;
  } cases[] = {
      {"200, 1000, 200", {200, 400, 600, 800, 1000}}, {"200,1000,200", {200, 400, 600, 800, 1000}},
      {"100, 1100, 300", {100, 400, 700, 1000}},     {"100, 1150, 300", {100, 400, 700, 1000, 1300}},
      {"1000, 1000, 50", {1000}},                     {"1000, 900, 50", {}},
      {"1000, 100, 300", {}},
  };
  for (const auto& c : cases) {
    // The two zeros answer the removal and addition counts; after them one level is asked for each
    // component.
    std::string script = std::string("h\n") + c.answer + "\n0\n0\n";
    for (size_t i = 0; i < c.series.size(); i++) script += "30\n";
    Stimulus s("t\n" + script);
    ASSERT_EQ(s.n, static_cast<int>(c.series.size())) << c.answer;
    for (size_t i = 0; i < c.series.size(); i++) EXPECT_DOUBLE_EQ(s.f[i + 1], c.series[i]);
  }
}

// A bad answer to the harmonic question ends the program instead of repeating the question, and so
// does a removal without a number.
TEST(dualearComplexTone, FailuresEndWithNonZeroStatus) {
  for (const char* bad : {"200 1000 200", "200, 1000", "0.05, 1000, 100", ""}) {
    Stimulus s(std::string("t\nh\n") + bad + "\n");
    EXPECT_EQ(s.r.status, 1) << bad;
    EXPECT_NE(s.r.err.find("\n\nNeed numbers for First Harm.,  Last Harm. & Fund  [Hz]\n\n"),
              std::string::npos);
  }
  Stimulus removal("t\nh\n100, 500, 100\n2\n100\nabc\n");
  EXPECT_EQ(removal.r.status, 1);
  EXPECT_NE(removal.r.err.find("Need a number for Removed Freq 2\n"), std::string::npos);

  const std::string guard = "Asking for more than the maximum number of components (5000)\n";
  // The last two ask for more components than an int can count, or for infinitely many, and must
  // still meet the limit rather than wrap to a small number.
  for (const char* big : {"1, 5001, 1", "0.1, 1e300, 0.1", "0.1, 1e999, 0.1"}) {
    Stimulus s(std::string("t\nh\n") + big + "\n");
    EXPECT_EQ(s.r.status, 1) << big;
    EXPECT_NE(s.r.err.find(guard), std::string::npos) << big;
  }
  // 5000 components are accepted; one more added is not.
  Stimulus full("t\nh\n1, 5000, 1\n0\n0\n" + std::string(5000, '\n'), 1, false);
  EXPECT_EQ(full.r.status, -1);
  EXPECT_EQ(full.n, 5000);
  // The limit also covers additions: the series alone fills the list, so the one added tone is
  // refused.
  Stimulus over("t\nh\n1, 5000, 1\n0\n1\n1000\n", 1, false);
  EXPECT_EQ(over.r.status, 1);
  EXPECT_EQ(over.r.err, guard);
}

TEST(dualearComplexTone, RemovalAdditionAndLevels) {
  // The counts 25 and 21 are over the limit of 20 and are asked again. Removing 100 and 300 leaves
  // 200, 400 and 500; then 19.9, 18000.1 and x are refused before 18000 and 20 are added. The
  // blank last level counts as 0 dB and belongs to 20 Hz, the tone entered last.
  Stimulus s("t\nh\n100, 500, 100\n25\n3\n100\n300\n250\n21\n2\n19.9\n18000.1\nx\n18000\n20\n1\n2\n3\n4\n\n");
  ASSERT_EQ(s.n, 5);
  const double f[] = {20, 200, 400, 500, 18000};
  const double l[] = {0, 1, 2, 3, 4};  // levels asked in list order: 200, 400, 500, 18000, 20
  for (int i = 0; i < 5; i++) {
    EXPECT_EQ(s.f[i + 1], f[i]);
    EXPECT_EQ(s.l[i + 1], l[i]);
  }
  EXPECT_NE(s.r.err.find(" !! frequency 250.0 Hz is not there !!\n"), std::string::npos);
  // The added frequency questions repeat under the same number.
  size_t asks = 0;
  for (size_t p = 0; (p = s.r.err.find(" Added Freq. between 20 and 18000 Hz incl. 1 :\n", p)) !=
                     std::string::npos;
       p++)
    asks++;
  EXPECT_EQ(asks, 4u);

  // Naming a frequency twice removes it once and draws no complaint the second time.
  Stimulus twice("t\nh\n100, 300, 100\n2\n200\n200\n0\n1\n1\n");
  EXPECT_EQ(twice.n, 2);
  EXPECT_EQ(twice.r.err.find("is not there"), std::string::npos);

  // An empty series still goes through the removal and addition questions, and a negative count
  // adds nothing.
  Stimulus empty("t\nh\n1000, 900, 50\n1\n1000\n-3\n");
  EXPECT_EQ(empty.n, 0);
  EXPECT_NE(empty.r.err.find(" !! frequency 1000.0 Hz is not there !!\n"), std::string::npos);
}

// Levels are asked in the order of entry and sorting comes afterwards, so 250 Hz, entered second,
// ends up first with its own 20 dB.
TEST(dualearComplexTone, InharmonicDialogueText) {
  Stimulus s("t\ni\n3\n1000\n250\n4000\n10\n20\n30\n");
  EXPECT_EQ(s.r.err, MENU +
                         " Harmonic [h] or Inharmonic [i] Complex Tone ?\n"
                         " No. of Components to be Added [0-20] ?\n"
                         " Added Freq. between 20 and 18000 Hz incl. 1 :\n"
                         " Added Freq. between 20 and 18000 Hz incl. 2 :\n"
                         " Added Freq. between 20 and 18000 Hz incl. 3 :\n"
                         "  Component Freq. 1000.0 [Hz].  Intensity [dB] ?\n"
                         "  Component Freq. 250.0 [Hz].  Intensity [dB] ?\n"
                         "  Component Freq. 4000.0 [Hz].  Intensity [dB] ?\n");
  ASSERT_EQ(s.n, 3);
  EXPECT_EQ(s.f[1], 250);
  EXPECT_EQ(s.l[1], 20);
}

// Builds the answers for the third-octave menu. Bands not named get "0", which the program takes
// as an empty band and lists as -100 dB, so 0 dB cannot be given as a level.
std::string bands(const std::string& levels_by_band /* "k=level;..." */) {
  std::vector<std::string> lv(30, "0");
  size_t p = 0;
  while (p < levels_by_band.size()) {
    size_t eq = levels_by_band.find('=', p), semi = levels_by_band.find(';', p);
    // The last entry needs no semicolon.
    if (semi == std::string::npos) semi = levels_by_band.size();
    lv[std::stoi(levels_by_band.substr(p, eq - p))] = levels_by_band.substr(eq + 1, semi - eq - 1);
    p = semi + 1;
  }
  std::string s = "o\n";
  for (int k = 1; k <= 29; k++) s += lv[k] + "\n";
  return s;
}

// A band's level is shared equally among its components: 70 dB over 20 components is 70 - 13.01 =
// 56.99 dB each. Bands at -100 dB or below give none, so in the last case only band 8 remains.
TEST(dualearThirdOctaves, BandSynthesis) {
  const struct {
    std::string levels;
    int n;
    double first, last, spacing, level;
  } cases[] = {
      {"1=60", 10, 22.384, 27.553, 0.5743, 50.0},
      {"17=70", 20, 896.688, 1116.673, 11.5782, 56.9897},
      {"29=60", 20, 14347.004, 17866.766, 185.2507, 46.9897},
      {"13=-20", 20, 0, 0, 0, -33.0103},
      {"12=60", 10, 0, 0, 0, 50.0},
      {"5=-100;6=-120;7=0;8=-99.99999", 10, 0, 0, 0, -109.99999},
  };
  for (const auto& c : cases) {
    Stimulus s(bands(c.levels), 1, false);
    ASSERT_EQ(s.n, c.n) << c.levels;
    // A first frequency of 0 in the table means that only the count and levels are checked.
    if (c.first > 0) {
      EXPECT_NEAR(s.f[1], c.first, 1e-3);
      EXPECT_NEAR(s.f[c.n], c.last, 1e-3);
      EXPECT_NEAR(s.f[2] - s.f[1], c.spacing, 1e-4);
    }
    for (int i = 1; i <= c.n; i++) EXPECT_NEAR(s.l[i], c.level, 1e-4) << c.levels;
  }
  std::string all = "o\n";
  for (int k = 1; k <= 29; k++) all += "50\n";
  Stimulus s(all, 1, false);
  // Bands 1 to 12 have 10 components and bands 13 to 29 have 20, so 120 + 340 = 460.
  ASSERT_EQ(s.n, 460);
  EXPECT_NEAR(s.f[1], 22.384, 1e-3);
  EXPECT_NEAR(s.f[460], 17866.766, 1e-3);
}

TEST(dualearThirdOctaves, PromptsAndListing) {
  // The prompts follow each other without a line break because the scripted answers are not
  // echoed. The listing goes to the other stream, out.
  Stimulus s(bands("2=45"));
  EXPECT_NE(s.r.err.find(MENU + "These 29 1/3 octaves include centre frequencies\n"
                                " 0.0312, 0.0625, 0.125, 0.25, 0.5, 1, 2, 4, 8 & 16 kHz\n"
                                "   1 total level (dB) in 1/3 octave centred at    25 Hz ? "
                                "   2 total level (dB) in 1/3 octave centred at    31.5 Hz ? "
                                "   3 total level (dB) in 1/3 octave centred at    40 Hz ? "),
            std::string::npos);
  EXPECT_NE(s.r.err.find("  29 total level (dB) in 1/3 octave centred at 16000 Hz ? "),
            std::string::npos);
  const std::string head =
      "oct_dB[ 1] (   25.0 Hz) is -100.0 dB\n"
      "oct_dB[ 2] (   31.5 Hz) is   45.0 dB\n"
      "oct_dB[ 3] (   40.0 Hz) is -100.0 dB\n";
  EXPECT_EQ(s.r.out.substr(0, head.size()), head);
  EXPECT_NE(s.r.out.find("oct_dB[29] (16000.0 Hz) is -100.0 dB\n"), std::string::npos);
}

TEST(dualearWhiteNoise, Bands) {
  Stimulus s("n\nw\n2\n100\n200\n40\n30\n60\n20\ne\n");
  ASSERT_EQ(s.n, 13);
  // The listing keeps the order of entry while the components are sorted. The first band holds 40
  // + 10 lg 100 = 60 dB in all, and each of its ten components 40 + 10 lg 10 = 50 dB.
  EXPECT_EQ(s.r.out,
            " 100.0 -   200.0 |  10.0 60.0 | 40.0 \n"
            "  30.0 -    60.0 |  10.0 34.8 | 20.0 \n"
            "ncomps = 13\n-------------------\n");
  const double f[] = {35, 45, 55, 105, 115, 125, 135, 145, 155, 165, 175, 185, 195};
  for (int i = 0; i < 13; i++) EXPECT_EQ(s.f[i + 1], f[i]);
  EXPECT_EQ(s.l[1], 30);
  EXPECT_EQ(s.l[4], 50);
  EXPECT_EQ(s.r.err.find("WARNING"), std::string::npos);
  EXPECT_NE(s.r.err.find(" Spacing = 10.0\n1: Spectrum level of noise (dB SPL)? \n"), std::string::npos);
}

TEST(dualearWhiteNoise, PowerWarningSpacingAndRepeats) {
  Stimulus s("n\nw\n11\n3\n19.9\n100\n255\n40\n100\n100.5\n40\n1000\n18000.1\n1020\n0\ne\n");
  EXPECT_EQ(s.n, 15 + 0 + 20);
  // The 155 Hz band holds only 15 whole cells of 10 Hz, so 61.90 dB is wanted and 50 + 10 lg 15 =
  // 61.76 dB reached. The half-hertz band has room for no component, hence the power of minus
  // infinity.
  EXPECT_NE(s.r.err.find(" !!!! WARNING !!!!\nBand  1: required total power = 61.90 actual = 61.76\n"
                         "Try using a spacing that is an integer divisor of the noise bandwidth\n"),
            std::string::npos);
  EXPECT_NE(s.r.err.find("Band  2: required total power = 36.99 actual = -inf\n"), std::string::npos);
  EXPECT_EQ(s.r.err.find("Band  3"), std::string::npos);
  EXPECT_EQ(s.f[s.n], 1019.5);  // band 3 is 20 Hz wide: 1 Hz spacing
  // A band with its highest frequency below its lowest yields nothing.
  Stimulus empty("n\nw\n1\n500\n400\n40\ne\n");
  EXPECT_EQ(empty.n, 0);
}

TEST(dualearWhiteNoise, GuardStopsThirdFullBand) {
  // Each band takes 17980 / 10 = 1798 components. Two make 3596 and fit; a third would make 5394,
  // over the limit of 5000.
  Stimulus s("n\nw\n3\n20\n18000\n0\n20\n18000\n0\n20\n18000\n0\n", 1, false);
  EXPECT_EQ(s.r.status, 1);
  EXPECT_NE(s.r.err.find("Asking for more than the maximum number of components (5000)\n"),
            std::string::npos);
}

TEST(dualearNoiseMenu, PromptsFollowKindsEntered) {
  // Kinds already used drop out of the menu. The blank answer after the first zero keeps the
  // earlier w, so the white band count is asked once more before p is read. The last prompt takes
  // no answer: the script is used up by then and err holds no message about ended input.
  Stimulus s("n\n\nW\n w\nwhite\n0\n\n0\np\n\n30\n1000,1020\nt\n0\n");
  const std::string first = " Pink(p) or White (w) or Ten (t) Noise, to end noises (e) ? ";
  const std::string white_band = " No. of Noise Bands [max=10] ? :  ";
  EXPECT_EQ(s.r.err, MENU + first + first + first + first + white_band +
                         " Pink (p) or Ten (t) noise, to end noises (e) ? " + white_band +
                         " Pink (p) or Ten (t) noise, to end noises (e) ? " +
                         " Enter the freq at which the noise spectrum level is specified [default 1000] " +
                         " Enter the spectrum level of the pink noise in dB at 1000.0 Hz\n" +
                         " Enter lower and upper freq limits of noise in Hz separated by a comma\n"
                         "  (within the range 20 - 18000 Hz) " +
                         " Ten (t) noise, or to end noises (e) ? " + " No. of TEN Noise Bands [max=20] ? :  " +
                         " Finished: Pink, White and Ten noises (e) ? ");
  EXPECT_EQ(s.n, 20);
  Stimulus ended("n\ne\n");
  EXPECT_EQ(ended.n, 0);
}

TEST(dualearPinkNoise, ComponentsAndEcho) {
  // The blank answer takes the default reference of 1000 Hz. The range starting at 19 Hz is
  // refused and asked again, although its echo line is still printed.
  Stimulus s("n\np\n\n30\n19, 5000\n20 , 18000\ne\n");
  ASSERT_EQ(s.n, 1798);
  EXPECT_EQ(s.f[1], 25);
  // Pink noise falls with frequency: 30 + 10 lg(1000 / 25) + 10 lg 10 = 56.02 dB for a 10 Hz cell
  // at 25 Hz.
  EXPECT_NEAR(s.l[1], 56.02, 0.005);
  EXPECT_NEAR(s.l[99], 39.98, 0.005);  // 1005 Hz
  EXPECT_EQ(s.f[99], 1005);
  EXPECT_NEAR(s.l[1798], 27.45, 0.005);
  const std::string head =
      "pink noise: 30.0 dB @ 1000.0 Hz from 19.0 to 5000.0 Hz\n"
      "pink noise: 30.0 dB @ 1000.0 Hz from 20.0 to 18000.0 Hz\n"
      " 25.00   56.02\n 35.00   54.56\n";
  EXPECT_EQ(s.r.out.substr(0, head.size()), head);
  EXPECT_NE(s.r.out.find("ncomps = 1798\n-------------------\n"), std::string::npos);

  Stimulus ref("n\np\n500\n30\n995,2000\ne\n");
  EXPECT_EQ(ref.f[1], 1000);
  EXPECT_NEAR(ref.l[1], 36.99, 0.005);
  Stimulus reversed("n\np\n0\n30\n2000,1000\ne\n");
  EXPECT_EQ(reversed.n, 0);
}

TEST(dualearTenNoise, ComponentLevels) {
  Stimulus s("n\nt\n21\n3\n1000\n1100\n40\n50\n100\n40\n500\n510\n40\ne\n", 1, false);
  // The 10 Hz wide band is cut into 1 Hz cells and so gives as many components as the 100 Hz one.
  ASSERT_EQ(s.n, 10 + 5 + 10);
  EXPECT_EQ(s.r.out, "");
  // Sorted: 55..95, then 500.5.., then 1005..1095.
  EXPECT_EQ(s.f[1], 55);
  EXPECT_NEAR(s.l[1], 22.99, 0.005);
  EXPECT_NEAR(s.l[5], 29.10, 0.005);
  EXPECT_EQ(s.f[16], 1005);
  // The given 40 dB is the level per auditory filter at threshold: 40 + 3 dB for the filter's
  // signal-to-noise ratio, less 21.24 dB for its width of 133 Hz, plus 10 dB for the cell gives
  // 31.76 dB.
  EXPECT_NEAR(s.l[16], 31.76, 0.005);
  EXPECT_NEAR(s.l[25], 31.46, 0.005);
  Stimulus one("n\nt\n1\n4000\n4030\n40\ne\n", 1, false);
  EXPECT_EQ(one.f[1], 4005);
  EXPECT_NEAR(one.l[1], 26.41, 0.005);
  Stimulus mid("n\nt\n1\n500\n530\n40\ne\n", 1, false);
  EXPECT_EQ(mid.f[1], 505);
  EXPECT_NEAR(mid.l[1], 33.43, 0.005);
}

// After a count over its limit, an answer without a number counts as 0 for
// components but leaves the refused count standing for noise bands.
TEST(dualearCounts, AnswerWithoutNumberAfterRefusal) {
  struct Case {
    const char* script;
    const char* prompt;
    int asked, components;
  };
  // After 21 tones are refused, the blank line means none and the dialogue moves on, so the count
  // is asked twice. After 11 noise bands the blank line leaves 11 in place, which is refused
  // again, so it takes a third question to get the 1.
  const Case cases[] = {
      {"t\ni\n21\n\n", " No. of Components to be Added [0-20] ?\n", 2, 0},
      {"t\nh\n100,300,100\n21\n\n0\n1\n2\n3\n", " No. of Components to be Removed [0-20] ?\n", 2,
       3},
      {"n\nw\n11\n\n1\n100\n200\n40\ne\n", " No. of Noise Bands [max=10] ? :  ", 3, 10},
      {"n\nt\n21\n\n1\n100\n200\n40\ne\n", " No. of TEN Noise Bands [max=20] ? :  ", 3, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    Stimulus s(c.script);
    EXPECT_EQ(s.r.status, -1);
    EXPECT_EQ(s.n, c.components);
    int asked = 0;
    for (size_t p = 0; (p = s.r.err.find(c.prompt, p)) != std::string::npos; p++) asked++;
    EXPECT_EQ(asked, c.asked);
  }
}

TEST(dualearTenNoise, ShapeRatio) {
  EXPECT_NEAR(10 * std::log10(ten_shape_ratio(0.06)), 10.81, 0.005);
  EXPECT_NEAR(ten_shape_ratio(0.06), 12.04, 0.005);
  EXPECT_NEAR(10 * std::log10(ten_shape_ratio(0.999)), -2.9995, 1e-9);
  // The ratio is constant at both ends: -3 dB from 1 upwards, and 20 dB at zero and below.
  for (double x : {1.0, 5.0, 50.0}) EXPECT_NEAR(ten_shape_ratio(x), 0.50119, 1e-5);
  for (double x : {0.0, -1.0}) EXPECT_NEAR(ten_shape_ratio(x), 100.0, 1e-9);
}

}  // namespace
