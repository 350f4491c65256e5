// Defaults of the calculators whose inputs live in program records.
#include "app/shell/records.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

TransfermatSetup transfermat_setup;

int profile_n = 0, profile_shape = 0, sel_index = 0;
float profile_x[13] = {}, profile_y[13] = {};
int profile_case_n[100] = {}, profile_shape_case[100] = {};
float profile_case_x[100][13] = {}, profile_case_y[100][13] = {};
const float profile_default_x[13] = {0, 75, 75, 100, 100, 175, 205, 280, 310, 0, 0, 0, 0};
const float profile_default_y[13] = {30, 30, 5, 5, 30, 30, 0, 0, 30, 0, 0, 0, 0};

float move_freq[101] = {};
MultiSourceTables multi_source_start() {
    MultiSourceTables t{};
    for (int i = 0; i < 4; ++i) {
        t.src_x[i] = -20;
        t.rec_x[i] = 20;
    }
    t.src_h[0] = t.rec_h[0] = 1;
    for (auto& band : t.src_pwl)
        for (int s = 0; s < 20; ++s) band[s] = s == 0 ? 100.0f : -100.0f;
    return t;
}

MultiSourceTables multi_source_tables = multi_source_start();
// The site new sources and receivers are placed at.
double gps_default_lat = 51.5, gps_default_src_long = -0.1300, gps_default_rec_long = -0.1297;

int sea_type[50] = {};
float sea_data[38][50] = {};
const float sea_default_row[38] = {7800, 2.07e11f, 0.3f, 1e-5f, 1e-5f, 1, 0.003f, 1, 0.1f, 1, 1, 2, 1, 8, 0, 1,
                                   0, 2, 2, 0, 1, 1, 0.1f, 1, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 0.1f,
                                   0.1f, 0.1f, 0.1f, 0.1f, 0.1f, 1};
SeaJunction sea_junction_tables[50];
int sea_n_junctions = 0, sea_n_groups_cur = 0, sea_cur_junction = 0, sea_cur_group = 0;

