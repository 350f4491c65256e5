/*
 * Weights and combines two band spectra and finds the band of a frequency. weighting_run fills a
 * Result owned by the caller in a fixed order: weights from the constant tables, then weighted and
 * combined band levels, then totals, each stage reading what earlier ones wrote. Levels are added
 * as energies through power, accumulate and level_of_energy, where minus infinity stands for no
 * energy. Octaves have no weight tables of their own; their weights are picked from the
 * one-third-octave tables. find_band is independent of all this and only looks up
 * third_band_table.
 */
#include "app/fundamentals/core/weighting_core.h"

#include "app/shell/core/bands.h"

#include <cmath>
#include <limits>

namespace weighting_core {

const float main_oct_freq[N_OCT] = {16, 31.5f, 63, 125, 250, 500, 1000, 2000, 4000, 8000, 16000};
// The index k is shared with network_a, network_b, network_c and network_g, and oct_third maps
// octaves into it: octave 6 is third 20, 1000 Hz in both lists. An entry added to one table must
// be added to the others.
const float main_third_freq[N_THIRD] = {10,   12.5f, 16,   20,   25,    31.5f, 40,    50,    63,
                                        80,   100,   125,  160,  200,   250,   315,   400,   500,
                                        630,  800,   1000, 1250, 1600,  2000,  2500,  3150,  4000,
                                        5000, 6300,  8000, 10000, 12500, 16000, 20000};
const float infra_oct_freq[N_IOCT] = {0.25f, 0.5f, 1, 2, 4, 8};
const float infra_third_freq[N_ITHIRD] = {0.25f, 0.315f, 0.4f, 0.5f, 0.63f, 0.8f, 1, 1.25f,
                                          1.6f,  2,      2.5f, 3.15f, 4,    5,    6.3f, 8};

// IEC 61672-1 Table 3 as printed (A at 160 Hz is -13.4 there; the closed form gives -13.35).
const float network_a[N_THIRD] = {-70.4f, -63.4f, -56.7f, -50.5f, -44.7f, -39.4f, -34.6f, -30.2f, -26.2f,
                                  -22.5f, -19.1f, -16.1f, -13.4f, -10.9f, -8.6f,  -6.6f,  -4.8f,  -3.2f,
                                  -1.9f,  -0.8f,  0.0f,   0.6f,   1.0f,   1.2f,   1.3f,   1.2f,   1.0f,
                                  0.5f,   -0.1f,  -1.1f,  -2.5f,  -4.3f,  -6.6f,  -9.3f};
// IEC 60651: poles at 20.6, 158.5 and 12194 Hz, normalised by +0.17 dB.
const float network_b[N_THIRD] = {-38.2f, -33.2f, -28.5f, -24.2f, -20.4f, -17.1f, -14.2f, -11.6f, -9.3f,
                                  -7.4f,  -5.6f,  -4.2f,  -3.0f,  -2.0f,  -1.3f,  -0.8f,  -0.5f,  -0.3f,
                                  -0.1f,  0.0f,   0.0f,   0.0f,   0.0f,   -0.1f,  -0.2f,  -0.4f,  -0.7f,
                                  -1.2f,  -1.9f,  -2.9f,  -4.3f,  -6.1f,  -8.4f,  -11.1f};
const float network_c[N_THIRD] = {-14.3f, -11.2f, -8.5f, -6.2f, -4.4f, -3.0f, -2.0f, -1.3f, -0.8f,
                                  -0.5f,  -0.3f,  -0.2f, -0.1f, 0.0f,  0.0f,  0.0f,  0.0f,  0.0f,
                                  0.0f,   0.0f,   0.0f,  0.0f,  -0.1f, -0.2f, -0.3f, -0.5f, -0.8f,
                                  -1.3f,  -2.0f,  -3.0f, -4.4f, -6.2f, -8.5f, -11.2f};
// ISO 7196 from 10 Hz to 315 Hz; above that the network is not defined.
const float network_g[N_THIRD] = {0.0f,   4.0f,   7.7f,   9.0f,   3.7f,   -4.0f,  -12.0f, -20.0f, -28.0f,
                                  -36.0f, -44.0f, -52.0f, -60.0f, -68.0f, -76.0f, -84.0f, 0,      0,
                                  0,      0,      0,      0,      0,      0,      0,      0,      0,
                                  0,      0,      0,      0,      0,      0,      0};
// A and C below 10 Hz are the program's own values, kept as they always were; G is ISO 7196.
const float network_infra[N_ITHIRD][4] = {
    {0.25f, -197.6f, -77.0f, -88.0f}, {0.315f, -189.5f, -73.0f, -80.0f}, {0.4f, -181.5f, -69.0f, -72.1f},
    {0.5f, -173.5f, -65.0f, -64.3f},  {0.63f, -165.5f, -60.9f, -56.6f},  {0.8f, -157.4f, -56.9f, -49.5f},
    {1, -148.6f, -52.5f, -43.0f},     {1.25f, -140.6f, -48.5f, -37.5f},  {1.6f, -132.6f, -44.5f, -32.6f},
    {2, -124.6f, -40.6f, -28.3f},     {2.5f, -116.7f, -36.6f, -24.1f},   {3.15f, -108.8f, -32.7f, -20.0f},
    {4, -100.9f, -28.8f, -16.0f},     {5, -93.1f, -25.0f, -12.0f},       {6.3f, -85.4f, -21.3f, -8.0f},
    {8, -77.8f, -17.7f, -4.0f}};

namespace {

const float* main_table(int network) {
    switch (network) {
    case NET_A: return network_a;
    case NET_B: return network_b;
    case NET_C: return network_c;
    case NET_G: return network_g;
    default: return nullptr;
    }
}

// Column of network_infra: B has no infrasound values of its own and takes A's.
int infra_column(int network) {
    // Column 0 of the table holds the frequency, so 0 is free to mean no weights;
    // infra_third_weight tests it before indexing.
    switch (network) {
    case NET_A:
    case NET_B: return 1;
    case NET_C: return 2;
    case NET_G: return 3;
    default: return 0;
    }
}

double power(float level) { return std::pow(10.0, level / 10.0); }

}  // namespace

bool valid_network(int network) { return network >= NET_LINEAR && network <= NET_G; }
bool valid_combination(int rule) { return rule >= COMB_SUM && rule <= COMB_INPUT2; }

float third_weight(int network, int k) {
    const float* t = main_table(network);
    // Linear has no table, so it gets 0 dB, as does an index outside the table.
    return t && k >= 0 && k < N_THIRD ? t[k] : 0.0f;
}

float octave_weight(int network, int k) { return k >= 0 && k < N_OCT ? third_weight(network, oct_third(k)) : 0.0f; }

float infra_third_weight(int network, int k) {
    int col = infra_column(network);
    return col && k >= 0 && k < N_ITHIRD ? network_infra[k][col] : 0.0f;
}

float infra_octave_weight(int network, int k) {
    return k >= 0 && k < N_IOCT ? infra_third_weight(network, ioct_ithird(k)) : 0.0f;
}

bool main_band_defined(int network, bool octave, int k) {
    // k is not checked against the band count; the limits apply to G alone, whose zeros from 400
    // Hz up are fillers, not weights of 0 dB.
    if (network != NET_G) return true;
    return octave ? k < G_OCTAVES : k < G_THIRDS;
}

// B is left out although infra_third_weight lends it A's values: its weighted infrasound bands are
// filled in but do not enter its weighted totals.
bool infra_defined(int network) { return network == NET_A || network == NET_C || network == NET_G; }

float combine(int rule, float l1, float l2) {
    switch (rule) {
    case COMB_DIFFERENCE: {
        // Written as a negation so that a NaN in either level also ends here.
        if (!(l1 > l2)) return -std::numeric_limits<float>::infinity();
        // Both energies are rounded to float before the subtraction, so two nearly equal levels
        // can leave d = 0, whose logarithm gives the same minus infinity. 63 and 60 dB leave about
        // 995262, or 59.98 dB.
        float d = static_cast<float>(power(l1)) - static_cast<float>(power(l2));
        return static_cast<float>(10.0 * std::log10(static_cast<double>(d)));
    }
    case COMB_INPUT1: return l1;
    case COMB_INPUT2: return l2;
    default: {
        // Two equal levels of 60 dB give 2e6, or 63.01 dB.
        float s = static_cast<float>(power(l1)) + static_cast<float>(power(l2));
        return static_cast<float>(10.0 * std::log10(static_cast<double>(s)));
    }
    }
}

// Returns the energy itself, not a level, so that one call can continue from another's sum before
// level_of_energy is applied once at the end.
float accumulate(float energy, const float* levels, int n) {
    for (int i = 0; i < n; ++i) energy += static_cast<float>(power(levels[i]));
    return energy;
}

float level_of_energy(float energy) { return static_cast<float>(10.0 * std::log10(static_cast<double>(energy))); }

void weighting_run(const Spectra& in, int network, int oct_rule, int third_rule, Result& out) {
    if (!valid_network(network)) network = NET_LINEAR;
    if (!valid_combination(oct_rule)) oct_rule = COMB_SUM;
    if (!valid_combination(third_rule)) third_rule = COMB_SUM;

    for (int k = 0; k < N_THIRD; ++k) out.w_third[k] = third_weight(network, k);
    for (int k = 0; k < N_OCT; ++k) out.w_oct[k] = octave_weight(network, k);
    for (int k = 0; k < N_ITHIRD; ++k) out.w_ithird[k] = infra_third_weight(network, k);
    for (int k = 0; k < N_IOCT; ++k) out.w_ioct[k] = infra_octave_weight(network, k);

    for (int k = 0; k < N_OCT; ++k) {
        out.oct1_w[k] = in.oct1[k] + out.w_oct[k];
        out.oct2_w[k] = in.oct2[k] + out.w_oct[k];
        // Combining before weighting loses nothing: a weight in dB is a common factor on both
        // energies, so it can be added to the combined level.
        out.comb_oct[k] = combine(oct_rule, in.oct1[k], in.oct2[k]);
        out.comb_oct_w[k] = out.comb_oct[k] + out.w_oct[k];
    }
    for (int k = 0; k < N_THIRD; ++k) {
        out.comb_third[k] = combine(third_rule, in.third1[k], in.third2[k]);
        out.comb_third_w[k] = out.comb_third[k] + out.w_third[k];
    }
    for (int k = 0; k < N_IOCT; ++k) {
        out.ioct1_w[k] = in.ioct1[k] + out.w_ioct[k];
        out.ioct2_w[k] = in.ioct2[k] + out.w_ioct[k];
        // The octave rule governs the infrasound octaves too, as the third rule does the
        // infrasound thirds.
        out.comb_ioct[k] = combine(oct_rule, in.ioct1[k], in.ioct2[k]);
        out.comb_ioct_w[k] = out.comb_ioct[k] + out.w_ioct[k];
    }
    for (int k = 0; k < N_ITHIRD; ++k) {
        out.comb_ithird[k] = combine(third_rule, in.ithird1[k], in.ithird2[k]);
        out.comb_ithird_w[k] = out.comb_ithird[k] + out.w_ithird[k];
    }

    // The weighted totals sum the bands the network defines: the infrasound bands for
    // A, C and G, and for G only the main bands up to 250 Hz (octaves) or 315 Hz (thirds).
    bool infra = infra_defined(network);
    int main_oct = network == NET_G ? G_OCTAVES : N_OCT;
    int main_third = network == NET_G ? G_THIRDS : N_THIRD;
    auto weighted = [&](const float* infra_bands, int n_infra, const float* main_bands, int n_main) {
        // Linear and B start from zero energy, so infrasound counts in their unweighted input
        // octave totals but not in the weighted ones.
        float e = infra ? accumulate(0.0f, infra_bands, n_infra) : 0.0f;
        return level_of_energy(accumulate(e, main_bands, n_main));
    };
    float* t = out.totals;
    t[T_IN1_OCT] = level_of_energy(accumulate(accumulate(0.0f, in.ioct1, N_IOCT), in.oct1, N_OCT));
    t[T_IN2_OCT] = level_of_energy(accumulate(accumulate(0.0f, in.ioct2, N_IOCT), in.oct2, N_OCT));
    t[T_IN1_OCT_W] = weighted(out.ioct1_w, N_IOCT, out.oct1_w, main_oct);
    t[T_IN2_OCT_W] = weighted(out.ioct2_w, N_IOCT, out.oct2_w, main_oct);
    // Unlike the two unweighted input totals above, this leaves out infrasound, so it can lie
    // below them even for an energy sum.
    t[T_COMB_OCT] = level_of_energy(accumulate(0.0f, out.comb_oct, N_OCT));
    t[T_COMB_OCT_W] = weighted(out.comb_ioct_w, N_IOCT, out.comb_oct_w, main_oct);
    t[T_IN1_THIRD] = level_of_energy(accumulate(0.0f, in.third1, N_THIRD));
    t[T_IN2_THIRD] = level_of_energy(accumulate(0.0f, in.third2, N_THIRD));
    t[T_COMB_THIRD] = level_of_energy(accumulate(0.0f, out.comb_third, N_THIRD));
    t[T_COMB_THIRD_W] = weighted(out.comb_ithird_w, N_ITHIRD, out.comb_third_w, main_third);
}

Band find_band(float f, int band_type) {
    if (!(f >= FINDER_LOW)) f = FINDER_LOW;  // also a frequency that is not a number
    if (f > FINDER_HIGH) f = FINDER_HIGH;
    int row = 0;
    // Row 0 stands when no row matches, which is how a frequency on the lowest edge still gets a
    // band. The strict lower test puts a frequency on any other edge in the band below it.
    for (int r = 0; r < 48; ++r)
        if (third_band_table[r][2] < f && third_band_table[r][3] >= f) row = r;
    Band b;
    b.number = static_cast<int>(third_band_table[row][0]);
    if (band_type == 1) {
        b.lower = third_band_table[row][2];
        b.centre = third_band_table[row][1];
        b.upper = third_band_table[row][3];
    } else {
        // Integer division finds the middle row of the group of three: rows 6, 7 and 8 all give m
        // = 7, so the edges come from rows 6 and 8. The last row, 47, gives 46, which keeps m + 1
        // within the 48 rows searched.
        int m = 3 * (row / 3) + 1;
        b.lower = third_band_table[m - 1][2];
        b.centre = third_band_table[m][1];
        b.upper = third_band_table[m + 1][3];
    }
    return b;
}

}  // namespace weighting_core
