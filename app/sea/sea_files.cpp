// Calculator 96's project-file section: the subsystems, the beam sections, the junctions
// and the options of the run.
#include "app/sea/sea.h"

#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <sstream>

using namespace sea_core;
using sea_io::integer;
using sea_io::real;

namespace {

// Page-1, page-4 and page-5 controls of the section.
enum { P1_C = 9, P1_RHO = 10, P1_FREQUENCY = 11, P1_COUNT = 14, P1_LIST = 27 };
enum { P4_COUNT = 7 };
enum { P5_FIRST_SUBSYSTEM = 6, P5_FIRST_JUNCTION = 7, P5_FREQUENCY = 9, P5_SUBSYSTEMS = 11, P5_BANDWIDTH = 13,
       P5_INVERT = 14 };
constexpr int kOldJunctionLines = 6300;  // files before this version hold five values per junction line

// The section as a sequence of numbers separated by white space.
class Numbers {
  public:
    // Takes everything from the current position of the file to its end, so nothing is left for a
    // later read of the same stream. A null file gives no tokens, and the first value asked for is
    // then refused.
    explicit Numbers(std::FILE* f) {
        std::string text;
        char buf[4096];
        std::size_t n = 0;
        while (f && (n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
        std::istringstream in(text);
        std::string t;
        while (in >> t) tokens_.push_back(t);
    }
    // Takes the next token only if the whole of it is a finite number that fits a float; otherwise
    // `v` and the position stay as they were. strtod also accepts hexadecimal, so letters other
    // than the exponent's are refused: "1.5e3" gives 1500, while "0x10" is parsed as 16 and then
    // turned down for its x.
    bool real(float& v) {
        if (at_ >= tokens_.size()) return false;
        const std::string& t = tokens_[at_];
        char* end = nullptr;
        errno = 0;
        double d = std::strtod(t.c_str(), &end);
        // The range is checked on the double, because converting a value beyond the range of float
        // is undefined.
        if (end == t.c_str() || *end || !std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
        for (char c : t)
            if (std::isalpha(static_cast<unsigned char>(c)) && c != 'e' && c != 'E') return false;
        v = static_cast<float>(d);
        ++at_;
        return true;
    }
    // Both bounds are allowed values. The token must be a plain whole number: "3.0" stops the
    // parse at the point and is refused. The comparison is made in long long, before the value is
    // narrowed to int.
    bool integer(int& v, int lo, int hi) {
        if (at_ >= tokens_.size()) return false;
        const std::string& t = tokens_[at_];
        char* end = nullptr;
        errno = 0;
        long long n = std::strtoll(t.c_str(), &end, 10);
        if (end == t.c_str() || *end || errno == ERANGE || n < lo || n > hi) return false;
        v = static_cast<int>(n);
        ++at_;
        return true;
    }

  private:
    std::vector<std::string> tokens_;
    std::size_t at_ = 0;
};

void put_real(float v) { std::fprintf(cur_file, "%e\n", v); }
void put_int(int v) { std::fprintf(cur_file, "%d\n", v); }

// What the section holds, read whole before anything changes.
struct Section {
    float density = 0, sound_speed = 0, frequency = 0;
    int n = 0, selected = 0;
    int type[kMaxSubsystems] = {};
    float data[kLines][kMaxSubsystems] = {};
    float beams[kSections][4] = {};
    int n_junctions = 0;
    SeaJunction junctions[kMaxJunctions];
    float run_frequency = 0, bandwidth = 0;
    // `chosen` counts from 0, `first_junction` and `first_subsystem` from 1; read_section checks
    // them against these different ranges.
    int invert = 0, chosen = 0, first_junction = 0, first_subsystem = 0;
};

// Expects the values in the order in which savefile_seapage_14 writes them. Line ends count as any
// other white space, so one value more or less shifts all that follow: change both functions
// together. The first bad value ends the reading.
bool read_section(Numbers& in, Section& s, bool old_junction_lines) {
    // The || chain runs from left to right, which `selected` relies on: its upper bound is the
    // count read just before it.
    if (!in.real(s.density) || !in.real(s.sound_speed) || !in.real(s.frequency) ||
        !in.integer(s.n, 1, kMaxSubsystems) || !in.integer(s.selected, 1, s.n))
        return false;
    for (int i = 0; i < s.n; ++i) {
        if (!in.integer(s.type[i], 1, kTypes)) return false;
        for (int k = 0; k < kLines; ++k)
            if (!in.real(s.data[k][i])) return false;
    }
    for (auto& section : s.beams)
        for (float& v : section)
            if (!in.real(v)) return false;
    if (!in.integer(s.n_junctions, 1, kMaxJunctions)) return false;
    for (int j = 0; j < s.n_junctions; ++j) {
        SeaJunction& J = s.junctions[j];
        int number = 0;
        // The stored junction number is read to get past it and then dropped; the order in the
        // file decides the index.
        if (!in.integer(number, INT_MIN, INT_MAX) || !in.integer(J.jn_type, 0, 99) ||
            !junction_type_valid(J.jn_type) || !in.integer(J.jn_group_count, 1, kMaxGroups) ||
            !in.integer(J.jn_clf_method, INT_MIN, INT_MAX) || !in.real(J.jn_mass_or_length))
            return false;
        // An old line ends after jn_mass_or_length. Asking it for seven values would take the
        // first two subsystem numbers of the next line as jn_pinned and jn_gyration_radius and put
        // the later values out of place.
        if (old_junction_lines) {
            // Not in older files: the junction keeps what the calculator held.
            J.jn_pinned = sea_junction_tables[j].jn_pinned;
            J.jn_gyration_radius = sea_junction_tables[j].jn_gyration_radius;
        } else if (!in.integer(J.jn_pinned, INT_MIN, INT_MAX) || !in.real(J.jn_gyration_radius)) {
            return false;
        }
        for (int g = 0; g < J.jn_group_count; ++g) {
            SeaJunctionGroup& G = J.groups[g];
            for (int& sub : G.grp_sub)
                if (!in.integer(sub, 0, kMaxSubsystems)) return false;
            if (!in.integer(G.grp_point_count, 0, 1000000) || !in.integer(G.grp_flex_subsystem, 0, kMaxSubsystems) ||
                !in.real(G.grp_lin_stiffness) || !in.real(G.grp_rot_stiffness) || !in.real(G.grp_user_clf) ||
                !in.real(G.grp_beam_dimension))
                return false;
        }
        // openfile_seapage_14 assigns whole junctions, so the groups beyond the count in the file
        // are filled with the present ones; otherwise opening a file would reset them.
        for (int g = J.jn_group_count; g < kMaxGroups; ++g) J.groups[g] = sea_junction_tables[j].groups[g];
    }
    return in.real(s.run_frequency) && in.real(s.bandwidth) && in.integer(s.invert, INT_MIN, INT_MAX) &&
           in.integer(s.chosen, 0, kMaxSubsystems - 1) && in.integer(s.first_junction, 1, kMaxJunctions) &&
           in.integer(s.first_subsystem, 1, kMaxSubsystems);
}

}  // namespace

// Appends to the open cur_file. The medium, the counts and the run options come from the controls,
// the subsystems and junctions from the shell's records.
int savefile_seapage_14() {
    const int p1 = calculator_panel, p4 = detail_panel, p5 = result_panel;
    put_real(real(p1, P1_RHO));
    put_real(real(p1, P1_C));
    put_real(real(p1, P1_FREQUENCY));
    const int n = std::clamp(integer(p1, P1_COUNT), 1, kMaxSubsystems);
    put_int(n);
    // The selection is limited to the count just written, as read_section refuses a larger one: a
    // count of 3 with subsystem 5 selected is saved as 3 and 3.
    put_int(std::clamp(integer(p1, P1_LIST), 1, n));
    for (int i = 0; i < n; ++i) {
        put_int(sea_type[i]);
        for (int k = 0; k < kLines; ++k) put_real(sea_data[k][i]);
    }
    // The dimensions as the page shows them, calculated or not.
    read_SEA_page3_input();
    for (const auto& section : beam_section_input) {
        for (float v : section) std::fprintf(cur_file, "%e\t", v);
        std::fprintf(cur_file, "\n");
    }
    const int nj = std::clamp(integer(p4, P4_COUNT), 1, kMaxJunctions);
    put_int(nj);
    for (int j = 0; j < nj; ++j) {
        const SeaJunction& J = sea_junction_tables[j];
        // At least one group is written, even for a count of 0, because the reader demands one.
        // The same limited number goes into the line and drives the loop, so the two agree.
        const int groups = std::clamp(J.jn_group_count, 1, kMaxGroups);
        std::fprintf(cur_file, "%d\t%d\t%d\t%d\t%s\t%d\t%s\n", j + 1, J.jn_type, groups, J.jn_clf_method,
                     fixed_or_exp(J.jn_mass_or_length).c_str(), J.jn_pinned,
                     fixed_or_exp(J.jn_gyration_radius).c_str());
        for (int g = 0; g < groups; ++g) {
            const SeaJunctionGroup& G = J.groups[g];
            std::fprintf(cur_file, "%d\t%d\t%d\t%d\t%d\t%d\t%d\t%e\t%e\t%e\t%s\n", G.grp_sub[0], G.grp_sub[1],
                         G.grp_sub[2], G.grp_sub[3], G.grp_sub[4], G.grp_point_count, G.grp_flex_subsystem,
                         G.grp_lin_stiffness, G.grp_rot_stiffness, G.grp_user_clf,
                         fixed_or_exp(G.grp_beam_dimension).c_str());
        }
    }
    put_real(real(p5, P5_FREQUENCY));
    put_real(real(p5, P5_BANDWIDTH));
    put_int(integer(p5, P5_INVERT));
    put_int(integer(p5, P5_SUBSYSTEMS));
    put_int(integer(p5, P5_FIRST_JUNCTION));
    put_int(integer(p5, P5_FIRST_SUBSYSTEM));
    return 0;
}

// Returns -1 with the model and the pages untouched when a value is missing or out of range.
int openfile_seapage_14() {
    Numbers in(cur_file);
    static Section s;  // large; one section is read at a time
    s = Section{};
    if (!read_section(in, s, file_version < kOldJunctionLines)) return -1;

    const int p1 = calculator_panel, p4 = detail_panel, p5 = result_panel;
    ui::set_value(p1, P1_RHO, s.density);
    ui::set_value(p1, P1_C, s.sound_speed);
    ui::set_value(p1, P1_FREQUENCY, s.frequency);
    ui::set_value(p1, P1_COUNT, s.n);
    // The list may still hold the items of the earlier model; number_SEAPAGE1_subsystem, called
    // below, reads this selection, refills the list and selects it again.
    ui::select_value(p1, P1_LIST, s.selected);
    sea_n_subsystems = s.n;
    sea_frequency = s.frequency;
    sea_medium_density = s.density;
    sea_medium_sound_speed = s.sound_speed;
    for (int i = 0; i < s.n; ++i) {
        sea_type[i] = s.type[i];
        for (int k = 0; k < kLines; ++k) sea_data[k][i] = s.data[k][i];
    }
    for (int k = 0; k < kSections; ++k)
        for (int i = 0; i < 4; ++i) beam_section_input[k][i] = s.beams[k][i];
    display_SEA_page3_input();
    ui::set_value(p4, P4_COUNT, s.n_junctions);
    sea_n_junctions = s.n_junctions;
    for (int j = 0; j < s.n_junctions; ++j) sea_junction_tables[j] = s.junctions[j];
    // Page 5 is reset before the options are set, so that the values of the file are the ones that
    // remain.
    sea_page5_initial();
    ui::set_value(p5, P5_FREQUENCY, s.run_frequency);
    ui::set_value(p5, P5_BANDWIDTH, s.bandwidth);
    ui::select_value(p5, P5_INVERT, s.invert);
    ui::select_value(p5, P5_SUBSYSTEMS, s.chosen);
    ui::set_value(p5, P5_FIRST_JUNCTION, s.first_junction);
    ui::set_value(p5, P5_FIRST_SUBSYSTEM, s.first_subsystem);

    // These calls need the records, counts and selection set above: the list is rebuilt first,
    // then the subsystem selected in it is shown from sea_type and sea_data.
    number_SEAPAGE1_subsystem();
    display_SEAPAGE1_subsystem();
    number_SEAPAGE4_juction();
    // The Run after opening writes both input files from the model read.
    sea_page = 96;
    return 0;
}
