#include "model_builder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <unistd.h>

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
    for (const Group& g : x.groups) {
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

void write_model(const std::string& dir, const std::string& sub, const std::string& jn, const std::string& opt) {
  std::ofstream(dir + "/powerflow.inp") << sub;
  std::ofstream(dir + "/powerflowcoupl.inp") << jn;
  std::ofstream(dir + "/SEApage5.INP") << opt;
}

std::string temp_dir() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::filesystem::path p = std::filesystem::temp_directory_path() /
                            ("powerflow_" + std::string(info->test_suite_name()) + "_" + info->name() + "_" +
                             std::to_string(::getpid()));
  std::filesystem::remove_all(p);
  std::filesystem::create_directories(p);
  return p.string();
}

std::string read_file(const std::string& path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

}  // namespace pftest
