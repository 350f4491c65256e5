#pragma once

// Reactive mufflers (calculator 52): a Helmholtz resonator or quarter-wave tube as a side
// branch, an expansion chamber, a two-volume low-pass filter and the tail-pipe design of
// a small engine exhaust, in a duct between a source-side duct and a tail pipe. Losses
// are computed on 191 working points: the 189-point axis (seven points in each
// one-third-octave band 3.15 Hz to 1250 Hz), the frequency of interest and the kind's
// design or resonance frequency.

#include "app/reactive/core/impedance_core.h"
#include "app/reactive/core/relations.h"

#include <complex>

namespace reactive {

using cfloat = std::complex<float>;

constexpr int kAxisPoints = 189;
constexpr int kWorkPoints = 191;
constexpr int kFx = 189, kFr = 190;
extern const float reactive_freq_axis[kAxisPoints];

// One of the two ducts: length, edge radius, diameter (circular) or area and perimeter,
// the baffle or outside-tube diameters of its ends and whether each end is an extended
// tube (else baffled).
struct DuctIn {
    float length = 1, edge = 0.001f, d = 0.05f, S = 0.002f, P = 0.16f, D1 = 1, D2 = 1;
    bool ext1 = false, ext2 = false;
    bool anechoic = false;
    bool closed = false;  // source-side duct only
};

struct MufflerIn {
    Gas gas;  // flow_speed is derived from the volume flow
    float volume_flow = 0;
    bool circular = true;
    bool use_source = false;
    DuctIn source, tail;
};

struct DuctState {
    float a = 0, S = 0, P = 0, M = 0, le = 0, le_both = 0;
    float D1 = 0, D2 = 0;  // after a baffle smaller than the duct was replaced
};

// Module data of the frame.
struct Frame {
    float freq[kWorkPoints] = {};
    cfloat z_source[kWorkPoints], z_tail[kWorkPoints], z_branch[kWorkPoints];
    float loss[kWorkPoints] = {};
    float loss_at_fx = 0;
    DuctState source, tail;
    Gas gas;
};

// Duct cross-sections, Mach numbers and end corrections, and the duct impedances at the
// 191 points (f_x and f_r as points 189 and 190). Kinds 0 and 1 take only the source
// duct's end 1 and the tail pipe's end 2 into the effective lengths.
void get_gas_properties_tl(const MufflerIn& in, float f_x, float f_r, bool one_end, Frame& fr, Messages& m);

// Insertion loss with the branch impedance; transmission loss of a side branch on a duct
// of area S; chamber of length L and area Sc on a duct of area S. Each fills points 0 to
// 189 and loss_at_fx and returns the frequency of the first minimum.
float calculate_il(Frame& fr, bool use_source);
float calculate_tl(Frame& fr, float rho, float c, float S);
float calculate_expassion_tl(Frame& fr, float L, float Sc, float S, float c);

// Band values: -10 lg of the mean of 10^(-L/10) over the band's seven points (27 bands)
// or an octave's 21 points (9 octaves). Points that are not finite are left out; a band
// without a finite point is not finite.
void band_values(const float* loss, float third[27]);
void octave_values(const float* loss, float oct[9]);

// ---- the kinds ----
struct HelmTlIn {
    float f_x = 50;
    bool neck_circular = true;
    float d = 0.05f, Sn = 0.002f, Pn = 0.16f, L = 0.1f, f0 = 50, V = 0.01f, edge = 0.001f, Dd = 0.2f, Dc = 0.2f;
    bool cavity_circular = true;
    int model = 0;
    bool closed_tube = false;
    bool tl = true;
    int mode = 2;
    bool q_on = false;
    float Qt = 10;
    float popup_A = 0.01f, popup_q = 1;
};
struct HelmTlOut {
    int mode = 2;
    bool neck_circular = true;
    float d = 0, Sn = 0, Pn = 0, L = 0, f0 = 0, V = 0, Lc = 0, q_res = 0, f_lim = 0;
};
void helmholtz_tl(const MufflerIn& in, const HelmTlIn& h, Frame& fr, HelmTlOut& out, Messages& m);

struct QtubeTlIn {
    float f_x = 100, d = 0.05f, L = 0.5f, f0 = 100, edge = 0.001f, Dd = 0.2f, Qt = 10;
    int mode = 2;  // 1 solve the length from f0, 2 f0 from the length
    bool tl = true, distributed = true, q_on = false;
};
struct QtubeTlOut {
    float L = 0, f0 = 0, q_res = 0, f_lim = 0;
};
void qtube_tl(const MufflerIn& in, const QtubeTlIn& q, Frame& fr, QtubeTlOut& out, Messages& m);

struct ChamberIn {
    float f_x = 100, L = 0.3f, S_ch = 0.0177f;
    bool lumped = true;
    float lt = 0.5f, dt = 0.05f, D = 0.2f, edge = 0.001f;
    bool tl = true, q_on = false;
    float Qt = 10;
};
struct ChamberOut {
    float V = 0, f_r = 0, q = 0, D = 0, f_lim = 0, f_min = 0;
};
void volume_tl(const MufflerIn& in, const ChamberIn& c, Frame& fr, ChamberOut& out, Messages& m);

struct LowPassIn {
    float V1 = 0.01f, V2 = 0.01f, L = 0.1f;
    bool area_given = true;
    float St = 0.0005f, fc = 100, edge = 0.001f, f_x = 50, Qt = 10;
    bool q_on = false;
};
struct LowPassOut {
    float St = 0, fc = 0, f0 = 0, shown_f0 = 0, le = 0, dp = 0, q_res = 0, f_lim = 0;
};
void lpfilter_tl(const MufflerIn& in, const LowPassIn& l, Frame& fr, LowPassOut& out, Messages& m);

struct EngineIn {
    int cylinders = 1, strokes = 2;
    float rpm = 3000, V = 0.005f, il_req = 20, f_x = 50;
};
struct EngineOut {
    float f_r = 0, S = 0, d = 0, L = 0, il_fx = 0, q_res = 0, f_lim = 0;
};
void small_ex_tl(const MufflerIn& in, const EngineIn& e, Frame& fr, EngineOut& out, Messages& m);

}  // namespace reactive
