// Subsystem kinds that the junctions of beams and plates test.
#pragma once

namespace powerflow {

inline bool axial_beam(int t) { return t == 1 || t == 2; }
inline bool torsion_beam(int t) { return t == 3 || t == 4; }
inline bool bending_beam(int t) { return t == 5 || t == 6; }
// Plates whose waves are in-plane (quasi-longitudinal).
inline bool in_plane_plate_type(int t) { return t == 7 || t == 8 || t == 19 || t == 20 || t == 23 || t == 24; }
inline bool bending_plate(int t) { return t == 9 || t == 10 || t == 11 || t == 12 || t == 21 || t == 22 || t == 25; }
// No plate: beams, cylinders, spaces and user subsystems.
inline bool non_plate_type(int t) { return t < 7 || (t >= 13 && t <= 18); }

// A beam ending on a plate: the kinds these junctions accept, and the wave case
// (1 an axial beam, 2 a bending beam on an in-plane plate, 3 a bending beam on
// a bending plate, 0 none of these).
inline bool beam_on_plate_ok(int beam, int plate) {
  return (axial_beam(beam) || bending_beam(beam)) && bending_plate(plate);
}
inline int beam_on_plate_case(int beam, int plate) {
  return axial_beam(beam) ? 1 : !bending_beam(beam) ? 0 : in_plane_plate_type(plate) ? 2 : bending_plate(plate) ? 3 : 0;
}

}  // namespace powerflow
