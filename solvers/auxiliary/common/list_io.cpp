/*
 * Reads numbers separated by blanks, line ends or commas from a text in memory, formats reals with
 * an exponent, and handles whole files. The record readers advance a position owned by the caller:
 * each takes a token through fetch, converts it with parse_integer or parse_real, and returns a
 * status that must be checked before the value is used. Successive reads continue from the same
 * position. The file functions return false with a message that gives the file name without its
 * folder.
 */
#include "list_io.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

namespace aux::io {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v';
}

bool is_separator(char c) {
    return is_blank(c) || c == '\n' || c == ',';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Folds only the ASCII capitals of `a`, so `b` must be given in lower case.
bool equals_nocase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Steps `i` over a leading sign; true when it is a minus.
bool take_sign(std::string_view t, std::size_t &i) {
    if (t.empty() || (t[0] != '+' && t[0] != '-'))
        return false;
    i = 1;
    return t[0] == '-';
}

// Next value from `pos`; line ends separate like blanks. A comma that follows another comma
// (or opens the read) stands for a null value.
enum NextKind { next_value, next_end, next_null };

// `comma_pending` means a comma has been passed with no value since. In "1,,2" the value 1 clears
// it, the first comma sets it and the second reports a null, with `pos` left on that second comma.
// A text that ends after a single comma reports the end, not a null.
NextKind next_token(std::string_view text, std::size_t &pos, bool &comma_pending,
                    std::string_view &token) {
    while (pos < text.size()) {
        char c = text[pos];
        if (c == '\n' || is_blank(c)) {
            ++pos;
        } else if (c == ',') {
            if (comma_pending)
                return next_null;
            comma_pending = true;
            ++pos;
        } else {
            std::size_t start = pos;
            while (pos < text.size() && !is_separator(text[pos]))
                ++pos;
            token = text.substr(start, pos - start);
            comma_pending = false;
            return next_value;
        }
    }
    return next_end;
}

// next_token as a read status: read_ok with `token` set, read_short or read_null.
int fetch(std::string_view text, std::size_t &pos, bool &comma_pending, std::string_view &token) {
    switch (next_token(text, pos, comma_pending, token)) {
    case next_end:
        return read_short;
    case next_null:
        return read_null;
    default:
        return read_ok;
    }
}

} // namespace

// Checks the token by hand and rebuilds it in C notation for strtod, which would not take D or Q
// exponents or an exponent without a letter. `value` is left alone when the token is refused.
bool parse_real(std::string_view t, double &value) {
    std::size_t i = 0;
    const bool negative = take_sign(t, i);
    std::string_view rest = t.substr(i);
    if (equals_nocase(rest, "inf") || equals_nocase(rest, "infinity")) {
        value = negative ? -HUGE_VAL : HUGE_VAL;
        return true;
    }
    if (equals_nocase(rest, "nan")) {
        value = std::nan("");
        return true;
    }
    std::string buf;
    buf.reserve(t.size() + 2);
    if (negative)
        buf += '-';
    int digits = 0;
    while (i < t.size() && is_digit(t[i])) {
        buf += t[i++];
        ++digits;
    }
    if (i < t.size() && t[i] == '.') {
        buf += t[i++];
        while (i < t.size() && is_digit(t[i])) {
            buf += t[i++];
            ++digits;
        }
    }
    // One digit on either side of the point is enough: "5." and ".5" pass, "." does not.
    if (digits == 0)
        return false;
    // The exponent letter may be missing if a sign stands in its place: "1.5D3" becomes "1.5e3"
    // and "1.5-3" becomes "1.5e-3".
    if (i < t.size()) {
        char c = t[i];
        if (c == 'e' || c == 'E' || c == 'd' || c == 'D' || c == 'q' || c == 'Q')
            ++i;
        else if (c != '+' && c != '-')
            return false;
        buf += 'e';
        if (i < t.size() && (t[i] == '+' || t[i] == '-'))
            buf += t[i++];
        int exp_digits = 0;
        while (i < t.size() && is_digit(t[i])) {
            buf += t[i++];
            ++exp_digits;
        }
        // A letter without digits, as in "1e", and characters after the exponent are both refused.
        if (exp_digits == 0 || i != t.size())
            return false;
    }
    // strtod saturates to +-HUGE_VAL or rounds to 0 outside the double range, as wanted.
    value = std::strtod(buf.c_str(), nullptr);
    return true;
}

