// Calculator 3, "Composite - ": the area-weighted sum of up to six wall elements with a
// crack, a slit, flanking over a suspended ceiling and a typed flanking path, in octaves
// (panel 17) and one-third octaves (panel 16); and the three-element panel (25).
#include "app/partitions/composite.h"

#include "app/partitions/core/composite_core.h"
#include "app/partitions/panel_values.h"
#include "app/partitions/partitions.h"
#include "app/shell/core/bands.h"
#include "app/shell/core/input_check.h"
#include "app/shell/model_limit.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

using namespace composite_core;
using namespace panel_values;

namespace composite_controls {

namespace {

// Control numbers from..to, either way, both included.
std::vector<int> run(int from, int to) {
    std::vector<int> v;
    for (int c = from;; c += from < to ? 1 : -1) {
        v.push_back(c);
        if (c == to)
            break;
    }
    return v;
}

std::vector<int> join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> v;
    for (const auto &p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

} // namespace

const std::vector<int> element_oct[6] = {run(27, 35), run(36, 44), run(45, 53),
                                         join({run(54, 59), run(61, 63)}), run(64, 72),
                                         join({run(95, 102), {113}})};
const std::vector<int> element_third[6] = {
    join({{328}, run(28, 3)}),         join({{327}, run(81, 59), run(57, 55)}),
    join({run(326, 301), {299}}),      run(298, 272),
    run(271, 245),                     join({{244}, run(133, 108)})};
const int area_oct[6] = {16, 15, 14, 13, 12, 11};
const int area_third[6] = {375, 374, 373, 372, 371, 367};
const std::vector<int> crack_oct = run(131, 123);
const std::vector<int> crack_third = join({{243}, run(159, 134)});
const std::vector<int> slit_oct = run(114, 122);
const std::vector<int> slit_third = join({run(242, 218), {216, 215}});
const std::vector<int> ceiling_oct = run(104, 112);
const std::vector<int> ceiling_third = run(214, 188);
const std::vector<int> flanking_oct = join({run(86, 93), {103}});
const std::vector<int> flanking_third = join({{217}, run(107, 82)});
const std::vector<int> lab_oct = run(18, 26);
const std::vector<int> lab_third = join({{300}, run(54, 29)});
const std::vector<int> result_oct = join({{132, 133}, run(145, 151)});
const std::vector<int> result_third = join({run(187, 169), run(167, 160)});

} // namespace composite_controls

using namespace composite_controls;

namespace {

// Panel 17: the path inputs and the single values.
enum {
    CRACK_WIDTH = 94, CRACK_LENGTH = 85, CRACK_DOUBLE = 206,
    SLIT_DEPTH = 73, SLIT_WIDTH = 74, SLIT_LENGTH = 84, SLIT_METHOD = 200, SLIT_POSITION = 201,
    SLIT_FACTOR = 202, SLIT_VALID = 17,
    CEILING_LIMIT = 76, BAND_MODE = 203,
};
constexpr int kCeilingPairs[4][2] = {{83, 75}, {82, 81}, {80, 79}, {78, 77}};

// Where each band set keeps its count, flags, areas and total.
struct BandPanel {
    int count, total;
    int flag[4], area[4]; // crack, slit, ceiling, flanking
    const std::vector<int> *element;
    const int *element_area;
    const std::vector<int> *path_tl[4];
    const std::vector<int> *result;
};
const BandPanel kOctave = {152, 6, {166, 164, 153, 165}, {9, 8, 7, 10}, element_oct, area_oct,
                           {&crack_oct, &slit_oct, &ceiling_oct, &flanking_oct}, &result_oct};
const BandPanel kThird = {168, 2, {403, 402, 399, 401}, {357, 352, 351, 356}, element_third, area_third,
                          {&crack_third, &slit_third, &ceiling_third, &flanking_third}, &result_third};

std::vector<float> reals(int p, const std::vector<int> &controls) {
    std::vector<float> v;
    for (int c : controls)
        v.push_back(real(p, c));
    return v;
}

void write(int p, const std::vector<int> &controls, const std::vector<float> &values) {
    for (std::size_t i = 0; i < controls.size(); ++i)
        ui::set_value(p, controls[i], values[i]);
}

// The element-area controls in use undimmed, the others dimmed.
void dim_by_count(int p, const BandPanel &b, int n) {
    if (n < 1 || n > 6)
        return;
    for (int i = 0; i < 6; ++i)
        dim(p, b.element_area[i], i >= n);
}

Composite read_band_panel(int p, const BandPanel &b) {
    Composite c;
    c.count = std::clamp(integer(p, b.count), 1, 6);
    dim_by_count(p, b, c.count);
    for (int i = 0; i < 6; ++i) {
        c.area[i] = real(p, b.element_area[i]);
        c.element_tl[i] = reals(p, b.element[i]);
    }
    Path *paths[4] = {&c.crack, &c.slit, &c.ceiling, &c.flanking};
    for (int k = 0; k < 4; ++k) {
        paths[k]->on = integer(p, b.flag[k]);
        paths[k]->area = real(p, b.area[k]);
        paths[k]->tl = reals(p, *b.path_tl[k]);
    }
    return c;
}

// The first area or TL that no wall can have. A TL below 0 dB would let more sound
// through than falls on the element.
std::string area_refusal(const Composite &c, bool octaves) {
    using input_check::number;
    for (int i = 0; i < c.count; ++i)
        if (!(c.area[i] > 0))
            return "The area of element " + std::to_string(i + 1) + " must be greater than 0 m^2.";
    if (c.crack.on == 1 && !(c.crack.area > 0))
        return "The area of the crack (width times length) must be greater than 0 m^2.";
    if (c.slit.on == 1 && !(c.slit.area > 0))
        return "The area of the slit (width times length) must be greater than 0 m^2.";
    const float *centre = octaves ? oct_centre : third_centre;
    const char *bands = octaves ? " (octave bands)" : " (one-third-octave bands)";
    for (int i = 0; i < c.count; ++i)
        for (std::size_t b = 0; b < c.element_tl[i].size(); ++b)
            if (!(c.element_tl[i][b] >= 0))
                return "The TL of element " + std::to_string(i + 1) + " at " + number(centre[b]) + " Hz" + bands +
                       " must be 0 dB or more.";
    if (c.flanking.on == 1)
        for (std::size_t b = 0; b < c.flanking.tl.size(); ++b)
            if (!(c.flanking.tl[b] >= 0))
                return "The flanking TL at " + number(centre[b]) + " Hz" + bands + " must be 0 dB or more.";
    if (!(total_area(c) > 0))
        return "The total area (the elements in use, with the crack and the slit when they are "
               "on) must be greater than 0 m^2.";
    return "";
}

void write_band_panel(int p, const BandPanel &b, const Composite &c, const CompositeResult &r) {
    const Path *paths[4] = {&c.crack, &c.slit, &c.ceiling, &c.flanking};
    for (int k = 0; k < 4; ++k)
        dim(p, b.area[k], paths[k]->on != 1);
    if (c.ceiling.on == 1)
        ui::set_value(p, b.area[2], r.ceiling_area);
    if (c.flanking.on == 1)
        ui::set_value(p, b.area[3], r.flanking_area);
    ui::set_value(p, b.total, r.total_area);
    write(p, *b.result, r.tl);
}

Slit slit_inputs() {
    int p = calculator_panel;
    Slit s;
    s.depth_mm = real(p, SLIT_DEPTH);
    s.width_mm = real(p, SLIT_WIDTH);
    s.length_m = real(p, SLIT_LENGTH);
    s.method = integer(p, SLIT_METHOD);
    s.position = integer(p, SLIT_POSITION);
    s.factor = integer(p, SLIT_FACTOR);
    return s;
}

Ceiling ceiling_inputs() {
    Ceiling k;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j)
            k.pair[i][j] = real(calculator_panel, kCeilingPairs[i][j]);
    k.limit = real(calculator_panel, CEILING_LIMIT);
    return k;
}

double crack_width() {
    int p = calculator_panel;
    double w = real(p, CRACK_WIDTH);
    return integer(p, CRACK_DOUBLE) == 1 ? 2.0 * w : w;
}

// The three path models. Their TLs are shown whether or not their paths are on, so a model
// whose inputs are unusable refuses the whole calculation with the reason.
std::string path_refusal() {
    const std::string why[3] = {crack_refusal(crack_width()), slit_refusal(slit_inputs()),
                                ceiling_refusal(ceiling_inputs())};
    for (int k = 0; k < 3; ++k)
        if (!why[k].empty())
            return why[k];
    return "";
}

// The frequency beyond which the slit model does not hold (above it when `upper`, below it
// otherwise); NaN when the slit was not computed.
struct SlitLimit {
    double f = std::nan("");
    bool upper = true;
};

// Slit TLs beyond the model's valid frequency, and the composite TLs that take them in
// while the slit path is on, are shown grey, as the panel's note says (the graph of a
// model with a limit shades the same bands).
void mark_beyond(int p, const std::vector<int> &controls, const float *centre, bool in_use,
                 const SlitLimit &limit) {
    for (std::size_t b = 0; b < controls.size(); ++b) {
        bool beyond = in_use && (limit.upper ? centre[b] > limit.f : centre[b] < limit.f);
        mark_beyond_limit(p, controls[b], beyond);
    }
}

void mark_slit_validity(const Composite &oct, const Composite &third, const SlitLimit &limit) {
    mark_beyond(calculator_panel, slit_oct, oct_centre, true, limit);
    mark_beyond(extra_panel, slit_third, third_centre, true, limit);
    mark_beyond(calculator_panel, result_oct, oct_centre, oct.slit.on == 1, limit);
    mark_beyond(extra_panel, result_third, third_centre, third.slit.on == 1, limit);
}

// Writes the TLs of the three path models, whose inputs `path_refusal` has accepted; returns
// the slit model's frequency limit.
SlitLimit run_paths() {
    int p17 = calculator_panel, p16 = extra_panel;
    const double c = ambient.c_air;
    {
        std::vector<float> third = empirical_tl(crack_width());
        write(p17, crack_oct, octaves_of(third));
        write(p16, crack_third, third);
    }
    Slit s = slit_inputs();
    SlitLimit limit;
    if (s.method >= 0 && s.method <= 2) {
        limit.f = slit_valid_frequency(s, c, limit.upper);
        ui::set_attr(p17, SLIT_VALID, ui::Attr::Label,
                     std::string(limit.upper ? "Upper valid frequency (Hz)" : "Lower valid frequency (Hz)"));
        ui::set_value(p17, SLIT_VALID, static_cast<float>(limit.f));
        double w = slit_empirical_width(s);
        if (s.method == 2 && (w < 5 || w > 50))
            ui::message_popup("Warning",
                              "The slit is too narrow (<5 mm) or wide (> 50 mm) and result might not be accurate");
        std::vector<float> third = slit_tl(s, c);
        write(p17, slit_oct, octaves_of(third));
        write(p16, slit_third, third);
    }
    Ceiling k = ceiling_inputs();
    write(p17, ceiling_oct, ceiling_tl(k, reals(p17, lab_oct), oct_centre, 9, c));
    write(p16, ceiling_third, ceiling_tl(k, reals(p16, lab_third), third_centre, 27, c));
    return limit;
}

// ---- which band set the results panel rates -------------------------------------------------

// What the user types into a band set: the element TLs, the flanking TLs and the ceiling's
// laboratory values (the crack, slit and ceiling TLs are the models').
std::vector<float> typed_values(int p, const BandPanel &b, const std::vector<int> &lab) {
    std::vector<float> v;
    for (int i = 0; i < 6; ++i)
        for (int c : b.element[i])
            v.push_back(real(p, c));
    for (int c : *b.path_tl[3])
        v.push_back(real(p, c));
    for (int c : lab)
        v.push_back(real(p, c));
    return v;
}

// The two band sets as the last calculation (or the last choice of the band set, or the
// last project opened) found them, with the panels they were read from.
struct TypedEntry {
    int panel_oct = 0, panel_third = 0;
    std::vector<float> oct, third;
};
TypedEntry last_entry;

TypedEntry typed_entry() {
    int p17 = calculator_panel, p16 = extra_panel;
    return {p17, p16, typed_values(p17, kOctave, lab_oct), typed_values(p16, kThird, lab_third)};
}

// The results panel rates the band set the user typed into: when only one of the two
// changed since the last calculation, the band set shown on the results panel follows it.
// A wall typed in octaves is never rated by the one-third-octave values it left alone.
void follow_typed_entry() {
    TypedEntry now = typed_entry();
    const TypedEntry &was = last_entry;
    if (was.panel_oct == now.panel_oct && was.panel_third == now.panel_third) {
        bool oct = now.oct != was.oct, third = now.third != was.third;
        if (oct != third)
            ui::set_value(calculator_panel, BAND_MODE, oct ? 0 : 1);
    }
    last_entry = std::move(now);
}

// ---- three elements ------------------------------------------------------------------------------

Three three;
enum { T_TOTAL = 4, T_COMPOSITE = 8 };
constexpr int kThreeArea[3] = {7, 6, 5};
constexpr int kThreeTl[3] = {11, 10, 9};

std::string element(int j) {
    return "element " + std::to_string(j + 1);
}

// The first value the three elements cannot have, or "".
std::string three_refusal(const Three &t) {
    for (int i = 0; i < 3; ++i)
        if (!(t.area[i] >= 0))
            return "The area of " + element(i) + " must be 0 m^2 or more.";
    for (int i = 0; i < 3; ++i)
        if (!(t.tl[i] >= 0))
            return "The TL of " + element(i) + " must be 0 dB or more.";
    if (!(double(t.area[0]) + t.area[1] + t.area[2] > 0))
        return "The areas of the three elements must add up to more than 0 m^2.";
    return "";
}

void three_show() {
    if (std::string why = three_refusal(three); !why.empty()) {
        ui::unreasonable_input(why);
        return;
    }
    float total = 0, tl = 0;
    three_forward(three, total, tl);
    ui::set_value(sub_panel_1, T_TOTAL, total);
    ui::set_value(sub_panel_1, T_COMPOSITE, tl);
}

int three_area(int j, int event) {
    int p = sub_panel_1;
    if (event == ui::EVENT_COMMIT) {
        composite_left_right(1);
    } else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) {
        Three t = three;
        for (int i = 0; i < 3; ++i)
            t.area[i] = real(p, kThreeArea[i]);
        float area = 0;
        if (!three_solve_area(t, j, real(p, T_TOTAL), area)) {
            double others = 0;
            for (int i = 0; i < 3; ++i)
                if (i != j)
                    others += t.area[i];
            ui::unreasonable_input("To solve the area of " + element(j) +
                                   ", the total area must be at least the sum of the other two areas, " +
                                   input_check::number(others) + " m^2.");
            return 0;
        }
        ui::set_value(p, kThreeArea[j], area);
        // The typed total stays: the forward calculation reads the areas back.
        float total = real(p, T_TOTAL);
        composite_left_right(1);
        ui::set_value(p, T_TOTAL, total);
    }
    return 0;
}

