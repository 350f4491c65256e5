// Calculator 13's project-file section: gas, liquid and solid inputs, the two groups of
// levels, and the modulation and Doppler inputs of its child page.
#include "app/fundamentals/basic.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>

namespace {

// Lines 1 to 14 (panel 14): gas, liquid, solid.
constexpr int kMaterialControls[14] = {80, 79, 53, 36, 52, 37, 34, 22, 21, 19, 20, 35, 18, 17};
constexpr int kCountA = 12, kCountB = 11;
constexpr int kGroupA[10] = {64, 65, 66, 67, 68, 69, 70, 71, 75, 76};
constexpr int kGroupB[10] = {54, 55, 56, 57, 58, 59, 60, 61, 62, 63};
// Lines 37 to 40 (panel 122): Lmax, Lmin, f0, v; line 41: Doppler direction.
constexpr int kPageControls[4] = {10, 6, 9, 8};
constexpr int kDirection = 25;

float control_value(int panel, int control) { return ui::float_value(panel, control); }

} // namespace

int savefile_basic() {
    int p = calculator_panel, page = sub_panel_1;
    ui::get_value(p, kCountA, nr_count_a);
    ui::get_value(p, kCountB, nr_count_b);
    for (int i = 0; i < 10; ++i) {
        nr_levels_a[i] = control_value(p, kGroupA[i]);
        nr_levels_b[i] = control_value(p, kGroupB[i]);
    }
    for (int c : kMaterialControls)
        std::fprintf(cur_file, "%e\n", control_value(p, c));
    std::fprintf(cur_file, "%d\n", nr_count_a);
    std::fprintf(cur_file, "%d\n", nr_count_b);
    for (float v : nr_levels_a)
        std::fprintf(cur_file, "%f\n", v);
    for (float v : nr_levels_b)
        std::fprintf(cur_file, "%f\n", v);
    for (int c : kPageControls)
        std::fprintf(cur_file, "%e\n", control_value(page, c));
    int direction = 0;
    ui::get_value(page, kDirection, direction);
    std::fprintf(cur_file, "%d\n", direction);
    return 0;
}

// Reads the whole section before any control changes, so a short or damaged section
// leaves the panels as they were. Returns 0 when the section was read.
int openfile_basic() {
    auto read_real = [](float &v) { return fund_io::read_real(cur_file, v); };
    auto read_int = [](int &v) { return fund_io::read_int(cur_file, v); };
    float materials[14], levels_a[10], levels_b[10], page[4];
    int count_a = 0, count_b = 0, direction = 0;
    for (float &v : materials)
        if (!read_real(v))
            return -1;
    if (!read_int(count_a) || !read_int(count_b))
        return -1;
    for (float &v : levels_a)
        if (!read_real(v))
            return -1;
    for (float &v : levels_b)
        if (!read_real(v))
            return -1;
    for (float &v : page)
        if (!read_real(v))
            return -1;
    if (!read_int(direction) || (direction != 0 && direction != 1))
        return -1;

    int p = calculator_panel, sub = sub_panel_1;
    for (int i = 0; i < 14; ++i)
        ui::set_value(p, kMaterialControls[i], materials[i]);
    // A group has ten entries.
    nr_count_a = std::clamp(count_a, 0, 10);
    nr_count_b = std::clamp(count_b, 0, 10);
    for (int i = 0; i < 10; ++i) {
        nr_levels_a[i] = levels_a[i];
        nr_levels_b[i] = levels_b[i];
    }
    ui::set_value(p, kCountA, nr_count_a);
    ui::set_value(p, kCountB, nr_count_b);
    for (int i = 0; i < 10; ++i) {
        ui::set_value(p, kGroupA[i], nr_levels_a[i]);
        ui::set_value(p, kGroupB[i], nr_levels_b[i]);
    }
    for (int i = 0; i < 10; ++i) {
        ui::set_attr(p, kGroupA[i], ui::Attr::Dimmed, i < nr_count_a ? 0 : 1);
        ui::set_attr(p, kGroupB[i], ui::Attr::Dimmed, i < nr_count_b ? 0 : 1);
    }
    for (int i = 0; i < 4; ++i)
        ui::set_value(sub, kPageControls[i], page[i]);
    ui::set_value(sub, kDirection, direction);
    return 0;
}

void register_fundamentals_basic_files() {
    if (CalculatorEntry *e = calculator_entry(13)) {
        e->open_section = &openfile_basic;
        e->save_section = &savefile_basic;
        // The level conversions, the two sums and the wave section: both members of each
        // pair as shown, since either may have been typed.
        e->extra_inputs = {{14, 48}, {14, 49}, {14, 50}, {14, 51}, {14, 38}, {14, 39}, {14, 47},
                           {14, 46}, {14, 45}, {14, 44}, {14, 43}, {14, 42}, {14, 40}, {14, 41},
                           {14, 77}, {14, 78}, {14, 32}, {14, 74}, {14, 81}, {14, 73}, {14, 72}};
    }
}