bool parse_integer(std::string_view t, int &value) {
    std::size_t i = 0;
    const bool negative = take_sign(t, i);
    if (i == t.size())
        return false;
    long long v = 0;
    for (; i < t.size(); ++i) {
        if (!is_digit(t[i]))
            return false;
        v = v * 10 + (t[i] - '0');
        // Testing after each digit keeps `v` from overflowing however long the token is. The limit
        // is one above INT_MAX because the magnitude of INT_MIN must get through; the range check
        // after the sign is applied refuses a positive 2147483648.
        if (v > static_cast<long long>(INT_MAX) + 1)
            return false;
    }
    if (negative)
        v = -v;
    if (v < INT_MIN || v > INT_MAX)
        return false;
    value = static_cast<int>(v);
    return true;
}

// Success moves `pos` past the end of the line holding the value, so the rest of that line is
// ignored. After a failure the line is not skipped.
ReadResult read_integer_record(std::string_view text, std::size_t &pos, int &value) {
    ReadResult r;
    bool comma_pending = true; // a comma before the first value is a null value
    std::string_view token;
    r.status = fetch(text, pos, comma_pending, token);
    if (r.status != read_ok)
        return r;
    if (!parse_integer(token, value)) {
        r.status = read_bad;
        r.token = std::string(token);
        return r;
    }
    std::size_t eol = text.find('\n', pos);
    pos = eol == std::string_view::npos ? text.size() : eol + 1;
    return r;
}

// Values may spread over several lines, and the rest of the last line is not skipped. On failure
// `index` is the zero-based place of the value that was not read; those before it are already
// stored.
ReadResult read_reals(std::string_view text, std::size_t &pos, double *values, int count) {
    ReadResult r;
    bool comma_pending = true;
    for (int k = 0; k < count; ++k) {
        std::string_view token;
        r.index = k;
        r.status = fetch(text, pos, comma_pending, token);
        if (r.status != read_ok)
            return r;
        if (!parse_real(token, values[k])) {
            r.status = read_bad;
            r.token = std::string(token);
            return r;
        }
    }
    r.index = count;
    return r;
}

std::string format_e(double value, int width, int digits) {
    std::string body;
    if (std::isnan(value)) {
        body = "NaN";
    } else if (std::isinf(value)) {
        body = value < 0 ? "-Infinity" : "Infinity";
    } else if (value == 0.0) {
        // Zero needs its own case, since the exponent shift below would turn it into E+01. A
        // negative zero loses its sign here.
        body = "0." + std::string(static_cast<std::size_t>(digits), '0') + "E+00";
    } else {
        // d.ddd...e±x from printf carries the rounding; shift it to 0.dddd...E±(x+1).
        char buf[64];
        // `digits` counts significant digits, one of them before the point. With 3 digits, 1500
        // prints as 1.50e+03, leaving mantissa 150 and exponent 3 + 1, hence 0.150E+04.
        std::snprintf(buf, sizeof buf, "%.*e", digits - 1, std::fabs(value));
        std::string s(buf);
        std::size_t epos = s.find('e');
        std::string mantissa;
        for (std::size_t i = 0; i < epos; ++i)
            if (s[i] != '.')
                mantissa += s[i];
        int exponent = std::atoi(s.c_str() + epos + 1) + 1;
        char ebuf[16];
        std::snprintf(ebuf, sizeof ebuf, "E%c%02d", exponent < 0 ? '-' : '+',
                      exponent < 0 ? -exponent : exponent);
        body = (value < 0 ? "-0." : "0.") + mantissa + ebuf;
    }
    // A body that fills or exceeds the width is returned whole, so a column may shift but no digit
    // is cut.
    if (static_cast<int>(body.size()) >= width)
        return body;
    return std::string(static_cast<std::size_t>(width) - body.size(), ' ') + body;
}

bool read_file(const std::filesystem::path &path, std::string &text, std::string &error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path.filename().string() + ": " + std::strerror(errno);
        return false;
    }
    std::ostringstream ss;
    // An empty file counts as read and gives an empty text.
    ss << in.rdbuf();
    if (in.bad()) {
        error = "cannot read " + path.filename().string();
        return false;
    }
    text = ss.str();
    return true;
}

bool remove_existing(const std::filesystem::path &path, std::string &error) {
    std::error_code ec;
    std::filesystem::remove(path, ec);
    // A file that does not exist is no error to remove, so a first run passes.
    if (ec) {
        error = "cannot delete the old " + path.filename().string() + ": " + ec.message();
        return false;
    }
    return true;
}

bool write_file(const std::filesystem::path &path, std::string_view text, std::string &error) {
    std::FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        error = "cannot create " + path.filename().string() + ": " + std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may only fail to reach the disk at this point.
    ok = (std::fclose(f) == 0) && ok;
    if (!ok) {
        error = "cannot write " + path.filename().string();
        std::error_code ec;
        // A partly written file is deleted so that it cannot be mistaken for a result.
        std::filesystem::remove(path, ec);
    }
    return ok;
}

} // namespace aux::io
