/*
 * Checks the loudness program from the outside by comparing its exit status, standard output and
 * standard error with expected text. Apart from the table lookup test, which calls correction_db
 * directly, the tests hand run a list of arguments and a script of answers, then inspect the
 * Result that comes back. Prompts are expected on the error stream, listings and loudness on the
 * output stream, so the effects of -q and -p can be told apart. Tests that need a readable
 * correction file write it into a TempDir of their own. Many comparisons are character for
 * character, so even a changed space in a message fails here.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "harness.h"

using namespace dualear;
using dualear_test::call;
using dualear_test::results;
using dualear_test::run;
using dualear_test::TempDir;

namespace {

// Refused answers bring the menu up again, so expected transcripts add MENU once per time it is
// asked.
const std::string MENU =
    " Complex Tone[t], Noiseband[n], Mixed[m] Signal, Third octaves[o], silence [s] or finish [f] ? ";
const std::string FRONTAL = "\nFree-field frontal: Shaw & middle ear correction used\n";
const std::string DASHES = "------------------------------------\n";
const std::string PARSE_ERROR = "get command line option: Invalid argument\n";

// The first five answers give channel 1 a 1000 Hz tone of 40 dB, and s leaves channel 2 silent,
// which completes a stimulus. In the second one s fills channel 1, then f and an empty line are
// both refused for channel 2: hence three menus in a row and two "Need some input" notes. The next
// s completes it, and the last f, given at channel 1, ends the program.
TEST(dualearDriver, ExactTranscriptOfTwoStimuli) {
  auto r = run({}, "t\ni\n1\n1000\n40\ns\ns\nf\n\ns\nf\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "\ninput for channel 1 ........\n" + MENU +
                       " Harmonic [h] or Inharmonic [i] Complex Tone ?\n"
                       " No. of Components to be Added [0-20] ?\n"
                       " Added Freq. between 20 and 18000 Hz incl. 1 :\n"
                       "  Component Freq. 1000.0 [Hz].  Intensity [dB] ?\n"
                       "\ninput for channel 2 ........\n" +
                       MENU + "\ninput for channel 1 ........or exit\n" + MENU +
                       "\ninput for channel 2 ........\n" + MENU + MENU + MENU +
                       "\ninput for channel 1 ........or exit\n" + MENU);
  // Silence is listed as a 100 Hz component at -100 dB, and a stimulus silent in both channels
  // still gets a result: 0.000 sones and -25.0 phons.
  EXPECT_EQ(r.out, FRONTAL +
                       "\nchannel 1 freq/level input:\n"
                       "1000.0 Hz    40.00 dB\n"
                       "------\n"
                       "\nchannel 2 freq/level input:\n"
                       " 100.0 Hz    -100.00 dB\n"
                       "------\n"
                       "loudness       =     0.667 sones\n"
                       "loudness level =    35.0   phons\n" +
                       DASHES +
                       "\nchannel 1 freq/level input:\n"
                       " 100.0 Hz    -100.00 dB\n"
                       "------\n"
                       "\n\nNeed some input for channel 2   (use CTRL C to abort program)\n\n"
                       "\n\nNeed some input for channel 2   (use CTRL C to abort program)\n\n"
                       "\nchannel 2 freq/level input:\n"
                       " 100.0 Hz    -100.00 dB\n"
                       "------\n"
                       "loudness       =     0.000 sones\n"
                       "loudness level =   -25.0   phons\n" +
                       DASHES);
}

TEST(dualearDriver, QuietAndPlainOutputs) {
  // Both flags share one word: q must empty the error stream, and p must leave only the result
  // lines on the output.
  auto r = run({"-pq"}, "t\ni\n1\n1000\n60\nt\ni\n1\n1000\n60\nf\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  // By the definition of the phon, a 1 kHz tone from the front at both ears has a loudness level
  // equal to its sound pressure level, so 60 dB must come out as 60.0 phons.
  EXPECT_EQ(r.out, "loudness       =     4.141 sones\nloudness level =    60.0   phons\n" + DASHES);
}

TEST(dualearDriver, EmptyDialogueGetsSilenceComponent) {
  // Zero components is an accepted answer, and the channel is then listed just as if s had been
  // chosen.
  auto r = run({"-q"}, "t\ni\n0\ns\nf\n");
  EXPECT_NE(r.out.find("\nchannel 1 freq/level input:\n 100.0 Hz    -100.00 dB\n------\n"),
            std::string::npos);
  EXPECT_NE(r.out.find("loudness level =   -25.0   phons\n"), std::string::npos);
}

TEST(dualearDriver, EndOfInputAnywhereFailsOnce) {
  // The scripts run dry at the first menu, inside a tone dialogue, at the menu of channel 2 after
  // a complete channel 1, and inside the third octave and noise dialogues.
  for (const char* script : {"", "t\n", "t\ni\n1\n1000\n40\n", "o\n1\n2\n", "n\nw\n1\n100\n"}) {
    auto r = run({"-p"}, script);
    EXPECT_EQ(r.status, 1) << script;
    EXPECT_EQ(r.out.find("loudness"), std::string::npos);
    EXPECT_LT(r.err.size(), 2000u);  // no looping prompts
  }
  // The last answer may lack its line end.
  EXPECT_EQ(run({"-q", "-p"}, "s\ns\nf").status, 0);
}

TEST(dualearDriver, LoudnessThatIsNotANumberIsAnError) {
  // A negative reference frequency for pink noise has no logarithm.
  auto r = run({"-q", "-p"}, "n\np\n-100\n40\n100,200\ne\ns\nf\n");
  EXPECT_EQ(r.status, 1);
  // Nothing at all may reach the output, so a caller reading it can't take a partial result for a
  // valid one.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("not a number"), std::string::npos);
  // Levels beyond the range of reals as well.
  for (const char* level : {"1e999", "-1e999"}) {
    auto big = run({"-q", "-p"}, std::string("t\ni\n1\n1000\n") + level + "\ns\nf\n");
    EXPECT_EQ(big.status, 1) << level;
    EXPECT_EQ(big.out, "") << level;
  }
}

TEST(dualearOptions, PresentationMessages) {
  TempDir dir;
  // Both tables hold one row, 1000 Hz with 0 dB. They must be readable, or the run would stop
  // before the menu with status 1.
  const std::string b = dir.write("b.txt", "1\n1000\n0\n");
  const std::string a = dir.write("a.txt", "1\n1000\n0\n");
  const struct {
    std::vector<std::string> args;
    std::string message;
  } cases[] = {
      {{}, FRONTAL},
      {{"-d"}, "\nFree-field diffuse: Free-diffuse & middle ear correction used\n"},
      {{"-d", "-h"}, "\nHeadphones (flat reponse at eardrum) used\n"},
      {{"-h", "-d"}, "\nHeadphones (flat reponse at eardrum) used\n"},
      {{"-c", a, "-c", b}, "\nHeadphones with correction file " + b + " used\n"},
      {{"-h", "-c", b}, "\nHeadphones with correction file " + b + " used\n"},
      {{"-c" + b, "-h"}, "\nHeadphones with correction file " + b + " used\n"},
      {{"name", "-p"}, FRONTAL},
      {{"--", "-p"}, FRONTAL},
      {{"-", "-p"}, FRONTAL},
  };
  for (const auto& c : cases) {
    // Answering f at the first menu ends the run with status 0, leaving the presentation message
    // as the only output.
    auto r = run(c.args, "f\n");
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, c.message) << c.args[0];
  }
  // -q behind a double dash is not applied: the prompt still comes.
  EXPECT_EQ(run({"--", "-q"}, "f\n").err, "\ninput for channel 1 ........\n" + MENU);
}

TEST(dualearOptions, Errors) {
  const struct {
    std::vector<std::string> args;
    std::string out;
  } cases[] = {
      {{"-x"}, "unknown file option -x\n"},
      {{"-i"}, "unknown file option -i\n"},
      {{"-px"}, "unknown file option -px\n"},
      {{"-:"}, "unknown file option -:\n"},
      {{"-p", "-c"}, "unknown file option (null)\n"},
  };
  for (const auto& c : cases) {
    auto r = run(c.args, "f\n");
    EXPECT_EQ(r.status, 1) << c.args[0];
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.err, PARSE_ERROR);
  }
  // Options take effect from left to right: -I prints its text and exits with status 0 before -x
  // is looked at, and in the reverse order the error wins.
  auto info_first = run({"-I", "-x"}, "");
  EXPECT_EQ(info_first.status, 0);
  EXPECT_EQ(info_first.out,
            "\nversion 2, uses modified loudness model G&M (2006) JASA 120 585-588\n\n"
            "Only for binaural stimuli\n\n\n"
            "dualear -p -q -d -h -c corr_file -I \n\n"
            " -p turns off some printing\n"
            " -q turns off questions\n"
            " -d for diffuse field presentation   (free field frontal default)\n"
            " -h for headphone presentation with no correction\n"
            " -c 'correction_file' for headphone presentation with a headphone correction file\n"
            " -I for this information\n");
  auto error_first = run({"-x", "-I"}, "");
  EXPECT_EQ(error_first.status, 1);
  EXPECT_EQ(error_first.out.find("version"), std::string::npos);
}

TEST(dualearOptions, CorrectionFileNames) {
  // -pcx: print_more off, then x is the file; -c -p: the file is named -p.
  auto pcx = run({"-pcx"}, "");
  EXPECT_EQ(pcx.status, 1);
  EXPECT_EQ(pcx.out, "can't open x\n");
  auto cp = run({"-c", "-p"}, "");
  EXPECT_EQ(cp.status, 1);
  // Without -p the presentation message comes out before the file is opened, so it precedes the
  // failure.
  EXPECT_EQ(cp.out, "\nHeadphones with correction file -p used\ncan't open -p\n");
  // 79 characters fit; 80 are refused before anything is opened.
  auto fits = run({"-p", "-c", std::string(79, 'n')}, "");
  EXPECT_EQ(fits.out, "can't open " + std::string(79, 'n') + "\n");
  auto too_long = run({"-c", std::string(80, 'n')}, "");
  EXPECT_EQ(too_long.status, 1);
  // The length check comes even before the presentation message, which is absent here although -p
  // is not given.
  EXPECT_EQ(too_long.out, "correction file name longer than 79 characters: " + std::string(80, 'n') + "\n");
  auto huge = run({"-c", std::string(100000, 'n')}, "");
  EXPECT_EQ(huge.status, 1);
}

TEST(dualearHeadphones, ListingOfTable) {
  TempDir dir;
  const std::string file = dir.write("corr.txt", "3\n250, 500, 1000,\n0, 1.5, -2\n");
  // The empty script shows that -s lists the table and exits without asking for any answer.
  auto r = run({"-s", "-c", file}, "");
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.out, "\nHeadphones with correction file " + file +
                       " used\n"
                       "  Freq, Hz     Corr dB\n"
                       "           n = 3\n"
                       " 1:   250.0         0.0\n"
                       " 2:   500.0         1.5\n"
                       " 3:  1000.0        -2.0\n\n\n");
  // Without a file the listing is empty.
  auto none = run({"-s", "-p"}, "");
  EXPECT_EQ(none.status, 0);
  EXPECT_EQ(none.out, "  Freq, Hz     Corr dB\n           n = 0\n\n\n");
}

TEST(dualearHeadphones, FileLayoutsReadTheSame) {
  TempDir dir;
  // The order is the count, then all frequencies, then all corrections. Blanks, tabs, line ends
  // and a comma directly after a value separate them equally, and numbers beyond the counted ones,
  // here 77 and 88, are ignored.
  const char* layouts[] = {"3 250 500 1000 0 1.5 -2", "3\n250,500,1000,0,1.5,-2,",
                           "3\n250\n500\n1000\n0\n1.5\n-2\n", "  3\t250, 500,\n1000 0 1.5 -2 77 88"};
  for (const char* text : layouts) {
    auto r = run({"-s", "-p", "-c", dir.write("c.txt", text)}, "");
    EXPECT_EQ(r.status, 0) << text;
    EXPECT_EQ(r.out,
              "  Freq, Hz     Corr dB\n           n = 3\n 1:   250.0         0.0\n"
              " 2:   500.0         1.5\n 3:  1000.0        -2.0\n\n\n")
        << text;
  }
  // Both upper limits at once: 100 rows, and a correction of 100 dB in the last. The next test has
  // 101 of each refused.
  std::string hundred = "100\n";
  for (int i = 1; i <= 100; i++) hundred += std::to_string(i * 100) + " ";
  for (int i = 1; i <= 100; i++) hundred += (i == 100 ? "100" : "0") + std::string(" ");
  EXPECT_EQ(run({"-s", "-p", "-c", dir.write("h.txt", hundred)}, "").status, 0);
}

TEST(dualearHeadphones, BadFilesStopWithReport) {
  TempDir dir;
  auto report = [](const std::string& rows) {
    return "\n\nError reading correction file:\n\n  Freq, Hz     Corr dB\n" + rows +
           "\n--------------------------------\n";
  };
  // Values that were not read show as nan. With a blank before the comma, reading stops after 250,
  // so the second frequency and both corrections are nan; a comma after the count loses all four
  // values.
  const struct {
    const char* text;
    std::string out;
  } cases[] = {
      {"2 250 500 0 101", report("           n = 2\n 1:   250.0         0.0\n 2:   500.0       101.0\n")},
      {"2 250 , 500 0 1", report("           n = 2\n 1:   250.0         nan\n 2:     nan         nan\n")},
      {"2, 250 500 0 1", report("           n = 2\n 1:     nan         nan\n 2:     nan         nan\n")},
      {"2 250 500 0", report("           n = 2\n 1:   250.0         0.0\n 2:   500.0         nan\n")},
  };
  for (const auto& c : cases) {
    // The script would complete a stimulus, so an output holding only the report proves the
    // program stopped before computing one.
    auto r = run({"-p", "-c", dir.write("bad.txt", c.text)}, "s\ns\nf\n");
    EXPECT_EQ(r.status, 1) << c.text;
    EXPECT_EQ(r.out, c.out) << c.text;
  }
  std::string many = "101\n";
  // 202 numbers are 101 frequencies plus 101 corrections, so the file is complete and only its
  // count is at fault.
  for (int i = 0; i < 202; i++) many += "1 ";
  auto r = run({"-p", "-c", dir.write("many.txt", many)}, "");
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, " more than 100 points in correction file ");
  for (const char* text : {"", "abc", "0", "-3 1 2"}) {
    auto r2 = run({"-p", "-c", dir.write("count.txt", text)}, "s\ns\nf\n");
    EXPECT_EQ(r2.status, 1) << text;
    EXPECT_NE(r2.err.find("number of points"), std::string::npos) << text;
  }
  auto missing = run({"-p", "-c", (dir / "nowhere.txt").string()}, "");
  EXPECT_EQ(missing.status, 1);
  EXPECT_EQ(missing.out, "can't open " + (dir / "nowhere.txt").string() + "\n");
}

TEST(dualearHeadphones, CorrectionLookupStaysInsideTable) {
  dvec f = dvector(1, MAX_CORR_POINTS), db = dvector(1, MAX_CORR_POINTS);
  // Corrections (f / 1000)^2: a quadratic through any three rows is exact.
  const double rows[] = {250, 500, 1000, 2000};
  // Rows are numbered from 1, as allocated by dvector, while the C++ array starts at 0.
  for (int i = 1; i <= 4; i++) f[i] = rows[i - 1], db[i] = std::pow(rows[i - 1] / 1000, 2);
  const struct {
    // Outside the table the nearest end row holds: 100 Hz gets the 0.0625 of 250 Hz, and 30000 Hz
    // gets the 4 of 2000 Hz.
    double at, expected;
  } cases[] = {{100, 0.0625}, {250, 0.0625}, {300, 0.09}, {750, 0.5625},
               {1500, 2.25},  {1999, 3.996001}, {2000, 4}, {30000, 4}};
  for (const auto& c : cases) EXPECT_NEAR(correction_db(c.at, 4, f, db), c.expected, 1e-9) << c.at;
  // Two rows: a straight line; one row: everywhere the same.
  f[1] = 250, db[1] = 0, f[2] = 1000, db[2] = 3;
  // 500 lies a third of the way from 250 to 1000, so the result is a third of 3 dB.
  EXPECT_NEAR(correction_db(500, 2, f, db), 1.0, 1e-12);
  f[1] = 1000, db[1] = 3;
  for (double at : {10.0, 1000.0, 1e5}) EXPECT_EQ(correction_db(at, 1, f, db), 3);
  // Equal frequencies inside the window are the numerical routine's failure.
  f[1] = 250, f[2] = 500, f[3] = 500, f[4] = 1000;
  // The failure ends the program by throwing ProgramExit, so the lookup goes through call, which
  // turns that into a status and captures the message.
  auto r = call("", [&] { correction_db(400, 4, f, db); });
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.err.find("ERROR in routine polint\n"), std::string::npos);
}

TEST(dualearHeadphones, CorrectionIsAddedToTheLevel) {
  // +3 dB everywhere: a 1 kHz tone of 39.6 dB reaches the inner ear at 40 dB.
  TempDir dir;
  const std::string file = dir.write("plus3.txt", "1\n1000\n3\n");
  auto r = run({"-q", "-p", "-c", file}, "t\ni\n1\n1000\n39.6\nt\ni\n1\n1000\n39.6\nf\n");
  auto got = results(r.out);
  // ASSERT rather than EXPECT, because got[0] is read next.
  ASSERT_EQ(got.size(), 1u);
  // The tolerances are half a unit of the last printed digit, three decimals for sones and one for
  // phons, so in effect only 1.000 and 40.0 pass.
  EXPECT_NEAR(got[0].sones, 1.000, 5e-4);
  EXPECT_NEAR(got[0].phons, 40.0, 0.05);
}

}  // namespace
