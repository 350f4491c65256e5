// Calculator 81's project-file section (119 lines and six tables of 20 sources and receivers),
// its text table of positions, powers and directivities, and its report.
#include "app/propagation/concawe.h"

#include "app/propagation/core/concawe_core.h"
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

using namespace concawe_ids;

namespace {

// The kind fixes how a control travels to and from the file: INT as int with %d, REAL as float
// with %e, GEO as double with %lf. It also selects the check made on opening.
enum Kind { INT, REAL, GEO };

struct Line {
    int control;
    Kind kind;
};

// Gives the scalar lines of the project section in file order. savefile_concawe and
// openfile_concawe both walk this list and the file carries no labels, so the order is the format:
// inserting, removing or swapping an entry shifts every later value of an already saved project
// onto the wrong control.
std::vector<Line> section_lines() {
    std::vector<Line> s;
    auto add = [&](Kind kind, std::initializer_list<int> controls) {
        for (int c : controls)
            s.push_back({c, kind});
    };
    add(INT, {STAB_MODE, STAB_DAY, STAB_NIGHT, GROUND_CHOICE, K7_FORMULA, SURFACE});
    add(REAL, {TEMPERATURE, HUMIDITY, PRESSURE_KPA, TEMP_GRADIENT, WIND, WIND_HEIGHT, K7_PATH, GROUND_1, A_X, A_Y,
               A_TOP, B_X, B_Y, B_TOP, GROUND_2, C_X, C_Y, C_TOP, D_X, D_Y, D_TOP});
    add(INT, {N_BARRIERS});
    for (int c : kTerms[6])
        s.push_back({c, REAL});
    add(INT, {N_SRC, N_REC, SRC_SELECT});
    add(REAL, {S_X, S_Y, S_Z, S_H});
    add(INT, {REC_SELECT});
    add(REAL, {R_X, R_Y, R_Z, R_H});
    for (int c : kSwitches)
        s.push_back({c, INT});
    for (int c : kLw)
        s.push_back({c, REAL});
    for (int c : kDir)
        s.push_back({c, REAL});
    for (int c : kOn)
        s.push_back({c, INT});
    for (int c : kTol)
        s.push_back({c, REAL});
    add(REAL, {COMMON_TOL});
    add(INT, {POSITION_MODE});
    add(GEO, {A_LAT, A_LON, B_LAT, B_LON, S_LAT, S_LON, R_LAT, R_LON});
    return s;
}

// Selects the narrower of the two GEO ranges in acceptable(); any other GEO control is taken as a
// longitude, so a new latitude control has to be added here.
bool is_latitude(int control) { return control == A_LAT || control == B_LAT || control == S_LAT || control == R_LAT; }

// n whitespace-separated finite numbers and nothing else.
bool parse_numbers(const std::string &line, int n, double *out) {
    const char *p = line.c_str();
    // strtod skips leading blanks and tabs and leaves end at p when it finds no number, so a row
    // with too few columns fails here. It also accepts "inf" and "nan" and overflows "1e999" to
    // infinity, which is why isfinite is tested. On failure out may already hold the first numbers
    // of the row.
    for (int i = 0; i < n; ++i) {
        char *end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p || !std::isfinite(v))
            return false;
        out[i] = v;
        p = end;
    }
    // Trailing blanks are allowed, but an extra column or a stray word leaves p short of the
    // terminator and the row is refused.
    while (*p == ' ' || *p == '\t')
        ++p;
    return *p == '\0';
}

// One line of n whitespace-separated finite numbers and nothing else.
bool read_numbers(int n, double *out) {
    char line[1024];
    if (!cur_file || !std::fgets(line, sizeof line, cur_file))
        return false;
    // No line break in the buffer means that the line is longer than 1023 characters, unless it is
    // the last line of the file. Going on would hand the rest of it to the next call as a row of
    // its own.
    if (!std::strchr(line, '\n') && !std::feof(cur_file))
        return false;
    std::string s(line);
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    return parse_numbers(s, n, out);
}

bool latitude_ok(double v) { return v >= -90.0 && v <= 90.0; }
bool longitude_ok(double v) { return v >= -180.0 && v <= 180.0; }

