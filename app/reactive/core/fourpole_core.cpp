/*
 * Turns a chain of acoustic duct elements into the solver's text input and reads that input and
 * the solver's result files back. Every parser cuts the text into numbered lines of tokens with
 * split_lines and reads them in order through Fields, which words the first failure with its line
 * number. A parser fills a local object and hands it over only on success, so a failed read leaves
 * the caller's data as it was and sets only the error text. Unusable result values pass through
 * result_value as NaN, which format_third_table prints as empty cells. The remaining functions
 * label parameters, choose the plotted range and compute gas constants, and nothing here keeps
 * state between calls.
 */
#include "app/reactive/core/fourpole_core.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace reactive::fourpole {

// Indexed by type, with entry 0 as a filler. The counts include the three gas parameters, so type
// 1 has 5: three for the gas, then diameter and length. A change here must go with kLabels, where
// type 1 has those two labels.
const int kParamCount[17] = {0, 5, 6, 6, 7, 7, 12, 13, 9, 9, 12, 12, 12, 13, 13, 13, 3};

// An unknown type has 0 parameters, so callers can pass any number without reading outside the
// table.
int param_count(int type) { return type >= 1 && type <= 16 ? kParamCount[type] : 0; }

// The parameter number j starts at 1. Viscosity, number 3, is counted for every type but left
// undimmed just for types 6 and 7, so it needs its own test before the general one.
bool param_dimmed(int type, int j) {
    if (j == 3) return type != 6 && type != 7;
    return j > param_count(type);
}

namespace {

// Labels of parameters 4 to 13, by type; an empty entry is a parameter the type does not use.
struct TypeLabels {
    // Entry 0 belongs to parameter 4. Entries left out of an initialiser are null pointers, which
    // param_label tests for.
    const char* p[10];
};
// The table ends at type 15. Type 16 has only the three gas parameters, so param_label never gets
// as far as indexing it here.
const TypeLabels kLabels[16] = {
    {},
    // 1 straight duct
    {{"Duct diameter D (m)", "Length L (m)"}},
    // 2 and 3 orifice plates
    {{"Orifice diameter d (m)", "Duct diameter D (m)", "Plate thickness t (m)"}},
    {{"Duct diameter D (m)", "Orifice diameter d (m)", "Plate thickness t (m)"}},
    // 4 and 5 extended-tube ends: which diameter is the pipe and which the chamber
    {{"Pipe diameter d (m)", "Chamber diameter D (m)", "Side-cavity length (m)", "Pipe wall thickness (m)"}},
    {{"Chamber diameter D (m)", "Pipe diameter d (m)", "Side-cavity length (m)", "Pipe wall thickness (m)"}},
    // 6 quarter-wave tube
    {{"Main duct diameter D (m)", "Tube diameter d (m)", "Tube length L (m)", "Smallest boundary layer (m)",
      "Hole diameter (m)", "Hole spacing (m)", "Hole pattern (1 square)", "Facing thickness (m)",
      "Flow resistivity (Pa.s/m2)"}},
    // 7 Helmholtz resonator
    {{"Main duct diameter D (m)", "Neck diameter d (m)", "Neck length (m)", "Cavity diameter (m)",
      "Cavity volume (m3)", "Hole diameter (m)", "Hole spacing (m)", "Hole pattern (1 square)", "Facing thickness (m)",
      "Flow resistivity (Pa.s/m2)"}},
    // 8 and 9 tuned extended-tube chamber
    {{"Pipe diameter d (m)", "Chamber length L (m)", "Chamber diameter D (m)", "Pipe wall thickness (m)",
      "Inlet offset a (m)", "Outlet offset b (m)"}},
    {{"Pipe diameter d (m)", "Chamber length L (m)", "Chamber diameter D (m)", "Pipe wall thickness (m)",
      "Inlet offset a (m)", "Outlet offset b (m)"}},
    // 10 concentric-tube resonator
    {{"Shell diameter D (m)", "Shell length L (m)", "Tube diameter d (m)", "Hole diameter (m)", "Hole pitch (m)",
      "Hole pattern (1 square)", "Tube wall thickness (m)", "Added upstream length (m)",
      "Added downstream length (m)"}},
    // 11 and 12 cross-flow elements
    {{"Shell diameter D (m)", "Shell length L (m)", "Perforated length (m)", "Downstream solid length (m)",
      "Tube diameter d (m)", "Hole diameter (m)", "Hole pitch (m)", "Hole pattern (1 square)",
      "Tube wall thickness (m)"}},
    {{"Shell diameter D (m)", "Shell length L (m)", "Perforated length (m)", "Downstream solid length (m)",
      "Tube diameter d (m)", "Hole diameter (m)", "Hole pitch (m)", "Hole pattern (1 square)",
      "Tube wall thickness (m)"}},
    // 13 and 14 three-duct elements
    {{"Chamber diameter D (m)", "Chamber length L (m)", "Inlet pipe diameter (m)", "Inlet-side end length (m)",
      "Outlet-side end length (m)", "Outlet pipe diameter (m)", "Hole diameter (m)", "Hole pitch (m)",
      "Hole pattern (1 square)", "Pipe wall thickness (m)"}},
    {{"Chamber diameter D (m)", "Chamber length L (m)", "Inlet pipe diameter (m)", "Inlet-side end length (m)",
      "Outlet-side end length (m)", "Outlet pipe diameter (m)", "Hole diameter (m)", "Hole pitch (m)",
      "Hole pattern (1 square)", "Pipe wall thickness (m)"}},
    // 15 concentric-tube resonator with two tube diameters
    {{"Shell diameter D (m)", "Shell length L (m)", "Inlet tube diameter (m)", "Outlet tube diameter (m)",
      "Hole diameter (m)", "Hole pitch (m)", "Hole pattern (1 square)", "Tube wall thickness (m)",
      "Upstream solid length (m)", "Downstream solid length (m)"}},
};

}  // namespace

