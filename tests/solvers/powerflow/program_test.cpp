// The powerflow program end to end: exact layout of the nine output files on a
// small hand-written model, and the failure paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "model_builder.h"

namespace fs = std::filesystem;

namespace {

const char* const kOutputs[] = {"powerflow.OUT", "Subsysdat.txt",   "Junctiondat.txt",      "SEAresults.txt",
                                "Errordata.txt", "CLF.txt",         "TLOSS.txt",            "Junction_results.txt",
                                "SEA_responses.txt"};

struct Result {
  int status = -1;
  std::string err;
};

// Runs the built program in dir with an argument vector; captures stderr.
Result run_program(const std::string& dir) {
  std::string exe = std::string(QEX_FUNCTIONS_DIR) + "/powerflow";
  std::string errfile = dir + "/.stderr";
  pid_t pid = fork();
  if (pid == 0) {
    if (chdir(dir.c_str()) != 0) _exit(127);
    int fd = open(errfile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd >= 0) dup2(fd, 2);
    char* argv[] = {const_cast<char*>(exe.c_str()), nullptr};
    execv(exe.c_str(), argv);
    _exit(127);
  }
  Result r;
  int st = 0;
  waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.err = pftest::read_file(errfile);
  return r;
}

std::vector<std::string> split_lines(const std::string& s) {
  std::vector<std::string> out;
  std::size_t b = 0;
  while (b < s.size()) {
    std::size_t e = s.find('\n', b);
    if (e == std::string::npos) e = s.size();
    out.push_back(s.substr(b, e - b + 1));
    b = e + 1;
  }
  return out;
}

// Rows of the inverse-times-matrix check hold rounding noise beside the ones;
// they are compared by value.
bool product_rows_match(const std::string& a, const std::string& b) {
  const std::string label = "(AMATRIX INV)(MATRIX) PRODUCT";
  if (a.find(label) == std::string::npos || b.find(label) == std::string::npos) return false;
  std::istringstream ia(a.substr(0, a.find(label))), ib(b.substr(0, b.find(label)));
  double x, y;
  while (ia >> x) {
    if (!(ib >> y) || std::fabs(x - y) > 1e-9) return false;
  }
  return !(ib >> y);
}

void copy_golden_inputs(const std::string& dir) {
  std::string g = std::string(QEX_TEST_DATA) + "/golden/";
  for (const char* f : {"powerflow.inp", "powerflowcoupl.inp", "SEApage5.INP"}) fs::copy_file(g + f, dir + "/" + f);
}

}  // namespace

