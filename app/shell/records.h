// Program records that the shell resets or fills for calculators whose inputs live
// outside their panels (the owning modules read and write them too).
#pragma once

struct TransfermatSetup {
    float header[6] = {100000.0f, 0.0f, 0.0f, 0.027f, 0.027f, 0.51f};  // controls 48, 23, 45, 46, 44, 28
    float fp_rho = 1.206f;
    float fp_c = 342.9f;
    float header_5300 = 5300.0f;  // control 27
    int fp_n_points = 2000;
    float first_parameter = 500.0f;  // control 47
    int fp_n_elements = 3;
    // The flags, the inlet Mach number and the element table of the model (calculator 59):
    // a type and 13 parameters per element; ducts either side of an extended-tube chamber.
    int anechoic_source = 0, anechoic_outlet = 0;
    float mach = 0.0f;
    int fp_type[200] = {1, 8, 1};
    float fp_params[200][13] = {{1.206f, 342.9f, 0.0f, 0.127f, 0.2f},
                                {1.206f, 342.9f, 0.0f, 0.127f, 0.6f, 0.3f, 0.002f, 0.01f, 0.02f},
                                {1.206f, 342.9f, 0.0f, 0.127f, 0.2f}};
};
extern TransfermatSetup transfermat_setup;

// Calculator 1: the profiled-panel section and its per-entry store.
extern int profile_n, profile_shape, sel_index;
extern float profile_x[13], profile_y[13];
extern int profile_case_n[100], profile_shape_case[100];
extern float profile_case_x[100][13], profile_case_y[100][13];
extern const float profile_default_x[13], profile_default_y[13];

// Calculator 66: the machine-move frequency column.
extern float move_freq[101];

// Calculators 81 and 83: source and receiver positions.
struct MultiSourceTables {
    double src_x[20], rec_x[20], src_lat[20], src_long[20], rec_lat[20], rec_long[20];
};
extern MultiSourceTables multi_source_tables;
extern double gps_default_lat, gps_default_src_long, gps_default_rec_long;

// Calculator 96: the SEA model of the front end.
struct SeaJunctionGroup {
    int sub_a = 0, sub_b = 0, pos_a = 0, pos_b = 0, n_points = 0, flexible_on = 0;
    float k_lin = 0, k_rot = 0;
};
struct SeaJunction {
    int type_id = 0, n_groups = 0;
    float added_mass = 0;
    SeaJunctionGroup groups[10];
};
extern int sea_type[50];
extern float sea_data[38][50];
extern const float sea_default_row[38];
extern SeaJunction sea_junction_tables[50];
extern int sea_n_junctions, sea_n_groups_cur, sea_cur_junction, sea_cur_group;
