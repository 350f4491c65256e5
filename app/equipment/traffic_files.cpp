// The traffic calculators' project-file sections and the hourly text tables of 72 and 73.
#include "app/equipment/traffic.h"
#include "app/equipment/section_lines.h"

#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// ---- sections: one value a line, integers "%d", reals "%e" ----

struct Field {
    // Control number on `calculator_panel`. A position in a field list is also a line position in
    // the section, so inserting, removing or moving an entry changes the file format.
    int control;
    // Selects "%d" or "%e" on saving and the matching checked reader on loading, so the two
    // directions cannot disagree about a line.
    bool integer;
};

// Gives 72 lines: 16 single controls, 18 speeds, control 133, 18 flows, control 132, then 18
// heavy-vehicle shares. Control 132 stands in the list twice, so it takes two lines, and on
// loading the later line is applied last.
std::vector<Field> cortn_fields() {
    std::vector<Field> f = {{130, false}, {54, false}, {52, false}, {132, false}, {128, false}, {129, false},
                            {127, false}, {124, false}, {126, false}, {53, true},   {125, false}, {170, true},
                            {169, true},  {168, true},  {55, false},  {131, false}};
    for (int c : kCortnSpeed)
        f.push_back({c, false});
    f.push_back({133, false});
    for (int c : kCortnFlow)
        f.push_back({c, false});
    f.push_back({132, false});
    for (int c : kCortnHeavy)
        f.push_back({c, false});
    return f;
}

// Gives 125 lines: four single controls, three blocks of 24 hours (level, volume, speed), the
// integer control 5, then the 24 distance and 24 shielding adjustments. Control 5 sits between the
// blocks, so the five columns are not one continuous run.
std::vector<Field> fhwa_fields() {
    std::vector<Field> f = {{15, false}, {14, false}, {13, false}, {12, false}};
    for (int c : kFhwaLevel)
        f.push_back({c, false});
    for (int c : kFhwaVolume)
        f.push_back({c, false});
    for (int c : kFhwaSpeed)
        f.push_back({c, false});
    f.push_back({5, true});
    for (int c : kFhwaDistance)
        f.push_back({c, false});
    for (int c : kFhwaShielding)
        f.push_back({c, false});
    return f;
}

// Control 28 must stay first: `openfile_railuk` takes `values[0]` as the vehicle class before it
// applies the rest. The list is fixed, so it is built once and handed out by reference.
const std::vector<Field>& rail_fields() {
    static const std::vector<Field> f = {{28, true},  {26, true},  {62, false}, {27, false}, {53, false}, {52, false},
                                         {50, false}, {49, false}, {48, false}, {51, false}, {44, false}, {47, false},
                                         {25, true},  {45, false}, {46, false}, {70, true},  {68, true},  {67, true},
                                         {69, true},  {55, false}, {54, false}};
    return f;
}

// Must keep controls 127, 126 and 125, from which `openfile_cnossos` works out `cnossos_plot`
// after a load.
const std::vector<Field>& cnossos_fields() {
    static const std::vector<Field> f = {
        {10, true},   {163, true},  {161, true},  {50, false},  {47, false},  {45, false},  {66, false},
        {16, true},   {127, true},  {126, true},  {125, true},  {72, false},  {25, false},  {24, false},
        {22, false},  {19, false},  {21, false},  {53, false},  {30, false},  {29, false},  {28, false},
        {23, false},  {26, false},  {51, false},  {35, false},  {33, false},  {32, false},  {31, false},
        {20, false},  {71, false},  {58, false},  {57, false},  {56, false},  {43, false},  {55, false},
        {70, false},  {62, false},  {61, false},  {60, false},  {48, false},  {59, false}};
    return f;
}

// A control whose kind cannot be determined counts as a plain value, so `apply_section` sets it
// directly instead of searching its items.
bool is_choice(int control) {
    ui::Kind k;
    return ui::control_kind(calculator_panel, control, k) == ui::OK && (k == ui::Kind::Ring || k == ui::Kind::List);
}

int write_section(const std::vector<Field>& fields) {
    for (const Field& f : fields) {
        double v = 0;
        ui::get_value(calculator_panel, f.control, v);
        // `lround` has no defined result for NaN or infinity, so these are written as 0. Other
        // values are rounded, not cut: 2.7 becomes 3.
        if (f.integer)
            std::fprintf(cur_file, "%d\n", static_cast<int>(std::lround(std::isfinite(v) ? v : 0)));
        else
            std::fprintf(cur_file, "%e\n", static_cast<double>(static_cast<float>(v)));
    }
    return 0;
}

// Reads and checks every line before anything changes.
bool read_section(const std::vector<Field>& fields, std::vector<double>& values) {
    // Values are collected in the order of `fields`, integers widened to double without loss.
    // After false the vector holds just the lines read so far and must not be applied.
    values.clear();
    for (const Field& f : fields) {
        if (f.integer) {
            int x = 0;
            if (!section_lines::read_int(cur_file, x))
                return false;
            values.push_back(x);
        } else {
            float x = 0;
            if (!section_lines::read_real(cur_file, x))
                return false;
            values.push_back(x);
        }
    }
    return true;
}

