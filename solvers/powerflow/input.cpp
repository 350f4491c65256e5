/*
 * Finds, loads and parses the solver's three text inputs: subsystems, junctions and options. Each
 * parser wraps the text in a ListInput and pulls values through read_list, which gets tokens from
 * next_token and moves on with next_record. A missing or malformed value stops parsing with a
 * message in error, while a readable value out of range only sets a flag in the model and parsing
 * goes on. The subsystem file has to be parsed before the junction file, whose subsystem numbers
 * are checked against n_subsystems.
 */
#include "input.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace powerflow {

namespace {

// A list-directed input stream: each read starts at the next record and skips
// what is left of its last record; values may continue onto following records.
struct ListInput {
  // A view, not a copy: the caller's text has to outlive this object and the tokens taken from it.
  std::string_view text;
  std::size_t pos = 0;
  int record = 0;
  std::string_view cur;
  std::size_t cpos = 0;
};

// A last record without a line feed still counts, and a line feed at the very end adds no empty
// record. pos may end one past the text, which the first test covers. A carriage return stays in
// cur and is skipped as a separator.
bool next_record(ListInput& in) {
  if (in.pos >= in.text.size()) return false;
  std::size_t end = in.text.find('\n', in.pos);
  if (end == std::string_view::npos) end = in.text.size();
  in.cur = in.text.substr(in.pos, end - in.pos);
  in.pos = end + 1;
  in.cpos = 0;
  ++in.record;
  return true;
}

// Commas count as blanks, so "1,,2" holds two values and not an empty item between them.
bool is_sep(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; }

enum class Tok { kValue, kSlash, kEnd };

// Next token of the current record.
Tok next_token(ListInput& in, std::string_view& tok) {
  while (in.cpos < in.cur.size() && is_sep(in.cur[in.cpos])) ++in.cpos;
  if (in.cpos >= in.cur.size()) return Tok::kEnd;
  // The slash is not consumed. That does no harm, because read_list returns on it and the next
  // read starts with a new record.
  if (in.cur[in.cpos] == '/') return Tok::kSlash;
  std::size_t b = in.cpos;
  while (in.cpos < in.cur.size() && !is_sep(in.cur[in.cpos]) && in.cur[in.cpos] != '/') ++in.cpos;
  tok = in.cur.substr(b, in.cpos - b);
  return Tok::kValue;
}

// Accepts an optional sign followed by digits only, so "1.5" or "1e3" is refused. out is written
// only on success.
bool parse_int(std::string_view t, int& out) {
  std::size_t k = 0;
  if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
  if (k == t.size()) return false;
  for (std::size_t q = k; q < t.size(); ++q)
    if (!std::isdigit(static_cast<unsigned char>(t[q]))) return false;
  // Ten digits fit easily in a long long, so stoll cannot throw for overflow; the range test below
  // then rejects what an int cannot hold, such as 9999999999.
  if (t.size() - k > 10) return false;
  long long v = std::stoll(std::string(t));
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
  out = static_cast<int>(v);
  return true;
}

// Checks the form by hand before strtod sees it, which also refuses "inf", "nan" and hexadecimal.
// "5.", ".5" and "1.5D+03" pass; a lone "." has no digits and fails.
bool parse_real(std::string_view t, float& out) {
  std::string s(t);
  std::size_t k = 0;
  if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
  std::size_t digits = 0;
  while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
  if (k < s.size() && s[k] == '.') {
    ++k;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++digits;
  }
  if (digits == 0) return false;
  if (k < s.size()) {
    char e = static_cast<char>(std::toupper(static_cast<unsigned char>(s[k])));
    if (e != 'E' && e != 'D' && e != 'Q') return false;
    // strtod does not know the exponent letters D and Q, so they are rewritten: "1.5D+03" becomes
    // "1.5e+03", which is 1500.
    s[k] = 'e';
    ++k;
    if (k < s.size() && (s[k] == '+' || s[k] == '-')) ++k;
    std::size_t ed = 0;
    while (k < s.size() && std::isdigit(static_cast<unsigned char>(s[k]))) ++k, ++ed;
    if (ed == 0 || k != s.size()) return false;
  }
  errno = 0;
  double v = std::strtod(s.c_str(), nullptr);
  // Catches both 1e999, which strtod turns into infinity, and 1e39, which is a valid double but
  // too large for a float.
  if (!std::isfinite(v) || std::fabs(v) > FLT_MAX) return false;
  out = static_cast<float>(v);
  return true;
}

// One read statement of `count` values; `store(k, token)` parses value k.
template <class Store>
bool read_list(ListInput& in, int count, Store store, const char* what, std::string& error) {
  // Comes before count is looked at, so a read of zero values still uses up one record. This keeps
  // the reader in step with the file when the number of subsystems is 0.
  if (!next_record(in)) {
    error = std::string("end of file while reading ") + what;
    return false;
  }
  int k = 0;
  while (k < count) {
    std::string_view tok;
    Tok t = next_token(in, tok);
    if (t == Tok::kSlash) return true;  // the remaining items keep their values
    if (t == Tok::kEnd) {
      // k carries over to the next record, and blank records are passed over. Reading 3 values
      // from the records "1 2" and "3 4" takes 1, 2 and 3; the 4 is dropped when the next read
      // starts.
      if (!next_record(in)) {
        error = std::string("end of file while reading ") + what;
        return false;
      }
      continue;
    }
    if (!store(k, tok)) {
      error = "bad value '" + std::string(tok.substr(0, 40)) + "' in record " +
              std::to_string(in.record) + " while reading " + what;
      return false;
    }
    ++k;
  }
  return true;
}

// Items left out by a slash keep what dst held before the call, so callers must have set their
// defaults by then.
bool read_ints(ListInput& in, int* dst, int count, const char* what, std::string& error) {
  return read_list(in, count, [&](int k, std::string_view t) { return parse_int(t, dst[k]); },
                   what, error);
}

bool read_reals(ListInput& in, float* dst, int count, const char* what, std::string& error) {
  return read_list(in, count, [&](int k, std::string_view t) { return parse_real(t, dst[k]); },
                   what, error);
}

bool read_int(ListInput& in, int& v, const char* what, std::string& e) {
  return read_ints(in, &v, 1, what, e);
}
bool read_real(ListInput& in, float& v, const char* what, std::string& e) {
  return read_reals(in, &v, 1, what, e);
}

bool type_in(int t, std::initializer_list<int> list) {
  return std::find(list.begin(), list.end(), t) != list.end();
}

bool type_range(int t, int lo, int hi) { return t >= lo && t <= hi; }

}  // namespace

