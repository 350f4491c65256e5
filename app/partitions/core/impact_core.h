#pragma once

// Impact sound ratings of a floor test (calculator 8): IIC by the reference-contour
// procedure of ASTM E989 and the weighted normalised (or standardised) impact level with
// its spectrum adaptation term CI by ISO 717-2, in one-third octaves (25 Hz..10 kHz,
// index 6 = 100 Hz) and in octaves (31.5 Hz..8 kHz, index 2 = 125 Hz); and the room
// quantities that turn measured levels into Ln, LnT and TL.

namespace impact_core {

// The reference impact contour before shifting, indexed like the curves.
extern const float contour_third[27];
extern const float contour_octave[9];

// Nearest whole number, an exact half to the even neighbour.
double round_even(double x);

// IIC of one-third-octave Ln levels; -1 when a rated level is no finite number.
float iic_third(const float ln[27]);

struct Weighted {
    float level = 111; // Ln,w (or L'nT,w); 111 when a rated level is no finite number
    float ci = 0;      // unrounded
};
// `lowest` is the first one-third-octave band of the CI sum counted from 50 Hz = 1
// (4: from 100 Hz), the sum ending at 2.5 kHz.
Weighted weighted_third(const float ln[27], int lowest);
// `lowest` is the first octave of the CI sum (2: 125 Hz, 1: 63 Hz), the sum ending at 2 kHz.
Weighted weighted_octave(const float ln[9], int lowest);

// Receiving-room quantities.
double sabine_alpha(double V, double T60, double S, double c);
// Ln = Lp + 10 lg(alpha S / 10 m2); LnT = Lp - 10 lg(T60 / 0.5 s).
double normalised_level(double Lp, double alpha, double S);
double standardised_level(double Lp, double T60);
// TL = NR + 10 lg(Sw (1 - alpha) / (alpha S)).
double airborne_tl(double NR, double alpha, double S, double Sw);

} // namespace impact_core
