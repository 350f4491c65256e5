// Project files: header, the open calculator's section, the ambient trailer; New, Open,
// Save, Save As, the recent-file entries and the project name in the window title.
#include "app/shell/project.h"

#include "app/shell/catalogue.h"
#include "app/shell/launch.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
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

// Values of the ambient trailer that the constants panel would refuse (a sound speed
// of 0, a negative density) would put infinities into every result: such a file is
// refused like any other malformed one. Returns the offending quantity, or "".
std::string unusable_trailer_value(const float reals[12], const int ints[12], float line12) {
    for (int k = 0; k < 12; ++k) {
        int c = kTrailer[k].control;
        double v = kTrailer[k].integer ? ints[k] : k == 11 ? line12 : reals[k];
        double lo = -1e300, hi = 1e300;
        ui::get_attr(constants_panel, c, ui::Attr::MinValue, lo);
        ui::get_attr(constants_panel, c, ui::Attr::MaxValue, hi);
        if (!(v >= lo && v <= hi)) {
            std::string label;
            ui::get_attr(constants_panel, c, ui::Attr::Label, label);
            char shown[64];
            std::snprintf(shown, sizeof shown, "%g", v);
            return label + " = " + shown;
        }
    }
    return "";
}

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
    window_title = calculator_title + file_path;
    ui::set_panel_attr(main_panel, ui::PanelAttr::Title, window_title);
}

void Open_recent_file(int index);
void Constants_match_gas();

namespace {

void Open_lastfile1(int, int, void *, int) {
    fileopen(1);
}
void Open_lastfile2(int, int, void *, int) {
    fileopen(2);
}
void Open_lastfile3(int, int, void *, int) {
    fileopen(3);
}
void Open_lastfile4(int, int, void *, int) {
    fileopen(4);
}

void rebuild_recent_items() {
    static const ui::MenuCallback callbacks[4] = {&Open_lastfile1, &Open_lastfile2, &Open_lastfile3,
                                                  &Open_lastfile4};
    for (int i = 0; i < 4; ++i)
        if (ui::menu_item_exists(menu_bar, recent_items[i]))
            ui::discard_menu_item(menu_bar, recent_items[i]);
    for (int i = 0; i < 4; ++i)
        recent_items[i] = ui::new_menu_item(menu_bar, 2, 14, recent_files[i], callbacks[i]);
}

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

bool parse_real(const std::string &s, float &v) {
    const char *b = s.c_str();
    char *e = nullptr;
    errno = 0;
    double d = std::strtod(b, &e);
    if (e == b || errno == ERANGE || !std::isfinite(d) || std::fabs(d) > 3.4e38)
        return false;
    while (*e == ' ' || *e == '\t' || *e == '\r')
        ++e;
    if (*e)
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

// A file split into its parts, checked before the open calculator is touched.
struct ProjectFile {
    Header header;
    std::string section;
    float reals[12] = {};
    int ints[12] = {};
};

bool read_project(const std::string &path, ProjectFile &pf, std::string &why) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        why = "Cannot open the file ";
        return false;
    }
    std::string text;
    char buf[65536];
    while (in.read(buf, sizeof buf) || in.gcount() > 0) {
        text.append(buf, static_cast<std::size_t>(in.gcount()));
        if (text.size() > kMaxProjectBytes) {
            why = "The file is too large to be a project file: ";
            return false;
        }
    }
    why = "The file is not a complete project file of this program: ";
    std::vector<std::string> lines;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t nl = text.find('\n', pos);
        if (nl == std::string::npos)
            nl = text.size();
        lines.push_back(text.substr(pos, nl - pos));
        pos = nl + 1;
    }
    if (lines.empty() || !parse_header(lines[0], pf.header))
        return false;
    // The trailer is the twelve lines before the end line.
    long end = -1;
    for (long i = static_cast<long>(lines.size()) - 1; i >= 13; --i)
        if (strip_cr(lines[static_cast<std::size_t>(i)]) == kEndLine) {
            end = i;
            break;
        }
    if (end < 13)
        return false;
    std::size_t first = static_cast<std::size_t>(end - 12);
    for (int k = 0; k < 12; ++k) {
        const std::string &s = lines[first + static_cast<std::size_t>(k)];
        bool ok = kTrailer[k].integer ? parse_count(s, pf.ints[k]) : parse_real(s, pf.reals[k]);
        if (!ok)
            return false;
    }
    for (std::size_t i = 1; i < first; ++i)
        pf.section += lines[i] + "\n";
    return true;
}

// The reference viscosity of SEA files before version 6300 was kept 1e10 times larger.
float trailer_line12(const ProjectFile &pf) {
    bool old_sea = pf.header.calculator == 96 && pf.header.version < 6300;
    return old_sea ? static_cast<float>(pf.reals[11] * 1e-10) : pf.reals[11];
}

