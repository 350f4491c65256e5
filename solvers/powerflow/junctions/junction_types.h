// One operation per junction type, each in its own file.
#pragma once

#include "model.h"

namespace powerflow {

void junction_type1(Model& m, int j);   // two like beams end to end
void junction_type2(Model& m, int j);   // two beams at right angles
void junction_type3(Model& m, int j);   // point junction of three beams
void junction_type4(Model& m, int j);   // point junction of four beams
void junction_type5(Model& m, int j);   // a beam ending on a plate edge
void junction_type6(Model& m, int j);   // beams ending at one point of a plate edge
void junction_type7(Model& m, int j);   // beams ending in the interior of a plate
void junction_type8(Model& m, int j);   // beams through a point on a plate edge
void junction_type9(Model& m, int j);   // axial beam on a cylinder wall
void junction_type10(Model& m, int j);  // beam along a plate
void junction_type11(Model& m, int j);  // plates joined by point connections
void junction_type12(Model& m, int j);  // plates joined in line by their edges
void junction_type20(Model& m, int j);  // duct to duct
void junction_type21(Model& m, int j);  // two plates in line along a line
void junction_type22(Model& m, int j);  // two plates at right angles along a line
void junction_type23(Model& m, int j);  // line junction of three plates
void junction_type24(Model& m, int j);  // line junction of four plates
void junction_type31(Model& m, int j);  // plate radiating into a duct or room
void junction_type32(Model& m, int j);  // plate radiating into a wall cavity
void junction_type33(Model& m, int j);  // single partition between two spaces
void junction_type34(Model& m, int j);  // room through a plate into a cavity
void junction_type35(Model& m, int j);  // double wall between two spaces
void junction_type36(Model& m, int j);  // leaves of a double wall: air and studs
void junction_type40(Model& m, int j);  // user-entered coupling loss factor

}  // namespace powerflow
