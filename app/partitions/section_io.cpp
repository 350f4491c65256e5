/*
 * Reads numbers, names and table rows from an open text file, one line per call. The single-number
 * readers fetch a short line through number_line, while read_row parses a line fetched by
 * read_name. A refused line has still been consumed, so a caller cannot retry it with another
 * reader.
 */
#include "app/partitions/section_io.h"

#include "app/shell/project.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace section_io {

namespace {

// One line without its line end; false when the file has ended or the line is too long
// to be a number.
bool number_line(FILE *f, char *line, std::size_t size) {
    if (!std::fgets(line, static_cast<int>(size), f))
        return false;
    std::size_t n = std::strlen(line);
    // No line feed before the end of the file means the buffer filled up first; a last line
    // without one is accepted.
    if (n > 0 && line[n - 1] != '\n' && !std::feof(f))
        return false;
    while (n > 0 && (line[n - 1] == '\n' || line[n - 1] == '\r'))
        line[--n] = '\0';
    return true;
}

bool rest_blank(const char *end) {
    while (*end == ' ' || *end == '\t')
        ++end;
    return *end == '\0';
}

} // namespace

bool read_real(FILE *f, float &v) {
    char line[128];
    if (!number_line(f, line, sizeof line))
        return false;
    char *end = nullptr;
    // strtod sets errno on a range error but never clears it, so an old ERANGE would refuse a good
    // number.
    errno = 0;
    double x = std::strtod(line, &end);
    // strtod also accepts "inf" and "nan", hence the finite check; the limit keeps the cast to
    // float from overflowing.
    if (end == line || errno == ERANGE || !std::isfinite(x) || std::fabs(x) > 3.4e38 ||
        !rest_blank(end))
        return false;
    v = static_cast<float>(x);
    return true;
}

bool read_int(FILE *f, int &v, int lo, int hi) {
    char line[128];
    if (!number_line(f, line, sizeof line))
        return false;
    char *end = nullptr;
    errno = 0;
    long x = std::strtol(line, &end, 10);
    // "12.5" parses as 12 and is refused because ".5" remains.
    if (end == line || errno == ERANGE || x < lo || x > hi || !rest_blank(end))
        return false;
    v = static_cast<int>(x);
    return true;
}

bool read_name(FILE *f, std::string &name, std::size_t max_chars) {
    name.clear();
    int ch = std::fgetc(f);
    if (ch == EOF)
        return false;
    while (ch != EOF && ch != '\n') {
        // Characters past the limit are read but dropped, so the next read starts on a new line.
        if (name.size() < max_chars)
            name.push_back(static_cast<char>(ch));
        ch = std::fgetc(f);
    }
    if (!name.empty() && name.back() == '\r')
        name.pop_back();
    return true;
}

bool read_row(FILE *f, std::vector<float> &row, std::size_t columns) {
    std::string line;
    if (!read_name(f, line, 4096))
        return false;
    row.clear();
    const char *at = line.c_str();
    for (;;) {
        char *end = nullptr;
        errno = 0;
        double v = std::strtod(at, &end);
        // No further number: the end of the line or foreign text, which the final check tells
        // apart.
        if (end == at)
            break;
        if (errno == ERANGE || !std::isfinite(v) || std::fabs(v) > 3.4e38)
            return false;
        row.push_back(static_cast<float>(v));
        at = end;
    }
    return row.size() == columns && rest_blank(at);
}

} // namespace section_io

void read_table_header() {
    read_text_header(cur_file);
    if (std::strlen(text_header) == 500)
        for (int ch = std::fgetc(cur_file); ch != EOF && ch != '\n'; ch = std::fgetc(cur_file)) {
        }
}