// Returns the path of name in dir, or an empty string if there is none. An exact match wins;
// otherwise the directory is searched without regard to case, for file systems that distinguish
// it. File system errors go to ec and end the search instead of throwing.
std::string find_input_file(const std::string& dir, const std::string& name) {
  namespace fs = std::filesystem;
  std::error_code ec;
  fs::path exact = fs::path(dir) / name;
  if (fs::is_regular_file(exact, ec)) return exact.string();
  auto lower = [](std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
  };
  std::string want = lower(name);
  std::string found;
  for (fs::directory_iterator it(dir.empty() ? "." : dir, ec), end; !ec && it != end;
       it.increment(ec)) {
    std::string fn = it->path().filename().string();
    if (lower(fn) == want && it->is_regular_file(ec)) {
      // The directory order is unspecified, so with several matches the name that sorts first is
      // taken, which makes the choice repeatable.
      if (found.empty() || fn < found) found = fn;
    }
  }
  if (found.empty()) return {};
  return (fs::path(dir) / found).string();
}

// An empty file succeeds with empty text; the parser then reports the end of file at its first
// read.
bool read_text_file(const std::string& path, std::string& text) {
  std::ifstream f(path, std::ios::binary);
  if (!f) return false;
  std::ostringstream ss;
  ss << f.rdbuf();
  text = ss.str();
  return !f.bad();
}

