/*
 * Reads one number per line: `read_line` fetches the line, strtol or strtof converts it, and
 * `rest_is_blank` makes sure that only white space follows. The caller's variable is written on
 * success only.
 */
#include "app/equipment/section_lines.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace section_lines {

namespace {

bool read_line(std::FILE* f, char* line, int size) {
    if (!f || !std::fgets(line, size, f))
        return false;
    // A line longer than the buffer is not a number of these sections.
    return std::strchr(line, '\n') != nullptr || std::feof(f);
}

bool rest_is_blank(const char* end) {
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0';
}

}  // namespace

bool read_int(std::FILE* f, int& v) {
    char line[128];
    if (!read_line(f, line, sizeof line))
        return false;
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(line, &end, 10);
    // An empty line fails because end stays at its start; "12 x" converts but fails on the rest.
    if (end == line || errno != 0 || x < -1000000 || x > 1000000 || !rest_is_blank(end))
        return false;
    v = static_cast<int>(x);
    return true;
}

bool read_real(std::FILE* f, float& v) {
    char line[128];
    if (!read_line(f, line, sizeof line))
        return false;
    char* end = nullptr;
    float x = std::strtof(line, &end);
    // A number too large for a float converts to infinity and is refused here.
    if (end == line || !std::isfinite(x) || !rest_is_blank(end))
        return false;
    v = x;
    return true;
}

}  // namespace section_lines
