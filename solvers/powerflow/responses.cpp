/*
 * Turns the solved modal energies into band mode counts, velocities, pressures, decibel levels and
 * radiated powers, and formats three of the run's text outputs. The mode count is refreshed inside
 * the power balance iterations, while the other quantities are derived once the solution is final.
 * The two result tables read those arrays, so they must be built after response_quantities, and
 * the error listing needs the solver's inversion flag and condition number. Subsystems, junctions
 * and groups are numbered from 1.
 */
#include <cmath>

#include "fortran_format.h"
#include "outputs.h"

namespace powerflow {

namespace {

float F(double v) { return static_cast<float>(v); }

void line(std::string& s, const std::string& text) {
  s += text;
  s += kEol;
}

// Each text starts with a blank because errordata_text joins it straight onto the group number.
// The caller skips code 0, so that value does not reach the default.
const char* group_error_text(int code) {
  switch (code) {
    case kGrpWrongSubsystem: return " Incorrect subsystem selected";
    case kGrpBeamDimension: return " Required Moment arm or force width on plate due to beam not provided";
    case kGrpNotIdentical: return " Beam or plate subsystems not identical";
    case kGrpFlexNotAllowed: return " Flexible connection specified when not permitted";
    case kGrpSandwich: return " Sandwich plate specified when not permitted";
    case kGrpCorrugated: return " Corrugated plate specified when not permitted";
    case kGrpNoUserClf: return " No coupling loss factor provided for user entered junction (type 40)";
    case kGrpCorrOrSandwich: return " Cannot use corrugated or sandwich plates in JUNCTION type 11";
    case kGrpType36First: return " Cannot have junction type = 36 for junction number 1";
    case kGrpType36Order:
      return " Junction type 36 must have a junction number one greater than junction type 35";
    case kGrpPinnedUser: return " Cannot have a pinned connection for a user entered CLF";
    case kGrpDuplicate:
      return " A CLF associated with this junction has been used in a previous junction. This one will be used in "
             "the model.";
    case kGrpZeroLength: return " Cannot have zero length for a line connection";
    default: return " Unknown junction error";
  }
}

}  // namespace

void results_modes_in_band(Model& m) {
  double f = m.band_freq, f1, f2;
  if (m.bandwidth < 0.7f) {
    f1 = f / 1.122462;
    f2 = f1 * 1.259921;
  } else {
    f1 = f / std::sqrt(2.0);
    f2 = 2 * f1;
  }
  for (int i = 1; i <= m.n_subsystems; ++i) m.res_modes_in_band[i] = F(m.sub_modal_density[i] * (f2 - f1));
}

void response_quantities(Model& m) {
  const double rho0 = m.medium_density, c0 = m.medium_sound_speed;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    int t = m.sub_type[i];
    // Modal energy is total energy divided by modal density, so this product is the total energy
    // of the subsystem; both branches below start from it.
    double e = double(m.sub_modal_energy[i]) * m.sub_modal_density[i];
    if (t >= 14 && t <= 17) {
      // Ducts get their volume from length times area here, overwriting sub_volume. Types 16 and
      // 17 must already hold a non-zero volume, since the pressure divides by it.
      if (t == 14 || t == 15) m.sub_volume[i] = F(double(m.sub_length[i]) * m.sub_area[i]);
      double c = m.sub_long_speed[i];
      m.res_msq_pressure[i] = F(std::fabs(c * c * e * m.sub_density[i] / m.sub_volume[i]));
      // 4e-10 is the square of the 20 micropascal reference, so a mean square of 4e-6 Pa^2 gives
      // 40 dB. A zero mean square gives minus infinity.
      m.res_spl[i] = F(10 * std::log10(double(m.res_msq_pressure[i]) / 4e-10));
    } else {
      // The factor 1e6 turns m^2/s^2 into mm^2/s^2. Adding 120 to the level then refers it to 1e-9
      // m/s, so 1 mm^2/s^2 reads 120 dB.
      m.res_msq_velocity[i] = F(std::fabs(e * 1e6 / m.sub_mass[i]));
      m.res_velocity_level[i] = F(10 * std::log10(double(m.res_msq_velocity[i])) + 120);
    }
    double vsq = m.res_msq_velocity[i] / 1e6;
    // The order here fixes the first index of res_rad_power: entry 4 belongs to sub_rad_maidanik
    // and entry 5 to sub_rad_leppington. Reordering changes what each stored power means.
    const float* sig[9] = {m.sub_rad_lyon_room,        m.sub_rad_fahy_room,        m.sub_rad_davy_diffuse,
                           m.sub_rad_davy_plane,       m.sub_rad_maidanik,         m.sub_rad_leppington,
                           m.sub_rad_maidanik_cavity,  m.sub_rad_leppington_cavity, m.sub_rad_craik_cavity};
    if (t == 9 || t == 10 || t == 11 || t == 12 || t == 21 || t == 22 || t == 25) {
      for (int k = 0; k < 9; ++k) m.res_rad_power[k][i] = F(sig[k][i] * vsq * m.sub_area[i] * rho0 * c0);
    } else if (t == 13) {
      // Type 13 computes its power from entry 4 alone and repeats it in entry 5; this function
      // leaves its other entries untouched.
      m.res_rad_power[4][i] = F(sig[4][i] * vsq * m.sub_area[i] * rho0 * c0);
      m.res_rad_power[5][i] = m.res_rad_power[4][i];
    }
  }
}

