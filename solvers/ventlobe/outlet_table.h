// The directivity of an open duct outlet as the exhaust-stack calculator tabulates it. The
// directivity library blends it with its plane-wave lobe and the calculator reads it
// directly, so both take it from here.
#pragma once

namespace outlet_table {

// Directivity (dB) of an open duct outlet: rows 0, 15, ..., 120 and 150 degrees, columns
// ka = 0.2 ... 100 (stack_ka_nodes).
extern const float stack_directivity_table[10][12];
extern const float stack_ka_nodes[12];

// The table's row at an angle of 0 to 180 degrees, linear in the angle between rows.
void table_row(float angle, float row[12]);
// The row looked up at ka: the first column up to ka 0.2, linear in lg ka between nodes,
// the last segment extended beyond ka 70.
float table_di(const float row[12], double ka);

}  // namespace outlet_table
