// Calculator 83's project-file section (210 panel lines and the 501 lines of the source and
// receiver tables), its text table and its report file.
#include "app/propagation/iso9613.h"
#include "app/propagation/iso9613_ids.h"
#include "app/propagation/propagation.h"
#include "app/rooms/rooms_files.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace iso_ids;

namespace {

// Moves the calculator's inputs and results between the panels, the shared source and receiver
// tables and `cur_file`, in three forms: project section, text table and report. One ordered list
// of controls drives both saving and loading of the section, so writer and reader cannot drift
// apart. Both loaders parse into local copies and touch the panels or the global tables only once
// the whole input has passed. The report instead runs the pair routine for the included sources
// and prints what it leaves in the tables. The last function hooks the section and table handlers
// into calculator 83's registry entry.
enum Kind { REAL, INT, DOUBLE };

// One number of the section: where it lives and how it is written. The format carries no names, so
// a value is identified only by its position in the list.
struct Line {
    // Address of the global panel handle, not its value: the handle is read when the line is used,
    // and `acceptable` compares this address to tell panels apart.
    const int *panel;
    int control;
    // Selects the variable type for the ui calls and the print format: INT as %d, REAL as a float
    // in %e, DOUBLE as %lf.
    Kind kind;
};

// Builds the control order that is the file format itself. Adding, removing or moving an entry
// shifts the lines after it, so sections saved before such a change would be refused or read into
// the wrong controls.
std::vector<Line> section_lines() {
    std::vector<Line> s;
    const int *P = &calculator_panel, *G = &sub_panel_1, *H = &sub_panel_2;
    auto add = [&](const int *panel, Kind kind, std::initializer_list<int> controls) {
        for (int c : controls)
            s.push_back({panel, c, kind});
    };
    // The id tables are plain arrays, so their length is passed by hand and must not exceed the
    // array.
    auto add_n = [&](const int *panel, Kind kind, const int *controls, int n) {
        for (int i = 0; i < n; ++i)
            s.push_back({panel, controls[i], kind});
    };
    add(P, REAL, {TEMPERATURE, HUMIDITY, PRESSURE_KPA});
    add(P, INT, {GROUND_METHOD});
    // These id tables are walked row by row, with 2, 6 and 8 controls per row for kM1, kM2 and
    // kM3.
    for (const auto &r : kM1)
        add_n(G, REAL, r, 2);
    for (const auto &r : kM2)
        add_n(G, REAL, r, 6);
    for (const auto &r : kM3)
        add_n(G, REAL, r, 8);
    add(P, INT, {IMAGE_SWITCH, N_BARRIERS, ENDS});
    add(P, REAL, {GROUND_1, A_X, A_Y, A_TOP, B_X, B_Y, B_TOP, GROUND_2, C_X, C_Y, C_TOP, D_X, D_Y, D_TOP});
    add(P, INT, {N_SRC, N_REC, SRC_LIST});
    add(P, REAL, {S_X, S_Y, S_Z, S_H});
    add(P, INT, {REC_LIST});
    add(P, REAL, {R_X, R_Y, R_Z, R_H});
    add_n(P, INT, kSwitch, 9);
    add_n(P, REAL, kLw, 8);
    add(G, REAL, {DIR_P, DIR_PHI, DIR_Q});
    add_n(G, REAL, kDirAlpha, 8);
    add_n(G, REAL, kDirD, 8);
    add_n(P, REAL, kDir, 8);
    add(H, REAL, {H_B, H_D2, H_D1, H_P, SITE_DS, F_D1, F_D2});
    // This switch has its own line here, between two groups of the second sub-panel, apart from
    // the nine switches listed together above.
    add(P, INT, {kSwitch[T_AREFL]});
    add(H, INT, {SURFACE});
    add_n(H, REAL, kReflD, 8);
    add_n(H, REAL, kReflAlpha, 8);
    add(H, REAL, {ROW1_X, ROW2_X, ROW3_X, ROW1_Y, ROW2_Y, ROW3_Y, ROW1_Z, ROW2_Z, ROW3_Z});
    add(P, REAL, {C0});
    add_n(P, INT, kSrcOn, 20);
    add_n(P, REAL, kSrcTol, 20);
    add(P, REAL, {COMMON_TOL});
    add(P, INT, {POSITION_MODE});
    add(P, DOUBLE, {A_LAT, A_LONG, B_LAT, B_LONG, S_LAT, S_LONG, R_LAT, R_LONG});
    return s;
}

// One line of the section; false at the end of the stream.
bool next_line(std::string &line) {
    // Cleared first because callers reuse one string for many lines.
    line.clear();
    if (!cur_file)
        return false;
    int ch;
    bool any = false;
    while ((ch = std::fgetc(cur_file)) != EOF) {
        any = true;
        if (ch == '\n')
            return true;
        line += static_cast<char>(ch);
        // Bounds the memory a file without line breaks can take; such a line counts as a failed
        // read.
        if (line.size() > 100000)
            return false;
    }
    // A last line that lacks its line break still counts; only a read that met the end at once
    // returns false.
    return any;
}

// The finite numbers of a line, whatever white space separates them.
bool numbers(const std::string &line, std::vector<double> &out, std::size_t expected) {
    // `out` is overwritten on every call, so a caller must use its values before parsing another
    // line into the same vector. On failure it may hold the numbers found before the bad one.
    out.clear();
    const char *p = line.c_str();
    while (true) {
        while (*p == ' ' || *p == '\t' || *p == '\r')
            ++p;
        // Tested after the white space is skipped, so a trailing tab, as the saved C0 line has,
        // does not count as a bad number.
        if (!*p)
            break;
        char *end = nullptr;
        double v = std::strtod(p, &end);
        // `end == p` means strtod found no number, so stray text fails the line. The finite test
        // also refuses "nan", "inf" and values too large for a double, which strtod returns as
        // infinity.
        if (end == p || !std::isfinite(v))
            return false;
        out.push_back(v);
        p = end;
    }
    // The count must match exactly: nine numbers on an eight-band line fail just as seven do.
    return out.size() == expected;
}

// A value the control can hold.
bool acceptable(const Line &l, double v) {
    int c = l.control;
    // Whole numbers only, because the loader casts to int: 2.5 would otherwise become 2 unnoticed.
    if (l.kind == INT && v != std::floor(v))
        return false;
    // The DOUBLE lines are geographic degrees: the four latitude controls are held to ±90, the
    // remaining ones to ±180.
    if (l.kind == DOUBLE)
        return (c == A_LAT || c == B_LAT || c == S_LAT || c == R_LAT) ? std::fabs(v) <= 90.0 : std::fabs(v) <= 180.0;
    // Checked by range, not by listed items: the two lists are refilled only later in the load, so
    // their present items say nothing about a selection from the file. The limit of 20 is the size
    // of the tables.
    if (l.panel == &calculator_panel && (c == N_SRC || c == N_REC || c == SRC_LIST || c == REC_LIST))
        return v >= 1 && v <= 20;
    ui::Kind k;
    // A negative result refuses the line, as `k` is used below only after a successful lookup.
    if (ui::control_kind(*l.panel, c, k) < 0)
        return false;
    // A ring or list can show only values it has an item for, so the number must be one of them.
    if (k == ui::Kind::Ring || k == ui::Kind::List)
        return rooms::has_item(*l.panel, c, v);
    if (k == ui::Kind::Binary)
        return v == 0.0 || v == 1.0;
    return true;
}

}  // namespace

