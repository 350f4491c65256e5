#pragma once

// Octave levels and their band loudness, shared by the noise-criteria calculator (12)
// and the 1975 loudness method of calculator 16: each writes them before it reads them.

// The arrays of the fundamentals calculators live in their own namespace: other modules
// keep scratch arrays of the same names.
namespace fundamentals {
// Octave levels 16 Hz .. 8 kHz (index 0 is 16 Hz).
extern float noise_oct[10];
// Band loudness in sones of those octaves.
extern float noise_sone[10];
}  // namespace fundamentals
