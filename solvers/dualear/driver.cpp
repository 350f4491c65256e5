// The program driver: command line, presentation mode, correction table and
// the endless loop over stimuli.
#include <cmath>
#include <cstring>
#include <memory>
#include <string>

#include "dualear.h"

namespace dualear {

// Parses the options, loads an optional correction table, then computes one loudness for each pair
// of channel inputs until a ProgramExit is thrown. run_dualear resets the globals, installs the
// streams and turns that exception into the exit status. Within run, levels go from the dialogue
// through the presentation correction into the model, which keeps the first channel's pattern
// while the second is entered. The loop variable cur_channel is itself shared state:
// channel_pattern reads it to choose which pattern to fill.
Streams io;
const char* const OPTION_STRING = "Ipqhc:ds";

int16_t ask_questions = 1;
int16_t print_more = 1;
int cur_channel = 0;

int opt_index = 1;
const char* opt_arg = nullptr;
// Position inside a cluster such as -pq between calls; null makes the next call start afresh at
// argv[opt_index].
static const char* scan_pos = nullptr;

void end_program(int status) { throw ProgramExit{status}; }

// These are globals, so a second run in the same process would otherwise start with the flags of
// the first and with opt_index already past its options.
void reset_state() {
  ask_questions = 1;
  print_more = 1;
  cur_channel = 0;
  pink_done = white_done = ten_done = 0;
  line_buf[0] = '\0';
  opt_index = 1;
  opt_arg = nullptr;
  scan_pos = nullptr;
}

// Returns one letter per call and advances opt_index only when an argument is used up, so -pq
// gives p and then q from the same element. The result -1 ends the options: at the end of argv, at
// an argument without a dash, at a double dash or at a lone dash, the last two being stepped over.
int get_option(int argc, char** argv, const char* optstring) {
  if (opt_index >= argc) {
    scan_pos = nullptr;
    opt_arg = nullptr;
    return -1;
  }
  if (scan_pos == nullptr) {
    const char* arg = argv[opt_index];
    if (arg == nullptr || arg[0] != '-') {
      scan_pos = nullptr;
      opt_arg = nullptr;
      return -1;
    }
    scan_pos = arg + 1;
    if (*scan_pos == '-') {
      opt_index++;
      scan_pos = nullptr;
      opt_arg = nullptr;
      return -1;
    }
  }
  const char c = *scan_pos++;
  if (c == '\0') {
    opt_index++;
    scan_pos = nullptr;
    opt_arg = nullptr;
    return -1;
  }
  // A colon in optstring marks an option that takes an argument, so it must not match as an option
  // itself.
  const char* spec = c == ':' ? nullptr : std::strchr(optstring, c);
  // opt_index stays on the argument holding the unknown letter, which lets run print that
  // argument.
  if (spec == nullptr) {
    opt_arg = nullptr;
    std::fprintf(io.err, "get command line option: %s\n", std::strerror(22));
    return '?';
  }
  // The argument may be attached or separate: -cfile yields the rest of the same element, -c file
  // yields the next one.
  if (spec[1] == ':') {
    opt_index++;
    if (*scan_pos != '\0') {
      opt_arg = scan_pos;
    } else if (opt_index < argc) {
      opt_arg = argv[opt_index];
      opt_index++;
    } else {
      opt_arg = nullptr;
      std::fprintf(io.err, "get command line option: %s\n", std::strerror(22));
      return '?';
    }
    scan_pos = nullptr;
    return c;
  }
  if (*scan_pos == '\0') {
    scan_pos = nullptr;
    opt_index++;
  }
  opt_arg = nullptr;
  return c;
}

void show_info() {
  std::fputs("\nversion 2, uses modified loudness model G&M (2006) JASA 120 585-588\n\n", io.out);
  std::fputs("Only for binaural stimuli\n\n\n", io.out);
  std::fputs("dualear -p -q -d -h -c corr_file -I \n\n", io.out);
  std::fputs(" -p turns off some printing\n", io.out);
  std::fputs(" -q turns off questions\n", io.out);
  std::fputs(" -d for diffuse field presentation   (free field frontal default)\n", io.out);
  std::fputs(" -h for headphone presentation with no correction\n", io.out);
  std::fputs(" -c 'correction_file' for headphone presentation with a headphone correction file\n",
             io.out);
  std::fputs(" -I for this information\n", io.out);
}

namespace {

constexpr size_t MAX_CORR_NAME = 79;

// Lets unique_ptr close the correction file even when read_corrections leaves by throwing
// ProgramExit.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

void run(int argc, char** argv) {
  dvec comp_freq_1 = dvector(1, MAX_COMPS), comp_level_1 = dvector(1, MAX_COMPS);
  dvec comp_freq_2 = dvector(1, MAX_COMPS), comp_level_2 = dvector(1, MAX_COMPS);
  dvec corr_freq = dvector(1, MAX_CORR_POINTS), corr_db = dvector(1, MAX_CORR_POINTS);
  // Besides allocating, this clears the patterns that an earlier run in the same process left
  // behind.
  allocate_work_vectors();

  int free_field = 1, headphones = 0, diffuse = 0, corr_file_given = 0, list_corr = 0;
  int first_pass = 1;
  std::string corr_file_name;
  int corr_count = 0;
  int ncomps = 0;

  int c;
  while ((c = get_option(argc, argv, OPTION_STRING)) != -1) {
    switch (c) {
      case 'I':
        show_info();
        end_program(0);
      case 'p':
        print_more = 0;
        break;
      case 'q':
        ask_questions = 0;
        break;
      case 'h':
        headphones = 1;
        free_field = 0;
        break;
      case 'c':
        // opt_arg cannot be null here, since a missing argument makes get_option return '?' and
        // lands in the default case.
        if (std::strlen(opt_arg) > MAX_CORR_NAME) {
          std::fprintf(io.out, "correction file name longer than %zu characters: %s\n", MAX_CORR_NAME,
                       opt_arg);
          end_program(1);
        }
        corr_file_name = opt_arg;
        corr_file_given = 1;
        headphones = 1;
        free_field = 0;
        break;
      // Matters only while free_field is set; together with -h or -c the flag has no effect.
      case 'd':
        diffuse = 1;
        break;
      case 's':
        list_corr = 1;
        break;
      default:
        std::fprintf(io.out, "unknown file option %s\n",
                     opt_index < argc && argv[opt_index] ? argv[opt_index] : "(null)");
        end_program(1);
    }
  }

  if (print_more) {
    if (free_field && !diffuse)
      std::fputs("\nFree-field frontal: Shaw & middle ear correction used\n", io.out);
    else if (free_field)
      std::fputs("\nFree-field diffuse: Free-diffuse & middle ear correction used\n", io.out);
    else if (!corr_file_given)
      std::fputs("\nHeadphones (flat reponse at eardrum) used\n", io.out);
    else
      std::fprintf(io.out, "\nHeadphones with correction file %s used\n", corr_file_name.c_str());
  }

  if (corr_file_given && headphones) {
    std::unique_ptr<FILE, FileCloser> file(std::fopen(corr_file_name.c_str(), "r"));
    if (!file) {
      std::fprintf(io.out, "can't open %s\n", corr_file_name.c_str());
      end_program(1);
    }
    read_corrections(corr_count, corr_freq, corr_db, file.get());
  }

  // Placed after the file is read so that -s shows the loaded rows. Without -c the count is still
  // 0 and only the heading and the count appear.
  if (list_corr) {
    list_corrections(corr_count, corr_freq, corr_db);
    std::fputs("\n\n", io.out);
    end_program(0);
  }

  for (;;) {
    // The model turns levels that are not numbers into silence, so they are
    // caught here rather than printed as a loudness.
    bool levels_finite = true;
    for (cur_channel = 1; cur_channel <= 2; cur_channel++) {
      dvec& comp_freq = cur_channel == 1 ? comp_freq_1 : comp_freq_2;
      dvec& comp_level = cur_channel == 1 ? comp_level_1 : comp_level_2;
      if (ask_questions) {
        std::fprintf(io.err, "\ninput for channel %1d ........", cur_channel);
        if (cur_channel == 1 && !first_pass) std::fputs("or exit", io.err);
        std::fputs("\n", io.err);
      }
      first_pass = 0;
      get_stimulus(comp_freq, comp_level, ncomps);
      if (ncomps == 0) add_silence(comp_freq, comp_level, ncomps);
      if (print_more) {
        std::fprintf(io.out, "\nchannel %1d freq/level input:\n", cur_channel);
        for (int i = 1; i <= ncomps; i++)
          std::fprintf(io.out, "%6.1f Hz    %5.2f dB\n", comp_freq[i], comp_level[i]);
        std::fputs("------\n", io.out);
      }
      // Converts the entered levels in place. A 2000 Hz component at 60 dB becomes 60 + 12.0 - 8.5
      // = 63.5 dB from the front, 60 + 10.2 - 8.5 = 61.7 dB in a diffuse field and 51.5 dB over
      // headphones before any file correction.
      for (int i = 1; i <= ncomps; i++) {
        const double f = comp_freq[i];
        if (free_field) {
          const double t = (diffuse ? diffuse_field_db(f) : free_field_db(f)) + comp_level[i];
          comp_level[i] = t - middle_ear_db(f);
        } else {
          comp_level[i] = comp_level[i] - middle_ear_db(f);
        }
      }
      if (!free_field && corr_file_given)
        for (int i = 1; i <= ncomps; i++)
          comp_level[i] = correction_db(comp_freq[i], corr_count, corr_freq, corr_db) + comp_level[i];
      for (int i = 1; i <= ncomps; i++)
        if (!std::isfinite(comp_level[i]) || !std::isfinite(comp_freq[i])) levels_finite = false;
      // Must see the corrected levels and run before channel_pattern: it fills comp_intensity and
      // comp_erb_level, which hold one channel at a time and are overwritten on the next pass.
      component_erb_levels(comp_freq, comp_level, ncomps);
      channel_pattern(comp_freq, ncomps);
    }
    // The loop leaves 3 in the global, so it is put back to a valid channel.
    cur_channel = 2;
    const double loudness = binaural_loudness();
    if (!levels_finite || !std::isfinite(loudness)) {
      // Flushing first keeps the echoed input ahead of the message when both streams go to the
      // same terminal.
      std::fflush(io.out);
      std::fputs("\nError: the loudness of this stimulus is not a number; check its frequencies "
                 "and levels\n",
                 io.err);
      end_program(1);
    }
    const double level = sone_to_phon(loudness);
    std::fprintf(io.out, "loudness       =%10.3f sones\n", loudness);
    std::fprintf(io.out, "loudness level =%8.1f   phons\n", level);
    std::fputs("------------------------------------\n", io.out);
    std::fflush(io.out);
  }
}

}  // namespace

int run_dualear(int argc, char** argv, FILE* in, FILE* out, FILE* err) {
  reset_state();
  io = Streams{in, out, err};
  int status = 0;
  // Only ProgramExit is handled here; other exceptions pass on to the caller.
  try {
    run(argc, argv);
  } catch (const ProgramExit& e) {
    status = e.status;
  }
  std::fflush(out);
  std::fflush(err);
  return status;
}

}  // namespace dualear
