// Page 4 of calculator 96 (panel 118): the junctions and the junction file "powerflowcoupl.inp".
#include "app/sea/sea.h"

#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <initializer_list>

using namespace sea_core;
using sea_io::integer;
using sea_io::real;

// Both flags start true, so neither reports a failure before a first write; SEApage_4_run replaces
// the junction flag with the result of each write.
bool sea_subsystem_file_written = true, sea_junction_file_written = true;

namespace {

// Control numbers on the page's panel. The five position controls do not run in order: position 1
// is 16, positions 2 to 5 are 14 down to 11, and 15 is another field.
enum {
    P4_READ = 2, P4_GYRATION = 3, P4_STORE = 4, P4_COPY = 5, P4_GROUPS = 6, P4_COUNT = 7, P4_PINNED = 8,
    P4_METHOD = 9, P4_GROUP_LIST = 10, P4_POS5 = 11, P4_POS4 = 12, P4_POS3 = 13, P4_POS2 = 14, P4_FLEX = 15,
    P4_POS1 = 16, P4_TYPE = 17, P4_LIST = 18, P4_COPY_TO = 19, P4_COPY_FROM = 20, P4_POINTS = 21, P4_BEAM = 22,
    P4_USER_CLF = 23, P4_ROT = 24, P4_LIN = 25, P4_MASS = 26, P4_POSITIONS_TEXT = 28,
};
// Index p of this table matches index p of grp_sub and of the enabled flags, so p = 0 is control
// 16 and p = 4 is control 11. Position controls must be reached through it, not by arithmetic on
// control numbers.
constexpr int kPositions[5] = {P4_POS1, P4_POS2, P4_POS3, P4_POS4, P4_POS5};

// Read afresh at each call, because detail_panel is a slot that calculators 1 and 2 also use for
// panels of their own.
int panel() { return detail_panel; }

bool in(int t, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), t) != set.end(); }
bool range(int t, int lo, int hi) { return t >= lo && t <= hi; }

void dim(int c, bool d) { ui::set_attr(panel(), c, ui::Attr::Dimmed, d ? 1 : 0); }
void show(int c, bool v) { ui::set_attr(panel(), c, ui::Attr::Visible, v ? 1 : 0); }
void label(int c, const char* text) { ui::set_attr(panel(), c, ui::Attr::Label, std::string(text)); }

void number_list(int control, int n, int value) {
    ui::clear_items(panel(), control);
    for (int i = 1; i <= n; ++i) ui::insert_item(panel(), control, -1, std::to_string(i), i);
    ui::select_value(panel(), control, value);
}

// Keeps the table index legal whatever the global holds, so 0 becomes junction 1. The bound is the
// table size, not the number of junctions in use.
int current_junction() { return std::clamp(sea_cur_junction, 1, kMaxJunctions); }

// Fills the ring only while it is empty. Both page functions call it first, so it does not matter
// which of them runs first.
void fill_type_ring() {
    int n = 0;
    ui::num_items(panel(), P4_TYPE, n);
    if (n > 0) return;
    for (int t : junction_types()) ui::insert_item(panel(), P4_TYPE, -1, junction_type_label(t), t);
}

}  // namespace

// Rebuilds the page from the count field: settles the count and the selected junction, loads that
// junction's own fields, then leaves type and groups to display_SEAPAGE4_juction. Data goes from
// the table to the controls, so edits not yet stored by input_SEAPAGE4_juction are overwritten.
void number_SEAPAGE4_juction() {
    fill_type_ring();
    int n = std::clamp(integer(panel(), P4_COUNT), 1, kMaxJunctions);
    ui::set_value(panel(), P4_COUNT, n);
    sea_n_junctions = n;
    // The list's own selection wins, and the remembered junction serves only when the list gives
    // none. It has to be read before number_list clears the list. With junction 6 selected and the
    // count cut to 4, junction 4 becomes current.
    int cur = integer(panel(), P4_LIST);
    if (cur < 1) cur = current_junction();
    // The selection follows the count down.
    cur = std::clamp(cur, 1, n);
    number_list(P4_LIST, n, cur);
    for (int c : {P4_COPY_FROM, P4_COPY_TO}) {
        ui::set_attr(panel(), c, ui::Attr::MaxValue, static_cast<double>(n));
        if (integer(panel(), c) > n) ui::set_value(panel(), c, n);
    }
    // Must be set before the display call below, which finds its table row through
    // current_junction.
    sea_cur_junction = cur;
    const SeaJunction& J = sea_junction_tables[cur - 1];
    // These values are provisional: the display call refills the method list, limits the group
    // count, and resets the pinned and gyration fields for types that do not take them. It
    // therefore has to come last.
    ui::select_value(panel(), P4_METHOD, J.jn_clf_method);
    ui::set_value(panel(), P4_GROUPS, J.jn_group_count);
    ui::set_value(panel(), P4_MASS, J.jn_mass_or_length);
    ui::select_value(panel(), P4_PINNED, J.jn_pinned);
    ui::set_value(panel(), P4_GYRATION, J.jn_gyration_radius);
    display_SEAPAGE4_juction();
}

