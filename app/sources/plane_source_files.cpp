// Calculator 24's project-file section and spreadsheet body.
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/core/piston_core.h"
#include "app/sources/core/simple_sources_core.h"
#include "app/sources/plane_source.h"
#include "app/sources/source_values.h"
#include "app/sources/sources_panel.h"
#include "ui/ui.h"

#include <cmath>
#include <cstdio>

using namespace plane_source;
using sources_panel::integer;
using sources_panel::real;

namespace {

constexpr double kPi = 3.14159265358979323846;
// Lines 6 to 12: the plate, in the order of their scalars.
constexpr int kPlate[7] = {PL_D, PL_X, PL_H, PL_Y, PL_L, PL_LW, PL_SPL};
// Lines 13 to 19: facade and piston.
constexpr int kOthers[7] = {B_L15, B_LW, B_R, PI_A, PI_R, PI_U, PI_THETA};

} // namespace

// What the panel shows, not what another calculator left in the shared values.
int savefile_planesource() {
    // The section has no labels: openfile_planesource takes 25 values by position, 5 general, 7
    // plate, 7 facade and piston, then 3 for each of two axes. A line added, dropped or moved here
    // must change there too.
    int p = calculator_panel;
    float c = real(p, P_SPEED), f = real(p, P_FREQ);
    // Worked out from the frequency and speed just read, not taken from source_k, so the five
    // general values agree with each other.
    float k = static_cast<float>(sources::wave_number(f, c));
    for (float v : {real(p, P_TEMP), c, f, real(p, P_RHO), k})
        std::fprintf(cur_file, "%f\n", v);
    for (int ctl : kPlate)
        std::fprintf(cur_file, "%f\n", real(p, ctl));
    // The exponent form keeps small inputs: 1e-7 written with %f would become 0.000000 and be lost
    // on opening.
    for (int ctl : kOthers)
        std::fprintf(cur_file, "%e\n", real(p, ctl));
    for (int axis : {sub_panel_1, sub_panel_2}) {
        std::fprintf(cur_file, "%e\n", real(axis, A_MIN));
        std::fprintf(cur_file, "%e\n", real(axis, A_MAX));
        std::fprintf(cur_file, "%d\n", integer(axis, A_MODE));
    }
    return 0;
}

// The whole section is read and checked before any value changes.
int openfile_planesource() {
    float head[5], plate[7], others[7], limits[2][2];
    int mode[2] = {0, 0};
    for (float &v : head)
        if (!fund_io::read_real(cur_file, v))
            return -1;
    for (float &v : plate)
        if (!fund_io::read_real(cur_file, v))
            return -1;
    for (float &v : others)
        if (!fund_io::read_real(cur_file, v))
            return -1;
    // Each axis is stored as minimum, maximum, mode, with the mode read as an integer between 0
    // and 1.
    for (int g = 0; g < 2; ++g)
        if (!fund_io::read_real(cur_file, limits[g][0]) || !fund_io::read_real(cur_file, limits[g][1]) ||
            !fund_io::read_int_in(cur_file, mode[g], 0, 1))
            return -1;

    int p = calculator_panel;
    // The shared source values and the panel are set together. The wave number has no control of
    // its own here, so head[4] goes into source_k only.
    source_temp = head[0];
    source_c = head[1];
    source_freq = head[2];
    source_rho = head[3];
    source_k = head[4];
    ui::set_value(p, P_TEMP, head[0]);
    ui::set_value(p, P_SPEED, head[1]);
    ui::set_value(p, P_FREQ, head[2]);
    ui::set_value(p, P_RHO, head[3]);
    // This order must stay that of kPlate, because one index picks the file value, the scalar and
    // the control: at i = 6 they are plate[6], plate_spl and PL_SPL.
    float *scalars[7] = {&plate_d, &plate_x, &plate_h, &plate_y, &plate_l, &plate_lw, &plate_spl};
    for (int i = 0; i < 7; ++i) {
        *scalars[i] = plate[i];
        ui::set_value(p, kPlate[i], plate[i]);
    }
    // These inputs have no scalars to restore. The facade level and the piston results are not in
    // the section, so this function leaves their controls alone.
    for (int i = 0; i < 7; ++i)
        ui::set_value(p, kOthers[i], others[i]);
    int axes[2] = {sub_panel_1, sub_panel_2};
    for (int g = 0; g < 2; ++g) {
        ui::set_value(axes[g], A_MIN, limits[g][0]);
        ui::set_value(axes[g], A_MAX, limits[g][1]);
        ui::set_value(axes[g], A_MODE, mode[g]);
    }
    return 0;
}