int three_tl(int j, int event) {
    int p = sub_panel_1;
    if (event == ui::EVENT_COMMIT) {
        composite_left_right(1);
    } else if (event == ui::EVENT_LEFT_DOUBLE_CLICK) {
        Three t;
        for (int i = 0; i < 3; ++i) {
            t.area[i] = real(p, kThreeArea[i]);
            t.tl[i] = real(p, kThreeTl[i]);
        }
        float tl = 0, total = real(p, T_TOTAL);
        if (!three_solve_tl(t, j, total, real(p, T_COMPOSITE), tl)) {
            if (!(t.area[j] > 0)) {
                ui::unreasonable_input("To solve the TL of " + element(j) + ", its area must be greater than 0 m^2.");
                return 0;
            }
            // The highest composite TL: the other two elements alone, element j letting nothing through.
            double w = 0;
            for (int i = 0; i < 3; ++i)
                if (i != j)
                    w += t.area[i] * std::pow(10.0, -t.tl[i] / 10.0);
            char most[64];
            std::snprintf(most, sizeof most, "%.2f", -10.0 * std::log10(w / total));
            ui::unreasonable_input("To solve the TL of " + element(j) + ", the composite TL must be less than " +
                                   std::string(w > 0 && total > 0 ? most : "that of the other two elements") +
                                   " dB, what the other two elements give when " + element(j) +
                                   " lets no sound through.");
            return 0;
        }
        ui::set_value(p, kThreeTl[j], tl);
    }
    return 0;
}

