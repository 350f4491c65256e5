// Reads the model, runs the two frequency passes and writes the result files.
#include <algorithm>
#include <atomic>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <limits>
#include <sstream>
#include <thread>

#include "transfermat.h"

namespace transfermat {

// The order is tied to the contents array in run_program, which writes string i into file i; a
// name moved here must move there too.
const std::array<const char *, 5> kResultFiles = {"transfermat.out", "TL_third.txt", "IL_third.txt",
                                                  "TL_oct.txt", "IL_oct.txt"};
const char *const kInputFile = "transfermat.inp";

namespace {

constexpr cplx I{0.0, 1.0};

// Band b runs from edge b up to, but not including, edge b + 1. Three bands in a row make one
// octave: the thirds at 12.5, 16 and 20 Hz form the octave at 16 Hz.
constexpr std::array<double, kBands + 1> kBandEdges = {
    11.2, 14.1, 17.8, 22.4, 28.2, 35.5, 44.7, 56.2, 70.8, 89.1, 112,  141,  178,  224,
    282,  355,  447,  562,  708,  891,  1122, 1413, 1778, 2239, 2818, 3548, 4467, 5623};
constexpr std::array<double, kBands> kThirdCentres = {
    12.5, 16,  20,  25,  31.5, 40,   50,   63,   80,   100,  125,  160,  200, 250,
    315,  400, 500, 630, 800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000};
constexpr std::array<double, kOctaves> kOctaveCentres = {16,  31.5, 63,   125, 250,
                                                         500, 1000, 2000, 4000};

// Turns infinities and NaN into kSentinel, so the printed columns and the band means only have to
// deal with finite numbers.
double finite_or_sentinel(double v) {
    return std::isfinite(v) ? v : kSentinel;
}

// Free-format reading: values separated by blanks, tabs or line breaks; a read
// starts on a new line, may run on over several lines, and skips the rest of its
// last line.
class FreeFormat {
  public:
    // Splits the whole text at once into one token list per line. The tokens are views into the
    // text, so the text must outlive the reader. Blank lines are kept as empty lists, which keeps
    // line_number true to the file.
    explicit FreeFormat(std::string_view text) {
        size_t start = 0;
        // The test is <= so that the piece after the last line break, even an empty one, becomes a
        // line. With no break left, end is the text size, start becomes size + 1 and the loop
        // ends.
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos)
                end = text.size();
            std::vector<std::string_view> tokens;
            std::string_view line = text.substr(start, end - start);
            size_t i = 0;
            while (i < line.size()) {
                while (i < line.size() && is_blank(line[i]))
                    ++i;
                size_t j = i;
                while (j < line.size() && !is_blank(line[j]))
                    ++j;
                if (j > i)
                    tokens.push_back(line.substr(i, j - i));
                i = j;
            }
            lines_.push_back(std::move(tokens));
            start = end + 1;
        }
    }

    // Drops what is left of the line the read ended on. The line only advances if a token was
    // taken from it; otherwise the reader already stands at the start of an unread line and
    // advancing would lose it.
    void end_read() {
        if (used_)
            ++line_;
        token_ = 0;
        used_ = false;
    }
    // Counts from 1 and is right for a token just returned, because next leaves line_ on that
    // token's line until it is called again.
    int line_number() const { return static_cast<int>(line_) + 1; }

    // Next token of the current read, or an empty view at the end of the file.
    std::string_view next() {
        // A read longer than its line passes through here into the following lines, and blank
        // lines are stepped over the same way.
        while (line_ < lines_.size()) {
            if (token_ < lines_[line_].size()) {
                used_ = true;
                return lines_[line_][token_++];
            }
            ++line_;
            token_ = 0;
            used_ = false;
        }
        return {};
    }

  private:
    // The carriage return counts as a blank, so files with CR LF line ends give the same tokens as
    // those with LF alone.
    static bool is_blank(char c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
    }
    std::vector<std::vector<std::string_view>> lines_;
    size_t line_ = 0, token_ = 0;
    bool used_ = false;
};

// Leaves v untouched on failure. The whole token must be used up, so "12a" and "3.0" are refused.
bool parse_int(std::string_view t, int &v) {
    // from_chars takes a leading minus but not a plus, so the plus is removed first.
    if (!t.empty() && t[0] == '+')
        t.remove_prefix(1);
    if (t.empty())
        return false;
    long long x = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), x);
    if (ec != std::errc() || p != t.data() + t.size())
        return false;
    // The range is symmetric: -2147483648 is refused although an int could hold it.
    if (x < -2147483647LL || x > 2147483647LL)
        return false;
    v = static_cast<int>(x);
    return true;
}