// Reads 43 lists: frequency, subsystem count, fluid density, sound speed, types, then the 38 rows
// of the table below. The second index of sub_error is the number of the data line at fault, for
// example 6 for the density.
bool parse_subsystem_file(Model& m, std::string_view text, std::string& error) {
  ListInput in;
  in.text = text;
  if (!read_real(in, m.analysis_freq, "the analysis frequency", error)) return false;
  if (m.analysis_freq < 10) m.system_error[kErrFrequency] = true;
  int n = 0;
  if (!read_int(in, n, "the number of subsystems", error)) return false;
  // The count as entered is kept separately, while n is clamped to the table size before it bounds
  // any read or loop.
  m.n_subsystems_read = n;
  if (n < 2 || n > kMaxSub) m.system_error[kErrSubsystemCount] = true;
  n = std::clamp(n, 0, kMaxSub);
  m.n_subsystems = n;
  if (!read_real(in, m.medium_density, "the density of the surrounding fluid", error)) return false;
  if (m.medium_density < 0.00001f) m.system_error[kErrMediumDensity] = true;
  if (!read_real(in, m.medium_sound_speed, "the sound speed of the surrounding fluid", error))
    return false;
  if (m.medium_sound_speed < 0.00001f) m.system_error[kErrMediumSoundSpeed] = true;

  // The + 1 is there because subsystem tables count from 1; entry 0 is not filled.
  if (!read_ints(in, m.sub_type + 1, n, "the subsystem types (line 5)", error)) return false;
  struct Line {
    float* real;
    int* integer;
  };
  // The order of the rows is the order of the lines in the file, and exactly one pointer of each
  // row is set. Moving a row shifts data into the wrong table without any message if the types
  // agree.
  const Line lines[] = {
      {m.sub_density, nullptr},            {m.sub_modulus, nullptr},
      {m.sub_poisson, nullptr},            {m.sub_torsion_const, nullptr},
      {m.sub_second_moment, nullptr},      {m.sub_length, nullptr},
      {m.sub_thickness, nullptr},          {m.sub_area, nullptr},
      {nullptr, m.sub_profile_method},     {nullptr, m.sub_rad_option},
      {nullptr, m.sub_modal_method},       {nullptr, m.sub_mass_method},
      {nullptr, m.sub_shape},              {nullptr, m.sub_loss_method},
      {nullptr, m.sub_radloss_method},     {m.sub_volume, nullptr},
      {nullptr, m.sub_forced_rad_method},  {nullptr, m.sub_force_imp_method},
      {nullptr, m.sub_moment_imp_method},  {nullptr, m.sub_excitation_type},
      {m.sub_core_thickness, nullptr},     {m.sub_core_shear_x, nullptr},
      {m.sub_core_density, nullptr},       {m.sub_aspect_ratio, nullptr},
      {m.sub_loss_data, nullptr},          {m.sub_loss_data2, nullptr},
      {m.sub_user_rad_eff, nullptr},       {m.sub_excitation1, nullptr},
      {m.sub_excitation2, nullptr},        {m.sub_user_force_imp_re, nullptr},
      {m.sub_user_force_imp_im, nullptr},  {m.sub_modal_density, nullptr},
      {m.sub_mass, nullptr},               {m.sub_user_moment_imp_re, nullptr},
      {m.sub_user_moment_imp_im, nullptr}, {m.sub_option41, nullptr},
      {m.sub_user_forced_rad_eff, nullptr}, {m.sub_core_shear_y, nullptr},
  };
  static_assert(sizeof lines / sizeof lines[0] == 38);
  // Rows run from 6 to 43 and match the sub_error indices, so a new row in the middle would
  // require changing those as well.
  int row = 6;
  for (const Line& l : lines) {
    std::string what = "data line " + std::to_string(row);
    bool ok = l.real ? read_reals(in, l.real + 1, n, what.c_str(), error)
                     : read_ints(in, l.integer + 1, n, what.c_str(), error);
    if (!ok) return false;
    ++row;
  }

  for (int i = 1; i <= n; ++i) {
    int t = m.sub_type[i];
    m.sub_poisson_read[i] = m.sub_poisson[i];
    // Clamping first keeps lround and the cast within the range of int: 1e12 becomes 1000000000,
    // and 2.6 becomes 3.
    float o41 = std::clamp(m.sub_option41[i], -1e9f, 1e9f);
    m.sub_option41_int[i] = static_cast<int>(std::lround(o41));
    if (t < 1 || t > 25) m.sub_error[i][5] = true;
    // The tiny threshold catches zero and negative entries alike. The flag does not stop the
    // parse, so one run can collect several errors.
    if (m.sub_density[i] < 1e-25f) m.sub_error[i][6] = true;
    if (m.sub_modulus[i] < 1e-25f) m.sub_error[i][7] = true;
    if (m.sub_torsion_const[i] < 1e-25f && (type_in(t, {3, 4, 11, 12}) || type_range(t, 19, 25)))
      m.sub_error[i][9] = true;
    if (m.sub_second_moment[i] < 1e-25f &&
        (type_range(t, 1, 6) || type_in(t, {11, 12}) || type_range(t, 19, 25)))
      m.sub_error[i][10] = true;
    // Plates and the cylinder wall divide by their thickness.
    if (m.sub_thickness[i] < 1e-25f && (type_range(t, 7, 11) || t == 13 || type_range(t, 19, 22)))
      m.sub_error[i][12] = true;
    // A user entered subsystem has no area: its page leaves line 13 at 0.
    if (m.sub_area[i] < 1e-25f && t != 18) m.sub_error[i][13] = true;
    // A cylinder is round whatever its shape line says: its radius follows from
    // the internal cross-section.
    if (m.sub_area[i] > 0 && (m.sub_shape[i] == 2 || t == 13))
      m.sub_radius[i] = static_cast<float>(std::sqrt(m.sub_area[i] / kPiD));
    // Excitation 7 uses this option in input_power to choose the direction of the flow, so only 1
    // and 2 are accepted.
    if (m.sub_excitation_type[i] == 7 && m.sub_option41_int[i] != 1 && m.sub_option41_int[i] != 2)
      m.sub_error[i][25] = true;
  }
  // Unknown excitations become 0, which matches no branch of the impedance and power code and so
  // gives no input power.
  for (int i = 1; i <= n; ++i)
    if (m.sub_excitation_type[i] >= 15 || m.sub_excitation_type[i] < 0) m.sub_excitation_type[i] = 0;
  return true;
}