// ---- callbacks ----------------------------------------------------------------------------------

constexpr int kIntsOct[5] = {152, 166, 164, 153, 165};
constexpr int kIntsThird[5] = {168, 403, 402, 399, 401};
constexpr int kAreasOct[10] = {16, 15, 14, 13, 12, 11, 9, 8, 7, 10};
constexpr int kAreasThird[10] = {375, 374, 373, 372, 371, 367, 357, 352, 351, 356};

void copy_shared(int from, const int *ints_from, const int *areas_from, int to, const int *ints_to,
                 const int *areas_to) {
    for (int i = 0; i < 5; ++i)
        ui::set_value(to, ints_to[i], integer(from, ints_from[i]));
    for (int i = 0; i < 10; ++i)
        ui::set_value(to, areas_to[i], real(from, areas_from[i]));
}

// What a commit copies to the other band panel (and the crack and slit areas it derives),
// put back when the composite refuses the entry: a refused value reaches no other control.
struct Shared {
    int to;
    const int *ints, *areas;
    int n_ints[5];
    float n_areas[10], crack, slit;
};
Shared keep_shared(int to, const int *ints, const int *areas) {
    Shared k{to, ints, areas, {}, {}, real(calculator_panel, 9), real(calculator_panel, 8)};
    for (int i = 0; i < 5; ++i)
        k.n_ints[i] = integer(to, ints[i]);
    for (int i = 0; i < 10; ++i)
        k.n_areas[i] = real(to, areas[i]);
    return k;
}
void put_back(const Shared &k) {
    for (int i = 0; i < 5; ++i)
        ui::set_value(k.to, k.ints[i], k.n_ints[i]);
    for (int i = 0; i < 10; ++i)
        ui::set_value(k.to, k.areas[i], k.n_areas[i]);
    ui::set_value(calculator_panel, 9, k.crack);
    ui::set_value(calculator_panel, 8, k.slit);
}

