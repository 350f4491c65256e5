/*
 * Holds the air and frequency values as globals set to their starting state; source_k is derived,
 * so update_source_k must follow a change of source_freq or source_c.
 */
#include "app/sources/source_values.h"

#include "app/sources/core/simple_sources_core.h"

float source_c = 342.9f;
float source_rho = 1.206f;
float source_freq = 100.0f;
float source_k = static_cast<float>(sources::wave_number(100.0, 342.9));
float source_temp = 20.0f;

void update_source_k() { source_k = static_cast<float>(sources::wave_number(source_freq, source_c)); }

void plane_source_reset();

void sources_reset() {
    source_c = 342.9f;
    source_rho = 1.206f;
    source_freq = 100.0f;
    source_temp = 20.0f;
    // Runs after c and f are restored, since it reads both.
    update_source_k();
    plane_source_reset();
}
