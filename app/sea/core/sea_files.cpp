/*
 * Builds the text of the exchange files as strings and parses such texts back into structs; no
 * file is opened here. Parsing runs through one chain: split_lines cuts the text into lines,
 * next_token peels off one field, and to_int, to_float or parse_solver_real checks it. The read
 * functions fill local variables and hand them over in their last statements, so a refused text
 * leaves the caller's data as it was. The labels the writers put behind the numbers are ignored on
 * the way back, because a reader takes only as many fields as it needs.
 */
#include "app/sea/core/sea_files.h"

#include "app/shell/records.h"
#include "solvers/auxiliary/torsion/torsion.hpp"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace sea_core {

namespace {

// ---- reading text files line by line -----------------------------------------------------------
std::vector<std::string_view> split_lines(std::string_view text) {
    // The views point into the caller's text and copy nothing, so that text must outlive them.
    // Blank lines are kept, which lets the readers use index k for file line k + 1. A final
    // newline adds no extra line: "a\n" gives one line, "a\n\nb" gives three.
    std::vector<std::string_view> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        std::size_t end = nl == std::string_view::npos ? text.size() : nl;
        std::string_view l = text.substr(pos, end - pos);
        while (!l.empty() && l.back() == '\r') l.remove_suffix(1);
        lines.push_back(l);
        // Without this stop, npos + 1 would wrap to 0 and the loop would start again at the top of
        // the text.
        if (nl == std::string_view::npos) break;
        pos = nl + 1;
    }
    return lines;
}

// Neighbouring separators count as one, so "1,,2" is two fields and an empty field cannot be
// expressed.
bool separator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\f' || c == '\v'; }

// Splits off the next token of `line` (separators: blanks, tabs, commas); false at the end.
bool next_token(std::string_view& line, std::string_view& token) {
    std::size_t b = 0;
    while (b < line.size() && separator(line[b])) ++b;
    if (b >= line.size()) {
        // The line is emptied at its end, so a further call fails too; `token` keeps its former
        // value and must not be used after false.
        line = {};
        return false;
    }
    std::size_t e = b;
    while (e < line.size() && !separator(line[e])) ++e;
    token = line.substr(b, e - b);
    // The separator stays at the front of the rest. Callers that use the rest as a name or label
    // therefore pass it through trim.
    line.remove_prefix(e);
    return true;
}

bool to_double(std::string_view t, double& v) {
    // The cap of 64 characters leaves room for the longest "%f" text of a float, about 47
    // characters with its sign.
    if (t.empty() || t.size() > 64) return false;
    // strtod needs a terminating zero, which a view into the middle of a line does not have.
    std::string s(t);
    char* end = nullptr;
    errno = 0;
    v = std::strtod(s.c_str(), &end);
    // The whole token has to be consumed: "12abc" and "0.123-100" both fail here.
    // parse_solver_real relies on the second failing before it tries its own reading.
    if (end == s.c_str() || *end != '\0') return false;
    // strtod takes "inf" and "nan" too; our files only hold numbers.
    for (char c : s)
        if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return false;
    // A number too large for a double comes back from strtod as infinity and is refused here. `v`
    // has been written by then, so callers must look at the result first.
    return std::isfinite(v);
}

// A finite number that a float holds.
bool to_float(std::string_view t, float& f) {
    double v = 0;
    // The range is checked before the cast, since converting a double beyond the range of float is
    // undefined behaviour in C++.
    if (!to_double(t, v) || std::fabs(v) > FLT_MAX) return false;
    f = static_cast<float>(v);
    return true;
}

bool to_int(std::string_view t, long long lo, long long hi, long long& v) {
    // Twenty characters hold the longest valid case, the 19 digits of the smallest long long and
    // its minus sign.
    if (t.empty() || t.size() > 20) return false;
    std::string s(t);
    char* end = nullptr;
    errno = 0;
    v = std::strtoll(s.c_str(), &end, 10);
    // "3.0" is refused because strtoll stops at the point. ERANGE has to be tested separately: on
    // overflow strtoll returns the limit itself, which would pass when lo and hi are the full
    // range, as for the mode counts in read_results.
    return end != s.c_str() && *end == '\0' && errno != ERANGE && v >= lo && v <= hi;
}

