// The material list (panel 52) shared by calculators 1, 2, 71 and 96: five read-only
// lists and the user's own, sent back to the input that opened it; the new-material
// dialog (panel 42).
#include "app/partitions/core/material_file.h"
#include "app/partitions/material_list.h"
#include "app/partitions/panel_values.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>

using material_file::Material;
using namespace panel_values;

// Indexed like kFiles, so entry 5 is the user's list and the others are the read-only ones. An
// item's position here is also its position in the list box, which is how a selection is turned
// back into a material.
std::vector<Material> material_lists[6];

namespace {

// `control` is the list box on panel 52. `capacity` limits what parse() is asked to take from the
// file and, for the user's list, also what may be added; `header` is written at the top of the
// user's file.
struct ListFile {
    int control;
    const char *path;
    std::size_t capacity;
    const char *header;
};
// In the order they are read; the user's list last.
const ListFile kFiles[6] = {
    {9, "pictures/metals.qex", 40, "Metals"},
    {8, "pictures/building.qex", 40, "Building materials"},
    {7, "pictures/wood.qex", 40, "Wood"},
    {6, "pictures/plastics.qex", 40, "Plastics and rubbers"},
    {5, "pictures/honeycomb.qex", 40, "Honeycomb panels"},
    {4, "pictures/material.qex", 99, "New Material"},
};
// Has to stay the index of material.qex in kFiles: this is the only list that gets rewritten, so
// another index would make the code write over a supplied file.
constexpr int kUser = 5;

// Panel 52: what the last selection shows, and the buttons.
enum { NAME = 16, YOUNG = 13, DENSITY = 12, LOSS = 11, POISSON = 10 };
// Panel 42: the new material.
enum { D_NAME = 5, D_POISSON = 6, D_DENSITY = 4, D_YOUNG = 7, D_LOSS = 8 };

// Where a material goes, by `list_caller`: E, density, loss factor, Poisson's ratio, name
// controls of the calculator panel.
struct Destination {
    int caller, young, density, loss, poisson, name;
};
// Caller 3, for example, gets Young's modulus in control 24, density in 21, loss factor in 27,
// Poisson's ratio in 23 and the name in 73. Callers 7 and 21 are missing here because they need
// converted values; back_transfer_data_all_material() handles them separately.
const Destination kDestinations[6] = {
    {1, 13, 5, 15, 12, 44}, {2, 7, 4, 8, 6, 43},    {3, 24, 21, 27, 23, 73},
    {4, 8, 5, 9, 7, 71},    {5, 15, 3, 19, 10, 72}, {6, 13, 6, 14, 12, 70},
};

// Clears the box first, otherwise the old entries would stay among the new ones. Items go in at
// their vector index, which selected() and its callers rely on.
void fill_list(int k) {
    int p = material_panel, c = kFiles[k].control;
    ui::clear_items(p, c);
    const std::vector<Material> &list = material_lists[k];
    for (std::size_t i = 0; i < list.size(); ++i)
        ui::insert_item(p, c, static_cast<int>(i), list[i].name, static_cast<double>(i));
}

// These fields are more than a display: back_transfer_data_all_material() and the new-material
// dialog read the material from them, not from the lists.
void show(const Material &m) {
    int p = material_panel;
    ui::set_value(p, NAME, m.name);
    ui::set_value(p, YOUNG, m.young);
    ui::set_value(p, DENSITY, m.density);
    ui::set_value(p, LOSS, m.loss_factor);
    ui::set_value(p, POISSON, m.poisson);
}

// Returns -1 when the list is empty or no index can be read. Callers must test for it before using
// the result as a subscript.
int selected(int p, int control) {
    int n = 0, index = -1;
    ui::num_items(p, control, n);
    if (n <= 0 || ui::get_index(p, control, index) < 0)
        return -1;
    return index;
}

// Whether the user's file holds more than its list shows: a damaged file is read as far as
// it goes, and writing the list over it would lose the materials after the damage.
bool user_file_partly_read = false;

// Writes the user list whole; false (with the message) when the file could not be
// written, which leaves the file as it was.
bool write_user_file(const std::vector<Material> &list) {
    if (user_file_partly_read) {
        ui::message_popup("File Warning", std::string("The material file ") + kFiles[kUser].path +
                                              " is only partly read, so the list is not written over it: mend or "
                                              "remove the file, then open the calculator again.");
        return false;
    }
    // The text is complete before the file is touched, so the callback only has to put it out in
    // one piece.
    std::string text = material_file::format(list, kFiles[kUser].header);
    bool ok = write_file_atomically(kFiles[kUser].path, [&](FILE *f) { std::fputs(text.c_str(), f); });
    if (!ok)
        ui::message_popup("File Warning", std::string("Cannot write the file ") + kFiles[kUser].path);
    return ok;
}

// The user list after a change: refilled, the entry at `index` chosen and shown, the
// list box the active control.
void user_list_changed(int index) {
    // Call only after material_lists[kUser] has been replaced, since the box, the count and the
    // fields are all rebuilt from it.
    int p = material_panel, c = kFiles[kUser].control;
    fill_list(kUser);
    material_count = static_cast<int>(material_lists[kUser].size());
    if (material_count > 0) {
        // Deleting the last of five entries passes index 4 with four left, so entry 3 is chosen
        // instead.
        index = std::min(index, material_count - 1);
        ui::set_index(p, c, index);
        show(material_lists[kUser][index]);
    }
    ui::set_active_panel(p);
    ui::set_active_ctrl(p, c);
}

// The resource number is compared as well, because a valid handle may belong to a different panel.
// The tests run in this order so that the resource is asked for only once the panel is known to
// exist.
bool is_panel(int panel, int resource) {
    return panel > 0 && ui::panel_exists(panel) && ui::panel_resource(panel) == resource;
}

// ---- callbacks ---------------------------------------------------------------------------------

int More_materiallist(int, int control, int event, void *, int, int) {
    // A click on the entry that is already selected changes no value, so the click is handled too
    // and brings that material back into the fields.
    if (event == ui::EVENT_VAL_CHANGED || event == ui::EVENT_LEFT_CLICK)
        more_materiallist_select(control);
    return 0;
}

int Back_all_material(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Transfers while the panel's fields still show the choice, then hides the panel; it is hidden
    // even when there was nothing to transfer.
    back_transfer_data_all_material();
    ui::hide_panel(panel);
    return 0;
}

int Newmaterial(int, int, int event, void *, int, int) {
    // The dialog is loaded with calculators 1 and 2 only.
    if (event != ui::EVENT_COMMIT || !is_panel(dialog_panel, 42))
        return 0;
    int d = dialog_panel, p = material_panel;
    ui::display_panel(d);
    // The dialog starts as a copy of the material shown last, so a variant needs only its
    // differences typed in.
    ui::set_value(d, D_NAME, line(p, NAME));
    ui::set_value(d, D_POISSON, real(p, POISSON));
    ui::set_value(d, D_DENSITY, real(p, DENSITY));
    ui::set_value(d, D_YOUNG, real(p, YOUNG));
    ui::set_value(d, D_LOSS, real(p, LOSS));
    return 0;
}

int Finished(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        insert_partition_finished();
    return 0;
}

int Deletematerial(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    // Works on a copy, so that a failed write leaves the list in memory, the box and the file in
    // agreement.
    std::vector<Material> list = material_lists[kUser];
    // The user's list must keep at least one entry, so the last one cannot be deleted.
    if (list.size() <= 1) {
        ui::message_popup("Note", "Please do not delete all the material");
        return 0;
    }
    int index = selected(material_panel, kFiles[kUser].control);
    if (index < 0 || index >= static_cast<int>(list.size()))
        return 0;
    sel_index = index;
    list.erase(list.begin() + index);
    if (!write_user_file(list))
        return 0;
    material_lists[kUser] = list;
    // The same index now names the entry that followed the deleted one.
    user_list_changed(index);
    return 0;
}

} // namespace