// Decimal or exponent form (E or D); nothing else, and nothing that is not finite.
bool parse_real(std::string_view t, double &v) {
    // A copy is needed because the exponent letter is rewritten in place and strtod wants a
    // terminated string. The scan below checks the form first, since strtod alone would also take
    // "inf", "nan" and hexadecimal.
    std::string s(t);
    size_t i = 0;
    auto digits = [&]() {
        size_t n = 0;
        while (i < s.size() && s[i] >= '0' && s[i] <= '9')
            ++i, ++n;
        return n;
    };
    if (i < s.size() && (s[i] == '+' || s[i] == '-'))
        ++i;
    size_t n = digits();
    if (i < s.size() && s[i] == '.') {
        ++i;
        n += digits();
    }
    // Digits on both sides of the point are counted together, so "5." and ".5" pass while "." and
    // "+" do not.
    if (n == 0)
        return false;
    if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
        // strtod does not know the D exponent, so "1.5D3" becomes "1.5e3" and reads as 1500.
        s[i] = 'e';
        ++i;
        if (i < s.size() && (s[i] == '+' || s[i] == '-'))
            ++i;
        if (digits() == 0)
            return false;
    }
    if (i != s.size())
        return false;
    v = std::strtod(s.c_str(), nullptr);
    // A well-formed value that overflows, such as 1e999, turns infinite in strtod and is refused
    // here; v has been overwritten by then.
    return std::isfinite(v);
}

std::string quoted(std::string_view t) {
    // Limits an error message to 40 characters of the bad token and shows control and non-ASCII
    // bytes as question marks.
    std::string s(t.substr(0, 40));
    for (char &c : s)
        if (static_cast<unsigned char>(c) < 32 || static_cast<unsigned char>(c) > 126)
            c = '?';
    return "\"" + s + "\"";
}

} // namespace

// Returns false with the reason in error; m may then be partly filled and should not be used. On
// success the elements are checked and the tables ends and same_as are built for the later steps.
bool parse_model(std::string_view text, Model &m, std::string &error) {
    m = Model{};
    FreeFormat in(text);
    // The result is false in every case, so callers can report and leave in one return statement.
    auto fail = [&](const std::string &what) {
        error = what;
        return false;
    };
    auto get_int = [&](int &v, const char *name) {
        std::string_view t = in.next();
        if (t.empty())
            return fail(std::string("end of file before ") + name);
        if (!parse_int(t, v))
            return fail(std::string(name) + " on line " + std::to_string(in.line_number()) +
                        " is not an integer: " + quoted(t));
        return true;
    };
    auto get_real = [&](double &v, const char *name) {
        std::string_view t = in.next();
        if (t.empty())
            return fail(std::string("end of file before ") + name);
        if (!parse_real(t, v))
            return fail(std::string(name) + " on line " + std::to_string(in.line_number()) +
                        " is not a number: " + quoted(t));
        return true;
    };

    Header &h = m.h;
    // The chain of || fixes the order of the 13 header values in the file and stops at the first
    // bad one. They form a single read, so they may be spread over several lines.
    if (!get_int(h.n_elements, "the number of elements") || !get_real(h.rho0, "the density") ||
        !get_real(h.c0, "the sound speed") || !get_real(h.mach0, "the Mach number") ||
        !get_real(h.d_inlet, "the inlet-pipe diameter") ||
        !get_real(h.d_tail, "the tail-pipe diameter") ||
        !get_real(h.l_ref, "the reference length") || !get_real(h.zs_re, "the source resistance") ||
        !get_real(h.zs_im, "the source reactance") ||
        !get_real(h.n_points, "the number of points") ||
        !get_real(h.f_single, "the single frequency") ||
        !get_int(h.anechoic_source, "the anechoic-source flag") ||
        !get_int(h.anechoic_outlet, "the anechoic-outlet flag"))
        return false;
    in.end_read();

    // Checked before the resize below, so a wild count is reported instead of being allocated.
    if (h.n_elements < 1 || h.n_elements > kMaxElements)
        return fail("the number of elements " + std::to_string(h.n_elements) + " is outside 1 to " +
                    std::to_string(kMaxElements));
    // The count is a real, truncated through single precision.
    const double points =
        std::fabs(h.n_points) < 1e6 ? std::trunc(static_cast<float>(h.n_points)) : -1.0;
    // The -1 stands for a magnitude of 1e6 or more, which is refused here. 1200.9 gives 1200
    // points, 1199.99999 rounds to 1200 in single precision, and -0.5 truncates to zero and is
    // accepted.
    if (points < 0.0 || points > kMaxPoints) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%g", h.n_points);
        return fail(std::string("the number of frequency points ") + buf + " is outside 0 to " +
                    std::to_string(kMaxPoints));
    }
    m.N = static_cast<int>(points);
    // A frequency below 1 Hz, zero and negative values included, is raised to 1 Hz.
    if (h.f_single < 1.0)
        h.f_single = 1.0;

    m.elements.resize(h.n_elements);
    for (int i = 0; i < h.n_elements; ++i) {
        Element &e = m.elements[i];
        const std::string name = "element " + std::to_string(i + 1);
        if (!get_int(e.type, (name + " type").c_str()))
            return false;
        if (!get_int(e.npar, (name + " parameter count").c_str()))
            return false;
        // Type and count are both checked before a parameter is read, as the count bounds the
        // index into e.p.
        if (e.type < 1 || e.type > 15)
            return fail(name + ": type " + std::to_string(e.type) + " is not one of 1 to 15");
        if (e.npar < 0 || e.npar > kMaxParams)
            return fail(name + ": parameter count " + std::to_string(e.npar) + " is outside 0 to " +
                        std::to_string(kMaxParams));
        // Parameters are numbered from 1, so p[1] is the first one in the file and p[0] is not
        // read. They may run over several lines.
        for (int j = 1; j <= e.npar; ++j)
            if (!get_real(e.p[j], (name + " parameter " + std::to_string(j)).c_str()))
                return false;
        in.end_read();
    }
    // A separate pass, so an error in the text of any element is reported before an impossible
    // geometry in an earlier one.
    for (int i = 0; i < h.n_elements; ++i) {
        const Element &e = m.elements[i];
        if (e.type != 8 && e.type != 9)
            continue;
        double value = 0;
        // The result is 0 when no length is negative; otherwise it picks the wording in kWhat, and
        // value holds the length for the message.
        const int which = ntype8_negative_length(m.ref(), e.p, value);
        if (which == 0)
            continue;
        static const char *const kWhat[] = {"", "La, the inlet pipe's reach into the chamber,",
                                            "Lb, the outlet pipe's reach into the chamber,",
                                            "Lc, the chamber between the two pipe ends,"};
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.4g m", value);
        return fail("element " + std::to_string(i + 1) + " (type " + std::to_string(e.type) +
                    "): " + kWhat[which] + " comes out at " + buf +
                    "; the chamber length is too short for the offsets");
    }
    // Comes last because it looks at each element's neighbours and compares elements with one
    // another, which needs the complete list.
    mark_end_corrected_ducts(m);
    return true;
}

