#pragma once

// Numeric core of the enclosure calculator (calculator 4): the interior correction C,
// the noise reduction NR = TL - C with an optional liner, the four levels Lw, Lp1, Lp2
// and Lp2p tied together by the room equation, the partial enclosure and the cooling
// air. Bands are the nine octaves 31.5 Hz to 8 kHz. Inputs are single precision; the
// formulas run in double precision.

namespace enclosure_core {

constexpr int BANDS = 9;
constexpr int ELEMENTS = 6;

// Status of a calculation; 0 is success. Every other value names the input a formula
// cannot use.
enum Status {
    ENCL_OK = 0,
    ENCL_BAD_WALL_AREA,     // S_E <= 0
    ENCL_BAD_ABSORPTION,    // mode 5: S_i times the mean coefficient <= 0, or a mean above 1
    ENCL_BAD_ELEMENT,       // mode 5: an element in use with a negative area or a coefficient outside 0 to 1
    ENCL_BAD_ROOM_ALPHA,    // room coefficient outside (0, 1] (in a room)
    ENCL_BAD_ROOM_SIZE,     // a room dimension <= 0 (in a room)
    ENCL_BAD_DISTANCE,      // r <= 0
    ENCL_BAD_Q1,            // Q1 <= 0
    ENCL_BAD_Q2,            // Q2 <= 0
    ENCL_BAD_FRACTION,      // partial enclosure: f outside 0 to 1
    ENCL_BAD_TEMPERATURE,   // cooling air: temperature rise <= 0
    ENCL_BAD_PARTIAL_TL,    // partial enclosure: TL < 0
    ENCL_BAD_HEAT,          // cooling air: heat load < 0
};

// Interior correction spectra C (dB) of the presets 1 to 4: live, fairly live, average, dead.
extern const float correction_presets[4][BANDS];
// Gain (dB) that a liner of value 50 adds to NR.
extern const float liner_gain[BANDS];
// Volumetric heat capacity of air, J/(m3 K).
constexpr double air_heat_capacity = 1218.0;

// Mode 5: the correction from the absorbing elements inside the enclosure,
// C = 10 lg(0.3 + S_E (1 - a) / (S_i a)), a the area-weighted mean coefficient of the
// first `count` elements (clamped to 1..6). `total_area` receives S_i whatever the status;
// `correction` is written only on success.
int element_correction(int count, float wall_area, const float areas[ELEMENTS],
                       const float alpha[ELEMENTS][BANDS], float &total_area,
                       float correction[BANDS]);

// NR = TL - C, plus the liner gain scaled by liner_value / 50 when the liner is on.
void noise_reduction(const float wall_tl[BANDS], const float correction[BANDS], bool liner,
                     float liner_value, float nr[BANDS]);

// Which of the four levels is known.
enum Known { KNOWN_NONE = 0, KNOWN_LW, KNOWN_LP1, KNOWN_LP2, KNOWN_LP2P };

struct Surroundings {
    bool in_room = true;     // false: the enclosure stands outdoors
    float length = 0, width = 0, height = 0;  // room, m
    float alpha[BANDS] = {}; // mean absorption coefficient of the room
    float distance = 1;      // r, m
    float q1 = 1;            // directivity of the enclosed machine
    float q2 = 1;            // directivity of the bare machine
    float wall_area = 1;     // S_E, m2
};

struct Levels {
    float lw[BANDS] = {}, lp1[BANDS] = {}, lp2[BANDS] = {}, lp2p[BANDS] = {};
};

// The first input of `s` a formula cannot use, or ENCL_OK.
int check_surroundings(const Surroundings &s);

// The room term Q / (4 pi r^2) + 4 (1 - a) / (S a) of one band; outdoors only the
// direct term.
double room_term(const Surroundings &s, float q, int band);

// Completes `levels` from the known one; KNOWN_NONE leaves them as they are.
void tie_levels(Known known, const float nr[BANDS], const Surroundings &s, Levels &levels);

// Partial enclosure: NR_p = -10 lg(f 10^(-TL/10) + 1 - f).
int partial_enclosure_nr(float tl, float fraction, double &nr);

// Cooling air flow (m3/s) that carries `heat` (W) away at a temperature rise `rise` (K).
int cooling_flow(float heat, float rise, double &flow);

} // namespace enclosure_core
