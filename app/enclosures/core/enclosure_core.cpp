/*
 * Works out the noise reduction of an enclosure per frequency band and ties the levels on its two
 * sides together. element_correction turns the inside absorption into a correction,
 * noise_reduction takes it off the wall's transmission loss, and tie_levels uses the result to
 * derive the other levels from the known one. tie_levels tests nothing itself, so
 * check_surroundings has to pass first. Partial enclosures and cooling air are separate
 * calculations. The checks return ENCL_OK or the code of the first fault they meet.
 */
#include "app/enclosures/core/enclosure_core.h"

#include <algorithm>
#include <cmath>

namespace enclosure_core {

const float correction_presets[4][BANDS] = {
    {19, 18, 16, 15, 14, 12, 13, 15, 16},
    {19, 16, 13, 11, 9, 7, 6, 6, 6},
    {15, 13, 11, 9, 7, 5, 4, 3, 3},
    {13, 11, 9, 6, 5, 3, 2, 1, 1},
};

// Gains in dB at a liner value of 50; noise_reduction scales them in proportion.
const float liner_gain[BANDS] = {0, 0, 0, 0, 0, 0.5f, 1.5f, 4, 12};

namespace {
constexpr double kFourPi = 12.566370614359172;
}

int element_correction(int count, float wall_area, const float areas[ELEMENTS],
                       const float alpha[ELEMENTS][BANDS], float &total_area,
                       float correction[BANDS]) {
    // Keeps the loops inside the arrays: a count of 0 is treated as 1, one too large as ELEMENTS.
    int n = std::clamp(count, 1, ELEMENTS);
    float total = 0.0f;
    for (int e = 0; e < n; ++e)
        total += areas[e];
    // Set before any check, so the caller gets the total even when an error is returned.
    total_area = total;
    for (int e = 0; e < n; ++e) {
        // Written as a negated comparison so that a NaN is refused too. An area of 0 passes as
        // long as the total is positive.
        if (!(areas[e] >= 0.0f))
            return ENCL_BAD_ELEMENT;
        for (int b = 0; b < BANDS; ++b)
            if (!(alpha[e][b] >= 0.0f && alpha[e][b] <= 1.0f))
                return ENCL_BAD_ELEMENT;
    }
    if (!(wall_area > 0.0f))
        return ENCL_BAD_WALL_AREA;
    // Results wait here until all bands have passed, so an error leaves `correction` untouched.
    double c[BANDS];
    for (int b = 0; b < BANDS; ++b) {
        float weighted = 0.0f;
        for (int e = 0; e < n; ++e)
            weighted += alpha[e][b] * areas[e];
        // S_i times the mean coefficient is the sum of the element absorptions.
        if (!(total > 0.0f) || !(weighted > 0.0f))
            return ENCL_BAD_ABSORPTION;
        double mean = static_cast<double>(weighted) / total;
        if (mean > 1.0)
            return ENCL_BAD_ABSORPTION;
        // For a wall area equal to the total area, a mean of 0.1 gives 10 lg 9.3 = 9.7 dB. At a
        // mean of 1 only 0.3 is left and the correction is -5.2 dB, which raises the noise
        // reduction.
        c[b] = 10.0 * std::log10(0.3 + wall_area * (1.0 - mean) / (total * mean));
    }
    for (int b = 0; b < BANDS; ++b)
        correction[b] = static_cast<float>(c[b]);
    return ENCL_OK;
}

void noise_reduction(const float wall_tl[BANDS], const float correction[BANDS], bool liner,
                     float liner_value, float nr[BANDS]) {
    for (int b = 0; b < BANDS; ++b) {
        nr[b] = wall_tl[b] - correction[b];
        // A liner value of 25 adds half of each gain, so 2 dB where the table says 4.
        if (liner)
            nr[b] = static_cast<float>(nr[b] + liner_gain[b] * static_cast<double>(liner_value) / 50.0);
    }
}

int check_surroundings(const Surroundings &s) {
    if (!(s.wall_area > 0.0f))
        return ENCL_BAD_WALL_AREA;
    // The room fields matter only indoors. An alpha of 0 is refused because room_term divides by
    // it; 1 is allowed and leaves the direct part alone.
    if (s.in_room) {
        for (float a : s.alpha)
            if (!(a > 0.0f && a <= 1.0f))
                return ENCL_BAD_ROOM_ALPHA;
        if (!(s.length > 0.0f) || !(s.width > 0.0f) || !(s.height > 0.0f))
            return ENCL_BAD_ROOM_SIZE;
    }
    if (!(s.distance > 0.0f))
        return ENCL_BAD_DISTANCE;
    if (!(s.q1 > 0.0f))
        return ENCL_BAD_Q1;
    if (!(s.q2 > 0.0f))
        return ENCL_BAD_Q2;
    return ENCL_OK;
}

double room_term(const Surroundings &s, float q, int band) {
    double r = s.distance;
    double direct = q / (kFourPi * r * r);
    // Outdoors there is no reverberant field, whatever the room fields hold.
    if (!s.in_room)
        return direct;
    double surface = 2.0 * (static_cast<double>(s.length) * s.width +
                            static_cast<double>(s.length) * s.height +
                            static_cast<double>(s.width) * s.height);
    double a = s.alpha[band];
    // For a 5 x 4 x 3 m room the surface is 94 m2; alpha 0.1 then adds 3.6 / 9.4 = 0.38 to the
    // direct part.
    return direct + 4.0 * (1.0 - a) / (surface * a);
}

void tie_levels(Known known, const float nr[BANDS], const Surroundings &s, Levels &lv) {
    if (known == KNOWN_NONE)
        return;
    // Three relations hold in every case below: lw = lp1 + nr + area_db, lp2 = lp1 + area_db + t1
    // and lp2p = lw + t2. Each case solves them in the order its known level allows. With lw =
    // 100, nr = 20, area 10 and t1 = -8, lp1 is 70 and lp2 is 72.
    double area_db = 10.0 * std::log10(static_cast<double>(s.wall_area));
    for (int b = 0; b < BANDS; ++b) {
        double t1 = 10.0 * std::log10(room_term(s, s.q1, b));
        double t2 = 10.0 * std::log10(room_term(s, s.q2, b));
        double lw = lv.lw[b], lp1 = lv.lp1[b], lp2 = lv.lp2[b], lp2p = lv.lp2p[b];
        switch (known) {
        case KNOWN_LW:
            lp1 = lw - nr[b] - area_db;
            lp2 = lp1 + area_db + t1;
            lp2p = lw + t2;
            break;
        case KNOWN_LP1:
            lw = lp1 + nr[b] + area_db;
            lp2 = lp1 + area_db + t1;
            lp2p = lw + t2;
            break;
        case KNOWN_LP2:
            lp1 = lp2 - area_db - t1;
            lw = lp1 + nr[b] + area_db;
            lp2p = lw + t2;
            break;
        case KNOWN_LP2P:
            lw = lp2p - t2;
            lp1 = lw - nr[b] - area_db;
            lp2 = lp1 + area_db + t1;
            break;
        default:
            break;
        }
        lv.lw[b] = static_cast<float>(lw);
        lv.lp1[b] = static_cast<float>(lp1);
        lv.lp2[b] = static_cast<float>(lp2);
        lv.lp2p[b] = static_cast<float>(lp2p);
    }
}

int partial_enclosure_nr(float tl, float fraction, double &nr) {
    if (!(fraction >= 0.0f && fraction <= 1.0f))
        return ENCL_BAD_FRACTION;
    if (!(tl >= 0.0f))
        return ENCL_BAD_PARTIAL_TL;
    double f = fraction;
    // The closed share passes 10^(-tl/10) of the energy and the open share all of it. With 0.9
    // closed and tl = 20 the sum is 0.109, so nr is 9.6 dB; the opening, not the wall, sets the
    // limit.
    nr = -10.0 * std::log10(f * std::pow(10.0, -0.1 * tl) + 1.0 - f);
    return ENCL_OK;
}

int cooling_flow(float heat, float rise, double &flow) {
    if (!(heat >= 0.0f))
        return ENCL_BAD_HEAT;
    // A rise of 0 would divide by zero below; on either error `flow` keeps its old value.
    if (!(rise > 0.0f))
        return ENCL_BAD_TEMPERATURE;
    flow = heat / (air_heat_capacity * rise);
    return ENCL_OK;
}

} // namespace enclosure_core
