// Project files: header, the open calculator's section, the ambient trailer; New, Open,
// Save, Save As, the recent-file entries and the project name in the window title.
#include "app/shell/project.h"

#include "app/shell/catalogue.h"
#include "app/shell/figures.h"
#include "app/shell/launch.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/shell_state.h"
#include "ui/ui.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

FILE *cur_file = nullptr;
int material_count = 0;
int file_calculator = 0, file_sub_method = 0, file_part = 0, file_version = 0;
platform::Date (*shell_today)() = &platform::today;

namespace {

const char *const kUntitled = "Untitled New";
const char *const kEmptyRecent = "Untitled_New";
const char *const kEndLine = "end <<<thickness,lossfactor,density,young,poission,panelarea >>>";
constexpr std::size_t kMaxProjectBytes = 16u << 20;

// The ambient trailer: constants-panel control of each line, integer or real.
struct TrailerLine {
    int control;
    bool integer;
};
constexpr TrailerLine kTrailer[12] = {{10, false}, {17, false}, {11, false}, {12, false},
                                      {16, false}, {15, false}, {14, true},  {13, true},
                                      {9, false},  {6, false},  {7, false},  {8, false}};

void message_file(const std::string &text, const std::string &path) {
    ui::message_popup("File Warning", text + path);
}

} // namespace

// ---- writing a file whole -------------------------------------------------------------------

std::string folder_of(const std::string &path) {
    std::size_t k = path.find_last_of("/\\");
    return k == std::string::npos ? std::string() : path.substr(0, k + 1);
}

bool write_file_atomically(const std::string &path, const std::function<void(FILE *)> &write) {
    std::string dir = folder_of(path);
    std::string tmpl = (dir.empty() ? std::string("./") : dir) + ".qex6_write_XXXXXX";
    std::vector<char> name(tmpl.begin(), tmpl.end());
    name.push_back('\0');
    int fd = mkstemp(name.data());
    if (fd < 0)
        return false;
    mode_t mask = umask(0);
    umask(mask);
    fchmod(fd, 0666 & ~mask);
    FILE *f = fdopen(fd, "w");
    if (!f) {
        close(fd);
        unlink(name.data());
        return false;
    }
    FILE *saved = cur_file;
    cur_file = f;
    write(f);
    cur_file = saved;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    ok = (std::fclose(f) == 0) && ok;
    if (ok)
        ok = std::rename(name.data(), path.c_str()) == 0;
    if (!ok)
        unlink(name.data());
    return ok;
}

// ---- title and recent files --------------------------------------------------------------------

void set_project_title() {
    window_title = calculator_title + file_path + ambient_note();
    ui::set_panel_attr(main_panel, ui::PanelAttr::Title, window_title);
}

void Open_recent_file(int index);
void Constants_match_gas();
void refresh_viscosity();

namespace {

void Open_lastfile1(int, int, void *, int) {
    Open_recent_file(0);
}
void Open_lastfile2(int, int, void *, int) {
    Open_recent_file(1);
}
void Open_lastfile3(int, int, void *, int) {
    Open_recent_file(2);
}
void Open_lastfile4(int, int, void *, int) {
    Open_recent_file(3);
}

} // namespace

void rebuild_recent_items() {
    static const ui::MenuCallback callbacks[4] = {&Open_lastfile1, &Open_lastfile2, &Open_lastfile3,
                                                  &Open_lastfile4};
    for (int i = 0; i < 4; ++i)
        if (ui::menu_item_exists(menu_bar, recent_items[i]))
            ui::discard_menu_item(menu_bar, recent_items[i]);
    for (int i = 0; i < 4; ++i) {
        recent_items[i] = ui::new_menu_item(menu_bar, 2, 14, recent_files[i], callbacks[i]);
        // An empty entry names no file: it offers nothing to choose.
        ui::set_menu_attr(menu_bar, recent_items[i], ui::MenuAttr::Dimmed, recent_files[i] == kEmptyRecent ? 1 : 0);
    }
}

