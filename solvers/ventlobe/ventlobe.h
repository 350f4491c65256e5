// Directivity of the open end of an unflanged circular pipe, for the exhaust-stack
// calculator: "directivity_cut.inp" in, "DIRECTIVITY.OUT" out.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace ventlobe {

inline constexpr const char *kInputName = "directivity_cut.inp";
inline constexpr const char *kOutputName = "DIRECTIVITY.OUT";

struct Input {
    double c = 342.9;     // speed of sound, m/s
    double rho = 1.206;   // kg/m3 (not needed by the model)
    double diameter = 0.5;
    double length = 1;    // not used
    int angle = 0;        // whole degrees from the outward axis
};

// The five values of the input file; false with a reason when the file is short, not
// numeric, or describes no outlet (c, rho or D not above 0, an angle outside 0 to 180).
bool parse_input(std::string_view text, Input &in, std::string &err);

// Levine and Schwinger's radiation of the plane wave from an unflanged pipe, for ka below
// the first radial cut-on: the power gain against angle, normalised to a mean of 1 over the
// sphere.
class PlaneWaveLobe {
  public:
    explicit PlaneWaveLobe(double ka);
    double gain(double theta) const; // theta in radians from the outward axis
    // Phi of the Wiener-Hopf factor at alpha = k cos(theta).
    double phi(double theta) const;

  private:
    double raw(double theta) const;
    double ka_;
    std::vector<double> sine_; // sine coefficients of arg[i J1 H1] along the outlet's cut
    double norm_ = 1;
};

// Directivity index in dB at ka and angle (degrees): the plane-wave lobe up to ka 2, the
// multimodal table from ka 3.5, the two gains blended linearly in lg ka between.
double directivity(double ka, double angle_deg);

// The nominal one-third-octave centres 25 Hz to 10 kHz.
extern const double kCentres[27];

std::string format_output(const Input &in);

// Reads dir/directivity_cut.inp and writes dir/DIRECTIVITY.OUT (deleted first); returns
// false with no output file when the input cannot be used or the output not written.
bool run_in(const std::filesystem::path &dir, std::string &err);

} // namespace ventlobe
