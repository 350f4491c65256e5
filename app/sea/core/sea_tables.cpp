/*
 * Holds the fixed tables of the SEA pages and the functions that look things up in them: which
 * data lines a subsystem type uses, their labels, controls and options, the beam section values
 * and the junction types. A type leads through kSetOfType to its label set, and a line counts as
 * used when that set has a label for it. dependent_lines builds on this and on the chosen options
 * to decide which further lines are shown. It shares its type predicates with the option tables,
 * so a change to an option usually concerns both. It also rewrites values in the array passed to
 * it.
 */
#include "app/sea/core/sea_tables.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace sea_core {

namespace {

// A linear search; the sets are short and need no order.
bool in(int t, std::initializer_list<int> set) { return std::find(set.begin(), set.end(), t) != set.end(); }
// Both ends belong to the range.
bool range(int t, int lo, int hi) { return t >= lo && t <= hi; }
// Options are stored as floats, and rounding turns them into whole numbers: the sandwich values
// 1.1 and 2.1 become 1 and 2, and the filler 0.1 becomes 0. A value that is not finite gives -1,
// which no option list uses, since lround has no defined result for it.
int whole(float v) { return std::isfinite(v) ? static_cast<int>(std::lround(v)) : -1; }

// Entry 0 is a blank so that type numbers from 1 index the table directly. The order is fixed by
// those numbers, which are also stored in the files.
const char* const kTypeNames[kTypes + 1] = {
    "",
    "Beam, infinite, axial waves",
    "Beam, semi-infinite, axial waves",
    "Beam, infinite, torsional waves",
    "Beam, semi-infinite, torsional waves",
    "Beam, infinite, bending waves",
    "Beam, semi-infinite, bending waves",
    "Isotropic plate, infinite, in-plane compressional waves",
    "Isotropic plate, semi-infinite, in-plane compressional waves",
    "Isotropic plate, infinite, bending waves",
    "Isotropic plate, semi-infinite, bending waves",
    "Corrugated plate, infinite, bending waves",
    "Sandwich plate, infinite, bending waves",
    "Thin-walled cylinder, bending waves",
    "1-D acoustic duct, infinite",
    "1-D acoustic duct, semi-infinite",
    "3-D acoustic space",
    "Wall cavity between two partitions",
    "User entered subsystem",
    "Corrugated plate, infinite, in-plane compressional waves",
    "Corrugated plate, semi-infinite, in-plane compressional waves",
    "Corrugated plate, semi-infinite in stiffest direction, bending waves",
    "Corrugated plate, semi-infinite in least stiff direction, bending waves",
    "Sandwich plate, infinite, in-plane compressional waves",
    "Sandwich plate, semi-infinite, in-plane compressional waves",
    "Sandwich plate, semi-infinite, bending waves",
};

const char* const kRowLabels[kLines] = {
    "Density of subsystem (solid or fluid or skins of sandwich plate), (kg/m3) (6)",
    "Young's mod. for structure or skins of a sandwich plate, E (Pa) (Materials list for structure), speed of "
    "sound for fluid (m/s)(7)",
    "Poisson's ratio (0.0 for acoustic subsystem) (8)",
    "Beam torsion constant, J' (m^4) or orthotropic plate bending stiffness in stiffest direction or sandwich "
    "plate top skin thickness (m)(9)",
    "Beam second moment of area, Jy (m^4), area of a sound source in a room (m2) or plate length parallel to "
    "corrugations (m) or sandwich plate bottom skin thickness (m)(10)",
    "Beam, cylinder or duct length or plate perimeter or 3-D room perimeter (m) (11)",
    "Plate thickness, or cylinder wall thickness (m) (12)",
    "Duct, cylinder or beam cross sectional area, plate plan area or cavity wall area between studs or total wall "
    "surface area (room) (13)",
    "Type of corrugated plate (1 for corrugations, 2 for other) or sandwich plate stiffness calculation method (1 "
    "for Clarkson and 2 for Yoerkie) (14)",
    "Resonant radiation efficiency option (15)",
    "Modal density calculation method (16)",
    "Subsystem mass calculation method (17)",
    "Enter 1 for a rectangular plate or enclosure and 2 for a circular plate or cylindrical enclosure (18)",
    "Loss factor calculation method for subsystem (19)",
    "Loss due to acoustic radiation calculation method (20)",
    "Volume of acoustic space (m^3) or height (peak to trough) of corrugations on a corrugated plate (m) (21)",
    "Radiation efficiency calculation method for acoustic excitation (22)",
    "Point force impedance calculation method (23)",
    "Point moment impedance calculation method (24)",
    "External force type (25)",
    "Thickness of core of a sandwich plate (m) or mass/unit plan area for a corrugated plate (kg/m^2) (26)",
    "Shear modulus of core of sandwich plate in x-direction (Pa) (27)",
    "Density of core of sandwich plate (kg/m^3) (28)",
    "Aspect ratio of a plate or wall (>1) (29)",
    "Input data for calculating loss factor (depends on loss factor calculation method) (30)",
    "Second line of data (measured power in) for calculating loss factor (dB) (only non-zero for loss factor "
    "calculation methods 6 and 7) (31)",
    "User entered subsystem resonant radiation efficiency for calculating radiation loss factors (32)",
    "External excitation data (first data box filled in in line 25) (33)",
    "External excitation data (second data box filled in in line 25) (34)",
    "User entered real point force or acoustic impedance (only non-zero if option 1 is selected in line 24) (35)",
    "User entered imaginary point force or acoustic impedance (only non-zero if option 1 is selected in line 24) "
    "(36)",
    "User entered modal density values (only non-zero if option 2 is selected in line 17) (37)",
    "User entered subsystem mass values (kg) (only non zero if line 18=1) (38)",
    "User entered real point moment impedance values (N-m/s) (39)",
    "User entered imaginary point moment impedance values (N-m/s) (40)",
    "Turbulent flow direction (1,2) or source location in room (0,1,2,3) or radiation efficiency calc. method (1 "
    "for Lyon or 2 for Fahy) or subsystem number corresponding to the plate that is attached to a beam along its "
    "length (41)",
    "User entered radiation efficiency for forced response calculations (42)",
    "Sandwich panel core shear modulus in y-direction  (43)",
};

// Controls of data lines 6 to 43.
constexpr int kLineControls[kLines] = {56, 55, 54, 53, 52, 51, 50, 49, 17, 18, 25, 26, 34, 24, 23, 33, 20, 21, 22,
                                       19, 32, 31, 30, 29, 48, 35, 47, 46, 45, 39, 38, 42, 40, 37, 36, 41, 44, 43};

// ---- label sets ------------------------------------------------------------------------------
using Labels = std::initializer_list<std::pair<int, const char*>>;

// Label texts used by more than one set below. A text that only some types need is written out in
// the set itself.
const char* const kDensity = "Material density (kg/m^3)";
const char* const kYoung = "Young's modulus (Pa)";
const char* const kPoisson = "Poisson's ratio";
// From here to kExcitation the labels mostly name option lines, whose values come from the lists
// of option_items.
const char* const kModal = "Modal density calculation method";
const char* const kMass = "Mass calculation method";
const char* const kLoss = "Loss factor calculation method";
const char* const kRadLoss = "Radiation loss calculation method";
const char* const kForced = "Forced radiation efficiency calc. method (acoustic exc.)";
const char* const kForce = "Point force or line impedance calculation method";
const char* const kMoment = "Point moment or line impedance calculation method";
const char* const kExcitation = "External Excitation";
const char* const kPlateShape = "Enter 1 for a rectangular and 2 for a circular plate";
const char* const kAspect = "Plate or wall aspect ratio (>=1)";
const char* const kPerimeter = "Plate perimeter (m)";
const char* const kThickness = "Plate thickness (m)";
const char* const kPlanArea = "Plate plan area (m^2)";
const char* const kFreeSpace = "Resonant radiation into free space, rad. eff. option";
const char* const kStiffest = "Bending stiffness in stiffest direction (Pa-m3)";
const char* const kParallel = "Plate length parallel to corrugations (m)";
const char* const kProfile = "Corrugation profile type";
const char* const kHeight = "Peak to trough height for corrugation profile (m)";
const char* const kMassArea = "mass/unit plan area (kg/m2)";
const char* const kFluidDensity = "Fluid density (kg/m^3)";
const char* const kFluidSpeed = "Speed of sound in fluid (m/s)";
const char* const kAcoustic = "Acoustic impedance calculation method";
const char* const kVolume = "Volume of acoustic space (m^3)";

const Labels kSets[17] = {
    // 0: types 1, 2
    {{6, kDensity}, {7, kYoung}, {10, "Second moment of area about bending axis, Jy/Jz (m^4)"},
     {11, "Beam length (m)"}, {13, "Beam cross-sectional area (m^2)"}, {16, kModal}, {17, kMass}, {19, kLoss},
     {23, kForce}, {25, kExcitation}},
    // 1: types 3, 4
    {{6, kDensity}, {7, kYoung}, {9, "Torsion constant (m^4)"},
     {10, "Second moment of area about beam axis, Jx (m^4)"}, {11, "Beam length (m)"},
     {13, "Beam cross-sectional area (m^2)"}, {16, kModal}, {17, kMass}, {19, kLoss}, {24, kMoment},
     {25, kExcitation}},
    // 2: types 5, 6
    {{6, kDensity}, {7, kYoung}, {10, "Second moment of area about bending axis, Jy or Jz (m^4)"},
     {11, "Beam length (m)"}, {13, "Beam cross-sectional area (m^2)"}, {16, kModal}, {17, kMass}, {19, kLoss},
     {23, kForce}, {24, kMoment}, {25, kExcitation}},
    // 3: types 7, 8
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {11, kPerimeter}, {12, kThickness}, {13, kPlanArea},
     {16, kModal}, {17, kMass}, {18, kPlateShape}, {19, kLoss}, {23, kForce}, {25, kExcitation}, {29, kAspect}},
    // 4: types 9, 10
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {11, kPerimeter}, {12, kThickness}, {13, kPlanArea},
     {15, kFreeSpace}, {16, kModal}, {17, kMass}, {18, kPlateShape}, {19, kLoss}, {20, kRadLoss}, {22, kForced},
     {23, kForce}, {24, kMoment}, {25, kExcitation}, {29, kAspect}},
    // 5: type 11
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {9, kStiffest}, {10, kParallel}, {11, kPerimeter},
     {12, kThickness}, {13, kPlanArea}, {14, kProfile}, {15, kFreeSpace}, {16, kModal}, {17, kMass},
     {18, kPlateShape}, {19, kLoss}, {20, kRadLoss}, {21, kHeight}, {22, kForced}, {23, kForce}, {24, kMoment},
     {25, kExcitation}, {26, kMassArea}, {29, kAspect}},
    // 6: type 12
    {{6, "Density of skins (kg/m^3)"}, {7, "Young's modulus of skin (Pa)"}, {8, "Poisson' ratio (skins)"},
     {9, "Thickness of skin 1 (m)"}, {10, "Thickness of skin 2 (m)"}, {11, kPerimeter}, {13, kPlanArea},
     {14, "Stiffness calc. method"}, {15, kFreeSpace}, {16, kModal}, {17, kMass}, {18, kPlateShape}, {19, kLoss},
     {20, kRadLoss}, {22, kForced}, {23, kForce}, {24, kMoment}, {25, kExcitation}, {26, "Core thickness (m)"},
     {27, "Core shear modulus (Pa) in x and y directions"}, {28, "Core density (kg/m^3)"}, {29, kAspect}},
    // 7: type 13
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {11, "Cylinder length (m)"}, {12, "Cylinder wall thickness (m)"},
     {13, "Cylinder internal cross sectional area (m^2)"}, {15, "Resonant radiation efficiency option"},
     {16, kModal}, {17, kMass}, {19, kLoss}, {20, kRadLoss}, {22, kForced}, {23, kForce}, {25, kExcitation}},
    // 8: type 14
    {{6, kFluidDensity}, {7, kFluidSpeed}, {8, "Normal inc. abs. coeff., ends of 1-D duct"},
     {11, "Duct length (m)"}, {13, "Duct cross-sectional area (m^2)"}, {16, kModal},
     {18, "Enter 1 for a rectangular and 2 for a circular section duct"}, {19, kLoss}, {23, kAcoustic},
     {25, kExcitation}},
    // 9: type 15
    {{6, kFluidDensity}, {7, kFluidSpeed}, {8, "Normal inc. abs. coeff., ends of 1-D duct"},
     {11, "Duct length (m)"}, {13, "Duct cross-sectional area (m^2)"}, {16, kModal},
     {18, "Enter 1 for a rectangular and 2 for a circular section duct"}, {19, kLoss}, {23, kAcoustic},
     {25, kExcitation}},
    // 10: type 16
    {{6, kFluidDensity}, {7, kFluidSpeed}, {8, "Sabine absorption coeff."},
     {10, "Area of sound source in a room (m^2) (see manual)"},
     {11, "Perimeter of rect. room or length of cylindrical room (m)"},
     {13, "Internal surface area of enclosure shell (m^2)"}, {16, kModal},
     {18, "Enter 1 for a rectangular and 2 for a cylindrical enclosure"}, {19, kLoss}, {21, kVolume},
     {23, kAcoustic}, {25, kExcitation}},
    // 11: type 17
    {{6, kFluidDensity}, {7, kFluidSpeed}, {8, "Sabine absorption coeff."}, {11, "Perimeter of one partition (m)"},
     {13, "Partition area (1 side) (m^2)"}, {16, kModal},
     {18, "Enter 1 for a rectangular and 2 for a circular cavity"}, {19, kLoss}, {21, kVolume}, {23, kAcoustic},
     {25, kExcitation}, {29, kAspect}},
    // 12: type 18
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {15, "Resonant radiation efficiency option"}, {16, kModal},
     {17, kMass}, {19, kLoss}, {20, kRadLoss}, {22, kForced}, {23, kForce}, {24, kMoment}, {25, kExcitation}},
    // 13: types 19, 20
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {9, kStiffest}, {10, kParallel}, {11, kPerimeter},
     {12, kThickness}, {13, kPlanArea}, {14, kProfile}, {16, kModal}, {17, kMass}, {18, kPlateShape},
     {19, kLoss}, {21, kHeight}, {23, kForce}, {25, kExcitation}, {26, kMassArea}, {29, kAspect}},
    // 14: types 21, 22
    {{6, kDensity}, {7, kYoung}, {8, kPoisson}, {9, kStiffest}, {10, kParallel}, {11, kPerimeter},
     {12, kThickness}, {13, kPlanArea}, {14, kProfile}, {15, kFreeSpace}, {16, kModal}, {17, kMass},
     {18, kPlateShape}, {19, kLoss}, {20, kRadLoss}, {21, kHeight}, {22, kForced}, {23, kForce}, {24, kMoment},
     {25, kExcitation}, {26, kMassArea}, {29, kAspect}},
    // 15: types 23, 24
    {{6, "Density of skins (kg/m^3)"}, {7, "Young's modulus of skin (Pa)"}, {8, "Poisson' ratio (skins)"},
     {9, "Thickness of skin 1 (m)"}, {10, "Thickness of skin 2 (m)"}, {11, kPerimeter}, {13, kPlanArea},
     {14, "Stiffness calc. method"}, {16, kModal}, {17, kMass}, {18, kPlateShape}, {19, kLoss}, {23, kForce},
     {25, kExcitation}, {26, "Core thickness (m)"}, {27, "Core shear modulus (Pa) in x and y directions"},
     {28, "Core density (kg/m^3)"}, {29, kAspect}},
    // 16: type 25
    {{6, "Density of skins (kg/m^3)"}, {7, "Young's modulus of skin (Pa)"}, {8, "Poisson' ratio (skins)"},
     {9, "Thickness of skin 1 (m)"}, {10, "Thickness of skin 2 (m)"}, {11, kPerimeter}, {13, kPlanArea},
     {14, "Stiffness calc. method"}, {15, kFreeSpace}, {16, kModal}, {17, kMass}, {18, kPlateShape}, {19, kLoss},
     {20, kRadLoss}, {22, kForced}, {23, kForce}, {24, kMoment}, {25, kExcitation}, {26, "Core thickness (m)"},
     {27, "Core shear modulus (Pa) in x and y directions"}, {28, "Core density (kg/m^3)"}, {29, kAspect}},
};