// Shows the current junction and adapts the controls to its type. The group count is the one table
// value changed here; the other forced values (method 1, pinned 0, gyration 0.01, one point) go to
// the controls only and reach the table when input_SEAPAGE4_juction reads them back.
void display_SEAPAGE4_juction() {
    fill_type_ring();
    SeaJunction& J = sea_junction_tables[current_junction() - 1];
    const int t = J.jn_type;
    // The group count cannot exceed what the type takes; the file holds what the page shows.
    const int limit = group_limit(t);
    // With a limit of 2, a stored count of 3 becomes 2. The third group's data stays in the table
    // but is no longer counted.
    J.jn_group_count = std::clamp(J.jn_group_count, 1, limit);
    ui::set_attr(panel(), P4_GROUPS, ui::Attr::MaxValue, static_cast<double>(limit));
    ui::set_value(panel(), P4_GROUPS, J.jn_group_count);
    sea_n_groups_cur = J.jn_group_count;
    // Same rule as for junctions: the list's selection first, then the remembered group, then a
    // clamp to the count. It must be read before the list is rebuilt.
    int g = integer(panel(), P4_GROUP_LIST);
    if (g < 1) g = std::max(sea_cur_group, 1);
    g = std::clamp(g, 1, sea_n_groups_cur);
    number_list(P4_GROUP_LIST, sea_n_groups_cur, g);
    sea_cur_group = g;
    const SeaJunctionGroup& G = J.groups[g - 1];

    // clf_method_items sets this flag through its reference parameter, so it has its real value
    // only once the loop below has called the function. When it stays false, the list is dimmed
    // and shows method 1, while the stored method is left alone.
    bool method_live = false;
    ui::clear_items(panel(), P4_METHOD);
    for (const Item& it : clf_method_items(t, method_live)) ui::insert_item(panel(), P4_METHOD, -1, it.label, it.value);
    dim(P4_METHOD, !method_live);
    ui::select_value(panel(), P4_METHOD, method_live ? J.jn_clf_method : 1);

    bool no_mass = t == 20 || range(t, 31, 36) || t == 40;
    dim(P4_MASS, no_mass);
    dim(P4_FLEX, no_mass);
    // Pinned and gyration cover different types: type 9 or 12 can be pinned but has no gyration
    // radius, while types 1 to 8 take both.
    bool pinned = range(t, 1, 9) || t == 12 || range(t, 21, 24);
    dim(P4_PINNED, !pinned);
    if (!pinned) ui::select_value(panel(), P4_PINNED, 0);
    bool gyration = range(t, 1, 8);
    dim(P4_GYRATION, !gyration);
    if (!gyration) ui::set_value(panel(), P4_GYRATION, 0.01f);

    bool enabled[5];
    enabled_positions(t, enabled);
    // An enabled position offers every subsystem number and a disabled one just 0. With 4
    // subsystems and only the first two positions enabled, controls 16 and 14 list 1 to 4 and the
    // other three list 0. The selection comes after the refill because clearing removes the items.
    for (int p = 0; p < 5; ++p) {
        int c = kPositions[p];
        ui::clear_items(panel(), c);
        if (enabled[p])
            for (int i = 1; i <= std::clamp(sea_n_subsystems, 1, kMaxSubsystems); ++i)
                ui::insert_item(panel(), c, -1, std::to_string(i), i);
        else
            ui::insert_item(panel(), c, -1, "0", 0);
        dim(c, !enabled[p]);
        ui::select_value(panel(), c, G.grp_sub[p]);
    }
    ui::select_value(panel(), P4_TYPE, t);
    ui::set_value(panel(), P4_USER_CLF, G.grp_user_clf);
    ui::set_value(panel(), P4_BEAM, G.grp_beam_dimension);
    ui::set_value(panel(), P4_POINTS, G.grp_point_count);
    ui::set_value(panel(), P4_LIN, G.grp_lin_stiffness);
    ui::set_value(panel(), P4_ROT, G.grp_rot_stiffness);
    ui::set_value(panel(), P4_FLEX, G.grp_flex_subsystem);
    ui::set_value(panel(), P4_POSITIONS_TEXT, std::string("Positions: ") + junction_positions(t));

    // Type 40 reads positions 1 and 2 as subscripts and hides the group list and the connector
    // fields. Visibility and labels persist on the panel, so both cases must set them, or a change
    // of type would keep the earlier look.
    const bool user = t == 40;
    show(P4_GROUP_LIST, !user);
    for (int c : {P4_POS3, P4_POS4, P4_POS5, P4_POINTS, P4_LIN, P4_ROT, P4_FLEX}) show(c, !user);
    if (user) {
        label(P4_POS1, "Subsystem number corresponding to the 1st subscript");
        label(P4_POS2, "Subsystem number corresponding to the 2nd subscript");
        show(P4_BEAM, false);
    } else {
        label(P4_POS1, "Subsystem number corresponding to '1' in the picture");
        label(P4_POS2, "Subsystem number corresponding to '2' in the picture");
        if (range(t, 5, 8)) label(P4_BEAM, "Moment arm or force width on plate due to beam (m)");
        else if (t == 35) label(P4_BEAM, "Mass of one stud (kg)");
        else if (t == 36) label(P4_BEAM, "Stud length (m)");
        show(P4_BEAM, range(t, 5, 8) || t == 35 || t == 36);
    }
    label(P4_MASS, range(t, 1, 9) ? "Point mass added to junction (kg)" : "Length of line connection (m)");

    // Only types 11, 35 and 36 take a number of points. The 1 has to be written after the stored
    // count was shown above, otherwise that count would replace it.
    bool studs = in(t, {11, 35, 36});
    dim(P4_POINTS, !studs);
    if (!studs) ui::set_value(panel(), P4_POINTS, 1);
    label(P4_POINTS, t == 35 || t == 36 ? "Number of studs connecting walls 2 and 4"
                                        : "Number of individual point conn. between 2 subsystems");
    dim(P4_LIN, false);
    // Type 36 is left out of the dimmed range because it uses this field for the stud bending
    // stiffness. The linear field stays live throughout, since types 31 to 36 enter a wall area in
    // it.
    dim(P4_ROT, in(t, {10, 12, 40}) || range(t, 31, 35));
    label(P4_ROT, t == 36 ? "Stud bending stiffness (N/m)" : "Rotational stiffness (N-m/rad) of flexible connector");
    label(P4_LIN, range(t, 31, 36) ? "Area of wall radiating into or separating rooms (m^2)"
                                   : "Linear stiffness (N/m) of flexible connector");
}