std::string param_label(int type, int j) {
    // The solver reads parameters 1 to 3 of every type as the element's gas.
    if (j == 1) return "Density (kg/m3)";
    if (j == 2) return "Sound speed (m/s)";
    if (j == 3) return "Dynamic viscosity (Pa.s)";
    // The bound by param_count is what keeps type 16 away from kLabels: its count is 3, so no j
    // from 4 up passes.
    if (j >= 4 && j <= kMaxParams && type >= 1 && type <= kTypes && j <= param_count(type)) {
        // For type 4 and j = 6 this reads entry 2, the side-cavity length.
        const char* s = kLabels[type].p[j - 4];
        if (s) return s;
    }
    return "Parameter " + std::to_string(j) + " (not used)";
}

// ---- reading numbers ------------------------------------------------------------------------

namespace {

// The lines of a text, without line ends; blank lines are dropped, each kept line keeps its number.
struct Line {
    int number;
    // Views into the text given to split_lines, not copies; that text must outlive the Line.
    std::vector<std::string_view> tokens;
};

// Spaces, tabs and carriage returns all separate tokens, so files with Windows line ends read the
// same as others and trailing tabs add nothing.
std::vector<Line> split_lines(std::string_view text) {
    std::vector<Line> out;
    int number = 0;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line end runs to the end of the text; pos then passes the size and
        // the loop stops.
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        Line l{number, {}};
        size_t i = 0;
        while (i < line.size()) {
            while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
            size_t j = i;
            while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') ++j;
            if (j > i) l.tokens.push_back(line.substr(i, j - i));
            i = j;
        }
        if (!l.tokens.empty()) out.push_back(std::move(l));
    }
    return out;
}

