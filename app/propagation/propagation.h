#pragma once

// Calculator 22, the outdoor propagation model: the driver, its term steps over the panels,
// the callbacks and the shared term arrays that calculators 81 and 83 also fill.

#include "app/propagation/core/propagation_core.h"

#include <cstdio>

// Ray output of the last run (straight and curved rows of "reflect_path.out").
extern double ray_straight[15];
extern double ray_curved[15];

// Term arrays of calculator 22, octave 0 = 31.5 Hz.
extern float air_att_oct[9];
extern float ahous_oct[9];
extern float asite_oct[9];
extern float afol_oct[9];
extern float prop_att_oct[9];
extern float meteo_att_oct[9];
extern float free_level_oct[9];
extern float free_level_nodi[9];
extern float receiver_level_oct[9];
extern float prop_lw[9];
extern float prop_dim[9];
extern float plane_ground_oct[9];
extern float sphere_ground_oct[9];

// CONCAWE state shared with calculator 81.
extern float k4_oct[9];
extern int stability_group;
extern int met_category;

// Path geometry handed to the terms.
struct PathGeometry {
    double d = 0, r = 10, reflected = 0, beta = 0, hs = 0, hr = 0, rs = 0, rr = 0, dt = 0, rc = 1e10;
    double critical = 1e10;
};
extern PathGeometry path_geometry;

void propaga_run();
void p_distance();
void p_lp_lw();
void p_atmospheric();
void p_house_p_f();
void p_meteoro();
void p_ground();
double locally_reactive(float theta, float f, float sigma, double *Rre, double *Rim);

// The four location sections that open the text tables of calculators 81 and 83: source and
// receiver positions, then their latitudes and longitudes, each under its title.
struct MultiSourceTables;
void write_locations(std::FILE *f, const MultiSourceTables &t, int n_src, int n_rec,
                     const char *const titles[4]);

void propagation_reset();
void register_propagation();
void register_propagation_files();
