// Project-file sections of calculators 61 to 66, the text table of calculator 63 and the
// spreadsheet bodies of calculators 61, 63 and 64.
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/vibration/core/isolator_core.h"
#include "app/vibration/vib_io.h"
#include "app/vibration/vib_panels.h"
#include "app/vibration/vibration.h"
#include "ui/ui.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numbers>
#include <string>

using vib_io::int_line;
using vib_io::Line;
using vib_io::real_line;

namespace {

// A switch of a pair: the reader takes 1 for one choice and any other number for the other.
Line pair_line(int control) {
    return int_line(control, -1000000, 1000000);
}
// An on/off control with 0 and 1 as its limits, where pair_line leaves room for other numbers.
Line switch_line(int control) {
    return int_line(control, 0, 1);
}

// ---- calculator 61 ----------------------------------------------------------------------

std::vector<Line> iso1_lines() {
    using namespace iso1_panel;
    // The order here is the order of the values in the project file, used by both the save and the
    // open function. openfile_vib_iso1 also picks values by position: v[1] is MODE_DEFLECTION,
    // v[9] is DECREMENT and v[12] is R_GIVEN_T. A line inserted before any of these shifts those
    // indexes and changes the file layout.
    std::vector<Line> s = {real_line(ZETA), pair_line(MODE_DEFLECTION), real_line(DEFLECTION), real_line(STIFFNESS),
                           real_line(MASS), real_line(FORCING_F),       real_line(UNIT_F),     real_line(ACC),
                           real_line(FORCE), real_line(DECREMENT),      real_line(R_F),        real_line(R_ZETA),
                           switch_line(R_GIVEN_T), real_line(R_T),      real_line(R_DB),       switch_line(AXIS_HZ)};
    // These eight follow the sixteen lines above, so they hold positions 16 to 23, with
    // SPRING_MASS at 24 and WITH_SPRING_MASS at 25.
    for (int c : {LOAD, COIL_DIAMETER, WIRE, DENSITY, COILS, POISSON, YOUNG, HELIX})
        s.push_back(real_line(c));
    s.push_back(real_line(SPRING_MASS));
    s.push_back(switch_line(WITH_SPRING_MASS));
    return s;
}

// Writes to the shared cur_file with the same line list that the open function reads by, so the
// two cannot drift apart. The result is 0 in every case.
int savefile_vib_iso1() {
    vib_io::write_section(cur_file, calculator_panel, iso1_lines());
    return 0;
}

// Reads the section, applies the listed values, then sets the controls that the file does not
// hold: the other half of each pair, the dimming and the loss factor.
int openfile_vib_iso1() {
    using namespace iso1_panel;
    std::vector<Line> lines = iso1_lines();
    std::vector<double> v;
    // A section that cannot be read ends here with -1, before apply_section or any of the settings
    // below.
    if (!vib_io::read_section(cur_file, lines, v))
        return -1;
    int p = calculator_panel;
    vib_io::apply_section(p, lines, v);
    // The value is cut to a whole number and compared with 1, so 1 selects the deflection mode,
    // while 0, 2 or -5 all select the stiffness mode.
    bool deflection = static_cast<int>(v[1]) == 1;
    // MODE_STIFFNESS has no line in the file. Writing both halves leaves exactly one of them on,
    // whatever number was stored.
    ui::set_value(p, MODE_DEFLECTION, deflection ? 1 : 0);
    ui::set_value(p, MODE_STIFFNESS, deflection ? 0 : 1);
    // The inputs of the mode not chosen are dimmed: DEFLECTION in stiffness mode, STIFFNESS and
    // MASS in deflection mode.
    vib_io::dim(p, DEFLECTION, !deflection);
    vib_io::dim(p, {STIFFNESS, MASS}, deflection);
    // R_GIVEN_DB is not stored either; it is the opposite of R_GIVEN_T, the value at position 12.
    ui::set_value(p, R_GIVEN_DB, static_cast<int>(v[12]) == 1 ? 0 : 1);
    // The run after opening converts from the loss factor: derive it from the decrement
    // stored, so that the decrement survives.
    ui::set_value(p, LOSS, static_cast<float>(v[9] / std::numbers::pi));
    return 0;
}

void export_to_excel_ISOLATOR_1() {
    std::fprintf(cur_file, "\nSingle isolator system  \n");
    std::fprintf(cur_file, "f/f0\tFrequency (Hz)\tTf reduction (dB)\n");
    // 41 rows spread over the whole curve, 0.1 f0 to 10 f0.
    for (int k = 0; k <= 40; ++k) {
        // Multiplying before the whole-number division keeps the rows evenly spread and makes k =
        // 40 land exactly on the last point. With 101 points, for example, k = 1 gives 100 / 40 =
        // 2 and k = 3 gives 300 / 40 = 7.
        int i = k * (isolator_core::kCurvePoints - 1) / 40;
        std::fprintf(cur_file, "%10.2f\t%10.2f\t%5.1f\n", x_f_vib[i], x_f_vib_f0[i], tf_log_vib[i]);
    }
}

// ---- calculator 62 ----------------------------------------------------------------------

std::vector<Line> iso4_lines() {
    using namespace iso4_panel;
    std::vector<Line> s;
    // Ten numbers at positions 0 to 9, which puts FROM_BLOCK at position 10, where
    // openfile_vib_iso4 looks for it.
    for (int c : {MASS, HEIGHT, SPACING_X, SPACING_Y, BLOCK_HEIGHT, LENGTH, WIDTH, RHO2, RHO1, RHO_Z})
        s.push_back(real_line(c));
    s.push_back(pair_line(FROM_BLOCK));
    // The stiffness groups are stored as x, z, y and not x, y, z: positions 11 to 14, 15 to 18 and
    // 19 to 22. Reordering them would swap axes in files already saved.
    for (const int *k : {KX, KZ, KY})
        for (int i = 0; i < 4; ++i)
            s.push_back(real_line(k[i]));
    return s;
}

int savefile_vib_iso4() {
    vib_io::write_section(cur_file, calculator_panel, iso4_lines());
    return 0;
}

int openfile_vib_iso4() {
    using namespace iso4_panel;
    std::vector<Line> lines = iso4_lines();
    std::vector<double> v;
    if (!vib_io::read_section(cur_file, lines, v))
        return -1;
    int p = calculator_panel;
    vib_io::apply_section(p, lines, v);
    // As with calculator 61, exactly 1 means the block choice and any other number means given
    // radii. GIVEN_RADII is not in the file, so both halves are set from this one value.
    bool block = static_cast<int>(v[10]) == 1;
    ui::set_value(p, FROM_BLOCK, block ? 1 : 0);
    ui::set_value(p, GIVEN_RADII, block ? 0 : 1);
    return 0;
}

// ---- calculator 63 ----------------------------------------------------------------------

std::vector<Line> support_lines() {
    using namespace support_panel;
    // Three switches come first, then fourteen numbers, then the table row by row.
    std::vector<Line> s = {switch_line(MACHINE_IS_MASS), switch_line(SUPPORT_IS_MASS_SPRING),
                           switch_line(GRAPH_CHOICE)};
    // The support mobility stands twice in the file.
    for (int c : {MACHINE_MASS, MACHINE_RE, MACHINE_IM, SUPPORT_MASS, SUPPORT_STIFFNESS, SUPPORT_RE, SUPPORT_IM,
                  SUPPORT_RE, SUPPORT_IM, ISOLATOR, F, F_LO, F_HI, TABLE_ISOLATOR})
        s.push_back(real_line(c));
    // Just the first five columns are stored, the frequency and the four mobilities. The sixth
    // column, row[5], is the reduction shown as a result and appears in the export alone.
    for (const auto &row : ROWS)
        for (int j = 0; j < 5; ++j)
            s.push_back(real_line(row[j]));
    return s;
}

int savefile_vib_fsup() {
    vib_io::write_section(cur_file, calculator_panel, support_lines());
    return 0;
}

// Every control this section restores has its own line, so nothing has to be derived after
// apply_section.
int openfile_vib_fsup() {
    std::vector<Line> lines = support_lines();
    std::vector<double> v;
    if (!vib_io::read_section(cur_file, lines, v))
        return -1;
    vib_io::apply_section(calculator_panel, lines, v);
    return 0;
}

// Writes one header line and then a line of five numbers per row, the layout
// load_from_text_F_SUPPORT reads back. Frequencies keep two decimals and mobilities three, so a
// reloaded table holds the rounded values: 0.12345 comes back as 0.123.
void save_to_text_F_SUPPORT() {
    using namespace support_panel;
    int p = calculator_panel;
    std::fprintf(cur_file, "Frequency (Hz)\t Isolated machine mobility: Real ( m/MNs) \t Isolated machine mobility: "
                           "Imag (m/MNs) \t Support structure mobility: Real (m/MNs) \t Support structure mobility: "
                           "Imag (m/MNs)  \n");
    for (const auto &row : ROWS)
        std::fprintf(cur_file, "%8.2f\t%8.3f\t%8.3f\t%8.3f\t%8.3f\n", vib_io::real(p, row[0]), vib_io::real(p, row[1]),
                     vib_io::real(p, row[2]), vib_io::real(p, row[3]), vib_io::real(p, row[4]));
}

// Ten rows of five numbers after the header; a short or unreadable table changes nothing.
void load_from_text_F_SUPPORT() {
    using namespace support_panel;
    read_text_header(cur_file);
    // The whole table is collected here first and reaches the panel only after all fifty numbers
    // have passed, so a bad row 7 cannot leave rows 1 to 6 changed.
    float rows[10][5];
    for (auto &row : rows) {
        char line[512];
        // A null cur_file or too few lines makes ok false, which also skips the parsing loop, so
        // the unfilled buffer is not read.
        bool ok = cur_file && std::fgets(line, sizeof line, cur_file);
        char *at = line;
        for (int j = 0; ok && j < 5; ++j) {
            char *end = nullptr;
            float x = std::strtof(at, &end);
            // strtof leaves end at the start when it finds no number, as in a blank line or a line
            // with four values. isfinite also turns away "nan", "inf" and numbers too large for a
            // float. Leading blanks and tabs are skipped by strtof, and text after the fifth
            // number is ignored.
            ok = end != at && std::isfinite(x);
            row[j] = x;
            at = end;
        }
        if (!ok) {
            // One message covers every cause, and the return leaves both the panel and its results
            // as they were.
            std::string text = "The table " + vib_io::table_name() +
                               " could not be read (ten rows of frequency and four mobilities are needed); the "
                               "panel keeps its values";
            ui::message_popup("File Warning", text.c_str());
            return;
        }
    }
    for (int k = 0; k < 10; ++k)
        for (int j = 0; j < 5; ++j)
            ui::set_value(calculator_panel, ROWS[k][j], rows[k][j]);
    // The results beside the rows follow the rows loaded.
    vibf_support();
}

// Writes two blocks: the reduction curve from the 41-entry arrays, then the ten-row table read
// straight from the panel. Until the arrays are filled, the first block holds the zeros set by
// vibration_reset.
void export_to_excel_F_SUPPORT() {
    using namespace support_panel;
    int p = calculator_panel;
    std::fprintf(cur_file, "\nFlexible support (single frequency data) \n");
    std::fprintf(cur_file, "Frequency (Hz)\tTf reduction (dB)\n");
    for (int i = 0; i < 41; ++i)
        std::fprintf(cur_file, "%10.2f\t%5.1f\n", excel_x_f_vib[i], excel_tf_log_vib[i]);
    std::fprintf(cur_file, "\nFlexible support (multiple frequency data) \n");
    std::fprintf(cur_file, "Frequency (Hz)\tIsolated machine mobility (real) \t Isolated machine mobility (imag) "
                           "\tSupported structure mobility (real)) \t Supported structure mobility (imag)\tTf "
                           "reduction (dB)\n");
    // Unlike the text table, this block includes row[5], the reduction computed for that row.
    for (const auto &row : ROWS)
        std::fprintf(cur_file, "%10.2f\t%10.3f\t%10.3f\t%10.3f\t%10.3f\t%5.1f\n", vib_io::real(p, row[0]),
                     vib_io::real(p, row[1]), vib_io::real(p, row[2]), vib_io::real(p, row[3]),
                     vib_io::real(p, row[4]), vib_io::real(p, row[5]));
}

// ---- calculator 64 ----------------------------------------------------------------------

std::vector<Line> absorber_lines() {
    using namespace absorber_panel;
    std::vector<Line> s;
    // Thirteen numbers at positions 0 to 12, so the two pair switches that follow land at 13 and
    // 14.
    for (int c : {MACHINE_MASS, MACHINE_ZETA, MACHINE_STIFFNESS, MACHINE_F, ABSORBER_MASS, ABSORBER_ZETA,
                  ABSORBER_STIFFNESS, ABSORBER_F, F_LO, F_HI, FORCE, FACTOR, OPTIMUM_MASS})
        s.push_back(real_line(c));
    // The absorber's switch precedes the machine's, the reverse of the order of the numbers above.
    // openfile_vib_abs relies on this when it reads v[13] and v[14].
    s.push_back(pair_line(ABSORBER_BY_STIFFNESS));
    s.push_back(pair_line(MACHINE_BY_STIFFNESS));
    s.push_back(int_line(CURVE, 0, 6));
    return s;
}

int savefile_vib_abs() {
    vib_io::write_section(cur_file, calculator_panel, absorber_lines());
    return 0;
}

int openfile_vib_abs() {
    using namespace absorber_panel;
    std::vector<Line> lines = absorber_lines();
    std::vector<double> v;
    if (!vib_io::read_section(cur_file, lines, v))
        return -1;
    int p = calculator_panel;
    vib_io::apply_section(p, lines, v);
    // Each of the two pairs is stored as one number, and 1 means that the stiffness is given. The
    // frequency halves, ABSORBER_BY_F and MACHINE_BY_F, are set as the opposite below.
    bool absorber_k = static_cast<int>(v[13]) == 1, machine_k = static_cast<int>(v[14]) == 1;
    ui::set_value(p, ABSORBER_BY_STIFFNESS, absorber_k ? 1 : 0);
    ui::set_value(p, ABSORBER_BY_F, absorber_k ? 0 : 1);
    ui::set_value(p, MACHINE_BY_STIFFNESS, machine_k ? 1 : 0);
    ui::set_value(p, MACHINE_BY_F, machine_k ? 0 : 1);
    // Called last, once all four switches have their final values.
    vibration_absorber_marks();
    return 0;
}

void export_to_excel_V_ABSORBER() {
    std::fprintf(cur_file, "\nVibration absorber  \n");
    std::fprintf(cur_file, "Frequency (Hz)\tAmplitude of vibration of the machine without absorber (dB)\tVibration "
                           "amplitude of the machine with specified absorber (dB)\tVibration amplitude of the absorber "
                           "with specified absorber (dB)\tVibration amplitude of the machine with optimum absorber "
                           "(dB)\tVibration amplitude of the absorber with optimum absorber (dB)\n");
    // The 121 rows match the length that vibration_reset clears in each of the five curve arrays.
    // The frequency column comes from x_f_vib, the same array that the export of calculator 61
    // prints.
    for (int i = 0; i < 121; ++i)
        std::fprintf(cur_file, "%12.3f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\t%5.1f\n", x_f_vib[i], excel_vib_absorber_1[i],
                     excel_vib_absorber_2[i], excel_vib_absorber_3[i], excel_vib_absorber_4[i],
                     excel_vib_absorber_5[i]);
}

// ---- calculator 65 ----------------------------------------------------------------------

std::vector<Line> iso2_lines() {
    using namespace iso2_panel;
    // KIND is a choice of three, 0 to 2, with its own line. No control here is half of a pair, so
    // opening needs nothing beyond apply_section.
    return {real_line(M2), real_line(K2),    real_line(ZETA2),     real_line(M1),
            real_line(K1), real_line(ZETA1), real_line(F_MIN),     real_line(F_MAX),
            int_line(KIND, 0, 2), real_line(FORCE), real_line(FACTOR)};
}

int savefile_vib_iso2() {
    vib_io::write_section(cur_file, calculator_panel, iso2_lines());
    return 0;
}

int openfile_vib_iso2() {
    std::vector<Line> lines = iso2_lines();
    std::vector<double> v;
    if (!vib_io::read_section(cur_file, lines, v))
        return -1;
    vib_io::apply_section(calculator_panel, lines, v);
    return 0;
}

// ---- calculator 66 ----------------------------------------------------------------------

std::vector<Line> move_lines() {
    using namespace move_panel;
    // COLUMN runs from 1 to 5. COUNT stops at 100, which stays inside the 101 entries of the move
    // arrays. The table's own values are not part of this section; they go through the separate
    // table functions set in register_vibration.
    return {real_line(F),  real_line(V1),         real_line(VN),       real_line(Z12),
            real_line(ZN1), real_line(V2),        int_line(COLUMN, 1, 5), switch_line(LOG_AXIS),
            int_line(COUNT, 1, 100)};
}

int savefile_vib_move() {
    vib_io::write_section(cur_file, calculator_panel, move_lines());
    return 0;
}

int openfile_vib_move() {
    std::vector<Line> lines = move_lines();
    std::vector<double> v;
    if (!vib_io::read_section(cur_file, lines, v))
        return -1;
    vib_io::apply_section(calculator_panel, lines, v);
    return 0;
}

// An entry holds a single run function, so this one chains the three calculations of calculator
// 61.
void run_61() {
    vib_single();
    vibu_acc();
    vib_single_reverse();
}

// The single-frequency result too, so that it never shows a value of other inputs; until a
// table is loaded the graph shows that case at the table's frequencies, not an empty axis.
void run_66() {
    // The default table is built only when vib_move_freq_shown reports true, but the plot is drawn
    // in either case.
    if (vib_move_freq_shown())
        vib_move_default_table();
    vib_move_plot();
}

// The curves are drawn only when vib_absorber reports success; otherwise viba_draw is not called.
void run_64() {
    if (vib_absorber())
        viba_draw();
}

} // namespace