namespace {

void move_to_front(const std::string &path) {
    if (path == recent_files[0])
        return;
    int k = path == recent_files[1] ? 1 : path == recent_files[2] ? 2 : 3;
    for (int i = k; i > 0; --i)
        recent_files[i] = recent_files[i - 1];
    recent_files[0] = path;
}

void untitled() {
    file_path = kUntitled;
    set_project_title();
    ui::set_attr(main_panel, 5, ui::Attr::Dimmed, 0);
}

// ---- reading a project file
// ------------------------------------------------------------------------

struct Header {
    int materials = 0, calculator = 0, method = 0, part = 0, version = 0, mode = 0;
};

std::string strip_cr(std::string s) {
    while (!s.empty() && (s.back() == '\r' || s.back() == '\n'))
        s.pop_back();
    return s;
}

bool parse_header(const std::string &line, Header &h) {
    if (std::sscanf(line.c_str(), "%d %d %d %d %d %d", &h.materials, &h.calculator, &h.method,
                    &h.part, &h.version, &h.mode) != 6)
        return false;
    if (h.part < 1 || h.part > 9)
        return false;
    const CatalogueRow *row = catalogue_row(h.calculator);
    if (!row || row->part != h.part)
        return false;
    int max_method = h.calculator == 2 ? 3 : 5;
    return h.method >= 1 && h.method <= max_method;
}

// A number alone on its line (blanks and a carriage return may follow), finite.
bool parse_number(const std::string &s, double &v) {
    const char *b = s.c_str();
    char *e = nullptr;
    errno = 0;
    double d = std::strtod(b, &e);
    if (e == b || errno == ERANGE || !std::isfinite(d))
        return false;
    while (*e == ' ' || *e == '\t' || *e == '\r')
        ++e;
    if (*e)
        return false;
    v = d;
    return true;
}

bool parse_real(const std::string &s, float &v) {
    double d = 0;
    if (!parse_number(s, d) || std::fabs(d) > 3.4e38)
        return false;
    v = static_cast<float>(d);
    return true;
}

bool parse_count(const std::string &s, int &v) {
    const char *b = s.c_str();
    char *e = nullptr;
    errno = 0;
    long n = std::strtol(b, &e, 10);
    if (e == b || errno == ERANGE)
        return false;
    while (*e == ' ' || *e == '\t' || *e == '\r')
        ++e;
    if (*e || n < 1 || n > 100000)
        return false;
    v = static_cast<int>(n);
    return true;
}

const char *const kExtraLine = "extra <<<";
// The end of the block: a file cut inside the block has none and is refused, so that a
// value cut short ("105" cut to "1") or the lines after the cut are never taken silently.
const char *const kExtraEnd = "extra >>>";

// One line of the optional block after the date line: "resource control value".
struct ExtraLine {
    int line = 0; // in the file, from 1
    int resource = 0, control = 0;
    std::string value;
};

// A file split into its parts, checked before the open calculator is touched.
struct ProjectFile {
    Header header;
    std::vector<std::string> lines;
    std::string section;
    int section_first = 2;  // line of the file where the section starts
    int section_lines = 0;
    float reals[12] = {};
    int ints[12] = {};
    std::vector<ExtraLine> extras;
};

// Where and why a file was refused: the first line that could not be read (0: none in
// particular) and, for a value the calculator cannot take, what is wrong with it.
struct Refusal {
    int line = 0;
    std::string why;
    bool calculator = false;  // the calculator's own check refused the value (why is its rule)
};

bool parse_project(const std::string &text, ProjectFile &pf, Refusal &r);

bool read_project(const std::string &path, ProjectFile &pf, Refusal &r) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        r.why = "The file cannot be opened: ";
        return false;
    }
    std::string text;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxProjectBytes) {
            r.why = "The file is too large to be a project file: ";
            return false;
        }
    }
    return parse_project(text, pf, r);
}

bool parse_project(const std::string &text, ProjectFile &pf, Refusal &r) {
    std::vector<std::string> &lines = pf.lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(strip_cr(text.substr(pos, nl - pos)));
        pos = nl + 1;
    }
    r.line = 1;
    if (lines.empty() || !parse_header(lines[0], pf.header))
        return false;
    // The trailer is the twelve lines before the end line; the optional block of further
    // inputs follows the date line.
    long end = -1;
    for (long i = static_cast<long>(lines.size()) - 1; i >= 13; --i)
        if (lines[static_cast<std::size_t>(i)] == kEndLine) {
            end = i;
            break;
        }
    if (end < 13) {
        // No trailer: the file ends before its section and trailer were written whole.
        r.line = static_cast<int>(lines.size()) + 1;
        return false;
    }
    std::size_t first = static_cast<std::size_t>(end - 12);
    for (int k = 0; k < 12; ++k) {
        const std::string &s = lines[first + static_cast<std::size_t>(k)];
        bool ok = kTrailer[k].integer ? parse_count(s, pf.ints[k]) : parse_real(s, pf.reals[k]);
        if (!ok) {
            r.line = static_cast<int>(first) + k + 1;
            return false;
        }
    }
    for (std::size_t i = 1; i < first; ++i)
        pf.section += lines[i] + "\n";
    pf.section_lines = static_cast<int>(first) - 1;
    std::size_t k = static_cast<std::size_t>(end) + 2; // after the date line
    while (k < lines.size() && lines[k].empty())
        ++k;
    if (k < lines.size()) {
        if (lines[k] != kExtraLine) {
            r.line = static_cast<int>(k) + 1;
            return false;
        }
        bool ended = false;
        for (++k; k < lines.size(); ++k) {
            if (lines[k].empty())
                continue;
            if (lines[k] == kExtraEnd) {
                ended = true;
                break;
            }
            ExtraLine x;
            x.line = static_cast<int>(k) + 1;
            int used = 0;
            if (std::sscanf(lines[k].c_str(), "%d %d%n", &x.resource, &x.control, &used) != 2 ||
                (lines[k][static_cast<std::size_t>(used)] != '\t' &&
                 lines[k][static_cast<std::size_t>(used)] != ' ')) {
                r.line = x.line;
                return false;
            }
            x.value = lines[k].substr(static_cast<std::size_t>(used) + 1);
            pf.extras.push_back(x);
        }
        if (!ended) {
            r.line = static_cast<int>(lines.size()) + 1;
            r.why = "the block of further inputs has no end line \"" + std::string(kExtraEnd) + "\"";
            return false;
        }
        // Only blank lines may follow the end of the block.
        for (++k; k < lines.size(); ++k)
            if (!lines[k].empty()) {
                r.line = static_cast<int>(k) + 1;
                return false;
            }
    }
    r.line = 0;
    return true;
}

