/*
 * Turns a list of SectionLine entries into lines of text and back. Saving goes straight from
 * control to file, while loading has two steps: the read functions collect and check the values,
 * and apply_section then sets the controls. Both directions must be given the same list, since a
 * value is known only by its position.
 */
#include "app/reactive/section_io.h"

#include "app/shell/project.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace reactive {

namespace {

bool read_line(char* line, int size) {
    if (!cur_file || !std::fgets(line, size, cur_file)) return false;
    // A line with no newline counts only at the end of the file, so one too long for the buffer
    // fails instead of being read in pieces.
    return std::strchr(line, '\n') != nullptr || std::feof(cur_file);
}

bool rest_is_blank(const char* end) {
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n') ++end;
    return *end == '\0';
}

bool read_number(bool integer, double& v) {
    char line[128];
    if (!read_line(line, sizeof line)) return false;
    char* end = nullptr;
    if (integer) {
        long x = std::strtol(line, &end, 10);
        // Trailing text is refused, so 3.5 fails on an integer line. The range keeps the later
        // cast to int exact and also turns away the limit values strtol returns on overflow.
        if (end == line || !rest_is_blank(end) || x < -1000000 || x > 1000000) return false;
        v = static_cast<double>(x);
        return true;
    }
    float x = std::strtof(line, &end);
    // Too large a number, such as 1e50, becomes infinity in strtof and is refused here.
    if (end == line || !rest_is_blank(end) || !std::isfinite(x)) return false;
    v = x;
    return true;
}

// A value a control can take: a ring's item, 0 or 1 for a switch, anything for the rest.
bool acceptable(int panel, int control, double v) {
    ui::Kind k;
    if (ui::control_kind(panel, control, k) < 0) return false;
    if (k == ui::Kind::Binary) return v == 0 || v == 1;
    if (k == ui::Kind::Ring || k == ui::Kind::List) {
        int n = 0;
        ui::num_items(panel, control, n);
        for (int i = 0; i < n; ++i) {
            double item = 0;
            ui::get_item_value(panel, control, i, item);
            if (item == v) return true;
        }
        return false;
    }
    return true;
}

}  // namespace

void write_section(const std::vector<SectionLine>& lines, const std::vector<int>& special) {
    size_t s = 0;
    for (const SectionLine& l : lines) {
        if (l.control == 0) {
            // When special runs out, 0 is written, so the line count still matches the list.
            std::fprintf(cur_file, "%d\n", s < special.size() ? special[s] : 0);
            ++s;
        } else if (l.integer) {
            int v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(cur_file, "%d\n", v);
        } else {
            float v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(cur_file, "%e\n", v);
        }
    }
}

bool read_section_lenient(const std::vector<SectionLine>& lines, std::vector<double>& values,
                          const std::vector<size_t>& free) {
    // After a failed read the values are only partly filled and must not be applied.
    values.assign(lines.size(), 0.0);
    for (size_t i = 0; i < lines.size(); ++i) {
        const SectionLine& l = lines[i];
        if (!read_number(l.integer, values[i])) return false;
        bool checked = std::find(free.begin(), free.end(), i) == free.end();
        // Only integer lines of real controls are checked against their control; floats need only
        // be finite.
        if (checked && l.control != 0 && l.integer && !acceptable(*l.panel, l.control, values[i])) return false;
    }
    return true;
}

bool read_section(const std::vector<SectionLine>& lines, std::vector<double>& values) {
    return read_section_lenient(lines, values, {});
}

void apply_section(const std::vector<SectionLine>& lines, const std::vector<double>& values) {
    for (size_t i = 0; i < lines.size() && i < values.size(); ++i) {
        const SectionLine& l = lines[i];
        if (l.control == 0) continue;
        if (l.integer)
            ui::set_value(*l.panel, l.control, static_cast<int>(values[i]));
        else
            ui::set_value(*l.panel, l.control, static_cast<float>(values[i]));
    }
}

}  // namespace reactive