// Label set of each type 1 to 25.
constexpr int kSetOfType[kTypes + 1] = {-1, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 6, 7,
                                        8,  9, 10, 11, 12, 13, 13, 14, 14, 15, 15, 16};

// ---- option lists ----------------------------------------------------------------------------
struct Offer {
    // Shown as it stands, including the number at its start, which repeats `value`.
    const char* label;
    // The number stored on the data line when this option is chosen. It is not the position in the
    // list: a type that lacks some options still uses the same numbers for the rest.
    double value;
    // Tells whether a type gets this option. A plain function pointer, so an entry may name one of
    // the predicates below or use a lambda without captures.
    bool (*types)(int);
};

// Some numbers appear twice with different wording, such as 4 for forces and 4 for moments. The
// type tests of such a pair must not overlap, or a type would get two items of the same value.
// Type 18, for example, gets only value 8 from this table, and type 16 gets 5, 7 and 9.
const Offer kLossOffers[] = {
    {"4-Phase angle between input force and velocity (degrees)", 4,
     [](int t) { return in(t, {1, 2}) || range(t, 5, 13) || range(t, 19, 25); }},
    {"4-Phase angle between input moment and angular velocity (degrees)", 4, [](int t) { return in(t, {3, 4}); }},
    {"5-Quality factor", 5, [](int t) { return t != 18; }},
    {"6-Measured RMS velocity (m/s) and input power (W)", 6,
     [](int t) { return in(t, {1, 2}) || range(t, 5, 13) || range(t, 19, 25); }},
    {"6-Measured RMS angular velocity (rad/s) and input power (W)", 6, [](int t) { return in(t, {3, 4}); }},
    {"7-Measured RMS sound pressure (Pa) and input power (W)", 7, [](int t) { return in(t, {14, 15, 16}); }},
    {"8-Default value from materials list (independent of frequency)", 8,
     [](int t) { return range(t, 1, 11) || t == 13 || range(t, 18, 24); }},
    {"9-From room sabine absorption coeff.", 9, [](int t) { return in(t, {16, 17}); }},
};