// The reference viscosity of SEA files before version 6300 was kept 1e10 times larger.
float trailer_line12(const ProjectFile &pf) {
    bool old_sea = pf.header.calculator == 96 && pf.header.version < 6300;
    return old_sea ? static_cast<float>(pf.reals[11] * 1e-10) : pf.reals[11];
}

std::string shown_number(double v) {
    char s[64];
    std::snprintf(s, sizeof s, "%g", v);
    return s;
}

// What a control accepts, for the message about a value it cannot take.
std::string out_of_range(int panel, int control, double v, bool ring, bool binary = false) {
    std::string label;
    ui::get_attr(panel, control, ui::Attr::Label, label);
    if (label.empty())
        label = "The value";
    if (ring)
        return label + " has no choice " + shown_number(v);
    if (binary)
        return label + " is a switch of 0 (off) or 1 (on), not " + shown_number(v);
    double lo = -1e300, hi = 1e300;
    ui::get_attr(panel, control, ui::Attr::MinValue, lo);
    ui::get_attr(panel, control, ui::Attr::MaxValue, hi);
    return label + " = " + shown_number(v) + " is outside " + shown_number(lo) + " to " +
           shown_number(hi);
}

// Values of the ambient trailer that the constants panel would refuse (a sound speed
// of 0, a negative density) would put infinities into every result.
bool trailer_usable(const ProjectFile &pf, Refusal &r) {
    int first = pf.section_first + pf.section_lines;
    for (int k = 0; k < 12; ++k) {
        int c = kTrailer[k].control;
        double v = kTrailer[k].integer ? pf.ints[k] : k == 11 ? trailer_line12(pf) : pf.reals[k];
        double lo = -1e300, hi = 1e300;
        ui::get_attr(constants_panel, c, ui::Attr::MinValue, lo);
        ui::get_attr(constants_panel, c, ui::Attr::MaxValue, hi);
        if (!(v >= lo && v <= hi)) {
            r.line = first + k;
            r.why = out_of_range(constants_panel, c, v, false);
            return false;
        }
    }
    return true;
}

// The line of the section or of the optional block that holds a value the calculator
// refused: the first whose number (any field of it) is that value in single precision.
int line_holding(const ProjectFile &pf, double v) {
    auto holds = [&](const std::string &line) {
        const char *p = line.c_str();
        while (*p) {
            char *e = nullptr;
            double d = std::strtod(p, &e);
            if (e == p) {
                ++p;
                continue;
            }
            if (static_cast<float>(d) == static_cast<float>(v) || d == v)
                return true;
            p = e;
        }
        return false;
    };
    for (int i = 0; i < pf.section_lines; ++i)
        if (holds(pf.lines[static_cast<std::size_t>(pf.section_first - 1 + i)]))
            return pf.section_first + i;
    for (const ExtraLine &x : pf.extras)
        if (holds(x.value))
            return x.line;
    return 0;
}

// What `write` writes through cur_file (and the stream it is handed), as text.
template <class F> std::string written_text(F &&write) {
    char *buf = nullptr;
    std::size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    if (!f)
        return "";
    FILE *saved = cur_file;
    cur_file = f;
    write(f);
    cur_file = saved;
    std::fclose(f);
    std::string text(buf ? buf : "", len);
    std::free(buf);
    return text;
}

// The section as the calculator's writer writes it now, line by line.
std::vector<std::string> written_section(CalculatorEntry *e) {
    std::vector<std::string> out;
    std::string written = written_text([e](FILE *) { e->save_section(); });
    std::size_t pos = 0;
    while (pos < written.size()) {
        std::size_t nl = written.find('\n', pos);
        if (nl == std::string::npos)
            nl = written.size();
        out.push_back(written.substr(pos, nl - pos));
        pos = nl + 1;
    }
    return out;
}

// The line of the file that holds the value of an input: the line of the optional block
// that names it, else the line where the section writer puts that control (found by
// writing the section with a probe value in the control; a switch, written with 0 and
// with 1), else the first line holding the value itself. Leaves a probe in the control.
int line_of_input(const ProjectFile &pf, int panel, int control, double value, bool ring, bool binary = false) {
    int resource = ui::panel_resource(panel);
    for (const ExtraLine &x : pf.extras)
        if (x.resource == resource && x.control == control)
            return x.line;
    CalculatorEntry *e = calculator_entry(cur_calculator);
    if (e && e->save_section && binary) {
        ui::set_value(panel, control, 0);
        std::vector<std::string> off = written_section(e);
        ui::set_value(panel, control, 1);
        std::vector<std::string> on = written_section(e);
        for (std::size_t k = 0; k < off.size() && k < on.size(); ++k)
            if (off[k] != on[k])
                return k < static_cast<std::size_t>(pf.section_lines) ? pf.section_first + static_cast<int>(k) : 0;
        return 0;
    }
    if (e && e->save_section) {
        const float probe = 987654.3125f;
        if (ring)
            ui::select_value(panel, control, probe);
        else
            ui::set_value(panel, control, probe);
        ProjectFile probed;
        probed.section_first = 1;
        probed.lines = written_section(e);
        probed.section_lines = static_cast<int>(probed.lines.size());
        int at = line_holding(probed, probe);
        int line = pf.section_first + at - 1;
        if (at > 0 && at <= pf.section_lines) {
            ProjectFile one;
            one.section_first = 1;
            one.section_lines = 1;
            one.lines.push_back(pf.lines[static_cast<std::size_t>(line - 1)]);
            if (line_holding(one, value) == 1)
                return line;
        }
    }
    return line_holding(pf, value);
}