namespace {
const int kCornerX[13] = {30, 28, 25, 24, 22, 20, 18, 16, 14, 12, 10, 8, 6};
const int kCornerY[13] = {27, 26, 23, 21, 19, 17, 15, 13, 11, 9, 7, 3, 2};

void call(void (*f)()) {
    if (f) f();
}

void single_wall_defaults() {
    for (int c : {0, 1}) {
        profile_case_n[c] = 9;
        for (int k = 0; k < 13; ++k) {
            profile_case_x[c][k] = profile_default_x[k];
            profile_case_y[c][k] = profile_default_y[k];
        }
    }
    int s = sel_index >= 0 && sel_index < 100 ? sel_index : 0;
    profile_n = profile_case_n[s];
    if (profile_n < 0 || profile_n > 13) profile_n = 0;
    ui::set_value(extra_panel, 29, profile_n);
    profile_shape = profile_shape_case[s];
    ui::set_value(extra_panel, 35, profile_shape);
    for (int k = 0; k < profile_n; ++k) {
        profile_x[k] = profile_case_x[s][k];
        profile_y[k] = profile_case_y[s][k];
    }
    for (int k = 0; k < 13; ++k) {
        ui::set_value(extra_panel, kCornerX[k], profile_x[k]);
        ui::set_value(extra_panel, kCornerY[k], profile_y[k]);
    }
}

void four_pole_display() {
    const TransfermatSetup& t = transfermat_setup;
    const int header_controls[6] = {48, 23, 45, 46, 44, 28};
    for (int i = 0; i < 6; ++i) ui::set_value(calculator_panel, header_controls[i], t.header[i]);
    ui::set_value(calculator_panel, 25, t.fp_rho);
    ui::set_value(calculator_panel, 24, t.fp_c);
    ui::set_value(calculator_panel, 27, t.header_5300);
    ui::set_value(calculator_panel, 26, t.fp_n_points);
    ui::set_value(calculator_panel, 47, t.first_parameter);
    ui::set_value(calculator_panel, 9, t.fp_n_elements);
    call(shell_hooks.number_element_4Pole);
}

// The model calculator 96 opens on: two 3 mm steel plates of 1 m x 1 m meeting at a right
// angle along 1 m, the second radiating into a 30 m3 room, a point force of 1 N on the
// first; small enough to read, complete enough to run.
void sea_defaults() {
    for (int s = 0; s < 50; ++s) {
        sea_type[s] = 1;
        for (int r = 0; r < 38; ++r) sea_data[r][s] = sea_default_row[r];
    }
    auto line = [](int s, int k, float v) { sea_data[k - 6][s] = v; };
    for (int s : {0, 1}) {
        sea_type[s] = 9;  // isotropic plate, bending waves
        line(s, 6, 7800);
        line(s, 7, 2.07e11f);
        line(s, 8, 0.3f);
        line(s, 11, 4);       // perimeter
        line(s, 12, 0.003f);  // thickness
        line(s, 13, 1);       // area
        line(s, 15, 1);       // radiation efficiency of a simply supported plate
        line(s, 16, 1);       // modal density by theory
        line(s, 17, 2);       // mass from density and size
        line(s, 18, 1);       // rectangular
        line(s, 19, 1);       // loss factor entered ...
        line(s, 30, 0.01f);   // ... as 0.01
        line(s, 20, 0);       // radiation loss in the loss factor
        line(s, 22, 1);       // forced radiation into a room
        line(s, 23, 2);       // point impedances by theory
        line(s, 24, 2);
        line(s, 29, 1);       // square
    }
    line(0, 25, 1);      // a point force ...
    line(0, 33, 1);      // ... of 1 N RMS
    line(0, 34, 0.01f);  // ... over 10 mm
    sea_type[2] = 16;  // the room: 4 m x 3 m x 2.5 m
    line(2, 6, 1.206f);
    line(2, 7, 342.9f);
    line(2, 8, 0.1f);   // Sabine absorption coefficient
    line(2, 11, 14);    // perimeter
    line(2, 13, 59);    // surface
    line(2, 16, 1);
    line(2, 18, 1);
    line(2, 19, 9);     // loss factor from the absorption
    line(2, 21, 30);    // volume
    line(2, 23, 2);
    line(2, 25, 0);
    call(shell_hooks.number_SEAPAGE1_subsystem);
    call(shell_hooks.display_SEAPAGE1_subsystem);
    call(shell_hooks.display_SEA_page3_input);
    call(shell_hooks.display_SEA_page3_output);
    sea_n_junctions = 2;
    sea_n_groups_cur = 1;
    sea_cur_junction = 1;
    sea_cur_group = 1;
    SeaJunction& corner = sea_junction_tables[0];
    corner = SeaJunction{};
    corner.jn_type = 22;  // two plates at a right angle, rigid, along 1 m
    corner.jn_group_count = 1;
    corner.jn_mass_or_length = 1;
    corner.groups[0].grp_sub[0] = 1;
    corner.groups[0].grp_sub[1] = 2;
    SeaJunction& radiation = sea_junction_tables[1];
    radiation = SeaJunction{};
    radiation.jn_type = 31;  // plate 2 radiating into the room (Lyon), all of its 1 m2
    radiation.jn_group_count = 1;
    radiation.jn_mass_or_length = 1;
    radiation.groups[0].grp_sub[0] = 3;
    radiation.groups[0].grp_sub[1] = 2;
    radiation.groups[0].grp_lin_stiffness = 1;
    call(shell_hooks.number_SEAPAGE4_juction);
}
}  // namespace

void initialization() {
    switch (cur_calculator) {
    case 1: single_wall_defaults(); break;
    case 59: four_pole_display(); break;
    case 66:
        for (int i = 1; i <= 100; ++i) move_freq[i] = static_cast<float>(i);
        break;
    case 81:
    case 83:
        for (int i = 0; i < 20; ++i) {
            auto& t = multi_source_tables;
            t.src_lat[i] = gps_default_lat;
            t.src_long[i] = gps_default_src_long;
            t.rec_lat[i] = gps_default_lat;
            t.rec_long[i] = gps_default_rec_long;
            t.src_x[i] = -20;
            t.rec_x[i] = 20;
        }
        break;
    case 96: sea_defaults(); break;
    default: break;
    }
}
