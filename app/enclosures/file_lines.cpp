/*
 * Turns the text of an open file into numbers, one line per call. Each reader fetches a line into
 * a bounded buffer, converts it and checks the result before storing it, so a refused single value
 * leaves the caller's variable as it was. The file position has moved on even when a line is
 * refused, so a caller cannot retry it.
 */
#include "app/enclosures/file_lines.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace encl_files {

namespace {

// A last line without a newline still counts, through the end-of-file test.
bool next_line(FILE *f, char *line, int size) {
    if (!f || !std::fgets(line, size, f))
        return false;
    // A line longer than the buffer is no number of ours.
    return std::strchr(line, '\n') != nullptr || std::feof(f);
}

bool only_blanks(const char *p) {
    while (*p == ' ' || *p == '\t' || *p == '\r' || *p == '\n')
        ++p;
    return *p == '\0';
}

} // namespace

bool read_real(FILE *f, float &v) {
    char line[128];
    if (!next_line(f, line, sizeof line))
        return false;
    char *end = nullptr;
    errno = 0;
    double x = std::strtod(line, &end);
    // An end pointer still at the start means no number was found, as on an empty line.
    if (end == line || errno == ERANGE || !std::isfinite(x) || std::fabs(x) > 3.4e38 || !only_blanks(end))
        return false;
    v = static_cast<float>(x);
    return true;
}

bool read_int(FILE *f, int &v) {
    char line[128];
    if (!next_line(f, line, sizeof line))
        return false;
    char *end = nullptr;
    errno = 0;
    long x = std::strtol(line, &end, 10);
    if (end == line || errno == ERANGE || x < -1000000 || x > 1000000 || !only_blanks(end))
        return false;
    v = static_cast<int>(x);
    return true;
}

bool read_row(FILE *f, float *out, int n) {
    char line[1024];
    if (!next_line(f, line, sizeof line))
        return false;
    const char *p = line;
    for (int k = 0; k < n; ++k) {
        char *end = nullptr;
        errno = 0;
        double x = std::strtod(p, &end);
        if (end == p || errno == ERANGE || !std::isfinite(x) || std::fabs(x) > 3.4e38)
            return false;
        // Fields are stored as they parse, so after a false return the first ones may be
        // overwritten and the caller must drop the whole row.
        out[k] = static_cast<float>(x);
        p = end;
    }
    return true;
}

} // namespace encl_files