// The band panels show the new composite at once; the results panel rates it on the next Run.
int Num_comp(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    Shared before = keep_shared(extra_panel, kIntsThird, kAreasThird);
    ui::set_value(panel, 9, 0.001f * real(panel, CRACK_WIDTH) * real(panel, CRACK_LENGTH));
    ui::set_value(panel, 8, 0.001f * real(panel, SLIT_LENGTH) * real(panel, SLIT_WIDTH));
    copy_shared(panel, kIntsOct, kAreasOct, extra_panel, kIntsThird, kAreasThird);
    if (composite_tl() < 0)
        put_back(before);
    else
        results_outdated();
    return 0;
}

int Num_comp_3rd(int panel, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    Shared before = keep_shared(calculator_panel, kIntsOct, kAreasOct);
    copy_shared(panel, kIntsThird, kAreasThird, calculator_panel, kIntsOct, kAreasOct);
    if (composite_tl() < 0)
        put_back(before);
    else
        results_outdated();
    return 0;
}

// The user's choice of the band set holds over what was typed before it.
int Composite_band_mode(int, int, int event, void *, int, int) {
    if (event != ui::EVENT_COMMIT)
        return 0;
    composite_entry_taken();
    results_outdated();
    return 0;
}

int Composite_dispaly_3rd(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::display_panel(extra_panel);
    return 0;
}

