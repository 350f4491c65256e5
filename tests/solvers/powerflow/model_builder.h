// Writes the solver's three input files as the front end does, with the
// front end's defaults for every data line not given.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model.h"
#include "outputs.h"

namespace pftest {

struct Sub {
  int type;
  std::map<int, double> lines;  // data line (6..43) -> value
};

struct Group {
  int s[5] = {0, 0, 0, 0, 0};
  int points = 1, flex = 0;
  double k = 0, kr = 0, user_clf = 0, dim = 0;
};

struct Junction {
  int type;
  double mass_or_length = 0;
  int pinned = 0;
  double gyration = 0;
  std::vector<Group> groups;
};

std::string subsystem_file(double freq, const std::vector<Sub>& subs, double rho0 = 1.206, double c0 = 343.0);
std::string junction_file(const std::vector<Junction>& js);
std::string options_file(double freq, double bandwidth, int invert = 1, int iterations = 1);

// Writes the three files into dir.
void write_model(const std::string& dir, const std::string& sub, const std::string& jn, const std::string& opt);

// A fresh, empty temporary directory named after the running test, removed with
// everything in it when the object goes, also when the test fails.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  operator const std::string&() const { return path_; }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

// Reads the three input files of dir and runs every stage on them in this process; the
// output files' texts go to `out` when it is given.
std::unique_ptr<powerflow::Model> solve_files(const std::string& dir, powerflow::Outputs* out = nullptr);

// Every solved model dissipates, in its damping, the power put into it: the sum
// of eta_i w E_i is the total input power, and each subsystem's own balance holds.
void expect_energy_balance(const powerflow::Model& m);

// n_a eta_ab = n_b eta_ba for every pair of subsystems.
void expect_reciprocity(const powerflow::Model& m);

}  // namespace pftest