void apply_trailer(const ProjectFile &pf) {
    const float temp = ambient.temp_c, humidity = ambient.rel_humidity, pressure = ambient.pressure_pa;
    float line12 = trailer_line12(pf);
    for (int k = 0; k < 12; ++k) {
        int c = kTrailer[k].control;
        if (kTrailer[k].integer)
            ui::set_value(constants_panel, c, pf.ints[k]);
        else
            ui::set_value(constants_panel, c, k == 11 ? line12 : pf.reals[k]);
    }
    ambient.gamma_air = pf.reals[0];
    ambient.molar_mass = pf.reals[1];
    ambient.rel_humidity = pf.reals[2];
    ambient.temp_c = pf.reals[3];
    ambient.c_air = pf.reals[4];
    ambient.rho_air = pf.reals[5];
    ambient.n_angle_steps = pf.ints[6];
    ambient.n_freq_per_band = pf.ints[7];
    ambient.pressure_pa = static_cast<float>(pf.reals[8]);
    ambient.mu0_air = line12;
    ambient.rho_c = ambient.rho_air * ambient.c_air;
    refresh_viscosity();
    Constants_match_gas();
    // The same air as before keeps who set it; other air is the project's, on the panel.
    if (ambient.temp_c != temp || ambient.rel_humidity != humidity || ambient.pressure_pa != pressure)
        ambient_set_by_panel();
    else
        show_ambient_in_force();
}

struct WallModel {
    const char *picture;
    void (*ShellHooks::*hook)();
};
const WallModel kPartitionModels[5] = {{"pictures/iso_s.emf", &ShellHooks::iso_sdim},
                                       {"pictures/iso_d.emf", &ShellHooks::iso_ddim},
                                       {"pictures/ortho_s.wmf", &ShellHooks::ortho_sdim},
                                       {"pictures/ortho_h.wmf", &ShellHooks::ortho_hdim},
                                       {"pictures/iso_e.emf", &ShellHooks::iso_ddim}};
const WallModel kDoubleWallModels[3] = {{"pictures/iso_s.emf", &ShellHooks::dw_sharp_dim},
                                        {"pictures/iso_d.emf", &ShellHooks::dw_davy_dim},
                                        {"pictures/iso_e.bmp", &ShellHooks::dw_en12354_dim}};

void wall_setup(int calculator, int method) {
    const WallModel *m = nullptr;
    if (calculator == 1 && method >= 1 && method <= 5)
        m = &kPartitionModels[method - 1];
    if (calculator == 2 && method >= 1 && method <= 3)
        m = &kDoubleWallModels[method - 1];
    if (!m)
        return;
    ui::display_image_file(calculator_panel, calculator == 1 ? 24 : 40, m->picture);
    cur_sub_method = method;
    if (shell_hooks.*(m->hook))
        (shell_hooks.*(m->hook))();
}

// Reads the section through `cur_file`; on failure `r.line` is the first line of the file
// that the reader could not take.
bool read_section(const ProjectFile &pf, Refusal &r) {
    CalculatorEntry *e = calculator_entry(cur_calculator);
    if (!e || !e->open_section)
        return true; // no section: header and trailer only
    std::string copy = pf.section;
    FILE *f = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "r");
    if (!f)
        return false;
    cur_file = f;
    int status = e->open_section();
    long at = std::ftell(f);
    bool ended = std::feof(f) != 0;
    cur_file = nullptr;
    std::fclose(f);
    if (status == 0)
        return true;
    // A reader takes its lines whole: the line it stopped in is the one it could not take,
    // or, past the end of the section, the first line of the trailer.
    if (at < 0)
        at = 0;
    std::size_t upto = std::min(static_cast<std::size_t>(at), copy.size());
    int line = static_cast<int>(std::count(copy.begin(), copy.begin() + static_cast<long>(upto), '\n'));
    if (ended || upto >= copy.size())
        line = pf.section_lines;
    else if (upto > 0 && copy[upto - 1] == '\n')
        line -= 1;
    r.line = pf.section_first + std::max(0, line);
    return false;
}

// The newest live panel loaded from `resource`, or 0.
int live_panel(int resource) {
    int found = 0;
    for (int h : ui::panels())
        if (ui::panel_resource(h) == resource)
            found = h;
    return found;
}

bool listed_extra(const CalculatorEntry *e, int resource, int control) {
    if (!e)
        return false;
    for (const PanelControl &pc : e->extra_inputs)
        if (pc.resource == resource && pc.control == control)
            return true;
    return false;
}

// Puts the values of the optional block into their controls; a line naming an input the
// calculator does not keep there, or a value the control cannot hold, refuses the file.
bool apply_extras(const ProjectFile &pf, Refusal &r) {
    const CalculatorEntry *e = calculator_entry(cur_calculator);
    for (const ExtraLine &x : pf.extras) {
        r.line = x.line;
        int panel = live_panel(x.resource);
        ui::Kind kind;
        if (!listed_extra(e, x.resource, x.control) || panel <= 0 ||
            ui::control_kind(panel, x.control, kind) < 0)
            return false;
        if (kind == ui::Kind::String) {
            ui::set_value(panel, x.control, x.value);
            continue;
        }
        double v = 0;
        if (!parse_number(x.value, v))
            return false;
        if (ui::set_value(panel, x.control, v) < 0) {
            r.why = out_of_range(panel, x.control, v, true);
            return false;
        }
    }
    r.line = 0;
    return true;
}

