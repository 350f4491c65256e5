#pragma once

// Calculator 2, the double wall: its inputs beyond the shared leaf records, its set-up
// functions, models and project-file section.

#include "app/partitions/core/partition_core.h"

extern partition_core::Layer leaf1_layer2, leaf2_layer2;
extern float dw_panel_a, panel_perimeter;
extern float cavity_depth, stud_spacing, stud_size, compliance_value;
extern int compliance_type, connection_type, cavity_option;
extern int laminate_on_1, laminate_on_2, multileaf_on_1, multileaf_on_2;
extern int multileaf_type_1, multileaf_type_2;
extern float laminate_loss_1, laminate_loss_2, multileaf_total_1, multileaf_total_2;

void get_all_doublewall();
void check_dw_studcompli_type();
void dw_sharp_dim();
void dw_davy_dim();
void dw_en12354_dim();
void doublewall_sharp();
void doublewall_davy();
void doublewall_en12354();
int savefile_dw();
int openfile_dw();
