// Writes the solver's three input files as the front end does, with the
// front end's defaults for every data line not given.
#pragma once

#include <map>
#include <string>
#include <vector>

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

// A fresh, empty temporary directory named after the running test.
std::string temp_dir();

std::string read_file(const std::string& path);

}  // namespace pftest
