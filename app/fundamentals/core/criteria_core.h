#pragma once

// Numeric core of the noise-level-criteria calculator (calculator 12): the input step
// from octave or one-third-octave entries in dB or dBA, the NC, NR, NCB, RC and RNC
// ratings with their curve tables, the band loudness of the spectrum, the voice effort
// for speech, the room criteria and the community reaction.

#include <string>

namespace criteria_core {

constexpr int N_OCT = 10;    // octaves 16 Hz .. 8 kHz
constexpr int N_THIRD = 30;  // thirds 12.5 Hz .. 10 kHz; octave k is thirds 3k .. 3k + 2

extern const char* const band_text[N_OCT];  // "16 Hz" .. "8 kHz"
extern const float oct_freq[N_OCT];
extern const float third_freq[N_THIRD];
// A-weighting of the thirds 12.5 Hz .. 10 kHz and of the octaves (their centre thirds).
float third_a_weight(int i);
float octave_a_weight(int k);

// ---- curve tables ------------------------------------------------------------------------
extern const float nc_curves[11][8];     // NC-15 .. NC-65, 63 Hz .. 8 kHz (ANSI S12.2)
extern const float nr_curve_a[9];        // L = a + b NR, 31.5 Hz .. 8 kHz
extern const float nr_curve_b[9];
extern const float rc_curves[6][9];      // RC-25 .. RC-50, 16 Hz .. 4 kHz
extern const float rnc_curves[9][10];    // RNC-10 .. RNC-50, 16 Hz .. 8 kHz
extern const float rnc_threshold[10];
extern const float ncb_curves[56][10];   // NCB-10 .. NCB-65 in 1 dB steps, 16 Hz .. 8 kHz
// Level of curve NR-(5i) at band j (31.5 Hz .. 8 kHz).
float nr_level(int i, int j);

// ---- input step ----------------------------------------------------------------------------
struct Spectrum {
    float oct[N_OCT] = {};        // linear octave levels
    float dba[N_OCT] = {};        // A-weighted octave levels
    float third_lin[N_THIRD] = {};
    float third_dba[N_THIRD] = {};
    double lin_total = 0, dba_total = 0;  // overall levels, dB and dBA
};
// Octave entries in dB (linear) or dBA; the thirds are left as they are.
void octave_input(const float entries[N_OCT], bool linear, Spectrum& s);
// One-third-octave entries in dB or dBA; the octaves are the energy sums of their thirds.
void third_input(const float entries[N_THIRD], bool linear, Spectrum& s);
// 10 lg of the energy sum of n levels, in double precision.
double energy_sum(const float* levels, int n);

// ---- ratings ----------------------------------------------------------------------------------
struct Rating {
    float value = 0;   // the number the calculator shows (NCB: the speech interference level)
    std::string text;  // band, "O", "N", "R ", "H ", "RV", "NA: ..." as the rating gives it
};
Rating rate_nc(const float oct[N_OCT]);
Rating rate_nr(const float oct[N_OCT]);
Rating rate_ncb(const float oct[N_OCT]);
Rating rate_rc(const float oct[N_OCT]);
// `c31`, `c63`, `c125`: the RNC corrections added to those bands.
Rating rate_rnc(const float oct[N_OCT], float c31, float c63, float c125);
// Rounding of the NCB and RC ratings: half-way values upwards.
int round_half_up(double v);

// ---- loudness of the spectrum ------------------------------------------------------------
struct OctaveLoudness {
    float sones[N_OCT] = {}, phons[N_OCT] = {};
    double total = 0, level = 0;
    bool saturated = false;
};
void octave_loudness(const float oct[N_OCT], OctaveLoudness& out);
struct ThirdLoudness {
    double lin_total = 0, dba_total = 0, total = 0, level = 0;
    bool saturated = false;
};
ThirdLoudness third_loudness(const float third_lin[N_THIRD]);

// ---- speech interference --------------------------------------------------------------------
struct Speech {
    double sil = 0;
    double normal = 0, raised = 0, very_loud = 0, shout = 0;  // largest distances, m
    const char* effort = "";    // voice effort needed at the distance
    const char* induced1 = "";  // induced by the noise, 3 dB per 10 dB of SIL over 40
    const char* induced2 = "";  // 5 dB per 10 dB
};
Speech speech(double sil, double distance);
// The speech interference level of the octave levels: the mean of 500 Hz .. 4 kHz.
double speech_interference_level(const float oct[N_OCT]);

// ---- room criteria -------------------------------------------------------------------------
constexpr int ROOM_TYPES = 21;
extern const char* const room_types[ROOM_TYPES];
extern const int room_design_level[ROOM_TYPES];
double reverberation_t(double volume);    // T(V)
double reverberation_t10(double volume);  // T10(V), music
struct Room {
    int design_level = 0;
    bool show_volume = false, show_16 = false, show_lower = false, show_upper = false, show_13 = false;
    double lower = 0, upper = 0;  // controls 7 and 6
};
Room room_criteria(int type, double volume);

// ---- community reaction --------------------------------------------------------------------
struct Community {
    double difference = 0;
    bool above_background = false;  // more than 5 dB over the background
    double corrected = 0, e = 0;
    const char* reaction_class = "";
    const char* reaction = "";
};
// The three corrections are subtracted from the level.
Community community(double level, double background, double c_district, double c_time, double c_character);

}  // namespace criteria_core
