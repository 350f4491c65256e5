/*
 * Holds the fixed tables that say which panels each calculator uses, where they sit and which
 * toolbar tab belongs to it, and maps a slot to the global handle behind it. A calculator or part
 * number is looked up with catalogue_row or part_row; each panel entry of the row found names a
 * slot, and slot_handle gives the variable for that slot. The tables stay constant, but the
 * handles are shared between calculators, so the same slot stands for different panels depending
 * on which calculator is open.
 */
#include "app/shell/catalogue.h"

#include "app/shell/shell.h"

namespace {
using S = Slot;
// Describes a hidden panel under the main window; without a position, the -1 defaults keep the
// resource's own. P(52, S::Material, 140, 10) puts the top at 140 and the left at 10. The braces
// fill PanelLoad by field order, so swapping two fields of the same type there would still compile
// and mix up the values here and in the two helpers below.
PanelLoad P(int r, Slot s, int top = -1, int left = -1, bool shown = false) { return {r, s, top, left, shown, false, true}; }
// Describes a hidden child of the calculator panel. In the rows that use it, the Calculator entry
// stands earlier in the list, which keeps the parent ahead of its children; keep that order when
// adding one.
PanelLoad C(int r, Slot s, int top, int left) { return {r, s, top, left, false, true, true}; }
// Describes a panel visible from the start, which is why the position has no default. A row may
// have two of them, as calculator 1 does with resources 41 and 56.
PanelLoad Shown(int r, Slot s, int top, int left) { return {r, s, top, left, true, false, true}; }

// Toolbar resources run from 60 to 68 in step with the part number, but menu items do not, so they
// cannot be computed. The tab list of a part contains the tab of each of its calculators. It can
// hold more: calculator 96 has tab 4, while tabs 2 and 3 of part 9 switch between pages of that
// same calculator.
const std::vector<PartRow> kParts = {
    {1, "MENUPART_A", 12, 22, 60, "Fundamentals and criteria - ", {2, 3, 4, 5, 7, 8, 9, 10}},
    {2, "MENUPART_B", 21, 23, 61, "Sound sources - ", {2, 3, 4, 5, 7}},
    {3, "MENUPART_C", 32, 25, 62, "Room acoustics and absorption - ", {2, 3, 4, 6, 7}},
    {4, "MENUPART_D", 1, 26, 63, "TL, enclosures and barriers - ", {2, 3, 4, 5, 6, 7, 8, 10}},
    {5, "MENUPART_E", 51, 27, 64, "Reactive and dissipative mufflers - ", {2, 3, 4, 5, 6, 7, 8, 10, 11}},
    {6, "MENUPART_F", 61, 28, 65, "Vibration isolation - ", {2, 3, 4, 5, 6, 8}},
    {7, "MENUPART_G", 71, 29, 66, "Equipment sound power - ", {2, 3, 4, 5, 6, 7}},
    {8, "MENUPART_H", 22, 24, 67, "Sound propagation - ", {2, 3, 4, 5, 6}},
    {9, "MENUPART_I", 96, 30, 68, "Statistical Energy Analysis - ", {2, 3, 4}},
};

// Rows are found by calculator number, so their order is free but a number must not occur twice:
// the first match would hide the second. The number does not reveal the part either, since 22
// belongs to part 8 and 23 to part 2. Within a row each slot is used once, because two panels in
// one slot would share a single handle. The two entries in plain braces, for resources 28 and 124,
// are written out because they turn scaling off, which the helpers cannot do.
const std::vector<CatalogueRow> kCatalogue = {
    {11, 1, "Hearing", "Hearing Damage Risk - ", 4, {Shown(37, S::Calculator, 90, 8)}},
    {12, 1, "Noisespec", "Noise Level Criteria - ", 5,
     {P(112, S::Extra, 100, 20), P(1, S::Sub1, 90, 10), Shown(54, S::Calculator, 90, 8), P(22, S::Sub2, 110, 30)}},
    {13, 1, "Basic", "Fundamentals - ", 10, {Shown(14, S::Calculator, 90, 8), P(122, S::Sub1, 110, 30)}},
    {14, 1, "Weights", "Weighting Networks - ", 7, {P(131, S::Sub1, 110, 30), Shown(132, S::Calculator, 90, 8)}},
    {15, 1, "M1left", "Noise Descriptors - ", 8, {Shown(50, S::Calculator, 90, 8)}},
    {16, 1, "Ear_loud", "Ear Loud - ", 9, {Shown(24, S::Calculator, 90, 8), P(11, S::Sub1, 110, 30)}},
    {17, 1, "Hearing_protectors", "Hearing Protectors - ", 3, {Shown(90, S::Calculator, 90, 8)}},
    {18, 1, "Instrumentation", "Instrumentation - ", 2, {Shown(43, S::Calculator, 90, 8)}},
    {21, 2, "Sources", "Sound Sources - ", 3, {Shown(120, S::Calculator, 90, 8)}},
    {23, 2, "Soundpower", "Sound Power - ", 5,
     {P(78, S::Extra, 200, 40), P(74, S::Sub1, 100, 8), P(75, S::Sub2, 100, 8), P(76, S::Sub3, 100, 8),
      Shown(77, S::Calculator, 90, 8)}},
    {24, 2, "Plane_source", "Plane Sources - ", 7,
     {P(2, S::Sub1, 90, 10), P(3, S::Sub2, 90, 10), Shown(70, S::Calculator, 90, 8)}},
    {25, 2, "Line_sources", "Sound Sources - ", 2, {Shown(48, S::Calculator, 90, 8)}},
    {26, 2, "Rayleigh", "Rayleigh Integral - ", 4, {P(105, S::Sub2, 105, 8), Shown(104, S::Calculator, 90, 8)}},
    {31, 3, "Room_mode", "Room Modal Properties - ", 7, {Shown(114, S::Calculator, 90, 8)}},
    {32, 3, "Room", "Sound in Rooms - ", 4,
     {P(110, S::Sub2, 105, 8), P(111, S::Sub3, 105, 8), P(115, S::Sub4, 105, 8), Shown(113, S::Calculator, 90, 8)}},
    {33, 3, "Porous_absorber", "Porous Material Absorber - ", 2,
     {P(4, S::Sub1, 100, 10), P(72, S::Sub2, 100, 8), P(32, S::Sub3, 230, 10), P(30, S::Sub4, 300, 10),
      Shown(73, S::Calculator, 90, 8)}},
    {34, 3, "Panel_absorber", "Panel Absorber - ", 6, {Shown(59, S::Calculator, 90, 8)}},
    {35, 3, "Absorber", "Applications - ", 3, {Shown(10, S::Calculator, 90, 8)}},
    {1, 4, "Partition", "Partitions - ", 10,
     {P(57, S::Extra, 90, 300), Shown(41, S::Calculator, 160, 430), Shown(56, S::Detail, 90, 430),
      P(42, S::Dialog), C(133, S::Zoom, 140, 10), P(52, S::Material, 140, 10)}},
    {2, 4, "Doublewall", "Double Wall - ", 5,
     {P(57, S::Extra), Shown(44, S::Calculator, 160, 430), Shown(55, S::Detail, 90, 430), P(42, S::Dialog),
      C(133, S::Zoom, 140, 10), P(52, S::Material, 140, 10)}},
    {3, 4, "Composite", "Composite - ", 2,
     {Shown(17, S::Calculator, 90, 430), P(16, S::Extra, 90, 10), P(25, S::Sub1, 100, 100)}},
    {4, 4, "Enclosures", "Enclosure - ", 3,
     {P(21, S::Extra), Shown(26, S::Calculator, 90, 430), Shown(109, S::Result, 90, 10)}},
    {5, 4, "Barriers", "Outdoor Barrier - ", 8,
     {Shown(12, S::Barrier, 90, 430), Shown(109, S::Result, 90, 10), P(13, S::TextOutput, 106, 10)}},
    {6, 4, "Inbar", "Indoor Barrier - ", 4, {Shown(40, S::Calculator, 90, 430), Shown(109, S::Result, 90, 10)}},
    {7, 4, "Pipe", "Pipe Lagging - ", 6, {Shown(69, S::Calculator, 90, 430), Shown(109, S::Result, 90, 10)}},
    {8, 4, "IIC_STC_comp", "IIC & STC - ", 7, {Shown(39, S::Calculator, 90, 10)}},
    {51, 5, "Impedance", "Impedance - ", 8,
     {Shown(92, S::Calculator, 90, 8), C(98, S::Sub1, 140, 425), C(99, S::Sub2, 140, 425), C(100, S::Sub3, 140, 425),
      C(101, S::Sub4, 140, 425), C(102, S::Sub5, 140, 425), C(27, S::Extra, 140, 10), C(133, S::Zoom, 50, 10),
      C(79, S::Sub6, 50, 30)}},
    {52, 5, "Tl_reactive", "Reactive Mufflers - ", 3,
     {Shown(91, S::Calculator, 90, 8), C(93, S::Sub2, 240, 15), C(94, S::Sub3, 240, 15), C(95, S::Sub4, 240, 15),
      C(96, S::Sub5, 240, 15), C(97, S::Sub6, 240, 15), C(27, S::Extra, 140, 10), C(134, S::Zoom, 140, 10)}},
    {53, 5, "Muffler", "Dissipative Mufflers - ", 4,
     {Shown(53, S::Calculator, 90, 8), C(49, S::Sub2, 100, 80), C(35, S::Sub3, 100, 80)}},
    {54, 5, "Flownoise", "Pressure Drop & Flow Noise - ", 6,
     {Shown(34, S::Calculator, 90, 8), P(29, S::Sub2, 110, 390), P(33, S::Sub3, 110, 390), P(31, S::Sub4, 150, 10)}},
    {55, 5, "Exhaust_stack", "Exhaust Stack - ", 7, {Shown(121, S::Calculator, 90, 8)}},
    {56, 5, "Plenum_module", "Plenum - ", 10, {Shown(71, S::Calculator, 90, 8), C(135, S::Sub1, 200, 20)}},
    {57, 5, "Breaknoise", "Break-in/out Noise - ", 5, {Shown(15, S::Calculator, 90, 8)}},
    {58, 5, "Duct_mode", "Duct Modal Prop. - ", 11, {Shown(23, S::Calculator, 90, 8)}},
    {59, 5, "Transfermat", "4 Pole - ", 2,
     {Shown(7, S::Calculator, 90, 8), C(19, S::Sub2, 100, 50), C(6, S::Sub3, 95, 4), C(5, S::Sub4, 95, 35)}},
    {61, 6, "Vib_isolator", "Single Isolator System - ", 6, {Shown(128, S::Calculator, 90, 8)}},
    {62, 6, "Vib_4isolator", "4-isolator System - ", 2,
     {Shown(126, S::Calculator, 90, 8), {124, S::Dialog, -1, -1, false, false, false}}},
    {63, 6, "Vib_flexible_support", "Flexible Support - ", 5, {Shown(130, S::Calculator, 90, 8)}},
    {64, 6, "Vibration_absorber", "Vibration Absorber - ", 3, {Shown(127, S::Calculator, 90, 8)}},
    {65, 6, "Vib_2isolator", "Two-stage Isolation System - ", 8, {Shown(125, S::Calculator, 90, 8)}},
    {66, 6, "Vib_move", "Move Machine - ", 4, {Shown(129, S::Calculator, 90, 8)}},
    // Calculator 71 lays its panel out itself (extras of newpanel).
    {71, 7, "Power_estimation", "Sound Power and SPL Estimation - ", 3,
     {{28, S::Calculator, -1, -1, false, false, false}, P(52, S::Material, 140, 10)}},
    {72, 7, "Road_noise_cortn", "Road Traffic Noise CORTN - ", 5, {Shown(107, S::Calculator, 90, 8)}},
    {73, 7, "Road_noise_FHWA", "Road Traffic Noise FHWA - ", 6, {Shown(108, S::Calculator, 90, 8)}},
    {74, 7, "Rail_noise_UK", "Rail Traffic Noise UK - ", 7, {Shown(103, S::Calculator, 90, 8)}},
    {75, 7, "Road_noise_cnossos", "Road Traffic Noise CNOSSOS - ", 4, {Shown(106, S::Calculator, 90, 8)}},
    {22, 8, "Propagation", "QEX (6th ver) Model - ", 6,
     {P(87, S::Extra), P(12, S::Barrier, 95, 240), P(82, S::Sub1, 20, 8), P(85, S::Sub2, 105, 8),
      P(86, S::Sub3, 105, 8), P(81, S::Sub4, 105, 8), P(83, S::Sub5, 105, 8), P(45, S::Sub6, 100, 8),
      Shown(89, S::Calculator, 90, 8), P(13, S::TextOutput, 106, 10)}},
    {81, 8, "Concawe", "Concawe Model - ", 5,
     {P(12, S::Barrier, 95, 240), Shown(18, S::Calculator, 90, 8), P(13, S::TextOutput, 106, 10)}},
    {83, 8, "Iso9613", "ISO9613 Model - ", 4,
     {P(12, S::Barrier, 95, 240), P(84, S::Sub1, 20, 8), P(88, S::Sub2, 20, 8), P(46, S::Sub3, 100, 8),
      Shown(8, S::Calculator, 90, 8), P(13, S::TextOutput, 106, 10)}},
    {84, 8, "Nmpb2008", "Harmonoise Model - ", 3, {Shown(36, S::Calculator, 90, 8)}},
    {85, 8, "Harmonoise", "Harmonoise Model - ", 2, {Shown(36, S::Calculator, 90, 8)}},
    // The SEA page panels are all loaded before the input page is shown.
    {96, 9, nullptr, "SEA input data - ", 4,
     {P(116, S::Calculator, 90, 8), P(52, S::Material, 140, 10), P(117, S::Barrier, 130, 8),
      P(118, S::Detail, 90, 8), P(119, S::Result, 90, 8)}},
};
}  // namespace

