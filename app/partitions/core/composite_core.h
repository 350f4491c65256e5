#pragma once

// Numeric core of the composite-wall calculator (calculator 3): the area-weighted energy
// sum of up to six elements and four extra paths, the crack, slit and suspended-ceiling
// path models, and the three-element calculator.

#include <string>
#include <vector>

namespace composite_core {

// One band set of the composite: element areas and TLs, and the four paths.
struct Path {
    int on = 0;       // exactly 1 is on
    float area = 0;   // m2 (the ceiling and flanking areas are set to the total)
    std::vector<float> tl;
};
struct Composite {
    int count = 1;                   // elements in use, 1 to 6
    float area[6] = {};              // m2
    std::vector<float> element_tl[6]; // per element, one value per band
    Path crack, slit, ceiling, flanking;
};
struct CompositeResult {
    float total_area = 0;      // S: elements plus crack and slit when on
    float ceiling_area = 0;    // S when the path is on
    float flanking_area = 0;
    std::vector<float> tl;     // per band
};
// S must be positive (the caller refuses a zero total).
float total_area(const Composite &c);
CompositeResult composite(const Composite &c);

// ---- path models, one-third-octave bands 25 Hz..10 kHz --------------------------------------
// The empirical crack/slit table for an effective width w (mm), clamped to 0..20 dB.
std::vector<float> empirical_tl(double w_mm);
// Octave values of 27 one-third-octave transmission losses (energy mean of three bands).
std::vector<float> octaves_of(const std::vector<float> &third);

struct Slit {
    double depth_mm = 100, width_mm = 5, length_m = 1;
    int method = 0;    // 0 narrow slit, 1 with end correction, 2 empirical table
    int position = 1;  // 0: position factor n = 0.5, else 1
    int factor = 1;    // m of method 1
};
std::vector<float> slit_tl(const Slit &s, double c);
// The frequency limit shown with the slit and whether it is the upper one.
double slit_valid_frequency(const Slit &s, double c, bool &upper);
// Method 2's effective width, mm (doubled at position 0).
double slit_empirical_width(const Slit &s);

struct Ceiling {
    double pair[4][2] = {{1, 1}, {1, 1}, {1, 1}, {1, 1}}; // the four pairs of dimensions
    double limit = 0; // length setting the lower limit; 0 switches the correction off
};
// TL of the ceiling path from laboratory values at the given band centres.
std::vector<float> ceiling_tl(const Ceiling &k, const std::vector<float> &lab,
                              const float *centres, int n, double c);

// The message refusing a path model's inputs, or "".
std::string crack_refusal(double width_mm);
std::string slit_refusal(const Slit &s);
std::string ceiling_refusal(const Ceiling &k);

// ---- three elements ------------------------------------------------------------------------------
struct Three {
    float area[3] = {};
    float tl[3] = {};
};
// Total area and composite TL; false when the total area is not positive.
bool three_forward(const Three &t, float &total, float &tl);
// The area of element j that makes `total`; false when it would be negative.
bool three_solve_area(const Three &t, int j, float total, float &area);
// The TL of element j that makes the composite `tl` over `total`; false when no finite
// TL does (the other elements already pass more, or element j has no area).
bool three_solve_tl(const Three &t, int j, float total, float composite_tl, float &tl);

} // namespace composite_core
