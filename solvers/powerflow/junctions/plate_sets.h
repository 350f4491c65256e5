// Subsystem kinds that the beam-plate junctions test.
#pragma once

namespace powerflow {

inline bool axial_beam(int t) { return t == 1 || t == 2; }
inline bool torsion_beam(int t) { return t == 3 || t == 4; }
inline bool bending_beam(int t) { return t == 5 || t == 6; }
inline bool in_plane_plate_type(int t) { return t == 7 || t == 8 || t == 19 || t == 20 || t == 23 || t == 24; }
inline bool bending_plate(int t) { return t == 9 || t == 10 || t == 11 || t == 12 || t == 21 || t == 22 || t == 25; }

}  // namespace powerflow