// The table is built during start-up, and the order between source files is not fixed by the
// language, so a global initialiser in another file must not rely on it being filled.
const std::vector<CatalogueRow>& catalogue() { return kCatalogue; }

// Returns a pointer into the table, valid for the whole run, or nullptr for an unknown number: 96
// finds the last row, 19 finds none. Callers have to test the result.
const CatalogueRow* catalogue_row(int calculator) {
    // The reference matters: with a copy, the address returned would be that of a loop variable
    // that no longer exists.
    for (auto& r : kCatalogue)
        if (r.calculator == calculator) return &r;
    return nullptr;
}

// Works like catalogue_row for parts 1 to 9; 0 or 10 gives nullptr.
const PartRow* part_row(int part) {
    for (auto& r : kParts)
        if (r.part == part) return &r;
    return nullptr;
}

// Returns the global variable itself, not its value, so a caller can store a newly loaded handle
// through it as well as read the present one. Such a store is seen at once by all code that uses
// the global, as the junction page does with detail_panel.
int& slot_handle(Slot s) {
    // There is no default case, which lets a compiler that checks enum switches warn when a new
    // Slot has no case here.
    switch (s) {
    case S::Calculator: return calculator_panel;
    case S::Result: return result_panel;
    case S::Detail: return detail_panel;
    case S::Dialog: return dialog_panel;
    case S::Extra: return extra_panel;
    // The slot name does not fix the content: calculator 5 has its main input panel here and no
    // Calculator entry, while calculator 96 loads resource 117 into it.
    case S::Barrier: return barrier_panel;
    case S::TextOutput: return text_output_panel;
    case S::Zoom: return zoom_panel;
    case S::Material: return material_panel;
    case S::Sub1: return sub_panel_1;
    case S::Sub2: return sub_panel_2;
    // Other code relies on the slot chosen in a row. For calculator 53, Transfer_const_data writes
    // the temperature to control 4 of sub_panel_3, so resource 35 has to stay in Sub3.
    case S::Sub3: return sub_panel_3;
    case S::Sub4: return sub_panel_4;
    case S::Sub5: return sub_panel_5;
    case S::Sub6: return sub_panel_6;
    }
    // Reached only by a value without a case. A new Slot left out above would end up here and
    // share the calculator panel's handle, so storing to it would overwrite that handle.
    return calculator_panel;
}
