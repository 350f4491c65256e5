// Calculator 26, "Rayleigh Integral - ": the power of up to ten vibrating elements, each
// a compact source in a baffle, in third octaves 25 Hz to 2.5 kHz and octaves 31.5 Hz to 2 kHz.
#include "app/equipment/core/overall.h"
#include "app/shell/core/bands.h"
#include "app/shell/model_limit.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/sources/core/soundpower_core.h"
#include "app/sources/rayleigh_panel.h"
#include "app/sources/soundpower.h"
#include "app/sources/sources_panel.h"
#include "app/shell/core/input_check.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cmath>
#include <string>

using namespace rayleigh_panel;
using sources_panel::integer;
using sources_panel::real;
using sources_panel::show;

// Octave levels by element and band, written by rayleigh_integral and read by the text report.
// Elements left out of the totals have their rows filled as well.
float element_oct_lw[10][7] = {};
float total_oct_lw[7] = {};

namespace {

// Bands 0 to 14 are on the main panel and 15 to 20 on the extension. For element 0, band 3 is
// control 268 on the main panel and band 15 is control 62 on the extension.
float third_velocity_value(int e, int b) {
    return real(on_extension(b) ? sub_panel_2 : calculator_panel, third_velocity(e, b));
}

double element_level(double f, double v, double s) {
    return power::power_level(power::compact_element_power(f, v, s, ambient.rho_air, ambient.c_air));
}

// A band level above the compact limit of its element (for a total, the smallest limit of
// the included elements) is shown grey, as the panel's note says: the compact-source model
// does not hold there.
void mark_band(int panel, int control, double centre, double limit) {
    // The comparison is strict, so a centre equal to the limit counts as inside. The helper is
    // called in both cases, which lets it see a band that has come back within its limit.
    mark_beyond_limit(panel, control, centre > limit);
}

} // namespace

// Sums seven octave levels into an unweighted and an A-weighted total. The weights are added band
// by band before summing, so levels[0] must be the first band of a_weight_oct. Seven equal levels
// of 80 dB give an unweighted total of 88.5 dB.
void splest_overall_rayleigh(const float *levels, float &lin, float &a) {
    double l[7], w[7];
    for (int o = 0; o < 7; ++o) {
        l[o] = levels[o];
        w[o] = levels[o] + a_weight_oct[o];
    }
    lin = static_cast<float>(power::level_sum(l, 7));
    a = static_cast<float>(power::level_sum(w, 7));
}

namespace {

// The first value that no element can have, or "": an element needs an area and a size,
// and an RMS velocity is 0 or more. Elements left out of the totals are checked too: their
// frequency limits and levels are shown all the same.
std::string rayleigh_refusal() {
    int p = calculator_panel;
    bool thirds = integer(p, BAND_MODE) != 0;
    for (int e = 0; e < 10; ++e) {
        std::string element = "element " + std::to_string(e + 1);
        std::string why = input_check::first_refusal(
            {input_check::positive(real(p, area(e)), "The area of " + element, " m2"),
             input_check::positive(real(p, max_size(e)), "The largest dimension of " + element, " m")});
        if (!why.empty())
            return why;
        // Only the velocities of the chosen band mode are checked: 21 thirds or 7 octaves for each
        // element.
        for (int b = 0; b < (thirds ? 21 : 7); ++b) {
            int panel = thirds && on_extension(b) ? sub_panel_2 : p;
            if (!ui::panel_exists(panel))
                continue;
            double v = real(panel, thirds ? third_velocity(e, b) : OCT_VELOCITY[e][b]);
            // Written as a negated test so that a NaN is refused too; v < 0 would let it through.
            if (!(v >= 0))
                return "The RMS velocity of " + element + " at " +
                       input_check::number(thirds ? third_centre[b] : oct_centre[b]) + " Hz must be 0 m/s or more.";
        }
    }
    return "";
}

} // namespace

