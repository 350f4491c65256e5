// Calculator 6, "Indoor Barrier - ": noise reduction of a barrier in a rectangular room
// over its top and around both ends (panel 40).
#include "app/enclosures/enclosures.h"
#include "app/enclosures/inbar_panel.h"
#include "app/shell/core/bands.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <string>

#include <algorithm>
#include <cstdio>

using namespace inbar_core;
using namespace inbar_panel;

InbarSetup inbar_setup;

// The geometry field of project-file line 6 + k (k = 0 to 14).
float &inbar_geometry(InbarSetup &s, int k) {
    // The result is a reference into s, so one mapping serves reading and writing alike. k must
    // stay within 0 to 14, since 15 would index past the four points.
    Point *points[4] = {&s.source, &s.receiver, &s.end1, &s.end2};
    if (k < 3)
        return k == 0 ? s.room_length : k == 1 ? s.room_width : s.room_height;
    // After the three room sizes, each point takes three consecutive numbers. For k = 10, (10 - 3)
    // / 3 = 2 picks end1 and (10 - 3) % 3 = 1 picks its y.
    Point &p = *points[(k - 3) / 3];
    int axis = (k - 3) % 3;
    return axis == 0 ? p.x : axis == 1 ? p.y : p.z;
}

// Copies the panel into inbar_setup without judging any value; the checks come later in
// inbar_nrcal. The room surface is not read, because it is a result of the run.
void get_inbar_setup() {
    int p = calculator_panel;
    InbarSetup &s = inbar_setup;
    // GEOMETRY and inbar_geometry must list the fifteen fields in the same order, or a control
    // would fill the wrong field.
    for (int k = 0; k < 15; ++k)
        ui::get_value(p, GEOMETRY[k], inbar_geometry(s, k));
    ui::get_value(p, Q, s.directivity);
    ui::get_value(p, CEILING, s.ceiling_gain_on);
    ui::get_value(p, EXTRA_SOURCE, s.extra_area_source);
    ui::get_value(p, EXTRA_RECEIVER, s.extra_area_receiver);
    for (int r = 0; r < 4; ++r)
        for (int b = 0; b < 9; ++b)
            ui::get_value(p, ROWS[r][b], s.absorption_rows[r][b]);
}

namespace {

// Shows why a run gave no result, each under its own title ("Unreasonable Input" for an
// impossible room or barrier, "Warning" or "Warning N1" to "N3", by path, for a receiver the barrier does not
// shade).
void report(int status) {
    // Four statuses share this text, and only the popup title tells which path failed: none for
    // both points on one side, then N1 for the top and N2 and N3 for the two ends.
    const char *shadow = "The receiver is not in the shadow zone of the barrier";
    switch (status) {
    case INBAR_BAD_ROOM_SIZE:
        ui::unreasonable_input("The room length, width and height must be greater than 0 m.");
        break;
    case INBAR_BAD_OPEN_AREA:
        ui::message_popup("Unreasonable Input",
                          "The open area between the barrier and the room's walls and ceiling must be "
                          "greater than 0 m2: the barrier line must cross the room and leave an opening.");
        break;
    case INBAR_BAD_ROOM_ALPHA:
        ui::message_popup("Unreasonable Input",
                          "The absorption coefficients of the room must lie above 0 and up to 1.");
        break;
    case INBAR_BAD_DISTANCE:
        ui::message_popup("Unreasonable Input",
                          "The source and the receiver must be apart: their distance must be greater than 0 m.");
        break;
    case INBAR_SAME_SIDE:
        ui::message_popup("Warning", shadow);
        break;
    case INBAR_TOP_VISIBLE:
        ui::message_popup("Warning N1", shadow);
        break;
    case INBAR_END1_VISIBLE:
        ui::message_popup("Warning N2", shadow);
        break;
    case INBAR_END2_VISIBLE:
        ui::message_popup("Warning N3", shadow);
        break;
    // A status without a case of its own shows nothing, so a new status needs a case here to be
    // seen by the user.
    default:
        break;
    }
}

// The arguments are all doubles, so a format may hold only floating-point conversions and at most
// four of them. Unused trailing arguments are ignored by snprintf, which lets a line with one
// number use the same helper.
void print_line(const char *format, double a, double b = 0, double c = 0, double d = 0) {
    char line[256];
    std::snprintf(line, sizeof line, format, a, b, c, d);
    ui::stdout_print(line);
}

// The diagnostic lines of the 1 kHz band.
void debug_trace(const BandTrace &t, const InbarAreas &a) {
    // The two extra areas are taken from the module state, which still holds the inputs that
    // get_inbar_setup read for this run.
    const InbarSetup &s = inbar_setup;
    print_line("freq=%f\tS1=%f\tS2=%f\ts_barrier=%f\n", t.f, s.extra_area_source, s.extra_area_receiver,
               a.barrier_area);
    print_line("S=%f\tK1=%f\tK2=%f\n", a.open_area, t.k1, t.k2);
    const char *titles[3] = {"N1 diffraction over the top\n", "N2 diffraction over the b1 side\n",
                             "N3 diffraction over the b2 side\n"};
    const char *formats[3] = {"big_a=%f\tbig_b=%f\td=%f\tn1_fresnel=%f\n", "big_a=%f\tbig_b=%f\td=%f\tn2_fresnel=%f\n",
                              "big_a=%f\tbig_b=%f\td=%f\tn3_fresnel=%f\n"};
    for (int k = 0; k < 3; ++k) {
        ui::stdout_print(titles[k]);
        print_line(formats[k], t.a[k], t.b[k], t.d, t.n[k]);
    }
    print_line("F=%f\n", t.d_factor);
    print_line("room_spl=%f\tbarrier_spl=%f\n", t.room_spl, t.barrier_spl);
    print_line("inbar_nr before ceiling absorp=%f\n", t.nr_before);
    print_line("inbar_nr after ceiling absorp=%f\n", t.nr_after);
}

} // namespace

