// Calculator 8, "IIC & STC - ": a floor's impact test rated by IIC and by Ln,w and
// L'nT,w with CI, and a partition's airborne test rated by STC and Rw with C and Ctr, in
// one-third octaves and in octaves, all on panel 39.
#include "app/partitions/iic.h"

#include "app/partitions/core/impact_core.h"
#include "app/partitions/panel_values.h"
#include "app/partitions/partitions.h"
#include "app/shell/core/bands.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>
#include <string>
#include <vector>

using namespace impact_core;
using namespace panel_values;

namespace iic_controls {

namespace {
// One-third octaves 50 Hz to 5 kHz.
constexpr int kLpT[21] = {2, 3, 4, 5, 142, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6};
// Controls run in rising frequency like the other arrays of this set, so one index i names the
// same band in all of them: i = 4 is 125 Hz, held here by control 79 and in kLiT by control 165.
constexpr int kAlphaT[21] = {24, 26, 28, 30, 79, 53, 50, 47, 45, 44, 43, 42, 41, 40, 39, 38, 37, 36, 35, 34, 32};
constexpr int kT60T[21] = {46, 49, 52, 55, 78, 77, 76, 75, 74, 73, 72, 71, 70, 69, 68, 67, 66, 65, 64, 63, 60};
constexpr int kLiT[21] = {143, 144, 145, 146, 165, 164, 162, 161, 159, 158, 157,
                          156, 155, 154, 153, 152, 151, 150, 149, 148, 147};
constexpr int kNrT[21] = {185, 187, 189, 191, 215, 213, 210, 209, 206, 205, 204,
                          203, 202, 201, 200, 199, 198, 197, 196, 195, 193};
constexpr int kTlT[21] = {208, 211, 214, 217, 238, 237, 236, 235, 234, 233, 232,
                          231, 230, 229, 228, 227, 226, 225, 224, 223, 220};
constexpr int kLnT_[21] = {119, 118, 117, 116, 141, 113, 112, 111, 110, 109, 108,
                           107, 106, 105, 104, 103, 102, 101, 100, 115, 114};
constexpr int kLntT[21] = {123, 122, 121, 120, 140, 139, 138, 137, 136, 135, 134,
                           133, 132, 131, 130, 129, 128, 127, 126, 124, 125};
// Octaves 63 Hz to 4 kHz.
constexpr int kLpO[7] = {160, 170, 169, 168, 167, 166, 163};
constexpr int kAlphaO[7] = {22, 33, 31, 29, 27, 25, 23};
constexpr int kT60O[7] = {48, 62, 61, 59, 56, 54, 51};
constexpr int kLiO[7] = {171, 177, 176, 175, 174, 173, 172};
constexpr int kNrO[7] = {179, 194, 192, 190, 188, 186, 183};
constexpr int kTlO[7] = {207, 222, 221, 219, 218, 216, 212};
constexpr int kLnO[7] = {91, 99, 90, 89, 88, 87, 86};
constexpr int kLntO[7] = {97, 98, 95, 94, 93, 92, 96};
} // namespace

// The initialisers are positional and must follow the member order of Columns: lp, alpha, t60, li,
// nr, tl, ln, lnt. All members have the same pointer type, so two swapped names would still
// compile and would send one quantity to the controls of another.
const Columns third = {kLpT, kAlphaT, kT60T, kLiT, kNrT, kTlT, kLnT_, kLntT};
const Columns octave = {kLpO, kAlphaO, kT60O, kLiO, kNrO, kTlO, kLnO, kLntO};

} // namespace iic_controls

using namespace iic_controls;

