// The modal plenum program: the plane-wave limit against the expansion chamber, energy and
// reciprocity, the blend into the direct-and-reverberant model, the files it reads and writes.
#include "chooser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using chooser::Input;
using chooser::Plenum;

namespace {

constexpr double kPi = 3.141592653589793;

// The small rectangular chamber of the checks: 0.4 x 0.25 m section, 0.8 m long, centred
// circular openings of 0.08 m, rigid walls.
Input chamber(int orders_l, int orders_h) {
    Input in;
    in.code = 0;
    in.L = 0.4;
    in.H = 0.25;
    in.W = 0.8;
    in.in.r = in.out.r = 0.04;
    in.in.x = in.out.x = 0.2;
    in.in.z = in.out.z = 0.125;
    in.rho = 1.206;
    in.c = 342.9;
    in.zeta = {1e9, 0};
    in.orders_l = orders_l;
    in.orders_h = orders_h;
    return in;
}

// 10 lg[1 + (m - 1/m)^2 sin^2(kW) / 4]
double expansion_chamber(const Input &in, double f) {
    double m = in.L * in.H / (kPi * in.in.r * in.in.r);
    double s = std::sin(2 * kPi * f / in.c * in.W);
    return 10 * std::log10(1 + 0.25 * (m - 1 / m) * (m - 1 / m) * s * s);
}

double tl(const Plenum &p, double f) { return -10 * std::log10(p.modal_transmission(f)); }

// Reflected power at the inlet from the impedance the inlet duct sees.
double reflected(const Input &in, double f) {
    Plenum p(in);
    chooser::CavityImpedance z = p.impedance(f);
    double z1 = in.rho * in.c / in.in.area(), z2 = in.rho * in.c / in.out.area();
    std::complex<double> zin = z.z11 - z.z12 * z.z12 / (z2 + z.z22);
    return std::norm((zin - z1) / (zin + z1));
}

std::string read(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(chooserModel, OneModeIsTheExpansionChamber) {
    Input in = chamber(0, 0);
    Plenum p(in);
    for (double f = 20; f < 420; f += 7.3)
        EXPECT_NEAR(tl(p, f), expansion_chamber(in, f), 0.01) << f;
}

TEST(chooserModel, HigherOrdersOnlyAddTheOpeningsEndCorrections) {
    Input in = chamber(4, 5);
    Plenum p(in);
    for (double f = 20; f <= 150; f += 5)
        EXPECT_NEAR(tl(p, f), expansion_chamber(in, f), 0.2) << f;
}

TEST(chooserModel, LosslessWallsConserveEnergy) {
    // Rigid walls: what is not transmitted is reflected, also with cross modes propagating.
    Input in = chamber(4, 5);
    in.code = 2;
    in.in.x = 0.1;
    in.in.z = 0.07;
    in.out.x = 0.31;
    in.out.z = 0.18;
    in.zeta = {0, 1e9};
    for (double f : {63.0, 200.0, 611.0, 1000.0, 1900.0}) {
        Plenum p(in);
        EXPECT_NEAR(p.modal_transmission(f) + reflected(in, f), 1.0, 1e-6) << f;
    }
    // Openings of different size: the power carried by the outlet duct is counted in its
    // own area.
    Input wide = in;
    wide.out.r = 0.06;
    for (double f : {63.0, 611.0, 1900.0}) {
        Plenum p(wide);
        EXPECT_NEAR(p.modal_transmission(f) + reflected(wide, f), 1.0, 1e-6) << f;
    }
    // A wall that absorbs takes its share.
    in.zeta = {3, 1};
    for (double f : {63.0, 611.0, 1900.0}) {
        Plenum p(in);
        EXPECT_LT(p.modal_transmission(f) + reflected(in, f), 0.999) << f;
    }
}

TEST(chooserModel, InletAndOutletSwappedTransmitAlike) {
    Input in;
    in.code = 2;
    in.L = 1.2;
    in.H = 0.9;
    in.W = 1.5;
    in.in.r = in.out.r = 0.1;
    in.in.x = 0.3;
    in.in.z = 0.2;
    in.out.x = 0.8;
    in.out.z = 0.6;
    in.orders_l = 8;
    in.orders_h = 6;
    for (std::complex<double> zeta : {std::complex<double>(1e9, 0), std::complex<double>(4, -2)}) {
        in.zeta = zeta;
        Input swapped = in;
        std::swap(swapped.in, swapped.out);
        Plenum a(in), b(swapped);
        for (double f : {40.0, 180.0, 420.0, 777.0})
            EXPECT_NEAR(tl(a, f), tl(b, f), 1e-6) << f;
    }
}

TEST(chooserModel, StatisticalAbsorptionByKuttruffsClosedForm) {
    // alpha = 8 cos(mu)/|z| [1 - cos(mu)/|z| ln(1 + 2|z| cos(mu) + |z|^2)
    //         + cos(2 mu)/(|z| sin(mu)) atan(|z| sin(mu)/(1 + |z| cos(mu)))]
    for (std::complex<double> z : {std::complex<double>(2, 1), std::complex<double>(5, -3),
                                   std::complex<double>(0.5, 0.5), std::complex<double>(40, 0.001)}) {
        double r = std::abs(z), mu = std::arg(z);
        double closed = 8 * std::cos(mu) / r *
                        (1 - std::cos(mu) / r * std::log(1 + 2 * r * std::cos(mu) + r * r) +
                         std::cos(2 * mu) / (r * std::sin(mu)) * std::atan(r * std::sin(mu) / (1 + r * std::cos(mu))));
        EXPECT_NEAR(chooser::statistical_absorption(z), closed, 1e-9) << z;
    }
    // The largest value a locally reacting wall reaches: 0.951 at zeta = 1.567.
    EXPECT_NEAR(chooser::statistical_absorption({1.567, 0}), 0.951, 0.0005);
    EXPECT_NEAR(chooser::statistical_absorption({1e9, 0}), 0, 1e-7);
}

TEST(chooserModel, AboveTheBlendWellsRules) {
    // 3 x 2 x 2 m, centred 0.5 m openings, orders 4 and 5: the first order not summed is 5
    // along the 3 m length, 5 c / 6 = 285.75 Hz; the model is Wells' from 571.5 Hz on.
    Input in;
    in.code = 0;
    in.L = 3;
    in.W = 2;
    in.H = 2;
    in.in.r = in.out.r = 0.25;
    in.in.x = in.out.x = 1.5;
    in.in.z = in.out.z = 1;
    in.orders_l = 4;
    in.orders_h = 5;
    in.zeta = {2, 1};
    Plenum p(in);
    EXPECT_NEAR(p.blend_start(), 342.9 * 5 / 6, 1e-9);
    // Wells with k = 2, theta = 0, d = 2 m: A/(2 pi d^2) + A (1 - a)/(S a), the openings
    // counted as open area in the mean absorption a.
    double area = kPi * 0.0625, surface = 32;
    double alpha = 0.8704521454091743; // Kuttruff's closed form at zeta = 2 + j
    double mean = (alpha * (surface - 2 * area) + 2 * area) / surface;
    double wells = area / (2 * kPi * 4) + area * (1 - mean) / (surface * mean);
    EXPECT_NEAR(p.wells_transmission(), wells, 1e-9);
    for (double f : {571.5, 1000.0, 8000.0})
        EXPECT_NEAR(p.transmission(f), wells, 1e-12) << f;
    // Halfway up the octave, halfway between the models.
    double f = p.blend_start() * std::sqrt(2.0);
    EXPECT_NEAR(p.transmission(f), 0.5 * (p.modal_transmission(f) + wells), 1e-12);
    EXPECT_DOUBLE_EQ(p.transmission(200), p.modal_transmission(200));
}

TEST(chooserModel, PointsAndTheirLines) {
    Input in = chamber(2, 2);
    in.points = 200;
    std::vector<chooser::Point> pts = chooser::solve(in);
    ASSERT_EQ(pts.size(), 200u);
    EXPECT_DOUBLE_EQ(pts.front().f, 25);
    EXPECT_NEAR(pts.back().f, 10000, 1e-9);
    EXPECT_NEAR(pts[100].f / pts[99].f, std::pow(400.0, 1.0 / 199), 1e-12);
    // Every one-third-octave band from 25 Hz to 10 kHz gets points.
    const double edges[] = {22, 28, 35, 44, 57, 71, 88, 113, 141, 176, 225, 283, 353, 440,
                            565, 707, 880, 1130, 1414, 1760, 2250, 2825, 3530, 4400, 5650, 7070, 8800, 11300};
    for (int b = 0; b < 27; ++b) {
        int n = 0;
        for (const auto &p : pts)
            n += p.f > edges[b] && p.f <= edges[b + 1];
        EXPECT_GE(n, 3) << b;
    }
    for (const auto &p : pts) {
        EXPECT_LE(p.tl, 300);
        EXPECT_NEAR(p.tl, -10 * std::log10(p.tau), 1e-9);
    }
    std::string text = chooser::format_output({{25, 0.5, 3.0103}, {10000, 1e-40, 300}});
    EXPECT_EQ(text, "     25.000000   5.000000e-01     3.010300\n  10000.000000   1.000000e-40   300.000000\n");
    in.points = 1;
    ASSERT_EQ(chooser::solve(in).size(), 1u);
    EXPECT_DOUBLE_EQ(chooser::solve(in)[0].f, 25);
}

TEST(chooserInput, TheFourLayouts) {
    Input in;
    std::string err;
    ASSERT_TRUE(chooser::parse_input("0\n200\n0.4\n0.25\n0.8\n0.04\n0.03\n25\n10000\n1.2\n343\n3\n-1\n4\n5\n", in, err))
        << err;
    EXPECT_TRUE(in.in.circular && in.out.circular);
    EXPECT_DOUBLE_EQ(in.L, 0.4);
    EXPECT_DOUBLE_EQ(in.H, 0.25);
    EXPECT_DOUBLE_EQ(in.W, 0.8);
    EXPECT_DOUBLE_EQ(in.out.r, 0.03);
    EXPECT_DOUBLE_EQ(in.in.x, 0.2);
    EXPECT_DOUBLE_EQ(in.out.z, 0.125);
    EXPECT_EQ(in.zeta, std::complex<double>(3, -1));
    EXPECT_EQ(in.orders_l, 4);
    EXPECT_EQ(in.orders_h, 5);
    ASSERT_TRUE(chooser::parse_input("1 10 2 1 3 0.5 0.2 0.4 0.3 30 9000 1.2 343 5 0 0 100", in, err)) << err;
    EXPECT_FALSE(in.in.circular);
    EXPECT_DOUBLE_EQ(in.in.h, 0.2);
    EXPECT_DOUBLE_EQ(in.out.w, 0.4);
    EXPECT_DOUBLE_EQ(in.f_lo, 30);
    EXPECT_EQ(in.orders_h, 100);
    ASSERT_TRUE(chooser::parse_input("2,10,1,1,1,0.1,0.2,0.3,0.4,0.5,0.6,25,10000,1.2,343", in, err)) << err;
    EXPECT_DOUBLE_EQ(in.in.x, 0.3);
    EXPECT_DOUBLE_EQ(in.out.z, 0.6);
    EXPECT_EQ(in.zeta, std::complex<double>(chooser::kDefaultResistance, chooser::kDefaultReactance));
    EXPECT_EQ(in.orders_l, chooser::kDefaultOrdersLength);
    ASSERT_TRUE(chooser::parse_input("3 1600 3 2 2 0.5 0.4 0.6 0.3 0.8 0.5 2 1.5 25 10000 1.2 343", in, err)) << err;
    EXPECT_DOUBLE_EQ(in.in.w, 0.5);
    EXPECT_DOUBLE_EQ(in.out.x, 2);
    EXPECT_EQ(in.points, 1600);
}

TEST(chooserInput, BadInputsAreRefused) {
    const char *const bad[] = {
        "",
        "4 10 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 4 5",
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 4",         // short
        "0 10 1 1 x 0.1 0.1 25 10000 1.2 343 3 0 4 5",       // not numeric
        "0 10.5 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 4 5",     // N not whole
        "0 0 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 4 5",        // N below 1
        "0 1601 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 4 5",     // N above 1600
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 101 5",     // orders above 100
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 343 3 0 4 -1",      // orders below 0
        "0 10 1 0 1 0.1 0.1 25 10000 1.2 343 3 0 4 5",       // H 0
        "0 10 1 1 1 -0.1 0.1 25 10000 1.2 343 3 0 4 5",      // radius below 0
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 0 3 0 4 5",         // c 0
        "0 10 1 1 1 0.1 0.1 25 10000 0 343 3 0 4 5",         // rho 0
        "0 10 1 1 1 0.1 0.1 100 25 1.2 343 3 0 4 5",         // frequencies reversed
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 343 0 0 4 5",       // wall impedance 0
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 343 -1 5 4 5",      // negative resistance
        "0 10 1 1 1 0.6 0.1 25 10000 1.2 343 3 0 4 5",       // inlet wider than its wall
        "1 10 1 1 1 0.5 0.5 0.5 1.2 25 10000 1.2 343 3 0 4 5", // outlet higher than its wall
        "2 10 1 1 1 0.1 0.1 0.05 0.5 0.5 0.5 25 10000 1.2 343", // inlet over the wall's edge
        "3 10 1 1 1 0.2 0.2 0.2 0.2 0.5 0.5 0.5 0.95 25 10000 1.2 343",
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 1e999 3 0 4 5",     // overflow
        "0 10 1 1 1 0.1 0.1 25 10000 1.2 nan 3 0 4 5",
    };
    for (const char *text : bad) {
        Input in;
        std::string err;
        EXPECT_FALSE(chooser::parse_input(text, in, err)) << text;
        EXPECT_FALSE(err.empty()) << text;
    }
}

namespace {

// Runs the built program in a folder of its own; its exit status.
int run_program(const fs::path &dir) {
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0)
            _exit(127);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(QEX_CHOOSER, "chooser", static_cast<char *>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(chooserFiles, TheProgramWritesOnlyWhatItComputed) {
    fs::path dir = fs::temp_directory_path() / ("chooser_test_" + std::to_string(getpid()));
    fs::create_directories(dir);
    std::ofstream(dir / "plenum.out") << "stale\n";
    EXPECT_EQ(run_program(dir), 1); // no input
    EXPECT_FALSE(fs::exists(dir / "plenum.out"));
    std::ofstream(dir / "plenum.inp") << "0\n5\n0.4\n0.25\n0.8\n0.04\n0.04\n25\n10000\n1.206\n342.9\n1000000000\n0\n0\n0\n";
    ASSERT_EQ(run_program(dir), 0);
    std::istringstream out(read(dir / "plenum.out"));
    Input in = chamber(0, 0);
    int lines = 0;
    for (double f, tau, loss; out >> f >> tau >> loss; ++lines) {
        double expect_f = 25 * std::pow(400.0, lines / 4.0);
        EXPECT_NEAR(f, expect_f, 1e-6 * expect_f);
        // Below the first cross mode at 429 Hz, the expansion chamber; Wells' above.
        if (f < 400) {
            EXPECT_NEAR(loss, expansion_chamber(in, f), 0.01);
        }
        EXPECT_NEAR(tau, std::pow(10.0, -loss / 10), 1e-6 * tau);
    }
    EXPECT_EQ(lines, 5);
    std::ofstream(dir / "plenum.inp") << "0\n5\n0.4\n0.25\n0.8\n0.04\n0.04\n25\n10000\n1.206\n342.9\n1\n0\n0\n";
    EXPECT_EQ(run_program(dir), 1); // short
    EXPECT_FALSE(fs::exists(dir / "plenum.out"));
    fs::remove_all(dir);
}
