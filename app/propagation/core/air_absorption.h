#pragma once

// Pure-tone atmospheric absorption of ISO 9613-1.

// Absorption coefficient in dB/km at static pressure pa (Pa), air temperature t
// (degrees C), relative humidity hr (%) and frequency f (Hz). f = 0 gives 0.
double air_absorption_equation(float pa, float t, float hr, float f);