// Decides whether one value of the project section may be put on the panel. GEO values must lie in
// range, REAL ones need only the finiteness already tested by parse_numbers, and INT ones must be
// whole and fit their control. An INT control that the panel does not know refuses the whole file.
bool acceptable(const Line &l, double v) {
    int p = calculator_panel;
    if (l.kind == GEO)
        return is_latitude(l.control) ? latitude_ok(v) : longitude_ok(v);
    if (l.kind == REAL)
        return true;
    if (v != std::floor(v))
        return false;
    // These four are tested before the control's own items are consulted. The selectors may hold
    // fewer items now than after the load: with 3 sources on the panel, a file that selects source
    // 7 would fail has_item. The limit of 20 is the size of the tables.
    if (l.control == N_SRC || l.control == N_REC || l.control == SRC_SELECT || l.control == REC_SELECT)
        return v >= 1 && v <= 20;
    ui::Kind k;
    if (ui::control_kind(p, l.control, k) < 0)
        return false;
    if (k == ui::Kind::Ring || k == ui::Kind::List)
        return rooms::has_item(p, l.control, v);
    if (k == ui::Kind::Binary)
        return v == 0.0 || v == 1.0;
    return true;
}

// The two row-selectors hold items only up to the counts: the saved selection is put back with
// the items a run would give it.
void set_selection(int control, int value) {
    int p = calculator_panel;
    ui::clear_items(p, control);
    for (int i = 1; i <= value; ++i)
        ui::insert_item(p, control, -1, std::to_string(i), i);
    ui::set_value(p, control, value);
}

// Staging area for both loaders, filled and checked before multi_source_tables is touched. It is
// indexed as the file is laid out, row first and band last, while the multi-source tables put the
// band first, so the copy loops swap the indices.
struct Tables {
    double pos[2][20][4];  // sources, receivers: x, y, Z, H
    double geo[2][20][2];
    double pwl[20][7];
    double dir[20][20][7];
};

} // namespace