// Reads all six files again on each call. A damaged file still delivers the materials before the
// damage, and a missing one an empty list, each with its own message; neither stops the remaining
// files from loading.
void load_all_material() {
    for (int k = 0; k < 6; ++k) {
        // Binary mode passes the line ends to parse() as they stand in the file.
        std::ifstream in(kFiles[k].path, std::ios::binary);
        material_file::Contents c;
        if (k == kUser)
            user_file_partly_read = false;
        // A user file that cannot be opened leaves user_file_partly_read false, so
        // write_user_file() does not hold back a later save.
        if (!in) {
            c.fault = "it is missing or cannot be read";
        } else {
            std::ostringstream text;
            text << in.rdbuf();
            c = material_file::parse(text.str(), kFiles[k].capacity);
            if (k == kUser && !c.fault.empty())
                user_file_partly_read = true;
        }
        if (!c.fault.empty())
            ui::message_popup("File Warning", std::string("The material file ") + kFiles[k].path +
                                                  " is only partly read: " + c.fault + ".");
        material_lists[k] = c.items;
        // The lists are loaded whether or not panel 52 is there; its boxes are filled only if it
        // is.
        if (is_panel(material_panel, 52))
            fill_list(k);
    }
    material_count = static_cast<int>(material_lists[kUser].size());
}

// Finds the list by its box, so a control that belongs to none of the six does nothing. The index
// is checked against the vector as well, since the box is a separate copy of the list.
void more_materiallist_select(int control) {
    for (int k = 0; k < 6; ++k) {
        if (kFiles[k].control != control)
            continue;
        int index = selected(material_panel, control);
        if (index >= 0 && index < static_cast<int>(material_lists[k].size()))
            show(material_lists[k][index]);
    }
}

