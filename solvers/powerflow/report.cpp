/*
 * Writes the solver's results as fixed-width text: one function appends the full results section
 * to a string, the other returns a table of coupling loss factors alone. Model arrays are indexed
 * from 1, while append_row gets a pointer to the first value and a count, so the code shifts by
 * one at each call. The section also changes the Model: it puts the damping loss factors on the
 * diagonal of m.clf, which clf_text later prints if it runs afterwards.
 */
#include <cmath>
#include <vector>

#include "fortran_format.h"
#include "outputs.h"

namespace powerflow {

void report_results_section(Model& m, std::string& s) {
  const int n = m.n_subsystems, nj = m.n_junctions;
  const double f = m.band_freq;
  s += fmt_i(n, 3) + fmt_i(nj, 3) + fmt_e(f, 11, 3) + fmt_e(m.bandwidth_hz, 11, 3) +
       " NUMBER OF SUBSYSTEMS, NUMBER OF JUNCTIONS, FREQUENCY (Hz), BANDWIDTH (Hz)" + kEol;
  std::vector<float> ring(n + 1, 0.0f);
  // Ring frequency is reported for type 13 alone; other types show 0 whatever their array entry
  // holds.
  for (int i = 1; i <= n; ++i) ring[i] = m.sub_type[i] == 13 ? m.sub_ring_freq[i] : 0.0f;
  // Holds a borrowed pointer to element 0 of an array indexed from 1. The local ring vector must
  // therefore outlive the table and must not be resized once the table is built.
  struct Row {
    const float* v;
    const char* label;
  };
  // Row order here is the order of lines in the report. The nine res_rad_power entries follow the
  // same sequence as the nine radiation efficiencies above them, from Lyon to Craik, so index and
  // label must stay matched.
  const Row rows[] = {
      {ring.data(), " CYLINDER RING FREQUENCY (Hz)"},
      {m.sub_input_power, " EXTERNAL INPUT POWER (W)"},
      {m.sub_mass, " SUBSYSTEM MASS (kg)"},
      {m.sub_long_side, " LENGTH OF LONGEST SIDE OF RECTANGULAR PLATE (m)"},
      {m.sub_short_side, " LENGTH OF SHORTEST SIDE OF RECTANGULAR PLATE (m)"},
      {m.sub_radius, " RADIUS OF CIRCULAR PLATE (m)"},
      {m.sub_perimeter, " PERIMETER OF PLATE OR ROOM (m)"},
      {m.sub_max_plate_dim_solved, " MAXIMUM ALLOWABLE PLATE DIMENSION (m) (ZERO FOR OTHER SUBSYSTEM TYPES)"},
      {m.sub_bend_speed, " SUBSYSTEM BENDING WAVESPEED (EXCL. CORRUGATED PLATE) (m/s)"},
      {m.sub_bend_speed_across, " SUBSYSTEM BENDING WAVESPEED ACROSS CORRUGATIONS (m/s)"},
      {m.sub_bend_speed_par, " WAVESPEED PARALLEL TO CORRUGATIONS (m/s)"},
      {m.sub_long_speed, " LONGITUDINAL WAVESPEED (m/s)"},
      {m.sub_shear_speed, " SHEAR WAVESPEED (m/s)"},
      {m.sub_acoustic_wavenumber, " ACOUSTIC WAVENUMBER (1/m)"},
      {m.sub_bend_wavenumber, " BENDING WAVENUMBER (1/m)"},
      {m.sub_long_wavenumber, " LONGITUDINAL WAVENUMBER (1/m)"},
      {m.sub_modal_density, " MODAL DENSITY (MODES/Hz)"},
      {m.res_modes_in_band, " No. MODES IN BAND (MODES/BAND)"},
      {m.sub_loss_factor, " DAMPING LOSS FACTOR"},
      {m.sub_max_plate_dim, " MAXIMUM ALLOWABLE ISOTROPIC PLATE DIMENSION (m)"},
      {m.sub_rad_loss_factor,
       " RADIATION LOSS FACTOR (NOT CALCULATED IF \"ALREADY INCLUDED IN SUBSYSTEM LOSS FACTOR\" OPTION CHOSEN IN "
       "INPUT LINE 20)"},
      {m.sub_force_imp_re, " REAL POINT FORCE IMPEDANCE USED FOR EXTERNAL POWER INPUT CALCULATIONS (kg/s)"},
      {m.sub_force_imp_im, " IMAGINARY POINT FORCE IMPEDANCE USED FOR EXTERNAL POWER INPUT CALCULATIONS (kg/s)"},
      {m.sub_moment_imp_re, " REAL POINT MOMENT IMPEDANCE USED FOR EXTERNAL POWER INPUT CALCULATIONS (kg-m^2/s)"},
      {m.sub_moment_imp_im,
       " IMAGINARY POINT MOMENT IMPEDANCE USED FOR EXTERNAL POWER INPUT CALCULATIONS (kg-m^2/s)"},
      {m.sub_rad_lyon_room, " RADIATION EFFICIENCY (LYON), INTO ENCLOSURE DIFFUSE FIELD"},
      {m.sub_rad_fahy_room, " RADIATION EFFICIENCY (FAHY) INTO ENCLOSURE DIFFUSE FIELD"},
      {m.sub_rad_davy_diffuse, " RADIATION EFFICIENCY FORCED DIFFUSE-FIELD EXCITATION (DAVY), TO FREE SPACE"},
      {m.sub_rad_davy_plane, " RADIATION EFFICIENCY PLANE WAVE EXCITATION (DAVY), TO FREE SPACE OR 1-D SPACE"},
      {m.sub_rad_maidanik, " RADIATION EFFICIENCY (MAIDANIK) TO FREE SPACE"},
      {m.sub_rad_leppington, " RADIATION EFFICIENCY (LEPPINGTON) TO FREE SPACE"},
      {m.sub_rad_maidanik_cavity, " RADIATION EFFICIENCY (MAIDANIK), TO NARROW CAVITY"},
      {m.sub_rad_leppington_cavity, " RADIATION EFFICIENCY (LEPPINGTON), TO NARROW CAVITY"},
      {m.sub_rad_craik_cavity, " RADIATION EFFICIENCY (CRAIK), TO NARROW CAVITY"},
      {m.res_rad_power[0], " RADIATED SOUND POWER (LYON) INTO ENCLOSURE DIFFUSE FIELD"},
      {m.res_rad_power[1], " RADIATED SOUND POWER (FAHY) INTO ENCLOSURE DIFFUSE FIELD"},
      {m.res_rad_power[2], " RADIATED SOUND POWER (W) TO FREE SPACE, FORCED DIFFUSE-FIELD EXCITATION (DAVY)"},
      {m.res_rad_power[3], " RADIATED SOUND POWER (W) TO FREE SPACE OR 1-D SPACE, PLANE WAVE EXCITATION (DAVY)"},
      {m.res_rad_power[4], " RADIATED SOUND POWER (W) TO FREE SPACE (RESONANT EXCITATION -- MAIDANIK)"},
      {m.res_rad_power[5], " RADIATED SOUND POWER (W) TO FREE SPACE (RESONANT EXCITATION -- LEPPINGTON)"},
      {m.res_rad_power[6], " RADIATED SOUND POWER (W) TO NARROW CAVITY (MAIDANIK) "},
      {m.res_rad_power[7], " RADIATED SOUND POWER (W) TO NARROW CAVITY (LEPPPINGTON) "},
      {m.res_rad_power[8], " RADIATED SOUND POWER (W) TO NARROW CAVITY (CRAIK) "},
      {m.res_msq_pressure, " MEAN SQUARE SOUND PRESSURE (Pa^2)"},
      {m.res_msq_velocity, " MEAN SQUARE VIBRATION VELOCITY (mm^2/s^2)"},
      {m.res_spl, " SOUND PRESSURE LEVEL (dB re 20 micro Pa)"},
      {m.res_velocity_level, " VIBRATION VELOCITY LEVEL (dB re 1.0E-6 mm/s)"},
  };
  // Adding 1 skips the unused element 0, so subsystem 1 comes first.
  for (const Row& r : rows) append_row(s, r.v + 1, n, r.label);

  // One slot more than the subsystems, because the impedance rows end with the junction's sum.
  std::vector<float> buf(n + 1);
  for (int j = 1; j <= nj; ++j) {
    // The impedance arrays are indexed by junction first, and values move down one place so that
    // subsystem 1 lands in buf[0] and the sum in buf[n].
    for (int i = 1; i <= n; ++i) buf[i - 1] = m.jn_force_imp_re[j][i];
    buf[n] = m.jn_force_imp_sum_re[j];
    append_row(s, buf.data(), n + 1, " JUNCTION REAL IMPEDANCES AND IMPEDANCE SUM");
  }
  for (int j = 1; j <= nj; ++j) {
    for (int i = 1; i <= n; ++i) buf[i - 1] = m.jn_force_imp_im[j][i];
    buf[n] = m.jn_force_imp_sum_im[j];
    append_row(s, buf.data(), n + 1, " JUNCTION IMAGINARY IMPEDANCES AND IMPEDANCE SUM");
  }
  for (int i = 1; i <= n; ++i) append_row(s, &m.trans_coeff[i][1], n, " TRANSMISSION COEFFICIENTS");
  // Must come before the two tables below, which then show each subsystem's own damping on the
  // diagonal and coupling elsewhere. This overwrites the diagonal in the Model itself, not in a
  // copy.
  for (int i = 1; i <= n; ++i) m.clf[i][i] = m.sub_loss_factor[i];
  for (int i = 1; i <= n; ++i) append_row(s, &m.clf[i][1], n, " COUPLING LOSS FACTORS");
  for (int i = 1; i <= n; ++i) {
    // Each row is scaled by the modal density of its own subsystem i, not of j. A factor of 0.001
    // at 1000 Hz with a density of 0.04 gives 0.001 * 1000 / 0.2 = 5. The product is formed in
    // double and narrowed once at the end.
    for (int j = 1; j <= n; ++j)
      buf[j - 1] = static_cast<float>(m.clf[i][j] * f / std::sqrt(double(m.sub_modal_density[i])));
    append_row(s, buf.data(), n, " MODAL COUPLING FACTORS, BETA(I,J)");
  }
}

// Prints m.clf as it stands, with rows as the first index. The Model is const here, so the
// diagonal holds the damping loss factors only if they were stored beforehand, as
// report_results_section does.
std::string clf_text(const Model& m) {
  const int n = m.n_subsystems;
  std::string s = "Subsystem #   ";
  // A number of width 4 and eight blanks make a step of 12, equal to the width given to append_e
  // below; change both together or the columns drift apart.
  for (int j = 1; j <= n; ++j) s += fmt_i(j, 4) + "        ";
  s += kEol;
  for (int i = 1; i <= n; ++i) {
    s += "     " + fmt_i(i, 3) + "  ";
    for (int j = 1; j <= n; ++j) append_e(s, m.clf[i][j], 12, 3);
    s += kEol;
  }
  return s;
}

}  // namespace powerflow