int savefile_concawe() {
    int p = calculator_panel;
    for (const Line &l : section_lines()) {
        if (l.kind == INT) {
            int v = 0;
            ui::get_value(p, l.control, v);
            std::fprintf(cur_file, "%d\n", v);
        } else if (l.kind == REAL) {
            float v = 0;
            ui::get_value(p, l.control, v);
            std::fprintf(cur_file, "%e\n", v);
        } else {
            double v = 0;
            ui::get_value(p, l.control, v);
            // Six decimals of a degree are about 0.1 m on the ground, so saved positions keep that
            // resolution.
            std::fprintf(cur_file, "%lf\n", v);
        }
    }
    // All 20 rows of each table are written whatever the counts are, 500 rows in all: 80 of
    // positions, 20 of powers and 400 of directivities. The reader can therefore use fixed loops,
    // and rows beyond the counts survive a save and reopen.
    const MultiSourceTables &t = multi_source_tables;
    for (int i = 0; i < 20; ++i)
        std::fprintf(cur_file, "%e\t%e\t%e\t%e\n", t.src_x[i], t.src_y[i], t.src_z[i], t.src_h[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(cur_file, "%e\t%e\t%e\t%e\n", t.rec_x[i], t.rec_y[i], t.rec_z[i], t.rec_h[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(cur_file, "%lf\t%lf\n", t.src_lat[i], t.src_long[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(cur_file, "%lf\t%lf\n", t.rec_lat[i], t.rec_long[i]);
    for (int i = 0; i < 20; ++i)
        std::fprintf(cur_file, "%e\t%e\t%e\t%e\t%e\t%e\t%e\n", t.src_pwl[0][i], t.src_pwl[1][i], t.src_pwl[2][i],
                     t.src_pwl[3][i], t.src_pwl[4][i], t.src_pwl[5][i], t.src_pwl[6][i]);
    // The receiver runs fastest: rows 1 to 20 belong to source 1, rows 21 to 40 to source 2.
    // openfile_concawe nests its loops the same way.
    for (int s = 0; s < 20; ++s)
        for (int r = 0; r < 20; ++r)
            std::fprintf(cur_file, "%e\t%e\t%e\t%e\t%e\t%e\t%e\n", t.src_dir[0][s][r], t.src_dir[1][s][r],
                         t.src_dir[2][s][r], t.src_dir[3][s][r], t.src_dir[4][s][r], t.src_dir[5][s][r],
                         t.src_dir[6][s][r]);
    return 0;
}

// Every line and every table row is read and checked before anything changes.
int openfile_concawe() {
    int p = calculator_panel;
    std::vector<Line> lines = section_lines();
    std::vector<double> values(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // The read comes first, so acceptable() is not asked about a value that was never filled
        // in. Each call uses up one line, and a blank line fails because it holds no number.
        if (!read_numbers(1, &values[i]) || !acceptable(lines[i], values[i]))
            return -1;
    }
    // Static because its 3180 doubles, about 25 kB, would weigh on the stack. What an earlier load
    // left behind does no harm, since every element is overwritten before the copy below.
    static Tables tb;
    for (auto &side : tb.pos)
        for (auto &row : side)
            if (!read_numbers(4, row))
                return -1;
    for (auto &side : tb.geo)
        for (auto &row : side)
            if (!read_numbers(2, row) || !latitude_ok(row[0]) || !longitude_ok(row[1]))
                return -1;
    for (auto &row : tb.pwl)
        if (!read_numbers(7, row))
            return -1;
    for (auto &src : tb.dir)
        for (auto &row : src)
            if (!read_numbers(7, row))
                return -1;

    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Line &l = lines[i];
        // The selectors need their item lists rebuilt before the value can be set, so they go
        // through set_selection; the others take the value in the type that savefile_concawe reads
        // them with.
        if (l.control == SRC_SELECT || l.control == REC_SELECT)
            set_selection(l.control, static_cast<int>(values[i]));
        else if (l.kind == INT)
            ui::set_value(p, l.control, static_cast<int>(values[i]));
        else if (l.kind == REAL)
            ui::set_value(p, l.control, static_cast<float>(values[i]));
        else
            ui::set_value(p, l.control, values[i]);
    }
    MultiSourceTables &t = multi_source_tables;
    for (int i = 0; i < 20; ++i) {
        t.src_x[i] = tb.pos[0][i][0];
        t.src_y[i] = static_cast<float>(tb.pos[0][i][1]);
        t.src_z[i] = static_cast<float>(tb.pos[0][i][2]);
        t.src_h[i] = static_cast<float>(tb.pos[0][i][3]);
        t.rec_x[i] = tb.pos[1][i][0];
        t.rec_y[i] = static_cast<float>(tb.pos[1][i][1]);
        t.rec_z[i] = static_cast<float>(tb.pos[1][i][2]);
        t.rec_h[i] = static_cast<float>(tb.pos[1][i][3]);
        t.src_lat[i] = tb.geo[0][i][0];
        t.src_long[i] = tb.geo[0][i][1];
        t.rec_lat[i] = tb.geo[1][i][0];
        t.rec_long[i] = tb.geo[1][i][1];
        // tb rows are per source with the bands across, so [i][b] becomes [b][i], and [i][r][b]
        // becomes [b][i][r].
        for (int b = 0; b < 7; ++b) {
            t.src_pwl[b][i] = static_cast<float>(tb.pwl[i][b]);
            for (int r = 0; r < 20; ++r)
                t.src_dir[b][i][r] = static_cast<float>(tb.dir[i][r][b]);
        }
    }
    return 0;
}

// ---- text table ------------------------------------------------------------------------------------

namespace {

// These titles are also the section markers: load_from_text_CONCAWE compares whole lines with them
// in this order. Changing a single character makes tables written earlier unreadable.
const char *const kTitles[6] = {
    "Source Location X-Y-Z-H",
    "Receiver Location X-Y-Z-H",
    "Source Location GPD (DD) lat-long",
    "Receiver Location (DD) lat-long",
    "Source Power 63-125-250-500-1000-2000-4000",
    "Source Directivity ([sou No,1 rec No. 1-20, then sou No. 2, ...) 63-125-250-500-1000-2000-4000",
};

} // namespace

void save_to_text_CONCAWE() {
    const MultiSourceTables &t = multi_source_tables;
    int ns = 0, nr = 0;
    ui::get_value(calculator_panel, N_SRC, ns);
    ui::get_value(calculator_panel, N_REC, nr);
    ns = std::clamp(ns, 1, 20);
    nr = std::clamp(nr, 1, 20);
    // The loader expects the four position sections before the powers, so this call has to come
    // first.
    write_locations(cur_file, t, ns, nr, kTitles);
    std::fprintf(cur_file, "%s\n", kTitles[4]);
    for (int i = 0; i < ns; ++i)
        std::fprintf(cur_file, "%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", t.src_pwl[0][i], t.src_pwl[1][i],
                     t.src_pwl[2][i], t.src_pwl[3][i], t.src_pwl[4][i], t.src_pwl[5][i], t.src_pwl[6][i]);
    std::fprintf(cur_file, "%s\n", kTitles[5]);
    for (int s = 0; s < ns; ++s) {
        // The number starts at 1 and must rise without gaps, because the loader looks for exactly
        // this line before each block of receiver rows.
        std::fprintf(cur_file, "Source No. %d\n", s + 1);
        for (int r = 0; r < nr; ++r)
            std::fprintf(cur_file, "%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", t.src_dir[0][s][r],
                         t.src_dir[1][s][r], t.src_dir[2][s][r], t.src_dir[3][s][r], t.src_dir[4][s][r],
                         t.src_dir[5][s][r], t.src_dir[6][s][r]);
    }
}

namespace {

// The lines of a text table without their line breaks.
bool read_all_lines(std::vector<std::string> &out) {
    char buf[1024];
    while (std::fgets(buf, sizeof buf, cur_file)) {
        std::string s(buf);
        // A full buffer without a line break is a line cut in two, which would be counted as two
        // rows.
        if (s.size() == sizeof buf - 1 && s.back() != '\n')
            return false;
        while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
            s.pop_back();
        out.push_back(s);
        // The largest table the loader can accept has 526 lines: 6 titles, 100 rows in the first
        // five sections and 20 blocks of 21 lines. The cap leaves room for trailing blank lines
        // and stops a huge unrelated file from being gathered in memory.
        if (out.size() > 2000)
            return false;
    }
    return true;
}

// A line that starts with a number: a row of some section.
bool is_row(const std::string &line) {
    const char *p = line.c_str();
    char *end = nullptr;
    std::strtod(p, &end);
    return end != p;
}

// Lets the loader tell a section that ended early from a damaged row. rfind from position 0 tests
// only the start of the line, so any source number matches.
bool is_title(const std::string &line) {
    for (const char *t : kTitles)
        if (line == t)
            return true;
    return line.rfind("Source No. ", 0) == 0;
}

} // namespace

// Reads the table against the counts now on the panel, which it does not change. The sections are
// parsed in order into tb, and the first problem sets one of two flags: counts_differ when the
// layout is sound but has other numbers of rows, malformed for the rest. Either flag ends in a
// message and a return before multi_source_tables is altered.
void load_from_text_CONCAWE() {
    int p = calculator_panel;
    int ns = 0, nr = 0;
    ui::get_value(p, N_SRC, ns);
    ui::get_value(p, N_REC, nr);
    ns = std::clamp(ns, 1, 20);
    nr = std::clamp(nr, 1, 20);
    std::vector<std::string> lines;
    bool readable = read_all_lines(lines);
    // Blank lines at the end would otherwise count as left-over content in the final check. A
    // blank line further up is still an error.
    while (!lines.empty() && lines.back().find_first_not_of(" \t") == std::string::npos)
        lines.pop_back();

    // The rows each section must hold with the panel's counts.
    const int rows[5] = {ns, nr, ns, nr, ns};
    const int cols[5] = {4, 4, 2, 2, 7};
    static Tables tb;
    std::size_t at = 0;
    bool counts_differ = false, malformed = !readable;
    // Fetches one row without moving on; the caller advances at only on success. With 3 sources on
    // the panel and 2 in the file, the third request meets the receiver title, so the counts
    // differ. A line that is neither a title nor n numbers is malformed.
    auto row_at = [&](std::size_t i, int n, double *out) {
        if (i >= lines.size() || is_title(lines[i])) {
            counts_differ = true;
            return false;
        }
        if (!parse_numbers(lines[i], n, out)) {
            malformed = true;
            return false;
        }
        return true;
    };
    for (int sec = 0; sec < 6 && !counts_differ && !malformed; ++sec) {
        if (at >= lines.size() || lines[at] != kTitles[sec]) {
            // A row where a title belongs: the file was written with other counts.
            if (at < lines.size() && is_row(lines[at]) && sec > 0)
                counts_differ = true;
            else
                malformed = true;
            break;
        }
        ++at;
        if (sec < 5) {
            for (int i = 0; i < rows[sec] && !counts_differ && !malformed; ++i) {
                // Sections 0 and 1 fill the positions, 2 and 3 the latitudes and longitudes, and 4
                // the powers. The directivities have a heading for each source and are read by the
                // loop below.
                double *out = sec < 2 ? tb.pos[sec][i] : sec < 4 ? tb.geo[sec - 2][i] : tb.pwl[i];
                if (row_at(at, cols[sec], out))
                    ++at;
            }
            continue;
        }
        for (int s = 0; s < ns && !counts_differ && !malformed; ++s) {
            if (at >= lines.size() || lines[at] != "Source No. " + std::to_string(s + 1)) {
                if (at >= lines.size() || is_row(lines[at]))
                    counts_differ = true;
                else
                    malformed = true;
                break;
            }
            ++at;
            for (int r = 0; r < nr && !counts_differ && !malformed; ++r)
                if (row_at(at, 7, tb.dir[s][r]))
                    ++at;
        }
    }
    // Everything the counts ask for was found, yet lines remain, for example the rows of further
    // receivers after the last source.
    if (!counts_differ && !malformed && at != lines.size())
        counts_differ = true;
    // Ranges are looked at only once the layout has matched, and only in the rows just read: the
    // rest of the static tb may hold values of an earlier load.
    if (!malformed && !counts_differ) {
        for (int sec = 2; sec < 4; ++sec)
            for (int i = 0; i < rows[sec]; ++i)
                if (!latitude_ok(tb.geo[sec - 2][i][0]) || !longitude_ok(tb.geo[sec - 2][i][1]))
                    malformed = true;
    }
    if (counts_differ) {
        ui::message_popup("File Warning", "The table holds other numbers of sources or receivers than the panel: set "
                                          "the counts first");
        return;
    }
    if (malformed) {
        rooms::table_not_read();
        return;
    }
    MultiSourceTables &t = multi_source_tables;
    // Rows beyond the counts keep their present values, as do directivities towards receivers
    // beyond nr.
    for (int i = 0; i < ns; ++i) {
        t.src_x[i] = tb.pos[0][i][0];
        t.src_y[i] = static_cast<float>(tb.pos[0][i][1]);
        t.src_z[i] = static_cast<float>(tb.pos[0][i][2]);
        t.src_h[i] = static_cast<float>(tb.pos[0][i][3]);
        t.src_lat[i] = tb.geo[0][i][0];
        t.src_long[i] = tb.geo[0][i][1];
        for (int b = 0; b < 7; ++b) {
            t.src_pwl[b][i] = static_cast<float>(tb.pwl[i][b]);
            for (int r = 0; r < nr; ++r)
                t.src_dir[b][i][r] = static_cast<float>(tb.dir[i][r][b]);
        }
    }
    for (int i = 0; i < nr; ++i) {
        t.rec_x[i] = tb.pos[1][i][0];
        t.rec_y[i] = static_cast<float>(tb.pos[1][i][1]);
        t.rec_z[i] = static_cast<float>(tb.pos[1][i][2]);
        t.rec_h[i] = static_cast<float>(tb.pos[1][i][3]);
        t.rec_lat[i] = tb.geo[1][i][0];
        t.rec_long[i] = tb.geo[1][i][1];
    }
    ocma_cal_display();
}

// ---- report ---------------------------------------------------------------------------------------------

void output_concawe_from_QEX() {
    int p = calculator_panel;
    int ns = 0, nr = 0;
    ui::get_value(p, N_SRC, ns);
    ui::get_value(p, N_REC, nr);
    ns = std::clamp(ns, 1, 20);
    nr = std::clamp(nr, 1, 20);
    const MultiSourceTables &t = multi_source_tables;
    std::vector<int> included;
    for (int s = 0; s < ns; ++s)
        if (t.src_on[s] == 1)
            included.push_back(s);
    if (included.empty()) {
        ui::message_popup("Warning", "No source is included: the report was not written");
        return;
    }
    std::string path;
    if (ui::file_select_popup(popup_dir, "myname.txt", "*.txt", "Select File to Save", true, path) == ui::FILE_NONE)
        return;
    file_path = path;
    // Kept outside the writer so that the list of pairs without a level can be shown after the
    // file has been dealt with.
    std::string skipped;
    bool ok = write_file_atomically(path, [&](FILE *f) {
        std::fprintf(f, "Receiver No. - Location (X, Y, Z, H) in meters \n");
        for (int r = 0; r < nr; ++r)
            std::fprintf(f, "%d\t%10.2f\t%10.2f\t%10.2f\t%10.2f\n", r + 1, t.rec_x[r], t.rec_y[r], t.rec_z[r],
                         t.rec_h[r]);
        std::fprintf(f, "\nSource No. - Location (X, Y, Z, H) in meters \n");
        for (int s : included)
            std::fprintf(f, "%d\t%10.2f\t%10.2f\t%10.2f\t%10.2f\n", s + 1, t.src_x[s], t.src_y[s], t.src_z[s],
                         t.src_h[s]);
        std::fprintf(f, "\nDistance between Receiver No. and Source No. in meters  \n");
        std::fprintf(f, "Rcv No.\\Sou No.\t");
        for (int s : included)
            std::fprintf(f, "%d\t", s + 1);
        std::fprintf(f, "\n");
        // Pairs with a level, per receiver; the runs fill the pair tables the sections below read.
        std::vector<std::vector<bool>> has(20, std::vector<bool>(20, false));
        skipped.clear();
        for (int r = 0; r < nr; ++r) {
            std::fprintf(f, "%d\t", r + 1);
            for (int s : included) {
                has[s][r] = concawe_11_without_display(s, r);
                if (!has[s][r])
                    skipped += (skipped.empty() ? "" : "\n") + concawe_no_level_text(s, r);
                // A pair without a level is printed as 0.0 instead of whatever pair_distance holds
                // for it.
                std::fprintf(f, "%8.1f\t", has[s][r] ? t.pair_distance[s][r] : 0.0f);
            }
            std::fprintf(f, "\n");
        }
        std::fprintf(f, "\nReceiver No. SPL 63-125-250-500-1000-2000-4000 - Lin - dBA - A-wt 95%% conf. limits (+/- "
                        "dBA) \n");
        for (int r = 0; r < nr; ++r) {
            std::vector<concawe::PairLevels> pairs;
            double band[7] = {};
            for (int s : included) {
                if (!has[s][r])
                    continue;
                pairs.push_back({t.pair_level_lin[s][r], t.pair_level_a[s][r], t.pair_sigma[s][r]});
                // Levels add as energies: two pairs at 60.0 dB give 10^6 + 10^6, which the log10
                // below turns into 63.0 dB.
                for (int b = 0; b < 7; ++b)
                    band[b] += std::pow(10.0, t.pair_band_level[b][s][r] / 10.0);
            }
            concawe::Totals tot = concawe::totals(pairs.data(), static_cast<int>(pairs.size()));
            std::fprintf(f, "%d", r + 1);
            // No pair reached this receiver. The ten dashes stand for seven bands, Lin, dBA and
            // the limits, and the continue keeps log10 away from a zero sum.
            if (!tot.any) {
                std::fprintf(f, "\t-\t-\t-\t-\t-\t-\t-\t-\t-\t-\n");
                continue;
            }
            for (double e : band)
                std::fprintf(f, "\t%5.1f", 10.0 * std::log10(e));
            std::fprintf(f, "\t%5.1f\t%5.1f\t%5.1f\n", tot.lin, tot.a, tot.half_width);
        }
        std::fprintf(f, "\nReceiver No. - Contributions for source No. \t");
        for (int s : included)
            std::fprintf(f, "%d\t", s + 1);
        std::fprintf(f, "in dBA, and the total dBA from all sources \n");
        for (int r = 0; r < nr; ++r) {
            std::fprintf(f, "%d\t", r + 1);
            double sum = 0;
            for (int s : included) {
                if (!has[s][r]) {
                    std::fprintf(f, "    -\t");
                    continue;
                }
                std::fprintf(f, "%5.1f\t", t.pair_level_a[s][r]);
                // The same energy sum over the same pairs as in concawe::totals, so this last
                // column agrees with the dBA column of the section above.
                sum += std::pow(10.0, t.pair_level_a[s][r] / 10.0);
            }
            if (sum > 0.0)
                std::fprintf(f, "%5.1f\n", 10.0 * std::log10(sum));
            else
                std::fprintf(f, "    -\n");
        }
    });
    // Both messages may appear: skipped pairs are listed even if the file could not be written.
    if (!skipped.empty())
        ui::message_popup("Warning", skipped);
    if (!ok)
        ui::message_popup("Error", "Cannot write the report file " + path);
}

void register_concawe_files() {
    // Nothing is hooked up if there is no entry 81. Each save handler must stay paired with its
    // reader, the table ones under the same index 1, since each pair shares one layout.
    if (CalculatorEntry *e = calculator_entry(81)) {
        e->open_section = &openfile_concawe;
        e->save_section = &savefile_concawe;
        e->save_table[1] = &save_to_text_CONCAWE;
        e->load_table[1] = &load_from_text_CONCAWE;
        // Of the barrier panel, what the calculator does not hand over itself: the ground
        // classes either side and at the barrier, the ground model and the roughness.
        // And the calculator's own ground-reflection and barrier-ends switches.
        e->extra_inputs = {{12, 33}, {12, 35}, {12, 34}, {12, 30}, {12, 32}, {18, 35}, {18, 36}};
    }
}