// Fills plane_sheet from the panel in three steps: the plate's single levels repeated over the 27
// bands, the piston at each third-octave centre, and the piston's level against angle at the
// panel's frequency. On the way it overwrites the shared speed, density, frequency and wave
// number.
void Planesources_EXCEL() {
    int p = calculator_panel;
    source_c = real(p, P_SPEED);
    source_rho = real(p, P_RHO);
    double level = plate_level_now();
    // A level that is not finite is not stored, so plate_spl keeps its last value.
    if (std::isfinite(level))
        plate_spl = static_cast<float>(level);
    double rc = double(source_rho) * source_c;
    for (int i = 0; i < 27; ++i) {
        plane_sheet.plate_pwl[i] = plate_lw;
        plane_sheet.plate_spl[i] = plate_spl;
    }
    sources::PistonInput in;
    in.rho = source_rho;
    in.c = source_c;
    in.a = real(p, PI_A);
    in.r = real(p, PI_R);
    in.u = real(p, PI_U);
    // Radiated power for a normalised resistance of 1, relative to 1e-12 W; u is taken as a peak
    // velocity, hence the 0.5. With rho c = 413, a = 0.1 and u = 0.01 it is about 6.49e8, or 88.1
    // dB, and each band then multiplies it by its own R.
    double power_scale = kPi * 0.5 * rc * in.a * in.a * in.u * in.u / 1e-12;
    for (int i = 0; i < 27; ++i) {
        // Each band has its own k, passed as an argument; in.f and in.k are not set until after
        // this loop.
        double k = sources::wave_number(third_centre[i], source_c);
        float ka = static_cast<float>(k * in.a);
        // The baffled functions take 2ka and the unbaffled ones ka. At 1000 Hz with c = 343 and a
        // = 0.1, ka is about 1.83 and the baffled argument 3.66.
        double R = Piston_baffle_R(2 * ka);
        plane_sheet.baffled_r[i] = static_cast<float>(R);
        plane_sheet.baffled_x[i] = static_cast<float>(Piston_baffle_X(2 * ka));
        // Dividing by the root of 2 turns the amplitude into an RMS pressure, relative to 2e-5 Pa:
        // 1 Pa gives 91.0 dB. An axial null of exactly 0 gives minus infinity.
        plane_sheet.piston_axis_spl[i] =
            static_cast<float>(20.0 * std::log10(std::fabs(sources::piston_axis_pressure(in, k)) / std::sqrt(2.0) / 2e-5));
        plane_sheet.piston_pwl[i] = static_cast<float>(10.0 * std::log10(power_scale * R));
        // R is reused here for the open pipe, so piston_pwl must be worked out above this line and
        // pipe_pwl below it.
        R = Piston_wobaffle_R(ka);
        plane_sheet.unbaffled_r[i] = static_cast<float>(R);
        plane_sheet.unbaffled_x[i] = static_cast<float>(Piston_wobaffle_X(ka));
        plane_sheet.pipe_pwl[i] = static_cast<float>(10.0 * std::log10(power_scale * R));
    }
    source_freq = real(p, P_FREQ);
    update_source_k();
    // piston_far_level gets no separate k, so the panel's frequency and wave number have to be in
    // the input before the angle loop.
    in.f = source_freq;
    in.k = source_k;
    for (int j = 0; j <= 90; ++j) {
        plane_sheet.angle[j] = static_cast<float>(j);
        // The flag comes from the last piston run and is not worked out again here. Zeros in this
        // column mean that no far field was found, not a level of 0 dB.
        plane_sheet.angle_spl[j] = piston_far_field == 1 ? static_cast<float>(sources::piston_far_level(in, j)) : 0.0f;
    }
}

void export_to_excel_PLANESOURCE() {
    // Refreshes the sheet first, so the tables follow the present inputs; the far-field flag alone
    // still dates from the last piston run.
    Planesources_EXCEL();
    const PlaneSheet &s = plane_sheet;
    std::fputs("Incoherent plane radiator \n", cur_file);
    std::fputs("Center frequency (Hz)\tSPL (dB)\tPWL (dB)\n", cur_file);
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\n", third_centre[i], s.plate_spl[i], s.plate_pwl[i]);
    std::fputs("\nLw and normalised impedance for radiation from the end of a pipe with no baffle  \n", cur_file);
    std::fputs("Center frequency (Hz)\tPWL (dB)\tNormalised impedance (real.) (Ns/m)\tNormalised impedance (imag.) "
               "(Ns/m)\n",
               cur_file);
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%e\t%e\n", third_centre[i], s.pipe_pwl[i], s.unbaffled_r[i],
                     s.unbaffled_x[i]);
    std::fputs("\nLp on - axis, Lw, and normalised impedance for piston\n", cur_file);
    std::fputs("Center frequency (Hz)\tSPL (dB)\tPWL (dB)\tNormalised impedance (real.) (Ns/m)\tNormalised "
               "impedance (imag.) (Ns/m)\n",
               cur_file);
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\t%e\t%e\n", third_centre[i], s.piston_axis_spl[i],
                     s.piston_pwl[i], s.baffled_r[i], s.baffled_x[i]);
    std::fputs("\nSPL vs angle \n", cur_file);
    std::fputs("Angle (Degrees)\tSPL (dB)\n", cur_file);
    for (int j = 0; j <= 90; ++j)
        std::fprintf(cur_file, "%7.1f\t%5.1f\n", s.angle[j], s.angle_spl[j]);
}