// The type of the last argument decides which overload runs. This one leaves `v` unchanged on
// failure, while the long long version may already have written to it.
bool to_int(std::string_view t, int lo, int hi, int& v) {
    long long w = 0;
    if (!to_int(t, static_cast<long long>(lo), static_cast<long long>(hi), w)) return false;
    v = static_cast<int>(w);
    return true;
}

// Returns a copy, so the result may outlive the text it was cut from.
std::string trim(std::string_view s) {
    std::size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t')) ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
    return std::string(s.substr(b, e - b));
}

// 512 characters are enough for any double under "%f": the largest has 309 digits before the point
// and six after it.
std::string printf_string(const char* format, double v) {
    char buf[512];
    std::snprintf(buf, sizeof buf, format, v);
    return buf;
}

// `k` is the number of the line in the file, counted from 1, not an index.
std::string line_no(int k) { return "line " + std::to_string(k); }

// Formats of data lines 6 to 43.
enum class Form { Fixed, Exp, Whole };
Form form_of(int line) {
    if (line == 7 || line == 9 || line == 10) return Form::Exp;
    if ((line >= 14 && line <= 20) || (line >= 22 && line <= 25)) return Form::Whole;
    return Form::Fixed;
}

std::string data_value(int line, float v) {
    switch (form_of(line)) {
    case Form::Exp: return printf_string("%e", v);
    case Form::Whole: return printf_string("%5.0f", v);
    default: return fixed_or_exp(v);
    }
}

}  // namespace

std::string fixed_or_exp(double v) {
    // 0.0005 becomes "5.000000e-04", where "%f" would leave 0.000500. The float 0.001f is slightly
    // above 1e-3 as a double and so still prints as "0.001000".
    if (v != 0 && std::fabs(v) < 1e-3) return printf_string("%e", v);
    return printf_string("%f", v);
}

// ---- "powerflow.inp" ---------------------------------------------------------------------------

std::string write_subsystem_file(const SubsystemFile& f) {
    const int n = f.n < 0 ? 0 : f.n > kMaxSubsystems ? kMaxSubsystems : f.n;
    std::string s;
    s += fixed_or_exp(f.frequency) + "\tAnalysis frequency (Hz) (1)\n";
    s += std::to_string(n) + "\tNumber of subsystems (2)\n";
    s += fixed_or_exp(f.density) + "\tDensity of surrounding fluid (kg/m^3) (3)\n";
    s += fixed_or_exp(f.sound_speed) + "\tSpeed of sound in surrounding fluid (m/s) (4)\n";
    for (int i = 0; i < n; ++i) s += std::to_string(f.type[i]) + "\t";
    s += "Subsystem type (5)\n";
    for (int line = kFirstLine; line <= kLastLine; ++line) {
        // The table is stored by line first and subsystem second, so one file line is one row of
        // `data`. The label comes after the n values, where the reader no longer looks.
        for (int i = 0; i < n; ++i) s += data_value(line, f.data[row(line)][i]) + "\t";
        s += row_label(line);
        s += "\n";
    }
    return s;
}

bool read_subsystem_head(std::string_view text, float& frequency, int& n, float& density, float& sound_speed) {
    auto lines = split_lines(text);
    if (lines.size() < 4) return false;
    std::string_view l, t;
    // Values are collected in locals and handed over together at the end, so a bad fourth line
    // does not leave a new frequency beside an old density.
    float fr = 0, rho = 0, c = 0;
    int count = 0;
    l = lines[0];
    if (!next_token(l, t) || !to_float(t, fr)) return false;
    l = lines[1];
    if (!next_token(l, t) || !to_int(t, 1, kMaxSubsystems, count)) return false;
    l = lines[2];
    if (!next_token(l, t) || !to_float(t, rho)) return false;
    l = lines[3];
    if (!next_token(l, t) || !to_float(t, c)) return false;
    frequency = fr;
    n = count;
    density = rho;
    sound_speed = c;
    return true;
}