// Sets the controls; a ring value the ring does not offer leaves the ring unchanged.
void apply_section(const std::vector<Field>& fields, const std::vector<double>& values) {
    int p = calculator_panel;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        int c = fields[i].control;
        // For a ring or list the stored number is the value of an item, not its position, so the
        // position is looked up first. With items 10, 20 and 30, a stored 20 selects index 1.
        if (is_choice(c)) {
            int n = 0;
            ui::num_items(p, c, n);
            for (int k = 0; k < n; ++k) {
                double item = 0;
                ui::get_item_value(p, c, k, item);
                // The comparison is exact. An integer line comes back unchanged through the
                // double, so it matches an item of the same whole value.
                if (item == values[i]) {
                    ui::set_index(p, c, k);
                    break;
                }
            }
        } else {
            ui::set_value(p, c, values[i]);
        }
    }
}

// Reading is finished before the first control is set: a short or malformed section returns -1 and
// leaves the panel as it was.
int open_section(const std::vector<Field>& fields) {
    std::vector<double> values;
    if (!read_section(fields, values))
        return -1;
    apply_section(fields, values);
    return 0;
}

// ---- text tables ----

const char* const kCortnHeader =
    "Hour of day\t Vehicle Num. per hour\t Heavy vehicles percentage (%)\t Ave. speed (km/h)\n";
// The header must stay a single line with its newline at the end, because `skip_header` drops just
// the text up to the first newline before the rows are read.
const char* const kFhwaHeader =
    "Hour of day\t Vehicle noise ELi (dB) \t Vehicle volume Vi (vehicles/hr)\t  Vehicle speed vi (km/hr) \t "
    "Adjustment for distance (dB) \t Adjustment for shielding etc.(dB) \n";

float control_value(int control) {
    float v = 0;
    ui::get_value(calculator_panel, control, v);
    return v;
}

// Skips the header line whatever its length: its first 500 characters go to `text_header`.
std::size_t skip_header(const char* text, std::size_t size) {
    // Returns the position after the first newline, or `size` if there is none; the parser then
    // finds no row and refuses the text. `text_header` needs room for 501 characters, the last
    // being the terminator.
    std::size_t i = 0, kept = 0;
    while (i < size && text[i] != '\n') {
        if (kept < 500)
            text_header[kept++] = text[i];
        ++i;
    }
    text_header[kept] = '\0';
    return i < size ? i + 1 : i;
}

// The next whitespace-separated token; false when none is left or it is overlong.
bool token(const char* text, std::size_t size, std::size_t& pos, std::string& out, std::size_t limit) {
    // `isspace` is undefined for negative values, and a plain char can be negative, hence the
    // casts. `pos` moves on even when the token is refused, so a caller has to stop at the first
    // false.
    while (pos < size && std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    std::size_t start = pos;
    while (pos < size && !std::isspace(static_cast<unsigned char>(text[pos])))
        ++pos;
    if (pos == start || pos - start > limit)
        return false;
    out.assign(text + start, pos - start);
    return true;
}

// The whole token must be consumed: "12.5" passes, "12.5x" does not. `strtod` also understands
// "nan" and "inf", which the finite test rejects, and the bound of 3.4e38 keeps the conversion to
// float in range.
bool number(const std::string& s, float& v) {
    char* end = nullptr;
    double x = std::strtod(s.c_str(), &end);
    if (end != s.c_str() + s.size() || !std::isfinite(x) || std::fabs(x) > 3.4e38)
        return false;
    v = static_cast<float>(x);
    return true;
}

// Works on tokens, not lines: a row is one label and `Columns` numbers, wherever the line breaks
// fall, and text after the last row is ignored. Rows are stored as they are read, so after false
// `values` may hold the leading ones; the loaders parse into a local array and touch the panel
// only after true.
template <int Columns>
bool parse_table(const char* text, std::size_t size, int rows, float (*values)[Columns]) {
    std::size_t pos = skip_header(text, size);
    std::string t;
    for (int r = 0; r < rows; ++r) {
        // the hour label (read and ignored), width-limited
        if (!token(text, size, pos, t, 64))
            return false;
        for (int k = 0; k < Columns; ++k)
            if (!token(text, size, pos, t, 64) || !number(t, values[r][k]))
                return false;
    }
    return true;
}

// Reads from the current position of `cur_file`. The size is tested after each block of 4096
// bytes, so the text ends at most one block beyond 1 MiB, and a longer file is cut there.
std::string read_rest() {
    std::string s;
    char buf[4096];
    std::size_t n = 0;
    while ((n = std::fread(buf, 1, sizeof buf, cur_file)) > 0) {
        s.append(buf, n);
        if (s.size() > (1u << 20))
            break;
    }
    return s;
}

void table_refused() {
    ui::message_popup("File Warning",
                      "The file is not a complete table of the hourly traffic: no value has been changed.");
}

}  // namespace