// Fills m.ends and m.same_as from the elements and the header. Both go stale if either changes, so
// it has to run again after an edit. The ends come first because the comparison for same_as uses
// them.
void mark_end_corrected_ducts(Model &m) {
    const int n = static_cast<int>(m.elements.size());
    m.ends.assign(n, DuctEnds{});
    const Header &h = m.h;
    const double S_in = kPiDriver * h.d_inlet * h.d_inlet / 4.0;
    // Mach number in a section of diameter d, from the same mass flow as the inlet: density, sound
    // speed, Mach number and area multiply to a constant. With the same gas and half the inlet
    // diameter it is 4 times mach0.
    auto mach = [&](double d, const Element &e) {
        const double S = kPiDriver * d * d / 4.0;
        return (S_in / S) * h.mach0 * (h.c0 / e.p[2]) * (h.rho0 / e.p[1]);
    };
    // Only a type 1 element directly between a type 4 and a type 5 is marked. The first and last
    // elements lack a neighbour, so the loop leaves them out, and it does not run for fewer than
    // three elements.
    for (int i = 1; i + 1 < n; ++i) {
        const Element &up = m.elements[i - 1], &e = m.elements[i], &dn = m.elements[i + 1];
        if (up.type != 4 || e.type != 1 || dn.type != 5)
            continue;
        DuctEnds &d = m.ends[i];
        d.on = true;
        d.ratio_up = e.p[4] / up.p[4];
        d.ratio_dn = e.p[4] / dn.p[5];
        d.tw_up = up.p[7];
        d.tw_dn = dn.p[7];
        d.mach_up = mach(up.p[4], up);
        d.mach_dn = mach(dn.p[5], dn);
    }
    // same_as[i] is the index of the first element with the same matrix, or i itself. A chain A B
    // A A gives 0 1 0 0.
    m.same_as.assign(n, 0);
    // Bit for bit, so that a shared matrix is exactly the one the element would get.
    auto same = [](const double *a, const double *b, size_t count) {
        return std::memcmp(a, b, count * sizeof(double)) == 0;
    };
    auto same_ends = [&](const DuctEnds &a, const DuctEnds &b) {
        const double x[] = {a.ratio_up, a.ratio_dn, a.tw_up, a.tw_dn, a.mach_up, a.mach_dn};
        const double y[] = {b.ratio_up, b.ratio_dn, b.tw_up, b.tw_dn, b.mach_up, b.mach_dn};
        // The six numbers matter only when the ends are on; two unmarked elements count as equal
        // here without comparing them.
        return a.on == b.on && (!a.on || same(x, y, 6));
    };
    for (int i = 0; i < n; ++i) {
        m.same_as[i] = i;
        const Element &e = m.elements[i];
        for (int j = 0; j < i; ++j) {
            const Element &o = m.elements[j];
            // Only elements that stand for themselves are candidates, so an entry leads to its
            // matrix in one step and points to an earlier index. losses_at depends on both.
            if (m.same_as[j] == j && o.type == e.type && same(o.p.data(), e.p.data(), o.p.size()) &&
                same_ends(m.ends[j], m.ends[i])) {
                m.same_as[i] = j;
                break;
            }
        }
    }
}

