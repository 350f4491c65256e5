// What the calculators of the partition subsystem share: the refusal of unusable inputs,
// the report text boxes, the pictures, and the registration of every module.
#include "app/partitions/partitions.h"
#include "app/partitions/panel_values.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cstdio>

// Gives the partition calculators a common way to refuse input, switch methods, write reports and
// mark shown results as old or current. Switching to another method marks the results panel as
// outdated, and a model that accepts its input clears that mark before computing. A refusal sets
// tl_model_status to 1 beside showing the reason. Registration of all the modules is also gathered
// here, in one function.
void refuse_input(const std::string &why) {
    ui::unreasonable_input(why);
    tl_model_status = 1;
}

int choose_method(int event, int picture_control, const char *picture, int method, void (*set_up)()) {
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    ui::display_image_file(calculator_panel, picture_control, picture);
    // Compared before the assignment below; clicking the current method again leaves the shown
    // results valid.
    bool other = method != cur_sub_method;
    cur_sub_method = method;
    // Runs after the assignment, because the set-ups may read cur_sub_method, as the single
    // panel's do to show the model name.
    set_up();
    if (other)
        results_outdated();
    return 0;
}

namespace {

// The results panel's octave values and ratings, and its title.
constexpr int kResultNumbers[14] = {6, 7, 12, 11, 8, 5, 4, 3, 2, 18, 16, 15, 14, 17};
constexpr int kResultTitle = 30;
constexpr int kStc = 18, kRw = 16;
const char *const kTitleOutdated = "Octave Band Transmission Loss of an earlier Run: press Run";

// Other calculators, or a results panel that is not loaded, make both marking functions do
// nothing.
bool walls_results_panel() {
    return cur_calculator >= 1 && cur_calculator <= 3 && ui::panel_exists(result_panel) &&
           ui::control_exists(result_panel, kResultTitle);
}

} // namespace

void results_outdated() {
    if (!walls_results_panel())
        return;
    for (int box : kResultNumbers)
        panel_values::dim(result_panel, box, true);
    ui::set_value(result_panel, kResultTitle, kTitleOutdated);
}

void results_current() {
    if (!walls_results_panel())
        return;
    // The display undims the octave values and the other ratings itself, and dims again
    // what a method does not give.
    panel_values::dim(result_panel, kStc, false);
    panel_values::dim(result_panel, kRw, false);
}

int open_material_list(int event, int caller) {
    if (event == ui::EVENT_LEFT_DOUBLE_CLICK || event == ui::EVENT_RIGHT_CLICK) {
        ui::display_panel(material_panel);
        // Remembered so that the chosen material goes back to the input that asked for it.
        list_caller = caller;
    }
    return 0;
}

int no_action(int, int, int, void *, int, int) {
    return 0;
}

void clear_report(int panel, int control) {
    ui::reset_text_box(panel, control, "");
}

// The format must contain exactly one conversion for a double. The unit is appended as it stands,
// so callers supply the blank in front: 12.5 with "%8.1f" and " Hz" gives "    12.5 Hz".
void report(int panel, int control, const char *format, double value, const char *unit) {
    char line[200];
    std::snprintf(line, sizeof line, format, value);
    int lines = 0;
    // The number of existing lines is also the index just past the last one, so the new line goes
    // to the end.
    ui::num_text_lines(panel, control, lines);
    ui::insert_text_line(panel, control, lines, std::string(line) + unit);
}

void register_partitions_ratings();
void register_partitions_partition();
void register_partitions_partition_files();
void register_partitions_double_wall();
void register_partitions_double_wall_files();
void register_partitions_material_list();
void register_partitions_composite();
void register_partitions_composite_files();
void register_partitions_iic();
void register_partitions_iic_files();

void register_partitions() {
    register_partitions_ratings();
    register_partitions_partition();
    register_partitions_partition_files();
    register_partitions_double_wall();
    register_partitions_double_wall_files();
    register_partitions_material_list();
    register_partitions_composite();
    register_partitions_composite_files();
    register_partitions_iic();
    register_partitions_iic_files();
}
