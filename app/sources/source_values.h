#pragma once

// The air and frequency shared by the simple-source, plane-source and line-source
// calculators (21, 24, 25): every compute member reads c, ρ and f from its own panel into
// these and recomputes k; the members that say so use them as last stored.
extern float source_c;    // sound speed, m/s
extern float source_rho;  // density, kg/m³
extern float source_freq; // frequency, Hz
extern float source_k;    // wave number 2πf/c, 1/m
extern float source_temp; // temperature, °C (shown and saved, used by no formula)

// Recomputes source_k from source_freq and source_c.
void update_source_k();

// Returns the state of the sources subsystem to that of a program just started (tests).
void sources_reset();
