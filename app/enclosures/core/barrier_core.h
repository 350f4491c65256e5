#pragma once

// Numeric core of the outdoor barrier (calculator 5) and of the barrier service for the
// propagation calculators: the exchange files of the barrier program, the diffraction
// methods (Maekawa, Menounou, Kurze and Anderson, ISO 9613-2) and the sums over the eight
// paths with their ground reflections, in the 27 one-third-octave bands 25 Hz to 10 kHz.

#include <functional>
#include <string>
#include <vector>

namespace barrier_core {

constexpr int ROWS = 9;
constexpr int COLUMNS = 11;
constexpr int INTS = 34;
constexpr int THIRDS = 27;
constexpr double ABSENT = 9999.0; // Fresnel number of a path the program marks absent

// Columns of the path table.
enum Column {
    PATH_LENGTH = 0,
    PATH_DIRECT = 1,
    FRESNEL_1K = 2,
    REFL_ANGLE = 3,
    REFL_ANGLE2 = 4,
    DIST_SRC_EDGE = 5,
    DIST_EDGE_REC = 6,
    SRC_REFL_LEG1 = 7,
    SRC_REFL_LEG2 = 8,
    REC_REFL_LEG1 = 9,
    REC_REFL_LEG2 = 10,
};

// What "barrier.out" holds.
struct PathTable {
    int flag = 0;
    double vals[3] = {};
    int ints[INTS] = {};
    int row_code[ROWS] = {};
    double cols[COLUMNS][ROWS] = {}; // cols[column][row]
};

// Reads "barrier.out" whole: the flag, three reals, 34 integers to the end of their line and
// nine rows of an integer, eleven reals and a description text to the end of the line. Returns
// false with what is wrong in `what` when anything is missing, not a number or not finite, or
// a description is empty or longer than 256 characters.
bool parse_barrier_out(const std::string &text, PathTable &t, std::string &what);

// The points of "barrier.inp": source, receiver, B1 to B4, each x, y, z, ground z.
struct ProgramInput {
    int bar_type = 1, option = 0, ray_code = 0;
    float roughness = 0.03f;
    float points[6][4] = {};
    float c_air = 342.9f, temp_c = 20.0f, dtdz = 0.0f, wind = 0.0f, exponent = 0.0f, ref_height = 10.0f;
};

// The eight lines of "barrier.inp".
std::string barrier_inp_text(const ProgramInput &in);

// ---- diffraction of one path -------------------------------------------------------------
enum Method { MAEKAWA = 0, MENOUNOU = 1, ISO9613 = 2, KURZE_ANDERSON = 3 };

float delta_b_cal_Maekawa(float n, int source_type);
// Kurze and Anderson: the shadow-zone form for N > 0 and the bright-zone form down to
// N = kKurzeBrightLimit, below which the edge no longer shields (0 dB).
constexpr float kKurzeBrightLimit = -0.2f;
float delta_b_cal_Kurze(float n);
float delta_b_cal_Menounou(float path_length, float path_direct, float n1, float n2, int wave_type);
// Diffraction attenuation (dB, never negative) of methods 0, 1 and 3.
float Attenuation_barrier(int method, float path_length, float path_direct, float n, float n2,
                          int mode);

// ISO 9613-2 screening attenuation 10 lg(3 + (C2/2) N C3 Kmet) of a path, 0 for N <= 0, held
// at 20 dB for single and 25 dB for double diffraction as the standard does.
float iso9613_screening(float n, float c2, float c3, float kmet, bool double_diffraction);
// C3 of ISO 9613-2 for the edge distance e (m) at wavelength lambda; 1 when e <= 0.
float iso9613_c3(float lambda, float e);
// Kmet of a top path: 1 up to d = 100 m, for N < 0, and where the path difference is not
// positive; otherwise exp(-(1/2000) sqrt(A B d / (2 diff))).
float iso9613_kmet(float a, float b, float d, float diff, float n);

// -10 lg of the mean of 10^(-L/10) over three one-third-octave losses.
float octave_of_thirds(float l1, float l2, float l3);

// ---- the sums over the paths --------------------------------------------------------------
struct SumOptions {
    int method = MAEKAWA;
    int mode = 0;          // source type (Maekawa) or wave type (Menounou)
    int ends = 0;          // 1: the paths around the ends (5 to 8) count
    int ground_paths = 0;  // 1: the ground-reflected paths (2, 3, 4, 7, 8) count
    int flag_neg = 0;      // 1: the barrier has no effect
    int fresnel_bad = 0;   // 1: a Fresnel number <= 0 (methods 1 and 3 then give 0 dB)
    int unscreened_side = 0; // integer 31 of the program's output
    float edge_distance = 0.4f;
    float c_air = 342.9f;
    int trace_band = 16;   // the band whose trace is written
};

// Loss (dB) of one reflection: grazing angle (rad), band index, side code (1 source side,
// 2 receiver side, 3 barrier location) and the two legs. A side code outside 1 to 3 gets
// no_reflection_loss() from the sums without a call.
using ReflectionLoss = std::function<float(float psi, int band, int side, float r1, float r2)>;

// Methods 0, 1 and 3: the insertion loss per band, held within 0 to 24 dB, and the octaves.
void barrier_nr_others(const PathTable &t, const SumOptions &o, const ReflectionLoss &loss,
                       const float centre[THIRDS], float third[THIRDS], float oct[9],
                       std::vector<std::string> *trace);

// ISO 9613-2 (method 2); the trace is that of the 1 kHz band.
void barrier_nr_iso(const PathTable &t, const SumOptions &o, const ReflectionLoss &loss,
                    const float centre[THIRDS], float third[THIRDS], float oct[9],
                    std::vector<std::string> *trace);

// True when a Fresnel number of the table is zero or negative.
bool fresnel_bad(const PathTable &t);

} // namespace barrier_core
