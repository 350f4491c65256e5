// Page 3 of calculator 96 (panel 117): nine beam cross-sections computed by `torsion`.
#include "app/sea/sea.h"

#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cstring>

using namespace sea_core;

float beam_section_input[9][4] = {};
float beam_section_output[9][5] = {};

namespace {

// The four dimensions of each section, and its five results in reading order.
constexpr int kInputControls[kSections][4] = {{91, 56, 57, 58}, {90, 61, 60, 59}, {89, 88, 87, 86},
                                              {85, 84, 83, 82}, {81, 80, 79, 78}, {77, 76, 75, 74},
                                              {73, 72, 71, 70}, {69, 68, 67, 66}, {65, 64, 63, 62}};
constexpr int kResultControls[45] = {55, 54, 53, 52, 51, 50, 14, 13, 12, 11, 49, 48, 47, 46, 45,
                                     44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30,
                                     29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15};

// Results that no good run stands behind are dimmed.
void dim_results(bool dim) {
    for (int c : kResultControls) ui::set_attr(barrier_panel, c, ui::Attr::Dimmed, dim ? 1 : 0);
}

}  // namespace

void display_SEA_page3_input() {
    for (int k = 0; k < kSections; ++k)
        for (int i = 0; i < 4; ++i) ui::set_value(barrier_panel, kInputControls[k][i], beam_section_input[k][i]);
}

void display_SEA_page3_output() {
    for (int k = 0; k < kSections; ++k)
        for (int i = 0; i < 5; ++i) ui::set_value(barrier_panel, kResultControls[5 * k + i], beam_section_output[k][i]);
}

void read_SEA_page3_input() {
    for (int k = 0; k < kSections; ++k)
        for (int i = 0; i < 4; ++i) beam_section_input[k][i] = sea_io::real(barrier_panel, kInputControls[k][i]);
}

void torsion_constnt_cal() {
    read_SEA_page3_input();
    // A section no beam can have is refused by name before the program is asked: the
    // results of the last run stay, dimmed, as they no longer belong to the inputs shown.
    if (std::string why = beam_section_refusal(beam_section_input); !why.empty()) {
        ui::unreasonable_input(why);
        dim_results(true);
        return;
    }
    if (!sea_io::write_exchange_file(kTorsionInput, write_torsion_input(beam_section_input))) {
        dim_results(true);
        return;
    }
    // A run that fails must not leave the results of an earlier one to be read.
    sea_io::remove_exchange_file(kTorsionOutput);
    std::string why = sea_io::run_program("torsion");
    float out[kSections][5];
    if (why.empty()) {
        std::string text, err;
        if (!sea_io::read_exchange_file(kTorsionOutput, text))
            why = std::string("wrote no \"") + kTorsionOutput + "\"";
        else if (!read_torsion_output(text, out, err))
            why = std::string("wrote an incomplete \"") + kTorsionOutput + "\" (" + err + ")";
    }
    if (!why.empty()) {
        ui::message_popup("Error", "The beam sections were not calculated: torsion " + why + ".");
        dim_results(true);
        return;
    }
    std::memcpy(beam_section_output, out, sizeof out);
    display_SEA_page3_output();
    dim_results(false);
}

// The beam sections as the calculator opens.
void sea_page3_initial_input() {
    std::memcpy(beam_section_input, kInitialSectionInput, sizeof beam_section_input);
    display_SEA_page3_input();
}

void sea_page3_initial_output() {
    std::memcpy(beam_section_output, kInitialSectionOutput, sizeof beam_section_output);
    display_SEA_page3_output();
    dim_results(false);
}

namespace {

int Display_Seapage_3(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) ui::display_panel(barrier_panel);
    return 0;
}

int Torsion_cal(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) torsion_constnt_cal();
    return 0;
}

}  // namespace

void register_sea_page3() {
    ui::register_ctrl_callback("Display_Seapage_3", &Display_Seapage_3);
    ui::register_ctrl_callback("Torsion_cal", &Torsion_cal);
}