TEST(powerflow_program, GoldenOutputFiles) {
  pftest::TempDir tmp;
  const std::string& dir = tmp.path();
  copy_golden_inputs(dir);
  Result r = run_program(dir);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : kOutputs) {
    std::string got = pftest::read_file(dir + "/" + name);
    std::string want = pftest::read_file(std::string(QEX_TEST_DATA) + "/golden/" + name);
    auto gl = split_lines(got), wl = split_lines(want);
    ASSERT_EQ(gl.size(), wl.size()) << name;
    for (std::size_t k = 0; k < gl.size(); ++k) {
      if (gl[k] != wl[k]) {
        EXPECT_TRUE(product_rows_match(gl[k], wl[k])) << name << " line " << k + 1 << "\n" << gl[k];
      }
    }
    for (const std::string& l : gl) ASSERT_TRUE(l.size() >= 2 && l.substr(l.size() - 2) == "\r\n") << name;
  }
  // The model is the worked T-junction (plates 1 and 3 in-plane, 2 bending) with
  // 1 N on plate 2 and an uncoupled user subsystem 4, at 1 kHz. By hand:
  // - speeds: plates 1, 3 of E = 2.5e10, rho = 1000: cL = 5000 m/s, bending
  //   (w^2 h^2 E / 12 rho)^(1/4) = 301 m/s; plate 2 of 7.78e10: cB = 400, cL = 8821,
  //   shear sqrt(E / 2 rho) = 6237 m/s.
  // - plate 2: m'' = 10, D = 6485 N m, fc = c0^2 / (2 pi) sqrt(m'' / D) = 735.3 Hz,
  //   so above coincidence sigma = 1 / sqrt(1 - fc / f) = 1.94 (Maidanik and
  //   Leppington), Fahy 0.51 times that, 0.991; Craik into a cavity 0.45 sqrt(P f / c0)
  //   = 2.77, the other cavity values capped at 3.
  // - tau = 4 Re Za Re Zb / |Z1 + Z2 + Z3|^2 averaged over the directions of the in-plane
  //   plates' field (the in-plane edges m'' w / kx, the bending edge free of moment; see
  //   direction_reference.h): tau(1,3) = 0.969, TL 0.136 dB; tau(1,2) = 0.0304, TL 15.2 dB
  //   (at normal incidence 0.961 and 0.0384).
  // - clf = tau c_g L / (pi w S) from the in-plane side, c_g L / (pi w S) = 0.05066:
  //   clf(1,3) = 4.91e-2, clf(1,2) = 1.54e-3; n1 = S w / cL^2 = 2.51e-3,
  //   n2 = S w / (2 cB^2) = 0.196, so clf(2,1) = n1 clf(1,2) / n2 = 1.97e-5.
  // - input power 1 / (8 sqrt(D m'')) = 4.91e-4 W; with e1 = e3 the balance gives
  //   e1 = clf(1,2) e2 / (eta + clf(1,2)) = 0.1334 e2 and
  //   e2 = P / (w (eta n2 + 2 n1 clf(1,2) (1 - 0.1334))) = 3.97e-5, E2 = 7.79e-6 J, so
  //   <v2^2> = E2 / 100 kg = 7.79e-2 mm^2/s^2 (108.9 dB) and
  //   <v1^2> = 0.1334 (n1 / n2) <v2^2> = 1.33e-4 (81.2 dB).
  std::string clf = pftest::read_file(dir + "/CLF.txt");
  EXPECT_NE(clf.find("       1     0.100E-01   0.154E-02   0.491E-01   0.000E+00\r\n"), std::string::npos);
  EXPECT_NE(clf.find("       2     0.197E-04   0.100E-01   0.197E-04   0.000E+00\r\n"), std::string::npos);
  std::string res = pftest::read_file(dir + "/SEAresults.txt");
  EXPECT_NE(res.find("2 45  0.779E-01  0.109E+03  0.000E+00  0.000E+00\r\n"), std::string::npos);
  EXPECT_NE(res.find("1 0  0.133E-03  0.812E+02"), std::string::npos);
  EXPECT_NE(res.find("4 11  0.000E+00  -Infinity"), std::string::npos);
  std::string out = pftest::read_file(dir + "/powerflow.OUT");
  for (const char* line : {
           "  0.000E+00  0.491E-03  0.000E+00  0.000E+00 EXTERNAL INPUT POWER (W)",
           "  0.301E+03  0.400E+03  0.301E+03  0.000E+00 SUBSYSTEM BENDING WAVESPEED",
           "  0.500E+04  0.882E+04  0.500E+04  0.000E+00 LONGITUDINAL WAVESPEED (m/s)",
           "  0.000E+00  0.624E+04  0.000E+00  0.000E+00 SHEAR WAVESPEED (m/s)",
           "  0.251E-02  0.196E+00  0.251E-02  0.500E-01 MODAL DENSITY (MODES/Hz)",
           "  0.000E+00  0.991E+00  0.000E+00  0.000E+00 RADIATION EFFICIENCY (FAHY)",
           "  0.000E+00  0.194E+01  0.000E+00  0.000E+00 RADIATION EFFICIENCY (MAIDANIK) TO FREE SPACE",
           "  0.000E+00  0.194E+01  0.000E+00  0.000E+00 RADIATION EFFICIENCY (LEPPINGTON) TO FREE SPACE",
           "  0.000E+00  0.300E+01  0.000E+00  0.000E+00 RADIATION EFFICIENCY (MAIDANIK), TO NARROW CAVITY",
           "  0.000E+00  0.277E+01  0.000E+00  0.000E+00 RADIATION EFFICIENCY (CRAIK), TO NARROW CAVITY",
           "  0.528E-05  0.397E-04  0.528E-05  0.000E+00   B-VECTOR, METHOD 1"})
    EXPECT_NE(out.find(line), std::string::npos) << line;
  // Each pair's TL is that of its first subsystem's waves: 2 -> 3 from the bending plate passes
  // tau(3 -> 2) k3 / k2 = 0.0304 x 400 / 5000 = 2.43e-3, 26.1 dB (the row of 2 in the report's
  // matrix likewise).
  EXPECT_NE(pftest::read_file(dir + "/TLOSS.txt")
                .find("     1  2      0.152E+02      1  3      0.136E+00      2  3      0.261E+02"),
            std::string::npos);
  // The mean-square velocity of the response table is what the front end shows, in mm^2/s^2.
  EXPECT_NE(pftest::read_file(dir + "/SEA_responses.txt").find("MS vel. (mm/s)^2"), std::string::npos);
  EXPECT_NE(pftest::read_file(dir + "/SEA_responses.txt").find("     0.779E-01     0.109E+03"), std::string::npos);

  auto m = pftest::solve_files(dir);
  pftest::expect_energy_balance(*m);
  pftest::expect_reciprocity(*m);
}

