// Page 1 of calculator 96 (panel 116): the subsystems and the subsystem file "powerflow.inp".
#include "app/sea/sea.h"

#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>

using namespace sea_core;
using sea_io::integer;
using sea_io::real;

float sea_frequency = 1000.0f;
float sea_medium_density = 1.206f;
float sea_medium_sound_speed = 342.9f;
int sea_n_subsystems = 2;
std::string sea_cur_labels[24];

namespace {

enum {
    P1_MATERIAL = 2, P1_SURROUND_GAS = 3, P1_READ = 4, P1_COPY = 5, P1_BEAM_PAGE = 6, P1_SUBSYSTEM_GAS = 7,
    P1_STORE = 8, P1_C = 9, P1_RHO = 10, P1_FREQUENCY = 11, P1_COPY_TO = 12, P1_COPY_FROM = 13, P1_COUNT = 14,
    P1_RUN = 15, P1_TYPE = 16, P1_LIST = 27,
};

// Resource labels of the two lines that measured loss factor data relabel.
const char* const kLabel30 = "Loss factor data (by the method of line 19)";
const char* const kLabel31 = "Input power (W)";

int panel() { return calculator_panel; }

// The subsystem shown (1 to 50).
int selected() { return std::clamp(integer(panel(), P1_LIST), 1, kMaxSubsystems); }

// Shows a value in the control of a data line; an option list shows no item for a value
// it does not offer and keeps the value.
void show_line(int line, float v) {
    int c = line_control(line);
    if (option_line(line))
        ui::select_value(panel(), c, v);
    else
        ui::set_value(panel(), c, v);
}

// Refills the option lists with what this type offers. Clearing a list also drops its selection,
// so the values have to be shown again afterwards; type_SEAPAGE1_subsystem_common does that.
void fill_options(int type) {
    for (int line = 14; line <= 25; ++line) {
        if (!option_line(line)) continue;
        int c = line_control(line);
        ui::clear_items(panel(), c);
        for (const Item& it : option_items(type, line)) ui::insert_item(panel(), c, -1, it.label, it.value);
    }
}

}  // namespace

// Brings the count, the subsystem list and the limits of the copy controls into agreement. With
// subsystem 5 shown, a count of 3 is put back to 5; to go down to 3, a subsystem from 1 to 3 must
// be selected first.
void number_SEAPAGE1_subsystem() {
    int n = std::clamp(integer(panel(), P1_COUNT), 1, kMaxSubsystems);
    int s = selected();
    // The count never drops below the subsystem shown.
    if (n < s) n = s;
    ui::set_value(panel(), P1_COUNT, n);
    // `s` was read before this line because clearing the list loses the selection, which is
    // restored once the new items are in.
    ui::clear_items(panel(), P1_LIST);
    for (int i = 1; i <= n; ++i) ui::insert_item(panel(), P1_LIST, -1, std::to_string(i), i);
    ui::select_value(panel(), P1_LIST, s);
    for (int c : {P1_COPY_FROM, P1_COPY_TO}) {
        // The new limit does not replace the check of the present value: with 5 subsystems, a copy
        // control still at 8 is set to 5.
        ui::set_attr(panel(), c, ui::Attr::MaxValue, static_cast<double>(n));
        if (integer(panel(), c) > n) ui::set_value(panel(), c, n);
    }
    sea_n_subsystems = n;
}

void display_SEAPAGE1_subsystem() {
    // The type control must be set from the record first, since type_SEAPAGE1_subsystem copies
    // that control back into sea_type. Without this line the subsystem would take over the type of
    // the one shown before.
    ui::select_value(panel(), P1_TYPE, sea_type[selected() - 1]);
    type_SEAPAGE1_subsystem();
}

