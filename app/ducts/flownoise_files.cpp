// Calculator 54's project-file section (79 lines), airway text table and spreadsheet body.
#include "app/ducts/ducts.h"
#include "app/ducts/flownoise_panel.h"
#include "app/ducts/panel_io.h"

#include "app/partitions/section_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace flownoise_panel;

namespace {

enum Panel { MAIN, AIRWAY };
// An INT line is written with %d and read back within plus or minus 1000000; a REAL line is
// written with %e and read as a float.
enum Kind { REAL, INT };
struct Line {
    Panel panel;
    int control;
    Kind kind;
};

// Both savefile_flownoise and openfile_flownoise walk this list, so its order is the file format.
// It holds 11 leading lines, 3 times 15 airway lines and 23 closing lines, 79 in all. Moving,
// adding or dropping an entry shifts the line numbers that section_fits relies on, and a section
// saved in the old order would no longer match its controls.
std::vector<Line> section_lines() {
    std::vector<Line> l = {{MAIN, FN_CONFIG, INT}, {MAIN, FN_ELEMENT, INT}, {MAIN, FN_AIRWAYS, INT},
                           {AIRWAY, AIRWAYS_ALIKE, INT}, {MAIN, FN_DROP, REAL},   {MAIN, FN_DIM1, REAL},
                           {MAIN, FN_DIM2, REAL},        {MAIN, FN_SPEED, REAL},  {MAIN, FN_STATIC, REAL},
                           {MAIN, FN_HIDDEN, REAL},      {MAIN, SIL_SPLITTER, REAL}};
    for (int c : AIRWAY_HEIGHT)
        l.push_back({AIRWAY, c, REAL});
    for (int c : AIRWAY_WIDTH)
        l.push_back({AIRWAY, c, REAL});
    for (int c : AIRWAY_SPEED)
        l.push_back({AIRWAY, c, REAL});
    const Line rest[] = {{MAIN, DUCT_MATERIAL, INT},  {MAIN, DUCT_SPEED, REAL},    {MAIN, DUCT_LENGTH, REAL},
                         {MAIN, DUCT_AREA, REAL},     {MAIN, DUCT_PERIMETER, REAL}, {MAIN, DUCT_ROUGHNESS, REAL},
                         {MAIN, FIT_ITEM, INT},       {MAIN, FIT_SYSTEM, INT},     {MAIN, FIT_VARIANT, INT},
                         {MAIN, FIT_SPEED, REAL},     {MAIN, FIT_DIMS[0], REAL},   {MAIN, FIT_DIMS[1], REAL},
                         {MAIN, FIT_DIMS[2], REAL},   {MAIN, FIT_DIMS[3], REAL},   {MAIN, SIL_TYPE, INT},
                         {MAIN, SIL_ENTRANCE, INT},   {MAIN, SIL_EXIT, INT},       {MAIN, SIL_SPEED, REAL},
                         {MAIN, SIL_LENGTH, REAL},    {MAIN, SIL_HEIGHT, REAL},    {MAIN, SIL_WIDTH, REAL},
                         {MAIN, SIL_HALF_SPLITTER, REAL}, {MAIN, SIL_HALF_WIDTH, REAL}};
    l.insert(l.end(), std::begin(rest), std::end(rest));
    return l;
}

int panel_of(Panel p) { return p == MAIN ? calculator_panel : sub_panel_4; }

// The line numbers (1-based) of the integers that a reader checks.
enum { L_CONFIG = 1, L_ELEMENT = 2, L_AIRWAYS = 3, L_ALIKE = 4, L_MATERIAL = 57, L_FITTING = 63, L_SYSTEM = 64,
       L_VARIANT = 65, L_SILENCER = 71, L_ENTRANCE = 72, L_EXIT = 73 };

// Decides on the whole section before a control is set. The vector must hold all 79 values,
// because at() subtracts 1 and indexes without a bounds check. The integers that select something
// are tested; the real values are not looked at here.
bool section_fits(const std::vector<double> &v) {
    auto at = [&](int line) { return static_cast<int>(v[line - 1]); };
    int config = at(L_CONFIG);
    // The range test of config stands first so that flow_elements is called only with 0 to 3.
    if (config < 0 || config > 3 || at(L_ELEMENT) < 0 || at(L_ELEMENT) >= flow_core::flow_elements(config))
        return false;
    if (at(L_AIRWAYS) < 0 || at(L_AIRWAYS) > 100 || (at(L_ALIKE) != 0 && at(L_ALIKE) != 1))
        return false;
    // The accepted values have gaps: 3, 6, 7 and 8 are refused like any number outside 0 to 9.
    int material = at(L_MATERIAL);
    if (material != 0 && material != 1 && material != 2 && material != 4 && material != 5 && material != 9)
        return false;
    // The system decides which count bounds the fitting: duct fittings for 0, pipe fittings for 1.
    // The same fitting number can therefore pass in one system and fail in the other.
    int system = at(L_SYSTEM), fitting = at(L_FITTING);
    if ((system != 0 && system != 1) || fitting < 0 ||
        fitting >= (system == 0 ? flow_core::kDuctFittings : flow_core::kPipeFittings))
        return false;
    int variant = at(L_VARIANT);
    // Variants run from 0 to 2, and a pipe fitting with its own variants narrows this: with 2 of
    // them, 0 and 1 pass and 2 is refused. A pipe fitting that reports none keeps the plain range.
    if (variant < 0 || variant > 2 || (system == 1 && flow_core::pipe_variants(fitting) > 0 &&
                                       variant >= flow_core::pipe_variants(fitting)))
        return false;
    return at(L_SILENCER) >= 0 && at(L_SILENCER) <= 2 && (at(L_ENTRANCE) == 0 || at(L_ENTRANCE) == 1) &&
           at(L_EXIT) >= 0 && at(L_EXIT) <= 2;
}

} // namespace

