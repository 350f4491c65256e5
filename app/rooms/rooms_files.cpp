/*
 * Reads and writes the numbers of project sections, one per line, and the rows of text tables, all
 * through the shared `cur_file`. Saving and opening a section walk the same field list, so
 * position is the only link between a line and its control. Opening checks the whole section
 * before it sets a control, so a refused section leaves the panel as it was.
 */
#include "app/rooms/rooms_files.h"

#include "app/shell/project.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace rooms {

namespace {

// A line that does not fit the buffer is refused instead of being read on as two lines; a last
// line without a newline is accepted.
bool read_line(char* line, int size) {
    if (!cur_file || !std::fgets(line, size, cur_file)) return false;
    return std::strchr(line, '\n') != nullptr || std::feof(cur_file);
}

// Only blanks may follow the number on its line.
bool rest_is_blank(const char* end) {
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    return *end == '\0';
}

}  // namespace

// `v` changes only on success. "12.0" is refused because the parse stops at the point, and the
// limit of a million keeps the value exact in the float where open_fields holds it.
bool read_int_line(int& v) {
    char line[128];
    if (!read_line(line, sizeof line)) return false;
    char* end = nullptr;
    long x = std::strtol(line, &end, 10);
    if (end == line || !rest_is_blank(end) || x < -1000000 || x > 1000000) return false;
    v = static_cast<int>(x);
    return true;
}

bool read_real_line(float& v) {
    char line[128];
    if (!read_line(line, sizeof line)) return false;
    char* end = nullptr;
    float x = std::strtof(line, &end);
    // strtof accepts "nan" and "inf" and turns 1e39 into infinity, so the finite test is what
    // refuses them.
    if (end == line || !rest_is_blank(end) || !std::isfinite(x)) return false;
    v = x;
    return true;
}

void write_int_line(int v) { std::fprintf(cur_file, "%d\n", v); }
void write_real_line(float v) { std::fprintf(cur_file, "%e\n", v); }

bool has_item(int panel, int control, double value) {
    int n = 0;
    if (ui::num_items(panel, control, n) < 0) return false;
    for (int i = 0; i < n; ++i) {
        double v = 0;
        ui::get_item_value(panel, control, i, v);
        if (v == value) return true;
    }
    return false;
}

// Any blanks or tabs may separate the numbers. A short row is refused, text after the last column
// is ignored, and a failure leaves the earlier rows filled.
bool read_rows(int n, int columns, std::vector<std::vector<float>>& rows) {
    rows.assign(n, std::vector<float>(columns, 0.0f));
    for (int r = 0; r < n; ++r) {
        char line[512];
        if (!read_line(line, sizeof line)) return false;
        char* p = line;
        for (int c = 0; c < columns; ++c) {
            char* end = nullptr;
            float x = std::strtof(p, &end);
            if (end == p || !std::isfinite(x)) return false;
            rows[r][c] = x;
            p = end;
        }
    }
    return true;
}

void save_fields(const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        if (f.integer) {
            int v = 0;
            ui::get_value(*f.panel, f.control, v);
            write_int_line(v);
        } else {
            float v = 0;
            ui::get_value(*f.panel, f.control, v);
            write_real_line(v);
        }
    }
}

int open_fields(const std::vector<Field>& fields) {
    std::vector<float> values(fields.size());
    for (size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        if (f.integer) {
            int v = 0;
            if (!read_int_line(v)) return -1;
            values[i] = static_cast<float>(v);
        } else if (!read_real_line(values[i])) {
            return -1;
        }
        ui::Kind k;
        if (ui::control_kind(*f.panel, f.control, k) < 0) return -1;
        // A ring or list takes only a value that one of its items has, and the line below limits a
        // check box to 0 or 1.
        if ((k == ui::Kind::Ring || k == ui::Kind::List) && !has_item(*f.panel, f.control, values[i])) return -1;
        if (k == ui::Kind::Binary && values[i] != 0.0f && values[i] != 1.0f) return -1;
    }
    for (size_t i = 0; i < fields.size(); ++i) {
        if (fields[i].integer)
            ui::set_value(*fields[i].panel, fields[i].control, static_cast<int>(values[i]));
        else
            ui::set_value(*fields[i].panel, fields[i].control, values[i]);
    }
    return 0;
}

void table_not_read() {
    ui::message_popup("File Warning", "The table could not be read, the calculator keeps its panel values");
}

}  // namespace rooms