void register_vibration_isolator();
void register_vibration_four_isolator();
void register_vibration_support();
void register_vibration_absorber();
void register_vibration_two_stage();
void register_vibration_move();

// Resets the shared arrays, lets the six calculators register, and only then looks up their
// entries to attach the run, file and export functions. The lookups come last because they need
// the entries to exist.
void register_vibration() {
    vibration_reset();
    register_vibration_isolator();
    register_vibration_four_isolator();
    register_vibration_support();
    register_vibration_absorber();
    register_vibration_two_stage();
    register_vibration_move();
    // An entry that is not found is skipped, and the other calculators are still set up.
    if (CalculatorEntry *e = calculator_entry(61)) {
        e->run = run_61;
        e->open_section = openfile_vib_iso1;
        e->save_section = savefile_vib_iso1;
        e->export_body = export_to_excel_ISOLATOR_1;
    }
    // Calculator 62 gets no export body and no table functions, and neither does calculator 65
    // below.
    if (CalculatorEntry *e = calculator_entry(62)) {
        e->run = vib_4iso;
        e->open_section = openfile_vib_iso4;
        e->save_section = savefile_vib_iso4;
    }
    if (CalculatorEntry *e = calculator_entry(63)) {
        e->run = vibf_support;
        e->open_section = openfile_vib_fsup;
        e->save_section = savefile_vib_fsup;
        // Saving and loading use the same table slot, 1, so they have to be changed together.
        e->save_table[1] = save_to_text_F_SUPPORT;
        e->load_table[1] = load_from_text_F_SUPPORT;
        e->export_body = export_to_excel_F_SUPPORT;
    }
    if (CalculatorEntry *e = calculator_entry(64)) {
        e->run = run_64;
        e->open_section = openfile_vib_abs;
        e->save_section = savefile_vib_abs;
        e->export_body = export_to_excel_V_ABSORBER;
    }
    if (CalculatorEntry *e = calculator_entry(65)) {
        e->run = vib_twoiso;
        e->open_section = openfile_vib_iso2;
        e->save_section = savefile_vib_iso2;
    }
    if (CalculatorEntry *e = calculator_entry(66)) {
        e->run = run_66;
        e->open_section = openfile_vib_move;
        e->save_section = savefile_vib_move;
        e->save_table[1] = save_to_text_VIB_MOVE;
        e->load_table[1] = load_from_text_VIB_MOVE;
    }
}

// Puts the shared results and the table of calculator 66 back to their starting state. The lengths
// 101, 41 and 121 are written out here and have to follow the arrays and the export loops above.
void vibration_reset() {
    for (float *a : {move_v1, move_vn, move_z12, move_zn1})
        std::fill(a, a + 101, 0.0f);
    // No table loaded: v1 = 0 leaves v2 undefined.
    std::fill(move_v2, move_v2 + 101, std::numeric_limits<float>::quiet_NaN());
    // The count starts at its upper limit, while move_table_loaded stays false to tell that no
    // table has been read.
    move_count = 100;
    move_table_loaded = false;
    std::fill(excel_x_f_vib, excel_x_f_vib + 41, 0.0f);
    std::fill(excel_tf_log_vib, excel_tf_log_vib + 41, 0.0f);
    for (float *a : {excel_vib_absorber_1, excel_vib_absorber_2, excel_vib_absorber_3, excel_vib_absorber_4,
                     excel_vib_absorber_5})
        std::fill(a, a + 121, 0.0f);
}