// Gives the matrix of element i at frequency f. Types 1 to 9 return an empty Fault; types 10 to 15
// pass on the Fault of their routine, and the caller must test it before using T.
Fault element_matrix(const Model &m, int i, double f, Mat2 &T) {
    const Element &e = m.elements[i];
    const Ref r = m.ref();
    const Params &p = e.p;
    switch (e.type) {
    case 1:
        // Type 1 is the one case that needs its neighbours, through m.ends, so
        // mark_end_corrected_ducts must have run.
        T = ntype1(f, r, p[1], p[2], p[4], p[5], &m.ends[i]);
        return {};
    case 2:
        T = ntype2(f, r, p);
        return {};
    case 3:
        T = ntype3(f, r, p);
        return {};
    case 4:
        T = ntype4(f, r, p);
        return {};
    case 5:
        T = ntype5(f, r, p);
        return {};
    case 6:
        T = ntype6(f, r, p);
        return {};
    case 7:
        T = ntype7(f, r, p);
        return {};
    case 8:
    case 9:
        T = ntype8(f, r, p);
        return {};
    case 10:
        return ntype10(f, r, p, T);
    case 11:
        return ntype11(f, r, p, T);
    case 12:
        return ntype12(f, r, p, T);
    case 13:
        return ntype13(f, r, p, T);
    case 14:
        return ntype14(f, r, p, T);
    case 15:
        return ntype15(f, r, p, T);
    default:
        break;
    }
    // The reader admits types 1 to 15 only.
    const double nan = std::nan("");
    // NaN carries through the matrix product, and losses_at then reports the sentinel for both
    // losses.
    T = Mat2{nan, nan, nan, nan};
    return {};
}

// Widest diameter of an element, which sets its cut-on frequency in model_limits.
double element_width(const Element &e) {
    const Params &p = e.p;
    switch (e.type) {
    case 1:
        return p[4];
    case 2:
    case 3:
    case 4:
    case 5:
    case 6:
        return std::max(p[4], p[5]);
    case 7: // the duct, the neck and the cavity
        return std::max({p[4], p[5], p[7]});
    case 8:
    case 9: // the pipes and the chamber
        return std::max(p[4], p[6]);
    case 10:
    case 11:
    case 12:
    case 13:
    case 14:
    case 15: // the shell
        return p[4];
    default:
        // A NaN width fails the D > 0 test in cut_on, so it leaves the limit alone.
        return std::nan("");
    }
}

Limits model_limits(const Model &m) {
    Limits l;
    const int n = static_cast<int>(m.elements.size());
    // A plane wave is all that travels in a circular duct up to the cut-on of its first
    // higher mode, 1.8412 c / (pi D); the model holds below that of its widest section. The
    // inlet and tail pipes count too: the incident and transmitted powers are plane-wave powers
    // in them (the inlet with the reference gas, the tail pipe with the last element's).
    double flim = std::numeric_limits<double>::infinity(), trt = m.h.l_ref;
    auto cut_on = [&](double D, double c) {
        // With c = 343 m/s and D = 0.1 m the limit is 1.8412 * 343 / (pi * 0.1), about 2010 Hz. A
        // diameter or sound speed that is not positive is passed over.
        if (D > 0.0 && c > 0.0)
            flim = std::min(flim, kFirstCutOn * c / (kPiDriver * D));
    };
    cut_on(m.h.d_inlet, m.h.c0);
    if (n > 0)
        cut_on(m.h.d_tail, m.elements.back().p[2]);
    for (int i = 0; i < n; ++i) {
        const Params &p = m.elements[i].p;
        const int type = m.elements[i].type;
        const double c = p[2];
        double cand = std::nan("");
        auto chain = [&]() {
            // Adds lengths from this element and the two before it. With fewer than two before it,
            // cand stays NaN and the element offers no time.
            if (i >= 2)
                cand = 2.0 * (p[6] + m.elements[i - 1].p[5] + m.elements[i - 2].p[6]) / c;
        };
        switch (type) {
        case 1:
            if (i + 1 < n)
                cand = 2.0 * p[5] / c;
            break;
        case 5:
        case 12:
            chain();
            break;
        case 6:
            cand = 2.0 * p[6] / c;
            break;
        case 7:
            // p[8] divided by the area of a circle of diameter p[7] is the length of a cylinder of
            // that volume; it is added to p[6] before the two-way time is taken.
            cand = 2.0 * (p[6] + 4.0 * p[8] / (kPiDriver * p[7] * p[7])) / c;
            break;
        case 8:
        case 9:
        case 10:
        case 13:
        case 14:
        case 15:
            cand = 2.0 * p[5] / c;
            break;
        default:
            break;
        }
        cut_on(element_width(m.elements[i]), c);
        if (!std::isnan(cand))
            trt = std::min(trt, cand);
        // These types must match the cases in length_lines, because render prints this count on
        // the first line ahead of those lines.
        if (type == 8 || type == 9 || type == 10 || type == 15)
            ++l.n_length_lines;
    }
    // With no usable diameter the limit is still infinite and becomes the sentinel.
    l.f_limit = finite_or_sentinel(flim);
    l.t_round_trip = finite_or_sentinel(trt);
    l.points_flag = m.N > 10000 ? 1 : 0;
    l.elements_flag = m.h.n_elements > kMaxElements ? 1 : 0;
    return l;
}