bool read_subsystem_file(std::string_view text, SubsystemFile& out, std::string& err) {
    // The text is split here as well as in read_subsystem_head, which takes the text itself so
    // that it can be used alone on a file's first four lines.
    auto lines = split_lines(text);
    SubsystemFile f;
    if (!read_subsystem_head(text, f.frequency, f.n, f.density, f.sound_speed)) {
        err = "the first four lines must hold the analysis frequency, the number of subsystems (1 to 50), and "
              "the density and sound speed of the surrounding fluid";
        return false;
    }
    // The head reader has limited n to 1 to 50, which keeps the column loops below inside `type`
    // and `data`.
    const int n = f.n;
    // Five lines come before the 38 data lines, so 43 are required; having checked this once, the
    // loops can index `lines` directly. Lines after the 43rd are ignored.
    if (lines.size() < 5 + static_cast<std::size_t>(kLines)) {
        err = "the file ends before data line 43";
        return false;
    }
    std::string_view l = lines[4], t;
    for (int i = 0; i < n; ++i)
        if (!next_token(l, t) || !to_int(t, 1, kTypes, f.type[i])) {
            err = "line 5 must hold " + std::to_string(n) + " subsystem types from 1 to 25";
            return false;
        }
    for (int line = kFirstLine; line <= kLastLine; ++line) {
        l = lines[static_cast<std::size_t>(line - 1)];
        for (int i = 0; i < n; ++i)
            if (!next_token(l, t) || !to_float(t, f.data[row(line)][i])) {
                err = line_no(line) + " must hold " + std::to_string(n) + " numbers";
                return false;
            }
    }
    // The sandwich stiffness methods are listed as 1.1 and 2.1 and written as whole numbers.
    for (int i = 0; i < n; ++i) {
        // Only the sandwich types are converted. For the corrugated types, 1 and 2 on the same
        // line are the real option values.
        if (!sandwich_type(f.type[i])) continue;
        float& v = f.data[row(14)][i];
        // Comparing floats with == is sound here, because 1 and 2 are exact in a float. A file
        // that already holds 1.1 or 2.1 passes unchanged.
        if (v == 1.0f) v = 1.1f;
        else if (v == 2.0f) v = 2.1f;
    }
    out = f;
    return true;
}

// ---- beam sections -----------------------------------------------------------------------------

std::string write_torsion_input(const float input[kSections][4]) {
    // No section number is written, so the order of the rows alone tells which section the four
    // dimensions belong to.
    std::string s;
    for (int k = 0; k < kSections; ++k) {
        for (int i = 0; i < 4; ++i) s += fixed_or_exp(input[k][i]) + "\t";
        s += "\n";
    }
    return s;
}

std::string beam_section_refusal(const float input[kSections][4]) {
    static const char* const kNames[kSections] = {"1 (solid circle)", "2 (hollow circle)", "3 (rectangle)",
                                                  "4 (box)",          "5 (ellipse)",       "6 (I-section)",
                                                  "7 (angle)",        "8 (channel)",       "9 (T-section)"};
    for (int k = 0; k < kSections; ++k) {
        // Sections are numbered from 1 for the torsion code, hence k + 1. A null result means the
        // section is accepted; the first problem found ends the search.
        const char* problem = torsion::section_problem(k + 1, {input[k][0], input[k][1], input[k][2], input[k][3]});
        if (problem) return std::string("Beam section ") + kNames[k] + ": " + problem + ".";
    }
    return "";
}

bool read_torsion_output(std::string_view text, float output[kSections][5], std::string& err) {
    auto lines = split_lines(text);
    // Filled first and copied only when all nine sections have been read.
    float out[kSections][5] = {};
    std::size_t at = 0;
    for (int k = 0; k < kSections; ++k) {
        while (at < lines.size() && trim(lines[at]).empty()) ++at;
        if (at >= lines.size()) {
            err = "it holds " + std::to_string(k) + " of the 9 sections";
            return false;
        }
        std::string_view l = lines[at++], t;
        int section = 0;
        // Both bounds are k + 1, so only that one number is accepted. Swapped, repeated or
        // left-out sections are therefore refused and cannot land in the wrong row.
        if (!next_token(l, t) || !to_int(t, k + 1, k + 1, section)) {
            err = "section " + std::to_string(k + 1) + " is not where it should be";
            return false;
        }
        for (int i = 0; i < 5; ++i)
            if (!next_token(l, t) || !to_float(t, out[k][i])) {
                err = "section " + std::to_string(k + 1) + " does not hold five numbers";
                return false;
            }
    }
    // The size must come from `out`: `output` is a pointer here, since array parameters decay, and
    // its sizeof would be that of a pointer.
    std::memcpy(output, out, sizeof out);
    return true;
}

// ---- "powerflowcoupl.inp" -------------------------------------------------------------------