// Accepts a token only if strtod uses all of it, so "1.5x" fails. "nan", "inf" and overflowing
// numbers do pass, and the callers decide what to do with them.
bool to_double(std::string_view t, double& v) {
    // The limit of 64 leaves room in buf for the terminator that strtod needs and a view does not
    // have.
    if (t.empty() || t.size() > 64) return false;
    char buf[72];
    t.copy(buf, t.size());
    buf[t.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    v = std::strtod(buf, &end);
    return end == buf + t.size();
}

// Takes decimal whole numbers only: "200.0" fails because strtol stops at the point.
bool to_int(std::string_view t, int& v) {
    if (t.empty() || t.size() > 12) return false;
    char buf[16];
    t.copy(buf, t.size());
    buf[t.size()] = '\0';
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(buf, &end, 10);
    // Where long is wider than int the comparisons catch a value that is too large; where they are
    // the same size only ERANGE shows it.
    if (end != buf + t.size() || errno == ERANGE || x < std::numeric_limits<int>::min() ||
        x > std::numeric_limits<int>::max())
        return false;
    v = static_cast<int>(x);
    return true;
}

std::string where(const Line& l) { return "line " + std::to_string(l.number); }

std::string quoted(std::string_view t) {
    std::string s(t.substr(0, 24));
    return "\"" + s + (t.size() > 24 ? "...\"" : "\"");
}

// Reads tokens of one line in order, with the reason of the first failure.
class Fields {
  public:
    // Keeps references to the line and the error text, so both must outlive the reader.
    Fields(const Line& l, std::string& error) : l_(l), error_(error) {}
    // The position moves on only after a successful read, so a failure message can quote the token
    // that caused it.
    bool real(double& v, const char* what) {
        if (!next(what)) return false;
        if (!to_double(l_.tokens[i_], v)) return fail(std::string(what) + " is not a number: " + quoted(l_.tokens[i_]));
        ++i_;
        return true;
    }
    // A value that must be a finite number.
    bool finite(float& v, const char* what) {
        double d = 0;
        if (!real(d, what)) return false;
        // Tested as a double before narrowing: 1e39 is a valid double but lies beyond the float
        // range, and converting it would be undefined.
        if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max())
            return fail(std::string(what) + " is not a finite number");
        v = static_cast<float>(d);
        return true;
    }
    // On a range failure v already holds the rejected value, so callers read into objects they
    // drop on failure.
    bool integer(int& v, const char* what, int lo, int hi) {
        if (!next(what)) return false;
        if (!to_int(l_.tokens[i_], v))
            return fail(std::string(what) + " is not a whole number: " + quoted(l_.tokens[i_]));
        ++i_;
        if (v < lo || v > hi)
            return fail(std::string(what) + " " + std::to_string(v) + " is outside " + std::to_string(lo) + " to " +
                        std::to_string(hi));
        return true;
    }
    // Not a plain query: leftover tokens record an error, so it belongs last in a chain of reads.
    bool at_end() {
        if (i_ == l_.tokens.size()) return true;
        return fail("more values than expected");
    }
    // Returns false so that a caller can report and leave in one statement. The chains of reads
    // stop at the first false, which keeps a later message from replacing the first.
    bool fail(const std::string& what) {
        error_ = where(l_) + ": " + what;
        return false;
    }

  private:
    bool next(const char* what) {
        if (i_ < l_.tokens.size()) return true;
        return fail(std::string("the line ends before ") + what);
    }
    const Line& l_;
    std::string& error_;
    size_t i_ = 0;
};

}  // namespace

float result_value(double v) {
    if (!std::isfinite(v) || std::fabs(v) >= 0.999e10) return std::numeric_limits<float>::quiet_NaN();
    return static_cast<float>(v);
}

// ---- "transfermat.inp" ----------------------------------------------------------------------

namespace {

// With table_count the written count is read and checked but then replaced by the table's, and
// tokens after the last parameter are ignored. Without it the line's own count rules and must
// match the number of values exactly.
bool element_fields(const Line& l, bool table_count, ElementRow& e, std::string& error) {
    ElementRow r;
    Fields in(l, error);
    // The type is bounded before its count is looked up.
    if (!in.integer(r.type, "the element type", 1, kTypes) ||
        !in.integer(r.count, "the parameter count", 0, kMaxParams))
        return false;
    // For a line starting "1 9", five parameters are read and not nine.
    if (table_count) r.count = param_count(r.type);
    for (int j = 0; j < r.count; ++j)
        if (!in.finite(r.p[j], "a parameter")) return false;
    if (!table_count && !in.at_end()) return false;
    e = r;
    return true;
}

}  // namespace

// The header prints h.n_elements and not the size of f.elements. The two must agree, or
// parse_input will refuse the text.
std::string format_input(const InputFile& f) {
    const InputHeader& h = f.h;
    std::string s;
    char buf[512];
    // The source impedance is written with %e because %f keeps six decimals: 0.0000004 would come
    // out as zero.
    std::snprintf(buf, sizeof buf, "%d\t%f\t%f\t%f\t%f\t%f\t%f\t%e\t%e\t%f\t%f\t%d\t%d\n", h.n_elements, h.rho, h.c,
                  h.mach, h.d_inlet, h.d_tail, h.l_ref, h.zs_re, h.zs_im, h.n_points, h.f_single, h.anechoic_source,
                  h.anechoic_outlet);
    s += buf;
    for (const ElementRow& e : f.elements) {
        // The count comes from the table and not from e.count, so the line holds what its type
        // requires. An unknown type gives a count of 0 and no parameters.
        int n = param_count(e.type);
        std::snprintf(buf, sizeof buf, "%d\t%d\t", e.type, n);
        s += buf;
        for (int j = 0; j < n && j < kMaxParams; ++j) {
            std::snprintf(buf, sizeof buf, "%f\t", e.p[j]);
            s += buf;
        }
        s += "\n";
    }
    return s;
}

