// The SEA model of one powerflow run: fixed tables of 50 subsystems, 50 junctions
// and 10 groups per junction, indexed from 1 (entry 0 is never used).
#pragma once

#include <string>
#include <vector>

namespace powerflow {

constexpr int kMaxSub = 50;
constexpr int kMaxJn = 50;
constexpr int kMaxGrp = 10;
constexpr int kS = kMaxSub + 1;
constexpr int kJ = kMaxJn + 1;
constexpr int kG = kMaxGrp + 1;
constexpr float kPi = 3.1415927f;
constexpr double kPiD = 3.1415927f;  // the single-precision pi, widened

// Global checks of the subsystem section of the error report.
enum SystemError {
  kErrFrequency = 1,
  kErrSubsystemCount = 2,
  kErrMediumDensity = 3,
  kErrMediumSoundSpeed = 4,
  kErrJunctionCount = 5,
  kErrBandwidth = 6,
  kErrIterations = 7,
  kSystemErrorCount = 8
};

// Group error codes of the junction section (1 to 13 as the front end knows them).
enum GroupError {
  kGrpWrongSubsystem = 1,
  kGrpBeamDimension = 2,
  kGrpNotIdentical = 3,
  kGrpFlexNotAllowed = 4,
  kGrpSandwich = 5,
  kGrpCorrugated = 6,
  kGrpNoUserClf = 7,
  kGrpCorrOrSandwich = 8,
  kGrpType36First = 9,
  kGrpType36Order = 10,
  kGrpPinnedUser = 11,
  kGrpDuplicate = 12,
  kGrpZeroLength = 13
};

// Excitation data lines of the subsystem error table that carry their own texts.
constexpr int kSubErrLines = 44;  // data line numbers 1..43

struct Model {
  // Scalars of the three input files.
  float analysis_freq = 0;
  int n_subsystems = 0;
  int n_subsystems_read = 0;  // as written in the file, before bounding
  float medium_density = 0;
  float medium_sound_speed = 0;
  int n_junctions = 1;
  int n_junctions_read = 1;
  float band_freq = 0;
  float bandwidth = 0;
  int invert_flag = 1;
  int n_iterations = 1;
  float bandwidth_hz = 0;

  // Per subsystem, read from "powerflow.INP".
  int sub_type[kS] = {};
  float sub_density[kS] = {};
  float sub_modulus[kS] = {};
  float sub_poisson[kS] = {};
  float sub_torsion_const[kS] = {};
  float sub_second_moment[kS] = {};
  float sub_length[kS] = {};
  float sub_thickness[kS] = {};
  float sub_area[kS] = {};
  int sub_profile_method[kS] = {};
  int sub_rad_option[kS] = {};
  int sub_modal_method[kS] = {};
  int sub_mass_method[kS] = {};
  int sub_shape[kS] = {};
  int sub_loss_method[kS] = {};
  int sub_radloss_method[kS] = {};
  float sub_volume[kS] = {};
  int sub_forced_rad_method[kS] = {};
  int sub_force_imp_method[kS] = {};
  int sub_moment_imp_method[kS] = {};
  int sub_excitation_type[kS] = {};
  float sub_core_thickness[kS] = {};
  float sub_core_shear_x[kS] = {};
  float sub_core_density[kS] = {};
  float sub_aspect_ratio[kS] = {};
  float sub_loss_data[kS] = {};
  float sub_loss_data2[kS] = {};
  float sub_user_rad_eff[kS] = {};
  float sub_excitation1[kS] = {};
  float sub_excitation2[kS] = {};
  float sub_user_force_imp_re[kS] = {};
  float sub_user_force_imp_im[kS] = {};
  float sub_modal_density[kS] = {};
  float sub_mass[kS] = {};
  float sub_user_moment_imp_re[kS] = {};
  float sub_user_moment_imp_im[kS] = {};
  float sub_option41[kS] = {};
  float sub_user_forced_rad_eff[kS] = {};
  float sub_core_shear_y[kS] = {};

  float sub_poisson_read[kS] = {};
  int sub_option41_int[kS] = {};
  float sub_radius[kS] = {};

