// Calculator 12's files: the project-file section, the two spectrum tables, the export
// body and the spectrum curve file ("fans.spl").
#include "app/fundamentals/core/criteria_core.h"
#include "app/fundamentals/criteria.h"
#include "app/fundamentals/fund_io.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>

using namespace fundamentals;

using namespace criteria_core;
namespace cc = criteria_controls;

namespace {

float value(int panel, int control) { return fund_io::value(panel, control); }

int integer(int panel, int control) { return fund_io::integer(panel, control); }

// The place of the chosen item in its list, not the item's value. The calculation reads the
// correction rings by value, but the project file stores their position.
int position(int panel, int control) {
    int i = 0;
    ui::get_index(panel, control, i);
    return i;
}

// Gives openfile_noise its upper bound: a list of n items accepts positions 0 to n - 1.
int items(int panel, int control) {
    int n = 0;
    ui::num_items(panel, control, n);
    return n;
}

int third_entry(int i) { return cc::FIRST_THIRD_ENTRY + i; }

// Lines 48 to 59: the RNC corrections, both axis set-ups and three values of panel 22.
struct Tail {
    float corrections[3], left[2], right[2], room[3];
    int left_mode, right_mode, rings[3], room_type;
};
// The order within these three tables is the order of the lines in the project file. Saving and
// loading both walk them, so reordering one would make files already saved load into the wrong
// controls.
constexpr int kCorrections[3] = {cc::RNC_31, cc::RNC_63, cc::RNC_125};
constexpr int kRoomValues[3] = {cc::BACKGROUND, cc::OUTDOOR_LEVEL, cc::VOLUME};
constexpr int kRings[3] = {cc::CORR_DISTRICT, cc::CORR_TIME, cc::CORR_CHARACTER};

// ---- text tables ------------------------------------------------------------------------

// Rows "%5.1f\t%5.1f": a frequency that is not read back and the entry of `controls`.
void write_entries(const char* header, const float* freq, int n, int (*control)(int)) {
    // The control number comes from a function, so the same loop serves the evenly numbered
    // one-third-octave rows and the octave rows with their gap. Levels are written to one decimal:
    // 63.27 goes out as 63.3 and comes back as 63.3.
    std::fputs(header, cur_file);
    for (int i = 0; i < n; ++i) std::fprintf(cur_file, "%5.1f\t%5.1f\n", freq[i], value(calculator_panel, control(i)));
}

void read_entries(int n, int (*control)(int)) {
    // Sized for the longer table, so n must not exceed N_THIRD; the two callers pass N_THIRD and
    // N_OCT.
    fund_io::TableRow v[N_THIRD];
    // Column 0, the frequency, is accepted whatever it holds. Column 1 must lie in the range of
    // the control it is meant for. All rows are read before the first control is set, so a table
    // that fails leaves the panel unchanged.
    if (!fund_io::read_table(cur_file, n, 2, false, "a frequency and a level", v, [&](int r, int c, float x) {
            return c == 0 || fund_io::in_control_range(calculator_panel, control(r), x);
        }))
        return;
    // This sets the entries and nothing more: no result is computed here.
    for (int i = 0; i < n; ++i) ui::set_value(calculator_panel, control(i), v[i].v[1]);
}

// Wraps the array as a function, so that it fits the same parameter as third_entry.
int oct_entry(int k) { return cc::oct_entry[k]; }

}  // namespace

// ---- project-file section ------------------------------------------------------------------

int savefile_noise() {
    // The order of these writes is the file format, and openfile_noise reads the same sequence
    // back. A value added in one place must be added at the same place in the other. The
    // one-third-octave switch is not written here; the registration lists it under extra_inputs.
    int p = calculator_panel;
    std::fprintf(cur_file, "%d\n", integer(p, cc::BAND_TYPE));
    std::fprintf(cur_file, "%d\n", integer(p, cc::LEVEL_TYPE));
    // The speech inputs as the panel shows them, so that a value typed since the last
    // speech step is not lost.
    std::fprintf(cur_file, "%d\n", integer(p, cc::SPEECH_OWN));
    std::fprintf(cur_file, "%d\n", integer(p, cc::SPEECH_KIND));
    std::fprintf(cur_file, "%f\n", value(p, cc::SPEECH_DISTANCE));
    std::fprintf(cur_file, "%f\n", value(p, cc::SPEECH_DBA));
    std::fprintf(cur_file, "%f\n", value(p, cc::SPEECH_SIL));
    for (int c : cc::oct_entry) std::fprintf(cur_file, "%f\n", value(p, c));
    for (int i = 0; i < N_THIRD; ++i) std::fprintf(cur_file, "%f\n", value(p, third_entry(i)));
    for (int c : kCorrections) std::fprintf(cur_file, "%e\n", value(extra_panel, c));
    std::fprintf(cur_file, "%e\n", value(sub_panel_1, cc::LEFT_MIN));
    std::fprintf(cur_file, "%e\n", value(sub_panel_1, cc::LEFT_MAX));
    std::fprintf(cur_file, "%d\n", integer(sub_panel_1, cc::LEFT_MODE));
    std::fprintf(cur_file, "%e\n", value(sub_panel_1, cc::RIGHT_MIN));
    std::fprintf(cur_file, "%e\n", value(sub_panel_1, cc::RIGHT_MAX));
    std::fprintf(cur_file, "%d\n", integer(sub_panel_1, cc::RIGHT_MODE));
    for (int c : kRoomValues) std::fprintf(cur_file, "%e\n", value(sub_panel_2, c));
    // Saved by position, to match the set_index calls on loading.
    for (int c : kRings) std::fprintf(cur_file, "%d\n", position(sub_panel_2, c));
    std::fprintf(cur_file, "%d\n", position(sub_panel_2, cc::ROOM_TYPE));
    return 0;
}

