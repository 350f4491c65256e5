#pragma once

// Road and rail traffic noise: CNOSSOS-EU road traffic emission (Directive (EU) 2015/996),
// the UK Calculation of Road Traffic Noise (CoRTN, 1988), the US FHWA highway traffic noise
// model (RD-77-108) and the UK Calculation of Railway Noise (CRN, 1995).

namespace traffic_core {

// ---- CNOSSOS-EU ---------------------------------------------------------------------------
constexpr int kCategories = 6;  // 1, 2, 3, 4a, 4b and a sixth taking category 1's rolling noise
constexpr int kSurfaces = 14;
struct CnossosInput {
    int surface = 0;  // 0 to 13
    bool lights = false, roundabout = false;
    double lights_distance = 100, roundabout_distance = 100;  // m
    double gradient = 0;     // %
    double temperature = 20; // degrees C
    double flow[kCategories] = {};   // vehicles per hour
    double speed[kCategories] = {};  // km/h
    double stud_a[kCategories] = {}, stud_b[kCategories] = {};  // a x b / 12 = share on studded tyres
};
struct CnossosResult {
    // per category and octave 63 Hz to 8 kHz, dB (-inf where the category has no such noise)
    double propulsion[kCategories][8] = {}, rolling[kCategories][8] = {}, vehicle[kCategories][8] = {};
    double line[kCategories][8] = {};  // per metre of road
    double flow_term[kCategories] = {};
    double total[8] = {};              // line emission of all categories, dB/m
    double total_a = 0;                // its A-weighted overall level
};
CnossosResult cnossos(const CnossosInput& in);
// The gradient correction of a category (0, 1 or 2) at s_g % and v km/h.
double cnossos_gradient(int category, double gradient, double speed);

// ---- CoRTN ----------------------------------------------------------------------------------
struct CortnInput {
    double gradient_factor = 0.3, gradient = 0;  // their product is the gradient correction
    double surface = 0;        // dB; 999999: 4 - 0.03 p / 100
    double heavy = 10;         // p, % over the 18 hours
    double distance = 10;      // d from the nearside kerb, m
    double ground = 0;         // % absorbent ground
    double height = 1.5;       // receiver height, m
    double direct = 20, over = 21;  // path lengths, m
    bool shadow = false;
    double view = 180;         // degrees
    int reflections[3] = {};   // weighted 2.5, 2.5 and 1.5 dB
};
struct CortnCorrections {
    double gradient = 0, surface = 0, slant = 0, distance = 0, ground = 0, barrier = 0, view = 0;
    double reflection = 0, total = 0;
    double over = 21;  // the path over the barrier as used (kept above the direct path)
};
CortnCorrections cortn_corrections(const CortnInput& in);
// The shadow-zone and illuminated-zone barrier corrections at a path difference delta (m).
double cortn_barrier(double delta, bool shadow);
// Speed and heavy-vehicle correction 33 lg(V + 40 + 500/V) + 10 lg(1 + 5p/V) - 68.8.
double cortn_speed_heavy(double speed, double heavy);
// L10 over 18 hours (29.1 + 10 lg Q) and of one hour (42.2 + 10 lg q) with a correction C.
double cortn_l10_18h(double flow, double speed, double heavy, double c);
double cortn_l10_hour(double flow, double speed, double heavy, double c);
// The energy mean of 18 hourly levels; a level without a number counts as no energy.
double cortn_mean(const double* l10, int n);

// ---- FHWA -------------------------------------------------------------------------------------
// Distance and segment adjustment: 10 lg((15/D)(phi/180)), or for a segment seen end-on
// (D < 0.3 m and phi < 20 degrees) the limit 10 lg((15/pi)|d1 - d2|/(d1 d2)).
struct FhwaDistance {
    bool end_on = false;
    double d1 = 0, d2 = 0;  // as used
    double adjustment = 0;
};
FhwaDistance fhwa_distance(double distance, double angle, double d1, double d2);
// Traffic-flow adjustment 10 lg(N/S) - 13.2 (NaN for no traffic).
double fhwa_flow(double volume, double speed);
struct FhwaDay {
    double ldn = 0, cnel = 0, l24 = 0;
};
// Day-night, community and 24-hour levels of 24 hourly levels (hour 0 first); an hour
// without a number counts as no energy.
FhwaDay fhwa_day(const double* hourly);

// ---- CRN rail ---------------------------------------------------------------------------------
struct RailInput {
    bool locomotive = false;
    int type = 6;              // index of the vehicle type in its class
    double correction = 6;     // C of the type, dB
    double track = 0;          // dB
    double speed = 160, vehicles = 10;
    double distance = 25, height1 = 1.5, height2 = 1.5, absorbent = 0.5;
    double direct = 25, over = 26;
    bool shadow = false;
    double track_angle = 90, view = 180;  // degrees
    int reflections[3] = {};
    int screens = 0;           // weighted -1.5 dB
    double night_trains = 10, day_trains = 100;
};
struct RailResult {
    double vehicle_sel = 0, train_sel = 0, mean_height = 0, slant = 0;
    double distance = 0, air = 0, ground = 0, screening = 0, view = 0, reflections = 0, screens = 0;
    double total = 0, receiver_sel = 0, night = 0, day = 0;
    double over = 26;
};
// The vehicle correction C of a listed type (class 0: index 1 to 12; class 1: 1 to 8).
bool rail_type_correction(bool locomotive, int type, double& c);
// Whether a type's SEL rises with speed as rolling noise (31.2 + 20 lg v + C) or falls as
// traction noise under full power (112.6 - 10 lg v + C).
bool rail_rolling(bool locomotive, int type);
RailResult rail(const RailInput& in);
double rail_screening(double delta, bool shadow);
double rail_ground(double mean_height, double distance, double absorbent);

}  // namespace traffic_core