// Turns the panel's areas, sizes and velocities into limits, third-octave levels, octave levels
// and overall levels, in that order because each stage uses earlier ones. A refusal returns before
// any level or control is changed.
void rayleigh_integral() {
    if (std::string why = rayleigh_refusal(); !why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    int p = calculator_panel, x = sub_panel_2;
    double s[10], lim[10];
    bool included[10];
    // With no element included this start value remains: it is shown as the lowest limit, and no
    // total is marked.
    double smallest = 1e10;
    for (int e = 0; e < 10; ++e) {
        s[e] = real(p, area(e));
        included[e] = integer(p, INCLUDE[e]) == 1;
        // The frequency at which the largest dimension is a quarter wavelength. With c = 343 and a
        // size of 0.5 m it is 171.5 Hz, so the 160 Hz band is within the limit and 200 Hz beyond
        // it. The refusal check has already excluded a size of 0.
        lim[e] = ambient.c_air / (4.0 * real(p, max_size(e)));
        show(p, limit(e), lim[e]);
        if (included[e] && lim[e] < smallest)
            smallest = lim[e];
    }
    show(p, MIN_LIMIT, smallest);

    double third[10][21];
    // Excluded elements are worked out as well, since the selected element may be one of them.
    for (int e = 0; e < 10; ++e)
        for (int b = 0; b < 21; ++b)
            third[e][b] = element_level(third_centre[b], third_velocity_value(e, b), s[e]);

    int sel = integer(p, ELEMENT_SELECT);
    // Keeps sel usable as an index into third and lim.
    if (sel < 0 || sel > 9)
        sel = 0;
    if (x > 0)
        ui::set_value(x, SHOWN_ELEMENT, sel + 1);
    for (int b = 0; b < 21; ++b) {
        int panel = on_extension(b) ? x : p;
        // Without an extension panel, bands 15 to 20 are not shown, but their levels still count
        // in the octaves when thirds are in use.
        if (panel <= 0)
            continue;
        double t[10];
        int n = 0;
        // Packs the included levels to the front of t, because level_sum takes a contiguous run.
        // With none included the total is minus infinity, the level of zero power.
        for (int e = 0; e < 10; ++e)
            if (included[e])
                t[n++] = third[e][b];
        show(panel, shown_level(b), third[sel][b]);
        show(panel, total_level(b), n ? power::level_sum(t, n) : -INFINITY);
        mark_band(panel, shown_level(b), third_centre[b], lim[sel]);
        mark_band(panel, total_level(b), third_centre[b], smallest);
    }

    bool thirds = integer(p, BAND_MODE) != 0;
    for (int e = 0; e < 10; ++e)
        for (int o = 0; o < 7; ++o) {
            // Octave o is the energy sum of thirds 3o to 3o + 2: o = 0 takes 25, 31.5 and 40 Hz,
            // and o = 6 ends at band 20, 2.5 kHz. In octave mode the level comes straight from the
            // octave velocity.
            double l = thirds ? power::level_sum(&third[e][3 * o], 3)
                              : element_level(oct_centre[o], real(p, OCT_VELOCITY[e][o]), s[e]);
            element_oct_lw[e][o] = static_cast<float>(l);
        }
    for (int o = 0; o < 7; ++o) {
        double t[10];
        int n = 0;
        for (int e = 0; e < 10; ++e)
            if (included[e])
                t[n++] = element_oct_lw[e][o];
        total_oct_lw[o] = static_cast<float>(n ? power::level_sum(t, n) : -INFINITY);
    }
    float lin = 0, a = 0;
    splest_overall_rayleigh(total_oct_lw, lin, a);
    overall_lin = lin;
    overall_a = a;
    show(p, OVERALL_LIN, lin);
    show(p, OVERALL_A, a);
    for (int o = 0; o < 7; ++o) {
        show(p, TOTAL_OCT[o], total_oct_lw[o]);
        // A total is held to the smallest limit among the included elements, each element's own
        // level to its own limit.
        mark_band(p, TOTAL_OCT[o], oct_centre[o], smallest);
        for (int e = 0; e < 10; ++e) {
            show(p, OCT_LEVEL[e][o], element_oct_lw[e][o]);
            mark_band(p, OCT_LEVEL[e][o], oct_centre[o], lim[e]);
        }
    }
}

namespace {

int Rayleigh_integral(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        rayleigh_integral();
    return 0;
}

int Extended_Rayleigh(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT && sub_panel_2 > 0)
        ui::display_panel(sub_panel_2);
    return 0;
}

int Output_rayleigh_from_QEX(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        output_rayleigh_from_qex();
    return 0;
}

} // namespace

void register_rayleigh_files();

void register_rayleigh() {
    ui::register_ctrl_callback("Rayleigh_integral", Rayleigh_integral);
    ui::register_ctrl_callback("Extended_Rayleigh", Extended_Rayleigh);
    ui::register_ctrl_callback("Output_rayleigh_from_QEX", Output_rayleigh_from_QEX);
    // The run function is attached only if calculator 26 has an entry; the callbacks are
    // registered either way.
    if (CalculatorEntry *e = calculator_entry(26))
        e->run = rayleigh_integral;
    register_rayleigh_files();
}
