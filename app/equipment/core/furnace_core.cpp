/*
 * Estimates the octave sound power of furnace noise sources and adds them up. Each source function
 * takes or works out an overall level and a rough band shape and passes both to finish. That
 * helper fits the shape to the level and A-weights it, or marks the source absent with NaN values
 * when the level is not finite. total skips absent sources, sums the energies of the others and
 * fits the summed bands to the overall level in the same way.
 */
#include "app/equipment/core/furnace_core.h"

#include "app/equipment/core/overall.h"
#include "app/shell/core/bands.h"

#include <cmath>
#include <cstdlib>

namespace furnace_core {

namespace {

double lg(double x) {
    return std::log10(x);
}

// The source's levels from its bands, or no number when it has no power.
Source finish(Source s, double level) {
    s.level = level;
    s.present = std::isfinite(level);
    if (!s.present) {
        s.level = s.level_a = std::nan("");
        for (int i = 0; i < 9; ++i)
            s.bands[i] = s.a_bands[i] = std::nanf("");
        return s;
    }
    // Shifting comes before weighting, so that a_bands and level_a belong to the bands finally
    // returned.
    normalise(s.bands, level);
    float lin = 0, a = 0;
    splest_overall(s.bands, s.a_bands, &lin, &a);
    s.level_a = a;
    return s;
}

}  // namespace

void normalise(float* bands, double level) {
    float a[9], lin = 0, la = 0;
    splest_overall(bands, a, &lin, &la);
    // Bands that sum to 97 dB with a level of 100 give a shift of -3, so each band rises by 3 dB
    // and the shape is kept.
    double shift = lin - level;
    for (int i = 0; i < 9; ++i)
        bands[i] = static_cast<float>(bands[i] - shift);
}

Source fuel_jet(const JetInput& in, double* peak_frequency) {
    double mj = in.jet_speed / in.ambient_sound_speed;
    double theta = (in.jet_temp + 273) / (in.ambient_temp + 273);
    // eta is the share of the jet's kinetic power wm that becomes sound. The default inputs give
    // eta of about 8.4e-6 and wm of about 71.7 kW, hence w = 0.60 W, a level of 117.8 dB and a
    // peak at 460 Hz.
    double eta = theta * theta * (in.jet_density / in.ambient_density) * 5e-5f * std::pow(mj, 5);
    double wm = 3.141592653589793 * in.jet_density * std::pow(in.jet_speed, 3) * in.diameter * in.diameter / 8;
    double w = eta * wm;
    double level = 10 * lg(w) + 120;
    double fc = in.strouhal * in.jet_speed / in.diameter;
    if (peak_frequency)
        *peak_frequency = fc;
    Source s;
    // A jet at rest has w = 0, so the smoothing is skipped and finish gets minus infinity, which
    // marks the source absent.
    if (w > 0 && std::isfinite(level))
        smooth_fig_11_2(static_cast<float>(fc), static_cast<float>(level), s.bands);
    return finish(s, w > 0 ? level : -HUGE_VAL);
}

int air_peak_band(double f) {
    if (f < oct_edge[0])
        return 0;
    for (int k = 0; k < 9; ++k)
        if (oct_edge[k] <= f && f < oct_edge[k + 1])
            return k;
    // The peak then lies one band beyond 8 kHz, and in air_flow the nine bands climb towards it.
    return 9;
}

Source air_flow(double mass_flow, double speed, double opening, int* peak_band) {
    Source s;
    bool power = speed != 0 && mass_flow != 0;
    double level = power ? 44 * lg(speed) + 17 * lg(mass_flow) + 55 : -HUGE_VAL;
    int kp = air_peak_band(speed / opening);
    if (peak_band)
        *peak_band = kp;
    for (int k = 0; k < 9; ++k)
        s.bands[k] = static_cast<float>(level - 3 - 5 * std::abs(k - kp));
    return finish(s, level);
}

Source combustion(double fuel_flow, double heating_value) {
    Source s;
    double wc = 4.18e-6 * fuel_flow * heating_value;
    double level = wc != 0 ? 10 * lg(wc) + 120 : -HUGE_VAL;
    // This shape sums to about 0.8 dB less than the level; finish adds the difference to every
    // band.
    for (int k = 0; k < 9; ++k)
        s.bands[k] = static_cast<float>(level - 3 - 6 * std::abs(k - 4));
    return finish(s, level);
}

Source from_spectrum(double level, const float* bands) {
    Source s;
    for (int k = 0; k < 9; ++k)
        s.bands[k] = bands[k];
    return finish(s, level);
}

Total total(const Source* const* sources, int n, double extra_level) {
    Total t;
    double e_total = std::isnan(extra_level) ? 0 : std::pow(10.0, extra_level / 10);
    double e[9] = {};
    for (int i = 0; i < n; ++i) {
        const Source& s = *sources[i];
        if (!s.present)
            continue;
        e_total += std::pow(10.0, s.level / 10);
        for (int k = 0; k < 9; ++k)
            e[k] += std::pow(10.0, s.bands[k] / 10.0);
    }
    t.level = e_total > 0 ? 10 * lg(e_total) : std::nan("");
    bool any = false;
    for (int k = 0; k < 9; ++k) {
        any = any || e[k] > 0;
        t.bands[k] = e[k] > 0 ? static_cast<float>(10 * lg(e[k])) : std::nanf("");
    }
    // With the extra level alone there is no spectrum to scale: level keeps that value while the
    // bands and level_a become NaN.
    if (!any || std::isnan(t.level)) {
        for (int k = 0; k < 9; ++k)
            t.bands[k] = t.a_bands[k] = std::nanf("");
        t.level_a = std::nan("");
        return t;
    }
    normalise(t.bands, t.level);
    float lin = 0, a = 0;
    splest_overall(t.bands, t.a_bands, &lin, &a);
    t.level_a = a;
    return t;
}

double one_metre_term(double rho_c) {
    // The 11 dB is 10 lg(4 pi), spherical spreading at 1 m; a rho_c of 400 gives exactly -11.
    return 10 * lg(rho_c / 400.0f) - 11;
}

}  // namespace furnace_core
