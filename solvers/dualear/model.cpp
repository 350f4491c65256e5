// The loudness model: ear transfer, excitation pattern, specific loudness,
// binaural inhibition and the loudness level.
#include <cmath>

#include "dualear.h"

namespace dualear {

namespace {

// Row 0 of every table is unused: the tables are read 1-based.

// Frequencies of the middle-ear table (41 rows).
const double ear_freq[42] = {0,    0,    20,   25,   31.5, 40,    50,    63,    80,    100,   125,
                             160,  200,  250,  315,  400,  500,   630,   750,   800,   1000,  1250,
                             1500, 1600, 2000, 2500, 3000, 3150,  4000,  5000,  6000,  6300,  8000,
                             9000, 10000, 11200, 12500, 14000, 15000, 16000, 18000, 20000};
// Loss in dB, paired row by row with ear_freq and subtracted from the component levels, so a large
// entry means little gets through: 50 dB at 20000 Hz against 2.6 dB at 1000 Hz.
const double middle_ear[42] = {0,    50.0, 39.6, 32.0, 25.85, 21.4, 18.5, 15.9, 14.1, 12.4, 11.0,
                               9.6,  8.3,  7.4,  6.2,  4.8,   3.8,  3.3,  2.9,  2.6,  2.6,  4.5,
                               5.4,  6.1,  8.5,  10.4, 7.3,   7.0,  6.6,  7.0,  9.2,  10.2, 12.2,
                               10.8, 10.1, 12.7, 15.0, 18.2,  23.8, 32.3, 46.5, 50.0};
// The field tables lack the 18000 Hz row (40 rows).
const double field_freq[41] = {0,    0,    20,    25,    31.5,  40,    50,    63,    80,   100,  125,
                               160,  200,  250,   315,   400,   500,   630,   750,   800,  1000, 1250,
                               1500, 1600, 2000,  2500,  3000,  3150,  4000,  5000,  6000, 6300, 8000,
                               9000, 10000, 11200, 12500, 14000, 15000, 16000, 20000};
const double diffuse_field[41] = {0,    0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.0,  0.1,
                                  0.3,  0.4,  0.5,  1.0,  1.6,  1.7,  2.2,  2.7,  2.9,  3.8,  5.3,
                                  6.8,  7.2,  10.2, 14.9, 14.5, 14.4, 12.7, 10.8, 8.9,  8.7,  8.5,
                                  6.2,  5.0,  4.5,  4.0,  3.3,  2.6,  2.0,  2.0};
// Shares field_freq with the diffuse table. Negative entries, as at 9000 and 10000 Hz, lower the
// level.
const double free_field[41] = {0,    0.0,  0.0,  0.0,  0.0,  0.0,  0.0, 0.0,  0.0,  0.0,  0.1,
                               0.3,  0.5,  0.9,  1.4,  1.6,  1.7,  2.5, 2.7,  2.6,  2.6,  3.2,
                               5.2,  6.6,  12.0, 16.8, 15.3, 15.2, 14.2, 10.7, 7.1, 6.4,  1.8,
                               -0.9, -1.6, 1.9,  4.9,  2.0,  -2.0, 2.5,  2.5};

// Excitation at absolute threshold (35 rows).
const double thr_freq[36] = {0,    0,    50,    63,    80,    100,   125,   160,   200,
                             250,  315,  400,   500,   630,   750,   800,   1000,  1250,
                             1500, 1600, 2000,  2500,  3000,  3150,  4000,  5000,  6000,
                             6300, 8000, 9000,  10000, 11200, 12500, 14000, 17000, 20000};
// Flat at 3.73 from 500 Hz up; specific_loudness_at relies on this when it uses the 1000 Hz
// threshold for every centre above 500 Hz.
const double thr_level[36] = {0,    32,   28.2, 24,   19,   15.68, 12.5, 9.9,  8,    6.3,  5.3,  4.5,
                              3.73, 3.73, 3.73, 3.73, 3.73, 3.73,  3.73, 3.73, 3.73, 3.73, 3.73, 3.73,
                              3.73, 3.73, 3.73, 3.73, 3.73, 3.73,  3.73, 3.73, 3.73, 3.73, 3.73, 3.73};

// Alpha against low-level gain in dB (16 rows, descending gain).
const double gain_db[17] = {0,   0,   -5,  -10, -15, -20, -25, -30, -35,
                            -40, -45, -50, -55, -60, -65, -66, -67};
// Paired with gain_db: alpha grows from 0.2 at no gain loss to 0.7466 at -67 dB. The gains
// descend, which table_locate detects from the end rows.
const double gain_alpha[17] = {0,       0.2,     0.21055, 0.22228, 0.23679, 0.25016,
                               0.26691, 0.28609, 0.30825, 0.33419, 0.36499, 0.40229,
                               0.44869, 0.50953, 0.60486, 0.6393,  0.7466};

// Factor of A against alpha = k / 100 (84 rows).
const double alpha_factor[85] = {
    0,
    0.00000745,    0.00286489,    0.02123525,    0.05963548,    0.11434001,    0.18140522,
    0.2582468,     0.34337212,    0.43599798,    0.5357936,     0.64272733,    0.75697764,
    0.87888188,    1.00890754,    1.1476373,     1.29576292,    1.45408529,    1.62351897,
    1.80510049,    2,             2.2095356,     2.43519239,    2.67864332,    2.94177548,
    3.22672057,    3.53589086,    3.87202177,    4.23822195,    4.63803274,    5.07549847,
    5.55525029,    6.08260598,    6.66368953,    7.30557477,    8.01645839,    8.80586949,
    9.68492403,    10.66663541,   11.76629495,   13.0019403,    14.39493503,   15.9706884,
    17.75955552,   19.79796746,   22.12985902,   24.808483,     27.89872998,   31.48011269,
    35.65063332,   40.53182841,   46.27540062,   53.0720044,    61.16298125,   70.85617238,
    82.54741976,   96.7500879,    114.13601383,  135.5929286,   162.3059059,   195.87430998,
    238.48190977,  293.14777518,  364.10182148,  457.3558734,   581.58685724,  749.52775451,
    980.20146588,  1302.5847854,  1761.7565165,  2429.4718719,  3422.844588,   4938.3332941,
    7315.5801445,  11161.610074,  17601.998271,  28811.025753,  49185.245609,  88083.090117,
    166613.44715,  335629.95823,  727226.48839,  1715626.6308,  4473516.9907,  13137405.043};

// Builds the alpha column that goes with alpha_factor, so row 20 stands for 0.20 and its factor is
// 2.
struct AlphaColumn {
  double x[85];
  AlphaColumn() {
    x[0] = 0;
    for (int k = 1; k <= 84; k++) x[k] = k / 100.0;
  }
};
const AlphaColumn alpha_x;

// Loudness level against loudness (39 rows).
const double sone_col[40] = {0,         1e-15,     1.15e-9,   2.2e-9,    2.3e-8,    4.15e-7,
                             7.15e-6,   0.000113,  0.00142,   0.00382,   0.00761,   0.01018,
                             0.01868,   0.03132,   0.07349,   0.1462,    0.25986,   0.42748,
                             0.66635,   1,         1.46046,   2.09208,   2.95659,   4.14132,
                             5.77265,   8.03841,   11.23047,  15.84121,  22.72,     32.88313,
                             47.71964,  69.55788,  102.04293, 150.90542, 225.01522, 337.64141,
                             507.82929, 760.53006, 1104.78612, 1430.60041};
// Paired with sone_col; 1 sone sits in the same row as 40 phons.
const double phon_col[40] = {0,  -30, -25, -24, -20, -15, -10, -5,  0,   2.2, 4,   5,   7.5, 10,
                             15, 20,  25,  30,  35,  40,  45,  50,  55,  60,  65,  70,  75,  80,
                             85, 90,  95,  100, 105, 110, 115, 120, 125, 130, 135, 140};

// Takes the logarithm of sone_col once, so that sone_to_phon interpolates phons against log2 of
// loudness. sone_col is constant data and is therefore ready before this constructor runs.
struct Log2Column {
  double x[40];
  Log2Column() {
    x[0] = 0;
    for (int k = 1; k <= 39; k++) x[k] = std::log10(sone_col[k]) / std::log10(2.0);
  }
};
const Log2Column sone_log2;

constexpr double C_SCALE = 0.06169745;
// Half a step beyond the last centre: 1.8 + 371 * 0.1 = 38.9 passes and 39.0 does not, so the
// rounding error gathered in the running sum cannot change the number of points.
constexpr double LAST_ERB_NUMBER = 38.949999999999996;

}  // namespace

// The last argument of these lookups is the row count and must match the table. Outside the table
// the end row's value is held.
double free_field_db(double f) { return table_interp(free_field, field_freq, f, 40); }
double diffuse_field_db(double f) { return table_interp(diffuse_field, field_freq, f, 40); }
double middle_ear_db(double f) { return table_interp(middle_ear, ear_freq, f, 41); }

// From 500 Hz up this gives 3.73 - 0.58 = 3.15 dB.
double threshold_excitation_db(double f) { return table_interp(thr_level, thr_freq, f, 35) - 0.58; }
double alpha_of_gain(double g) { return table_interp(gain_alpha, gain_db, g, 16); }
double a_factor_of_alpha(double alpha) { return table_interp(alpha_factor, alpha_x.x, alpha, 84); }

// Maps 0 to 0 Hz and 1.8, the first centre of the pattern, to about 49 Hz; the last centre, 38.9,
// lies near 14.9 kHz.
double erb_to_hz(double erb_number) {
  return (std::pow(10.0, erb_number * 0.04680433596803613) - 1.0) * 228.93772893772893;
}

// Takes and returns Hz: at 1000 Hz the width is 5.368 * 24.673, about 132.4 Hz.
double erb_bandwidth(double f) { return ((f * 0.001) * 4.368 + 1.0) * 24.673; }

dvec comp_intensity, comp_erb_level;
dvec spec_loud_1, spec_loud_2, smoothed_1, smoothed_2, inhib_1, inhib_2;
dvec gauss_weights, gauss_weights_saved;

// The 512 is the transform length passed to convlv. The smoothed vectors are twice that because
// convlv uses its result as a complex work area of 2 * 512 reals. The weights need the full 512
// since convlv spreads them over the whole length.
void allocate_work_vectors() {
  comp_intensity = dvector(1, MAX_COMPS);
  comp_erb_level = dvector(1, MAX_COMPS);
  spec_loud_1 = dvector(1, 512);
  spec_loud_2 = dvector(1, 512);
  smoothed_1 = dvector(1, 1024);
  smoothed_2 = dvector(1, 1024);
  inhib_1 = dvector(1, ERB_POINTS);
  inhib_2 = dvector(1, ERB_POINTS);
  gauss_weights = dvector(1, 512);
  gauss_weights_saved = dvector(1, 512);
  // The smoothing relies on the zeros behind the 372 pattern points.
  for (int k = 1; k <= 512; k++) spec_loud_1[k] = spec_loud_2[k] = gauss_weights[k] = 0.0;
}

// Gives each component the level in dB of all energy near it, weighted by a filter centred on it.
// A component's own weight is 1, so a lone 60 dB tone keeps 60 dB and two 60 dB tones at one
// frequency give about 63 dB each. Frequencies must be positive, because f is a divisor, and
// ascending. excitation_at needs the results to set its filter slopes.
void component_erb_levels(const dvec& comp_freq, const dvec& comp_level, int ncomps) {
  for (int l = 1; l <= ncomps; l++) comp_intensity[l] = std::pow(10.0, comp_level[l] * 0.1);
  for (int k = 1; k <= ncomps; k++) {
    const double f = comp_freq[k];
    const double pk = (f * 4) / erb_bandwidth(f);
    double sum = 0;
    for (int l = 1; l <= ncomps; l++) {
      const double g = std::fabs(comp_freq[l] - f) / f;
      if (g > 4) break;  // the list ascends: nothing later is nearer
      sum += (1 + pk * g) * std::exp(-pk * g) * comp_intensity[l];
    }
    comp_erb_level[k] = 10 * std::log10(sum);
  }
}

// Sums the intensities that pass a filter centred on fc. It reads comp_intensity and
// comp_erb_level, so component_erb_levels must have run for the same component list.
double excitation_at(double fc, const dvec& comp_freq, int ncomps) {
  const double pc = (fc * 4) / erb_bandwidth(fc);
  double sum = 0;
  for (int l = 1; l <= ncomps; l++) {
    const double g = (comp_freq[l] - fc) / fc;
    if (g > 4) break;
    double p = pc;
    // Components below the centre meet a slope that flattens as their level rises. At fc = 1000 Hz
    // pc is about 30.2 and pc * 0.033111166 is 1, so a level of 71 dB gives p = 30.2 - 20 * 0.35 =
    // 23.2.
    if (g < 0) p = pc - ((comp_erb_level[l] - 51) * (pc * 0.033111166)) * 0.35;
    // At very high levels the slope would reach zero or turn negative, and the exponential would
    // then grow with distance.
    if (p < 0.1) p = 0.1;
    const double ag = std::fabs(g);
    sum += (1 + p * ag) * std::exp(-p * ag) * comp_intensity[l];
  }
  // The floor keeps the logarithm in specific_loudness_at finite when no component is near.
  return sum < 1e-10 ? 1e-10 : sum;
}

// Turns excitation E, a linear intensity, into loudness per unit of the pattern's scale. Centres
// at or below 500 Hz take gain, alpha and factor from the tables; above that the constants equal
// what the tables give at zero gain loss.
double specific_loudness_at(double fc, double E) {
  const double X = 10 * std::log10(E);
  static const double thr1000 = threshold_excitation_db(1000);
  static const double Ethr1000 = std::pow(10.0, thr1000 * 0.1);
  double thr, G, alpha, a_factor;
  if (fc > 500) {
    thr = thr1000;
    G = 1.0;
    alpha = 0.2;
    a_factor = 2.0;
  } else {
    thr = threshold_excitation_db(fc);
    // The gain falls by as many dB as the threshold rises above its 1000 Hz value. At 50 Hz that
    // is 28.2 - 3.73 = 24.47 dB, giving alpha of about 0.265 and a factor of about 3.71.
    G = 1 / std::pow(10.0, (thr - thr1000) * 0.1);
    alpha = alpha_of_gain(10 * std::log10(G));
    a_factor = a_factor_of_alpha(alpha);
  }
  const double Ethr = std::pow(10.0, thr * 0.1);
  const double A = a_factor * Ethr1000;
  double N = 0;
  // More than 30 dB below threshold N stays exactly zero.
  if (thr - 30 < X) {
    // Above 100 dB a plain power law takes over. For centres above 500 Hz the branches almost meet
    // there: about 98.64 here against 98.67 below, before C_SCALE.
    if (E > 1e10)
      N = C_SCALE * std::pow(E * 0.933968431867003, 0.2);
    else
      N = C_SCALE * (std::pow(G * E + A, alpha) - std::pow(A, alpha));
  }
  // Fades loudness out below threshold without a step: the factor is 1 at E = Ethr and 0.5 to the
  // power 1.5, about 0.35, at a third of it.
  if (E < Ethr) N *= std::pow(2 * E / (Ethr + E), 1.5);
  return N;
}

void channel_pattern(const dvec& comp_freq, int ncomps) {
  dvec& pattern = cur_channel == 1 ? spec_loud_1 : spec_loud_2;
  double e = 1.8;
  int k = 1;
  do {
    const double fc = erb_to_hz(e);
    const double E = excitation_at(fc, comp_freq, ncomps);
    // Multiplying by the step of 0.1 here lets binaural_loudness integrate by plain summing.
    pattern[k] = 0.1 * specific_loudness_at(fc, E);
    e += 0.1;
    k++;
  } while (e <= LAST_ERB_NUMBER && k <= ERB_POINTS);
}

// Smooths both patterns, derives from their ratio how much each ear inhibits the other, and adds
// the reduced loudnesses. Both channel patterns must be filled beforehand.
double binaural_loudness() {
  for (int k = 1; k <= ERB_POINTS; k++) {
    // A small positive floor keeps the ratios below defined when an ear is silent. It changes the
    // stored pattern itself.
    if (spec_loud_1[k] < 1e-13) spec_loud_1[k] = 1e-13;
    if (spec_loud_2[k] < 1e-13) spec_loud_2[k] = 1e-13;
  }
  for (int j = 1; j <= 1024; j++) smoothed_1[j] = smoothed_2[j] = 0.0;
  for (int d = 0; d <= 180; d++) {
    const double x = std::fabs(d * 0.1) * 0.08;
    gauss_weights[1 + d] = std::exp(-x * x);
  }
  // Negative lags go at the end in wrap-around order: lag -1 sits at 361 and lag -180 at 182,
  // which is the layout convlv expects.
  for (int d = 1; d <= 180; d++) {
    const double x = std::fabs(d * 0.1) * 0.08;
    gauss_weights[362 - d] = std::exp(-x * x);
  }
  gauss_weights_saved = gauss_weights;
  convlv(spec_loud_1.data(), 512, gauss_weights.data(), 361, 1, smoothed_1.data());
  // convlv rearranges its response in place, so the second ear needs the saved copy.
  gauss_weights = gauss_weights_saved;
  convlv(spec_loud_2.data(), 512, gauss_weights.data(), 361, 1, smoothed_2.data());
  for (int k = 1; k <= ERB_POINTS; k++) {
    // Equal ears have ratio 1, the powered term is 0.5 and the divisor 2 / 1.5 = 1.333, so two
    // ears sound 1.5 times as loud as one. With the other ear near silence the divisor tends to 1;
    // with it far louder, to 2.
    inhib_1[k] = 2 / (1 + std::pow(1 / std::cosh(smoothed_2[k] / smoothed_1[k]), 1.5979));
    inhib_2[k] = 2 / (1 + std::pow(1 / std::cosh(smoothed_1[k] / smoothed_2[k]), 1.5979));
  }
  double loud_1 = 0, loud_2 = 0;
  for (int k = 1; k <= ERB_POINTS; k++) {
    loud_1 += spec_loud_1[k] / inhib_1[k];
    loud_2 += spec_loud_2[k] / inhib_2[k];
  }
  return loud_2 + loud_1;
}

double sone_to_phon(double loudness) {
  // Written as a negation so that NaN also takes the -25 floor.
  if (!(loudness > 1.15e-9)) return -25.0;
  const double x = std::log10(loudness) / std::log10(2.0);
  // The margin lets rounding at the last row, 140 phons, pass; anything louder returns 999.0 as an
  // out-of-table mark. Within the table 2 sones has x = 1 and gives about 49.4 phons.
  if (x > sone_log2.x[39] + 0.0001) return 999.0;
  return table_interp(phon_col, sone_log2.x, x, 39);
}

}  // namespace dualear
