#pragma once

// Calculator 83, ISO 9613-2 for up to 20 sources and 20 receivers: the run routine, the pair
// routine and its terms over panels 8, 84, 88 and 12, and the records the files and the report
// read.

#include "app/propagation/core/iso9613_core.h"

#include <cstdio>

// The pair computed last; bands 63 Hz to 8 kHz.
struct IsoPairTerms {
    float lw[8] = {}, di[8] = {}, dc[8] = {}, adiv[8] = {}, aatm[8] = {}, agr[8] = {}, abar[8] = {};
    float asite[8] = {}, ahous[8] = {}, afol[8] = {}, arefl[8] = {}, lp[8] = {};
    float lin = 0, la = 0, sigma = 0, cmet = 0;
    float d = 0, dp = 0, hs = 0, hr = 0;
};
extern IsoPairTerms iso_pair_terms;
extern float rec_c0[20];
extern int iso_term_switch[10];
extern int ground_cover_method;
extern float agr_oct[9];
extern float refl_loss_oct[9];
extern float arefl_oct[9];

void iso9613_cal();
// False when the pair has no level (source and receiver at one point); nothing is stored then.
bool iso9613_11_without_display(int s, int r);
void iso9613_11(int s, int r);
void iso9613_cal_display();
// The barrier term of the barrier panel's geometry over the ground term agr (dB per octave,
// 31.5 Hz to 8 kHz) into `barrier_run.bar_att_oct`; also the barrier service's method 2.
void barrier_nr_ISOZPM_9613(float agr[9]);

// The report's five sections for the first ns sources and nr receivers (included sources only).
void write_iso9613_report(std::FILE *f, int ns, int nr);

void iso9613_reset();
void register_propagation_iso9613();
void register_propagation_iso9613_files();