// Differs from the next predicate only in type 18. The four predicates decide both which
// excitation is offered and, in dependent_lines, which extra data lines it opens, so widening one
// changes both.
bool plates_7_12_18_25(int t) { return range(t, 7, 12) || range(t, 18, 25); }
bool plates_7_12_19_25(int t) { return range(t, 7, 12) || range(t, 19, 25); }
bool radiating_with_18(int t) { return range(t, 9, 12) || in(t, {18, 21, 22, 25}); }
// The same types without 18; they are offered the reverberant field, turbulent flow and line
// moment excitations.
bool radiating(int t) { return range(t, 9, 12) || in(t, {21, 22, 25}); }

const Offer kExcitationOffers[] = {
    {"1-External RMS point force (N)", 1, [](int t) { return in(t, {1, 2, 5, 6, 13}); }},
    {"1-External RMS point force (N) and Dia. (m)", 1, plates_7_12_18_25},
    {"2-External RMS torque (N-m)", 2, [](int t) { return in(t, {3, 4}); }},
    {"2-External RMS point moment (N-m)", 2, [](int t) { return in(t, {5, 6}); }},
    {"2-External RMS point moment (N-m) and moment arm (m)", 2, radiating_with_18},
    {"3-External RMS point vibration velocity (m/s)", 3, [](int t) { return in(t, {1, 2, 5, 6, 13, 18}); }},
    {"3-External RMS point vibration velocity (m/s) and Dia. (m)", 3, plates_7_12_19_25},
    {"4-External RMS point rotational velocity (rad/s)", 4, [](int t) { return range(t, 3, 6); }},
    {"4-External RMS point rotational velocity (rad/s) and moment arm (m)", 4, radiating_with_18},
    {"5-External reverberant field SPL (dB) and rad. eff. method (1 or 2)", 5, radiating},
    {"5-External reverberant field SPL at duct inlet (dB)", 5, [](int t) { return t == 15; }},
    {"6-Internally generated reverberant field SPL (dB)", 6, [](int t) { return range(t, 14, 17); }},
    {"7-Turbulent flow SPL (dB), flow speed (m/s) & direction (see manual)", 7, radiating},
    {"8- Internally generated Lw (dB)", 8, [](int t) { return range(t, 14, 17); }},
    {"9-Ext. point force (N), beam width (m) and attached plate subsystem No.", 9,
     [](int t) { return in(t, {5, 6}); }},
    {"10-Plane internal source, m.s. vel (mm2/s), area (m2), location (0,1,2 or 3)", 10,
     [](int t) { return t == 16; }},
    {"11-External RMS line force (N/m)", 11, plates_7_12_19_25},
    {"12-External RMS line moment (N-m/m)", 12, radiating},
    {"13-External RMS line vibration velocity (m/s)", 13, plates_7_12_19_25},
    {"14-External RMS line rotational velocity (rad/s)", 14, radiating},
};