// Writes the panel lines in list order, then seven blocks of table rows. The tables go out at
// their full size of 20, whatever the panel's counts, so the number of lines is fixed and the
// loader needs no counts.
int savefile_iso9613() {
    FILE *f = cur_file;
    for (const Line &l : section_lines()) {
        if (l.kind == INT) {
            int v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(f, "%d\n", v);
        } else if (l.kind == REAL) {
            float v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(f, "%e\n", v);
        } else {
            double v = 0;
            ui::get_value(*l.panel, l.control, v);
            std::fprintf(f, "%lf\n", v);
        }
    }
    const MultiSourceTables &t = multi_source_tables;
    for (int i = 0; i < 20; ++i)
        std::fprintf(f, "%e\t%e\t%e\t%e\n", static_cast<float>(t.src_x[i]), t.src_y[i], t.src_z[i], t.src_h[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(f, "%e\t%e\t%e\t%e\n", static_cast<float>(t.rec_x[i]), t.rec_y[i], t.rec_z[i], t.rec_h[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(f, "%lf\t%lf\n", t.src_lat[i], t.src_long[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(f, "%lf\t%lf\n", t.rec_lat[i], t.rec_long[i]);
    // Writes the eight bands of one row. The band is the first index of the tables, so
    // neighbouring bands lie `stride` floats apart: 20 for `[band][source]` and 400 for
    // `[band][source][receiver]`. For source index 2 and receiver index 3, band 0 is at flat
    // position 43 and band 1 at 443.
    auto eight = [&](const float *v, int stride) {
        for (int b = 0; b < 8; ++b)
            std::fprintf(f, b < 7 ? "%e\t" : "%e\n", v[b * stride]);
    };
    for (int s = 0; s < 20; ++s)
        eight(&t.src_pwl[0][s], 20);
    // The receiver runs fastest: 20 lines for the first source, then 20 for the second. The loader
    // reads them back in the same nesting.
    for (int s = 0; s < 20; ++s)
        for (int r = 0; r < 20; ++r)
            eight(&t.src_dir[0][s][r], 400);
    for (float c0 : rec_c0)
        std::fprintf(f, "%e\t", c0);
    std::fprintf(f, "\n");
    return 0;
}

// Every line is read and checked before anything changes.
int openfile_iso9613() {
    std::vector<Line> lines = section_lines();
    std::vector<double> values(lines.size());
    std::string text;
    std::vector<double> v;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The tests run left to right, so `v[0]` is looked at only when the line held exactly one
        // number. A refusal returns with panels and tables as they were.
        if (!next_line(text) || !numbers(text, v, 1) || !acceptable(lines[i], v[0]))
            return -1;
        values[i] = v[0];
    }
    // A copy of the current tables, so that fields the section does not hold keep their values
    // when the whole structure is assigned back at the end.
    MultiSourceTables t = multi_source_tables;
    float c0[20];
    // Reads 20 rows and hands each to `store` with its index. It stops at the first bad row, and
    // the `ok && block(...)` chain then reads nothing further.
    auto block = [&](std::size_t columns, auto store) {
        for (int i = 0; i < 20; ++i) {
            if (!next_line(text) || !numbers(text, v, columns))
                return false;
            store(i, v);
        }
        return true;
    };
    bool ok = block(4, [&](int i, const std::vector<double> &x) {
        t.src_x[i] = static_cast<float>(x[0]), t.src_y[i] = static_cast<float>(x[1]);
        t.src_z[i] = static_cast<float>(x[2]), t.src_h[i] = static_cast<float>(x[3]);
    });
    ok = ok && block(4, [&](int i, const std::vector<double> &x) {
        t.rec_x[i] = static_cast<float>(x[0]), t.rec_y[i] = static_cast<float>(x[1]);
        t.rec_z[i] = static_cast<float>(x[2]), t.rec_h[i] = static_cast<float>(x[3]);
    });
    // `store` returns nothing, so a coordinate out of range is remembered here and refused
    // together with the read errors below.
    bool geo_ok = true;
    auto geo = [&](double lat, double lon) { geo_ok = geo_ok && std::fabs(lat) <= 90.0 && std::fabs(lon) <= 180.0; };
    ok = ok && block(2, [&](int i, const std::vector<double> &x) {
        t.src_lat[i] = x[0], t.src_long[i] = x[1];
        geo(x[0], x[1]);
    });
    ok = ok && block(2, [&](int i, const std::vector<double> &x) {
        t.rec_lat[i] = x[0], t.rec_long[i] = x[1];
        geo(x[0], x[1]);
    });
    ok = ok && block(8, [&](int i, const std::vector<double> &x) {
        for (int b = 0; b < 8; ++b)
            t.src_pwl[b][i] = static_cast<float>(x[static_cast<std::size_t>(b)]);
    });
    // One block of 20 receiver rows per source, 400 lines in all; the loop condition ends it after
    // the first failed block.
    for (int s = 0; ok && s < 20; ++s)
        ok = block(8, [&](int r, const std::vector<double> &x) {
            for (int b = 0; b < 8; ++b)
                t.src_dir[b][s][r] = static_cast<float>(x[static_cast<std::size_t>(b)]);
        });
    // The twenty C0 values and the line break that ends them.
    ok = ok && next_line(text) && numbers(text, v, 20);
    // The last point at which the load can be refused. From here on the panels and globals are
    // written and there is no way back.
    if (!ok || !geo_ok)
        return -1;
    for (int i = 0; i < 20; ++i)
        c0[i] = static_cast<float>(v[static_cast<std::size_t>(i)]);

    // The two list selections are held back here, as setting them in the loop would come before
    // their items exist.
    int selection[2] = {1, 1};
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        bool list = l.panel == &calculator_panel && (l.control == SRC_LIST || l.control == REC_LIST);
        if (list)
            selection[l.control == SRC_LIST ? 0 : 1] = static_cast<int>(values[i]);
        else if (l.kind == INT)
            ui::set_value(*l.panel, l.control, static_cast<int>(values[i]));
        else if (l.kind == REAL)
            ui::set_value(*l.panel, l.control, static_cast<float>(values[i]));
        else
            ui::set_value(*l.panel, l.control, values[i]);
    }
    // A list can select only the numbers it lists: they are filled for the counts first.
    const int lists[2][2] = {{SRC_LIST, N_SRC}, {REC_LIST, N_REC}};
    // Per list the order matters: settle the count, rebuild the items, then select.
    for (int k = 0; k < 2; ++k) {
        int n = 0;
        ui::get_value(calculator_panel, lists[k][1], n);
        // The count is raised to the selection if the file disagrees with itself: a count of 5
        // with selection 7 gives 7 items and a count of 7, so the selected number exists.
        n = std::max(n, selection[k]);
        ui::set_value(calculator_panel, lists[k][1], n);
        ui::clear_items(calculator_panel, lists[k][0]);
        for (int i = 1; i <= n; ++i)
            ui::insert_item(calculator_panel, lists[k][0], -1, std::to_string(i), i);
        ui::set_value(calculator_panel, lists[k][0], selection[k]);
    }
    std::copy(std::begin(c0), std::end(c0), rec_c0);
    multi_source_tables = t;
    return 0;
}

// ---- text table -------------------------------------------------------------------------------------

namespace {

// The section titles in file order. The loader compares whole lines with them, so spelling,
// brackets and the space at the end of the last one are part of the format. The first four are
// used by `write_locations`.
const char *const kTitles[7] = {
    "Source Location X-Y-Z-H",
    "Receiver Location X-Y-Z-H",
    "Source Location GPD (DD) lat-long",
    "Receiver Location (DD) lat-long",
    "Source Power 63-125-250-500-1000-2000-4000-8000",
    "Source Directivity ([sou No,1 rec No. 1-20, then sou No. 2, ...) 63-125-250-500-1000-2000-4000-8000",
    "Amet for Receiver No. 1-20 ",
};

// The per-source lines are recognised by their start alone. Their number is not read: the loader
// takes the blocks in the order they stand.
bool is_title(const std::string &line) {
    for (const char *t : kTitles)
        if (line == t)
            return true;
    return line.rfind("Source No. ", 0) == 0;
}

}  // namespace

// Unlike the project section, this table holds only the sources and receivers the panel counts,
// and rounds levels and C0 to one decimal.
void save_to_text_ISO9613() {
    FILE *f = cur_file;
    int ns = 0;
    ui::get_value(calculator_panel, N_SRC, ns);
    int nr = 0;
    ui::get_value(calculator_panel, N_REC, nr);
    // The counts index arrays of 20, so they are clamped before use.
    ns = std::clamp(ns, 1, 20);
    nr = std::clamp(nr, 1, 20);
    const MultiSourceTables &t = multi_source_tables;
    write_locations(f, t, ns, nr, kTitles);
    auto eight = [&](const float *v, int stride) {
        for (int b = 0; b < 8; ++b)
            std::fprintf(f, b < 7 ? "%5.1f\t" : "%5.1f\n", v[b * stride]);
    };
    std::fprintf(f, "%s\n", kTitles[4]);
    for (int i = 0; i < ns; ++i)
        eight(&t.src_pwl[0][i], 20);
    // This title has no rows of its own; the rows follow under one "Source No." line per source,
    // which the loader relies on.
    std::fprintf(f, "%s\n", kTitles[5]);
    for (int s = 0; s < ns; ++s) {
        std::fprintf(f, "Source No. %d\n", s + 1);
        for (int r = 0; r < nr; ++r)
            eight(&t.src_dir[0][s][r], 400);
    }
    std::fprintf(f, "%s\n", kTitles[6]);
    for (int r = 0; r < nr; ++r)
        std::fprintf(f, "%5.1f\t", rec_c0[r]);
    std::fprintf(f, "\n");
}

// Works in stages: split the lines at the titles, check the order of the titles, check the row
// counts against the panel, parse into copies, then store and recalculate. Any refusal before the
// last stage leaves tables and C0 values unchanged.
void load_from_text_ISO9613() {
    int ns = 0, nr = 0;
    ui::get_value(calculator_panel, N_SRC, ns);
    ui::get_value(calculator_panel, N_REC, nr);
    ns = std::clamp(ns, 1, 20);
    nr = std::clamp(nr, 1, 20);
    std::vector<std::string> all;
    std::string line;
    // The cap is far above the largest table: 20 sources and 20 receivers need 7 titles, 20
    // "Source No." lines, 100 location and power rows, 400 directivity rows and the C0 row, 528
    // lines.
    while (all.size() < 2000 && next_line(line)) {
        // Files with CR LF line ends would otherwise fail the exact title comparison.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        all.push_back(line);
    }
    // The lines between one title and the next.
    std::vector<std::vector<std::string>> parts;
    std::vector<std::string> heads;
    for (const std::string &l : all) {
        // `heads` and `parts` grow together, so `parts[i]` holds the rows under `heads[i]`. Blank
        // lines between rows are dropped, but a line before the first title, even a blank one,
        // refuses the table.
        if (is_title(l)) {
            heads.push_back(l);
            parts.emplace_back();
        } else if (!parts.empty() && !l.empty()) {
            parts.back().push_back(l);
        } else if (parts.empty()) {
            rooms::table_not_read();
            return;
        }
    }
    // Seven titles with one "Source No." line per source in the directivity section.
    std::size_t n_dir = 0;
    for (const std::string &h : heads)
        if (h.rfind("Source No. ", 0) == 0)
            ++n_dir;
    // With the first six titles and the last one fixed, this size leaves exactly `n_dir` heads
    // between them, which must then be the "Source No." lines. For 3 sources there are 10 heads: 0
    // to 5 titles, 6 to 8 sources, 9 the C0 title. The size test also comes first so that the
    // indexing below stays in range.
    bool shape = heads.size() == 7 + n_dir;
    for (std::size_t i = 0; shape && i < 6; ++i)
        shape = heads[i] == kTitles[i];
    shape = shape && heads.back() == kTitles[6];
    if (!shape) {
        rooms::table_not_read();
        return;
    }
    auto counts_differ = [] {
        ui::message_popup("File Warning",
                          "The table holds other numbers of sources or receivers than the panel: set the counts first");
    };
    std::size_t nsz = static_cast<std::size_t>(ns), nrz = static_cast<std::size_t>(nr);
    // Rows directly under the directivity title would belong to no source, so `parts[5]` has to be
    // empty.
    if (parts[0].size() != nsz || parts[1].size() != nrz || parts[2].size() != nsz || parts[3].size() != nrz ||
        parts[4].size() != nsz || n_dir != nsz || !parts[5].empty()) {
        counts_differ();
        return;
    }
    // Directivity blocks start at `parts[6]`, one per source, with one row per receiver.
    for (std::size_t s = 0; s < nsz; ++s)
        if (parts[6 + s].size() != nrz) {
            counts_differ();
            return;
        }
    const std::vector<std::string> &c0_part = parts.back();
    std::vector<double> v;
    if (c0_part.size() != 1 || !numbers(c0_part[0], v, nrz)) {
        rooms::table_not_read();
        return;
    }
    // Both copies start from the current values, so sources and receivers beyond the panel's
    // counts keep theirs.
    MultiSourceTables t = multi_source_tables;
    float c0[20];
    std::copy(std::begin(rec_c0), std::end(rec_c0), c0);
    // Taken out of `v` now, because `rows` below parses into the same vector.
    for (std::size_t r = 0; r < nrz; ++r)
        c0[r] = static_cast<float>(v[r]);
    bool ok = true;
    // Shares `ok` with the row handlers: once a row fails to parse or a coordinate is out of
    // range, this loop and later calls do nothing, and the copies are dropped.
    auto rows = [&](const std::vector<std::string> &part, std::size_t columns, auto store) {
        for (std::size_t i = 0; ok && i < part.size(); ++i) {
            ok = numbers(part[i], v, columns);
            if (ok)
                store(static_cast<int>(i), v);
        }
    };
    rows(parts[0], 4, [&](int i, const std::vector<double> &x) {
        t.src_x[i] = static_cast<float>(x[0]), t.src_y[i] = static_cast<float>(x[1]);
        t.src_z[i] = static_cast<float>(x[2]), t.src_h[i] = static_cast<float>(x[3]);
    });
    rows(parts[1], 4, [&](int i, const std::vector<double> &x) {
        t.rec_x[i] = static_cast<float>(x[0]), t.rec_y[i] = static_cast<float>(x[1]);
        t.rec_z[i] = static_cast<float>(x[2]), t.rec_h[i] = static_cast<float>(x[3]);
    });
    rows(parts[2], 2, [&](int i, const std::vector<double> &x) {
        ok = ok && std::fabs(x[0]) <= 90 && std::fabs(x[1]) <= 180;
        t.src_lat[i] = x[0], t.src_long[i] = x[1];
    });
    rows(parts[3], 2, [&](int i, const std::vector<double> &x) {
        ok = ok && std::fabs(x[0]) <= 90 && std::fabs(x[1]) <= 180;
        t.rec_lat[i] = x[0], t.rec_long[i] = x[1];
    });
    rows(parts[4], 8, [&](int i, const std::vector<double> &x) {
        for (int b = 0; b < 8; ++b)
            t.src_pwl[b][i] = static_cast<float>(x[static_cast<std::size_t>(b)]);
    });
    for (std::size_t s = 0; s < nsz; ++s)
        rows(parts[6 + s], 8, [&](int r, const std::vector<double> &x) {
            for (int b = 0; b < 8; ++b)
                t.src_dir[b][s][r] = static_cast<float>(x[static_cast<std::size_t>(b)]);
        });
    if (!ok) {
        rooms::table_not_read();
        return;
    }
    multi_source_tables = t;
    std::copy(std::begin(c0), std::end(c0), rec_c0);
    // Comes after both assignments, so the calculation and display start from the loaded values.
    iso9613_cal_display();
}

// ---- report --------------------------------------------------------------------------------------------

// Sections 1 to 5 of the report for the counts and the included sources; the pair routine fills
// the pair tables as the distances are written.
void write_iso9613_report(FILE *f, int ns, int nr) {
    const MultiSourceTables &t = multi_source_tables;
    // Zero-based indexes of the included sources. Later loops run over positions in this list:
    // with sources 1 and 4 included it is {0, 3}, and position 1 means source 4. Printed numbers
    // add 1.
    std::vector<int> on;
    std::fprintf(f, "Receiver No. - Location (X, Y, Z, H) in meters \n");
    for (int r = 0; r < nr; ++r)
        std::fprintf(f, "%d\t%10.2f\t%10.2f\t%10.2f\t%10.2f\n", r + 1, t.rec_x[r], t.rec_y[r], t.rec_z[r], t.rec_h[r]);
    std::fprintf(f, "\nSource No. - Location (X, Y, Z, H) in meters \n");
    for (int s = 0; s < ns; ++s) {
        if (t.src_on[s] != 1)
            continue;
        on.push_back(s);
        std::fprintf(f, "%d\t%10.2f\t%10.2f\t%10.2f\t%10.2f\n", s + 1, t.src_x[s], t.src_y[s], t.src_z[s], t.src_h[s]);
    }
    std::fprintf(f, "\nDistance between Receiver No. and Source No. in meters  \n");
    std::fprintf(f, "Rcv No.\\Sou No.\t");
    for (int s : on)
        std::fprintf(f, "%d\t", s + 1);
    std::fprintf(f, "\n");
    // A pair without a level (one point) counts nowhere.
    std::vector<std::vector<bool>> valid(static_cast<std::size_t>(nr), std::vector<bool>(on.size()));
    for (int r = 0; r < nr; ++r) {
        std::fprintf(f, "%d\t", r + 1);
        for (std::size_t i = 0; i < on.size(); ++i) {
            bool ok = iso9613_11_without_display(on[i], r);
            valid[static_cast<std::size_t>(r)][i] = ok;
            std::fprintf(f, "%8.1f\t", ok ? t.pair_distance[on[i]][r] : 0.0f);
        }
        std::fprintf(f, "\n");
    }
    std::fprintf(f, "\nReceiver No. SPL 63-125-250-500-1000-2000-4000-8000 - Lin - dBA - A-wt 95%% conf. limits "
                    "(+/- dBA) \n");
    for (int r = 0; r < nr; ++r) {
        double band[8] = {};
        std::vector<iso9613::PairLevels> pairs;
        for (std::size_t i = 0; i < on.size(); ++i) {
            if (!valid[static_cast<std::size_t>(r)][i])
                continue;
            int s = on[i];
            // Levels add as energies, not as decibels: two pairs of 60 dB give 2·10^6, which
            // prints as 63.0.
            for (int b = 0; b < 8; ++b)
                band[b] += std::pow(10.0, t.pair_band_level[b][s][r] / 10.0);
            pairs.push_back({t.pair_level_lin[s][r], t.pair_level_a[s][r], t.pair_sigma[s][r]});
        }
        iso9613::Totals tot = iso9613::receiver_totals(pairs);
        std::fprintf(f, "%d", r + 1);
        for (double e : band)
            std::fprintf(f, "\t%5.1f", 10.0 * std::log10(e));
        std::fprintf(f, "\t%5.1f\t%5.1f\t%5.1f\n", tot.lin, tot.la, tot.u95);
    }
    std::fprintf(f, "\nReceiver No. - Contributions for source No. \t");
    for (int s : on)
        std::fprintf(f, "%d\t", s + 1);
    std::fprintf(f, "in dBA, and the total dBA from all sources \n");
    for (int r = 0; r < nr; ++r) {
        std::fprintf(f, "%d\t", r + 1);
        double sum = 0;
        for (std::size_t i = 0; i < on.size(); ++i) {
            // A pair without a level enters as -400 dBA, an energy of 10^-40. That is too small to
            // alter a real sum, yet keeps the logarithm below defined when the receiver has no
            // other pair.
            float la = valid[static_cast<std::size_t>(r)][i] ? t.pair_level_a[on[i]][r] : -400.0f;
            std::fprintf(f, "%5.1f\t", la);
            sum += std::pow(10.0, la / 10.0);
        }
        std::fprintf(f, "%5.1f\n", 10.0 * std::log10(sum));
    }
}

// Asks for a file and writes the report there; no included source or a cancelled dialog ends it
// before any file is opened.
void output_iso9613_from_QEX() {
    int ns = 0, nr = 0;
    ui::get_value(calculator_panel, N_SRC, ns);
    ui::get_value(calculator_panel, N_REC, nr);
    ns = std::clamp(ns, 1, 20);
    nr = std::clamp(nr, 1, 20);
    bool any = false;
    for (int s = 0; s < ns; ++s)
        any = any || multi_source_tables.src_on[s] == 1;
    if (!any) {
        ui::message_popup("Warning", "No source is included: the report was not written");
        return;
    }
    std::string path;
    if (ui::file_select_popup(popup_dir, "myname.txt", "*.txt", "Select File to Save", true, path) == ui::FILE_NONE)
        return;
    file_path = path;
    // Written beside the chosen file and renamed over it: a failure leaves no half report.
    std::string tmp = path + ".tmp";
    FILE *f = std::fopen(tmp.c_str(), "w");
    if (!f) {
        ui::message_popup("Error", "The report \"" + path + "\" could not be written");
        return;
    }
    write_iso9613_report(f, ns, nr);
    // Write errors can stay hidden in the buffer, so it is flushed before the error flag is read.
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    // fclose stands first so that the file is closed even when the flush has already failed; its
    // own result counts too.
    ok = std::fclose(f) == 0 && ok;
    // The rename runs only after a clean write and close. On failure the temporary file is removed
    // and the user is told.
    if (!ok || std::rename(tmp.c_str(), path.c_str()) != 0) {
        std::remove(tmp.c_str());
        ui::message_popup("Error", "The report \"" + path + "\" could not be written");
    }
}

void register_propagation_iso9613_files() {
    // Without an entry for the calculator nothing is registered. The text table's two handlers
    // share slot 1, so saving and loading refer to the same table.
    if (CalculatorEntry *e = calculator_entry(83)) {
        e->open_section = &openfile_iso9613;
        e->save_section = &savefile_iso9613;
        e->save_table[1] = &save_to_text_ISO9613;
        e->load_table[1] = &load_from_text_ISO9613;
        // Of the barrier panel, what the calculator does not hand over itself: the source and
        // wave types, the ground model, the ground classes, the wind profile and roughness.
        // Whether the directivity's absorption is typed or 0. The ground factors Gs, Gm and
        // Gr as typed for the method that takes them so (the other methods compute them).
        e->extra_inputs = {{12, 31}, {12, 41}, {12, 30}, {12, 33}, {12, 35}, {12, 34}, {12, 42},
                           {12, 24}, {12, 32}, {84, 214}, {84, 62}, {84, 60}, {84, 61}};
    }
}