// Stores the whole page in the record of the selected subsystem, so the controls must already show
// that subsystem. The display at the end passes the new values through the rules for unused and
// dependent lines and shows the outcome.
void input_SEAPAGE1_subsystem() {
    const int s = selected() - 1;
    sea_type[s] = integer(panel(), P1_TYPE);
    for (int line = kFirstLine; line <= kLastLine; ++line) sea_data[row(line)][s] = real(panel(), line_control(line));
    // The Yoerkie method takes both skins equally thick.
    if (sandwich_type(sea_type[s]) && sea_data[row(14)][s] > 2.0f) {
        sea_data[row(10)][s] = sea_data[row(9)][s];
        show_line(10, sea_data[row(10)][s]);
    }
    display_SEAPAGE1_subsystem();
}

// Sets up the controls for the type: lists, labels, dimming and buttons. It changes no stored
// data; clearing the records of unused lines is left to type_SEAPAGE1_subsystem_common, which has
// to follow.
void config_SEAPAGE1_subsystem_type() {
    const int t = integer(panel(), P1_TYPE);
    fill_options(t);
    for (int line = 6; line <= 29; ++line) {
        const char* label = line_label(t, line);
        sea_cur_labels[line - 6] = label;
        int c = line_control(line);
        ui::set_attr(panel(), c, ui::Attr::Label, std::string(label));
        bool unused = label == kNoData;
        ui::set_attr(panel(), c, ui::Attr::Dimmed, unused ? 1 : 0);
        if (unused) show_line(line, line == 29 ? 1.0f : 0.0f);
    }
    TypeButtons b = type_buttons(t);
    // The attribute is the reverse of the flag: a button the type can use gets 0, not dimmed.
    ui::set_attr(panel(), P1_SUBSYSTEM_GAS, ui::Attr::Dimmed, b.gas ? 0 : 1);
    ui::set_attr(panel(), P1_MATERIAL, ui::Attr::Dimmed, b.material ? 0 : 1);
    ui::set_attr(panel(), P1_BEAM_PAGE, ui::Attr::Dimmed, b.beam_page ? 0 : 1);
    ui::set_attr(panel(), line_control(43), ui::Attr::Visible, b.line43 ? 1 : 0);
}

// Takes the record of the selected subsystem through a working column, applies the rules of the
// type, then writes the column to both the record and the controls. The option lists must already
// be filled for this type, or the values shown would be looked up among the items of another.
void type_SEAPAGE1_subsystem_common() {
    const int s = selected() - 1;
    const int t = integer(panel(), P1_TYPE);
    sea_type[s] = t;
    float column[kLines];
    for (int k = 0; k < kLines; ++k) column[k] = sea_data[k][s];
    // A line the type has no use for shows 0 (the aspect ratio 1), and the file holds what
    // the page shows.
    for (int line = 6; line <= 29; ++line)
        if (!line_used(t, line)) column[row(line)] = line == 29 ? 1.0f : 0.0f;
    // Called after the unused lines are cleared, so that what is shown and how it is labelled does
    // not follow from values the type ignores.
    DependentLines d = dependent_lines(t, column);
    for (int line = kFirstLine; line <= kLastLine; ++line) {
        sea_data[row(line)][s] = column[row(line)];
        show_line(line, column[row(line)]);
    }
    for (int line = 31; line <= 42; ++line)
        ui::set_attr(panel(), line_control(line), ui::Attr::Visible, d.shown[row(line)] ? 1 : 0);
    // An empty label means the resource text. It is set again each time, since the control may
    // still carry the label given for another subsystem.
    ui::set_attr(panel(), line_control(30), ui::Attr::Label, d.label30.empty() ? std::string(kLabel30) : d.label30);
    ui::set_attr(panel(), line_control(31), ui::Attr::Label, d.label31.empty() ? std::string(kLabel31) : d.label31);
}

// Used when a stored subsystem is shown: it keeps the data the type can use. The lists are filled
// first, then the values are selected in them.
void type_SEAPAGE1_subsystem() {
    sea_type[selected() - 1] = integer(panel(), P1_TYPE);
    config_SEAPAGE1_subsystem_type();
    type_SEAPAGE1_subsystem_common();
}

