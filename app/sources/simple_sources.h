#pragma once

// Calculator 21, "Sound Sources - ": monopole, dipole, oscillating sphere, quadrupole and
// the force on a small body in a flow, at one frequency, on panel 120 (`calculator_panel`).

namespace simple_sources {

// Panel 120.
enum {
    C_SPEED = 54, C_RHO = 9, C_FREQ = 28, C_TEMP = 44,
    // monopole
    M_R = 26, M_A = 25, M_Q = 53, M_Q0 = 50, M_U0 = 49, M_LW = 45, M_LP = 46, M_QMAX = 52,
    // dipole
    D_R = 23, D_A = 24, D_H = 13, D_THETA = 12, D_Q = 39, D_Q0 = 48, D_U0 = 47, D_LW = 33, D_LP = 38,
    D_QMAX = 51, D_Z_RE = 37, D_Z_IM = 34,
    // oscillating sphere
    O_R = 18, O_A = 20, O_H = 11, O_THETA = 10, O_Q = 36, O_Q0 = 43, O_U0 = 42, O_LW = 32, O_LP = 35,
    // quadrupole
    Q_R = 15, Q_A = 19, Q_H = 8, Q_L = 7, Q_THETA = 4, Q_PHI = 3, Q_BETA = 5,
    Q_Q = 17, Q_Q0 = 41, Q_U0 = 40, Q_LW = 14, Q_LP = 16,
    // vortex
    V_F = 29, V_N = 21, V_A = 22, V_W = 30, V_LW = 31,
};

// Spectra of the spreadsheet export: 27 one-third-octave bands, 25 Hz to 10 kHz.
struct Spectra {
    float lp[4][27] = {}, lw[4][27] = {}; // monopole, dipole, oscillating sphere, quadrupole
    float vortex_w[27] = {}, vortex_lw[27] = {};
};
extern Spectra sources_sheet;

} // namespace simple_sources

#include "app/sources/core/simple_sources_core.h"

// The geometry (angles in radians) and the strength q of family 0 to 3 (monopole, dipole,
// oscillating sphere, quadrupole) as the panel shows them.
sources::Geometry read_geometry(int family);
float read_strength(int family);

void sources_run();
void s_mono_q_cal();
void s_mono_q0_cal();
void s_mono_u0_cal();
void s_mono_w_cal();
void s_mono_p_cal();
void s_di_q_cal();
void s_di_q0_cal();
void s_di_u0_cal();
void s_di_w_cal();
void s_di_p_cal();
void s_diosc_q_cal();
void s_diosc_q0_cal();
void s_diosc_u0_cal();
void s_diosc_w_cal();
void s_diosc_p_cal();
void s_qu_q_cal();
void s_qu_q0_cal();
void s_qu_u0_cal();
void s_qu_w_cal();
void s_qu_p_cal();
void s_curle();

// Project-file section and spreadsheet body.
int savefile_sources();
int openfile_sources();
void Sources_EXCEL();
void export_to_excel_SOURCES();

void register_sources_simple();