bool parse_input(std::string_view text, InputFile& f, std::string& error) {
    std::vector<Line> lines = split_lines(text);
    if (lines.empty()) {
        error = "the file is empty";
        return false;
    }
    InputFile r;
    InputHeader& h = r.h;
    {
        Fields in(lines[0], error);
        // The number of points is read as a real number because format_input writes it with %f:
        // "200.000000" would fail as a whole number.
        float points = 0;
        if (!in.integer(h.n_elements, "the number of elements", 1, kMaxElements) ||
            !in.finite(h.rho, "the density") || !in.finite(h.c, "the sound speed") ||
            !in.finite(h.mach, "the Mach number") || !in.finite(h.d_inlet, "the inlet-pipe diameter") ||
            !in.finite(h.d_tail, "the tail-pipe diameter") || !in.finite(h.l_ref, "the reference length") ||
            !in.finite(h.zs_re, "the source resistance") || !in.finite(h.zs_im, "the source reactance") ||
            !in.finite(points, "the number of points") || !in.finite(h.f_single, "the single frequency") ||
            !in.integer(h.anechoic_source, "the anechoic-source flag", std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()) ||
            !in.integer(h.anechoic_outlet, "the anechoic-outlet flag", std::numeric_limits<int>::min(),
                        std::numeric_limits<int>::max()) ||
            !in.at_end())
            return false;
        // Fractions are cut off, so 200.7 counts as 200. NaN cannot reach the range test below,
        // since finite has already refused it.
        float n = std::trunc(points);
        if (n < 1 || n > kMaxPoints)
            return in.fail("the number of points " + std::to_string(static_cast<double>(points)) + " is outside 1 to " +
                           std::to_string(kMaxPoints));
        h.n_points = n;
        // Any flag other than 1 is off, as the solver reads it.
        h.anechoic_source = h.anechoic_source == 1 ? 1 : 0;
        h.anechoic_outlet = h.anechoic_outlet == 1 ? 1 : 0;
    }
    if (static_cast<int>(lines.size()) - 1 < h.n_elements) {
        error = "the file holds " + std::to_string(lines.size() - 1) + " element lines of the " +
                std::to_string(h.n_elements) + " announced";
        return false;
    }
    if (static_cast<int>(lines.size()) - 1 > h.n_elements) {
        error = where(lines[h.n_elements + 1]) + ": more element lines than the " + std::to_string(h.n_elements) +
                " announced";
        return false;
    }
    r.elements.resize(h.n_elements);
    for (int i = 0; i < h.n_elements; ++i)
        if (!element_fields(lines[i + 1], false, r.elements[i], error)) return false;
    f = std::move(r);
    return true;
}

bool parse_element_line(std::string_view line, bool table_count, ElementRow& e, std::string& error) {
    std::vector<Line> lines = split_lines(line);
    // Blank lines do not count, so a line copied with its line end is accepted; two lines with
    // content are not.
    if (lines.size() != 1) {
        error = lines.empty() ? "the element line is empty" : "the element line holds a line break";
        return false;
    }
    return element_fields(lines[0], table_count, e, error);
}

// ---- result files ------------------------------------------------------------------------------

