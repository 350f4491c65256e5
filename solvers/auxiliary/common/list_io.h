// List-directed reading and Fortran-style E fields for the exchange files of plumesound and
// rotorburn.
#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace aux::io {

enum ReadStatus {
    read_ok = 0,
    read_short = 1, // the text ended before every value was read
    read_bad = 2,   // a value is not a number of the expected kind
    read_null = 3,  // two commas with no value between them
};

// Where a read stopped and why; `index` is the 0-based position of the value concerned.
struct ReadResult {
    int status = read_ok;
    int index = 0;
    std::string token;
};

// A real in list-directed form: optional sign, digits with an optional point, an optional
// exponent (E, D or Q, or a bare sign), or Inf/Infinity/NaN. Returns false otherwise.
bool parse_real(std::string_view token, double &value);

// An integer in list-directed form (optional sign, decimal digits, fits in int).
bool parse_integer(std::string_view token, int &value);

// Reads the first value of the first line that holds one as an integer; the rest of that
// line is skipped. `pos` is left at the start of the following line.
ReadResult read_integer_record(std::string_view text, std::size_t &pos, int &value);

// Reads `count` reals starting at `pos`; separators are blanks, tabs, commas and line ends.
// `pos` is left just after the last value read.
ReadResult read_reals(std::string_view text, std::size_t &pos, double *values, int count);

// Fortran Ew.d field: right-aligned "0.<d digits>E+xx", sign only when negative,
// Infinity/-Infinity/NaN for non-finite values. Exponents beyond two digits keep the E
// ("0.1234E+100") so that the field still reads back as one number.
std::string format_e(double value, int width, int digits);

// Whole file into `text`; false (with `error` set) when it cannot be opened or read.
bool read_file(const std::filesystem::path &path, std::string &text, std::string &error);

// Removes an existing file; false when one is there and cannot be removed.
bool remove_existing(const std::filesystem::path &path, std::string &error);

// Writes `text` to a new file; on any failure the file is removed again.
bool write_file(const std::filesystem::path &path, std::string_view text, std::string &error);

} // namespace aux::io
