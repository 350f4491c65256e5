// Free-format reading of the input files of facadeloss and reflectpath.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace aux {

// A read takes its values from the current line and the following ones; the rest of the
// line of its last value is skipped. Messages name `file` and what was being read.
class FreeReader {
  public:
    FreeReader(std::string_view text, std::string &err, const char *file)
        : text_(text), err_(err), file_(file) {}

    // `n` finite reals (D exponents allowed), then the rest of the line is skipped.
    bool reals(double *out, int n, const char *what);
    // One finite real; `out` is left alone when the value is not one.
    bool real(double &out, const char *what);
    // An integer of at most ten characters; beyond the range of int it is clamped, as
    // only its sign matters to the switches read this way.
    bool integer(int &out, const char *what);
    void end_record();

  private:
    bool next(std::string &tok, const char *what);
    bool bad(const std::string &tok, const char *what);

    std::string_view text_;
    std::string &err_;
    const char *file_;
    std::size_t pos_ = 0;
};

} // namespace aux