// The text of a refused line as the message quotes it, at most 60 characters.
std::string quoted_line(const ProjectFile &pf, int line) {
    if (line < 1 || line > static_cast<int>(pf.lines.size()))
        return "";
    return " (" + ui::quoted_text(pf.lines[static_cast<std::size_t>(line - 1)], 60) + ")";
}

std::string without_full_stop(std::string s) {
    while (!s.empty() && (s.back() == '.' || s.back() == ' '))
        s.pop_back();
    return s;
}

std::string refusal_text(const ProjectFile &pf, const Refusal &r) {
    std::string text;
    if (r.line > static_cast<int>(pf.lines.size()))
        text = "The file ends before line " + std::to_string(r.line);
    else if (r.line > 0 && r.calculator)
        text = "Line " + std::to_string(r.line) + quoted_line(pf, r.line) +
               " of the file holds a value the calculator cannot use";
    else if (r.line > 0)
        text = "Line " + std::to_string(r.line) + quoted_line(pf, r.line) + " of the file could not be read";
    else if (r.calculator)
        text = "The file holds a value the calculator cannot use";
    else
        text = "The file could not be read";
    if (!r.why.empty())
        text += ": " + without_full_stop(r.why);
    return text;
}

void refuse(const ProjectFile &pf, const Refusal &r, const std::string &path) {
    message_file(refusal_text(pf, r) + "; the calculator keeps its values: ", path);
}

// ---- writing a project file
// --------------------------------------------------------------------------

// A number as the shortest text that reads back to the same value (to the same single-
// precision value, for one that a single-precision control holds).
std::string exact_number(double v) {
    char s[64];
    bool single = static_cast<double>(static_cast<float>(v)) == v;
    for (int digits : {7, 8, 9, 17}) {
        std::snprintf(s, sizeof s, "%.*g", digits, v);
        double back = std::strtod(s, nullptr);
        if (back == v || (single && digits < 17 && static_cast<float>(back) == static_cast<float>(v)))
            break;
    }
    return s;
}

// The inputs that the section does not hold, after the date line where a reader that
// stops at the trailer never looks.
void write_extras(FILE *f, const CalculatorEntry *e) {
    if (!e || e->extra_inputs.empty())
        return;
    std::fprintf(f, "%s\n", kExtraLine);
    for (const PanelControl &pc : e->extra_inputs) {
        int panel = live_panel(pc.resource);
        ui::Kind kind;
        if (panel <= 0 || ui::control_kind(panel, pc.control, kind) < 0)
            continue;
        std::string value;
        if (kind == ui::Kind::String) {
            ui::get_value(panel, pc.control, value);
            std::replace(value.begin(), value.end(), '\n', ' ');
            std::replace(value.begin(), value.end(), '\r', ' ');
        } else {
            double v = 0;
            ui::get_value(panel, pc.control, v);
            if (!std::isfinite(v))
                continue;
            value = exact_number(v);
        }
        std::fprintf(f, "%d\t%d\t%s\n", pc.resource, pc.control, value.c_str());
    }
    std::fprintf(f, "%s\n", kExtraEnd);
}

void write_project(FILE *f) {
    std::fprintf(f, "%d\t%d\t%d\t%d\t%d\t%d\n", material_count, cur_calculator, cur_sub_method,
                 cur_part, program_version, display_mode);
    CalculatorEntry *e = calculator_entry(cur_calculator);
    if (e && e->save_section)
        e->save_section();
    for (const TrailerLine &t : kTrailer) {
        if (t.integer) {
            int v = 0;
            ui::get_value(constants_panel, t.control, v);
            std::fprintf(f, "%d\n", v);
        } else {
            float v = 0;
            ui::get_value(constants_panel, t.control, v);
            std::fprintf(f, "%e\n", v);
        }
    }
    std::fprintf(f, "%s\n", kEndLine);
    platform::Date d = shell_today();
    std::fprintf(f, "last amended date %d/%d/%d\n", d.day, d.month, d.year);
    write_extras(f, e);
}

// The whole file as it would be written now.
std::string project_text() {
    return written_text([](FILE *f) { write_project(f); });
}

// What a project file would keep of the user's work now: the calculator and method, its
// section, the ambient trailer and the further inputs; not the number of user materials,
// the window layout or the date.
std::string work_text() {
    std::string text = project_text();
    std::string out = std::to_string(cur_calculator) + "\t" + std::to_string(cur_sub_method) + "\t" +
                      std::to_string(cur_part) + "\n";
    std::size_t pos = text.find('\n');
    bool after_end = false;
    while (pos != std::string::npos && pos + 1 < text.size()) {
        std::size_t nl = text.find('\n', pos + 1);
        std::string line = text.substr(pos + 1, (nl == std::string::npos ? text.size() : nl) - pos - 1);
        if (!after_end)
            out += line + "\n"; // the date line follows the end line
        after_end = line == kEndLine;
        pos = nl;
    }
    return out;
}

// The work as it was last saved, opened or set up afresh; after New, the calculator's
// work as set up afresh, or empty when that is not known (every close then asks).
std::string saved_work;

// The work of each calculator as it was last set up afresh (with its defaults), by
// calculator number: inputs equal to it are nobody's work to save.
std::map<int, std::string> fresh_work;

