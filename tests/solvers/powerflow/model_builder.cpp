/*
 * Builds the text of the solver's subsystem, junction and options inputs, puts it on disk, and
 * runs the solver in-process on such files. A test passes the three builders' strings to
 * write_model, usually with a TempDir as the target, then either starts the program there or calls
 * solve_files. The two expect functions take the solved model and check its physics from energies
 * and coupling factors, without needing reference results.
 */
#include "model_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <utility>

#include <unistd.h>

#include "input.h"
#include "outputs.h"
#include "run.h"

namespace pftest {

namespace {

double default_line(int k) {
  switch (k) {
    case 6: return 7800;
    case 7: return 2.07e9;
    case 8: return 0.3;
    case 9: case 10: return 0.00001;
    case 11: return 1.0;
    case 12: return 0.003;
    case 13: return 1.0;
    case 14: return 0.1;
    case 15: case 16: return 1;
    case 17: return 2;
    case 18: return 1;
    case 19: return 8;
    case 20: return 0;
    case 21: return 1.0;
    case 22: return 0;
    case 23: case 24: return 2;
    case 25: return 0;
    case 26: case 27: return 1.0;
    case 28: return 0.1;
    case 29: return 1.0;
    case 43: return 1.0;
    default: return 0.1;
  }
}

// The format must take exactly one double. Text beyond 63 characters is cut off rather than
// overrunning the buffer.
std::string fmt(const char* f, double v) {
  char b[64];
  std::snprintf(b, sizeof b, f, v);
  return b;
}

}  // namespace

std::string subsystem_file(double freq, const std::vector<Sub>& subs, double rho0, double c0) {
  std::string s;
  s += fmt("%f", freq) + "\tAnalysis frequency (Hz) (1)\n";
  s += std::to_string(subs.size()) + "\tNumber of subsystems (2)\n";
  s += fmt("%f", rho0) + "\tDensity of surrounding fluid (kg/m^3) (3)\n";
  s += fmt("%f", c0) + "\tSpeed of sound in surrounding fluid (m/s) (4)\n";
  for (const Sub& x : subs) s += std::to_string(x.type) + "\t";
  s += "Subsystem type (5)\n";
  // The table is transposed: a row per data line, a column per subsystem in the order of subs.
  // Keys outside 6 to 43 are never looked up, so they have no effect.
  for (int k = 6; k <= 43; ++k) {
    for (const Sub& x : subs) {
      auto it = x.lines.find(k);
      double v = it != x.lines.end() ? it->second : default_line(k);
      const char* f = (k == 7 || k == 9 || k == 10) ? "%e" : ((k >= 14 && k <= 20) || (k >= 22 && k <= 25)) ? "%5.0f" : "%f";
      s += fmt(f, v) + "\t";
    }
    s += "label of line (" + std::to_string(k) + ")\n";
  }
  return s;
}

std::string junction_file(const std::vector<Junction>& js) {
  std::ostringstream o;
  o << js.size() << "\tNumber of junctions in the overall system.\n";
  int j = 0;
  for (const Junction& x : js) {
    ++j;
    o << j << "\t" << x.type << "\t" << x.groups.size() << "\t1\t" << fmt("%f", x.mass_or_length) << "\t" << x.pinned
      << "\t" << fmt("%f", x.gyration) << "\tJunction line\t(0)\n";
    // Group rows carry no junction number; they belong to the header above through its group count
    // and their position.
    for (const Group& g : x.groups) {
      // All five slots are written, so a pair such as {3, 6} becomes 3 6 0 0 0.
      for (int p = 0; p < 5; ++p) o << g.s[p] << "\t";
      o << g.points << "\t" << g.flex << "\t" << fmt("%e", g.k) << "\t" << fmt("%e", g.kr) << "\t"
        << fmt("%e", g.user_clf) << "\t" << fmt("%f", g.dim) << "\tGroup line\t(0)\n";
    }
  }
  return o.str();
}

std::string options_file(double freq, double bandwidth, int invert, int iterations) {
  return fmt("%f", freq) + "\tAnalysis frequency (Hz) (1)\n" + fmt("%f", bandwidth) + "\tBandwidth (2)\n" +
         std::to_string(invert) + "\tReady to invert (3)\n" + std::to_string(iterations) +
         "\tNumber of iterations to refine result (4)\n";
}

// The directory must already exist. Each temporary stream closes at the end of its statement, so
// the files are complete on return.
void write_model(const std::string& dir, const std::string& sub, const std::string& jn, const std::string& opt) {
  std::ofstream(dir + "/powerflow.inp") << sub;
  std::ofstream(dir + "/powerflowcoupl.inp") << jn;
  std::ofstream(dir + "/SEApage5.INP") << opt;
}

// Construct this only inside a running test, because current_test_info() is null elsewhere. The
// process id separates parallel runs, and the counter separates several directories within one
// test.
TempDir::TempDir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  static int serial = 0;
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("powerflow_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                             std::to_string(::getpid()) + "_" + std::to_string(++serial));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  path_ = p.string();
}

TempDir::~TempDir() {
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

// A file that cannot be opened yields an empty string, the same as an empty file.
std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

std::unique_ptr<powerflow::Model> solve_files(const std::string& dir, powerflow::Outputs* out) {
  auto m = std::make_unique<powerflow::Model>();
  struct Input {
    const char* name;
    bool (*parse)(powerflow::Model&, std::string_view, std::string&);
  };
  const Input inputs[] = {{"powerflow.INP", powerflow::parse_subsystem_file},
                          {"powerflowcoupl.INP", powerflow::parse_junction_file},
                          {"SEApage5.INP", powerflow::parse_options_file}};
  for (const Input& in : inputs) {
    std::string text, error;
    // ASSERT macros need a void function, so failures here are recorded and the run continues; the
    // caller still gets a non-null model.
    EXPECT_TRUE(powerflow::read_text_file(powerflow::find_input_file(dir, in.name), text)) << in.name;
    EXPECT_TRUE(in.parse(*m, text, error)) << in.name << ": " << error;
  }
  powerflow::Outputs o;
  powerflow::compute(*m, o);
  if (out) *out = std::move(o);
  return m;
}

void expect_energy_balance(const powerflow::Model& m) {
  const int n = m.n_subsystems;
  const double w = powerflow::omega(m);
  double in = 0, lost = 0, scale = 0;
  for (int i = 1; i <= n; ++i) {
    double E = double(m.sub_modal_energy[i]) * m.sub_modal_density[i];
    // Model arrays count subsystems from 1, but inpower counts from 0.
    double P = m.inpower[i - 1];
    in += P;
    lost += m.sub_loss_factor[i] * w * E;
    // Subsystem i: what comes in from outside and from the others, less what leaves.
    double out = 0, back = 0;
    for (int j = 1; j <= n; ++j) {
      // The subsystem's own damping is counted separately in own.
      if (j == i) continue;
      out += m.clf[i][j] * w * E;
      back += m.clf[j][i] * w * double(m.sub_modal_energy[j]) * m.sub_modal_density[j];
    }
    double own = m.sub_loss_factor[i] * w * E;
    scale = std::max({scale, std::fabs(P), own, out, back});
    // The tolerance follows the largest flow, since big exchanges between subsystems nearly
    // cancel.
    EXPECT_NEAR(P + back, own + out, 1e-5 * std::max({std::fabs(P), own, out, back}) + 1e-30) << "subsystem " << i;
  }
  // With no input, all-zero energies would balance trivially, so the model needs a driven
  // subsystem.
  EXPECT_GT(in, 0.0);
  EXPECT_NEAR(lost, in, 1e-5 * scale) << "dissipated " << lost << " W of " << in << " W";
}

void expect_reciprocity(const powerflow::Model& m) {
  const int n = m.n_subsystems;
  for (int a = 1; a <= n; ++a)
    for (int b = a + 1; b <= n; ++b) {
      double ab = double(m.sub_modal_density[a]) * m.clf[a][b], ba = double(m.sub_modal_density[b]) * m.clf[b][a];
      // An uncoupled pair passes as 0 against 0, while coupling in one direction only fails.
      EXPECT_NEAR(ab, ba, 1e-5 * std::max(std::fabs(ab), std::fabs(ba))) << "pair " << a << ", " << b;
    }
}

}  // namespace pftest