// Returns one entry for each element of type 8, 9, 10 or 15, in chain order and numbered from 1;
// the others are skipped.
std::vector<LengthLine> length_lines(const Model &m) {
    std::vector<LengthLine> out;
    const Ref r = m.ref();
    for (size_t i = 0; i < m.elements.size(); ++i) {
        const Element &e = m.elements[i];
        std::array<double, 3> v;
        switch (e.type) {
        case 8:
            v = ntype8_lengths(r, e.p, false);
            break;
        case 9:
            v = ntype8_lengths(r, e.p, true);
            break;
        case 10:
            v = ntype10_lengths(r, e.p);
            break;
        case 15:
            v = ntype15_lengths(e.p);
            break;
        default:
            continue;
        }
        out.push_back({static_cast<int>(i) + 1, e.type, finite_or_sentinel(v[0]),
                       finite_or_sentinel(v[1]), finite_or_sentinel(v[2])});
    }
    return out;
}

// Multiplies the element matrices in chain order at one frequency, then closes the chain with the
// source and outlet impedances. The chain must have at least one element, since the last one
// supplies the tail-pipe gas; parse_model ensures this. It only reads the model, so several
// threads can call it at once.
Loss losses_at(const Model &m, double f) {
    Loss loss;
    Mat2 T;
    const size_t n = m.elements.size();
    bool share = false;
    // If same_as does not match the element count, sharing is left off and each matrix is
    // computed.
    if (m.same_as.size() == n)
        for (size_t i = 0; i < n && !share; ++i)
            share = m.same_as[i] != static_cast<int>(i);
    // One buffer per thread, kept between calls to save allocations. Old entries from another
    // frequency do no harm: same_as[i] is below i for a shared element, so its entry has been
    // rewritten in this call.
    thread_local std::vector<Mat2> done;
    if (share)
        done.resize(n);
    for (size_t i = 0; i < n; ++i) {
        Mat2 E;
        if (share && m.same_as[i] != static_cast<int>(i)) {
            E = done[m.same_as[i]];
        } else if (Fault fault = element_matrix(m, static_cast<int>(i), f, E)) {
            // A failed element ends the calculation for this frequency only; solve turns the
            // stored fault into a warning.
            loss.tl = loss.il = kSentinel;
            loss.fault = fault;
            loss.fault_element = static_cast<int>(i) + 1;
            return loss;
        }
        if (share)
            done[i] = E;
        // Matrix products do not commute, so each new element goes on the right. The first is
        // assigned because T holds no identity to start from.
        T = i == 0 ? E : T * E;
    }
    const Header &h = m.h;
    const Element &last = m.elements.back();
    const double ct = last.p[2], rhot = last.p[1];
    const double S_in = kPiDriver * h.d_inlet * h.d_inlet / 4.0;
    const double S_out = kPiDriver * h.d_tail * h.d_tail / 4.0;
    const double Mt = (S_in / S_out) * h.mach0 * (h.c0 / ct) * (h.rho0 / rhot);
    // Characteristic impedances for volume velocity, hence the division by the pipe area.
    const double Zt0 = rhot * ct / S_out, Zin0 = h.rho0 * h.c0 / S_in;

    // The chain's variables are the convective p + M Z u and u + M p / Z. A wave that runs one way
    // has p / u = Z in them as in the acoustic variables (both gain the factor 1 + M), so an end
    // that reflects nothing presents the characteristic impedance whatever the flow.
    cplx Zt;
    // Only the value 1 selects the anechoic outlet; any other integer gives the open pipe.
    if (h.anechoic_outlet == 1) {
        Zt = Zt0;
    } else {
        // Unflanged open tail pipe.
        const double kt = 2.0 * kPiDriver * f / ct, a = h.d_tail / 2.0, x = kt * a;
        // The two fits meet at x = 0.5, where both factors come to 0.5841. The constants are
        // rounded to single precision before use, so plain double literals would change the last
        // digits.
        const double delta = x <= 0.5
                                 ? a * (double(0.6133f) - double(0.1168f) * x * x) * (1.0 - Mt * Mt)
                                 : a * (double(0.6393f) - double(0.1104f) * x) * (1.0 - Mt * Mt);
        const double Rmod =
            1.0 + 0.01336 * x - 0.59079 * x * x + 0.33756 * x * x * x - 0.06432 * x * x * x * x;
        // As x goes to 0, R tends to -1 and Zr to 0, the pressure-release end of an open pipe at
        // low frequency.
        const cplx R = Rmod * std::exp(I * (kPiDriver - 2.0 * kt * delta));
        const cplx Zr = Zt0 * (1.0 + R) / (1.0 - R);
        const cplx Zp = Zr - 1.1 * Mt * Zt0;
        // Converts the acoustic impedance to the convective variables of the chain. Zp = Zt0 would
        // give Zt0 back, in line with the anechoic branch.
        Zt = (Zp + Mt * Zt0) / (1.0 + Mt * Zp / Zt0);
    }
    // An anechoic source takes the inlet pipe's own impedance, and the resistance and reactance
    // from the header are then ignored.
    const cplx Zs = h.anechoic_source == 1 ? cplx(Zin0) : cplx(h.zs_re, h.zs_im);

    // Straight reference pipe of the inlet's gas, area and flow.
    const double kr = 2.0 * kPiDriver * f / h.c0 / (1.0 - h.mach0 * h.mach0);
    const cplx e = std::exp(-I * (h.mach0 * kr * h.l_ref));
    const double cs = std::cos(kr * h.l_ref), sn = std::sin(kr * h.l_ref);
    const cplx A11 = e * cs, A22 = e * cs, A12 = I * e * sn * Zin0, A21 = I * e * sn / Zin0;

    // num and den are the same expression, once with the chain and once with the reference pipe. A
    // chain equal to that pipe gives a ratio of 1 and 0 dB; a zero den ends as the sentinel.
    const cplx num = T.t11 * Zt + T.t12 + Zs * T.t21 * Zt + Zs * T.t22;
    const cplx den = A11 * Zt + A12 + Zs * A21 * Zt + Zs * A22;
    loss.il = finite_or_sentinel(20.0 * std::log10(std::abs(num / den)));

    // Incident power in the inlet pipe over power transmitted into an anechoic tail pipe. The
    // chain relates the convective variables p + M Z u and u + M p / Z, in which a wave p+ of a
    // duct with flow M enters as p+ (1 + M): each power, |p+|^2 (1 + M)^2 / Z of its own duct,
    // is |p + Z u|^2 / 4Z of its own variables, and no further flow factor enters.
    const double mag = std::abs(T.t11 + T.t12 / Zt0 + Zin0 * T.t21 + (Zin0 / Zt0) * T.t22);
    // For an identity matrix and equal impedances mag is 2, so the argument is 4 / 4 and the loss
    // is 0 dB.
    loss.tl = finite_or_sentinel(10.0 * std::log10((Zt0 / Zin0) * mag * mag / 4.0));
    return loss;
}

