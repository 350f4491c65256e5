// Calculator 21's project-file section and spreadsheet body.
#include "app/fundamentals/fund_io.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "app/sources/core/simple_sources_core.h"
#include "app/sources/simple_sources.h"
#include "app/sources/source_values.h"
#include "app/sources/sources_panel.h"
#include "ui/ui.h"

#include <cstdio>

using namespace simple_sources;
using sources_panel::real;

namespace simple_sources {
// Sources_EXCEL fills this and export_to_excel_SOURCES prints it, so its contents are as old as
// the last export.
Spectra sources_sheet;
}

namespace {

// The 27 lines of the section, in order.
constexpr int kSection[27] = {C_SPEED, C_RHO, C_FREQ, M_R, M_Q,   M_A,   D_R,   D_A,  D_H,
                              D_THETA, D_Q,   O_R,    O_A, O_H,   O_THETA, O_Q, Q_A,  Q_R,
                              Q_H,     Q_L,   Q_THETA, Q_BETA, Q_PHI, Q_Q, V_F,   V_N,  V_A};


} // namespace

int savefile_sources() {
    for (int c : kSection)
        std::fprintf(cur_file, "%e\n", real(calculator_panel, c));
    return 0;
}

// The whole section is read and checked before any control changes.
int openfile_sources() {
    float v[27];
    // A line that cannot be read ends the load with -1 while the values are still in `v` alone.
    for (float &x : v)
        if (!fund_io::read_real(cur_file, x))
            return -1;
    // Value i goes to the control that savefile_sources wrote as line i, so the order of kSection
    // is the file format. Moving an entry would load saved projects into the wrong fields.
    for (int i = 0; i < 27; ++i)
        ui::set_value(calculator_panel, kSection[i], v[i]);
    return 0;
}

void Sources_EXCEL() {
    int p = calculator_panel;
    source_temp = real(p, C_TEMP);
    source_c = real(p, C_SPEED);
    source_rho = real(p, C_RHO);
    static const sources::Family families[4] = {sources::MONOPOLE, sources::DIPOLE, sources::OSCILLATING_SPHERE,
                                                 sources::QUADRUPOLE};
    sources::Medium m;
    m.c = source_c;
    m.rho = source_rho;
    // The index f selects the row in read_geometry and read_strength as well as in `families`, so
    // the orders must agree. Geometry and q stay fixed over the bands; only the frequency and wave
    // number change.
    for (int f = 0; f < 4; ++f) {
        sources::Geometry g = read_geometry(f);
        double q = read_strength(f);
        for (int i = 0; i < 27; ++i) {
            m.f = third_centre[i];
            m.k = sources::wave_number(m.f, m.c);
            double W = sources::source_power(families[f], m, g, q);
            sources_sheet.lw[f][i] = static_cast<float>(sources::power_level(W));
            sources_sheet.lp[f][i] = static_cast<float>(sources::pressure_level(sources::source_pressure2(families[f], m, g, W)));
        }
    }
    double F = real(p, V_F), N = real(p, V_N), a = real(p, V_A);
    // This loop runs through the shared source_freq and source_k, which the vortex callbacks also
    // use.
    for (int i = 0; i < 27; ++i) {
        source_freq = third_centre[i];
        update_source_k();
        m.f = source_freq;
        m.k = source_k;
        double W = sources::vortex_power(m, F, N, a);
        sources_sheet.vortex_w[i] = static_cast<float>(W);
        sources_sheet.vortex_lw[i] = static_cast<float>(sources::power_level(W));
    }
    // Puts the panel's frequency back. Without this the next vortex calculation would use the last
    // band's frequency and wave number.
    source_freq = real(p, C_FREQ);
    update_source_k();
}

void export_to_excel_SOURCES() {
    // Must come first: the loops below only print what it leaves in sources_sheet.
    Sources_EXCEL();
    static const char *titles[4] = {"Monopole \n", "\nDipole \n", "\nOscillating sphere \n", "\nQuadrupole \n"};
    for (int f = 0; f < 4; ++f) {
        std::fputs(titles[f], cur_file);
        std::fputs("Center frequency (Hz)\tSPL (dB)\tPWL (dB)\n", cur_file);
        for (int i = 0; i < 27; ++i)
            std::fprintf(cur_file, "%7.1f\t%5.1f\t%5.1f\n", third_centre[i], sources_sheet.lp[f][i],
                         sources_sheet.lw[f][i]);
    }
    std::fputs("\nVortex Impinging \n", cur_file);
    std::fputs("Center frequency (Hz)\tPower (W)\tPWL (dB)\n", cur_file);
    for (int i = 0; i < 27; ++i)
        std::fprintf(cur_file, "%7.1f\t%6.4e\t%5.1f\n", third_centre[i], sources_sheet.vortex_w[i],
                     sources_sheet.vortex_lw[i]);
}