using Items = std::vector<Item>;

// Option texts shared by several lists in option_items. The number at the start of each is the
// value it is paired with there, and dependent_lines tests some of these values to open the line
// for the user's own data.
const char* const kUserRad = "0-User entered resonant radiation efficiency";
const char* const kUserModal = "5-User entered data (modes/Hz)";
const char* const kUserMass = "1-User entered subsystem mass (kg)";
const char* const kAlreadyIncluded = "0-Already included in subsystem loss factor";
const char* const kFromLine15 = "1-Calculate using data from 'Resonant radiation efficiency option' (line 15)";
const char* const kUserImpedance = "1-User entered impedance values";

}  // namespace

// Also serves as a marker: line_used compares addresses with it, not characters. It must not be
// used as a label in a set, and a copy of the text would not be recognised.
const char* const kNoData = "No data to be entered by user";

// An unknown type gives an empty string, not null, so the result can be shown without a test.
const char* type_name(int type) { return range(type, 1, kTypes) ? kTypeNames[type] : ""; }
bool fluid_type(int type) { return range(type, 14, 17); }
bool sandwich_type(int type) { return in(type, {12, 23, 24, 25}); }

// The range test comes first because row() turns the line into an index into the table.
const char* row_label(int line) { return range(line, kFirstLine, kLastLine) ? kRowLabels[row(line)] : ""; }

