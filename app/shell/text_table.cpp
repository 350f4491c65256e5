// Text tables (nine slots per calculator) and the spreadsheet export frame.
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/stale.h"
#include "ui/ui.h"

#include <string>

// Holds the last line taken by read_text_header, without its newline: up to 500 characters and the
// terminator.
char text_header[501] = {};

// Reads one line from the current position of `f`, so successive calls walk down the file. A null
// file, an empty line and the end of the file all leave an empty string.
void read_text_header(FILE *f) {
    int n = 0;
    text_header[0] = '\0';
    if (!f)
        return;
    // The count is tested before the read, so a longer line stops at 500 characters and its 501st
    // stays in the file for the next read.
    while (n < 500) {
        int ch = std::fgetc(f);
        if (ch == EOF || ch == '\n')
            break;
        text_header[n++] = static_cast<char>(ch);
    }
    text_header[n] = '\0';
}

namespace {

CalculatorEntry *open_entry() {
    return calculator_entry(cur_calculator);
}

} // namespace

// Slots run from 1 to 9 and index `load_table` directly. Everything that can rule the load out is
// tested before the popup, so the user is not asked for a file that nothing would read.
void input_from_text(int slot) {
    if (slot < 1 || slot > 9 || program_running())
        return;
    CalculatorEntry *e = open_entry();
    if (!e || !e->load_table[slot])
        return; // the calculator has no table in this slot
    std::string path;
    if (ui::file_select_popup(popup_dir, "myname.txt", "*.txt", "Select File to Load", false,
                              path) == ui::FILE_NONE)
        return;
    FILE *f = std::fopen(path.c_str(), "r");
    if (!f) {
        ui::message_popup("File Warning", "Cannot open the file " + path);
        return;
    }
    // The loader takes no arguments, so `cur_file` has to be set before it runs. It is cleared
    // before the close so that it does not outlive the open file.
    cur_file = f;
    // The log is opened just before the loader and closed just after it, and `mark` pairs the two
    // calls. What it returns goes to inputs_written.
    std::size_t mark = ui::begin_write_log();
    e->load_table[slot]();
    inputs_written(ui::end_write_log(mark));
    cur_file = nullptr;
    std::fclose(f);
}

void save_to_text(int slot) {
    if (slot < 1 || slot > 9 || program_running())
        return;
    CalculatorEntry *e = open_entry();
    // Without a writer the chosen file would only be emptied.
    if (!e || !e->save_table[slot])
        return;
    std::string path;
    if (ui::file_select_popup(popup_dir, "myname.txt", "*.txt", "Select File to Save", true,
                              path) == ui::FILE_NONE)
        return;
    Hook writer = e->save_table[slot];
    if (!write_file_atomically(path, [&](FILE *) { writer(); }))
        ui::message_popup("File Warning", "Cannot write the file " + path);
}

namespace {
constexpr int kExportItem = 56;
} // namespace

// Caption and dimming come from the same test on the current calculator. The menu keeps what was
// last set, so this has to run again when `cur_calculator` or its export body changes.
void refresh_export_menu() {
    CalculatorEntry *e = calculator_entry(cur_calculator);
    bool body = e && e->export_body;
    ui::set_menu_attr(menu_bar, kExportItem, ui::MenuAttr::Text,
                      body ? "Export to spreadsheet (.xls)..." : "Export to spreadsheet: none for this calculator");
    ui::set_menu_attr(menu_bar, kExportItem, ui::MenuAttr::Dimmed, body ? 0 : 1);
}

void export_to_excel() {
    if (program_running())
        return;
    if (CalculatorEntry *e = open_entry(); !e || !e->export_body) {
        ui::message_popup("Warning", "This calculator has no spreadsheet export; its inputs are kept in its "
                                     "project file");
        return;
    }
    std::string path;
    if (ui::file_select_popup(popup_dir, "my_name.xls", "*.xls", "Select File", true, path) ==
        ui::FILE_NONE)
        return;
    // The entry is looked up afresh once the popup has closed. Without a body the file would hold
    // just the two heading lines and the end line.
    CalculatorEntry *e = open_entry();
    Hook body = e ? e->export_body : nullptr;
    std::string title;
    ui::get_panel_attr(main_panel, ui::PanelAttr::Title, title);
    bool ok = write_file_atomically(path, [&](FILE *f) {
        platform::Date d = shell_today();
        std::fprintf(f, "QEX Output Date (DDMMYYYY): %d-%d-%d\n", d.day, d.month, d.year);
        std::fprintf(f, "Output module:%s\n", title.c_str());
        if (body)
            body();
        std::fprintf(f, "QEX output END\n");
    });
    if (!ok)
        ui::message_popup("File Warning", "Cannot write the file " + path);
}

namespace {

// The slot is a template argument because the callback signature leaves no named place for it. A
// commit loads, a right click saves, and other events do nothing.
template <int Slot> int Input_from_excel(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        input_from_text(Slot);
    else if (event == ui::EVENT_RIGHT_CLICK)
        save_to_text(Slot);
    return 0;
}

void Export_to_excel(int, int, void *, int) {
    export_to_excel();
}

} // namespace

// The name for slot 1 carries no digit; the others carry their slot number, which must match the
// template argument.
void register_text_tables() {
    ui::register_ctrl_callback("Input_from_excel", &Input_from_excel<1>);
    ui::register_ctrl_callback("Input2_from_excel", &Input_from_excel<2>);
    ui::register_ctrl_callback("Input3_from_excel", &Input_from_excel<3>);
    ui::register_ctrl_callback("Input4_from_excel", &Input_from_excel<4>);
    ui::register_ctrl_callback("Input5_from_excel", &Input_from_excel<5>);
    ui::register_ctrl_callback("Input6_from_excel", &Input_from_excel<6>);
    ui::register_ctrl_callback("Input7_from_excel", &Input_from_excel<7>);
    ui::register_ctrl_callback("Input8_from_excel", &Input_from_excel<8>);
    ui::register_ctrl_callback("Input9_from_excel", &Input_from_excel<9>);
    ui::register_menu_callback("Export_to_excel", &Export_to_excel);
}
