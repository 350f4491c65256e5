/*
 * Writes a labelled listing of the subsystems: first a count and one name line for each, then one
 * block of numbered rows for each. Which rows appear depends on the type code, through the small
 * range tests below, and on the method and excitation codes stored in the model. One model field
 * can mean different things for different types, so the label is chosen together with the value.
 * Building the listing can also change a force impedance method in the model, so it has to run
 * after the stages that need the code as entered.
 */
#include <string>

#include "fortran_format.h"
#include "outputs.h"
#include "subsystem_names.h"

namespace powerflow {

namespace {

// Both ends are included. The tests below classify type codes 1 to 25, whose names are in
// subsystem_type_name, so a new code has to be added to each class it belongs to.
bool rng(int t, int lo, int hi) { return t >= lo && t <= hi; }
bool beam(int t) { return rng(t, 1, 6); }
bool iso_plate(int t) { return rng(t, 7, 10); }
// The corrugated and sandwich codes are not contiguous: 11 and 12 are the infinite bending types,
// and the others sit at 19 to 22 and 23 to 25.
bool corrugated(int t) { return t == 11 || rng(t, 19, 22); }
bool sandwich(int t) { return t == 12 || rng(t, 23, 25); }
bool duct(int t) { return t == 14 || t == 15; }
bool room(int t) { return t == 16 || t == 17; }
bool fluid(int t) { return rng(t, 14, 17); }
// Covers the isotropic, corrugated and sandwich types together. The cylinder, type 13, falls
// between the two ranges and is left out, so it needs its own branches in block.
bool plate(int t) { return rng(t, 7, 12) || rng(t, 19, 25); }
// The plate types that carry bending waves; the in-plane types 7, 8, 19, 20, 23 and 24 are left
// out. response_quantities tests the same list before it computes radiated power, so the two must
// be kept in step.
bool radiating(int t) { return t == 9 || t == 10 || t == 11 || t == 12 || t == 21 || t == 22 || t == 25; }

// Ties the output string to one subsystem number so that each row needs only a value, a row number
// and a label. The string is held by reference, so rows go straight into the caller's text and the
// caller's string must outlive this object.
struct Block {
  std::string& s;
  int i;
  // The value comes first, then the subsystem number, the row number and the label. Nothing is
  // inserted between row number and label. Method codes and other integers are converted to
  // double, so they are printed in exponent form too.
  void put(double v, int row, const std::string& label) {
    s += fmt_e(v, 10, 3) + " " + fmt_i0(i) + " " + fmt_i0(row) + label + kEol;
  }
};

// Labels of the real and imaginary rows of an excitation impedance: user
// entered (method 1), computed by detailed theory (2) and from the modal
// density (3, where that method has rows).
struct ImpedanceLabels {
  const char* user_re;
  const char* user_im;
  const char* detail_re;
  const char* detail_im;
  // Stays null unless a label set supplies it, which tells impedance_rows that method 3 has no
  // rows for that kind of impedance.
  const char* modal_re = nullptr;
  const char* modal_im = nullptr;
};

// The one set with all six labels, so point force impedance is the only kind that can print modal
// density rows.
const ImpedanceLabels kPointForceLabels = {
    " User entered real point force impedance for use with input excitation (kg/s)",
    " User entered imaginary point force impedance, for use with input excitation",
    " Calculated real point force impedance using detailed theory, for use with input excitation",
    " Calculated imaginary point force impedance using detailed theory, for use with input excitation",
    " Calculated real point force impedance using modal density, for use with input excitation",
    " Calculated imaginary point force impedance using modal density, for use with input excitation"};
const ImpedanceLabels kLineForceLabels = {
    " User entered real line force impedance for use with input excitation (kg/s)",
    " User entered imaginary line force impedance, for use with input excitation (kg/s)",
    " Calculated real line force impedance using detailed theory, for use with input excitation (kg/s)",
    " Calculated imaginary line force impedance using detailed theory, for use with input excitation (kg/s)"};
const ImpedanceLabels kAcousticLabels = {
    " User entered real acoustic impedance for use with input excitation (kg/m^2-s)",
    " User entered imaginary acoustic impedance, for use with input excitation (kg/m^2-s)",
    " Calculated real acoustic impedance using detailed theory, for use with input excitation (kg/m^2-s)",
    " Calculated imaginary acoustic impedance using detailed theory, for use with input excitation "
    "(kg/m^2-s)"};
const ImpedanceLabels kPointMomentLabels = {
    " User entered real point moment impedance for use with input excitation (kg-m^2/s)",
    " User entered imaginary point moment impedance, for use with input excitation (kg-m^2/s)",
    " Calculated real point moment impedance using detailed theory, for use with input excitation (kg-m^2/s)",
    " Calculated imaginary point moment impedance using detailed theory, for use with input excitation "
    "(kg-m^2/s)"};
const ImpedanceLabels kLineMomentLabels = {
    " User entered real line moment impedance for use with input excitation (kg-m^2/s)",
    " User entered imaginary line moment impedance, for use with input excitation (kg-m^2/s)",
    " Calculated real line moment impedance using detailed theory, for use with input excitation (kg-m^2/s)",
    " Calculated imaginary line moment impedance using detailed theory, for use with input excitation "
    "(kg-m^2/s)"};

// The rows of one excitation impedance: the user values when user_method is 1,
// otherwise the computed ones for calc_method 2 or 3.
void impedance_rows(Block& b, int row, int user_method, int calc_method, double user_re, double user_im, double re,
                    double im, const ImpedanceLabels& l) {
  // The user test comes first, so computed values are not printed when it holds. Any method
  // without a matching branch, or method 3 without modal labels, prints nothing.
  if (user_method == 1) {
    b.put(user_re, row, l.user_re);
    b.put(user_im, row, l.user_im);
  } else if (calc_method == 2) {
    b.put(re, row, l.detail_re);
    b.put(im, row, l.detail_im);
  } else if (calc_method == 3 && l.modal_re) {
    b.put(re, row, l.modal_re);
    b.put(im, row, l.modal_im);
  }
}

// Options 1 and 2 both print two calculated efficiencies, one for free space and one for a wall
// cavity; any other option prints the single user value. The label of that value comes from the
// caller because its text differs between plate kinds.
void radiation_group(Model& m, Block& b, int i, const std::string& user_label) {
  int opt = m.sub_rad_option[i];
  b.put(opt, 15, " Resonant radiation efficiency option (free space)");
  if (opt == 1 || opt == 2) {
    b.put(m.sub_rad_maidanik[i], 15, " Calculated radiation efficiency for radiation to free space");
    b.put(m.sub_rad_craik_cavity[i], 15, " Calculated radiation efficiency for radiation into wall cavity");
  } else {
    b.put(m.sub_user_rad_eff[i], 15, user_label);
  }
}

// Writes the rows in rising order from 6 to 29, then the rows numbered 0, then the end row. Only
// the ring frequency of type 13 carries number 0 from within the row 29 step. A row that does not
// apply to the type is left out rather than written as zero, so a reader has to go by row number
// and not by position.
void block(Model& m, std::string& s, int i) {
  Block b{s, i};
  const int t = m.sub_type[i];
  b.put(m.sub_density[i], 6, sandwich(t) ? " Skin density (kg/m^3)" : " Subsystem density (kg/m^3)");
  if (!fluid(t)) {
    b.put(m.sub_modulus[i], 7, " Young's modulus (Pa)");
    b.put(m.sub_poisson[i], 8, " Poisson's ratio");
  } else {
    // For types 14 to 17 the modulus field holds the speed of sound. Row 8 takes sub_poisson_read,
    // a separate field from the sub_poisson that row 19 prints as absorption coefficient under
    // loss method 9.
    b.put(m.sub_modulus[i], 7, " Speed of sound (m/s)");
    b.put(m.sub_poisson_read[i], 8, " Sabine absorption coefficient");
  }
  // One field serves three purposes: torsion constant for torsional beams, stiffness across the
  // ribs for corrugated plates, and first skin thickness for sandwich plates. Other types get no
  // row 9.
  if (t == 3 || t == 4) b.put(m.sub_torsion_const[i], 9, " Torsion constant (m^4)");
  else if (corrugated(t)) b.put(m.sub_torsion_const[i], 9, " Bending stiffness across ribs (kg-m^2/s^2)");
  else if (sandwich(t)) b.put(m.sub_torsion_const[i], 9, " Thickness of skin 1 (m)");
  // Types 3 and 4 must be tested before beam, which also accepts them; otherwise torsional beams
  // would get the bending axis label.
  if (t == 3 || t == 4) b.put(m.sub_second_moment[i], 10, " Second moment of area about beam axis (m^4)");
  else if (beam(t)) b.put(m.sub_second_moment[i], 10, " Second moment of area about bending axis (m^4)");
  else if (corrugated(t)) b.put(m.sub_second_moment[i], 10, " Plate length parallel to corrugations");
  else if (sandwich(t)) b.put(m.sub_second_moment[i], 10, " Thickness of skin 2 (m)");

  // The geometry fields are shared as well: sub_length is a length for beams and ducts but a
  // perimeter for plates, and sub_area is a cross-section, a plate area or a room surface.
  if (beam(t)) {
    b.put(m.sub_length[i], 11, " Beam length (m)");
    b.put(m.sub_area[i], 13, " Beam cross-sectional area (m^2)");
  } else if (iso_plate(t)) {
    b.put(m.sub_length[i], 11, " Plate perimeter (m)");
    b.put(m.sub_thickness[i], 12, " Plate thickness (m)");
    b.put(m.sub_area[i], 13, " Plate area (m^2)");
    // Of the isotropic types only the bending ones, 9 and 10, get radiation rows; 7 and 8 stop
    // after the area.
    if (t == 9 || t == 10) radiation_group(m, b, i, "User entered radiation efficiency");
  } else if (corrugated(t)) {
    b.put(m.sub_length[i], 11, " Plate perimeter (m)");
    b.put(m.sub_thickness[i], 12, " Plate thickness (m)");
    b.put(m.sub_area[i], 13, " Plate plan area (m^2)");
    b.put(m.sub_profile_method[i], 14, " Corrugated profile, 1 for sinusoidal, 2 for other");
    if (t == 11 || t == 21 || t == 22) radiation_group(m, b, i, " User entered radiation efficiency");
  } else if (sandwich(t)) {
    b.put(m.sub_length[i], 11, " Plate perimeter (m)");
    b.put(m.sub_area[i], 13, " Plate plan area (m^2)");
    b.put(m.sub_profile_method[i], 14, " Stiffness calculation method: 1 for Clarkson, 2 for Yoerkie");
    if (t == 12 || t == 25) radiation_group(m, b, i, "User entered radiation efficiency");
  } else if (t == 13) {
    b.put(m.sub_length[i], 11, " Plate perimeter (m)");
    b.put(m.sub_thickness[i], 12, " Wall thickness (m)");
    b.put(m.sub_area[i], 13, " Internal cross-sectional area (m^2)");
    b.put(m.sub_rad_option[i], 15, " Resonant radiation efficiency option (free space)");
    // Unlike in radiation_group, only option 1 prints the calculated value and only option 0 the
    // user value. With any other option the option row stands alone.
    if (m.sub_rad_option[i] == 1) b.put(m.sub_rad_maidanik[i], 15, " Calculated radiation efficiency");
    else if (m.sub_rad_option[i] == 0) b.put(m.sub_user_rad_eff[i], 15, " User entered radiation efficiency");
  } else if (duct(t)) {
    b.put(m.sub_length[i], 11, " Duct length (m)");
    b.put(m.sub_area[i], 13, " Duct cross-sectional area (m^2)");
  } else if (room(t)) {
    b.put(m.sub_length[i], 11,
          " Perimeter of rectangular room or length of cylindrical room or perimeter of one partition (cavity wall) "
          "(m)");
    b.put(m.sub_area[i], 13, " Internal surface area (room) or partition area  (wall cavity) (m^2)");
  } else if (t == 18) {
    b.put(m.sub_rad_option[i], 15, " Resonant radiation efficiency option (free space)");
    b.put(m.sub_user_rad_eff[i], 15, " User entered resonant radiation efficiency");
  }

  // Modal density.
  int md = m.sub_modal_method[i];
  b.put(md, 16, " Modal density calculation method");
  // Stays null when the method code has no label for the type, and then the density row is left
  // out. Type 9 with method 2, for example, prints the method and the number of modes but no
  // density.
  const char* mlabel = nullptr;
  if (rng(t, 1, 10) || fluid(t) || t == 19 || t == 20 || t == 23 || t == 24) {
    if (md == 1) mlabel = " Calculated modal density (modes/Hz)";
    else if (md == 5) mlabel = " User entered modal density";
  } else if (t == 11 || t == 21 || t == 22) {
    // The same method code names different theories by plate kind: code 1 is Clarkson here but
    // Yoerkie for the sandwich types below, where Clarkson is code 2.
    if (md == 1) mlabel = " Modal density calculated using Clarkson theory (modes/Hz)";
    else if (md == 2) mlabel = " Modal density calculated using Lyon theory (modes/Hz)";
    else if (md == 5) mlabel = " Modal density: user entered data (modes/Hz)";
  } else if (t == 12 || t == 25) {
    if (md == 1) mlabel = " Modal density: calculated using Yoerkie theory (modes/Hz)";
    else if (md == 2) mlabel = " Modal density: calculated using Clarkson theory (modes/Hz)";
    else if (md == 5) mlabel = " Modal density: user entered data (modes/Hz)";
  } else if (t == 18) {
    // Set whatever the method code is, because a type 18 density is labelled as user data in every
    // case.
    mlabel = " Modal density: user entered data (modes/Hz)";
  } else if (t == 13) {
    static const char* const c[] = {nullptr,
                                    " Modal density: calculated using Langley theory (modes/Hz)",
                                    " Modal density: calculated using Szechenyi theory (modes/Hz)",
                                    " Modal density: calculated using Lyon theory (modes/Hz)",
                                    " Modal density: calculated using Cremer theory (modes/Hz)",
                                    " Modal density: user entered data (modes/Hz)"};
    // The table is indexed directly by method code, with an unused null at 0, so the range test
    // has to come before the lookup.
    if (md >= 1 && md <= 5) mlabel = c[md];
  }
  if (mlabel) b.put(m.sub_modal_density[i], 16, mlabel);
  b.put(m.res_modes_in_band[i], 16, " Number of modes in the band");

  // Types 14 to 17 get no mass rows; response_quantities works with their volume instead of a
  // mass. For the other types methods 1 and 2 print the same field, and only the label tells
  // whether it was entered or calculated.
  if (!fluid(t)) {
    b.put(m.sub_mass_method[i], 17, " Subsystem mass calculation method");
    if (m.sub_mass_method[i] == 1) b.put(m.sub_mass[i], 17, " User entered subsystem mass (kg)");
    else if (m.sub_mass_method[i] == 2) b.put(m.sub_mass[i], 17, " Calculated subsystem mass (kg)");
  }
  if (plate(t)) b.put(m.sub_shape[i], 18, " Plate shape: 1 for rectangular and 2 for circular");
  else if (duct(t)) b.put(m.sub_shape[i], 18, " Duct cross-sectional shape: 1 for rect. and 2 for circular");
  else if (room(t)) b.put(m.sub_shape[i], 18, " Space shape: 1 for rectangular and 2 for circular");

  // The code decides what sub_loss_data holds: a loss factor, a time, a bandwidth, an angle, a
  // quality factor or a measured level. The field must not be read without it.
  int lm = m.sub_loss_method[i];
  b.put(lm, 19, " Subsystem loss factor calculation method");
  switch (lm) {
    case 1: b.put(m.sub_loss_data[i], 19, " User entered subsystem loss factor"); break;
    case 2: b.put(m.sub_loss_data[i], 19, " Reverberation time (s)"); break;
    case 3: b.put(m.sub_loss_data[i], 19, " Modal bandwidth (Hz)"); break;
    case 4: b.put(m.sub_loss_data[i], 19, " Phase angle between input force and velocity (degrees)"); break;
    case 5: b.put(m.sub_loss_data[i], 19, " Quality factor"); break;
    case 6:
      // Methods 6 and 7 are the two that need a pair of data, a measured response and the input
      // power, so they alone use sub_loss_data2.
      b.put(m.sub_loss_data[i], 19, " Measured RMS velocity (m/s)");
      b.put(m.sub_loss_data2[i], 19, " Measured input power (W)");
      break;
    case 7:
      b.put(m.sub_loss_data[i], 19, " Measured RMS sound pressure (Pa)");
      b.put(m.sub_loss_data2[i], 19, " Measured input power (W)");
      break;
    case 8: b.put(m.sub_loss_data[i], 19, " Default subsystem loss factor value from materials list"); break;
    case 9: b.put(m.sub_poisson[i], 19, " Sabine absorption coefficient"); break;
    default: break;
  }
  // Printed for every method, also when no case above matched, so the listing shows the value that
  // entered the analysis next to the data it was given.
  b.put(m.sub_loss_factor[i], 19, " Subsystem loss factor value used in the analysis");

  int fm = m.sub_forced_rad_method[i];
  if (radiating(t)) {
    int rm = m.sub_radloss_method[i], ro = m.sub_rad_option[i];
    // Only the first matching branch prints. Method 1 then depends on the radiation option and
    // method 4 on the forced radiation method: with method 4 and forced method 3, efficiencies of
    // 0.8 into the room and 0.9 into free space print as 1.7. Forced method 5 has no branch here
    // and prints no efficiency.
    if (rm == 0) b.put(0, 20, " Radiation loss already included in the loss factor for this subsystem");
    else if (rm == 1 && ro != 0)
      b.put(m.sub_rad_maidanik[i], 20, " Calculated resonant radiation efficiency to use in calculating radiation loss factor");
    else if (rm == 1)
      b.put(m.sub_user_rad_eff[i], 20,
            " User entered resonant radiation efficiency to use in calculating radiation loss factor");
    else if (rm == 4 && fm == 1)
      b.put(m.sub_rad_lyon_room[i], 20,
            " Calculated radiation efficiency for radiation into a room to use in calculating the radiation loss "
            "factor");
    else if (rm == 4 && fm == 2)
      b.put(m.sub_rad_davy_diffuse[i], 20,
            " Calculated forced radiationefficiency to use in calculating radiation loss factor");
    else if (rm == 4 && fm == 3)
      b.put(double(m.sub_rad_lyon_room[i]) + m.sub_rad_davy_diffuse[i], 20,
            " Calculated radiation efficiency for radiation into a room and into free space on the other side, to "
            "use in calculating radiation loss factor");
    else if (rm == 4 && fm == 4)
      b.put(m.sub_user_forced_rad_eff[i], 20,
            " User entered radiation efficiency to use in calculating radiation loss factor");
    // Follows whichever branch was taken, and also when none was, so each radiating type has at
    // least this row 20.
    b.put(m.sub_rad_loss_factor[i], 20, " Calculated radiation loss factor");
  }
  // sub_volume is a profile height for corrugated plates with method 1 and a true volume for type
  // 16. Ducts have a volume too, set in response_quantities, but it gets no row.
  if (corrugated(t) && m.sub_profile_method[i] == 1) b.put(m.sub_volume[i], 21, " Peak to trough height (m)");
  else if (t == 16) b.put(m.sub_volume[i], 21, " 3D room volume (m^3)");

  // Row 22 reports the forced radiation method for itself, independent of the loss method used in
  // row 20. Method 5, the 1-D space, therefore shows its efficiency here only.
  if (radiating(t)) {
    b.put(fm, 22, " Forced radiation efficiency calculation method");
    switch (fm) {
      case 1: b.put(m.sub_rad_lyon_room[i], 22, " Calculated forced rad. efficiency for radiation into a room"); break;
      case 2:
        b.put(m.sub_rad_davy_diffuse[i], 22, " Calculated forced radiation efficiency for radiation to free space");
        break;
      case 3:
        b.put(double(m.sub_rad_lyon_room[i]) + m.sub_rad_davy_diffuse[i], 22,
              " Calculated forced radiation efficiency for radiation into a room and into free space on the other "
              "side");
        break;
      case 4: b.put(m.sub_user_forced_rad_eff[i], 22, " User entered forced radiation efficiency"); break;
      case 5:
        b.put(m.sub_rad_davy_plane[i], 22, " Calculated forced rad. efficiency for radiation into a 1-D space");
        break;
      default: break;
    }
  }

  int x = m.sub_excitation_type[i];
  // A reference, not a copy: the assignments below change the method in the model and not just in
  // this listing.
  int& fim = m.sub_force_imp_method[i];
  if (x == 1 || x == 3) {
    impedance_rows(b, 23, fim, fim, m.sub_user_force_imp_re[i], m.sub_user_force_imp_im[i], m.sub_force_imp_re[i],
                   m.sub_force_imp_im[i], kPointForceLabels);
  } else if (x == 11 || x == 12) {
    // Line force labels have no modal density rows, so method 3 is turned into 2 and the computed
    // values are listed as detailed theory. Without this step method 3 would print no impedance at
    // all.
    if (fim == 3) fim = 2;
    impedance_rows(b, 23, fim, fim, m.sub_user_force_imp_re[i], m.sub_user_force_imp_im[i], m.sub_force_imp_re[i],
                   m.sub_force_imp_im[i], kLineForceLabels);
  } else if (x == 5 || x == 6 || x == 10) {
    // The same replacement for the acoustic labels, which have no modal rows either. It happens
    // only for these excitation types; under types 1 and 3 method 3 stays and prints its own rows.
    if (fim == 3) fim = 2;
    impedance_rows(b, 23, fim, fim, m.sub_user_force_imp_re[i], m.sub_user_force_imp_im[i], m.sub_force_imp_re[i],
                   m.sub_force_imp_im[i], kAcousticLabels);
  }
  // A plain copy, so the moment method in the model is not altered. Neither moment label set has
  // modal rows, so method 3 prints no row 24. The Model constructor presets this method to 1,
  // which selects the user rows.
  int mim = m.sub_moment_imp_method[i];
  if (x == 2 || x == 4) {
    impedance_rows(b, 24, mim, mim, m.sub_user_moment_imp_re[i], m.sub_user_moment_imp_im[i], m.sub_moment_imp_re[i],
                   m.sub_moment_imp_im[i], kPointMomentLabels);
  } else if (x == 12 || x == 14) {
    // The line moment impedance that the input power uses.
    impedance_rows(b, 24, mim, mim, m.sub_user_moment_imp_re[i], m.sub_user_moment_imp_im[i], m.sub_moment_imp_re[i],
                   m.sub_moment_imp_im[i], kLineMomentLabels);
  }

  // The meaning and unit of both values depend on the excitation type: the first can be a force, a
  // moment, a velocity or a sound level. The switch below has to pair each with the right label.
  double x1 = m.sub_excitation1[i], x2 = m.sub_excitation2[i];
  int o41 = m.sub_option41_int[i];
  switch (x) {
    case 0: b.put(0, 25, " No external excitation"); break;
    case 1:
      b.put(x1, 25, " External RMS point force (N)");
      if (plate(t)) b.put(x2, 25, " External force diameter (m)");
      break;
    case 2:
      b.put(x1, 25, " External RMS point moment (N-m)");
      // The moment arm is limited to the radiating types, while the force diameter above is
      // printed for all plates, so a type 7 plate gets a diameter in case 1 but no arm here.
      if (radiating(t)) b.put(x2, 25, " Moment arm (m)");
      break;
    case 3:
      b.put(x1, 25, " External RMS point velocity (N)");
      if (plate(t)) b.put(x2, 25, " External force diameter used to generate velocity (m)");
      break;
    case 4:
      b.put(x1, 25, " External RMS point rotational velocity (m/s)");
      if (plate(t)) b.put(x2, 25, " External moment arm used to generate the rot. velocity (m)");
      break;
    case 5:
      b.put(x1, 25, " External reverberant field SPL (dB)");
      if (radiating(t))
        b.put(o41, 25, " Radiation efficiency calculation method for the plate generating the reverberant field");
      break;
    case 6: b.put(x1, 25, " Internally generated reverberant field SPL (dB)"); break;
    case 7:
      b.put(x1, 25, " Turbulent flow SPL ");
      b.put(x2, 25, " Turbulent flow speed (m/s)");
      b.put(o41, 25, " Turbulent flow direction (see manua1)");
      break;
    case 9:
      b.put(x1, 25, " External point force (N) applied to beam on plate");
      b.put(x2, 25, " beam width (m)");
      // errordata_text reports this number, under entry 41, when it is not a subsystem of the
      // model.
      b.put(o41, 25, " Attached plate subsystem number");
      break;
    case 10:
      b.put(x1, 25, " Plane internal source mean square velocity (mm^2/s^2)");
      b.put(x2, 25, " Plane internal source area (m^2)");
      b.put(o41, 25, " Plane internal source location");
      break;
    case 11: b.put(x1, 25, " External RMS line force (N/m)"); break;
    case 12: b.put(x1, 25, " External RMS line moment (N-m/m)"); break;
    case 13: b.put(x1, 25, " External RMS line vibration velocity (m/s)"); break;
    case 14: b.put(x1, 25, " External RMS line rotational velocity (rad/s)"); break;
    default: break;
  }

  // sub_core_thickness holds the mass per plan area for corrugated plates and a real core
  // thickness for sandwich plates, so the two branches share row 26 under different labels.
  if (corrugated(t)) {
    b.put(m.sub_core_thickness[i], 26, " Mass/unit plan area (kg/m^3)");
  } else if (sandwich(t)) {
    b.put(m.sub_core_thickness[i], 26, " Core thickness (m)");
    b.put(m.sub_core_shear_x[i], 27, " Core shear stiffness or modulus in the x-direction");
    b.put(m.sub_core_shear_y[i], 27, " Core shear stiffness or modulus in the y-direction");
    b.put(m.sub_core_density[i], 28, " Core density (kg/m^3)");
  }
  // The three conditions exclude one another, so each type gets at most one row. The ring
  // frequency uses row number 0, not 29.
  if (plate(t)) b.put(m.sub_aspect_ratio[i], 29, " Plate aspect ratio (>=1.0)");
  else if (t == 17) b.put(m.sub_aspect_ratio[i], 29, " Wall aspect ratio (>=1.0)");
  else if (t == 13) b.put(m.sub_ring_freq[i], 0, " Cylinder ring frequency (Hz)");

  // Not the same list as radiating: the sandwich types 12 and 25 are absent, so they get neither
  // critical frequency nor side lengths.
  if (t == 9 || t == 10 || t == 11 || t == 21 || t == 22) {
    b.put(m.sub_crit_freq[i], 0, " Plate critical frequency (Hz)");
    // Shape 1 prints two sides; any other value is treated as circular and prints the radius.
    if (m.sub_shape[i] != 1) {
      b.put(m.sub_radius[i], 0, " Plate radius");
    } else {
      b.put(m.sub_long_side[i], 0, " Length of longest side of plate");
      b.put(m.sub_short_side[i], 0, " Length of shortest side of plate");
    }
  }
  if (rng(t, 7, 10) || t == 12 || t == 23 || t == 24 || t == 25) {
    b.put(m.sub_long_speed[i], 0, " Longitudinal wave speed");
    b.put(m.sub_bend_speed[i], 0, " Bending wave speed");
  } else if (corrugated(t)) {
    // Corrugated plates bend differently along and across the ribs, so an average and both
    // directional speeds are listed, where the types above have a single bending speed.
    b.put(m.sub_long_speed[i], 0, " Longitudinal wave speed");
    b.put(m.sub_bend_speed[i], 0, " Geometric average bending wave speed");
    b.put(m.sub_bend_speed_across[i], 0, " Bending wave speed across corrugations");
    b.put(m.sub_bend_speed_par[i], 0, " Bending wave speed parallel to corrugations");
  }
  // Closes each block with a fixed row number, 100, which none of the other rows uses; it lets a
  // reader find the end although the number of rows varies.
  b.put(0, 100, " End of data for this subsystem");
}

}  // namespace

// Takes the model by non-const reference because block may replace a force impedance method. With
// no subsystems the result is the count line alone.
std::string subsysdat_text(Model& m) {
  std::string s = fmt_i0(m.n_subsystems) + " Number of subsystems" + kEol;
  for (int i = 1; i <= m.n_subsystems; ++i) {
    std::string name = subsystem_type_name(m.sub_type[i]);
    // Pads the name to exactly 80 characters, and would cut a longer one, so the name lines all
    // have the same layout.
    name.resize(80, ' ');
    s += fmt_i(i, 3) + fmt_i(m.sub_type[i], 3) + name + kEol;
  }
  // A second loop, so that all the name lines come before the first block.
  for (int i = 1; i <= m.n_subsystems; ++i) block(m, s, i);
  return s;
}

}  // namespace powerflow