// Sends the fields of panel 52 to the calculator panel, with list_caller choosing the target
// controls. An unknown caller changes nothing.
void back_transfer_data_all_material() {
    int p = material_panel, cp = calculator_panel;
    float young = real(p, YOUNG), density = real(p, DENSITY), loss = real(p, LOSS),
          poisson = real(p, POISSON);
    std::string name = line(p, NAME);
    // Nothing chosen yet: an empty material would only overwrite the caller's values.
    if (name.empty() && young == 0 && density == 0)
        return;
    // Calculators differ in the controls they have, so a missing one is skipped. `auto` lets the
    // same helper carry both the numbers and the name.
    auto put = [&](int control, auto value) {
        if (ui::control_exists(cp, control))
            ui::set_value(cp, control, value);
    };
    for (const Destination &d : kDestinations)
        if (d.caller == list_caller) {
            put(d.young, young);
            put(d.density, density);
            put(d.loss, loss);
            put(d.poisson, poisson);
            put(d.name, name);
            return;
        }
    if (list_caller == 7) {
        // The lists hold Young's modulus in GPa and this caller takes Pa: 70 becomes 7e10.
        put(55, static_cast<float>(young * 1e9));
        put(56, density);
        // The loss factor goes over only while control 24 holds 8; otherwise control 48 keeps its
        // value.
        if (ui::control_exists(cp, 24) && static_cast<int>(real(cp, 24)) == 8)
            put(48, loss);
        put(54, poisson);
        // Runs after the new values are in place, so the hooked function finds them on the panel;
        // the hook may be unset.
        if (shell_hooks.input_SEAPAGE1_subsystem)
            shell_hooks.input_SEAPAGE1_subsystem();
    } else if (list_caller == 21) {
        // This caller wants the speed of longitudinal waves in a plate, sqrt(E / (rho * (1 -
        // nu^2))), with E turned from GPa into Pa. E = 70, rho = 2700 and nu = 0.33 give about
        // 5394 m/s.
        double nu = poisson;
        double speed = std::sqrt(1e9 * double(young) / (double(density) * (1.0 - nu * nu)));
        put(119, static_cast<float>(speed));
    }
}

// Checks the dialog, then builds the new list aside, writes it to the file and only then makes it
// the current list. A failure at the write leaves the old list in force.
void insert_partition_finished() {
    int d = dialog_panel, p = material_panel;
    Material m;
    m.name = material_file::clean_name(line(d, D_NAME));
    m.density = real(d, D_DENSITY);
    m.loss_factor = real(d, D_LOSS);
    m.young = real(d, D_YOUNG);
    m.poisson = real(d, D_POISSON);
    // Tested after cleaning, so a name of which clean_name() leaves nothing is refused as well.
    if (m.name.empty()) {
        ui::message_popup("Note", "Please give the new material a name");
        return;
    }
    // The dialog stays open with what was typed, for the user to mend.
    std::string why = input_check::first_refusal(
        {input_check::positive(m.young, "Young's modulus of the new material", " GPa"),
         input_check::positive(m.density, "The density of the new material", " kg/m^3"),
         std::fabs(m.poisson) < 1 ? ""
                                  : "Poisson's ratio of the new material must lie between -1 and 1 (exclusive).",
         input_check::not_negative(m.loss_factor, "The loss factor of the new material")});
    if (!why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    ui::hide_panel(d);
    // Comes before the capacity check and the write, so the material is in the fields and can be
    // sent back to the calculator even if it does not get into the list.
    show(m);
    std::vector<Material> list = material_lists[kUser];
    if (list.size() >= kFiles[kUser].capacity) {
        ui::message_popup("Note", "The maximum number of new material is 100");
        return;
    }
    // Inserts after the selected entry: selection 2 gives position 3. With no selection, -1 + 1 =
    // 0 puts the material at the front.
    int at = selected(p, kFiles[kUser].control) + 1;
    // The selection comes from the box and the size from the vector; the clamp keeps the insert
    // position inside the vector should they differ.
    at = std::clamp(at, 0, static_cast<int>(list.size()));
    sel_index = at;
    list.insert(list.begin() + at, m);
    if (!write_user_file(list))
        return;
    material_lists[kUser] = list;
    user_list_changed(at);
}

void register_partitions_material_list() {
    // The names are the keys by which the user interface finds these callbacks, so they must match
    // those used in the panel definitions.
    ui::register_ctrl_callback("More_materiallist", &More_materiallist);
    ui::register_ctrl_callback("Back_all_material", &Back_all_material);
    ui::register_ctrl_callback("Newmaterial", &Newmaterial);
    ui::register_ctrl_callback("Finished", &Finished);
    ui::register_ctrl_callback("Deletematerial", &Deletematerial);
    shell_hooks.load_all_material = &load_all_material;
}
