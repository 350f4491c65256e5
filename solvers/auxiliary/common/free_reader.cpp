/*
 * Cuts a text into tokens and converts them to reals or integers. The public reads share one
 * position that only moves forward, so they must be called in the order of the file. Both failure
 * paths, a text that ends early and a token that does not convert, write the shared error string
 * and return false.
 */
#include "free_reader.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>

namespace aux {

namespace {

bool sep(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

} // namespace

bool FreeReader::reals(double *out, int n, const char *what) {
    for (int i = 0; i < n; ++i)
        if (!real(out[i], what))
            return false;
    // Skipped once after the last value, so trailing remarks on that line are ignored.
    end_record();
    return true;
}

bool FreeReader::real(double &out, const char *what) {
    std::string tok;
    if (!next(tok, what))
        return false;
    std::string t = tok;
    // strtod knows no D exponent: 1.5D3 becomes 1.5e3. The untouched token is kept for the
    // message.
    for (char &c : t)
        if (c == 'd' || c == 'D')
            c = 'e';
    char *stop = nullptr;
    errno = 0;
    const double v = std::strtod(t.c_str(), &stop);
    if (stop == t.c_str() || *stop != '\0' || !std::isfinite(v))
        return bad(tok, what);
    out = v;
    return true;
}

bool FreeReader::integer(int &out, const char *what) {
    std::string tok;
    if (!next(tok, what))
        return false;
    const std::size_t i = (tok[0] == '+' || tok[0] == '-') ? 1 : 0;
    // The sign counts towards the ten characters, which keeps the value well inside long long.
    if (i == tok.size() || tok.size() > 10 ||
        tok.find_first_not_of("0123456789", i) != std::string::npos)
        return bad(tok, what);
    out = static_cast<int>(
        std::clamp<long long>(std::strtoll(tok.c_str(), nullptr, 10), INT_MIN, INT_MAX));
    return true;
}

void FreeReader::end_record() {
    // Stops on the newline itself; the next read skips it as a separator.
    while (pos_ < text_.size() && text_[pos_] != '\n')
        ++pos_;
}

bool FreeReader::next(std::string &tok, const char *what) {
    while (pos_ < text_.size() && sep(text_[pos_]))
        ++pos_;
    if (pos_ >= text_.size()) {
        err_ = std::string(file_) + " ends before " + what;
        return false;
    }
    const std::size_t start = pos_;
    while (pos_ < text_.size() && !sep(text_[pos_]))
        ++pos_;
    tok = std::string(text_.substr(start, pos_ - start));
    return true;
}

bool FreeReader::bad(const std::string &tok, const char *what) {
    err_ = std::string(file_) + ": \"" + tok.substr(0, 40) + "\" is not a valid value for " + what;
    return false;
}

} // namespace aux
