#pragma once

// Octave levels and their band loudness, shared by the noise-criteria calculator (12)
// and the 1975 loudness method of calculator 16: each writes them before it reads them.

// Octave levels 16 Hz .. 8 kHz (index 0 is 16 Hz).
extern float noise_oct[10];
// Band loudness in sones of those octaves.
extern float noise_sone[10];