// Stores the controls in the table, then redraws. Junction and group are settled first because
// they choose the row that receives everything read afterwards.
void input_SEAPAGE4_juction() {
    const int n = std::clamp(sea_n_junctions, 1, kMaxJunctions);
    sea_cur_junction = std::clamp(integer(panel(), P4_LIST), 1, n);
    SeaJunction& J = sea_junction_tables[sea_cur_junction - 1];
    sea_cur_group = std::clamp(integer(panel(), P4_GROUP_LIST), 1, kMaxGroups);
    J.jn_clf_method = integer(panel(), P4_METHOD);
    J.jn_mass_or_length = real(panel(), P4_MASS);
    J.jn_pinned = integer(panel(), P4_PINNED);
    J.jn_gyration_radius = real(panel(), P4_GYRATION);
    // Limited here by the table size alone; the limit of the type is applied by the display call
    // at the end, once the new jn_type is stored.
    J.jn_group_count = std::clamp(integer(panel(), P4_GROUPS), 1, kMaxGroups);
    J.jn_type = integer(panel(), P4_TYPE);
    SeaJunctionGroup& G = J.groups[sea_cur_group - 1];
    G.grp_user_clf = real(panel(), P4_USER_CLF);
    G.grp_beam_dimension = real(panel(), P4_BEAM);
    for (int p = 0; p < 5; ++p) G.grp_sub[p] = integer(panel(), kPositions[p]);
    G.grp_point_count = integer(panel(), P4_POINTS);
    G.grp_lin_stiffness = real(panel(), P4_LIN);
    G.grp_rot_stiffness = real(panel(), P4_ROT);
    G.grp_flex_subsystem = integer(panel(), P4_FLEX);
    display_SEAPAGE4_juction();
}

