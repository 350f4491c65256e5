/*
 * Turns a gas, a frequency and the size of an opening into its acoustic resistance and end
 * corrections, and non-circular sections into an equivalent radius. The resistance runs from the
 * boundary layer through two loss terms to their sum with the Mach number. Three of the end
 * corrections find a blocking factor in their own way and share one flanged formula. Warnings go
 * to the caller's list without stopping the calculation.
 */
#include "app/reactive/core/relations.h"

#include <algorithm>
#include <cmath>

namespace reactive {

namespace {
constexpr float kEndRatio[15] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 20, 30, 50, 70, 100};
constexpr float kEndFactor[15] = {1.0f,  0.96f, 0.92f, 0.89f, 0.85f, 0.82f, 0.80f, 0.78f,
                                  0.75f, 0.74f, 0.61f, 0.55f, 0.47f, 0.42f, 0.39f};
}  // namespace

float boundary_layer(const Gas& g, float f) { return std::sqrt(2.0f * g.mu / (2.0f * kPi * g.rho * f)); }

void resistance_terms(const Gas& g, float f, float S, float P, float L, float h, float& t1, float& t2) {
    float k = 2.0f * kPi * f / g.c;
    float delta = boundary_layer(g, f);
    t1 = (1.0f + (g.gamma - 1.0f) * std::sqrt(5.0f / (3.0f * g.gamma))) * k * delta * P * L / (2.0f * S);
    // For a circle of diameter D the argument is (D/h)^2, so h must be above 0, and t2 turns
    // negative once h exceeds D.
    t2 = 0.288f * k * delta * std::log10(4.0f * S / (kPi * h * h));
}

float opening_resistance(const Gas& g, float f, float S, float P, float L, float h) {
    float t1 = 0, t2 = 0;
    resistance_terms(g, f, S, P, L, h, t1, t2);
    return g.rho * g.c / S * (t1 + t2 + g.mach());
}

float flanged_correction(float r, float xi) { return 8.0f * r / (3.0f * kPi) * (1.0f - 1.25f * xi); }

float end_into_tube(float r, float D, Messages& m, const char* text) {
    float xi = 2.0f * r / D;
    if (xi > 0.6f) m.push_back({"Inaccurate end correction", text});
    // At 0.8 the factor 1 - 1.25 xi reaches 0, so the cap keeps the correction from going
    // negative.
    if (xi > 0.8f) xi = 0.8f;
    return flanged_correction(r, xi);
}

float end_in_baffle(float r, float& Db, Messages& m, const char* title, const char* text) {
    float x = 2.0f * r / Db;
    // Kept for x of 1 and above; the sloping branch meets it there: 0.33597 * (1 - 0.33) = 0.2251.
    float xi = 0.2251f;
    if (x <= 0.33f)
        xi = 0.0f;
    else if (x < 1.0f)
        xi = 0.33597014925373136f * (x - 0.33f);
    if (x > 1.0f) {
        m.push_back({title, text});
        Db = 2.0f * r;
    }
    return flanged_correction(r, xi);
}

float end_free(float r) { return flanged_correction(r, 0.2251f); }

float end_into_duct_side(float r, float Dd) {
    float xi = 2.0f * r / Dd;
    if (xi <= 0.2f) return r * (0.8216f - 0.0644f * xi - 0.694f * xi * xi);
    return r * (1.27f / (1.0f + 1.92f * xi) - 0.086f);
}

float equivalent_radius(float S, float P, float AR) {
    if (AR < 1.5f) return 2.0f * S / P;
    // Stands when no table ratio exceeds AR. AR = 15 falls between 10 and 20 and gives 0.74 - 0.13
    // * 5 / 10 = 0.675.
    float F = kEndFactor[14];
    for (int i = 0; i <= 13; ++i) {
        if (kEndRatio[i + 1] > AR) {
            F = kEndFactor[i] + (kEndFactor[i + 1] - kEndFactor[i]) * (AR - kEndRatio[i]) /
                                    (kEndRatio[i + 1] - kEndRatio[i]);
            break;
        }
    }
    return F * std::sqrt(S / kPi);
}

float popup_radius_factor(float q) {
    if (q <= 5.0f) return 1.0f - 0.14f * (q - 1.0f) / 4.0f;
    if (q <= 10.0f) return 0.86f - 0.13f * (q - 5.0f) / 5.0f;
    return 0.73f - 0.34f * (q - 10.0f) / 90.0f;
}

float eq9p75_of_4th_book(float a, float b, float c, float d) {
    float lo = 0.0f;
    // The first pole of the two tangents. With positive inputs F climbs from -1 at k = 0 without
    // bound towards hi, so the interval brackets one root.
    float hi = kPi / (2.0f * std::max(c, d));
    float mid = 0.5f * (lo + hi);
    for (int step = 0; step < 100; ++step) {
        mid = 0.5f * (lo + hi);
        float F = std::tan(mid * c) * (a / b) * std::tan(mid * d) - 1.0f;
        if (F > 0.0f)
            hi = mid;
        else
            lo = mid;
        if ((hi - lo) / mid < 0.0001f) break;
    }
    return mid;
}

}  // namespace reactive
