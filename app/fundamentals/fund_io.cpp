/*
 * Reads project sections and text tables strictly, one line at a time, and offers small helpers
 * for reading and showing controls. The readers of numbers build on read_line and parse a whole
 * line before accepting it, so extra text after the expected values is a failure. They report
 * failure by returning false; read_table also tells the user which row was at fault. None of the
 * readers sets a control: the caller does so after everything has been read.
 */
#include "app/fundamentals/fund_io.h"

#include "app/shell/project.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace fund_io {

namespace {

// The carriage return counts as space because read_line removes only the line feed, and lines
// ended by both would otherwise be refused.
bool only_space(const char* s) {
    while (*s == ' ' || *s == '\t' || *s == '\r') ++s;
    return *s == '\0';
}

// A finite single-precision number at *s; moves s past it.
bool parse_real(const char*& s, float& v) {
    char* end = nullptr;
    // strtod sets errno on overflow but does not clear it on success, so an old ERANGE would
    // refuse a good number.
    errno = 0;
    double d = std::strtod(s, &end);
    // The limit lies just under the largest float, about 3.4e38, so the cast below cannot
    // overflow: 1e39 is a valid double but is refused here.
    if (end == s || errno == ERANGE || !std::isfinite(d) || std::fabs(d) > 3.0e38) return false;
    v = static_cast<float>(d);
    s = end;
    return true;
}

}  // namespace

bool read_line(std::FILE* f, char* line, std::size_t size) {
    if (!f || !std::fgets(line, static_cast<int>(size), f)) return false;
    char* nl = std::strchr(line, '\n');
    if (nl) {
        *nl = '\0';
        return true;
    }
    return std::feof(f) != 0;  // the last line may lack its end; a longer one is damaged
}

bool read_real(std::FILE* f, float& v) {
    char line[128];
    if (!read_line(f, line, sizeof line)) return false;
    const char* s = line;
    float x = 0;
    // v is assigned only after the whole line has passed, so a failed read leaves the caller's
    // value alone.
    if (!parse_real(s, x) || !only_space(s)) return false;
    v = x;
    return true;
}

bool read_int(std::FILE* f, int& v) {
    char line[128];
    if (!read_line(f, line, sizeof line)) return false;
    char* end = nullptr;
    errno = 0;
    long x = std::strtol(line, &end, 10);
    // "12.5" is refused, since strtol stops at the point and the rest is not blank. The bound of a
    // million also makes the cast to int exact.
    if (end == line || errno == ERANGE || x < -1000000L || x > 1000000L || !only_space(end)) return false;
    v = static_cast<int>(x);
    return true;
}

bool read_int_in(std::FILE* f, int& v, int lo, int hi) {
    int x = 0;
    if (!read_int(f, x) || x < lo || x > hi) return false;
    v = x;
    return true;
}

// Numbers go straight into values, so a row that fails at its third number has already replaced
// the first two; pass a scratch array, not live data.
bool read_row(std::FILE* f, float* values, int n) {
    char line[512];
    if (!read_line(f, line, sizeof line)) return false;
    const char* s = line;
    for (int i = 0; i < n; ++i) {
        while (*s == ' ' || *s == '\t') ++s;
        if (!parse_real(s, values[i])) return false;
    }
    return only_space(s);
}

bool read_labelled_row(std::FILE* f, float& value) {
    char line[512];
    if (!read_line(f, line, sizeof line)) return false;
    const char* s = line;
    while (*s == ' ' || *s == '\t') ++s;
    const char* word = s;
    while (*s && *s != ' ' && *s != '\t' && *s != '\r') ++s;
    // Refuses a blank line, where no word was found, and a label of more than 63 characters.
    if (s == word || s - word > 63) return false;
    float v = 0;
    while (*s == ' ' || *s == '\t') ++s;
    if (!parse_real(s, v) || !only_space(s)) return false;
    value = v;
    return true;
}

// On false, out may hold the rows read so far and must not be used. The message has then been
// shown, so callers need not add one.
bool read_table(std::FILE* f, int rows, int columns, bool labelled, const char* what, TableRow* out,
                const std::function<bool(int, int, float)>& admits) {
    read_text_header(f);
    for (int r = 0; r < rows; ++r) {
        TableRow& row = out[r];
        bool ok = labelled ? read_labelled_row(f, row.v[0]) : read_row(f, row.v, columns);
        if (!ok) {
            table_refused("The table needs " + std::to_string(rows) + " rows of " + what + "; row " +
                          std::to_string(r + 1) + " is missing or does not hold them. Nothing was changed.");
            return false;
        }
        // A labelled row fills only v[0], so only that column is offered to admits.
        for (int c = 0; c < (labelled ? 1 : columns); ++c)
            if (!admits(r, c, row.v[c])) {
                table_refused("Row " + std::to_string(r + 1) +
                              " of the table holds a value outside the range of its input. Nothing was changed.");
                return false;
            }
    }
    return true;
}

float value(int panel, int control) { return ui::float_value(panel, control); }

int integer(int panel, int control) { return ui::int_value(panel, control); }

void show_result(int panel, int control, double v) {
    ui::set_value(panel, control, v);
    ui::set_attr(panel, control, ui::Attr::Dimmed, std::isfinite(v) ? 0 : 1);
}

// Compares as double without a tolerance, so an item of 4.5 does not match 4.
bool ring_has_value(int panel, int control, int value) {
    int n = 0;
    ui::num_items(panel, control, n);
    for (int i = 0; i < n; ++i) {
        double v = 0;
        ui::get_item_value(panel, control, i, v);
        if (v == value) return true;
    }
    return false;
}

double saved(double v) { return std::isfinite(v) ? v : 0.0; }

bool in_control_range(int panel, int control, double v) {
    // Wide limits to start from, so a side that get_attr leaves unset stays open. NaN fails both
    // comparisons and is never in range.
    double lo = -1e300, hi = 1e300;
    ui::get_attr(panel, control, ui::Attr::MinValue, lo);
    ui::get_attr(panel, control, ui::Attr::MaxValue, hi);
    return v >= lo && v <= hi;
}

void table_refused(const std::string& why) { ui::message_popup("File Warning", why); }

}  // namespace fund_io
