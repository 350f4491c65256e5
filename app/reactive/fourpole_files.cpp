// Project-file section of calculator 59: 15 value lines (17 from version 6500 on, with the
// two anechoic flags), then one line per element from the element table.
#include "app/reactive/fourpole.h"
#include "app/reactive/reactive_common.h"
#include "app/reactive/section_io.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <cstring>
#include <string>

using namespace reactive;
namespace fp = reactive::fourpole;

namespace {

// Line numbers (0-based) the reader checks itself.
enum { kPointsLine = 10, kElementsLine = 11, kTypeLine = 12, kShownLine = 13, kPlottedLine = 14 };

std::vector<SectionLine> fourpole_lines(bool flags) {
    std::vector<SectionLine> s;
    int* C = &calculator_panel;
    int* R = &sub_panel_3;
    for (int c : {48, 23, 45, 46, 44, 28, 25, 24, 47}) s.push_back({C, c, false});
    s.push_back({R, 8, false});
    for (int c : {26, 9, 12, 13}) s.push_back({C, c, true});
    s.push_back({R, 26, true});
    if (flags)
        for (int c : {30, 31}) s.push_back({C, c, true});
    return s;
}

bool within(double v, int lo, int hi) { return v >= lo && v <= hi; }

// One element line of the section; the line must end within the buffer.
bool read_element(fp::ElementRow& e) {
    char line[4096];
    if (!cur_file || !std::fgets(line, sizeof line, cur_file)) return false;
    if (!std::strchr(line, '\n') && !std::feof(cur_file)) return false;
    std::string error;
    return fp::parse_element_line(line, true, e, error);
}

}  // namespace

int savefile_4pole() {
    write_section(fourpole_lines(true));
    const TransfermatSetup& t = transfermat_setup;
    int n = read_i(calculator_panel, 9);
    if (n < 1) n = 1;
    if (n > fp::kMaxElements) n = fp::kMaxElements;
    for (int i = 0; i < n; ++i) {
        int type = t.fp_type[i];
        int count = fp::param_count(type);
        std::fprintf(cur_file, "%d\t%d\t", type, count);
        for (int j = 0; j < count && j < fp::kMaxParams; ++j) std::fprintf(cur_file, "%f\t", t.fp_params[i][j]);
        std::fprintf(cur_file, "\n");
    }
    return 0;
}

namespace {

// A section that cannot be read leaves the model as it was; the panels, loaded afresh
// for the file, show it.
int refuse_section() {
    fourpole_show_model();
    return -1;
}

}  // namespace

int openfile_4pole() {
    bool flags = file_version >= 6500;
    std::vector<SectionLine> lines = fourpole_lines(flags);
    std::vector<double> v;
    // The element on display is one of the file's elements, not of the list shown now.
    if (!read_section_lenient(lines, v, {kShownLine})) return refuse_section();
    const int n = static_cast<int>(v[kElementsLine]);
    if (!within(v[kElementsLine], 1, fp::kMaxElements) || !within(v[kPointsLine], 1, fp::kMaxPoints) ||
        !within(v[kShownLine], 1, n) || !within(v[kPlottedLine], 1, fp::kMaxPoints))
        return refuse_section();
    std::vector<fp::ElementRow> elements(n);
    for (fp::ElementRow& e : elements)
        if (!read_element(e)) return refuse_section();

    // The list of elements is rebuilt for the file's count before one of them is shown.
    std::vector<SectionLine> apply = lines;
    apply[kShownLine].control = 0;
    apply_section(apply, v);
    TransfermatSetup& t = transfermat_setup;
    t.anechoic_source = flags && v[15] == 1 ? 1 : 0;
    t.anechoic_outlet = flags && v[16] == 1 ? 1 : 0;
    t.fp_n_elements = n;
    for (int i = 0; i < n; ++i) {
        t.fp_type[i] = elements[i].type;
        for (int j = 0; j < fp::kMaxParams; ++j) t.fp_params[i][j] = j < elements[i].count ? elements[i].p[j] : 0;
    }
    number_element_4Pole();
    ui::set_value(calculator_panel, 13, static_cast<int>(v[kShownLine]));
    display_4POLE_element();
    input_4pole();
    return 0;
}

void register_reactive_fourpole_files() {
    if (CalculatorEntry* e = calculator_entry(59)) {
        e->open_section = &openfile_4pole;
        e->save_section = &savefile_4pole;
    }
}