// 18 rows of flow, heavy-vehicle percentage and speed, the column order that
// `save_to_text_ROAD_CORTN` writes.
bool parse_cortn_table(const char* text, std::size_t size, float (*values)[3]) {
    return parse_table<3>(text, size, 18, values);
}

// 24 rows of level, volume, speed, distance adjustment and shielding adjustment.
bool parse_fhwa_table(const char* text, std::size_t size, float (*values)[5]) {
    return parse_table<5>(text, size, 24, values);
}

int savefile_cortn() {
    return write_section(cortn_fields());
}
int openfile_cortn() {
    return open_section(cortn_fields());
}
int savefile_fhwa() {
    return write_section(fhwa_fields());
}
int openfile_fhwa() {
    return open_section(fhwa_fields());
}
int savefile_railuk() {
    return write_section(rail_fields());
}
int openfile_railuk() {
    std::vector<double> values;
    if (!read_section(rail_fields(), values))
        return -1;
    // The vehicle types of the stored class are listed before the stored type is chosen.
    int locomotive = values[0] == 1 ? 1 : 0;
    // A stored class other than 1 is treated as 0. The ring is rebuilt for that class first,
    // because `apply_section` finds the type only among the items listed at that moment and would
    // otherwise leave the ring unchanged.
    ui::set_value(calculator_panel, 28, locomotive);
    rail_type_items(locomotive, 0);
    apply_section(rail_fields(), values);
    return 0;
}
int savefile_cnossos() {
    return write_section(cnossos_fields());
}
int openfile_cnossos() {
    int status = open_section(cnossos_fields());
    if (status == 0) {
        int v = 0;
        for (int k = 0; k < 3; ++k) {
            // Controls 127, 126 and 125 stand for curves 0, 1 and 2. If none of them reads 1,
            // `cnossos_plot` keeps its previous value.
            ui::get_value(calculator_panel, 127 - k, v);
            if (v == 1)
                cnossos_plot = k;
        }
    }
    return status;
}

void save_to_text_ROAD_CORTN() {
    float rows[18][3];
    for (int i = 0; i < 18; ++i) {
        rows[i][0] = control_value(kCortnFlow[i]);
        rows[i][1] = control_value(kCortnHeavy[i]);
        rows[i][2] = control_value(kCortnSpeed[i]);
    }
    // Rows run from "6:00-7:00" to "23:00-24:00". The label holds no space, so the reader takes it
    // as one token. Flow is written without decimals, so 812.4 comes back as 812 from a saved
    // table.
    std::fputs(kCortnHeader, cur_file);
    for (int i = 0; i < 18; ++i)
        std::fprintf(cur_file, "%d:00-%d:00\t%8.0f\t%8.1f\t%8.1f\n", i + 6, i + 7, rows[i][0], rows[i][1], rows[i][2]);
}

void load_from_text_ROAD_CORTN() {
    std::string text = read_rest();
    float rows[18][3];
    if (!parse_cortn_table(text.data(), text.size(), rows)) {
        table_refused();
        return;
    }
    // Reached only with all 18 rows parsed, so a refused file never leaves the panel half updated.
    for (int i = 0; i < 18; ++i) {
        ui::set_value(calculator_panel, kCortnFlow[i], rows[i][0]);
        ui::set_value(calculator_panel, kCortnHeavy[i], rows[i][1]);
        ui::set_value(calculator_panel, kCortnSpeed[i], rows[i][2]);
    }
}

void save_to_text_ROAD_FHWA() {
    float rows[24][5];
    for (int i = 0; i < 24; ++i) {
        rows[i][0] = control_value(kFhwaLevel[i]);
        rows[i][1] = control_value(kFhwaVolume[i]);
        rows[i][2] = control_value(kFhwaSpeed[i]);
        rows[i][3] = control_value(kFhwaDistance[i]);
        rows[i][4] = control_value(kFhwaShielding[i]);
    }
    std::fputs(kFhwaHeader, cur_file);
    // Rows run from "0:00-1:00" to "23:00-24:00", with one decimal in each column; finer digits of
    // the controls are not kept in the table.
    for (int i = 0; i < 24; ++i)
        std::fprintf(cur_file, "%d:00-%d:00\t%8.1f\t%8.1f\t%8.1f\t%8.1f\t%8.1f\n", i, i + 1, rows[i][0], rows[i][1],
                     rows[i][2], rows[i][3], rows[i][4]);
}

void load_from_text_ROAD_FHWA() {
    std::string text = read_rest();
    float rows[24][5];
    if (!parse_fhwa_table(text.data(), text.size(), rows)) {
        table_refused();
        return;
    }
    // The order must match the columns written by `save_to_text_ROAD_FHWA`, since `rows[i][k]`
    // goes to `columns[k][i]`.
    const int* columns[5] = {kFhwaLevel, kFhwaVolume, kFhwaSpeed, kFhwaDistance, kFhwaShielding};
    for (int k = 0; k < 5; ++k)
        for (int i = 0; i < 24; ++i)
            ui::set_value(calculator_panel, columns[k][i], rows[i][k]);
}