// The first word of the text that reads as an infinite or undefined number, and its line.
std::string non_finite_token(const std::string &text, int &line) {
    line = 1;
    std::size_t i = 0;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '\n') {
            ++line;
            ++i;
            continue;
        }
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
            continue;
        }
        std::size_t end = text.find_first_of(" \t\r\n", i);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(i, end - i);
        char *stop = nullptr;
        double v = std::strtod(word.c_str(), &stop);
        if (stop && *stop == '\0' && stop != word.c_str() && !std::isfinite(v))
            return word;
        i = end;
    }
    return "";
}

// Runs the open calculator as Open and Run do (calculator 71 sets its equipment page up).
void run_opened() {
    if (cur_calculator == 71) {
        if (shell_hooks.equipment_setup)
            shell_hooks.equipment_setup(0);
    } else {
        run_qex();
    }
}

} // namespace

std::string refusal_since(std::size_t from) {
    std::vector<std::pair<std::string, std::string>> held = ui::held_messages();
    for (std::size_t i = from; i < held.size(); ++i)
        if (held[i].first == "Unreasonable Input")
            return held[i].second;
    return "";
}

namespace {

// The input whose value the calculator refused with `why`: among the inputs its run read
// (the last read first, as a calculator checks an input when it reads it), the first whose
// default in place of the file's value makes that refusal go away. Programs are not
// started meanwhile.
bool refused_input(const std::vector<std::pair<int, int>> &read, const std::string &why, int &panel, int &control,
                   double &value, bool &ring, bool &binary) {
    refuse_launches(true);
    bool found = false;
    int tries = 0;
    for (auto it = read.rbegin(); it != read.rend() && !found && tries < 400; ++it) {
        const int p = it->first, c = it->second;
        ui::Kind k;
        if (ui::control_kind(p, c, k) < 0 ||
            (k != ui::Kind::Numeric && k != ui::Kind::Ring && k != ui::Kind::List && k != ui::Kind::Binary))
            continue;
        int input = 1;
        ui::get_attr(p, c, ui::Attr::CtrlMode, input);
        double v = 0, d = 0;
        ui::get_value(p, c, v);
        if (!input || ui::get_default_value(p, c, d) < 0 || v == d)
            continue;
        ++tries;
        bool choice = k == ui::Kind::Ring || k == ui::Kind::List;
        auto put = [&](double x) { choice ? ui::select_value(p, c, x) : ui::set_value(p, c, x); };
        put(d);
        std::size_t from = ui::held_messages().size();
        run_opened();
        std::vector<std::pair<std::string, std::string>> held = ui::held_messages();
        bool still = false;
        for (std::size_t i = from; i < held.size(); ++i)
            still = still || (held[i].first == "Unreasonable Input" && held[i].second == why);
        put(v);
        if (!still) {
            panel = p, control = c, value = v, ring = choice, binary = k == ui::Kind::Binary;
            found = true;
        }
    }
    refuse_launches(false);
    return found;
}


std::string label_of(int panel, int control) {
    std::string label;
    ui::get_attr(panel, control, ui::Attr::Label, label);
    return label.empty() ? std::string("The value") : label;
}

bool open_into_panels(const ProjectFile &pf, Refusal &refusal);
std::string refusal_text(const ProjectFile &pf, const Refusal &r);

// Why the project as Save would write it could not be opened again ("" when it could): a
// field holding text that is no number, a number that is none, or anything the open refuses
// (a value outside its field's range, one that the calculator's own checks refuse, a value
// the file gives back as 0 that the calculator refuses). The text is opened as Open would
// open it, inside a quiet transaction with no program started, and everything is put back
// after it.
std::string unsavable(const std::string &text) {
    for (int p : ui::panels()) {
        if (p == converter_panel)
            continue;
        for (int c : ui::controls(p)) {
            std::string typed;
            if (ui::get_typed_text(p, c, typed) == 1)
                return label_of(p, c) + " holds \"" + typed + "\", which is not a number";
        }
    }
    int line = 0;
    if (std::string token = non_finite_token(text, line); !token.empty())
        return "line " + std::to_string(line) + " would hold \"" + token + "\", which no file can be opened with";
    ProjectFile pf;
    Refusal r;
    if (!parse_project(text, pf, r) || !trailer_usable(pf, r))
        return "it could not be opened again: " + refusal_text(pf, r);
    std::string why;
    quiet_trial([&] {
        if (!open_into_panels(pf, r))
            why = "it could not be opened again: " + refusal_text(pf, r);
    });
    return why;
}

int method_class(int method) {
    if (method == 1 || method == 2 || method == 5)
        return 1;
    if (method == 3 || method == 4)
        return 2;
    return 0;
}

// Opens the project read into `pf` inside the open transaction, as the open sees it: the
// calculator of its header with the values of its section, block and trailer, then run.
// False, and why in `refusal`, when the file or the calculator's own checks refuse it; the
// caller commits or rolls back the transaction.
bool open_into_panels(const ProjectFile &pf, Refusal &refusal) {
    const Header &h = pf.header;
    material_count = h.materials >= 0 && h.materials <= 100 ? h.materials : material_count;
    file_calculator = h.calculator;
    file_sub_method = h.method;
    file_part = h.part;
    file_version = h.version;
    if (h.mode == 1 || h.mode == -1)
        display_mode = h.mode;

    opened_from_file = 1;
    bool shared_results = cur_part == 4 && cur_calculator >= 1 && cur_calculator <= 3 &&
                          file_calculator >= 1 && file_calculator <= 3;
    if (shared_results) {
        quitpanel(cur_calculator);
        cur_calculator = file_calculator;
        cur_sub_method = file_sub_method;
        cur_part = file_part;
        newpanel(cur_calculator);
    } else {
        quitpart(cur_part);
        cur_calculator = file_calculator;
        cur_sub_method = file_sub_method;
        cur_part = file_part;
        newpart(cur_part);
    }
    opened_from_file = 0;

    if (cur_calculator == 1 || cur_calculator == 2)
        wall_setup(cur_calculator, file_sub_method);
    ui::watch_inputs();
    bool read = read_section(pf, refusal) && apply_extras(pf, refusal);
    if (read) {
        if (CalculatorEntry *e = calculator_entry(cur_calculator); e && e->inputs_restored)
            e->inputs_restored();
        std::vector<ui::InputProblem> problems = ui::input_problems();
        if (!problems.empty()) {
            const ui::InputProblem &p = problems.front();
            refusal.line = line_of_input(pf, p.panel, p.control, p.value, p.ring, p.binary);
            refusal.why = out_of_range(p.panel, p.control, p.value, p.ring, p.binary);
            read = false;
        }
    }
    if (read) {
        apply_trailer(pf);
        // Only a file that opens earns the warning; a refused one has its one message.
        if (h.version != program_version)
            ui::message_popup(
                "Warning", "This is an old version project file that might not be compatible with the "
                           "current version - proceed with care!");
        // What the panels show belongs to the inputs read: the calculator runs, still inside
        // the transaction, so that a value it refuses (one within its field's range that its
        // own checks refuse) refuses the file before anything is shown.
        std::size_t from = ui::held_messages().size();
        std::size_t mark = ui::begin_read_log();
        run_opened();
        std::vector<std::pair<int, int>> inputs_read = ui::end_read_log(mark);
        std::string why = refusal_since(from);
        if (!why.empty()) {
            int panel = 0, control = 0;
            double value = 0;
            bool ring = false, binary = false;
            refusal = Refusal{};
            refusal.why = why;
            refusal.calculator = true;
            if (refused_input(inputs_read, why, panel, control, value, ring, binary))
                refusal.line = line_of_input(pf, panel, control, value, ring, binary);
            read = false;
        }
    }
    return read;
}

} // namespace