int line_control(int line) { return range(line, kFirstLine, kLastLine) ? kLineControls[row(line)] : 0; }

int control_line(int control) {
    for (int k = 0; k < kLines; ++k)
        if (kLineControls[k] == control) return k + kFirstLine;
    return 0;
}

const char* line_label(int type, int line) {
    // The type has to be tested before it indexes kSetOfType, whose entry 0 is -1 and must not
    // reach kSets.
    if (!range(type, 1, kTypes) || !range(line, 6, 29)) return kNoData;
    for (const auto& [l, text] : kSets[kSetOfType[type]])
        if (l == line) return text;
    return kNoData;
}

bool line_used(int type, int line) { return line_label(type, line) != kNoData; }

bool option_line(int line) { return in(line, {14, 15, 16, 17, 19, 20, 22, 23, 24, 25}); }

std::vector<Item> option_items(int t, int line) {
    // An empty list is the answer for an unknown type as well as for a line without options.
    if (!range(t, 1, kTypes)) return {};
    switch (line) {
    case 14:
        // The values 1.1 and 2.1 keep the sandwich methods apart from the profile options 1 and 2
        // on the same line. In the file both appear as 1 and 2.
        if (sandwich_type(t)) return {{"Clarkson method", 1.1}, {"Yoerkie method", 2.1}};
        if (in(t, {11, 19, 20, 21, 22})) return {{"1-Sinusoidal profile", 1}, {"2-Other profile", 2}};
        return {};
    case 15:
        if (in(t, {9, 10}))
            return {{kUserRad, 0},
                    {"1-Calculated value for SS plate", 1},
                    {"2-Calculated value for clamped plate", 2}};
        if (in(t, {11, 12, 21, 22, 25})) return {{kUserRad, 0}, {"1-Calculated value for SS plate", 1}};
        if (t == 13) return {{kUserRad, 0}, {"1-Calculated value for simply supported cylinder", 1}};
        if (t == 18) return {{kUserRad, 0}};
        return {};
    case 16:
        if (t == 13)
            return {{"1-Langley theory", 1},
                    {"2-Szechenyi theory", 2},
                    {"3-Lyon theory", 3},
                    {"4-Cremer theory", 4},
                    {kUserModal, 5}};
        if (in(t, {11, 21, 22})) return {{"1-Clarkson theory", 1}, {"2-Lyon theory", 2}, {kUserModal, 5}};
        if (in(t, {12, 25})) return {{"1-Yoerkie method", 1}, {"2-Clarkson method", 2}, {kUserModal, 5}};
        if (t == 18) return {{kUserModal, 5}};
        return {{"1-Theoretical analysis", 1}, {kUserModal, 5}};
    case 17:
        if (t == 18) return {{kUserMass, 1}};
        return {{kUserMass, 1}, {"2-Calculated from system density and dimensions", 2}};
    case 19: {
        // These three are offered to each type; the table then adds what fits. Type 12 ends up
        // with 1, 2, 3, 4, 5 and 6.
        Items items = {{"1-User entered loss factor", 1}, {"2-Reverberation time (s)", 2},
                       {"3-Modal bandwidth (Hz)", 3}};
        for (const Offer& o : kLossOffers)
            if (o.types(t)) items.push_back({o.label, o.value});
        return items;
    }
    case 20:
        // The value jumps from 1 to 4, so an item must be found by its value and not by its
        // position.
        if (in(t, {9, 10, 13}))
            return {{kAlreadyIncluded, 0},
                    {kFromLine15, 1},
                    {"4-Calculate using data from 'Forced radiation efficiency calc. method' (line 22)", 4}};
        if (in(t, {11, 12, 21, 22, 25}))
            return {{kAlreadyIncluded, 0},
                    {kFromLine15, 1},
                    {"Calculate using data from 'Forced radiation efficiency calc. method' (line 22)", 4}};
        return {{kAlreadyIncluded, 0}};
    case 22:
        if (in(t, {9, 10, 11, 12, 21, 22, 25}))
            return {{"1-Radiation into a room (or 2-D cavity)", 1},
                    {"2-Radiation into free space ", 2},
                    {"3-Radiation into a room (or 2-D cavity) and into free space on opposite side", 3},
                    {"4-User entered radiation efficiency", 4},
                    {"5-Radiation into a 1-D space", 5}};
        return {{"4-User entered radiation efficiency", 4}};
    case 23:
        if (in(t, {7, 8})) return {{kUserImpedance, 1}, {"2-Theoretical formulae", 2}};
        if (t == 13)
            return {{kUserImpedance, 1}, {"2-Calculated using Cremer method", 2}, {"3-Calculated using Ver method", 3}};
        // Type 18 has no value 2, so its second item has the value 3.
        if (t == 18) return {{kUserImpedance, 1}, {"3-General modal density method", 3}};
        return {{kUserImpedance, 1}, {"2-Theoretical formulae", 2}, {"3-General modal density method", 3}};
    case 24:
        if (in(t, {13, 18})) return {{kUserImpedance, 1}};
        return {{kUserImpedance, 1}, {"2-Theoretical formulae", 2}};
    case 25: {
        // 0 always comes first and is offered to each type; dependent_lines takes it as the sign
        // to reset the excitation data.
        Items items = {{"0-No external excitation", 0}};
        for (const Offer& o : kExcitationOffers)
            if (o.types(t)) items.push_back({o.label, o.value});
        return items;
    }
    default:
        return {};
    }
}