std::string write_junction_file(const SeaJunction* js, int n) {
    static const char* const kJunctionLabel =
        "Junction number, Junction type ID, number of groups of subsystems that represent the junction (all "
        "possible combinations), the coupling loss calculation method, additional mass attached to junction (kg) "
        "or length of connection for a line connection (m), rigid or pinned junction, radius of gyration of added "
        "mass (m).";
    static const char* const kGroupLabel =
        "subsystem ID numbers corresponding to '1', '2', '3', '4' and '5' in the junction picture respectively, "
        "number of individual point connections between the two subsystems, the subsystem ID to which a flexible "
        "element is attached, linear stiffness of a flexible element connecting the two subsystems (enter 0.0 if "
        "there is no flex. element), rotational stiffness of a flexible element connecting the two subsystems "
        "(enter 0.0 if there is no flex. element), user entered coupling loss factor and beam cross-sectional "
        "dimension in direction of force or moment.";
    // Clamped before the count is written, so the first line agrees with the junctions that
    // follow. `js` must hold at least that many entries.
    if (n < 0) n = 0;
    if (n > kMaxJunctions) n = kMaxJunctions;
    std::string s = std::to_string(n) + "\tNumber of junctions in the overall system.\n";
    int count = 1;
    char buf[256];
    for (int j = 0; j < n; ++j) {
        const SeaJunction& J = js[j];
        // At least one group is written even for a junction without any, because the reader
        // accepts only 1 to 6.
        int groups = J.jn_group_count < 1 ? 1 : J.jn_group_count > kMaxGroups ? kMaxGroups : J.jn_group_count;
        count += 7;
        // The junction number is the position in the array plus one; it is not stored in the
        // struct.
        std::snprintf(buf, sizeof buf, "%d\t%d\t%d\t%d\t", j + 1, J.jn_type, groups, J.jn_clf_method);
        s += buf;
        s += fixed_or_exp(J.jn_mass_or_length) + "\t" + std::to_string(J.jn_pinned) + "\t" +
             fixed_or_exp(J.jn_gyration_radius) + "\t" + kJunctionLabel + "\t(" + std::to_string(count) + ")\n";
        for (int g = 0; g < groups; ++g) {
            const SeaJunctionGroup& G = J.groups[g];
            count += 11;
            // Seven integers and three "%e" floats need under 130 characters, so the 256 of `buf`
            // suffice. The long labels are appended to the string and never pass through `buf`.
            std::snprintf(buf, sizeof buf, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%e\t%e\t%e\t", G.grp_sub[0], G.grp_sub[1],
                          G.grp_sub[2], G.grp_sub[3], G.grp_sub[4], G.grp_point_count, G.grp_flex_subsystem,
                          G.grp_lin_stiffness, G.grp_rot_stiffness, G.grp_user_clf);
            s += buf;
            s += fixed_or_exp(G.grp_beam_dimension) + "\t" + kGroupLabel + "\t(" + std::to_string(count) + ")\n";
        }
    }
    return s;
}

