/*
 * Computes the modal properties of a rectangular and a cylindrical room with one shared routine,
 * steered by a table of control numbers for each shape. The routine reads a room's inputs, derives
 * its geometry and band limits, shows the results and refills the mode list. Sound speed, density
 * and the air's state come from the shared ambient record, which is only read here. A committed
 * edit recomputes its own room, while running the calculator computes both.
 */
#include "app/rooms/room_mode.h"

#include "app/propagation/core/air_absorption.h"
#include "app/rooms/core/modes_core.h"
#include "app/rooms/core/room_core.h"
#include "app/rooms/rooms_common.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/shell/core/input_check.h"
#include "app/shell/input_rules.h"
#include "ui/ui.h"

#include <cmath>
#include <vector>

using namespace rooms;

namespace {

// The controls of one room on panel 114.
struct RoomControls {
    bool cylinder;
    int dims[3];  // Lx, Ly, Lz, or R, L (third unused)
    int t60, f, bandwidth, band_type, lp, n_min, criterion, sabine_text;
    int volume, area, mean_free_path, air, modes, density, overlap, deviation, energy, intensity, limit, list;
};
// The numbers are matched to the members purely by position, so a member added to RoomControls
// needs a number at the same place in both tables.
constexpr RoomControls kRect = {false, {26, 25, 24}, 19, 23, 20, 45, 22, 18, 44, 46,
                                28, 31, 27, 30, 32, 41, 40, 39, 38, 37, 33, 42};
// The 0 in the dimensions is a filler that one_room does not read, because `cylinder` is true.
constexpr RoomControls kCyl = {true, {8, 7, 0}, 4, 6, 5, 17, 21, 3, 43, 50,
                               10, 11, 9, 29, 12, 15, 14, 34, 36, 35, 13, 16};

void one_room(const RoomControls& rc) {
    int p = calculator_panel;
    double d0 = read_f(p, rc.dims[0]), d1 = read_f(p, rc.dims[1]), d2 = rc.cylinder ? 0 : read_f(p, rc.dims[2]);
    double t60 = read_f(p, rc.t60), f = read_f(p, rc.f), b = read_f(p, rc.bandwidth), lp = read_f(p, rc.lp);
    int type = read_i(p, rc.band_type), n_min = read_i(p, rc.n_min), criterion = read_i(p, rc.criterion);
    // Turns the level into an rms pressure relative to 20 micropascals: 94 dB gives 2e-5 * 10^4.7,
    // about 1.0 Pa.
    double pressure = 2e-5 * std::pow(10.0, lp / 20.0);
    // The typed bandwidth counts only when the band type is a given width, so it is dimmed for the
    // other types.
    dim(p, rc.bandwidth, type != modes::GIVEN_WIDTH);

    bool sabine = rc.cylinder ? modes::sabine_cylindrical(d0, d1) : modes::sabine_rectangular(d0, d1, d2);
    ui::set_value(p, rc.sabine_text, sabine ? "-- Sabine Room" : "-- Non Sabine Room");

    modes::Geometry g = rc.cylinder ? modes::cylindrical(d0, d1) : modes::rectangular(d0, d1, d2);
    double c = ambient.c_air, rho = ambient.rho_air;
    double m = air_absorption_equation(ambient.pressure_pa, ambient.temp_c, ambient.rel_humidity, static_cast<float>(f));
    double f1 = 0, f2 = 0;
    // Fills f1 and f2, which the mode count and the spatial deviation below depend on.
    modes::band_limits(type, f, b, f1, f2);
    show(p, rc.volume, g.volume);
    show(p, rc.area, g.area);
    show(p, rc.mean_free_path, g.mean_free_path());
    show(p, rc.air, room::air_term(m, g.volume, g.area));
    // The modes inside the band are those up to its upper limit less those up to its lower limit.
    show(p, rc.modes, modes::mode_count(f2, g, c) - modes::mode_count(f1, g, c));
    show(p, rc.density, modes::modal_density(f, g, c));
    show(p, rc.overlap, modes::modal_overlap(f, t60, g, c));
    // The fluctuation narrows with the width of the band actually measured, so an octave or
    // third-octave band uses its own width, not the (dimmed) typed one.
    show(p, rc.deviation, modes::spatial_deviation(f2 - f1, t60));
    // Energy density p²/(ρc²), and below it the diffuse-field intensity p²/(4ρc), which is c/4
    // times as large. With 1 Pa, 1.2 kg/m³ and 343 m/s they are about 7.1e-6 J/m³ and 6.1e-4 W/m².
    show(p, rc.energy, pressure * pressure / (rho * c * c));
    show(p, rc.intensity, pressure * pressure / (4.0 * rho * c));

    // One vector serves both rooms and keeps its memory between calls, so it still holds the
    // previous room's modes until one of the functions below fills it.
    static std::vector<modes::Mode> list;
    if (rc.cylinder)
        modes::cylindrical_modes(d0, d1, c, list);
    else
        modes::rectangular_modes(d0, d1, d2, c, list);
    ui::clear_items(p, rc.list);
    for (const modes::Row& r : modes::mode_rows(list)) ui::insert_item(p, rc.list, -1, modes::row_text(r), r.number);
    show(p, rc.limit, modes::diffuse_limit(criterion, type, b, n_min, t60, g, c));
}

// Values no room or band can have.
using input_check::positive;
enum Group { G_RECT, G_CYL };
// An empty text means the value is accepted. Written as v >= 1, the test also refuses an undefined
// number, for which the comparison is false.
std::string modes(double v) { return v >= 1 ? std::string() : "The modes required per band must be 1 or more."; }
// The control numbers repeat those in kRect and kCyl and must change with them; the group ties a
// rule to the callback of its room.
const input_rules::Rule kRules[] = {
    {&calculator_panel, 26, G_RECT, [](double v) { return positive(v, "The length Lx", " m"); }},
    {&calculator_panel, 25, G_RECT, [](double v) { return positive(v, "The width Ly", " m"); }},
    {&calculator_panel, 24, G_RECT, [](double v) { return positive(v, "The height Lz", " m"); }},
    {&calculator_panel, 19, G_RECT, [](double v) { return positive(v, "The reverberation time T60", " s"); }},
    {&calculator_panel, 23, G_RECT, [](double v) { return positive(v, "The band centre f", " Hz"); }},
    {&calculator_panel, 20, G_RECT, [](double v) { return positive(v, "The bandwidth B", " Hz"); }},
    {&calculator_panel, 18, G_RECT, modes},
    {&calculator_panel, 7, G_CYL, [](double v) { return positive(v, "The length L", " m"); }},
    {&calculator_panel, 8, G_CYL, [](double v) { return positive(v, "The radius R", " m"); }},
    {&calculator_panel, 4, G_CYL, [](double v) { return positive(v, "The reverberation time T60", " s"); }},
    {&calculator_panel, 6, G_CYL, [](double v) { return positive(v, "The band centre f", " Hz"); }},
    {&calculator_panel, 5, G_CYL, [](double v) { return positive(v, "The bandwidth B", " Hz"); }},
    {&calculator_panel, 3, G_CYL, modes},
};

int Rec_room(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) rec_room();
    return 0;
}

int Cyl_room(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_COMMIT) cyl_room();
    return 0;
}

int help_placeholder(int, int, int, void*, int, int) { return 0; }

}  // namespace

void rec_room() { one_room(kRect); }
void cyl_room() { one_room(kCyl); }

void room_mode() {
    rec_room();
    cyl_room();
}

// Each callback is wrapped with the rules of its own group, while `run` takes the whole table
// because room_mode computes both rooms. The callbacks are registered even when there is no entry
// 31.
void register_rooms_room_mode() {
    ui::register_ctrl_callback("Rec_room", input_rules::checked_group<kRules, G_RECT, Rec_room>);
    ui::register_ctrl_callback("Cyl_room", input_rules::checked_group<kRules, G_CYL, Cyl_room>);
    ui::register_ctrl_callback("Qex_m3_sm1_rec", help_placeholder);
    ui::register_ctrl_callback("Qex_m3_sm1_cyl", help_placeholder);
    if (CalculatorEntry* e = calculator_entry(31)) e->run = input_rules::run_checked<kRules, room_mode>;
}
