// What the calculators of the partition subsystem share: the refusal of unusable inputs,
// the report text boxes, the pictures, and the registration of every module.
#include "app/partitions/partitions.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cstdio>

void refuse_input(const std::string &why) {
    ui::unreasonable_input(why);
    tl_model_status = 1;
}

int choose_method(int event, int picture_control, const char *picture, int method, void (*set_up)()) {
    if (event != ui::EVENT_LEFT_CLICK)
        return 0;
    ui::display_image_file(calculator_panel, picture_control, picture);
    cur_sub_method = method;
    set_up();
    return 0;
}

int open_material_list(int event, int caller) {
    if (event == ui::EVENT_LEFT_DOUBLE_CLICK || event == ui::EVENT_RIGHT_CLICK) {
        ui::display_panel(material_panel);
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

void report(int panel, int control, const char *format, double value, const char *unit) {
    char line[200];
    std::snprintf(line, sizeof line, format, value);
    int lines = 0;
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