// Averages the transmitted energy, not the decibels: 10 and 20 dB give the mean of 0.1 and 0.01,
// which is 0.055 or about 12.6 dB. The lowest loss therefore dominates. An empty band gives the
// sentinel.
double band_mean(const double *levels, int count) {
    if (count <= 0)
        return kSentinel;
    double sum = 0.0;
    for (int i = 0; i < count; ++i)
        sum += std::pow(10.0, -levels[i] / 10.0);
    return finite_or_sentinel(-10.0 * std::log10(sum / count));
}

// Runs both passes as one list of independent jobs, then sorts the results into bands and the
// narrow-band table. The thread count, where 0 means one per hardware thread, affects only the
// speed.
Results solve(const Model &m, unsigned threads) {
    Results res;
    res.limits = model_limits(m);
    res.lengths = length_lines(m);
    const int N = m.N;

    // Band pass: N points from 11.2 Hz, each a constant ratio above the last.
    std::vector<double> f1(N);
    // For N = 0 the ratio is infinite, but the loop that uses it does not run. Otherwise the last
    // point lies one ratio below 5623 Hz.
    const double ratio = std::pow(10.0, std::log10(5623.0 / 11.2) / N);
    for (int k = 0; k < N; ++k)
        f1[k] = k == 0 ? 11.2 : f1[k - 1] * ratio;
    // Narrow-band pass: f_single, then N points from 20 Hz in equal steps.
    res.freq.resize(N + 1);
    res.freq[0] = m.h.f_single;
    const double step = (5623.0 - 20.0) / N;
    // For N = 1000 the step is 5.603 Hz and the last point 5617.397 Hz, one step short of 5623.
    // Entry 0 keeps f_single, which need not be in rising order with the rest.
    for (int k = 1; k <= N; ++k)
        res.freq[k] = k == 1 ? 20.0 : res.freq[k - 1] + step;

    // Jobs 0 to N - 1 are the band pass and N to 2N the narrow-band pass, so job N is f_single.
    // The code below relies on this layout.
    const int jobs = N + N + 1;
    std::vector<Loss> loss(jobs);
    auto freq_of = [&](int j) { return j < N ? f1[j] : res.freq[j - N]; };
    // hardware_concurrency may return 0 when the number is not known, hence the floor of one.
    if (threads == 0)
        threads = std::max(1u, std::thread::hardware_concurrency());
    // A thread pays only for enough work; a perforated element costs some fifty plain ones.
    size_t weight = 0;
    for (const Element &e : m.elements)
        weight += e.type >= 10 ? 50 : 1;
    const size_t work = static_cast<size_t>(jobs) * weight;
    // For 1000 points and ten plain elements, work is 2001 * 10 = 20010, which allows two threads;
    // smaller runs stay on the calling thread.
    threads = static_cast<unsigned>(std::min<size_t>(threads, 1 + work / 20000));
    constexpr int kChunk = 32;
    std::atomic<int> next{0};
    auto worker = [&]() {
        for (;;) {
            // Each call claims a block of 32 jobs that no other thread gets, so the workers write
            // to separate entries of loss and need no lock.
            const int start = next.fetch_add(kChunk);
            if (start >= jobs)
                return;
            const int end = std::min(jobs, start + kChunk);
            for (int j = start; j < end; ++j)
                loss[j] = losses_at(m, freq_of(j));
        }
    };
    std::vector<std::thread> pool;
    // Starts at 1 because the calling thread does its share through the direct call to worker.
    for (unsigned t = 1; t < threads; ++t)
        pool.emplace_back(worker);
    worker();
    // The joins must come before loss is read below; they also keep the locals that worker refers
    // to alive while it runs.
    for (auto &t : pool)
        t.join();

    // Warnings are gathered after the threads finish and in job order, so their order does not
    // vary with the scheduling.
    for (int j = 0; j < jobs; ++j) {
        if (!loss[j].fault)
            continue;
        char buf[200];
        std::snprintf(buf, sizeof buf,
                      "transfermat: %s failed (info %d) in element %d at %.4g Hz; the losses there "
                      "are set to 1e10",
                      loss[j].fault.routine, loss[j].fault.info, loss[j].fault_element, freq_of(j));
        res.warnings.emplace_back(buf);
    }

    std::array<std::vector<double>, kBands> tl_band, il_band;
    for (int j = 0; j < N; ++j) {
        const double f = f1[j];
        // upper_bound finds the first edge above f, so a point on an edge belongs to the band
        // above: 11.2 goes to band 0 and 14.1 to band 1. Points outside the edges are dropped.
        const auto it = std::upper_bound(kBandEdges.begin(), kBandEdges.end(), f);
        if (it == kBandEdges.begin() || it == kBandEdges.end())
            continue;
        const size_t b = static_cast<size_t>(it - kBandEdges.begin()) - 1;
        tl_band[b].push_back(loss[j].tl);
        il_band[b].push_back(loss[j].il);
    }
    for (int b = 0; b < kBands; ++b) {
        res.tl_third[b] = band_mean(tl_band[b].data(), static_cast<int>(tl_band[b].size()));
        res.il_third[b] = band_mean(il_band[b].data(), static_cast<int>(il_band[b].size()));
    }
    // The three thirds count equally, however many points each holds. This needs kBands to be
    // three times kOctaves.
    for (int o = 0; o < kOctaves; ++o) {
        res.tl_oct[o] = band_mean(&res.tl_third[3 * o], 3);
        res.il_oct[o] = band_mean(&res.il_third[3 * o], 3);
    }

    res.tl.resize(N + 1);
    res.il.resize(N + 1);
    for (int k = 0; k <= N; ++k) {
        res.tl[k] = loss[N + k].tl;
        res.il[k] = loss[N + k].il;
    }
    return res;
}