// Runs in stages: read the panel, derive the areas, refuse impossible inputs, show the areas, then
// compute the bands. Each stage relies on the one before it, and the first failure ends the run
// with its status after a message.
int inbar_nrcal() {
    int p = calculator_panel;
    get_inbar_setup();
    InbarAreas a;
    int status = inbar_areas(inbar_setup, a);
    if (status != INBAR_OK) {
        report(status);
        return status;
    }
    // Nothing is written for inputs no room can have; the shadow warnings below keep the
    // areas of the geometry they judged.
    if (std::string why = inbar_refusal(inbar_setup, a); !why.empty()) {
        ui::unreasonable_input(why);
        // The refusal arrives as text instead of a status, so one non-zero status stands for
        // whatever reason was shown.
        return INBAR_BAD_OPEN_AREA;
    }
    inbar_setup.room_surface = a.room_surface;
    ui::set_value(p, ROOM_SURFACE, a.room_surface);
    ui::set_value(p, BARRIER_AREA, a.barrier_area);
    ui::set_value(p, OPEN_AREA, a.open_area);
    BandTrace trace[BANDS];
    // The bands are computed into a local array and copied to inbar_nr_oct only on success, so a
    // shadow warning leaves the previous noise reductions in place.
    float nr[BANDS];
    status = inbar_nr(inbar_setup, a, ambient.c_air, oct_centre, nr, trace);
    if (status != INBAR_OK) {
        report(status);
        return status;
    }
    std::copy(nr, nr + BANDS, inbar_nr_oct);
    // Index 5 is the 1 kHz band, counting from 31.5 Hz at index 0: 31.5, 63, 125, 250, 500, 1000.
    if (debug_print == 1)
        debug_trace(trace[5], a);
    return 0;
}

namespace {

int Help_nothing(int, int, int, void *, int, int) {
    return 0;
}

} // namespace

void register_inbar_calculator() {
    // These three names are all bound to a callback that ignores its event and returns 0.
    for (const char *name :
         {"Help_m4_sm6_inbar_sabine_abs", "Help_m4_sm6_inbar_bottom_panel", "Help_m4_sm6_indoor_barrier_figure"})
        ui::register_ctrl_callback(name, &Help_nothing);
    tl_models.inbar_nrcal = &inbar_nrcal;
}