// Writes what the controls hold at this moment, not the figures of the last run. The %e format
// keeps seven significant digits, so a real value can come back slightly rounded.
int savefile_flownoise() {
    for (const Line &l : section_lines()) {
        int p = panel_of(l.panel);
        if (l.kind == INT)
            std::fprintf(cur_file, "%d\n", ducts_io::integer(p, l.control));
        else
            std::fprintf(cur_file, "%e\n", ducts_io::real(p, l.control));
    }
    return 0;
}

// Reads and checks the 79 lines before a control changes; the lists are refilled for the
// saved configuration and system before the saved choices are set.
int openfile_flownoise() {
    // v[i] belongs to lines[i] throughout; line n of the section is v[n - 1].
    std::vector<Line> lines = section_lines();
    std::vector<double> v(lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].kind == INT) {
            int x = 0;
            if (!section_io::read_int(cur_file, x, -1000000, 1000000))
                return -1;
            v[i] = x;
        } else {
            float x = 0;
            if (!section_io::read_real(cur_file, x))
                return -1;
            v[i] = x;
        }
    }
    if (!section_fits(v))
        return -1;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        int p = panel_of(lines[i].panel);
        int c = lines[i].control;
        // Comparing the control number without its panel is enough here, because these three are
        // 88, 93 and 92 while the numbers used on the airway panel end at 53.
        if (c == FN_ELEMENT || c == FIT_ITEM || c == FIT_VARIANT)
            continue; // lists: set once they hold the saved configuration's items
        if (lines[i].kind == INT)
            ui::set_value(p, c, static_cast<int>(v[i]));
        else
            ui::set_value(p, c, static_cast<float>(v[i]));
    }
    auto at = [&](int line) { return static_cast<int>(v[line - 1]); };
    // These calls set the three choices skipped above, using numbers that section_fits has already
    // checked against the same configuration and system.
    flow_noise_fill_elements(at(L_CONFIG), at(L_ELEMENT));
    pressure_loss_fill(at(L_SYSTEM), at(L_FITTING), at(L_VARIANT));
    // The dimensions read are the user's: the run that follows writes no defaults over them.
    fitting_setup_state = FittingSetupState{calculator_panel, at(L_SYSTEM), at(L_FITTING)};
    return 0;
}

void save_to_text_FLOWNOISE() {
    int q = sub_panel_4;
    // The shared airway arrays are refreshed from the panel first, so the table shows the present
    // inputs even when no calculation has run since they were typed.
    for (int i = 0; i < 15; ++i) {
        airway_height[i] = ducts_io::real(q, AIRWAY_HEIGHT[i]);
        airway_width[i] = ducts_io::real(q, AIRWAY_WIDTH[i]);
        airway_speed[i] = ducts_io::real(q, AIRWAY_SPEED[i]);
    }
    std::fputs("Airway \t Hi - Airway width (m) parallel to baffles \t hi - Airway width (m) between baffles \t Flow "
               "speed (m/s) \n",
               cur_file);
    // The first column counts from 0 to 14. The loader skips that column, so a row's place in the
    // file decides its airway.
    for (int i = 0; i < 15; ++i)
        std::fprintf(cur_file, "%d\t%9.3f\t%9.3f\t%8.2f\n", i, airway_height[i], airway_width[i], airway_speed[i]);
}

// Up to 15 rows of row number, height, width and speed; fewer rows load those rows. A row
// that does not hold its four numbers stops the load with a message and changes nothing.
void load_from_text_FLOWNOISE() {
    read_text_header(cur_file);
    // Rows are collected here and reach the panel only after the reading loop ends, which is what
    // lets a short row abandon the load with every control untouched.
    float rows[15][3];
    int n = 0;
    int row = 0;
    while (n < 15) {
        float r[4];
        int got = 0;
        if (!ducts_io::read_table_row(cur_file, r, 4, got))
            break;
        ++row;
        if (got < 4) {
            ui::message_popup("File Warning", "Row " + std::to_string(row) +
                                                  " of the text table does not hold its 4 numbers: the panel keeps "
                                                  "its values.");
            return;
        }
        rows[n][0] = r[1];
        rows[n][1] = r[2];
        rows[n][2] = r[3];
        ++n;
    }
    int q = sub_panel_4;
    // Airways from n upwards keep their values: a table of 4 rows sets the first 4 and leaves the
    // other 11 alone.
    for (int i = 0; i < n; ++i) {
        ui::set_value(q, AIRWAY_HEIGHT[i], rows[i][0]);
        ui::set_value(q, AIRWAY_WIDTH[i], rows[i][1]);
        ui::set_value(q, AIRWAY_SPEED[i], rows[i][2]);
    }
}

void export_to_excel_FLOWNOISE() {
    std::fputs("\nOctave Band Flow Noise\n", cur_file);
    std::fputs("Center frequency (Hz)\tOctave Band Sound Power Level (dB)\n", cur_file);
    // Nothing is computed here: the rows come from the shared res_oct, as the last calculation to
    // fill it left them.
    for (int k = 0; k < 9; ++k)
        std::fprintf(cur_file, "%7.1f\t%5.1f\n", oct_centre[k], res_oct[k]);
}

void register_flownoise_files() {
    // Without an entry for calculator 54 nothing is attached, and the call does no harm.
    if (CalculatorEntry *e = calculator_entry(54)) {
        e->open_section = &openfile_flownoise;
        e->save_section = &savefile_flownoise;
        e->save_table[1] = &save_to_text_FLOWNOISE;
        e->load_table[1] = &load_from_text_FLOWNOISE;
        e->export_body = &export_to_excel_FLOWNOISE;
    }
}