bool read_junction_file(std::string_view text, SeaJunction* out, int& n_out, std::string& err) {
    auto lines = split_lines(text);
    std::size_t at = 0;
    // Hands out the lines in order and moves `at` forward. Blank lines are not skipped, so one
    // between two junctions makes the next junction fail.
    auto next_line = [&](std::string_view& l) {
        if (at >= lines.size()) return false;
        l = lines[at++];
        return true;
    };
    std::string_view l, t;
    int n = 0;
    if (!next_line(l) || !next_token(l, t) || !to_int(t, 1, kMaxJunctions, n)) {
        err = "line 1 must hold the number of junctions, 1 to 50";
        return false;
    }
    // A complete set is built here first, so damage in the last junction leaves the caller's array
    // alone.
    std::vector<SeaJunction> js(static_cast<std::size_t>(n));
    for (int j = 0; j < n; ++j) {
        SeaJunction& J = js[static_cast<std::size_t>(j)];
        std::string where = "junction " + std::to_string(j + 1);
        // The number has to be an integer but is not used; the position in the file decides which
        // junction this is.
        int number = 0;
        // The order of this chain is the order of the fields in the file, and && stops at the
        // first bad one. The type is tested against the list as well as the range 0 to 99, since
        // the list has gaps: 13 is in range but is no type.
        bool ok = next_line(l) && next_token(l, t) && to_int(t, INT_MIN, INT_MAX, number) && next_token(l, t) &&
                  to_int(t, 0, 99, J.jn_type) && junction_type_valid(J.jn_type) && next_token(l, t) &&
                  to_int(t, 1, kMaxGroups, J.jn_group_count) && next_token(l, t) &&
                  to_int(t, INT_MIN, INT_MAX, J.jn_clf_method) && next_token(l, t) &&
                  to_float(t, J.jn_mass_or_length) && next_token(l, t) && to_int(t, INT_MIN, INT_MAX, J.jn_pinned) &&
                  next_token(l, t) && to_float(t, J.jn_gyration_radius);
        if (!ok) {
            err = where + ": its line needs the number, a junction type of the list, 1 to 6 groups, the method, "
                          "the mass or length, rigid or pinned and the radius of gyration";
            return false;
        }
        // The group count has been checked against kMaxGroups above, so indexing `groups` is
        // within bounds.
        for (int g = 0; g < J.jn_group_count; ++g) {
            SeaJunctionGroup& G = J.groups[g];
            ok = next_line(l);
            // 0 is allowed in each position, which covers junctions that need fewer than five
            // subsystems. The upper bound is the table size, not the number of subsystems in use.
            for (int p = 0; p < 5 && ok; ++p) ok = next_token(l, t) && to_int(t, 0, kMaxSubsystems, G.grp_sub[p]);
            ok = ok && next_token(l, t) && to_int(t, 0, 1000000, G.grp_point_count) && next_token(l, t) &&
                 to_int(t, 0, kMaxSubsystems, G.grp_flex_subsystem) && next_token(l, t) &&
                 to_float(t, G.grp_lin_stiffness) && next_token(l, t) && to_float(t, G.grp_rot_stiffness) &&
                 next_token(l, t) && to_float(t, G.grp_user_clf) && next_token(l, t) &&
                 to_float(t, G.grp_beam_dimension);
            if (!ok) {
                err = where + " group " + std::to_string(g + 1) +
                      ": its line needs five subsystems (0 to 50), the point count, the flexible subsystem and "
                      "four numbers";
                return false;
            }
        }
    }
    // Only the first n entries are replaced, so the caller has to go by the returned count. Its
    // array must have room for kMaxJunctions entries.
    for (int j = 0; j < n; ++j) out[j] = js[static_cast<std::size_t>(j)];
    n_out = n;
    return true;
}

// ---- "SEApage5.INP" ----------------------------------------------------------------------------

std::string write_options_file(float frequency, float bandwidth, int invert, int passes) {
    return fixed_or_exp(frequency) + "\tAnalysis frequency (Hz) (1)\n" + fixed_or_exp(bandwidth) +
           "\tBandwidth (2)\n" + std::to_string(invert) +
           "\tReady to invert coupling loss factor matrix, 1=Y or 0=N? (Data entered in panel 3, not with the "
           "above data) (3)\n" +
           std::to_string(passes) + "\tNumber of iterations to refine result (4)\n";
}

// ---- the solver's results ----------------------------------------------------------------------

bool parse_solver_real(std::string_view t, double& v) {
    // The words are tested before to_double, which refuses anything with letters other than e. The
    // comparison is case-sensitive.
    if (t == "Infinity" || t == "+Infinity" || t == "Inf") {
        v = HUGE_VAL;
        return true;
    }
    if (t == "-Infinity" || t == "-Inf") {
        v = -HUGE_VAL;
        return true;
    }
    if (t == "NaN") {
        v = std::nan("");
        return true;
    }
    if (to_double(t, v)) return true;
    // A three-digit exponent leaves out the E: 0.123-100.
    std::size_t k = t.find_last_of("+-");
    // The last sign is the one before the exponent: in "-0.123-100" it is the second. A sign at
    // position 0 belongs to the number itself, so there is no exponent to split off.
    if (k == std::string_view::npos || k == 0) return false;
    double m = 0;
    long long e = 0;
    if (!to_double(t.substr(0, k), m) || !to_int(t.substr(k), -999, 999, e)) return false;
    // "0.123-100" is put together again as "0.123e-100". Converting the joined text gives one
    // rounding, where scaling the mantissa by a power of ten would add another.
    std::string s = std::string(t.substr(0, k)) + "e" + std::string(t.substr(k));
    v = std::strtod(s.c_str(), nullptr);
    return true;
}