TypeButtons type_buttons(int t) {
    TypeButtons b;
    b.gas = in(t, {15, 16, 17});
    // Derived from `gas`, so exactly one of the two is set, whatever the type.
    b.material = !b.gas;
    b.beam_page = range(t, 1, 10);
    b.line43 = sandwich_type(t);
    return b;
}

DependentLines dependent_lines(int t, float v[kLines]) {
    // `d` starts fresh on each call and only gains entries, so it describes the present options
    // alone. The call has to be repeated after a change of type or option.
    DependentLines d;
    // Returns a reference into the caller's array, so the assignments below change the caller's
    // data. They put a filler, 0.1 or 1, into lines that the present options do not need, and a
    // value entered there earlier is lost.
    auto at = [&](int line) -> float& { return v[row(line)]; };
    auto show = [&](int line) { d.shown[row(line)] = true; };
    // An option left over from another type must not count, so each option is looked at only if
    // the type uses its line.
    auto used = [&](int line) { return line_used(t, line); };

    // Measured loss factor data need the input power too.
    if (used(19)) {
        int m = whole(at(19));
        if (m == 6 || m == 7) {
            show(31);
            d.label31 = "Input power (W)";
            d.label30 = m == 6 ? "RMS Velocity (m/s)" : "Sound pressure (Pa)";
        } else {
            at(31) = 0.1f;
        }
    }
    if (used(15)) {
        if (whole(at(15)) == 0)
            show(32);
        else
            at(32) = 0.1f;
    }
    int excitation = used(25) ? whole(at(25)) : 0;
    if (excitation != 0) {
        show(33);
        switch (excitation) {
        case 1:
            // For a beam the point force is the only value; plates and type 18 also need the
            // diameter.
            if (plates_7_12_18_25(t)) show(34);
            break;
        case 2:
            if (radiating_with_18(t)) {
                show(34);
                at(41) = 1.0f;
            }
            break;
        case 3:
            // Type 18 is left out here, unlike in case 1, as its velocity option has no diameter.
            if (plates_7_12_19_25(t)) show(34);
            break;
        case 4:
            if (radiating_with_18(t)) show(34);
            break;
        case 5:
            if (radiating(t)) show(41);
            break;
        case 7:
            if (radiating(t)) {
                show(34);
                show(41);
            }
            break;
        case 9:
            if (in(t, {5, 6})) {
                show(34);
                show(41);
            }
            break;
        case 10:
            if (t == 16) {
                show(34);
                show(41);
            }
            break;
        default:
            break;
        }
    } else {
        at(33) = at(34) = 0.1f;
        at(41) = 1.0f;
    }
    if (used(23)) {
        if (whole(at(23)) == 1) {
            show(35);
            show(36);
        }
    } else {
        at(35) = at(36) = 0.1f;
    }
    if (used(16) && whole(at(16)) == 5) show(37);
    if (used(17)) {
        if (whole(at(17)) == 1)
            show(38);
        else
            at(38) = 0.1f;
    }
    if (used(24) && whole(at(24)) == 1) {
        show(39);
        show(40);
    } else {
        at(39) = at(40) = 0.1f;
    }
    if (used(22)) {
        if (whole(at(22)) == 4)
            show(42);
        else
            at(42) = 0.1f;
    }
    return d;
}

