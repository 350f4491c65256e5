#pragma once

// Numeric core of the weighting-network calculator (calculator 14): the weighting
// tables, the band-by-band combination of two spectra, the weighted spectra and the
// overall levels, and the band finder of the base-ten one-third-octave series.
// Levels, weights and results are single precision; powers and logarithms double.

namespace weighting_core {

// ---- band sets --------------------------------------------------------------------------
constexpr int N_OCT = 11;     // main octaves 16 Hz .. 16 kHz
constexpr int N_THIRD = 34;   // main thirds 10 Hz .. 20 kHz
constexpr int N_IOCT = 6;     // infrasound octaves 0.25 Hz .. 8 Hz
constexpr int N_ITHIRD = 16;  // infrasound thirds 0.25 Hz .. 8 Hz
// Main octave k is main third 2 + 3k; infrasound octave k is infrasound third 3k.
constexpr int oct_third(int k) { return 2 + 3 * k; }
constexpr int ioct_ithird(int k) { return 3 * k; }

extern const float main_oct_freq[N_OCT];
extern const float main_third_freq[N_THIRD];
extern const float infra_oct_freq[N_IOCT];
extern const float infra_third_freq[N_ITHIRD];

// ---- networks ------------------------------------------------------------------------------
enum Network { NET_LINEAR = 0, NET_A = 1, NET_B = 2, NET_C = 3, NET_G = 4 };
// Weights in dB at the nominal main thirds 10 Hz .. 20 kHz.
extern const float network_a[N_THIRD];  // IEC 61672-1
extern const float network_b[N_THIRD];  // IEC 60651
extern const float network_c[N_THIRD];  // IEC 61672-1
extern const float network_g[N_THIRD];  // ISO 7196; 0 from 400 Hz up, where G is not defined
// Infrasound thirds: frequency (Hz), A, C and G weights (dB).
extern const float network_infra[N_ITHIRD][4];
// Main thirds 10 Hz .. 315 Hz carry the G network; the 16 infrasound thirds precede them.
constexpr int G_THIRDS = 16;
constexpr int G_OCTAVES = 5;  // 16 Hz .. 250 Hz

// A network number outside 0..4 is taken as linear.
bool valid_network(int network);
// The weight of main third k, main octave k, infrasound third k or infrasound octave k.
float third_weight(int network, int k);
float octave_weight(int network, int k);
float infra_third_weight(int network, int k);
float infra_octave_weight(int network, int k);
// False where the network has no weight of its own: main bands above 315 Hz for G,
// every infrasound band for linear and B.
bool main_band_defined(int network, bool octave, int k);
bool infra_defined(int network);

// ---- combination -----------------------------------------------------------------------
enum Combination { COMB_SUM = 0, COMB_DIFFERENCE = 1, COMB_INPUT1 = 2, COMB_INPUT2 = 3 };
bool valid_combination(int rule);
// One band of input 1 and input 2 by the rule; the energy difference with l2 not below
// l1 has no energy left and gives minus infinity.
float combine(int rule, float l1, float l2);
// 10 lg of the single-precision sum of 10^(L/10) over n levels added to `energy`;
// a band of minus infinity adds nothing.
float accumulate(float energy, const float* levels, int n);
float level_of_energy(float energy);

// ---- a run ---------------------------------------------------------------------------------
struct Spectra {
    float oct1[N_OCT] = {}, oct2[N_OCT] = {};
    float third1[N_THIRD] = {}, third2[N_THIRD] = {};
    float ioct1[N_IOCT] = {}, ioct2[N_IOCT] = {};
    float ithird1[N_ITHIRD] = {}, ithird2[N_ITHIRD] = {};
};

// Overall levels, in the order the calculator shows them.
enum Total {
    T_IN1_OCT,      // input 1, infrasound and main octaves
    T_IN2_OCT,      // input 2, infrasound and main octaves
    T_IN1_OCT_W,    // input 1 weighted, the network's octaves
    T_IN2_OCT_W,    // input 2 weighted
    T_COMB_OCT,     // combined, main octaves
    T_COMB_OCT_W,   // combined weighted, the network's octaves
    T_IN1_THIRD,    // input 1, main thirds
    T_IN2_THIRD,    // input 2, main thirds
    T_COMB_THIRD,   // combined, main thirds
    T_COMB_THIRD_W, // combined weighted, the network's thirds
    N_TOTALS
};

struct Result {
    float w_oct[N_OCT], w_third[N_THIRD], w_ioct[N_IOCT], w_ithird[N_ITHIRD];
    float oct1_w[N_OCT], oct2_w[N_OCT], ioct1_w[N_IOCT], ioct2_w[N_IOCT];
    float comb_oct[N_OCT], comb_oct_w[N_OCT];
    float comb_third[N_THIRD], comb_third_w[N_THIRD];
    float comb_ioct[N_IOCT], comb_ioct_w[N_IOCT];
    float comb_ithird[N_ITHIRD], comb_ithird_w[N_ITHIRD];
    float totals[N_TOTALS];
};

// The whole computation of one run. An unknown network is linear, an unknown
// combination rule the energy sum.
void weighting_run(const Spectra& in, int network, int oct_rule, int third_rule, Result& out);

// ---- band finder -----------------------------------------------------------------------
constexpr float FINDER_LOW = 0.35f;       // lower edge of band -4
constexpr float FINDER_HIGH = 22387.21f;  // upper edge of band 43
struct Band {
    int number;
    float lower, centre, upper;
};
// The band that holds f (lower < f <= upper), f held to the series' range. band_type 1
// is the one-third-octave band; any other the octave of its group of three rows, which
// keeps the one-third-octave band number.
Band find_band(float f, int band_type);

}  // namespace weighting_core