int openfile_noise() {
    using fund_io::read_int_in;
    using fund_io::read_real;
    FILE* f = cur_file;
    // Loading has two halves. Down to the room type everything is read into locals and checked,
    // and a bad line returns -1 with no control or array touched. Only after the last check are
    // the values put on the panels, so a damaged section cannot leave a mixture of old and new
    // inputs.
    int p = calculator_panel;
    int band = 0, level = 0, own = 0, kind = 0;
    float distance = 0, dba = 0, sil = 0, oct[N_OCT], third[N_THIRD];
    // The || chain reads from left to right and stops at the first failure, so the order of the
    // calls is the order of the lines in the file.
    if (!read_int_in(f, band, 0, 1) || !read_int_in(f, level, 0, 1) || !read_int_in(f, own, 0, 1) ||
        !read_int_in(f, kind, 0, 1))
        return -1;
    if (!read_real(f, distance) || !fund_io::in_control_range(p, cc::SPEECH_DISTANCE, distance)) return -1;
    if (!read_real(f, dba) || !fund_io::in_control_range(p, cc::SPEECH_DBA, dba)) return -1;
    if (!read_real(f, sil) || !fund_io::in_control_range(p, cc::SPEECH_SIL, sil)) return -1;
    // Both band types are checked, whichever is chosen, because both are put back below.
    for (int k = 0; k < N_OCT; ++k)
        if (!read_real(f, oct[k]) || !fund_io::in_control_range(p, cc::oct_entry[k], oct[k])) return -1;
    for (int i = 0; i < N_THIRD; ++i)
        if (!read_real(f, third[i]) || !fund_io::in_control_range(p, third_entry(i), third[i])) return -1;
    Tail t;
    for (int i = 0; i < 3; ++i)
        if (!read_real(f, t.corrections[i]) || !fund_io::in_control_range(extra_panel, kCorrections[i], t.corrections[i]))
            return -1;
    // Reads one real and tests it against the range of its control on panel 1. The order of
    // minimum and maximum is not tested here; apply_axis ignores a pair that is the wrong way
    // round.
    auto axis_value = [&](float& v, int control) {
        return read_real(f, v) && fund_io::in_control_range(sub_panel_1, control, v);
    };
    // The modes sit between the limits in the file: left minimum, left maximum, left mode, then
    // the same three for the right axis.
    if (!axis_value(t.left[0], cc::LEFT_MIN) || !axis_value(t.left[1], cc::LEFT_MAX) ||
        !read_int_in(f, t.left_mode, 0, 1) || !axis_value(t.right[0], cc::RIGHT_MIN) ||
        !axis_value(t.right[1], cc::RIGHT_MAX) || !read_int_in(f, t.right_mode, 0, 1))
        return -1;
    for (int i = 0; i < 3; ++i)
        if (!read_real(f, t.room[i]) || !fund_io::in_control_range(sub_panel_2, kRoomValues[i], t.room[i])) return -1;
    // The bound comes from the list itself: with 4 items, positions 0 to 3 pass. An empty list
    // gives an upper bound of -1, and then no position is accepted.
    for (int i = 0; i < 3; ++i)
        if (!read_int_in(f, t.rings[i], 0, items(sub_panel_2, kRings[i]) - 1)) return -1;
    if (!read_int_in(f, t.room_type, 0, items(sub_panel_2, cc::ROOM_TYPE) - 1)) return -1;

    // These are the entries as stored in the file. The next noise_get_input replaces noise_oct
    // with converted levels.
    for (int k = 0; k < N_OCT; ++k) noise_oct[k] = oct[k];
    // Band i goes to index i + 1, the layout that third_loudness is given from index 1 on.
    for (int i = 0; i < N_THIRD; ++i) noise_third[i + 1] = third[i];
    ui::set_value(p, cc::SPEECH_DISTANCE, distance);
    ui::set_value(p, cc::SPEECH_OWN, own);
    ui::set_value(p, cc::SPEECH_KIND, kind);
    ui::set_value(p, cc::SPEECH_DBA, dba);
    ui::set_value(p, cc::SPEECH_SIL, sil);
    ui::set_value(p, cc::BAND_TYPE, band);
    ui::set_value(p, cc::LEVEL_TYPE, level);
    // Sets the same dimming that noise_get_input gives these two controls.
    bool octaves = band == 1;
    ui::set_attr(p, cc::THIRD_LOUDNESS_BUTTON, ui::Attr::Dimmed, octaves ? 1 : 0);
    ui::set_attr(p, cc::OCTAVE_ONLY, ui::Attr::Dimmed, octaves ? 0 : 1);
    // The file keeps the entries of both band types: both come back.
    for (int k = 0; k < N_OCT; ++k) ui::set_value(p, cc::oct_entry[k], oct[k]);
    for (int i = 0; i < N_THIRD; ++i) ui::set_value(p, third_entry(i), third[i]);
    for (int i = 0; i < 3; ++i) ui::set_value(extra_panel, kCorrections[i], t.corrections[i]);
    ui::set_value(sub_panel_1, cc::LEFT_MIN, t.left[0]);
    ui::set_value(sub_panel_1, cc::LEFT_MAX, t.left[1]);
    ui::set_value(sub_panel_1, cc::LEFT_MODE, t.left_mode);
    ui::set_value(sub_panel_1, cc::RIGHT_MIN, t.right[0]);
    ui::set_value(sub_panel_1, cc::RIGHT_MAX, t.right[1]);
    ui::set_value(sub_panel_1, cc::RIGHT_MODE, t.right_mode);
    for (int i = 0; i < 3; ++i) ui::set_value(sub_panel_2, kRoomValues[i], t.room[i]);
    // Positions, not values, as savefile_noise wrote them.
    for (int i = 0; i < 3; ++i) ui::set_index(sub_panel_2, kRings[i], t.rings[i]);
    ui::set_index(sub_panel_2, cc::ROOM_TYPE, t.room_type);
    return 0;
}