// Used when the user picks a type. Unlike type_SEAPAGE1_subsystem it puts starting values into the
// record, so calling it merely to show a subsystem would overwrite stored data.
void type_SEAPAGE1_subsystem_new_entry() {
    const int s = selected() - 1;
    const int t = integer(panel(), P1_TYPE);
    sea_type[s] = t;
    config_SEAPAGE1_subsystem_type();
    // A new type starts from the surrounding air or from steel.
    bool fluid = fluid_type(t);
    sea_data[row(6)][s] = fluid ? 1.206f : 7800.0f;
    sea_data[row(7)][s] = fluid ? 342.9f : 2.07e11f;
    // A line the earlier type had no use for was cleared to 0; where the new type needs it,
    // it starts from its default (a plate of thickness 0 or a room of volume 0 cannot be
    // solved). Option lines keep their value: the list shows what fits.
    for (int line = 8; line <= 29; ++line)
        if (line_used(t, line) && !option_line(line) && sea_data[row(line)][s] == 0.0f)
            sea_data[row(line)][s] = sea_default_row[row(line)];
    type_SEAPAGE1_subsystem_common();
}

// The numbers count from 1 and the records from 0. A number outside the present count leaves
// everything as it is, and copying a subsystem onto itself changes nothing.
void copy_subsystem_properties() {
    const int n = std::clamp(integer(panel(), P1_COUNT), 1, kMaxSubsystems);
    int from = integer(panel(), P1_COPY_FROM), to = integer(panel(), P1_COPY_TO);
    if (from < 1 || from > n || to < 1 || to > n) return;
    sea_type[to - 1] = sea_type[from - 1];
    for (int k = 0; k < kLines; ++k) sea_data[k][to - 1] = sea_data[k][from - 1];
    ui::select_value(panel(), P1_TYPE, sea_type[to - 1]);
    // The target must be selected before type_SEAPAGE1_subsystem runs, as that function writes to
    // the selected subsystem; otherwise the copied type would land in the one shown before.
    ui::select_value(panel(), P1_LIST, to);
    type_SEAPAGE1_subsystem();
}

void read_inp_SEApage1() {
    std::string text, err;
    if (!sea_io::read_exchange_file(kSubsystemFile, text)) {
        ui::message_popup("Error", std::string("The file \"") + kSubsystemFile +
                                       "\" cannot be read; the page is left as it was.");
        return;
    }
    // The file is parsed into a separate structure, so an error halfway through leaves the records
    // and the page alone.
    SubsystemFile f;
    if (!read_subsystem_file(text, f, err)) {
        ui::message_popup("Error", std::string("The file \"") + kSubsystemFile + "\" cannot be read back (" + err +
                                       "); the page is left as it was.");
        return;
    }
    sea_frequency = f.frequency;
    sea_medium_density = f.density;
    sea_medium_sound_speed = f.sound_speed;
    // Records beyond the count of the file keep their earlier contents.
    for (int i = 0; i < f.n; ++i) {
        sea_type[i] = f.type[i];
        for (int k = 0; k < kLines; ++k) sea_data[k][i] = f.data[k][i];
    }
    ui::set_value(panel(), P1_COUNT, f.n);
    ui::set_value(panel(), P1_FREQUENCY, f.frequency);
    ui::set_value(panel(), P1_RHO, f.density);
    ui::set_value(panel(), P1_C, f.sound_speed);
    // number_SEAPAGE1_subsystem raises the count to the subsystem shown. A file of 3 subsystems
    // opened with number 7 selected would end up with 7, so the selection goes back to 1 first.
    if (selected() > f.n) ui::select_value(panel(), P1_LIST, 1);
    number_SEAPAGE1_subsystem();
    display_SEAPAGE1_subsystem();
}