TEST(powerflow_program, InputNamesInAnyCase) {
  pftest::TempDir tmp;
  const std::string& dir = tmp.path();
  copy_golden_inputs(dir);
  fs::rename(dir + "/powerflow.inp", dir + "/POWERFLOW.Inp");
  fs::rename(dir + "/SEApage5.INP", dir + "/seapage5.inp");
  ASSERT_EQ(run_program(dir).status, 0);
  EXPECT_FALSE(pftest::read_file(dir + "/SEAresults.txt").empty());
}

TEST(powerflow_program, MissingOrUnreadableInputLeavesEmptyOutputs) {
  struct Case {
    const char* file;
    const char* replacement;  // nullptr: delete the file
  } cases[] = {
      {"powerflow.inp", nullptr},
      {"powerflowcoupl.inp", nullptr},
      {"SEApage5.INP", nullptr},
      {"SEApage5.INP", "1000.0\n0.23\nyes\n1\n"},
      {"powerflowcoupl.inp", "1\n1\t3\t1\t1\t0.0\t0\t0.0\n1\t2\t3\t0\t0\t1\t0\t0.0\t0.0\t0.0\n"},  // ends early
      {"powerflow.inp", "1000\n2.5\n1.2\n343\n"},  // a count with a decimal point
  };
  for (const Case& c : cases) {
    pftest::TempDir tmp;
  const std::string& dir = tmp.path();
    copy_golden_inputs(dir);
    // Stale results of an earlier run must not survive.
    std::ofstream(dir + "/SEAresults.txt") << "old results";
    if (c.replacement) std::ofstream(dir + "/" + c.file, std::ios::trunc) << c.replacement;
    else fs::remove(dir + "/" + c.file);
    Result r = run_program(dir);
    EXPECT_NE(r.status, 0) << c.file;
    EXPECT_NE(r.err.find("powerflow:"), std::string::npos) << c.file;
    for (const char* name : kOutputs) {
      ASSERT_TRUE(fs::exists(dir + "/" + name)) << name;
      EXPECT_EQ(fs::file_size(dir + "/" + name), 0u) << c.file << " " << name;
    }
  }
}