// ---- the commands
// ---------------------------------------------------------------------------------

OpenResult fileopen(int kind) {
    if (program_running())
        return OPEN_CANCELLED; // a calculation is still running
    std::string path;
    if (kind == 0) {
        if (ui::file_select_popup(popup_dir, "my_name.qex", "*.qex", "Select File", false, path) ==
            ui::FILE_NONE)
            return OPEN_CANCELLED;
    } else if (kind >= 1 && kind <= 4) {
        path = recent_files[kind - 1];
    } else {
        return OPEN_CANCELLED;
    }
    if (path == kEmptyRecent)
        return OPEN_CANCELLED; // an empty entry names no file: the project stays as it is

    ProjectFile pf;
    Refusal refusal;
    if (!read_project(path, pf, refusal) || !trailer_usable(pf, refusal)) {
        if (refusal.line == 0 && !refusal.why.empty())
            message_file(refusal.why, path);
        else
            refuse(pf, refusal, path);
        return OPEN_REJECTED;
    }
    if (std::string dir = folder_of(path); !dir.empty())
        popup_dir = dir;

    // Everything the open changes is kept back until the whole file has been read into
    // the panels and checked: a file that cannot be read leaves no trace.
    ShellState before;
    ModuleRecords records;
    before.keep();
    records.keep();
    ui::begin_transaction();
    bool read = open_into_panels(pf, refusal);
    if (!read) {
        ui::rollback_transaction();
        before.put_back();
        records.put_back();
        refuse(pf, refusal, path);
        return OPEN_REJECTED;
    }
    ui::commit_transaction();
    file_path = path;
    set_project_title();
    ui::set_attr(main_panel, 5, ui::Attr::Dimmed, 1);
    mark_inputs_saved();
    // Only a file that opened goes to the front of the recent files.
    if (kind == 0) {
        move_to_front(path);
        rebuild_recent_items();
    }
    return OPEN_DONE;
}