int Easy_tl(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::display_panel(sub_panel_1);
    return 0;
}

int Composite_close(int panel, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        ui::hide_panel(panel);
    return 0;
}

int Left_right(int, int, int event, void *, int, int) {
    if (event == ui::EVENT_COMMIT)
        three_show();
    return 0;
}

template <int J> int Tl_area(int, int, int event, void *, int, int) {
    return three_area(J, event);
}
template <int J> int Tl_cal(int, int, int event, void *, int, int) {
    return three_tl(J, event);
}

void composite_model() {
    if (composite_tl() >= 0)
        results_current();
    // The three-element calculator shows the composite of the values it holds too.
    composite_left_right(1);
}

} // namespace

namespace {

// The crack's and the slit's widths and lengths are sizes, above 0 whether or not their
// paths are on: their areas and TLs are shown either way.
std::string size_refusal() {
    int p = calculator_panel;
    using input_check::positive;
    return input_check::first_refusal({positive(real(p, CRACK_WIDTH), "The crack width", " mm"),
                                       positive(real(p, CRACK_LENGTH), "The crack length", " m"),
                                       positive(real(p, SLIT_WIDTH), "The slit width", " mm"),
                                       positive(real(p, SLIT_LENGTH), "The slit length", " m")});
}

} // namespace