namespace {

// Panel 39: the room, the switches, the rings and the results.
enum {
    DIM_A = 85, DIM_B = 81, DIM_C = 80, SURFACE = 84, VOLUME = 82, PARTITION = 83,
    FROM_DIMENSIONS = 343, FROM_T60 = 344, DIRECT = 262,
    CI_THIRD = 372, CI_OCT = 371, RANGE_THIRD = 373, RANGE_OCT = 370,
    IIC = 184, LNW_T = 182, CI_LNW_T = 244, LNTW_T = 181, CI_LNTW_T = 241,
    LNW_O = 178, CI_LNW_O = 243, LNTW_O = 180, CI_LNTW_O = 242,
    STC = 239, RW_T = 240, C_T = 245, CTR_T = 246, RW_O = 249, C_O = 248, CTR_O = 247,
    LN_HEAD = 335, LNT_HEAD = 334, TL_HEAD = 304,
};

// One band set's inputs as the panel holds them.
struct Bands {
    // Points at one of the two constant column sets, which outlive any run, so copies of this
    // struct stay valid.
    const Columns *col;
    int n, first; // bands, index of the first in res_third / res_oct
    bool is_third;
    // These hold n values counted from 0, while the shared curves are counted from `first`; the
    // offset is added only where a curve or a centre frequency is looked up.
    std::vector<double> lp, alpha, t60, li;
};

// Takes a snapshot of the typed values before anything is written to the panel. Later steps use
// the snapshot, so the alpha that sabine() replaces must be changed here as well as on the panel.
Bands read_bands(const Columns &col, bool is_third) {
    Bands b;
    b.col = &col;
    b.n = is_third ? kThirdBands : kOctaveBands;
    b.first = is_third ? kFirstThird : kFirstOctave;
    b.is_third = is_third;
    int p = calculator_panel;
    for (int i = 0; i < b.n; ++i) {
        b.lp.push_back(real(p, col.lp[i]));
        b.alpha.push_back(real(p, col.alpha[i]));
        b.t60.push_back(real(p, col.t60[i]));
        b.li.push_back(real(p, col.li[i]));
    }
    return b;
}

// An octave takes the centre of the middle one of its three one-third octaves. For the 125 Hz
// octave i is 1, so the index is 3 * (1 + 1) + 1 = 7, the same entry that one-third-octave band i
// = 4 reaches as 3 + 4.
double centre(const Bands &b, int i) {
    return b.is_third ? third_centre[b.first + i] : third_centre[3 * (b.first + i) + 1];
}

std::string where(const Bands &b, int i) {
    char text[64];
    std::snprintf(text, sizeof text, " at %g Hz (%s)", centre(b, i),
                  b.is_third ? "one-third octave" : "octave");
    return text;
}

// S and V come from the three dimensions when from_dimensions is set, otherwise from their own
// controls. With `direct` the result columns are typed and only the ratings are computed from
// them.
struct Room {
    double S, V, Sw;
    bool direct, from_t60, from_dimensions;
};

// The reason the run cannot go on, or "". Values that direct entry leaves unused are not
// checked.
std::string refusal(const Room &r, const double dims[3], Bands *const (&sets)[2]) {
    if (r.direct)
        return "";
    // The dimensions are tested by themselves because the surface test would not catch a zero: 4 x
    // 0 x 3 m still gives S = 2 * (0 + 0 + 12) = 24. The tests are written as !(x > 0) so that a
    // NaN is refused too.
    static const char *const kDims[3] = {"The room length", "The room width", "The room height"};
    if (r.from_dimensions)
        for (int k = 0; k < 3; ++k)
            if (!(dims[k] > 0))
                return std::string(kDims[k]) + " must be greater than 0 m.";
    if (!(r.S > 0))
        return "The room surface S must be greater than 0 m^2.";
    // Among the computed quantities the volume enters only the absorption from T60, so it may be
    // zero when the coefficients are typed.
    if (r.from_t60 && !(r.V > 0))
        return "The room volume V must be greater than 0 m^3.";
    if (!(r.Sw > 0))
        return "The partition area Sw must be greater than 0 m^2.";
    for (Bands *b : sets)
        for (int i = 0; i < b->n; ++i) {
            // Needed even when the coefficients are typed, because impact() uses T60 for the LnT
            // column.
            if (!(b->t60[i] > 0))
                return "The reverberation time" + where(*b, i) + " must be greater than 0 s.";
            // The same expression as in sabine(), so the value tested here is the one that run
            // will store.
            double a = r.from_t60 ? sabine_alpha(r.V, b->t60[i], r.S, ambient.c_air) : b->alpha[i];
            if (!(a > 0 && a < 1))
                return std::string("The absorption coefficient") + (r.from_t60 ? " from T60" : "") +
                       where(*b, i) + " must lie between 0 and 1 (exclusive).";
        }
    return "";
}

// Absorption from the reverberation time, written back over the typed values; with direct
// entry only where it is defined.
void sabine(const Room &r, Bands &b) {
    if (!r.from_t60)
        return;
    for (int i = 0; i < b.n; ++i) {
        // Matters only with direct entry, where refusal() returns before testing S and T60. A band
        // skipped here keeps its typed coefficient.
        if (!(b.t60[i] > 0 && r.S > 0))
            continue;
        b.alpha[i] = sabine_alpha(r.V, b.t60[i], r.S, ambient.c_air);
        // The panel gets a float, while impact() and airborne() go on with the double kept in
        // b.alpha.
        ui::set_value(calculator_panel, b.col->alpha[i], static_cast<float>(b.alpha[i]));
    }
}

// A result column written (computed) or read (typed); into `curve` from `first` on.
void column(const Bands &b, const int *controls, const std::vector<double> &computed, bool direct,
            float *curve) {
    int p = calculator_panel;
    for (int i = 0; i < b.n; ++i) {
        // `computed` is indexed in direct mode too, although its value is then replaced, so
        // callers must pass n elements in both modes.
        float v = static_cast<float>(computed[i]);
        if (direct)
            v = real(p, controls[i]);
        else
            ui::set_value(p, controls[i], v);
        // Black marks a typed result and blue a computed one; the colour is set on each run
        // because the user may have changed the switch since the last.
        ui::set_attr(p, controls[i], ui::Attr::TextColor, direct ? ui::BLACK : ui::BLUE);
        // One-third octaves fill entries 3 to 23 of the curve and octaves entries 1 to 7. Typed
        // and computed results both land here, so the ratings need not know which mode is on.
        curve[b.first + i] = v;
    }
}

void show(int control, float v) {
    ui::set_value(calculator_panel, control, v);
}

// Ln and LnT go through the same curve one after the other. Ln must be rated and shown before the
// second column() call overwrites it with LnT; moving both column() calls to the top would rate
// LnT twice.
void impact(const Room &r, const Bands &b, bool is_third) {
    std::vector<double> ln(b.n), lnt(b.n);
    // With direct entry both vectors stay at zero, and column() takes the typed values instead.
    if (!r.direct)
        for (int i = 0; i < b.n; ++i) {
            ln[i] = normalised_level(b.lp[i], b.alpha[i], r.S);
            lnt[i] = standardised_level(b.lp[i], b.t60[i]);
        }
    float *curve = is_third ? res_third : res_oct;
    int p = calculator_panel;
    column(b, b.col->ln, ln, r.direct, curve);
    if (is_third) {
        int colour = r.direct ? ui::BLACK : ui::BLUE;
        ui::set_attr(p, LN_HEAD, ui::Attr::TextColor, colour);
        ui::set_attr(p, LNT_HEAD, ui::Attr::TextColor, colour);
        show(IIC, iic_third(res_third));
        Weighted w = weighted_third(res_third, integer(p, CI_THIRD));
        show(LNW_T, w.level);
        show(CI_LNW_T, w.ci);
    } else {
        // The octave set gets a weighted level and CI but no IIC, which is computed from the
        // one-third octaves alone.
        Weighted w = weighted_octave(res_oct, integer(p, CI_OCT));
        show(LNW_O, w.level);
        show(CI_LNW_O, w.ci);
    }
    column(b, b.col->lnt, lnt, r.direct, curve);
    if (is_third) {
        Weighted w = weighted_third(res_third, integer(p, CI_THIRD));
        show(LNTW_T, w.level);
        show(CI_LNTW_T, w.ci);
    } else {
        Weighted w = weighted_octave(res_oct, integer(p, CI_OCT));
        show(LNTW_O, w.level);
        show(CI_LNTW_O, w.ci);
    }
}

// Replaces the LnT values that impact() left in the curve with TL, then rates them. The noise
// reduction is written in both modes, while TL is computed only when it is not typed.
void airborne(const Room &r, const Bands &b, bool is_third) {
    int p = calculator_panel;
    std::vector<double> tl(b.n);
    for (int i = 0; i < b.n; ++i) {
        // Source level minus receiving level: Li = 90 dB and Lp = 50 dB give NR = 40 dB.
        double nr = b.li[i] - b.lp[i];
        ui::set_value(p, b.col->nr[i], static_cast<float>(nr));
        // With direct entry the absorption and the areas have not been checked, so they are kept
        // out of the formula.
        if (!r.direct)
            tl[i] = airborne_tl(nr, b.alpha[i], r.S, r.Sw);
    }
    float *curve = is_third ? res_third : res_oct;
    column(b, b.col->tl, tl, r.direct, curve);
    if (is_third) {
        ui::set_attr(p, TL_HEAD, ui::Attr::TextColor, r.direct ? ui::BLACK : ui::BLUE);
        // The rating functions are not handed a curve, so column() has to fill it first. They
        // leave their results in the cur_ variables, which the octave pass sets again; the
        // one-third-octave results must therefore be shown before that pass.
        stc_calculation();
        show(STC, cur_stc);
        stc_rw_calculation(integer(p, RANGE_THIRD));
        show(RW_T, cur_rw);
        show(C_T, cur_c);
        show(CTR_T, cur_ctr);
    } else {
        stc_rw_oct_calculation(integer(p, RANGE_OCT));
        show(RW_O, cur_rw);
        show(C_O, cur_c);
        show(CTR_O, cur_ctr);
    }
}

// Acts on a commit only, so other events on the control do not start a run.
int IIC_comp(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        IIC_calculator();
    return 0;
}

} // namespace

