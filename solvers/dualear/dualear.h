// dualear: binaural loudness of a stimulus presented to two ears (modified
// Glasberg & Moore 2006 model with binaural inhibition), driven by a
// question-and-answer dialogue on the standard streams.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

namespace dualear {

// ---- program frame -------------------------------------------------------

// Thrown by end_program; run_dualear turns it into the exit status so that
// the program can be run in-process (tests, fuzzing) without exit().
struct ProgramExit {
  int status;
};
[[noreturn]] void end_program(int status);

struct Streams {
  FILE* in = stdin;
  FILE* out = stdout;
  FILE* err = stderr;
};
extern Streams io;

// Runs the whole program with the given streams and returns its exit status.
int run_dualear(int argc, char** argv, FILE* in, FILE* out, FILE* err);

// ---- numerics ------------------------------------------------------------

// A vector of reals addressed nl..nh; element 0 is spare (every vector is 1-based).
using dvec = std::vector<double>;
dvec dvector(int nl, int nh);
void free_dvec(dvec& v);
[[noreturn]] void nr_abort(const char* message);

// x[1..n], y[1..n]: 1-based columns (x[0] unused).
int table_locate(const double* x, int n, double value);
double table_interp(const double* y, const double* x, double value, int n);
void polint(const double* xa, const double* ya, int n, double x, double& y, double& dy);

void fft_complex(double* data, int nn, int isign);
void fft_two_real(const double* data1, const double* data2, double* fft1, double* fft2, int n);
void fft_real(double* data, int n, int isign);
void convlv(const double* data, int n, double* response, int m, int isign, double* result);

// ---- shared program state --------------------------------------------------

constexpr int MAX_COMPS = 5000;
constexpr int MAX_CORR_POINTS = 100;
constexpr int ERB_POINTS = 372;
extern const char* const OPTION_STRING;

extern int16_t ask_questions;
extern int16_t print_more;
extern int cur_channel;
extern int pink_done, white_done, ten_done;
extern char line_buf[128];

// get_option state
extern int opt_index;
extern const char* opt_arg;
int get_option(int argc, char** argv, const char* optstring);
void show_info();

// Resets every flag and counter to its value at program load.
void reset_state();

// ---- dialogue --------------------------------------------------------------

void read_line();  // next answer into line_buf; ends the program at end of input
void read_real(double& value);
void read_int(int& value);
// Formatted conversions on line_buf; each stores only what it converts.
bool conv_char(char& c);
bool conv_d(int& value);
bool conv_lf(double& value);
int conv_lf2(double& a, double& b);             // "%lf ,%lf"
int conv_lf3(double& a, double& b, double& c);  // "%lf ,%lf ,%lf"
// Scanners used by the conversions and the correction-file reader.
bool scan_int(const char*& p, int& value);
bool scan_real(const char*& p, double& value);

void check_ncomps(long long count);
void append_component(dvec& comp_freq, dvec& comp_level, int& ncomps, double f, double level);
void sort_components(dvec& comp_freq, dvec& comp_level, int count);
void add_silence(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_stimulus(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_complex_tone(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_third_octaves(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_noises(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_noise_bands(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_pink_noise(dvec& comp_freq, dvec& comp_level, int& ncomps);
void get_ten_noise(dvec& comp_freq, dvec& comp_level, int& ncomps);
double ten_shape_ratio(double x_khz);

// ---- model -----------------------------------------------------------------

double free_field_db(double f);
double diffuse_field_db(double f);
double middle_ear_db(double f);

double threshold_excitation_db(double f);
double alpha_of_gain(double gain_db);
double a_factor_of_alpha(double alpha);

double erb_to_hz(double erb_number);
double erb_bandwidth(double f);

// Model work vectors, taken once by allocate_work_vectors.
extern dvec comp_intensity, comp_erb_level;
extern dvec spec_loud_1, spec_loud_2, smoothed_1, smoothed_2, inhib_1, inhib_2;
extern dvec gauss_weights, gauss_weights_saved;
void allocate_work_vectors();

void component_erb_levels(const dvec& comp_freq, const dvec& comp_level, int ncomps);
double excitation_at(double fc, const dvec& comp_freq, int ncomps);
double specific_loudness_at(double fc, double E);
void channel_pattern(const dvec& comp_freq, int ncomps);  // pattern of cur_channel
double binaural_loudness();
double sone_to_phon(double loudness);

// ---- headphones --------------------------------------------------------------

// Reads the table from the open file; ends the program on a bad file.
void read_corrections(int& count, dvec& freq, dvec& db, FILE* file);
double correction_db(double f, int n, const dvec& freq, const dvec& db);
void list_corrections(int count, const dvec& freq, const dvec& db);

}  // namespace dualear