// ---- text tables ---------------------------------------------------------------------------------

void save_to_text_NOISESPE() {
    write_entries("Frequency (Hz)\t 1/3 Octave Band Spectrum Level (dB or dBA) \n", third_freq, N_THIRD, third_entry);
}
void load_from_text_NOISESPE() { read_entries(N_THIRD, third_entry); }
void save2_to_text_NOISESPE() {
    write_entries("Frequency (Hz)\t Octave Band Spectrum Level (dB or dBA) \n", oct_freq, N_OCT, oct_entry);
}
void load2_from_text_NOISESPE() { read_entries(N_OCT, oct_entry); }

// ---- export body -------------------------------------------------------------------------------

void export_to_excel_NOISESPE() {
    // The tables below print the module arrays, not the controls, so the arrays are brought up to
    // date with the panel first.
    noise_run();
    speech_interferance();
    FILE* f = cur_file;
    const char* columns = "Center frequency (Hz)\tLn (dB)\tLn (dBA)\n";
    std::fputs("1/3 Octave Band Spectrum Level (input data) \n", f);
    std::fputs(columns, f);
    // Comes from the arrays that noise_get_input fills in one-third-octave mode; in octave mode
    // they keep what they held before.
    for (int i = 0; i < N_THIRD; ++i)
        std::fprintf(f, "%7.1f\t%5.1f\t%5.1f\n", third_freq[i], noise_third_lin[i], noise_third_dba[i]);
    std::fputs("\nOctave Band Spectrum Level (input data) \n", f);
    std::fputs(columns, f);
    // The counterpart for octave entries: these two arrays are written in octave mode only.
    for (int k = 0; k < N_OCT; ++k) std::fprintf(f, "%7.1f\t%5.1f\t%5.1f\n", oct_freq[k], noise_oct_in[k], noise_dba_in[k]);
    std::fputs("\nOctave Band Spectrum Level (calculated data) \n", f);
    std::fputs("Center frequency (Hz)\tLn (dB)\tLn (dBA)\tLoudness Level (sones)\n", f);
    for (int k = 0; k < N_OCT; ++k)
        std::fprintf(f, "%7.1f\t%5.1f\t%5.1f\t%5.1f\n", oct_freq[k], noise_oct_out[k], noise_dba_out[k], noise_sone[k]);

    std::fputs("\nNC curves \n", f);
    // The headings are fixed text while the rows below loop over nc_curves, so a curve added to
    // that table needs a column here too. The same holds for the RC and RNC headings.
    std::fputs("Center frequency (Hz)\tNC-15\tNC-20\tNC-25\tNC-30\tNC-35\tNC-40\tNC-45\tNC-50\tNC-55\tNC-60\tNC-65\n", f);
    for (int i = 0; i < 8; ++i) {
        // The NC rows start two bands up: i = 0 is 63 Hz and i = 7 is 8 kHz.
        std::fprintf(f, "%7.1f\t", oct_freq[i + 2]);
        for (const auto& row : nc_curves) std::fprintf(f, "%5.1f\t", row[i]);
        std::fputs("\n", f);
    }
    std::fputs("\nNR curves \n", f);
    std::fputs("Center frequency (Hz)", f);
    // Curve i is NR-5i, so i = 0 to 21 gives the 22 columns NR-0 to NR-105. The loop over the
    // values must use the same limits.
    for (int i = 0; i <= 21; ++i) std::fprintf(f, "\tNR-%d", 5 * i);
    std::fputs("\n", f);
    for (int j = 0; j < 9; ++j) {
        // The NR table has no 16 Hz band: j = 0 is 31.5 Hz, hence the + 1.
        std::fprintf(f, "%7.1f\t", oct_freq[j + 1]);
        for (int i = 0; i <= 21; ++i) std::fprintf(f, "%5.1f\t", nr_level(i, j));
        std::fputs("\n", f);
    }
    std::fputs("\nNCB curves \n", f);
    std::fputs("Center frequency (Hz)", f);
    // Row h of ncb_curves is the curve NCB-(h + 10). Steps of 5 pick 12 of them: h = 0 is NCB-10
    // and h = 55 is NCB-65.
    for (int h = 0; h < 56; h += 5) std::fprintf(f, "\tNCB-%d", h + 10);
    std::fputs("\n", f);
    for (int k = 0; k < N_OCT; ++k) {
        std::fprintf(f, "%7.1f\t", oct_freq[k]);
        for (int h = 0; h < 56; h += 5) std::fprintf(f, "%5.1f\t", ncb_curves[h][k]);
        std::fputs("\n", f);
    }
    std::fputs("\nRC curves \n", f);
    std::fputs("Center frequency (Hz)\tRC-25\tRC-30\tRC-35\tRC-40\tRC45\tRC-50\n", f);
    // Nine bands from 16 Hz to 4 kHz; the RC curves are printed without an 8 kHz row.
    for (int k = 0; k < 9; ++k) {
        std::fprintf(f, "%7.1f\t", oct_freq[k]);
        for (const auto& row : rc_curves) std::fprintf(f, "%5.1f\t", row[k]);
        std::fputs("\n", f);
    }
    std::fputs("\nRNC curves \n", f);
    std::fputs("Center frequency (Hz)\tRNC-10\tRNC-15\tRNC-20\tRNC-25\tRNC-30\tRNC-35\tRNC-40\tRNC45\tRNC-50\n", f);
    for (int k = 0; k < N_OCT; ++k) {
        std::fprintf(f, "%7.1f\t", oct_freq[k]);
        for (const auto& row : rnc_curves) std::fprintf(f, "%5.1f\t", row[k]);
        std::fputs("\n", f);
    }
}

