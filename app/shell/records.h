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

// Calculators 81 and 83: up to 20 sources and 20 receivers and the per-pair results. Z is the
// height above the ground beneath, H the z of that ground. Bands 63 Hz to 8 kHz.
struct MultiSourceTables {
    double src_x[20], rec_x[20], src_lat[20], src_long[20], rec_lat[20], rec_long[20];
    float src_y[20], src_z[20], src_h[20], rec_y[20], rec_z[20], rec_h[20];
    float src_pwl[8][20];
    float src_dir[8][20][20];
    double ref_points[4][2];  // latitude and longitude of A, B, C, D
    int src_on[20];
    float src_tol[20], common_tol;
    float pair_band_level[8][20][20];
    float pair_level_lin[20][20], pair_level_a[20][20], pair_sigma[20][20], pair_distance[20][20];
};
extern MultiSourceTables multi_source_tables;
// The program-start contents: sources 1 to 4 at x = -20 m, receivers 1 to 4 at x = 20 m, H of
// source 1 and receiver 1 at 1 m, 100 dB for source 1 and -100 dB for the others.
MultiSourceTables multi_source_start();
extern double gps_default_lat, gps_default_src_long, gps_default_rec_long;

// Calculator 96: the SEA model of the front end.
// A group of a junction: the subsystems at the positions 1 to 5 of the junction type's
// picture (0: position not used) and what the coupling of the group needs.
struct SeaJunctionGroup {
    int grp_sub[5] = {};
    int grp_point_count = 1;      // individual point connections, or studs
    int grp_flex_subsystem = 0;   // subsystem to which a flexible element is attached
    float grp_lin_stiffness = 0;  // N/m (types 31 to 36: the area of the wall, m^2)
    float grp_rot_stiffness = 0;  // N-m/rad
    float grp_user_clf = 0;       // user entered coupling loss factor
    float grp_beam_dimension = 0; // m
};
struct SeaJunction {
    int jn_type = 1;
    int jn_group_count = 1;       // 1 to 6
    int jn_clf_method = 1;
    float jn_mass_or_length = 0;  // point mass added (kg) or length of a line connection (m)
    int jn_pinned = 0;            // 0 rigid, 1 pinned
    float jn_gyration_radius = 0.01f;  // m
    SeaJunctionGroup groups[6];
};
extern int sea_type[50];
extern float sea_data[38][50];
extern const float sea_default_row[38];
extern SeaJunction sea_junction_tables[50];
extern int sea_n_junctions, sea_n_groups_cur, sea_cur_junction, sea_cur_group;
