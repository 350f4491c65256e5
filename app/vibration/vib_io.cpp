/*
 * Links the vibration calculators to their panels, the figure history and the project file.
 * Calculators read inputs through real and integer, write outputs through result, which dims a
 * control that has no value, and hand curves to record_curve, which enters them in the shell's
 * history. Project sections are driven by a list of Line entries: write_section and read_section
 * must be given the same list in the same order, since the file holds bare values without names.
 * read_section only fills a vector, and apply_section later moves it to the controls, so a bad
 * section changes nothing on the panel.
 */
#include "app/vibration/vib_io.h"

#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include <unistd.h>

namespace vib_io {

float real(int panel, int control) { return ui::float_value(panel, control); }

int integer(int panel, int control) { return ui::int_value(panel, control); }

bool dimmed(int panel, int control) {
    int v = 0;
    ui::get_attr(panel, control, ui::Attr::Dimmed, v);
    return v != 0;
}

void dim(int panel, int control, bool dimmed) {
    ui::set_attr(panel, control, ui::Attr::Dimmed, dimmed ? 1 : 0);
}

void dim(int panel, std::initializer_list<int> controls, bool dimmed) {
    for (int c : controls)
        dim(panel, c, dimmed);
}

void result(int panel, int control, double v) {
    // The limit sits just under the largest float, about 3.4028e38. A double of 1e39 is finite but
    // would not fit in single precision, so it is dimmed like an infinite one.
    if (std::isfinite(v) && std::fabs(v) < 3.4e38) {
        ui::set_value(panel, control, v);
        dim(panel, control, false);
    } else {
        dim(panel, control, true);
    }
}

void computed(int panel, int control, bool is_computed) {
    int colour = is_computed ? 255 : 0;
    ui::set_attr(panel, control, ui::Attr::TextColor, colour);
    ui::set_attr(panel, control, ui::Attr::LabelColor, colour);
    ui::set_attr(panel, control, ui::Attr::CtrlMode, is_computed ? 0 : 1);
}

void unreasonable(const char *why) {
    ui::message_popup("Unreasonable Input", why);
}

int nothing(int, int, int, void *, int, int) {
    return 0;
}

bool record_curve(int panel, int graph, const float *x, const float *y, int n, bool keep) {
    history_replace_newest(panel, graph);
    if (history_full())
        return false;
    // The row number is fetched before history_close_row, so that the values kept below go to the
    // figure being drawn.
    int row = history_row();
    // The plot gets compacted copies: four points with a NaN in the third plot as three. The kept
    // row is not compacted and stores each y at its original index.
    std::vector<float> xs, ys;
    for (int i = 0; i < n; ++i)
        if (std::isfinite(x[i]) && std::isfinite(y[i])) {
            xs.push_back(x[i]);
            ys.push_back(y[i]);
        }
    history_plot(panel, graph, xs.data(), ys.data(), static_cast<int>(xs.size()));
    // A kept row takes at most 121 values. A shorter curve, such as one of 41 points, leaves the
    // entries from 41 on unchanged.
    if (keep)
        for (int i = 0; i < std::min(n, 121); ++i)
            curve_tf_log_vib[row][i] = y[i];
    history_close_row();
    return true;
}

namespace {

bool read_line(FILE *f, char *line, int size) {
    if (!f || !std::fgets(line, size, f))
        return false;
    // A missing newline is accepted only at the end of the file. Otherwise the line was longer
    // than the buffer, and its remainder would be taken for the next value.
    return std::strchr(line, '\n') != nullptr || std::feof(f);
}

// Only blanks may follow the number on its line.
bool rest_is_blank(const char *end) {
    while (*end == ' ' || *end == '\t' || *end == '\r' || *end == '\n')
        ++end;
    return *end == '\0';
}

} // namespace

void write_section(FILE *f, int panel, const std::vector<Line> &lines) {
    for (const Line &l : lines) {
        if (l.integer)
            std::fprintf(f, "%d\n", integer(panel, l.control));
        else
            std::fprintf(f, "%e\n", real(panel, l.control));
    }
}

bool read_section(FILE *f, const std::vector<Line> &lines, std::vector<double> &values) {
    std::vector<double> v(lines.size());
    for (size_t i = 0; i < lines.size(); ++i) {
        char text[128];
        if (!read_line(f, text, sizeof text))
            return false;
        char *end = nullptr;
        if (lines[i].integer) {
            long x = std::strtol(text, &end, 10);
            // For int_line(c, 0, 1) the texts "2", "1 0" and an empty line are all refused. A
            // number too large for long is clamped by strtol to the limit of long, which a smaller
            // hi then rejects.
            if (end == text || !rest_is_blank(end) || x < lines[i].lo || x > lines[i].hi)
                return false;
            v[i] = static_cast<double>(x);
        } else {
            // Read as the single-precision value the control holds.
            float x = std::strtof(text, &end);
            if (end == text || !rest_is_blank(end) || !std::isfinite(x))
                return false;
            v[i] = x;
        }
    }
    // Reached only when every line was good; on failure the caller's vector keeps its contents.
    values = std::move(v);
    return true;
}

void apply_section(int panel, const std::vector<Line> &lines, const std::vector<double> &values) {
    for (size_t i = 0; i < lines.size() && i < values.size(); ++i) {
        // The casts choose between the integer and the float form of set_value, as values holds
        // everything as double.
        if (lines[i].integer)
            ui::set_value(panel, lines[i].control, static_cast<int>(values[i]));
        else
            ui::set_value(panel, lines[i].control, static_cast<float>(values[i]));
    }
}

std::string table_name() {
    // The shell's table frame keeps the chosen path to itself: ask the stream it opened.
    if (cur_file) {
        char buf[4096];
        std::string link = "/proc/self/fd/" + std::to_string(fileno(cur_file));
        ssize_t n = readlink(link.c_str(), buf, sizeof buf - 1);
        // readlink reports a length and adds no terminator, so the string is built from n
        // characters. If the link cannot be read, the general wording below is used.
        if (n > 0)
            return std::string(buf, static_cast<size_t>(n));
    }
    return "the table";
}

} // namespace vib_io
