// Calculator 16: the loudness of a spectrum by the ISO 532-1 program, the binaural program
// and the 1975 octave method, and of tones and noise bands by the binaural program.
#include "app/fundamentals/core/ear_core.h"
#include "app/fundamentals/core/stevens_core.h"
#include "app/fundamentals/ear.h"
#include "app/fundamentals/stevens.h"
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/fundamentals/fund_io.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

using namespace ear_core;
using namespace fundamentals;
namespace ec = ear_controls;

namespace {

// Exchange files between this code and the two programs, named without a folder. The spectrum and
// the tone calculation share the script and the output of the binaural program, so their runs must
// follow one another and not overlap.
const char* const kLevelFile = "QexLoudSPL.txt";
const char* const kIsoOutput = "Loudness.csv";
const char* const kScript = "QexMooreThird.in";
const char* const kBinauralOutput = "QexMooreThird.out";

float read(int control) { return fund_io::value(calculator_panel, control); }

int read_int(int control) { return fund_io::integer(calculator_panel, control); }

// Both results of a method: shown, or dimmed without a number when the program gave none.
void show_pair(int sones_control, int phons_control, bool ok, double sones, double phons) {
    // When ok is false the numbers passed in are ignored and NaN is set instead, so callers may
    // hand over whatever sones and phons still hold.
    double none = std::numeric_limits<double>::quiet_NaN();
    for (auto [control, v] : {std::pair{sones_control, sones}, std::pair{phons_control, phons}}) {
        ui::set_value(calculator_panel, control, ok ? v : none);
        ui::set_attr(calculator_panel, control, ui::Attr::Dimmed, ok ? 0 : 1);
    }
}

// False means the message has been shown already. Callers join it to run_program with &&, so no
// program starts on an input file that could not be written.
bool write_text(const char* name, const std::string& text) {
    if (write_file_atomically(name, [&](FILE* f) { std::fputs(text.c_str(), f); })) return true;
    ui::message_popup("Loudness", std::string("Cannot write the input file ") + name + "; its results are not shown.");
    return false;
}

// Reads the file whole. False means it could not be opened, which in run_program, after the old
// output is removed, means the program left no output.
bool read_text(const char* name, std::string& text) {
    std::ifstream in(name, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    text = s.str();
    return true;
}

// Runs a program on its exchange files and reads its answer. The old output is deleted
// first, so a failed run never shows an earlier answer.
bool run_program(const std::vector<std::string>& argv, const platform::StartOptions& options, const char* output,
                 bool (*parse)(const std::string&, double&, double&), const char* what, double& sones,
                 double& phons) {
    std::remove(output);
    // Success is judged by the output alone: it must exist and parse must find both values in it.
    launch_and_wait(argv, options, false);
    std::string text;
    if (read_text(output, text) && parse(text, sones, phons)) return true;
    ui::message_popup("Loudness", std::string("The ") + what + " (functions/" + argv[0] + ") gave no loudness in " +
                                      output + "; its results are not shown.");
    return false;
}

// A field switch of 1 is the free field; any other value gives "D" to the ISO 532-1 program and
// "-d" to the binaural one.
bool free_field(int control) { return read_int(control) == 1; }

}  // namespace

// Gives the message for the first band that is too loud, or an empty string when the spectrum can
// be used. Only the kind of input in use is examined, so a high level left in the other list does
// not matter.
std::string loudness_spectrum_refusal() {
    // The ISO 532-1 method ends at a one-third-octave level of 120 dB (its program takes no
    // higher one); an octave reaches its three bands 4.8 dB lower.
    static const char* const kThird[28] = {"25 Hz",   "31.5 Hz", "40 Hz",   "50 Hz",   "63 Hz",   "80 Hz",
                                           "100 Hz",  "125 Hz",  "160 Hz",  "200 Hz",  "250 Hz",  "315 Hz",
                                           "400 Hz",  "500 Hz",  "630 Hz",  "800 Hz",  "1 kHz",   "1.25 kHz",
                                           "1.6 kHz", "2 kHz",   "2.5 kHz", "3.15 kHz", "4 kHz",  "5 kHz",
                                           "6.3 kHz", "8 kHz",   "10 kHz",  "12.5 kHz"};
    static const char* const kOctave[10] = {"31.5 Hz", "63 Hz", "125 Hz", "250 Hz", "500 Hz",
                                            "1 kHz",   "2 kHz", "4 kHz",  "8 kHz",  "16 kHz"};
    // Here 1 means one-third-octave input, the same reading as in loudness_iso_532.
    if (read_int(ec::INPUT_KIND) == 1) {
        // Covers the 28 bands named in kThird, 25 Hz to 12.5 kHz; the 29th control, 16 kHz, is not
        // examined. The negated comparison also refuses a level that is not a number.
        for (int i = 0; i < 28; ++i)
            if (!(read(ec::third[i]) <= 120.0f))
                return std::string("The level of the ") + kThird[i] +
                       " band must be at most 120 dB, where the ISO 532-1 loudness method ends.";
    } else {
        // An octave split into three equal bands puts a third of its energy in each, 10 log10(3) =
        // 4.8 dB less, so 124.8 dB in the octave gives 120 dB in each third.
        for (int j = 0; j < 10; ++j)
            if (!(read(ec::octave[j]) <= 124.8f))
                return std::string("The level of the ") + kOctave[j] +
                       " octave must be at most 124.8 dB: its one-third-octave bands, 4.8 dB lower, reach 120 dB, "
                       "where the ISO 532-1 loudness method ends.";
    }
    return "";
}

// Brings either kind of input to one-third-octave levels in t, gives these to both programs in
// turn, then fills noise_oct for the 1975 method. A failure of one program dims only its own pair
// of results; the later steps still run.
void loudness_iso_532() {
    bool free = free_field(ec::SPECTRUM_FIELD);
    bool thirds_input = read_int(ec::INPUT_KIND) == 1;
    // The list not in use is dimmed, so the panel shows which levels the results come from.
    for (int c : ec::third) ui::set_attr(calculator_panel, c, ui::Attr::Dimmed, thirds_input ? 0 : 1);
    for (int c : ec::octave) ui::set_attr(calculator_panel, c, ui::Attr::Dimmed, thirds_input ? 1 : 0);
    // o is filled and used only for octave input; t is filled on both paths before the programs
    // need it.
    float t[SPECTRUM_BANDS], o[10];
    if (thirds_input) {
        for (int i = 0; i < SPECTRUM_BANDS; ++i) t[i] = read(ec::third[i]);
    } else {
        for (int j = 0; j < 10; ++j) o[j] = read(ec::octave[j]);
        thirds_from_octaves(o, t);
    }

    double sones = 0, phons = 0;
    // The order matters: the level file must be complete before the program that reads it starts,
    // and && skips the run when writing fails.
    bool ok = write_text(kLevelFile, iso532_input(t)) &&
              run_program({"ISO_532-1", "Stationary_Levels", free ? "F" : "D", kLevelFile}, {}, kIsoOutput,
                          parse_iso532_output, "ISO 532-1 program", sones, phons);
    show_pair(ec::ISO_SONES, ec::ISO_PHONS, ok, sones, phons);

    // The binaural program takes its script from standard input and answers on standard output, so
    // both files go in as redirections and not as arguments.
    platform::StartOptions redirect;
    redirect.stdin_file = kScript;
    redirect.stdout_file = kBinauralOutput;
    std::vector<std::string> argv = {"dualear", "-p"};
    if (!free) argv.push_back("-d");
    ok = write_text(kScript, binaural_spectrum_script(t)) &&
         run_program(argv, redirect, kBinauralOutput, parse_binaural_output, "binaural loudness program", sones,
                     phons);
    // sones and phons may still hold the first program's answer if this run failed; ok keeps them
    // from being shown as the binaural result.
    show_pair(ec::BIN_SONES, ec::BIN_PHONS, ok, sones, phons);

    if (thirds_input) {
        // The first 27 thirds, 25 Hz to 10 kHz, are three for each of the nine octaves from 31.5
        // Hz to 8 kHz. t can be overwritten because both programs have finished with it.
        for (int i = 0; i < 27; ++i) t[i] = read(ec::third[i]);
        octaves_from_thirds(t, noise_oct);
    } else {
        // Silence has no finite level; -200 dB is 10^-20 of the reference energy.
        noise_oct[0] = -200;  // no 16 Hz band
        // Slot 0 belongs to 16 Hz, so the octaves move up by one: octave[0], 31.5 Hz, goes to slot
        // 1 and octave[8], 8 kHz, to slot 9. The 16 kHz octave has no slot.
        for (int j = 0; j < 9; ++j) noise_oct[j + 1] = read(ec::octave[j]);
    }
    loudness_iso_532_1975();
}

// Takes its levels from the shared noise_oct and not from the panel, so noise_oct must be filled
// first. It leaves the loudness of each band in the shared noise_sone.
void loudness_iso_532_1975() {
    Loudness1975 l = loudness_1975(noise_oct);
    for (int i = 0; i < 10; ++i) noise_sone[i] = l.sones[i];
    ui::set_value(calculator_panel, ec::S75_SONES, l.total);
    // Marks left blank when their condition does not hold read "No" on the panel.
    auto or_no = [](const char* mark) { return std::string(mark) == " " ? std::string("No") : std::string(mark); };
    ui::set_value(calculator_panel, ec::S75_G298, or_no(stevens_core::saturation_mark(l.saturated)));
    ui::set_value(calculator_panel, ec::S75_PHONS, l.level);
    ui::set_value(calculator_panel, ec::S75_PE, or_no(stevens_core::phon_range_mark(l.level)));
}

// Reads the panel, dims the unused rows, checks the rows in use and only then runs the binaural
// program. Each refusal returns before show_pair, so it does not touch the two result controls.
void loudness_iso_532_2_tone() {
    ToneBand tb;
    tb.tones = count_held(read_int(ec::TONES));
    tb.bands = count_held(read_int(ec::BANDS));
    // All ten rows are copied; tones and bands tell how many of them count.
    for (int i = 0; i < 10; ++i) {
        tb.tone_freq[i] = read(ec::tone_freq[i]);
        tb.tone_level[i] = read(ec::tone_level[i]);
        tb.band_low[i] = read(ec::band_low[i]);
        tb.band_high[i] = read(ec::band_high[i]);
        tb.band_level[i] = read(ec::band_level[i]);
    }
    int p = calculator_panel;
    // Done before the checks, so the dimming matches the counts even when the input is then
    // refused. With 3 tones, rows 0 to 2 are live and rows 3 to 9 dimmed.
    for (int i = 0; i < 10; ++i) {
        bool tone = i < tb.tones, band = i < tb.bands;
        ui::set_attr(p, ec::tone_freq[i], ui::Attr::Dimmed, tone ? 0 : 1);
        ui::set_attr(p, ec::tone_level[i], ui::Attr::Dimmed, tone ? 0 : 1);
        for (int c : {ec::band_low[i], ec::band_high[i], ec::band_level[i]})
            ui::set_attr(p, c, ui::Attr::Dimmed, band ? 0 : 1);
    }
    if (tb.tones == 0 && tb.bands == 0) {
        ui::message_popup("Warning", "Both numbers of tones and bands are 0");
        return;
    }
    // Tones and bands in use need frequencies, and a band its upper edge above its lower.
    for (int i = 0; i < tb.tones; ++i)
        if (!(tb.tone_freq[i] > 0)) {
            ui::unreasonable_input("The frequency of tone " + std::to_string(i + 1) + " must be greater than 0 Hz.");
            return;
        }
    // Only bands in use are checked. Equal edges are refused too: 500 to 500 Hz has no width to
    // hold noise.
    for (int i = 0; i < tb.bands; ++i)
        if (!(tb.band_low[i] > 0 && tb.band_high[i] > tb.band_low[i])) {
            ui::unreasonable_input("Noise band " + std::to_string(i + 1) +
                                   " needs a lower edge above 0 Hz and an upper edge above its lower edge.");
            return;
        }
    platform::StartOptions redirect;
    redirect.stdin_file = kScript;
    redirect.stdout_file = kBinauralOutput;
    std::vector<std::string> argv = {"dualear", "-p"};
    if (!free_field(ec::TONE_FIELD)) argv.push_back("-d");
    double sones = 0, phons = 0;
    // Uses the same script and output files as the spectrum calculation; run_program removes the
    // earlier output, so an answer for a spectrum cannot be taken for one for tones.
    bool ok = write_text(kScript, binaural_tone_script(tb)) &&
              run_program(argv, redirect, kBinauralOutput, parse_binaural_output, "binaural loudness program", sones,
                          phons);
    show_pair(ec::TB_SONES, ec::TB_PHONS, ok, sones, phons);
}
