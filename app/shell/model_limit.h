// A shaded band over the part of a result graph where the model drawn there does not hold
// (above a plane-wave limit, or below the cut-on that a formula needs), with a short label.
#pragma once

#include <string>

// Shades x_from to x_to (axis units, held to the x range plotted on the graph) over the whole
// height of the graph, named "Shaded: " and `label` in the graph's legend, after taking away
// the graph's earlier mark. Nothing is drawn when no curve is plotted or the range holds none of it.
void mark_model_limit(int panel, int graph, double x_from, double x_to, const std::string &label);
// Takes the mark off a graph.
void clear_model_limit(int panel, int graph);

// A value shown in a field: grey when it lies beyond the frequency range where its model
// holds, black otherwise.
void mark_beyond_limit(int panel, int control, bool beyond);

// Position of frequency f on a graph of one-third-octave bands drawn at 0, 1, 2, ... from the
// band of nominal centre f0 (ten bands to the decade).
double third_band_position(double f, double f0);
