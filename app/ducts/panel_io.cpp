/*
 * Fills selection lists, stores result curves in the figure history, and reads whole text files or
 * single rows of numeric tables.
 */
#include "app/ducts/panel_io.h"

#include "app/shell/core/bands.h"
#include "app/shell/figures.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace ducts_io {

int refill(int panel, int control, const Item *items, int n, int keep) {
    ui::clear_items(panel, control);
    int index = 0;
    for (int i = 0; i < n; ++i) {
        ui::insert_item(panel, control, -1, items[i].label, items[i].value);
        // The search does not stop at a match, so the last of several items with the value `keep`
        // is selected.
        if (items[i].value == keep)
            index = i;
    }
    if (n > 0)
        ui::set_index(panel, control, index);
    return n > 0 ? items[index].value : keep;
}

bool record_curve(int panel, int graph, const float *y, bool third) {
    history_replace_newest(panel, graph);
    if (history_full())
        return false;
    // The row is taken before history_close_row, so the plotted curve and the stored values belong
    // to the same row.
    int r = history_row();
    history_plot(panel, graph, third ? band_index_x : oct_index_x, y, third ? 27 : 9);
    for (int k = 0; k < (third ? 27 : 9); ++k)
        (third ? figure_history.hist_third[r][k] : figure_history.hist_oct[r][k]) = y[k];
    figure_history.hist_is_third[r] = third ? 1 : 0;
    history_close_row();
    return true;
}

bool read_text(const char *path, std::string &text) {
    std::ifstream f(path, std::ios::binary);
    if (!f)
        return false;
    std::ostringstream s;
    s << f.rdbuf();
    text = s.str();
    return true;
}

bool read_table_row(FILE *f, float *out, int n, int &got) {
    std::string line;
    for (;;) {
        line.clear();
        int ch;
        while ((ch = std::fgetc(f)) != EOF && ch != '\n')
            line.push_back(static_cast<char>(ch));
        // This test comes before the end-of-file test so that a last line without a newline is
        // still returned.
        if (line.find_first_not_of(" \t\r") != std::string::npos)
            break;
        if (ch == EOF)
            return false;
    }
    got = 0;
    const char *p = line.c_str();
    while (got < n) {
        char *end = nullptr;
        float v = std::strtof(p, &end);
        // Text that is not a number, and "nan" or "inf", ends the row without an error: "1.5, 2 x"
        // with n = 3 gives got = 2. A line that starts with text returns true with got = 0.
        if (end == p || !std::isfinite(v))
            break;
        out[got++] = v;
        p = end;
        while (*p == '\t' || *p == ' ' || *p == ',' || *p == '\r')
            ++p;
    }
    return true;
}

} // namespace ducts_io