namespace {

// Writes the project to the file it is bound to or, with `choose`, to a file the user
// names, which it is then bound to. Returns true when the file was written. Until then
// the binding stays as it was: a cancelled dialog or a failed write leaves the title
// naming the file that holds the project, and the next Save writes there.
bool save_project(bool choose) {
    if (program_running())
        return false;
    // A project that could not be opened again is not saved (and no name is asked for it).
    if (std::string why = unsavable(project_text()); !why.empty()) {
        message_file("The project was not saved: " + without_full_stop(why) +
                         "; correct the calculator's inputs and save again: ",
                     file_path);
        return false;
    }
    std::string path = file_path;
    if (choose) {
        ui::message_popup("Warning", "Please enter a new file name directly instead of 'selecting "
                                     "an existing name and changing it'");
        if (ui::file_select_popup(popup_dir, "my_name.qex", "*.qex", "Select File", true, path) ==
            ui::FILE_NONE)
            return false;
        // The Open dialog lists project files by their extension.
        if (std::string name = path.substr(folder_of(path).size());
            !name.empty() && name.find('.') == std::string::npos) {
            path += ".qex";
            struct stat st;
            if (::stat(path.c_str(), &st) == 0 &&
                ui::confirm_popup("File Warning", "The file " + path + " exists already. Replace it?") != 1)
                return false;
        }
        if (std::string dir = folder_of(path); !dir.empty())
            popup_dir = dir;
    } else {
        if (file_calculator != cur_calculator) {
            ui::message_popup(
                "Error", "The file is not the right type, please use 'save as' in the File menu");
            return false;
        }
        if (file_calculator == 1 && method_class(file_sub_method) != method_class(cur_sub_method)) {
            ui::message_popup(
                "Error",
                "The file is not the right type (isotropic, orthotropic,...), use 'save as'");
            return false;
        }
    }
    std::string text = project_text();
    if (!write_file_atomically(path, [&](FILE *f) { std::fwrite(text.data(), 1, text.size(), f); })) {
        message_file("Cannot write the file ", path);
        return false;
    }
    if (choose) {
        file_path = path;
        set_project_title();
        file_calculator = cur_calculator;
        file_sub_method = cur_sub_method;
        file_part = cur_part;
    }
    ui::set_attr(main_panel, 5, ui::Attr::Dimmed, 1);
    mark_inputs_saved();
    return true;
}

} // namespace

void filesave() {
    save_project(file_path == kUntitled);
}

void filesave_as() {
    save_project(true);
}

void mark_inputs_saved() {
    saved_work = work_text();
}

void mark_inputs_fresh() {
    mark_inputs_saved();
    fresh_work[cur_calculator] = saved_work;
}

void run_keeping_saved(const std::function<void()> &run) {
    std::string before = work_text();
    bool saved = before == saved_work;
    auto fresh = fresh_work.find(cur_calculator);
    bool as_fresh = fresh != fresh_work.end() && before == fresh->second;
    run();
    if (saved || as_fresh) {
        std::string after = work_text();
        if (saved)
            saved_work = after;
        if (as_fresh)
            fresh_work[cur_calculator] = after;
    }
}

bool inputs_unsaved() {
    return work_text() != saved_work;
}

bool may_close_inputs() {
    if (!inputs_unsaved())
        return true;
    std::string text =
        file_path == kUntitled
            ? "The inputs of this calculator are not saved in a project file. Save them before they are closed?"
            : "The inputs of this calculator differ from those in " + file_path +
                  ". Save them there before they are closed?";
    switch (ui::ask_to_save_popup("QEX prompting", text)) {
    case ui::ANSWER_YES:
        return save_project(file_path == kUntitled);
    case ui::ANSWER_NO:
        return true;
    default:
        return false;
    }
}

void filenew() {
    if (!program_running())
        untitled();
}

namespace {

// New closes nothing: the inputs stay on the panels and only the binding to the file
// ends, so it asks nothing. What stays is in no file from now on, so whatever later
// closes it asks first, as for inputs never saved, unless it is just what the calculator
// shows afresh. Open and a recent file close the inputs: changes not saved are first
// offered for saving.
void new_command() {
    if (program_running())
        return;
    filenew();
    auto fresh = fresh_work.find(cur_calculator);
    saved_work = fresh != fresh_work.end() ? fresh->second : std::string();
}

void open_command(int kind) {
    if (program_running())
        return;
    if (kind >= 1 && kind <= 4 && recent_files[kind - 1] == kEmptyRecent)
        return; // an empty entry names no file
    if (may_close_inputs())
        fileopen(kind);
}

} // namespace

void Open_recent_file(int index) {
    if (index >= 0 && index < 4)
        open_command(index + 1);
}

namespace {

void NewCallback(int, int, void *, int) {
    new_command();
}
void OpenCallback(int, int, void *, int) {
    open_command(0);
}
void SaveCallback(int, int, void *, int) {
    filesave();
}
void SaveAsCallback(int, int, void *, int) {
    filesave_as();
}

int File_new(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        new_command();
    return 0;
}
int File_open(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        open_command(0);
    return 0;
}
int File_save(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    if (cur_calculator != 71)
        run_qex();
    filesave();
    return 0;
}

} // namespace

void register_text_tables();
void register_curve_files();
void register_graph_tools();
void register_figures();

void project_files_reset() {
    if (cur_file)
        cur_file = nullptr;
    material_count = 0;
    file_calculator = file_sub_method = file_part = file_version = 0;
    shell_today = &platform::today;
    saved_work.clear();
    fresh_work.clear();
}

void register_project_files() {
    ui::register_menu_callback("NewCallback", &NewCallback);
    ui::register_menu_callback("OpenCallback", &OpenCallback);
    ui::register_menu_callback("SaveCallback", &SaveCallback);
    ui::register_menu_callback("SaveAsCallback", &SaveAsCallback);
    ui::register_menu_callback("Open_lastfile1", &Open_lastfile1);
    ui::register_menu_callback("Open_lastfile2", &Open_lastfile2);
    ui::register_menu_callback("Open_lastfile3", &Open_lastfile3);
    ui::register_menu_callback("Open_lastfile4", &Open_lastfile4);
    ui::register_ctrl_callback("File_new", &File_new);
    ui::register_ctrl_callback("File_open", &File_open);
    ui::register_ctrl_callback("File_save", &File_save);
    register_text_tables();
    register_curve_files();
    register_graph_tools();
    register_figures();
}
