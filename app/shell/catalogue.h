// The calculator catalogue and the part table: which panels each calculator loads,
// where, in which slot, and which toolbar tab it marks.
#pragma once

#include <vector>

enum class Slot {
    Calculator, Result, Detail, Dialog, Extra, Barrier, TextOutput, Zoom, Material,
    Sub1, Sub2, Sub3, Sub4, Sub5, Sub6
};

struct PanelLoad {
    int resource;
    Slot slot;
    int top = -1, left = -1;     // -1: the resource's own position
    bool shown = false;
    bool in_calculator = false;  // child of calculator_panel instead of main_panel
    bool scaled = true;
};

struct CatalogueRow {
    int calculator;
    int part;
    const char* tab_callback;  // nullptr: opened from the part menu only
    const char* title;
    int tab;
    std::vector<PanelLoad> panels;
};

struct PartRow {
    int part;
    const char* menu_callback;
    int first_calculator;
    int menu_item;
    int toolbar;
    const char* text;
    std::vector<int> tabs;
};

const std::vector<CatalogueRow>& catalogue();
const CatalogueRow* catalogue_row(int calculator);
const PartRow* part_row(int part);
int& slot_handle(Slot s);