// ---- beam sections ---------------------------------------------------------------------------
const float kInitialSectionInput[kSections][4] = {
    {0.05f, 0, 0, 0},        {0.2f, 0.19f, 0, 0},      {0.01f, 0.6f, 0, 0},
    {0.35f, 0.34f, 0.55f, 0.54f}, {0.11f, 0.05f, 0, 0}, {0.01f, 0.02f, 0.2f, 0.3f},
    {0.01f, 0.02f, 0.2f, 0.35f}, {0.01f, 0.02f, 0.2f, 0.35f}, {0.01f, 0.02f, 0.2f, 0.35f},
};

// The results that belong to the dimensions in kInitialSectionInput, row by row; change one table
// and the other no longer fits. Rows can be checked by hand: the circle of radius 0.05 has the
// area pi * 0.0025 = 7.853982e-3, and the 0.01 by 0.6 rectangle has 6.0e-3. In each row the third
// value is the sum of the last two, for the rectangle 1.8e-4 + 5.0e-8 = 1.8005e-4.
const float kInitialSectionOutput[kSections][5] = {
    {7.853982e-3f, 9.817477e-6f, 9.817477e-6f, 4.9087384e-6f, 4.9087384e-6f},
    {1.2252212e-2f, 4.6619665e-4f, 4.6619665e-4f, 2.3309833e-4f, 2.3309833e-4f},
    {6.0e-3f, 1.979e-7f, 1.8005e-4f, 5.0e-8f, 1.8e-4f},
    {8.9e-3f, 4.117361e-4f, 5.8754836e-4f, 1.9642417e-4f, 3.9112417e-4f},
    {4.3196899e-3f, 2.2375107e-6f, 3.9417173e-6f, 6.749516e-7f, 3.2667656e-6f},
    {1.0e-2f, 1.0546667e-6f, 1.5466666e-4f, 1.4113334e-4f, 1.3533333e-5f},
    {9.0e-3f, 1.0e-6f, 9.516458e-5f, 1.8182378e-5f, 7.69822e-5f},
    {1.1e-2f, 1.2266667e-6f, 2.3527652e-4f, 2.0109167e-4f, 3.418485e-5f},
    {9.0e-3f, 1.12e-6f, 1.28775e-4f, 1.21875e-4f, 6.9e-6f},
};