void apply_trailer(const ProjectFile &pf) {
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
    Constants_match_gas();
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

// Reads the section through `cur_file`; true when the calculator's reader took it.
bool read_section(const std::string &section) {
    CalculatorEntry *e = calculator_entry(cur_calculator);
    if (!e || !e->open_section)
        return true; // no section: header and trailer only
    std::string copy = section;
    FILE *f = copy.empty() ? std::tmpfile() : fmemopen(copy.data(), copy.size(), "r");
    if (!f)
        return false;
    cur_file = f;
    int status = e->open_section();
    cur_file = nullptr;
    std::fclose(f);
    return status == 0;
}

// ---- writing a project file
// --------------------------------------------------------------------------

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
}

int method_class(int method) {
    if (method == 1 || method == 2 || method == 5)
        return 1;
    if (method == 3 || method == 4)
        return 2;
    return 0;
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
    if (path == kEmptyRecent) {
        untitled();
        return OPEN_CANCELLED;
    }

    ProjectFile pf;
    std::string why;
    if (!read_project(path, pf, why)) {
        message_file(why, path);
        return OPEN_REJECTED;
    }
    const Header &h = pf.header;
    if (std::string bad = unusable_trailer_value(pf.reals, pf.ints, trailer_line12(pf)); !bad.empty()) {
        message_file("The ambient conditions of the file cannot be used (" + bad + "): ", path);
        return OPEN_REJECTED;
    }
    material_count = h.materials >= 0 && h.materials <= 100 ? h.materials : material_count;
    file_calculator = h.calculator;
    file_sub_method = h.method;
    file_part = h.part;
    file_version = h.version;
    if (h.mode == 1 || h.mode == -1)
        display_mode = h.mode;
    if (file_version != program_version)
        ui::message_popup(
            "Warning", "This is an old version project file that might not be compatible with the "
                       "current version - proceed with care!");

    opened_from_file = 1;
    if (std::string dir = folder_of(path); !dir.empty())
        popup_dir = dir;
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
    if (!read_section(pf.section)) {
        // The panels were loaded for the file and hold none of its values: open the calculator
        // afresh, with its defaults computed, so that what it shows belongs together.
        if (shared_results) {
            quitpanel(cur_calculator);
            newpanel(cur_calculator);
        } else {
            quitpart(cur_part);
            newpart(cur_part);
        }
        message_file(
            "The data of the file could not be read, the calculator opens with its default values: ",
            path);
        untitled();
        return OPEN_SECTION_FAILED;
    }
    apply_trailer(pf);
    if (cur_calculator > 3 && cur_calculator != 71)
        run_qex();
    file_path = path;
    set_project_title();
    ui::set_attr(main_panel, 5, ui::Attr::Dimmed, 1);
    // Only a file that opened goes to the front of the recent files.
    if (kind == 0) {
        move_to_front(path);
        rebuild_recent_items();
    }
    return OPEN_DONE;
}

void filesave() {
    if (program_running())
        return;
    if (file_path == kUntitled) {
        ui::message_popup("Warning", "Please enter a new file name directly instead of 'selecting "
                                     "an existing name and changing it'");
        std::string path;
        if (ui::file_select_popup(popup_dir, "my_name.qex", "*.qex", "Select File", true, path) ==
            ui::FILE_NONE)
            return;
        if (std::string dir = folder_of(path); !dir.empty())
            popup_dir = dir;
        file_path = path;
        set_project_title();
        file_calculator = cur_calculator;
        file_sub_method = cur_sub_method;
        file_part = cur_part;
    } else {
        if (file_calculator != cur_calculator) {
            ui::message_popup(
                "Error", "The file is not the right type, please use 'save as' in the File menu");
            return;
        }
        if (file_calculator == 1 && method_class(file_sub_method) != method_class(cur_sub_method)) {
            ui::message_popup(
                "Error",
                "The file is not the right type (isotropic, orthotropic,...), use 'save as'");
            return;
        }
    }
    if (!write_file_atomically(file_path, &write_project)) {
        message_file("Cannot write the file ", file_path);
        return;
    }
    ui::set_attr(main_panel, 5, ui::Attr::Dimmed, 1);
}

void filenew() {
    if (!program_running())
        untitled();
}

void Open_recent_file(int index) {
    if (index >= 0 && index < 4)
        fileopen(index + 1);
}

namespace {

void NewCallback(int, int, void *, int) {
    filenew();
}
void OpenCallback(int, int, void *, int) {
    fileopen(0);
}
void SaveCallback(int, int, void *, int) {
    filesave();
}
void SaveAsCallback(int, int, void *, int) {
    if (program_running())
        return;
    file_path = kUntitled;
    filesave();
}

int File_new(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        filenew();
    return 0;
}
int File_open(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_LEFT_CLICK)
        fileopen(0);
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