// Writes v with d digits after a leading "0.", right-justified in w. For d = 4, 1234 becomes
// 0.1234E+04.
std::string format_e(double v, int w, int d) {
    v = finite_or_sentinel(v);
    // These zeros are the digits printed for v = 0, which skips the block below; a negative zero
    // therefore prints without a sign.
    std::string mant(d, '0');
    int exp10 = 0;
    bool neg = false;
    if (v != 0.0) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.*e", d - 1, v); // "-d.ddde+XX"
        const char *s = buf;
        if (*s == '-')
            neg = true, ++s;
        std::string digits;
        for (; *s && *s != 'e'; ++s)
            if (*s != '.')
                digits += *s;
        // printf puts one digit before the point and this format none, so the exponent goes up by
        // one. s stands on the 'e' here.
        exp10 = std::atoi(s + 1) + 1;
        mant = digits;
    }
    char e[16];
    std::snprintf(e, sizeof e, "E%c%02d", exp10 < 0 ? '-' : '+', std::abs(exp10));
    std::string s = std::string(neg ? "-" : "") + "0." + mant + e;
    // A text wider than w is kept whole, so a column can grow but digits are not lost.
    if (static_cast<int>(s.size()) < w)
        s.insert(0, w - s.size(), ' ');
    return s;
}