// Each junction is a record of 7 values followed by as many group records of 11 values as it
// announces. Needs n_subsystems from parse_subsystem_file.
bool parse_junction_file(Model& m, std::string_view text, std::string& error) {
  ListInput in;
  in.text = text;
  int nj = 0;
  if (!read_int(in, nj, "the number of junctions", error)) return false;
  m.n_junctions_read = nj;
  if (nj < 0 || nj > kMaxJn) m.system_error[kErrJunctionCount] = true;
  // Junctions beyond the table are read to stay in step and then dropped.
  for (int jr = 1; jr <= std::max(nj, 0); ++jr) {
    // j = 0 marks a junction that is read but not stored; g below does the same for groups.
    int j = jr <= kMaxJn ? jr : 0;
    // Fresh zeros for each junction, so that items cut off by a slash do not inherit values from
    // the previous one.
    int iv[4] = {};
    float len = 0, gyr = 0;
    int pinned = 0;
    std::string what = "junction line " + std::to_string(jr);
    bool ok = read_list(
        in, 7,
        [&](int k, std::string_view t) {
          switch (k) {
            case 0: case 1: case 2: case 3: return parse_int(t, iv[k]);
            case 4: return parse_real(t, len);
            case 5: return parse_int(t, pinned);
            default: return parse_real(t, gyr);
          }
        },
        what.c_str(), error);
    if (!ok) return false;
    int type = iv[1];
    int count = iv[2];
    if (j) {
      m.jn_number[j] = iv[0];
      m.jn_type[j] = type;
      m.jn_group_count_read[j] = count;
      // Only the stored count is clamped. The loop below runs to the count as read, because each
      // group record has to be consumed to reach the next junction.
      m.jn_group_count[j] = std::clamp(count, 0, kMaxGrp);
      m.jn_clf_method[j] = iv[3];
      m.jn_mass_or_length[j] = len;
      m.jn_pinned[j] = pinned;
      m.jn_gyration_radius[j] = gyr;
    }
    for (int gr = 1; gr <= std::max(count, 0); ++gr) {
      int g = (j && gr <= kMaxGrp) ? gr : 0;
      // A group holds a single error code, and the subsystem check at the end of this loop writes
      // to the same place, so a wrong subsystem number replaces this one.
      if (g && type >= 10 && type <= 24 && len < 0.001f) m.grp_error_code[j][g] = kGrpZeroLength;
      int gi[7] = {};
      float gf[4] = {};
      std::string gwhat = "group line " + std::to_string(gr) + " of junction " + std::to_string(jr);
      ok = read_list(
          in, 11,
          [&](int k, std::string_view t) { return k < 7 ? parse_int(t, gi[k]) : parse_real(t, gf[k - 7]); },
          gwhat.c_str(), error);
      if (!ok) return false;
      if (!g) continue;
      // The first five integers are subsystem numbers; 0 passes the range check below, negative
      // numbers and those above n_subsystems do not.
      for (int p = 1; p <= 5; ++p) m.grp_sub[j][g][p] = gi[p - 1];
      m.grp_point_count[j][g] = gi[5];
      m.grp_flex_subsystem[j][g] = gi[6];
      m.grp_lin_stiffness[j][g] = gf[0];
      m.grp_rot_stiffness[j][g] = gf[1];
      m.grp_user_clf[j][g] = gf[2];
      m.grp_beam_dimension[j][g] = gf[3];
      if (type == 40 && m.grp_user_clf[j][g] < 1e-11f) m.grp_error_code[j][g] = kGrpNoUserClf;
      // A subsystem number outside the model must never index a table.
      for (int p = 1; p <= 5; ++p)
        if (m.grp_sub[j][g][p] < 0 || m.grp_sub[j][g][p] > m.n_subsystems)
          m.grp_error_code[j][g] = kGrpWrongSubsystem;
    }
  }
  m.n_junctions = std::clamp(nj, 0, kMaxJn);
  return true;
}

