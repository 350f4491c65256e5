#pragma once

// Relations shared by the muffler-element impedances (calculator 51) and the reactive
// mufflers (calculator 52): boundary layer, resistance of an opening, end corrections
// and the equivalent radius of a non-circular section. Single precision throughout,
// lengths in metres, impedances acoustic (Pa s/m3).

#include <string>
#include <vector>

namespace reactive {

// The gas of an element computation: dynamic viscosity (Pa s), mean flow speed (m/s),
// ratio of specific heats, sound speed (m/s) and density (kg/m3).
struct Gas {
    float mu = 1.84e-5f;
    float flow_speed = 0.0f;
    float gamma = 1.4f;
    float c = 342.9f;
    float rho = 1.206f;
    float mach() const { return flow_speed / c; }
};

// A message box a computation asks for; the computation goes on after it.
struct Message {
    std::string title, text;
};
using Messages = std::vector<Message>;

constexpr float kPi = 3.14159265f;

// R1: viscous boundary-layer thickness at f.
float boundary_layer(const Gas& g, float f);

// R3: resistance of an opening of area S, perimeter P and length L at f, with the edge
// length h (R2: the larger of the edge radius and the boundary layer).
float opening_resistance(const Gas& g, float f, float S, float P, float L, float h);

// The viscous term t1 and the edge term t2 of R3 (for the diagnostic print).
void resistance_terms(const Gas& g, float f, float S, float P, float L, float h, float& t1, float& t2);

// (8r/3pi)(1 - 1.25 xi): the end correction of an opening of radius r with the blocking
// factor xi.
float flanged_correction(float r, float xi);

// R4a: an end of radius r opening into a surrounding tube of diameter D. Beyond 0.6 of
// the tube diameter the correction is inaccurate (`text` names the opening); the
// blocking is capped at 0.8.
float end_into_tube(float r, float D, Messages& m, const char* text);

// R4b: an end of radius r in a baffle of diameter Db. A baffle smaller than the opening
// shows `title`/`text` and becomes the opening's diameter (written back to Db).
float end_in_baffle(float r, float& Db, Messages& m, const char* title, const char* text);

// R4c: a free end without baffle.
float end_free(float r);

// R4d: an end of radius r opening into the side of a duct of diameter Dd.
float end_into_duct_side(float r, float Dd);

// R5: equivalent radius of a non-circular section of area S, perimeter P and aspect
// ratio AR. Aspect ratios of 100 or more keep the table's last factor, 0.39.
float equivalent_radius(float S, float P, float AR);

// Factor of the equivalent-radius popup: a rectangle of side ratio q (major over minor)
// has the radius F sqrt(A/pi).
float popup_radius_factor(float q);

// k in (0, pi/(2 max(c, d))) with (a/b) tan(kc) tan(kd) = 1, by bisection.
float eq9p75_of_4th_book(float a, float b, float c, float d);

}  // namespace reactive