// ---- curve file ------------------------------------------------------------------------------------

int Save_noise(int, int, int event, void*, int, int) {
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    // Brings the levels and sones up to date before they are written. This happens before the file
    // is chosen, so the panel is recomputed even when the choice is cancelled.
    noise_run();
    std::string path;
    if (ui::file_select_popup(popup_dir, "fans.spl", "*.spl", "Select File", true, path) == ui::FILE_NONE) return 0;
    curve_path = path;
    // The next file dialog opens in the folder used last. A path without a folder part leaves the
    // old one.
    if (std::string dir = folder_of(path); !dir.empty()) popup_dir = dir;
    // curve_file points at the open file only while this function writes, and is cleared before it
    // returns so that no pointer to a finished file stays behind.
    bool ok = write_file_atomically(curve_path, [](FILE* f) {
        curve_file = f;
        std::fputs("Center frequency (Hz)\tSPL (dB)\tSPL (dBA)\tLoudness (sones)\n", f);
        for (int k = 0; k < N_OCT; ++k)
            std::fprintf(f, "\t%5.1f\t\t%5.1f\t\t%5.1f\t\t%5.1f\n", oct_freq[k], noise_oct[k], noise_dba[k], noise_sone[k]);
        curve_file = nullptr;
    });
    if (!ok) ui::message_popup("File Warning", "Cannot create the curve file " + curve_path);
    return 0;
}