// Reads four values, each from a record of its own. A record with only a slash leaves the model's
// present value.
bool parse_options_file(Model& m, std::string_view text, std::string& error) {
  ListInput in;
  in.text = text;
  if (!read_real(in, m.band_freq, "the band frequency", error)) return false;
  if (!read_real(in, m.bandwidth, "the relative bandwidth", error)) return false;
  if (!read_int(in, m.invert_flag, "the inversion flag", error)) return false;
  if (!read_int(in, m.n_iterations, "the number of iterations", error)) return false;
  // Shares its flag with the analysis frequency check in parse_subsystem_file, so the flag alone
  // does not tell which of the two was too low.
  if (m.band_freq < 10) m.system_error[kErrFrequency] = true;
  if (!(m.bandwidth > 0)) {
    // A band of no width would leave every modal density floor infinite.
    m.system_error[kErrBandwidth] = true;
    m.bandwidth = 0.2316f;
  }
  if (m.n_iterations > kMaxIterations) {
    m.system_error[kErrIterations] = true;
    m.n_iterations = kMaxIterations;
  }
  // Comes after the fallback above so that the width in Hz uses the corrected value: 1000 Hz with
  // 0.2316 gives 231.6 Hz.
  m.bandwidth_hz = m.band_freq * m.bandwidth;
  return true;
}

}  // namespace powerflow