  // Derived wave and mass properties.
  float medium_wavenumber = 0;
  float sub_long_side[kS] = {};
  float sub_short_side[kS] = {};
  float sub_perimeter[kS] = {};
  float sub_ring_freq[kS] = {};
  float sub_ring_ratio[kS] = {};
  float sub_long_speed[kS] = {};
  float sub_long_wavenumber[kS] = {};
  float sub_bend_speed[kS] = {};
  float sub_bend_wavenumber[kS] = {};
  float sub_bend_stiffness[kS] = {};
  float sub_surface_mass[kS] = {};
  float sub_shear_modulus[kS] = {};
  float sub_shear_speed[kS] = {};
  float sub_acoustic_wavenumber[kS] = {};
  float sub_corr_stiffness[kS] = {};
  float sub_flat_stiffness[kS] = {};
  float sub_skin_stiffness[kS] = {};
  float sub_bend_speed_par[kS] = {};
  float sub_bend_speed_across[kS] = {};
  float sub_skin_surface_mass[kS] = {};
  float sub_sandwich_f1[kS] = {};
  float sub_sandwich_f2[kS] = {};
  float sub_modes_in_band[kS] = {};
  float sub_group_speed[kS] = {};
  float sub_phase_speed[kS] = {};  // trace speed along a line junction, with the group speed

  // Radiation and damping.
  float sub_first_mode_freq[kS] = {};
  float sub_crit_freq[kS] = {};
  float sub_rad_maidanik[kS] = {};
  float sub_rad_leppington[kS] = {};
  float sub_rad_maidanik_cavity[kS] = {};
  float sub_rad_leppington_cavity[kS] = {};
  float sub_rad_craik_cavity[kS] = {};
  float sub_rad_lyon_room[kS] = {};
  float sub_rad_fahy_room[kS] = {};
  float sub_rad_davy_diffuse[kS] = {};
  float sub_rad_davy_plane[kS] = {};
  float sub_loss_factor[kS] = {};
  float sub_rad_used[kS] = {};
  float sub_rad_loss_factor[kS] = {};
  float sub_max_plate_dim[kS] = {};         // from the damping step
  float sub_max_plate_dim_solved[kS] = {};  // recomputed by each solution pass

  // Impedances and input power.
  float sub_force_imp_re[kS] = {};
  float sub_force_imp_im[kS] = {};
  float sub_moment_imp_re[kS] = {};
  float sub_moment_imp_im[kS] = {};
  std::vector<double> inpower;

  // Solution.
  float sub_input_power[kS] = {};
  float sub_modal_energy[kS] = {};
  float sub_beta[kS] = {};
  float sub_eta_net[kS] = {};
  float damping_matrix[kS][kS] = {};
  float clf_factor[kS][kS] = {};
  float clf_factor_prev[kS][kS] = {};
  int nonresonant_path[kS][kS] = {};
  float condition_number = 0;
  int inversion_ok = 0;
  bool solved = false;

  // Responses.
  float res_modes_in_band[kS] = {};
  float res_msq_pressure[kS] = {};
  float res_spl[kS] = {};
  float res_msq_velocity[kS] = {};
  float res_velocity_level[kS] = {};
  float res_rad_power[9][kS] = {};

  // Junctions, from "powerflowcoupl.INP".
  int jn_number[kJ] = {};
  int jn_type[kJ] = {};
  int jn_group_count[kJ] = {};
  int jn_group_count_read[kJ] = {};
  int jn_clf_method[kJ] = {};
  float jn_mass_or_length[kJ] = {};
  int jn_pinned[kJ] = {};
  float jn_gyration_radius[kJ] = {};
  int grp_sub[kJ][kG][6] = {};  // positions 1..5
  int grp_point_count[kJ][kG] = {};
  int grp_flex_subsystem[kJ][kG] = {};
  float grp_lin_stiffness[kJ][kG] = {};
  float grp_rot_stiffness[kJ][kG] = {};
  float grp_user_clf[kJ][kG] = {};
  float grp_beam_dimension[kJ][kG] = {};
  int grp_error_code[kJ][kG] = {};
  int grp_subtype[kJ][kG] = {};
  int grp_result_type[kJ][kG] = {};

  // Junction loop results.
  float trans_coeff[kS][kS] = {};
  float clf[kS][kS] = {};
  float jn_force_imp_re[kJ][kS] = {};
  float jn_force_imp_im[kJ][kS] = {};
  float jn_moment_imp_re[kJ][kS] = {};
  float jn_moment_imp_im[kJ][kS] = {};
  float jn_force_imp_sum_re[kJ] = {};
  float jn_force_imp_sum_im[kJ] = {};
  float jn_moment_imp_sum_re[kJ] = {};
  float jn_moment_imp_sum_im[kJ] = {};

  // Error state.
  bool system_error[kSystemErrorCount] = {};
  bool sub_error[kS][kSubErrLines] = {};
  int sub_zero_impedance[kS] = {};  // 23 force or 24 moment: an excitation met a zero impedance

  Model();
};

// Wave quantities shared by many formulas.
inline double omega(const Model& m) { return 2.0 * kPiD * m.band_freq; }

inline bool valid_sub(const Model& m, int s) { return s >= 1 && s <= m.n_subsystems; }

}  // namespace powerflow