TEST(powerflow_program, ModelWithEveryJunctionType) {
  using pftest::Group;
  using pftest::Sub;
  std::map<int, double> beam = {{6, 7800}, {7, 2e11}, {9, 1e-7}, {10, 1e-7}, {13, 1e-3}, {11, 3}, {19, 1}, {30, 0.01}};
  std::map<int, double> plate = {{6, 7800}, {7, 2e11}, {12, 0.004}, {13, 4}, {11, 8}, {29, 2}, {19, 1}, {30, 0.01}};
  std::map<int, double> air = {{6, 1.206}, {7, 343}, {8, 0.1}, {19, 1}, {30, 0.01}};
  auto with = [](std::map<int, double> base, std::map<int, double> more) {
    for (auto [k, v] : more) base[k] = v;
    return base;
  };
  std::vector<Sub> subs = {
      {1, beam},                                                      // 1 axial beam
      {1, with(beam, {{25, 1}, {33, 1}, {23, 2}})},                   // 2 axial beam, driven
      {5, beam},                                                      // 3 bending beam
      {5, beam},                                                      // 4 bending beam
      {3, beam},                                                      // 5 torsional beam
      {9, with(plate, {{25, 1}, {33, 1}, {34, 0.01}})},               // 6 plate, driven
      {7, plate},                                                     // 7 in-plane plate
      {9, plate},                                                     // 8 plate
      {13, with(plate, {{13, 0.05}, {11, 2}, {12, 0.003}})},          // 9 cylinder
      {14, with(air, {{13, 0.1}, {11, 3}})},                          // 10 duct
      {15, with(air, {{13, 0.2}, {11, 3}})},                          // 11 duct
      {16, with(air, {{13, 80}, {11, 30}, {21, 50}})},                // 12 room
      {17, with(air, {{13, 4}, {11, 8}, {21, 0.4}})},                 // 13 cavity
      {9, with(plate, {{12, 0.006}})},                                // 14 second leaf
      {16, with(air, {{13, 90}, {11, 32}, {21, 60}})},                // 15 room
  };
  auto grp = [](std::initializer_list<int> s, double user = 0, double dim = 0.02, double wall = 0) {
    Group g;
    int p = 0;
    for (int v : s) g.s[p++] = v;
    g.user_clf = user;
    g.dim = dim;
    g.k = wall;
    g.points = 2;
    return g;
  };
  std::vector<pftest::Junction> js = {
      {1, 0, 0, 0, {grp({1, 2})}},          {2, 0, 0, 0, {grp({3, 1})}},
      {3, 0, 0, 0, {grp({3, 1, 4})}},       {4, 0, 0, 0, {grp({3, 1, 4, 2})}},
      {5, 0, 0, 0, {grp({2, 7})}},          {6, 0, 0, 0, {grp({3, 6}), grp({4, 6})}},
      {7, 0, 0, 0, {grp({1, 8})}},          {8, 0, 1, 0, {grp({3, 8})}},
      {9, 0, 0, 0, {grp({1, 9})}},          {10, 1, 0, 0, {grp({4, 6})}},
      {11, 1, 0, 0, {grp({6, 8})}},         {12, 1, 0, 0, {grp({6, 0, 8})}},
      {20, 0, 0, 0, {grp({10, 11})}},       {21, 1, 0, 0, {grp({6, 8})}},
      {22, 1, 0, 0, {grp({6, 7})}},         {23, 1, 0, 0, {grp({6, 7, 8})}},
      {24, 1, 0, 0, {grp({6, 7, 8, 7})}},   {31, 0, 0, 0, {grp({12, 6})}},
      {32, 0, 0, 0, {grp({13, 6})}},        {33, 0, 0, 0, {grp({12, 6, 15}, 0, 0.02, 2)}},
      {34, 0, 0, 0, {grp({12, 6, 13})}},    {35, 0, 0, 0, {grp({12, 6, 13, 14, 15}, 0, 0.5)}},
      {36, 0, 0, 0, {grp({12, 6, 13, 14, 15}, 0, 2.5)}}, {40, 0, 0, 0, {grp({12, 15}, 0.001)}},
  };
  js[21].groups[0].kr = 0;
  js[22].groups[0].kr = 1e6;
  pftest::TempDir tmp;
  const std::string& dir = tmp.path();
  pftest::write_model(dir, pftest::subsystem_file(500, subs), pftest::junction_file(js), pftest::options_file(500, 0.7, 1, 2));
  Result r = run_program(dir);
  ASSERT_EQ(r.status, 0) << r.err;
  for (const char* name : kOutputs) {
    std::string text = pftest::read_file(dir + "/" + name);
    EXPECT_FALSE(text.empty()) << name;
    EXPECT_EQ(text.find("NaN"), std::string::npos) << name;
  }
  std::string jd = pftest::read_file(dir + "/Junctiondat.txt");
  EXPECT_EQ(jd.substr(0, 4), "25\r\n");
  // The driven plate and the rooms it radiates into carry energy.
  std::string res = pftest::read_file(dir + "/SEAresults.txt");
  for (const char* row : {"\r\n6 ", "\r\n12 ", "\r\n15 "}) {
    std::size_t p = res.find(row);
    ASSERT_NE(p, std::string::npos) << row;
    EXPECT_EQ(res.substr(p, res.find("\r\n", p + 2) - p).find("Infinity"), std::string::npos) << row;
  }
  EXPECT_EQ(pftest::read_file(dir + "/Errordata.txt").substr(0, 2), "1 ");

  // Every coupled pair is reciprocal and the whole model dissipates what it is given.
  auto m = pftest::solve_files(dir);
  pftest::expect_energy_balance(*m);
  pftest::expect_reciprocity(*m);
  // The stiffener (beam 4 along plate 6) couples with physical factors.
  EXPECT_GT(m->clf[4][6], 0.0f);
  EXPECT_LT(m->clf[4][6], 1.0f);
  EXPECT_LT(m->clf[6][4], 1.0f);
  for (int a = 1; a <= m->n_subsystems; ++a)
    for (int b = 1; b <= m->n_subsystems; ++b)
      if (a != b) {
        EXPECT_LT(m->clf[a][b], 1.0f) << a << " to " << b;
      }
}
