// The stimulus dialogue: answers, the component list, and the stimulus kinds
// (complex tones, third-octave spectra, white, pink and TEN noise).
#include <cctype>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "dualear.h"

namespace dualear {

// The latest answer, always closed with '\0'. read_line fills it and the read_ and conv_ functions
// parse it from its start, so an answer must be converted before the next read_line.
char line_buf[128];
// Set by each noise function as it starts and cleared by get_stimulus; get_noises uses them to
// choose its prompt.
int pink_done = 0, white_done = 0, ten_done = 0;

// ---- answers -------------------------------------------------------------------

void read_line() {
  size_t len = 0;
  bool any = false;
  bool newline = false;
  int c;
  while ((c = std::getc(io.in)) != EOF) {
    any = true;
    if (c == '\n') {
      newline = true;
      break;
    }
    // Characters beyond 127 are read and dropped, so the rest of an overlong line is not taken for
    // the next answer.
    if (len < sizeof line_buf - 1) line_buf[len++] = static_cast<char>(c);
  }
  // Only an end of input before the first character counts as running out; a last line without a
  // newline is still an answer.
  if (!any) {
    // A script that stops short would otherwise be answered forever.
    line_buf[0] = '\0';
    std::fflush(io.out);
    std::fputs("\nInput ended before the dialogue was finished\n", io.err);
    end_program(1);
  }
  // Drops the carriage return of a CR LF line end, which would otherwise make an empty answer look
  // like one character.
  if (newline && len > 0 && line_buf[len - 1] == '\r') len--;
  line_buf[len] = '\0';
}

// std::isspace is undefined for negative values other than EOF, so a char that may be signed is
// cast first.
static bool is_space(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }
static bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Writes value and moves p only on success, which lets callers keep an earlier value. "12abc"
// gives 12 and leaves p at the 'a'.
bool scan_int(const char*& p, int& value) {
  const char* s = p;
  while (is_space(*s)) s++;
  bool negative = false;
  if (*s == '+' || *s == '-') negative = (*s++ == '-');
  if (!is_digit(*s)) return false;
  long long v = 0;
  while (is_digit(*s)) {
    // Digits stop adding up once v reaches 10^10: the largest v is then 99999999999, well inside
    // long long and already outside int. The later digits are still consumed, and 3000000000 ends
    // up as INT_MAX.
    if (v < 10000000000LL) v = v * 10 + (*s - '0');
    s++;
  }
  if (negative) v = -v;
  // Out-of-range counts saturate instead of wrapping.
  if (v > INT_MAX) v = INT_MAX;
  if (v < INT_MIN) v = INT_MIN;
  value = static_cast<int>(v);
  p = s;
  return true;
}

// Takes the longest decimal number at p and, like scan_int, touches value and p only on success.
bool scan_real(const char*& p, double& value) {
  const char* s = p;
  while (is_space(*s)) s++;
  const char* start = s;
  if (*s == '+' || *s == '-') s++;
  int digits = 0;
  while (is_digit(*s)) {
    s++;
    digits++;
  }
  if (*s == '.') {
    s++;
    while (is_digit(*s)) {
      s++;
      digits++;
    }
  }
  // "5." and ".5" each have a digit and pass; a lone sign or point does not.
  if (digits == 0) return false;
  // The exponent is taken only if it has a digit, so "3e" reads as 3 with p left at the 'e'.
  if (*s == 'e' || *s == 'E') {
    const char* e = s + 1;
    if (*e == '+' || *e == '-') e++;
    if (is_digit(*e)) {
      while (is_digit(*e)) e++;
      s = e;
    }
  }
  // Only decimal text reaches strtod, so "nan", "inf" and hex never become values.
  value = std::strtod(std::string(start, s).c_str(), nullptr);
  p = s;
  return true;
}

// An unreadable answer becomes 0 here, whereas conv_lf leaves value alone; callers choose between
// the two for that reason.
void read_real(double& value) {
  const char* p = line_buf;
  if (!scan_real(p, value)) value = 0.0;
}

void read_int(int& value) {
  const char* p = line_buf;
  if (!scan_int(p, value)) value = 0;
}

// Takes the first character as it is, a blank included. An empty line leaves c unchanged, so a
// caller that keeps c across its loop sees the previous choice again.
bool conv_char(char& c) {
  if (line_buf[0] == '\0') return false;
  c = line_buf[0];
  return true;
}

bool conv_d(int& value) {
  const char* p = line_buf;
  return scan_int(p, value);
}

bool conv_lf(double& value) {
  const char* p = line_buf;
  return scan_real(p, value);
}

// The literal " ," of a scanf format: any white space, then one comma.
static bool take_comma(const char*& p) {
  while (is_space(*p)) p++;
  if (*p != ',') return false;
  p++;
  return true;
}

// Returns how many values were converted, and those are stored even when a later one fails. "100
// 200" has no comma, so it sets a and returns 1.
int conv_lf2(double& a, double& b) {
  const char* p = line_buf;
  if (!scan_real(p, a)) return 0;
  if (!take_comma(p) || !scan_real(p, b)) return 1;
  return 2;
}

int conv_lf3(double& a, double& b, double& c) {
  const char* p = line_buf;
  if (!scan_real(p, a)) return 0;
  if (!take_comma(p) || !scan_real(p, b)) return 1;
  if (!take_comma(p) || !scan_real(p, c)) return 2;
  return 3;
}

// Only the text is suppressed when ask_questions is off; the answers are still read in the same
// order, so a script needs the same lines either way.
static void ask(const char* text) {
  if (ask_questions) std::fputs(text, io.err);
}

// What becomes of a count whose answer holds no number.
enum class Unreadable { zero, keep_last };

// Asks until the count is at most max.
static int ask_count(const char* prompt, int max, Unreadable unreadable) {
  // With keep_last, an unreadable answer after one that was too large keeps the large count and
  // asks again; with zero it ends the loop at 0. Negative counts pass, and the callers' loops from
  // 1 then do nothing.
  int count = 0;
  do {
    ask(prompt);
    read_line();
    if (unreadable == Unreadable::zero)
      read_int(count);
    else
      conv_d(count);
  } while (count > max);
  return count;
}

// ---- component list ----------------------------------------------------------

void check_ncomps(long long count) {
  // Must run before the store it covers, since callers index the arrays with the new count. The
  // long long parameter lets them pass ncomps + 1 without int overflow.
  if (count > MAX_COMPS) {
    std::fprintf(io.err, "Asking for more than the maximum number of components (%ld)\n",
                 static_cast<long>(MAX_COMPS));
    end_program(1);
  }
}

// The lists are 1-based, so ncomps is both the count and the index of the last component.
void append_component(dvec& comp_freq, dvec& comp_level, int& ncomps, double f, double level) {
  check_ncomps(static_cast<long long>(ncomps) + 1);
  ncomps++;
  comp_freq[ncomps] = f;
  comp_level[ncomps] = level;
}

// Selection sort on entries 1 to count, rising in frequency, with each level moved along with its
// frequency. Counts of 0 and 1 leave the lists alone.
void sort_components(dvec& comp_freq, dvec& comp_level, int count) {
  for (int i = 1; i < count; i++) {
    int candidate = i;
    double lowest = comp_freq[i];
    for (int j = i + 1; j <= count; j++) {
      if (comp_freq[j] < lowest) {
        candidate = j;
        lowest = comp_freq[j];
      }
    }
    std::swap(comp_freq[i], comp_freq[candidate]);
    std::swap(comp_level[i], comp_level[candidate]);
  }
}

// One component at 100 Hz and -100 dB stands for silence, so the list is not empty. There is no
// bounds check; get_stimulus calls this with ncomps at 0.
void add_silence(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  ncomps++;
  comp_freq[ncomps] = 100.0;
  comp_level[ncomps] = -100.0;
}

void get_stimulus(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  pink_done = white_done = ten_done = 0;
  // Declared outside the loop, so an empty answer repeats the last choice instead of reading an
  // unset character.
  char choice = '\0';
  for (;;) {
    ask(" Complex Tone[t], Noiseband[n], Mixed[m] Signal, Third octaves[o], silence [s] or "
        "finish [f] ? ");
    read_line();
    conv_char(choice);
    if (choice != 't' && choice != 'n' && choice != 'm' && choice != 'o' && choice != 's' &&
        choice != 'f')
      continue;
    // Each accepted choice starts a new list. The functions below append to ncomps or, for a
    // harmonic series, set it.
    ncomps = 0;
    switch (choice) {
      case 't':
        get_complex_tone(comp_freq, comp_level, ncomps);
        break;
      case 'n':
        get_noises(comp_freq, comp_level, ncomps);
        break;
      case 'm':
        // The tone has to come first: a harmonic series overwrites ncomps, and the tone's level
        // questions run over every component in the list, so noise slices added earlier would be
        // lost or asked about.
        get_complex_tone(comp_freq, comp_level, ncomps);
        get_noises(comp_freq, comp_level, ncomps);
        break;
      case 'o':
        get_third_octaves(comp_freq, comp_level, ncomps);
        break;
      case 's':
        add_silence(comp_freq, comp_level, ncomps);
        break;
      default:  // 'f'
        // Channel 1 may finish the program here, but channel 2 is asked again.
        if (cur_channel == 1) end_program(0);
        std::fputs("\n\nNeed some input for channel 2   (use CTRL C to abort program)\n\n", io.out);
        continue;
    }
    // Added tones and several noises arrive in the order they were asked for, not by frequency.
    sort_components(comp_freq, comp_level, ncomps);
    return;
  }
}

// ---- complex tones -------------------------------------------------------------

void get_complex_tone(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  char kind = '\0';
  do {
    ask(" Harmonic [h] or Inharmonic [i] Complex Tone ?\n");
    read_line();
    conv_char(kind);
  } while (kind != 'h' && kind != 'i');

  if (kind == 'h') {
    ask(" First Harm.,  Last Harm.,   Fund  [Hz] (comma separated)?\n");
    read_line();
    double first = 0, last = 0, spacing = 0;
    if (conv_lf3(first, last, spacing) < 3 || first < 0.1 || last < 0.1 || spacing < 0.1) {
      std::fputs("\n\nNeed numbers for First Harm.,  Last Harm. & Fund  [Hz]\n\n", io.err);
      end_program(1);
    }
    // The count is judged as a real first, so a huge series cannot overflow it.
    const double count = (last - first) / spacing + 1.5;
    if (count >= MAX_COMPS + 1.0) check_ncomps(MAX_COMPS + 1LL);
    // A last value far enough below the first gives a negative count, which becomes an empty
    // series.
    const int n = count > 0 ? static_cast<int>(count) : 0;
    check_ncomps(n);
    ncomps = n;
    for (int k = 1; k <= n; k++) comp_freq[k] = first + static_cast<double>(k - 1) * spacing;

    const int removals =
        ask_count(" No. of Components to be Removed [0-20] ?\n", 20, Unreadable::zero);
    if (removals >= 1) {
      // Used from index 1, so 21 slots match the limit of 20 in ask_count.
      double removed[21];
      bool found[21];
      for (int j = 1; j <= removals; j++) {
        if (ask_questions) std::fprintf(io.err, " Removed Freq. %d :\n", j);
        read_line();
        double v = 0;
        if (!conv_lf(v) || v < 0.1) {
          std::fprintf(io.err, "Need a number for Removed Freq %d\n", j);
          end_program(1);
        }
        removed[j] = v;
        found[j] = false;
      }
      int kept = 0;
      for (int k = 1; k <= ncomps; k++) {
        bool hit = false;
        for (int j = 1; j <= removals; j++) {
          // The match is exact: a typed value must equal the computed frequency to the last bit or
          // it is reported as absent. The loop goes on after a hit so that a frequency typed twice
          // is marked found both times.
          if (comp_freq[k] == removed[j]) {
            found[j] = true;
            hit = true;
          }
        }
        // Compacts in place; kept never passes k, so no frequency is overwritten before it has
        // been tested.
        if (!hit) comp_freq[++kept] = comp_freq[k];
      }
      ncomps = kept;
      for (int j = 1; j <= removals; j++)
        if (!found[j]) std::fprintf(io.err, " !! frequency %.1f Hz is not there !!\n", removed[j]);
    }
  }

  // Asked for both kinds of tone. For an inharmonic one this is the only source of components.
  const int additions =
      ask_count(" No. of Components to be Added [0-20] ?\n", 20, Unreadable::zero);
  for (int j = 1; j <= additions; j++) {
    double f = 0;
    for (;;) {
      if (ask_questions) std::fprintf(io.err, " Added Freq. between 20 and 18000 Hz incl. %d :\n", j);
      read_line();
      if (conv_lf(f) && f >= 20 && f <= 18000) break;
    }
    check_ncomps(static_cast<long long>(ncomps) + 1);
    ncomps++;
    comp_freq[ncomps] = f;
  }

  // Levels come after removals and additions because those steps handle comp_freq alone; levels
  // asked earlier would stay behind at the old indices. An unreadable answer gives 0 dB.
  for (int k = 1; k <= ncomps; k++) {
    if (ask_questions)
      std::fprintf(io.err, "  Component Freq. %.1lf [Hz].  Intensity [dB] ?\n", comp_freq[k]);
    read_line();
    read_real(comp_level[k]);
  }
}

// ---- third-octave spectra ------------------------------------------------------

void get_third_octaves(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  // Slot 0 is padding for 1-based bands. The rounded values serve only the printed text; the
  // slices use the computed edges.
  static const double nominal[30] = {0,    25,   31.5, 40,   50,   63,   80,    100,   125,  160,
                                     200,  250,  315,  400,  500,  630,  800,   1000,  1250, 1600,
                                     2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000, 12500, 16000};
  if (ask_questions) {
    std::fprintf(io.err, "These %2i 1/3 octaves include centre frequencies\n", 29);
    std::fputs(" 0.0312, 0.0625, 0.125, 0.25, 0.5, 1, 2, 4, 8 & 16 kHz\n", io.err);
  }
  // Thirty edges bound 29 bands.
  dvec edge = dvector(1, 30);
  dvec oct_dB = dvector(1, 29);
  dvec width_db = dvector(1, 29);
  const double r = std::pow(2.0, 0.3333333333333333);
  // Half a band below the first centre, 24.80314 Hz. Each edge is r times the last, so band 1 runs
  // from about 22.10 to 27.84 Hz and band 17 is centred on 1000 Hz.
  edge[1] = 24.80314 / std::pow(2.0, 0.16666666666666666);
  for (int k = 1; k <= 29; k++) {
    edge[k + 1] = r * edge[k];
    width_db[k] = 10 * std::log10(edge[k + 1] - edge[k]);
  }
  for (int i = 1; i <= 29; i++) {
    if (ask_questions) {
      if (i == 2)
        std::fprintf(io.err, "  %2i total level (dB) in 1/3 octave centred at %7.1f Hz ? ", i,
                     nominal[i]);
      else
        std::fprintf(io.err, "  %2i total level (dB) in 1/3 octave centred at %5.0f Hz ? ", i,
                     nominal[i]);
    }
    read_line();
    read_real(oct_dB[i]);
    if (oct_dB[i] == 0) oct_dB[i] = -100;  // 0 marks an absent band
    if (print_more)
      std::fprintf(io.out, "oct_dB[%2d] (%7.1f Hz) is %6.1f dB\n", i, nominal[i], oct_dB[i]);
  }
  for (int k = 1; k <= 29; k++) {
    // Skips the bands marked absent above, including those whose answer could not be read, since
    // read_real makes that 0.
    if (oct_dB[k] < -99.99999) continue;
    // Bands up to 315 Hz get 10 slices, the wider ones 20.
    const int n = k <= 12 ? 10 : 20;
    const double d = (edge[k + 1] - edge[k]) / n;
    // Total minus band width plus slice width, all in dB, shares the power equally: a 60 dB band
    // in 10 slices gives 50 dB each, in 20 slices about 47 dB.
    const double slice_db = 10 * std::log10(d);
    for (int j = 1; j <= n; j++)
      append_component(comp_freq, comp_level, ncomps, edge[k] + (j - 1 + 0.5) * d,
                       oct_dB[k] - width_db[k] + slice_db);
  }
}

// ---- noises --------------------------------------------------------------------

void get_noises(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  // Kept across the loop, so an empty line repeats the last noise; the initial 'z' matches no
  // kind, so at the start it just asks again.
  char answer = 'z';
  for (;;) {
    // Pink counts 4, white 2 and TEN 1, so pink and TEN done gives 5 and leaves white to offer.
    // The state changes the prompt only; a kind already done is still accepted and appended again.
    const int state = pink_done * 4 + white_done * 2 + ten_done;
    const char* prompt = nullptr;
    switch (state) {
      case 0: prompt = " Pink(p) or White (w) or Ten (t) Noise, to end noises (e) ? "; break;
      case 4: prompt = " White (w) or Ten (t) noise, to end noises (e) ? "; break;
      case 2: prompt = " Pink (p) or Ten (t) noise, to end noises (e) ? "; break;
      case 1: prompt = " Pink (p) or White (w) noise, to end noises (e) ? "; break;
      case 3: prompt = " Pink (p) noise, or to end noises (e) ? "; break;
      case 5: prompt = " White (w) noise, or to end noises (e) ? "; break;
      case 6: prompt = " Ten (t) noise, or to end noises (e) ? "; break;
      default:
        // State 7, all three done, returns without reading a line, so a script must not supply an
        // 'e' here.
        ask(" Finished: Pink, White and Ten noises (e) ? ");
        return;
    }
    ask(prompt);
    read_line();
    conv_char(answer);
    if (answer == 'p')
      get_pink_noise(comp_freq, comp_level, ncomps);
    else if (answer == 'w')
      get_noise_bands(comp_freq, comp_level, ncomps);
    else if (answer == 't')
      get_ten_noise(comp_freq, comp_level, ncomps);
    if (answer == 'e') return;
  }
}

// Power of a band as a level; a band without width has none.
static double band_power_db(double width, double level) {
  return width > 0 ? 10 * std::log10(width) + level : -INFINITY;
}

// Narrow bands are sliced at 1 Hz, the others at 10 Hz.
static double band_spacing(double lower, double upper) { return upper - lower >= 30 ? 10 : 1; }

// Calls put(f) at the centre of each slice across lower..upper; returns the
// number of slices.
template <class Put>
static int for_each_slice(double lower, double upper, double spacing, Put put) {
  int count = 0;
  // A remainder narrower than a slice is left out: 100 to 135 Hz at 10 Hz gives 105, 115 and 125,
  // which cover 30 of the 35 Hz.
  for (double f = lower + spacing / 2; f <= upper - spacing / 2; f += spacing) {
    put(f);
    count++;
  }
  return count;
}

static void print_ncomps(int ncomps) {
  if (print_more)
    std::fprintf(io.out, "ncomps = %ld\n-------------------\n", static_cast<long>(ncomps));
}

// The questions for one kind of noise band; lowest, highest and level are
// formats taking the band number.
struct BandQuestions {
  const char* count;
  int max_bands;
  const char* lowest;
  const char* highest;
  const char* level;
};

static const BandQuestions white_bands = {
    " No. of Noise Bands [max=10] ? :  ",
    10,
    "%d: Lowest Freq. of Noise Band [Hz] (>= 20)? :  ",
    "%d: Highest Freq. of Noise Band [Hz] (<= 18000)? :  ",
    "%d: Spectrum level of noise (dB SPL)? \n",
};
static const BandQuestions ten_bands = {
    " No. of TEN Noise Bands [max=20] ? :  ",
    20,
    "%d: Lowest Freq. of TEN Noise Band [Hz] (>= 20)? :  ",
    "%d: Highest Freq. of TEN Noise Band [Hz] (<= 18000)? :  ",
    "%d: Level of noise (dB/ERB)? \n",
};

// The starting lowest of 0 fails the limit of 20, so an unreadable first answer is asked again; an
// unreadable level stays at 0 dB.
struct NoiseBand {
  double lowest = 0, highest = 0, spacing = 0, level = 0;
};

// Asks how many bands, then each band's limits and level; an answer without
// a number leaves the value before it standing.
static std::vector<NoiseBand> ask_noise_bands(const BandQuestions& q) {
  const int count = ask_count(q.count, q.max_bands, Unreadable::keep_last);
  std::vector<NoiseBand> bands;
  for (int i = 1; i <= count; i++) {
    NoiseBand b;
    do {
      if (ask_questions) std::fprintf(io.err, q.lowest, i);
      read_line();
      conv_lf(b.lowest);
    } while (b.lowest < 20);
    do {
      if (ask_questions) std::fprintf(io.err, q.highest, i);
      read_line();
      conv_lf(b.highest);
    } while (b.highest > 18000);
    // Needs both limits, and is stored so that the slicing later uses the spacing shown to the
    // user.
    b.spacing = band_spacing(b.lowest, b.highest);
    if (ask_questions) {
      std::fprintf(io.err, " Spacing = %.1f\n", b.spacing);
      std::fprintf(io.err, q.level, i);
    }
    read_line();
    conv_lf(b.level);
    bands.push_back(b);
  }
  return bands;
}

// White bands: level is the spectrum level.
void get_noise_bands(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  white_done = 1;
  const std::vector<NoiseBand> bands = ask_noise_bands(white_bands);
  const int count = static_cast<int>(bands.size());
  std::vector<double> total(bands.size());  // the power each band should have
  for (int i = 0; i < count; i++)
    total[i] = band_power_db(bands[i].highest - bands[i].lowest, bands[i].level);
  if (print_more)
    for (int i = 0; i < count; i++)
      std::fprintf(io.out, "%6.1f -  %6.1f |  %4.1f %4.1f | %.1f \n", bands[i].lowest,
                   bands[i].highest, bands[i].spacing, total[i], bands[i].level);
  for (int i = 0; i < count; i++) {
    const NoiseBand& b = bands[i];
    // Level of one slice: 40 dB per Hz at a 10 Hz spacing gives 50 dB.
    const double level = 10 * std::log10(b.spacing) + b.level;
    const int tally = for_each_slice(b.lowest, b.highest, b.spacing, [&](double f) {
      append_component(comp_freq, comp_level, ncomps, f, level);
    });
    // The slices carry equal power, so their number takes the place of the width in the sum.
    const double actual = band_power_db(tally, level);
    // For 100 to 135 Hz at 40 dB the total is 55.44 dB but three slices give 54.77 dB, so the
    // warning appears. A band without width has minus infinity on both sides; the difference is
    // NaN, the test is false and nothing is printed.
    if (std::fabs(actual - total[i]) > 0.1) {
      std::fputs(" !!!! WARNING !!!!\n", io.err);
      std::fprintf(io.err, "Band%3d: required total power = %.2f actual = %.2f\n", i + 1,
                   total[i], actual);
      std::fputs("Try using a spacing that is an integer divisor of the noise bandwidth\n", io.err);
    }
  }
  print_ncomps(ncomps);
}

void get_pink_noise(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  pink_done = 1;
  ask(" Enter the freq at which the noise spectrum level is specified [default 1000] ");
  double reference = 0;
  read_line();
  read_real(reference);
  // An empty answer reads as 0 and so selects the default; this also keeps 0 out of the logarithm
  // below.
  if (reference == 0) reference = 1000;
  if (ask_questions)
    std::fprintf(io.err, " Enter the spectrum level of the pink noise in dB at %.1f Hz\n", reference);
  double level = 0;
  read_line();
  conv_lf(level);
  // Kept across retries: an answer that holds only a lower limit leaves the upper one from the
  // previous try.
  double lower = 0, upper = 0;
  for (;;) {
    ask(" Enter lower and upper freq limits of noise in Hz separated by a comma\n"
        "  (within the range 20 - 18000 Hz) ");
    read_line();
    conv_lf2(lower, upper);
    if (print_more)
      std::fprintf(io.out, "pink noise: %.1f dB @ %.1f Hz from %.1f to %.1f Hz\n", level, reference,
                   lower, upper);
    if (lower >= 20 && upper <= 18000) break;
  }
  const double spacing = band_spacing(lower, upper);
  for_each_slice(lower, upper, spacing, [&](double f) {
    // The spectrum level falls 10 dB per decade from the reference, and the spacing adds the slice
    // width. With 40 dB at 1000 Hz and 10 Hz slices, a slice at 100 Hz gets 10 + 10 + 40 = 60 dB.
    const double component =
        ((std::log10(reference) - std::log10(f)) * 10 + 10 * std::log10(spacing)) + level;
    append_component(comp_freq, comp_level, ncomps, f, component);
    if (print_more) std::fprintf(io.out, " %.2f   %.2f\n", comp_freq[ncomps], comp_level[ncomps]);
  });
  print_ncomps(ncomps);
}

// x is in kHz, and the result is a power ratio made from the dB table. The table is flat at -3 dB
// from 1 kHz up, so that range skips the interpolation and returns about 0.501.
double ten_shape_ratio(double x) {
  static const double khz[24] = {0,   0.0,  0.05, 0.063, 0.08, 0.1, 0.125, 0.16, 0.2, 0.25, 0.315, 0.4,
                                 0.5, 0.63, 0.75, 0.8,   1.0,  1.1, 2.0,   4.0,  8.0, 10.0, 15.0,  20.0};
  static const double shape[24] = {0,    20.0, 13.5, 10.0, 7.2,  4.9,  3.1,  1.6,
                                   0.4,  -0.4, -1.2, -1.85, -2.4, -2.7, -2.85, -2.9,
                                   -3.0, -3.0, -3.0, -3.0, -3.0, -3.0, -3.0, -3.0};
  if (x >= 1.0) return std::pow(10.0, -0.3);
  return std::pow(10.0, table_interp(shape, khz, x, 23) * 0.1);
}

// TEN bands: level is the level per ERB.
void get_ten_noise(dvec& comp_freq, dvec& comp_level, int& ncomps) {
  ten_done = 1;
  // The loop keeps the returned vector alive, so the reference b stays valid throughout.
  for (const NoiseBand& b : ask_noise_bands(ten_bands)) {
    const double base = 10 * std::log10(b.spacing) + b.level;
    for_each_slice(b.lowest, b.highest, b.spacing, [&](double f) {
      // Bandwidth in Hz at f, about 132.4 at 1000 Hz; dividing by it turns a level per ERB into a
      // level per Hz.
      const double erb = (f * 0.004368 + 1) * 24.673;
      // At 60 dB per ERB with 10 Hz slices, a slice at 1000 Hz gets 70 - 21.2 + 3 = 51.8 dB.
      append_component(comp_freq, comp_level, ncomps, f,
                       (base - 10 * std::log10(erb)) - 10 * std::log10(ten_shape_ratio(f * 0.001)));
    });
  }
}

}  // namespace dualear