namespace powerflow {

// The table is ordered by type code, with code 1 at index 0: type 9 reads entry 8, the infinite
// bending plate. Names start with a blank that separates them from the type number in front.
std::string subsystem_type_name(int type) {
  static const char* const names[] = {
      " Beam, infinite, axial waves",
      " Beam, semi-infinite, axial waves",
      " Beam, infinite, torsional waves",
      " Beam, semi-infinite, torsional waves",
      " Beam, infinite, bending waves",
      " Beam, semi-infinite, bending waves",
      " Isotropic plate, infinite, in-plane compressional waves",
      " Isotropic plate, semi-infinite, in-plane compressional waves",
      " Isotropic plate, infinite, bending waves",
      " Isotropic plate, semi-infinite, bending waves",
      " Corrugated plate, infinite, bending waves",
      " Sandwich plate, infinite, bending waves",
      " Thin-walled cylinder, bending waves",
      " 1-D acoustic duct, infinite",
      " 1-D acoustic duct, semi-infinite",
      " 3-D acoustic space",
      " Wall cavity between two partitions",
      " User entered subsystem",
      " Corrugated plate, infinite, in-plane compressional waves",
      " Corrugated plate, semi-infinite, in-plane compressional waves",
      " Corrugated plate, semi-infinite in stiffest direction, bending waves",
      " Corrugated plate, semi-infinite in least stiff direction, bending waves",
      " Sandwich plate, infinite, in-plane compressional waves",
      " Sandwich plate, semi-infinite, in-plane compressional waves",
      " Sandwich plate, semi-infinite, bending waves",
  };
  // Must come before the lookup, since a code outside 1 to 25 would read past the table. The upper
  // limit is written out, so adding a name means raising it as well.
  if (type < 1 || type > 25) return " Unknown subsystem type";
  return names[type - 1];
}

}  // namespace powerflow
