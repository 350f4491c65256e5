/*
 * Tests one group's five subsystem types against the double-wall layout; the positions index
 * sub_type directly, so they must be validated beforehand.
 */
#include "double_wall.h"

namespace powerflow {

bool double_wall_ok(const Model& m, int j, int g) {
  const int* s = m.grp_sub[j][g];
  int t1 = m.sub_type[s[1]], t2 = m.sub_type[s[2]], t3 = m.sub_type[s[3]], t4 = m.sub_type[s[4]],
      t5 = m.sub_type[s[5]];
  auto leaf = [](int t) { return t >= 9 && t != 19 && t != 20 && t != 23 && t != 24; };
  return t1 == t5 && t3 == 17 && leaf(t2) && leaf(t4) && (t1 == 14 || t1 == 15 || t1 == 16);
}

}  // namespace powerflow