// Subsystem and junction messages are collected in separate strings because the header in front of
// them states how many lines of each kind follow. Model-wide errors count as subsystem lines.
std::string errordata_text(Model& m) {
  const int n = m.n_subsystems;
  std::string sub, jn;
  int n_sub = 0, n_jn = 0;
  auto add_sub = [&](const std::string& s) {
    line(sub, s);
    ++n_sub;
  };
  if (m.system_error[kErrFrequency]) add_sub("Error: Analysis frequency must be >10 Hz ");
  if (m.system_error[kErrSubsystemCount])
    add_sub("Error: Number of subsystems must be from 2 to 50 (" + fmt_i0(m.n_subsystems_read) + " given) ");
  if (m.system_error[kErrMediumDensity]) add_sub("Error: Density of medium surrounding the system is incorrect");
  if (m.system_error[kErrMediumSoundSpeed])
    add_sub("Error: Speed of sound in the medium surrounding the system is incorrect");
  if (m.system_error[kErrJunctionCount])
    add_sub("Error: Number of junctions must be from 0 to 50 (" + fmt_i0(m.n_junctions_read) +
            " given); only the first 50 are used");
  if (m.system_error[kErrBandwidth])
    add_sub("Error: Relative bandwidth must be greater than 0; a one-third octave band is used");
  if (m.system_error[kErrIterations])
    add_sub("Error: Number of iterations must be at most 100; 100 are used");
  std::string fs = fmt_e(m.band_freq, 10, 3);
  for (int i = 1; i <= n; ++i) {
    std::string is = fmt_i0(i);
    if (m.sub_error[i][1])
      add_sub("Number of modes in band for subsystem " + is + " less than 2 for frequency " + fs + " Hz");
    if (m.sub_error[i][2])
      add_sub("Number of modes in band for subsystem " + is + " less than 0.1 for frequency " + fs +
              " Hz. Set equal to 0.1 to prevent program crash");
    // Entries 1 and 2 are the mode count warnings handled above; from 5 on, the index is the data
    // line number printed in the message.
    for (int k = 5; k < kSubErrLines; ++k) {
      if (!m.sub_error[i][k]) continue;
      std::string text;
      switch (k) {
        case 8: text = ", absorption coefficient or Poisson's ratio exceeds 0.5"; break;
        case 19: text = ", loss factor calculation method does not apply to this subsystem type"; break;
        case 23: text = ", cannot use option 3. Choose option 2 instead"; break;
        case 25: text = ", flow direction not indicated."; break;
        case 41: text = ", attached plate subsystem number is not a subsystem of the model"; break;
        default: text = ", zero or invalid data value.";
      }
      add_sub("Error: subsystem " + is + " data line " + fmt_i0(k) + text);
    }
    if (m.sub_zero_impedance[i])
      add_sub("Error: subsystem " + is + " data line " + fmt_i0(m.sub_zero_impedance[i]) +
              ", zero impedance for the external excitation, no input power used");
  }
  for (int j = 1; j <= m.n_junctions; ++j) {
    // The count as read is checked here, while the loop below runs over jn_group_count, so a count
    // outside the range is reported and group messages can still follow.
    if (m.jn_group_count_read[j] < 1 || m.jn_group_count_read[j] > kMaxGrp) {
      line(jn, "Error: Junction " + fmt_i0(j) + " Number of groups must be from 1 to 10 (" +
                   fmt_i0(m.jn_group_count_read[j]) + " given)");
      ++n_jn;
    }
    for (int g = 1; g <= m.jn_group_count[j]; ++g) {
      int code = m.grp_error_code[j][g];
      if (code == 0) continue;
      line(jn, "Error: Junction " + fmt_i0(j) + " Group " + fmt_i0(g) + group_error_text(code));
      ++n_jn;
    }
  }
  std::string s;
  line(s, fmt_i0(m.inversion_ok) + " Matrix inversion success?");
  line(s, fmt_e(m.condition_number, 9, 3) + " A-matrix condition number");
  line(s, fmt_e(m.bandwidth_hz, 9, 3) + " Bandwidth in Hz");
  line(s, fmt_i0(n_sub) + " " + fmt_i0(n_jn) +
              " Number of error lines in subsystem data and number of error lines in junction data");
  return s + sub + jn;
}