int composite_tl() {
    int p17 = calculator_panel, p16 = extra_panel;
    Composite oct = read_band_panel(p17, kOctave), third = read_band_panel(p16, kThird);
    std::string why = size_refusal();
    if (why.empty())
        why = path_refusal();
    for (const Composite *c : {&oct, &third})
        if (why.empty())
            why = area_refusal(*c, c == &oct);
    if (!why.empty()) {
        refuse_input(why);
        return -1;
    }
    follow_typed_entry();
    SlitLimit slit_limit = run_paths();
    // The path models wrote their outputs: read both panels again.
    oct = read_band_panel(p17, kOctave);
    third = read_band_panel(p16, kThird);
    CompositeResult r = composite(oct);
    write_band_panel(p17, kOctave, oct, r);
    std::copy(r.tl.begin(), r.tl.end(), composite_tl_oct);
    CompositeResult t = composite(third);
    write_band_panel(p16, kThird, third, t);
    std::copy(t.tl.begin(), t.tl.end(), composite_tl_third);
    mark_slit_validity(oct, third, slit_limit);
    composite_band_mode = integer(p17, BAND_MODE);
    return composite_band_mode;
}

void composite_entry_taken() {
    last_entry = typed_entry();
}

void composite_left_right(int) {
    int p = sub_panel_1;
    for (int i = 0; i < 3; ++i) {
        three.area[i] = real(p, kThreeArea[i]);
        three.tl[i] = real(p, kThreeTl[i]);
    }
    three_show();
}

void register_partitions_composite() {
    ui::register_ctrl_callback("Num_comp", &Num_comp);
    ui::register_ctrl_callback("Num_comp_3rd", &Num_comp_3rd);
    ui::register_ctrl_callback("Composite_band_mode", &Composite_band_mode);
    ui::register_ctrl_callback("Composite_dispaly_3rd", &Composite_dispaly_3rd);
    ui::register_ctrl_callback("Easy_tl", &Easy_tl);
    ui::register_ctrl_callback("Composite_close", &Composite_close);
    ui::register_ctrl_callback("Left_right", &Left_right);
    ui::register_ctrl_callback("Tl_area1", &Tl_area<0>);
    ui::register_ctrl_callback("Tl_area2", &Tl_area<1>);
    ui::register_ctrl_callback("Tl_area3", &Tl_area<2>);
    ui::register_ctrl_callback("Tl_cal1", &Tl_cal<0>);
    ui::register_ctrl_callback("Tl_cal2", &Tl_cal<1>);
    ui::register_ctrl_callback("Tl_cal3", &Tl_cal<2>);
    for (const char *n : {"Help_m4_composite_calculator", "Help_m4_composite_crack",
                          "Help_m4_composite_graph", "Help_m4_sm3_comp"})
        ui::register_ctrl_callback(n, &no_action);
    tl_models.composite_tl = &composite_model;
}