void SEApage_1_run() {
    // The numbering comes first, as it can raise the count and settles which subsystem the next
    // two calls work on. Those calls pass that subsystem through the rules of its type, so the
    // records are up to date before they are copied into the file structure.
    number_SEAPAGE1_subsystem();
    display_SEAPAGE1_subsystem();
    input_SEAPAGE1_subsystem();
    sea_n_subsystems = std::clamp(integer(panel(), P1_COUNT), 1, kMaxSubsystems);
    sea_frequency = real(panel(), P1_FREQUENCY);
    sea_medium_density = real(panel(), P1_RHO);
    sea_medium_sound_speed = real(panel(), P1_C);
    SubsystemFile f;
    f.frequency = sea_frequency;
    f.density = sea_medium_density;
    f.sound_speed = sea_medium_sound_speed;
    f.n = sea_n_subsystems;
    for (int i = 0; i < f.n; ++i) {
        f.type[i] = sea_type[i];
        for (int k = 0; k < kLines; ++k) f.data[k][i] = sea_data[k][i];
    }
    // The result is kept because a failed write leaves the solver with an older copy. The beam
    // sections are calculated next in either case.
    sea_subsystem_file_written = sea_io::write_exchange_file(kSubsystemFile, write_subsystem_file(f));
    torsion_constnt_cal();
}

// ---- callbacks ----------------------------------------------------------------------------------
namespace {

// Shared by the callbacks that run a single action: events other than a commit are ignored, and
// the return value is 0 either way.
int commit(int event, void (*action)()) {
    if (event == ui::EVENT_COMMIT) action();
    return 0;
}

int SEA_page_1(int, int, int event, void*, int, int) { return commit(event, &SEApage_1_run); }
int Display_SEAPAGE1_subsystem(int, int, int event, void*, int, int) {
    return commit(event, &display_SEAPAGE1_subsystem);
}
int SEA_page_1_num(int, int, int event, void*, int, int) { return commit(event, &number_SEAPAGE1_subsystem); }
int Input_SEAPAGE1_subsystem(int, int, int event, void*, int, int) {
    return commit(event, &input_SEAPAGE1_subsystem);
}
// Despite its name this calls the new-entry function, since a commit on the type control is a
// choice by the user and not a mere display.
int Type_SEAPAGE1_subsystem(int, int, int event, void*, int, int) {
    return commit(event, &type_SEAPAGE1_subsystem_new_entry);
}
int Read_inp_SEApage1(int, int, int event, void*, int, int) { return commit(event, &read_inp_SEApage1); }
int Copy_subsystem_properties(int, int, int event, void*, int, int) {
    return commit(event, &copy_subsystem_properties);
}
int SEA_page1_material(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        list_caller = 7;
        ui::display_panel(material_panel);
    }
    return 0;
}
int Select_surround_gas(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        // Both gas buttons open the same constants panel and differ only in list_caller, 901 here
        // and 902 in Select_subsystem_gas, so the two values must stay distinct.
        list_caller = 901;
        ui::display_panel(constants_panel);
    }
    return 0;
}
int Select_subsystem_gas(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) {
        list_caller = 902;
        ui::display_panel(constants_panel);
    }
    return 0;
}

}  // namespace

// Each function is registered under a text name; renaming a function does not change that text.
void register_sea_page1() {
    ui::register_ctrl_callback("SEA_page_1", &SEA_page_1);
    ui::register_ctrl_callback("Display_SEAPAGE1_subsystem", &Display_SEAPAGE1_subsystem);
    ui::register_ctrl_callback("SEA_page_1_num", &SEA_page_1_num);
    ui::register_ctrl_callback("Input_SEAPAGE1_subsystem", &Input_SEAPAGE1_subsystem);
    ui::register_ctrl_callback("Type_SEAPAGE1_subsystem", &Type_SEAPAGE1_subsystem);
    ui::register_ctrl_callback("Read_inp_SEApage1", &Read_inp_SEApage1);
    ui::register_ctrl_callback("Copy_subsystem_properties", &Copy_subsystem_properties);
    ui::register_ctrl_callback("SEA_page1_material", &SEA_page1_material);
    ui::register_ctrl_callback("Select_surround_gas", &Select_surround_gas);
    ui::register_ctrl_callback("Select_subsystem_gas", &Select_subsystem_gas);
}