namespace {

// An integer right-justified in `w`, always with a blank before it.
std::string format_i(int v, int w) {
    // In width 3, 42 becomes " 42" while 123 becomes " 123", one character over the width, so that
    // it does not run into the column before it.
    std::string s = std::to_string(v);
    if (static_cast<int>(s.size()) < w)
        s.insert(0, w - s.size(), ' ');
    else
        s.insert(0, 1, ' ');
    return s;
}

} // namespace

// Builds the five texts in memory and touches no file, so run_program has the full content before
// it opens the first one.
OutputFiles render(const Results &r) {
    OutputFiles o;
    const Limits &l = r.limits;
    o.out = format_e(l.f_limit, 13, 4) + format_i(l.n_length_lines, 3) +
            format_i(l.points_flag, 3) + format_i(l.elements_flag, 3) +
            format_e(l.t_round_trip, 13, 4) + "\n";
    for (const LengthLine &line : r.lengths) {
        // Type 8 lines carry seven digits in wider columns; the other types use the four digits of
        // the rest of the file.
        const int w = line.type == 8 ? 16 : 13, d = line.type == 8 ? 7 : 4;
        o.out += format_i(line.element, 5) + format_e(line.la, w, d) + format_e(line.lb, w, d) +
                 format_e(line.lc, w, d) + "\n";
    }
    const double trt = l.t_round_trip;
    // The second column is the frequency times the round-trip time, a dimensionless frequency.
    for (size_t k = 0; k < r.freq.size(); ++k)
        o.out += format_e(r.freq[k], 13, 4) + format_e(r.freq[k] * trt, 13, 4) +
                 format_e(r.tl[k], 13, 4) + format_e(r.il[k], 13, 4) + "\n";
    for (int b = 0; b < kBands; ++b) {
        o.tl_third += format_e(kThirdCentres[b], 12, 4) + format_e(r.tl_third[b], 12, 4) + "\n";
        o.il_third += format_e(kThirdCentres[b], 12, 4) + format_e(r.il_third[b], 12, 4) + "\n";
    }
    for (int b = 0; b < kOctaves; ++b) {
        o.tl_oct += format_e(kOctaveCentres[b], 12, 4) + format_e(r.tl_oct[b], 12, 4) + "\n";
        o.il_oct += format_e(kOctaveCentres[b], 12, 4) + format_e(r.il_oct[b], 12, 4) + "\n";
    }
    return o;
}

// Returns 0 when all five files are written and 1 otherwise, with the reason on stderr. Element
// faults are only warnings and do not change the result.
int run_program() {
    // A failed run must not leave the previous run's results behind.
    for (const char *name : kResultFiles)
        std::remove(name);

    std::ifstream in(kInputFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "transfermat: cannot open \"%s\" in the working directory\n",
                     kInputFile);
        return 1;
    }
    std::ostringstream text;
    // An empty input leaves text empty, and parse_model then reports the end of file before the
    // number of elements.
    text << in.rdbuf();
    if (in.bad()) {
        std::fprintf(stderr, "transfermat: cannot read \"%s\"\n", kInputFile);
        return 1;
    }
    Model model;
    std::string error;
    if (!parse_model(text.str(), model, error)) {
        std::fprintf(stderr, "transfermat: \"%s\": %s\n", kInputFile, error.c_str());
        return 1;
    }

    const Results res = solve(model);
    for (const std::string &w : res.warnings)
        std::fprintf(stderr, "%s\n", w.c_str());
    const OutputFiles files = render(res);
    const std::array<const std::string *, 5> contents = {
        &files.out, &files.tl_third, &files.il_third, &files.tl_oct, &files.il_oct};
    for (size_t i = 0; i < kResultFiles.size(); ++i) {
        std::ofstream out(kResultFiles[i], std::ios::binary | std::ios::trunc);
        out << *contents[i];
        // Closing flushes the buffer, so the test below also catches a write that fails only at
        // that point, such as on a full disk.
        out.close();
        if (!out) {
            std::fprintf(stderr, "transfermat: cannot write \"%s\"\n", kResultFiles[i]);
            // Removes the files already written as well, so a failed run does not leave an
            // incomplete set.
            for (const char *name : kResultFiles)
                std::remove(name);
            return 1;
        }
    }
    return 0;
}

} // namespace transfermat