// ---- junction page ---------------------------------------------------------------------------
namespace {
// One entry of the junction list: the number stored in the file, the name for the list and a text
// telling which subsystem goes into which position.
struct JunctionType {
    int type;
    const char* name;
    const char* positions;
};
// The numbers have gaps, so entries are found by search and never by index. A new type also needs
// a look at group_limit, clf_method_items and enabled_positions, which sort types by number and
// would otherwise give it their defaults: one group, a disabled method list and no positions.
const JunctionType kJunctionTypes[] = {
    {1, "two like beams joined at a point", "1, 2: the two beams (same wave kind), joined end to end"},
    {2, "two beams joined at a point at right angles",
     "1: the bending beam; 2: the beam at right angles (axial or bending waves)"},
    {3, "point junction of three beams", "1, 3: the beams in line (same type); 2: the beam at right angles"},
    {4, "point junction of four beams", "1, 3: beams in line; 2, 4: beams in line at right angles to 1 and 3"},
    {5, "a beam ending on a plate edge", "1: the beam ending on the plate edge; 2: the plate"},
    {6, "beams ending at one point of a plate edge",
     "1: a beam (one per group); 2: the plate (all groups meet at one point of its edge)"},
    {7, "beams ending at an interior point of a plate",
     "1: a beam (one per group); 2: the plate (all groups meet at one interior point)"},
    {8, "beams and a plate at an edge point", "1: the beam running through the plate edge; 2: the plate"},
    {9, "beam on a thin-walled cylinder", "1: the axial beam; 2: the cylinder it ends on"},
    {10, "beam along a plate (stiffener)", "1: the beam attached along its length; 2: the plate"},
    {11, "two plates joined by point connections along a line",
     "1, 2: the plates; number of point connections below"},
    {12, "two plates joined in line along their edges",
     "1, 3: the plates joined in line; 2: read but not used in the calculation"},
    {20, "two 1-D ducts joined end to end", "1, 2: the ducts (a change of cross-section)"},
    {21, "two plates in line along a line", "1, 2: the plates continuing each other in one plane"},
    {22, "two plates at right angles along a line", "1, 2: the plates meeting at a corner"},
    {23, "line junction of three plates (T)",
     "1, 3: the halves of the through plate (same type); 2: the plate at right angles"},
    {24, "line junction of four plates (cross)",
     "1, 3: the halves of one plate; 2, 4: the halves of the crossing plate"},
    {31, "plate radiating into a room or duct", "1: the room or 1-D duct; 2: the radiating plate"},
    {32, "plate radiating into a wall cavity", "1: the wall cavity; 2: the plate"},
    {33, "non-resonant transmission through a partition",
     "1: room or duct; 2: the partition; 3: room or duct on the other side"},
    {34, "non-resonant path from a room through a plate into a cavity",
     "1: room or duct; 2: the plate; 3: the wall cavity"},
    {35, "double wall, non-resonant path",
     "1: room or duct; 2: first leaf; 3: cavity; 4: second leaf; 5: room or duct"},
    {36, "double wall, leaves coupled by the cavity and studs",
     "as type 35 (1 room, 2 leaf, 3 cavity, 4 leaf, 5 room); follows its type-35 junction"},
    {40, "user entered coupling loss factor",
     "1: first subscript; 2: second subscript of the coupling loss factor entered"},
};
}  // namespace

const std::vector<int>& junction_types() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. The order is that of the table.
    static const std::vector<int> types = [] {
        std::vector<int> v;
        for (const JunctionType& j : kJunctionTypes) v.push_back(j.type);
        return v;
    }();
    return types;
}

bool junction_type_valid(int type) {
    // read_junction_file uses this to refuse numbers that fall into the gaps of the list, such as
    // 13 or 30.
    for (const JunctionType& j : kJunctionTypes)
        if (j.type == type) return true;
    return false;
}

std::string junction_type_label(int type) {
    // Type 31 gives "31 - plate radiating into a room or duct"; an unknown type gives an empty
    // string.
    for (const JunctionType& j : kJunctionTypes)
        if (j.type == type) return std::to_string(type) + " - " + j.name;
    return "";
}

const char* junction_positions(int type) {
    // Returns a pointer to the text in the table, so nothing has to be freed; an unknown type
    // gives "" and not null.
    for (const JunctionType& j : kJunctionTypes)
        if (j.type == type) return j.positions;
    return "";
}

int group_limit(int t) {
    // Types 6 and 7 collect several beams at one point of a plate, one beam per group, and so may
    // use all six.
    if (in(t, {6, 7})) return 6;
    if (range(t, 1, 4) || in(t, {8, 22, 23, 24})) return 3;
    if (in(t, {5, 20, 21})) return 2;
    // Also the answer for a number outside the list. read_junction_file does not apply this limit;
    // it accepts up to kMaxGroups for each type.
    return 1;
}

std::vector<Item> clf_method_items(int t, bool& enabled) {
    // Set on every path, so the caller need not give it a value first.
    enabled = true;
    if (t == 31) return {{"Lyon", 1}, {"Fahy", 2}};
    if (in(t, {32, 34})) return {{"Maidanik", 1}, {"Leppington", 2}, {"Craik", 3}};
    if (in(t, {33, 35})) return {{"Norton and Craik", 1}, {"Leppington", 2}};
    // The remaining types still get two items, so a stored method of 1 or 2 has a text to show
    // even though the list is disabled.
    enabled = false;
    return {{"Lyon, Craik or Leppington", 1}, {"Cremer, Maidanik or other", 2}};
}

void enabled_positions(int t, bool e[5]) {
    // The number of positions in use, which always run from 1 without a gap. It stays 0 for an
    // unknown type, and all five are then off.
    int n = 0;
    if (in(t, {1, 2, 20, 21, 22, 31, 32, 40}) || range(t, 5, 11)) n = 2;
    else if (in(t, {3, 12, 23, 33, 34})) n = 3;
    else if (in(t, {4, 24})) n = 4;
    else if (in(t, {35, 36})) n = 5;
    // Writes all five entries, so nothing remains from the type chosen before; `e` must have room
    // for five. Type 23 has n = 3, which turns on positions 1 to 3 and turns off 4 and 5.
    for (int p = 0; p < 5; ++p) e[p] = p < n;
}

}  // namespace sea_core