std::string searesults_text(const Model& m) {
  std::string s;
  line(s, fmt_i0(m.n_subsystems));
  for (int i = 1; i <= m.n_subsystems; ++i) {
    // The whole number of modes, fraction dropped; out-of-range values are held at the limits.
    double mv = m.res_modes_in_band[i];
    // The limits lie inside the long long range of about 9.22e18, because converting a double
    // beyond it is undefined. NaN has no whole part and is written as 0; 12.9 is written as 12.
    long long modes = std::isnan(mv) ? 0 : mv >= 9e18 ? 9000000000000000000LL : mv <= -9e18 ? -9000000000000000000LL
                                                                                          : static_cast<long long>(mv);
    line(s, fmt_i0(i) + " " + fmt_i0(modes) + fmt_e(m.res_msq_velocity[i], 11, 3) +
                fmt_e(m.res_velocity_level[i], 11, 3) + fmt_e(m.res_msq_pressure[i], 11, 3) +
                fmt_e(m.res_spl[i], 11, 3));
  }
  return s;
}

std::string responses_text(const Model& m) {
  std::string s;
  line(s, "Subsys# Mod. Dens. (1/Hz) No. modes  MS vel. (mm/s)^2  Vel (dB)   MS press. (Pa)^2  SPL (dB)");
  for (int i = 1; i <= m.n_subsystems; ++i) {
    // The fields follow the column order of the fixed header line. The mode count keeps its
    // fraction here, unlike in searesults_text.
    line(s, "   " + fmt_i(i, 2) + "  " + fmt_e(m.sub_modal_density[i], 13, 3) + "  " +
                fmt_e(m.res_modes_in_band[i], 13, 3) + " " + fmt_e(m.res_msq_velocity[i], 13, 3) + " " +
                fmt_e(m.res_velocity_level[i], 13, 3) + "  " + fmt_e(m.res_msq_pressure[i], 13, 3) + " " +
                fmt_e(m.res_spl[i], 13, 3));
  }
  return s;
}

}  // namespace powerflow
