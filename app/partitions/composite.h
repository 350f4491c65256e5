#pragma once

// Calculator 3, the composite wall: up to six elements and four extra paths in octave
// (panel 17) and one-third-octave bands (panel 16), and the three-element panel (25).

#include <vector>

// Runs both band sets; returns the band mode of control 203 (0: octave results), or -1
// when the inputs were refused (nothing written).
int composite_tl();
void composite_left_right(int);
// Takes the values of both band sets as they stand as the ones the user had typed: the
// next calculation makes the results panel follow a band set only when it is typed in
// after this (project opened, band set chosen).
void composite_entry_taken();

int savefile_comp();
int openfile_comp();
void save_to_text_COMPOSITE();
void load_from_text_COMPOSITE();
void save2_to_text_COMPOSITE();
void load2_from_text_COMPOSITE();

// Control numbers of the two band panels (shared by the model and its files).
namespace composite_controls {
extern const std::vector<int> element_oct[6], element_third[6];
extern const int area_oct[6], area_third[6];
extern const std::vector<int> crack_oct, crack_third, slit_oct, slit_third, ceiling_oct, ceiling_third,
    flanking_oct, flanking_third, lab_oct, lab_third, result_oct, result_third;
} // namespace composite_controls