// Copies the junction fields and the counted groups, and does nothing when either number is
// outside 1 to n. If a junction with 2 groups is copied over one with 4, the target counts 2 and
// its groups 3 and 4 keep their old data.
void copy_junction_properties() {
    const int n = std::clamp(sea_n_junctions, 1, kMaxJunctions);
    int from = integer(panel(), P4_COPY_FROM), to = integer(panel(), P4_COPY_TO);
    if (from < 1 || from > n || to < 1 || to > n) return;
    const SeaJunction& S = sea_junction_tables[from - 1];
    SeaJunction& T = sea_junction_tables[to - 1];
    T.jn_group_count = S.jn_group_count;
    T.jn_clf_method = S.jn_clf_method;
    T.jn_mass_or_length = S.jn_mass_or_length;
    T.jn_pinned = S.jn_pinned;
    T.jn_gyration_radius = S.jn_gyration_radius;
    T.jn_type = S.jn_type;
    for (int g = 0; g < std::clamp(S.jn_group_count, 1, kMaxGroups); ++g) T.groups[g] = S.groups[g];
    sea_cur_junction = to;
    // number_SEAPAGE4_juction takes the junction from the list before it looks at
    // sea_cur_junction, so without this line the page would stay on the junction selected before.
    ui::select_value(panel(), P4_LIST, to);
    number_SEAPAGE4_juction();
}

namespace {
// The head of the subsystem file last written: the position lists offer its subsystems.
void read_model_head() {
    std::string text;
    float f = 0, rho = 0, c = 0;
    int n = 0;
    // The globals change only when the file was both read and parsed; otherwise the earlier model
    // values stay in force.
    if (sea_io::read_exchange_file(kSubsystemFile, text) && sea_core::read_subsystem_head(text, f, n, rho, c)) {
        sea_frequency = f;
        sea_n_subsystems = n;
        sea_medium_density = rho;
        sea_medium_sound_speed = c;
    }
}
}  // namespace

// Writes the table, not the controls, so values must already have been stored. Where both pages
// run, SEApage_1_run is called first, since this function starts by reading the subsystem file.
void SEApage_4_run() {
    read_model_head();
    sea_n_junctions = std::clamp(integer(panel(), P4_COUNT), 1, kMaxJunctions);
    number_SEAPAGE4_juction();
    sea_junction_file_written =
        sea_io::write_exchange_file(kJunctionFile, write_junction_file(sea_junction_tables, sea_n_junctions));
}

void read_inp_SEApage4() {
    read_model_head();
    std::string text, err;
    // The file is parsed into this local array, so a failure halfway leaves the junction table
    // untouched.
    SeaJunction read[kMaxJunctions];
    int n = 0;
    if (!sea_io::read_exchange_file(kJunctionFile, text)) {
        ui::message_popup("Error", std::string("The file \"") + kJunctionFile +
                                       "\" cannot be read; the page is left as it was.");
        return;
    }
    if (!read_junction_file(text, read, n, err)) {
        ui::message_popup("Error", std::string("The file \"") + kJunctionFile + "\" cannot be read back (" + err +
                                       "); the page is left as it was.");
        return;
    }
    for (int j = 0; j < n; ++j) sea_junction_tables[j] = read[j];
    // The count goes into its field first because number_SEAPAGE4_juction takes the number of
    // junctions from there. Table rows beyond n keep what they held.
    ui::set_value(panel(), P4_COUNT, n);
    number_SEAPAGE4_juction();
}

namespace {

// Passes on commit events alone, which keeps the page functions free of event arguments so that
// other code can call them directly.
int commit(int event, void (*action)()) {
    if (event == ui::EVENT_COMMIT) action();
    return 0;
}
int Read_inp_SEApage4(int, int, int event, void*, int, int) { return commit(event, &read_inp_SEApage4); }
int Input_SEAPAGE4(int, int, int event, void*, int, int) { return commit(event, &input_SEAPAGE4_juction); }
int SEA_P4_JUNCTION_NUM(int, int, int event, void*, int, int) { return commit(event, &number_SEAPAGE4_juction); }
int Copy_joint_properties(int, int, int event, void*, int, int) { return commit(event, &copy_junction_properties); }

}  // namespace

void register_sea_page4() {
    ui::register_ctrl_callback("Read_inp_SEApage4", &Read_inp_SEApage4);
    ui::register_ctrl_callback("Input_SEAPAGE4", &Input_SEAPAGE4);
    ui::register_ctrl_callback("SEA_P4_JUNCTION_NUM", &SEA_P4_JUNCTION_NUM);
    ui::register_ctrl_callback("Copy_joint_properties", &Copy_joint_properties);
}
