// barrier: the path table of one or two thin outdoor barriers between a source and a
// receiver, for the outdoor-barrier calculator and the propagation calculators that use it.
//
// Started without arguments in the working directory, it reads "barrier.inp" and writes
// "barrier.out", then ends.
//
// Frame: metres; y runs along the barrier, z points up; the source lies on the small-x side.
//
// "barrier.inp", eight lines of numbers separated by blanks or tabs (the calculator writes
// them with "%d" and "%f"); whatever follows the last number of a line is ignored:
//   1  barrier type (1 one barrier, any other value also B3-B4), end paths (1 on), ray code
//      (0 straight, 1 power-law wind profile, 2 logarithmic wind profile, 3 plane wave),
//      roughness length z0 (m)
//   2  source S: x, y, z, ground z          5  B2: x, y, top z, ground z
//   3  receiver R: x, y, z, ground z        6  B3: x, y, top z, ground z
//   4  B1: x, y, top z, ground z            7  B4: x, y, top z, ground z
//   8  speed of sound c (m/s), air temperature T (C), dT/dz (K/m), wind speed u_ref (m/s) at
//      the reference height, power-law exponent p, reference height h_ref (m)
// The program refuses, with one line on standard error, exit status 1 and no "barrier.out"
// (the old one is deleted first in every case): a missing or short file, a value that is not a
// finite number, a ray code outside 0 to 3, a source, receiver or barrier top (B1, B2; with a
// second barrier also B3, B4) not above its own ground, B1 y = B2 y (or B3 y = B4 y), c <= 0,
// T <= -273.15 C, and for ray codes 1 and 2 h_ref <= 0, for code 2 z0 <= 0 or z0 >= h_ref.
//
// Geometry:
// - The first barrier's top is the line B1-B2 in the plane x = xB1 (B2's x is not read); it may
//   slope and counts as extended beyond its ends for the top paths. With a barrier type other
//   than 1 the second is B3-B4 in x = xB3. A barrier that is not strictly between xS and xR is
//   ignored; the others are taken in order of x.
// - Ground: zgS (S's ground) for x below the first barrier, zgR (R's ground) beyond the last;
//   with two barriers at different x the first barrier's ground between them, both included.
//   The ends of a barrier are vertical edges at its two end points from that point's ground to
//   its top.
// - Paths are pulled taut over the edges: with two barriers an edge that the string clears
//   does not bend it. When the straight line clears every edge of a row (the bright zone), the
//   row's path is the one over the edge that comes closest to that line and N is negative.
// - Image points: S and R mirrored in their own ground planes. A reflection point is where the
//   image leg meets that plane; it must lie on its own side (source side up to the first
//   barrier, receiver side from the last one on), or the row is absent.
// - Refraction, ray codes 1 and 2: g = (c / (2 (T + 273.15))) dT/dz + du/dz at the mean height
//   of S and R above their grounds, u = u_ref (z/h_ref)^p (code 1) or
//   u_ref ln(z/z0) / ln(h_ref/z0) (code 2), Rc = c/g. Every edge point is lowered by
//   s (D - s) / (2 Rc), s its plan distance from S along S-R and D the plan length of S-R
//   (g < 0 raises it); then the straight-ray rules apply. The ground planes stay as they are.
//
// "barrier.out", text; all reals "%.9g" followed by a tab:
//   line 1  "%d\n": 1 when a ground-reflected row (2, 3, 4, and 7, 8 with the end paths on)
//           could not be formed while a barrier lies between S and R, else 0
//   line 2  three reals and "\n": 0, g (1/s), Rc (m); g and Rc are 0 for ray codes 0 and 3 and
//           when g = 0
//   line 3  34 integers "%d\t" and "\n": entry 31 is where row 0 reflects (0 source side,
//           1 receiver side, 2 between the barriers); entry 33 is -1 when no barrier lies
//           between S and R (rows 1 to 8 are then absent), else 0; the others are 0
//   lines 4 to 12  rows 0 to 8: the row number "%d\t", eleven reals, a description starting
//           with a letter (never empty; rows under 256 characters) and "\n"
// Columns (lengths in m, angles in degrees, Fresnel numbers at 1 kHz with lambda = c/1000):
//   0 L over the edge(s)   1 d, straight from S (or its image) to R (or its image)
//   2 N = 2 (L - d) / lambda, negative in the bright zone; 9999 for an absent row and row 0
//   3 grazing angle of the row's (source-side) reflection   4 row 4: receiver-side angle;
//     rows 0, 7, 8: side code of the reflection point, 1 source side, 2 receiver side,
//     3 between the barriers
//   5 A, S (or image) to the first edge point   6 B, last edge point to R (or image)
//   7, 8 legs of the source-side (or only) reflection in path order: to the point, from it;
//        row 1 holds in column 8 the second Fresnel number N2 = 2 (L - |S'R|) / lambda, S'
//        the source mirrored in the first barrier's plane
//   9, 10 legs of the receiver-side reflection: edge to point, point to R
// Rows; every column a row does not name is 0, and an absent row has N = 9999 and 0 elsewhere:
//   0 unscreened: L the reflected length, d = |SR|, N 9999, cols 3, 4, 7, 8, from the first
//     ground plane (source side, between the barriers, receiver side) whose reflection point
//     lies in its own x range (with one barrier line its foot counts to the source side); when
//     none does, the lower of the two outer grounds
//   1 over the top: cols 0, 1, 2, 5, 6, 8 (N2)
//   2 S image over the top: cols 0, 1, 2, 3, 5, 6, 7, 8
//   3 R image over the top: cols 0, 1, 2, 3, 5, 6, 9, 10
//   4 both images over the top: cols 0 to 10
//   5, 6 around the end at B1 (and B3), at B2 (and B4), only with the end paths on: cols 0, 1,
//     2, 5, 6; the path crosses an end at the height of the straight line in the unfolded
//     plan (zS + (zR - zS) ds / (ds + dr) for one barrier), held between ground and top; N is
//     negative when S-R passes beyond that end in plan
//   7, 8 the same ends with one ground reflection, from the S image or, when that point is not
//     on the source side, from the R image (col 4 then 2): cols 0 to 8
#include "barrier.h"

#include <iostream>

int main() { return barrier::run(".", std::cerr); }
