// Calculator 56's project-file section (83 lines) and its absorption text table.
#include "app/ducts/ducts.h"
#include "app/ducts/panel_io.h"
#include "app/ducts/plenum_panel.h"

#include "app/partitions/section_io.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>
#include <vector>

using namespace plenum_panel;

namespace {

constexpr int kIntControls[8] = {INCLUDE_PLENUM, INCLUDE_BARRIER, METHOD, BARRIER_ON,
                                 CONFIG,         POINTS,          ORDERS_L, ORDERS_H};

// The 75 reals of the section, in order.
std::vector<int> real_controls() {
    std::vector<int> c = {LENGTH, WIDTH, HEIGHT, X_IN, Y_IN, Z_IN, X_OUT, Y_OUT, Z_OUT, X1, Y1, H1, X2, Y2, H2,
                          REACTANCE, RESISTANCE, D_IN, H_IN, D_OUT, H_OUT};
    c.insert(c.end(), ALPHA, ALPHA + 27);
    c.insert(c.end(), ALPHA_B, ALPHA_B + 27);
    return c;
}

bool within_range(int panel, int control, double v) {
    double lo = -1e300, hi = 1e300;
    ui::get_attr(panel, control, ui::Attr::MinValue, lo);
    ui::get_attr(panel, control, ui::Attr::MaxValue, hi);
    return v >= lo && v <= hi;
}

} // namespace

int savefile_plenumbarr() {
    int p = calculator_panel;
    for (int c : kIntControls)
        std::fprintf(cur_file, "%d\n", ducts_io::integer(p, c));
    for (int c : real_controls())
        std::fprintf(cur_file, "%e\n", ducts_io::real(p, c));
    return 0;
}

// All 83 lines are read and checked before a control changes: the switches 0 or 1, a
// method of the ring, configuration 0 to 4, 1 to 1600 points, orders 0 to 100, and reals
// within their controls' ranges. A size or coefficient typed and saved that no plenum can have
// opens as it was saved, for the calculation to refuse by name.
int openfile_plenumbarr() {
    int p = calculator_panel;
    int v[8];
    const int lo[8] = {0, 0, 0, 0, 0, 1, 0, 0}, hi[8] = {1, 1, 11, 1, 4, plenum_core::MAX_POINTS, 100, 100};
    for (int i = 0; i < 8; ++i)
        if (!section_io::read_int(cur_file, v[i], lo[i], hi[i]))
            return -1;
    if (v[2] > 5 && v[2] < 10)
        return -1;
    std::vector<int> controls = real_controls();
    std::vector<float> r(controls.size());
    for (std::size_t i = 0; i < controls.size(); ++i)
        if (!section_io::read_real(cur_file, r[i]) || !within_range(p, controls[i], r[i]))
            return -1;
    for (int i = 0; i < 8; ++i)
        ui::set_value(p, kIntControls[i], v[i]);
    for (std::size_t i = 0; i < controls.size(); ++i)
        ui::set_value(p, controls[i], r[i]);
    return 0;
}

void save_to_text_PLENUMBARR() {
    static const float kCentres[27] = {25,   31.5, 40,   50,   63,   80,   100,  125,  160,
                                       200,  250,  315,  400,  500,  630,  800,  1000, 1250,
                                       1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};
    int p = calculator_panel;
    std::fputs("Frequency (Hz)\t Absp. coef. of Plenum \t Absp. coef. of Barrier  \n", cur_file);
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%5.1f\t%8.2f\t%8.2f\n", kCentres[i], ducts_io::real(p, ALPHA[i]),
                     ducts_io::real(p, ALPHA_B[i]));
}

// 27 rows of three numbers (the frequency column is not used), read whole before a control
// changes; a short row or a coefficient outside the controls' range stops the load with a
// message.
void load_from_text_PLENUMBARR() {
    read_text_header(cur_file);
    int p = calculator_panel;
    float rows[27][3];
    for (int k = 0; k < 27; ++k) {
        int got = 0;
        if (!ducts_io::read_table_row(cur_file, rows[k], 3, got) || got < 3) {
            ui::message_popup("File Warning", "Row " + std::to_string(k + 1) +
                                                  " of the text table does not hold its 3 numbers: the panel keeps "
                                                  "its values.");
            return;
        }
        // What no surface absorbs is refused here, not left to the next calculation.
        auto absorbs = [](float a) { return a > 0 && a <= 1; };
        if (!absorbs(rows[k][1]) || !absorbs(rows[k][2])) {
            ui::message_popup("File Warning", "Row " + std::to_string(k + 1) +
                                                  " of the text table holds an absorption coefficient of 0 or "
                                                  "below, or above 1: the panel keeps its values.");
            return;
        }
    }
    for (int k = 0; k < 27; ++k) {
        ui::set_value(p, ALPHA[k], rows[k][1]);
        ui::set_value(p, ALPHA_B[k], rows[k][2]);
    }
    // The losses shown belong to the absorption just loaded.
    plenum_barrier();
}

void register_plenum_files() {
    if (CalculatorEntry *e = calculator_entry(56)) {
        e->open_section = &openfile_plenumbarr;
        e->save_section = &savefile_plenumbarr;
        e->save_table[1] = &save_to_text_PLENUMBARR;
        e->load_table[1] = &load_from_text_PLENUMBARR;
        // The estimate page.
        e->extra_inputs = {{135, E_DISTANCE}, {135, E_AREA}, {135, E_SURFACE}, {135, E_ALPHA}, {135, E_ANGLE}};
    }
}