bool parse_out(std::string_view text, int n_points, int n_elements, OutResult& r, std::string& error) {
    // Checked first because both sizes set how many lines are expected and how large the result
    // vectors become.
    if (n_points < 1 || n_points > kMaxPoints || n_elements < 1 || n_elements > kMaxElements) {
        error = "the model has no valid size";
        return false;
    }
    std::vector<Line> lines = split_lines(text);
    if (lines.empty()) {
        error = "the file is empty";
        return false;
    }
    OutResult o;
    int n_len = 0;
    {
        Fields in(lines[0], error);
        double f_limit = 0, t = 0;
        if (!in.real(f_limit, "the frequency limit") ||
            !in.integer(n_len, "the number of length lines", 0, n_elements) ||
            !in.integer(o.points_flag, "the points flag", 0, 1) ||
            !in.integer(o.elements_flag, "the elements flag", 0, 1) || !in.real(t, "the round-trip time") ||
            !in.at_end())
            return false;
        o.f_limit = result_value(f_limit);
        o.t_round_trip = result_value(t);
    }
    // Header, length lines, and one more frequency line than there are points, because the first
    // of these is stored apart. With 2 length lines and 100 points the file has 104 lines.
    const size_t expected = 1 + static_cast<size_t>(n_len) + static_cast<size_t>(n_points) + 1;
    if (lines.size() < expected) {
        error = "the file ends after " + std::to_string(lines.size()) + " of its " + std::to_string(expected) + " lines";
        return false;
    }
    if (lines.size() > expected) {
        error = where(lines[expected]) + ": more lines than the " + std::to_string(expected) + " expected";
        return false;
    }
    o.lengths.resize(n_len);
    for (int i = 0; i < n_len; ++i) {
        Fields in(lines[1 + i], error);
        LengthRow& l = o.lengths[i];
        // Read with real and not finite, so that an infinite or NaN length becomes an empty result
        // instead of failing the whole file.
        double a = 0, b = 0, c = 0;
        if (!in.integer(l.element, "the element number", 1, n_elements) || !in.real(a, "La") ||
            !in.real(b, "Lb") || !in.real(c, "Lc") || !in.at_end())
            return false;
        l.la = result_value(a);
        l.lb = result_value(b);
        l.lc = result_value(c);
    }
    o.freq.resize(n_points);
    o.tl.resize(n_points);
    o.il.resize(n_points);
    // Row 0 goes to f1, tl1 and il1, and row k to index k - 1 of the vectors. With 2 length lines
    // row 0 is lines[3].
    for (int k = 0; k <= n_points; ++k) {
        const Line& line = lines[1 + n_len + k];
        Fields in(line, error);
        // The phase value ft must be a number for the line to be valid, but it is not stored.
        double f = 0, ft = 0, tl = 0, il = 0;
        if (!in.real(f, "the frequency") || !in.real(ft, "the phase value") || !in.real(tl, "the TL") ||
            !in.real(il, "the IL") || !in.at_end())
            return false;
        // An unusable TL or IL leaves a gap, but a point without a frequency has no place on the
        // axis, so it fails the file.
        if (!std::isfinite(f) || std::fabs(f) >= 0.999e10) return in.fail("the frequency is not a number");
        if (k == 0) {
            o.f1 = static_cast<float>(f);
            o.tl1 = result_value(tl);
            o.il1 = result_value(il);
        } else {
            o.freq[k - 1] = static_cast<float>(f);
            o.tl[k - 1] = result_value(tl);
            o.il[k - 1] = result_value(il);
        }
    }
    r = std::move(o);
    return true;
}

// The file must hold exactly the given number of non-blank lines. An unusable band value is kept
// as NaN, so centre and value stay the same length and share an index.
bool parse_bands(std::string_view text, int rows, BandRows& b, std::string& error) {
    std::vector<Line> lines = split_lines(text);
    if (static_cast<int>(lines.size()) < rows) {
        error = lines.empty() ? "the file is empty"
                              : "the file ends after " + std::to_string(lines.size()) + " of its " +
                                    std::to_string(rows) + " lines";
        return false;
    }
    if (static_cast<int>(lines.size()) > rows) {
        error = where(lines[rows]) + ": more lines than the " + std::to_string(rows) + " expected";
        return false;
    }
    BandRows out;
    for (int i = 0; i < rows; ++i) {
        Fields in(lines[i], error);
        double c = 0, v = 0;
        if (!in.real(c, "the band centre") || !in.real(v, "the band value") || !in.at_end()) return false;
        if (!std::isfinite(c) || std::fabs(c) >= 0.999e10) return in.fail("the band centre is not a number");
        out.centre.push_back(static_cast<float>(c));
        out.value.push_back(result_value(v));
    }
    b = std::move(out);
    return true;
}

// ---- narrow-band plot ---------------------------------------------------------------------------