// Four significant digits: 1780 stays "1780", while 12346 becomes "1.235e+04".
std::string solver_value_text(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    char buf[64];
    // The solver writes three digits; four keep a value such as 1780 out of exponent form.
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

bool read_error_report(std::string_view text, ErrorReport& out, std::string& err) {
    auto lines = split_lines(text);
    ErrorReport r;
    std::string_view l, t;
    if (lines.empty()) {
        err = "the file is empty";
        return false;
    }
    l = lines[0];
    int flag = 999;
    if (!next_token(l, t) || !to_int(t, 0, 1, flag)) {
        err = "line 1 must hold the inversion flag, 1 or 0";
        return false;
    }
    r.inversion = flag;
    int n_sub = 0, n_jn = 0;
    bool ok = lines.size() >= 4;
    if (ok) {
        l = lines[1];
        ok = next_token(l, t) && parse_solver_real(t, r.condition);
    }
    if (ok) {
        l = lines[2];
        ok = next_token(l, t) && parse_solver_real(t, r.bandwidth_hz);
    }
    if (ok) {
        l = lines[3];
        // The limit of 100000 on each count also keeps their sum, used in the message below,
        // within an int.
        ok = next_token(l, t) && to_int(t, 0, 100000, n_sub) && next_token(l, t) && to_int(t, 0, 100000, n_jn);
    }
    if (!ok) {
        err = "lines 2 to 4 must hold the condition number, the bandwidth and the two error counts";
        return false;
    }
    // Counts of 2 and 1 need 4 + 2 + 1 = 7 lines; the subsystem errors are then at indexes 4 and 5
    // and the junction error at 6.
    if (lines.size() < 4 + static_cast<std::size_t>(n_sub) + static_cast<std::size_t>(n_jn)) {
        err = "it announces " + std::to_string(n_sub + n_jn) + " error lines and holds " +
              std::to_string(lines.size() - 4);
        return false;
    }
    // emplace_back makes an owned string from each view, so the report does not depend on the file
    // text staying alive. The contents of the lines are not checked.
    for (int i = 0; i < n_sub; ++i) r.subsystem_lines.emplace_back(lines[4 + static_cast<std::size_t>(i)]);
    for (int i = 0; i < n_jn; ++i)
        r.junction_lines.emplace_back(lines[4 + static_cast<std::size_t>(n_sub) + static_cast<std::size_t>(i)]);
    out = std::move(r);
    return true;
}

std::string error_item(const std::string& line) {
    std::string s = trim(line);
    // rfind with position 0 tests for a prefix only, and 6 is the length of "Error:". "  Error: no
    // mass" gives "no mass"; an "Error:" further on in the line stays.
    if (s.rfind("Error:", 0) == 0) s = trim(std::string_view(s).substr(6));
    return s;
}

bool read_subsystem_data(std::string_view text, SubsystemData& out, std::string& err) {
    auto lines = split_lines(text);
    SubsystemData d;
    // Index of the next unread line, shared by the list and the blocks. The blocks have no length
    // of their own in the file, so each can only be found by reading the one before it.
    std::size_t at = 0;
    std::string_view l, t;
    int n = 0;
    if (lines.empty() || (l = lines[at++], !next_token(l, t)) || !to_int(t, 1, kMaxSubsystems, n)) {
        err = "line 1 must hold the number of subsystems, 1 to 50";
        return false;
    }
    for (int i = 0; i < n; ++i) {
        SubsystemEntry e;
        // The comma operator fetches the line and then takes its first token; the size test to its
        // left has to come first to keep the index valid.
        if (at >= lines.size() || (l = lines[at++], !next_token(l, t)) || !to_int(t, 1, kMaxSubsystems, e.number) ||
            !next_token(l, t) || !to_int(t, 0, 99, e.type)) {
            err = "the list of subsystems is short or damaged at subsystem " + std::to_string(i + 1);
            return false;
        }
        // After two tokens `l` holds the rest of the line, which is the name; it may contain
        // blanks and may be empty.
        e.name = trim(l);
        d.subsystems.push_back(e);
    }
    for (int i = 0; i < n; ++i) {
        std::vector<DataLine> block;
        bool ended = false;
        while (!ended) {
            // Bounds the search for the end mark. A block of exactly 100 lines passes if its last
            // one is the mark; a 101st line is not read.
            if (block.size() >= 100) {
                err = "the block of subsystem " + std::to_string(i + 1) + " does not end within 100 lines";
                return false;
            }
            DataLine dl;
            if (at >= lines.size() || (l = lines[at++], !next_token(l, t)) || !parse_solver_real(t, dl.value) ||
                !next_token(l, t) || !to_int(t, 1, kMaxSubsystems, dl.subsystem) || !next_token(l, t) ||
                !to_int(t, 0, 100, dl.line)) {
                err = "the block of subsystem " + std::to_string(i + 1) + " is short or damaged";
                return false;
            }
            dl.label = trim(l);
            // Line number 100 closes a block. That line is stored too, as the last entry of its
            // block.
            ended = dl.line == 100;
            block.push_back(std::move(dl));
        }
        d.blocks.push_back(std::move(block));
    }
    out = std::move(d);
    return true;
}

namespace {

// A count line, then that many rows, each taken by `parse`; false with a message when the
// count is outside lo..hi or a row is missing or damaged.
template <class Row, class Parse>
bool read_counted_rows(std::string_view text, int lo, int hi, const std::string& count_error, Parse parse,
                       std::vector<Row>& out, std::string& err) {
    auto lines = split_lines(text);
    std::string_view l, t;
    int n = 0;
    if (lines.empty() || (l = lines[0], !next_token(l, t)) || !to_int(t, lo, hi, n)) {
        err = count_error;
        return false;
    }
    // Checked before the rows are read, so the loop can index without a test. Surplus lines at the
    // end are ignored.
    if (lines.size() < 1 + static_cast<std::size_t>(n)) {
        err = "it announces " + std::to_string(n) + " rows and holds " + std::to_string(lines.size() - 1);
        return false;
    }
    std::vector<Row> rows;
    for (int i = 0; i < n; ++i) {
        Row r;
        l = lines[1 + static_cast<std::size_t>(i)];
        if (!parse(l, r)) {
            err = "row " + std::to_string(i + 1) + " is damaged";
            return false;
        }
        rows.push_back(r);
    }
    // Reached only when every row has parsed; an announced count of 0, where `lo` permits it,
    // gives an empty vector.
    out = std::move(rows);
    return true;
}

}  // namespace

bool read_junction_results(std::string_view text, std::vector<JunctionRow>& out, std::string& err) {
    auto parse = [](std::string_view l, JunctionRow& r) {
        std::string_view t;
        bool ok = next_token(l, t) && to_int(t, 1, kMaxJunctions, r.junction) && next_token(l, t) &&
                  to_int(t, 1, kMaxGroups, r.group) && next_token(l, t) && to_int(t, 0, 99, r.type) &&
                  next_token(l, t) && to_int(t, 0, 3, r.variant);
        for (int p = 0; p < 5 && ok; ++p) ok = next_token(l, t) && to_int(t, 0, kMaxSubsystems, r.sub[p]);
        // The pointers are listed in file order. parse_solver_real lets Infinity and NaN through,
        // so code that uses these four values must expect them.
        for (double* v : {&r.clf1, &r.clf2, &r.tau, &r.tl}) ok = ok && next_token(l, t) && parse_solver_real(t, *v);
        return ok;
    };
    // The message states the limits in words, so it has to change together with kMaxJunctionRows.
    return read_counted_rows(text, 0, kMaxJunctionRows, "line 1 must hold the number of rows, 0 to 500", parse, out,
                             err);
}

bool read_results(std::string_view text, std::vector<ResultRow>& out, std::string& err) {
    auto parse = [](std::string_view l, ResultRow& r) {
        std::string_view t;
        // The mode count may take any long long value, which selects the wide overload of to_int.
        bool ok = next_token(l, t) && to_int(t, 1, kMaxSubsystems, r.subsystem) && next_token(l, t) &&
                  to_int(t, LLONG_MIN, LLONG_MAX, r.modes);
        for (double* v : {&r.msv, &r.velocity_level, &r.msp, &r.spl}) ok = ok && next_token(l, t) && parse_solver_real(t, *v);
        return ok;
    };
    return read_counted_rows(text, 1, kMaxSubsystems, "line 1 must hold the number of subsystems, 1 to 50", parse, out,
                             err);
}

}  // namespace sea_core
