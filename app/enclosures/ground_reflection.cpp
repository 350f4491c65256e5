/*
 * Forwards each reflection call to the overload of the same name that takes its air explicitly,
 * and supplies that last argument from the ambient conditions. Calls for a single frequency pass
 * only the porous air, while calls for a band index also need the number of sample points and pass
 * a ReflectionBands. Nothing is cached here: the air is asked for again on each call.
 */
#include "app/enclosures/ground_reflection.h"

#include "app/rooms/porous_air.h"
#include "app/shell/shell.h"

ReflectionBands ambient_reflection_bands() {
    ReflectionBands b;
    b.air = ambient_porous_air();
    b.n_points = ambient.n_refl_points;
    return b;
}

double extentive_reactive(float theta, float f, float sigma, double *Rre, double *Rim, double *Sabs) {
    // The added last argument picks the core overload; without it the call would resolve to this
    // same function and recurse without end.
    return extentive_reactive(theta, f, sigma, Rre, Rim, Sabs, ambient_porous_air());
}

void Spherical_wave_Rp(float theta, float f, float sigma, float r1, float r2, float *QLre, float *QLim,
                       float *QEre, float *QEim) {
    Spherical_wave_Rp(theta, f, sigma, r1, r2, QLre, QLim, QEre, QEim, ambient_porous_air());
}

float relection_loss_prop_thirdoct(float theta, int i, float sigma) {
    return relection_loss_prop_thirdoct(theta, i, sigma, ambient_reflection_bands());
}

float better_relection_loss_without_turbulence_thirdoct(float theta, int i, float sigma, float r1, float r2,
                                                        float *q_rms) {
    return better_relection_loss_without_turbulence_thirdoct(theta, i, sigma, r1, r2, q_rms,
                                                             ambient_reflection_bands());
}

float relection_loss_with_type_zpm(float psi, int i, float sigma, float r1, float r2, int model) {
    return relection_loss_with_type_zpm(psi, i, sigma, r1, r2, model, ambient_reflection_bands());
}