PlotRange plot_range(const float* freq, int n, float f_s, int requested) {
    // Expects frequencies in rising order. The start is the lower end of the interval that holds
    // f_s, or point 0 if f_s lies below them all.
    PlotRange r;
    if (n <= 0) return r;
    int k = 0;
    if (n >= 2) {
        // At or beyond the last frequency no interval matches in the loop below, so the start is
        // set to the last interval.
        if (f_s >= freq[n - 1])
            k = n - 2;
        for (int i = 1; i < n; ++i)
            if (freq[i - 1] <= f_s && f_s < freq[i]) {
                k = i - 1;
                break;
            }
    }
    r.start = k;
    // Divides by n and not by the n - 1 intervals, so the step is a little below the real spacing.
    const double step = (static_cast<double>(freq[n - 1]) - freq[0]) / n;
    double m = n - k;
    // For 10, 20 ... 100 Hz and f_s = 35 the start is index 2, at 30 Hz, and the step is 90 / 10 =
    // 9. Then 70 / 9 is cut to 7 points, 30 to 90 Hz.
    if (step > 0) m = std::trunc(std::trunc(static_cast<double>(freq[n - 1]) - freq[k]) / step);
    // At least the interval the start lies in, and never beyond the last point.
    if (!(m >= 2)) m = 2;
    // Must follow the raise to 2: with a single point it brings the count back to 1 and keeps the
    // range inside the array.
    if (m > n - k) m = n - k;
    r.most = static_cast<int>(m);
    r.count = requested < 1 ? 1 : (requested > r.most ? r.most : requested);
    return r;
}

// ---- gas constants -----------------------------------------------------------------------------

bool gas_constants(const GasIn& in, GasOut& out, std::string& error) {
    constexpr double R = 8.314;
    // 273, not 273.15: the temperature of the gas calculators throughout the program.
    const double tk = static_cast<double>(in.temp_c) + 273.0;
    // The negated comparisons here and below refuse NaN along with values out of range. Nothing is
    // written to out until all of them have passed.
    if (!(in.molar_mass > 0)) {
        error = "The molar mass must be greater than 0 kg/mol";
        return false;
    }
    if (!(tk > 0)) {
        error = "The temperature must be above -273 degrees C";
        return false;
    }
    if (!(in.gamma > 0)) {
        error = "The ratio of specific heats must be greater than 0";
        return false;
    }
    // The sums with the Sutherland constant are a factor and the divisor of the viscosity, so both
    // must be positive.
    if (!(in.t0 > 0) || !(in.t0 + in.sutherland > 0) || !(tk + in.sutherland > 0)) {
        error = "The reference temperature and the Sutherland constant give no viscosity";
        return false;
    }
    if (!(in.pressure >= 0)) {
        error = "The static pressure cannot be negative";
        return false;
    }
    // With gamma 1.4, 20 degrees C and 0.029 kg/mol this is the square root of 1.4 x 8.314 x 293 /
    // 0.029, about 342.9 m/s.
    out.c = static_cast<float>(std::sqrt(in.gamma * R * tk / in.molar_mass));
    // The pressure enters in pascals, unlike in gas_speed, which takes kPa. A pressure of 0 is
    // allowed and gives a density of 0.
    out.rho = static_cast<float>(in.pressure * in.molar_mass / (R * tk));
    // Sutherland's law: at the reference temperature both ratios are 1 and the result is mu0.
    out.mu = static_cast<float>(in.mu0 * std::pow(tk / in.t0, 1.5) * (in.t0 + in.sutherland) / (tk + in.sutherland));
    return true;
}

// ---- one-third-octave table ------------------------------------------------------------------------

std::string format_third_table(const float* centre, const float* il, const float* tl) {
    std::string s = "1/3 Octave Center frequency (Hz)\tIL(dB)\tTL(dB)\n";
    char buf[96];
    auto cell = [&](float v) {
        // An empty cell keeps its tab, so the columns stay aligned when the table is pasted.
        if (std::isnan(v)) return std::string();
        std::snprintf(buf, sizeof buf, "%5.1f", v);
        return std::string(buf);
    };
    // Each of the three arrays must hold kThirds values.
    for (int b = 0; b < kThirds; ++b) s += cell(centre[b]) + "\t" + cell(il[b]) + "\t" + cell(tl[b]) + "\n";
    return s;
}

}  // namespace reactive::fourpole