// Reads everything, checks it, and only then writes. sabine() must come before impact() and
// airborne(), which both take their absorption from b.alpha.
void IIC_calculator() {
    int p = calculator_panel;
    Room r;
    r.direct = integer(p, DIRECT) == 1;
    r.from_t60 = integer(p, FROM_T60) == 1;
    r.from_dimensions = integer(p, FROM_DIMENSIONS) == 1;
    const double dims[3] = {real(p, DIM_A), real(p, DIM_B), real(p, DIM_C)};
    r.S = real(p, SURFACE);
    r.V = real(p, VOLUME);
    if (r.from_dimensions) {
        // Total area of floor, ceiling and four walls: a room of 5 x 4 x 3 m gives S = 2 * (20 +
        // 12 + 15) = 94 m^2 and V = 60 m^3. These replace the typed S and V.
        r.S = 2.0 * (dims[0] * dims[1] + dims[1] * dims[2] + dims[2] * dims[0]);
        r.V = dims[0] * dims[1] * dims[2];
    }
    r.Sw = real(p, PARTITION);
    Bands thirds = read_bands(iic_controls::third, true), octaves = read_bands(iic_controls::octave, false);
    Bands *sets[2] = {&thirds, &octaves};
    if (std::string why = refusal(r, dims, sets); !why.empty()) {
        refuse_input(why);
        return;
    }
    // Shown after the check, so a refused run leaves the earlier surface and volume on the panel.
    if (r.from_dimensions) {
        show(SURFACE, static_cast<float>(r.S));
        show(VOLUME, static_cast<float>(r.V));
    }
    sabine(r, thirds);
    sabine(r, octaves);
    impact(r, thirds, true);
    impact(r, octaves, false);
    // Running the airborne part last means that res_third and res_oct hold TL when the run ends,
    // not Ln or LnT.
    airborne(r, thirds, true);
    airborne(r, octaves, false);
}

void register_partitions_iic() {
    ui::register_ctrl_callback("IIC_comp", &IIC_comp);
    ui::register_ctrl_callback("Help_m4_STC_Rw1", &no_action);
    ui::register_ctrl_callback("Help_m4_STC_IIC", &no_action);
    // The hook lets the shell start the same run as the IIC_comp control without naming this
    // calculator's function.
    shell_hooks.IIC_calculator = &IIC_calculator;
}
