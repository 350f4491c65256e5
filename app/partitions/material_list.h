#pragma once

// The material list of calculators 1, 2, 71 and 96 (panel 52) and the new-material
// dialog (panel 42).

#include "app/partitions/core/material_file.h"

#include <vector>

// Metals, building materials, wood, plastics, honeycomb panels, the user's materials.
extern std::vector<material_file::Material> material_lists[6];

void load_all_material();
// Shows the entry chosen in list box `control` (4 to 9) of panel 52.
void more_materiallist_select(int control);
// Sends the shown material to the input that opened the list (`list_caller`).
void back_transfer_data_all_material();
// Adds the dialog's material to the user list after the selected entry.
void insert_partition_finished();
