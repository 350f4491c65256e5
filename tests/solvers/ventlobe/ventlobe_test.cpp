// The outlet-directivity library against the physics of the unflanged pipe (Levine and
// Schwinger, Phys. Rev. 73, 383, 1948), its table hand-over, its files and its bad inputs.
#include "ventlobe.h"

#include "solvers/ventlobe/outlet_table.h"

#include <gtest/gtest.h>

#include <dlfcn.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// |R| of the open end by Levine and Schwinger's eq. VI.5:
// ln|R| = -(2 ka / pi) Int_0^ka atan(-J1(x)/N1(x)) dx / (x sqrt((ka)^2 - x^2)),
// integrated here with x = ka sin t and the general-order Bessel functions of <cmath>.
double reflection(double ka) {
    // The substitution turns dx / sqrt((ka)^2 - x^2) into dt, which removes the singularity at x =
    // ka. The midpoints keep t off 0, where N1 is infinite and x divides. std::atan gives the
    // principal value, which stays continuous only below N1's first zero near 2.197; the tests go
    // up to ka = 2.
    const int n = 20000;
    double s = 0;
    for (int i = 0; i < n; ++i) {
        double t = (i + 0.5) * (M_PI / 2) / n;
        double x = ka * std::sin(t);
        s += std::atan(-std::cyl_bessel_j(1.0, x) / std::cyl_neumann(1.0, x)) / (ka * std::sin(t)) * (M_PI / 2) / n;
    }
    return std::exp(-2 * ka / M_PI * s);
}

std::string read(const fs::path &p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

} // namespace

TEST(ventlobeLobe, OmnidirectionalAtLowFrequency) {
    for (double angle : {0.0, 45.0, 90.0, 135.0, 180.0})
        EXPECT_NEAR(ventlobe::directivity(0.01, angle), 0, 0.005) << angle;
}

TEST(ventlobeLobe, OnAxisGainByReciprocity) {
    // G(0) = (ka)^2 / (1 - |R|^2): 1.05495 at ka 0.2 and 1.18495 at ka 0.4.
    for (double ka : {0.2, 0.4, 1.0, 2.0}) {
        double r = reflection(ka);
        EXPECT_NEAR(ventlobe::PlaneWaveLobe(ka).gain(0), ka * ka / (1 - r * r), 5e-5 * ka * ka / (1 - r * r)) << ka;
    }
    // Fixed values check the library without going through reflection().
    EXPECT_NEAR(ventlobe::PlaneWaveLobe(0.2).gain(0), 1.05495, 1e-5);
    EXPECT_NEAR(ventlobe::PlaneWaveLobe(0.4).gain(0), 1.18495, 1e-5);
}

TEST(ventlobeLobe, MeanOverTheSphereIsOne) {
    for (double ka : {0.3, 1.2, 2.0, 3.0}) {
        ventlobe::PlaneWaveLobe lobe(ka);
        // Simpson's rule in theta, independent of the library's own quadrature.
        const int n = 720;
        double s = 0;
        for (int i = 0; i <= n; ++i) {
            double th = M_PI * i / n;
            // Simpson's weights 1, 4, 2, ..., 4, 1 need an even n.
            double w = i == 0 || i == n ? 1 : i % 2 ? 4 : 2;
            s += w * lobe.gain(th) * std::sin(th);
        }
        // The mean is the integral of G 2 pi sin(theta) over 4 pi, that is half the integral of G
        // sin(theta). pi / n / 3 is Simpson's step factor and the last 2 is that half.
        EXPECT_NEAR(s * M_PI / n / 3 / 2, 1, 1e-3) << ka;
    }
}

TEST(ventlobeLobe, ContinuousWhereTheModelsMeet) {
    for (double angle : {0.0, 30.0, 90.0, 150.0}) {
        // The formulas change at ka 2 and 3.5; 1e-6 to either side must give nearly the same
        // value.
        EXPECT_NEAR(ventlobe::directivity(2 - 1e-6, angle), ventlobe::directivity(2 + 1e-6, angle), 1e-3);
        EXPECT_NEAR(ventlobe::directivity(3.5 - 1e-6, angle), ventlobe::directivity(3.5 + 1e-6, angle), 1e-3);
        // From 3.5 on: the table.
        float row[12];
        outlet_table::table_row(static_cast<float>(angle), row);
        EXPECT_NEAR(ventlobe::directivity(5, angle), outlet_table::table_di(row, 5), 1e-5);
    }
}

TEST(ventlobeLobe, CloseToTheTableWhereThePlaneWaveRules) {
    // These ka values belong to the table's first five columns; its rows are 15 degrees apart, so
    // r = 8 is 120 degrees.
    const double ka[5] = {0.2, 0.4, 0.7, 1, 2};
    for (int c = 0; c < 5; ++c)
        for (int r = 0; r <= 8; ++r)
            EXPECT_NEAR(ventlobe::directivity(ka[c], 15.0 * r), outlet_table::stack_directivity_table[r][c], 1.5)
                << "ka " << ka[c] << " angle " << 15 * r;
}

// Gives each test an empty folder named after the process and the test, so that runs side by side
// do not meet.
class ventlobeFiles : public ::testing::Test {
  protected:
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("qex6_ventlobe_" + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    void input(const std::string &text) { std::ofstream(dir / "directivity_cut.inp", std::ios::binary) << text; }
};

TEST_F(ventlobeFiles, OutputOfAGoldenInput) {
    fs::copy_file(fs::path(QEX_TEST_DATA) / "golden.inp", dir / "directivity_cut.inp");
    std::string err;
    ASSERT_TRUE(ventlobe::run_in(dir, err)) << err;
    std::string out = read(dir / "DIRECTIVITY.OUT");
    EXPECT_EQ(out, read(fs::path(QEX_TEST_DATA) / "golden.out"));
    // 27 lines; the second of each three is an octave centre.
    std::istringstream in(out);
    std::string line;
    int n = 0;
    const char *octaves[9] = {"31.5", "63.0", "125.0", "250.0", "500.0", "1000.0", "2000.0", "4000.0", "8000.0"};
    while (std::getline(in, line)) {
        // n counts from 0: n = 4 is the second line of the second three, as 4 % 3 = 1, and
        // octaves[4 / 3] is "63.0". rfind with position 0 is a prefix test.
        if (n % 3 == 1) {
            EXPECT_EQ(line.rfind(octaves[n / 3], 0), 0u) << line;
        }
        ++n;
    }
    EXPECT_EQ(n, 27);
}

TEST_F(ventlobeFiles, BadInputsLeaveNoFile) {
    // In turn: nothing, too few lines, a word for a number, a zero or negative value in each of
    // the first three lines, angles outside 0 to 180, an angle with a fraction, and a number
    // beyond the range of a double.
    const char *bad[] = {"",
                         "342.9\n1.2\n0.5\n",
                         "342.9\n1.2\nhalf\n1\n0\n",
                         "0\n1.2\n0.5\n1\n0\n",
                         "342.9\n-1.2\n0.5\n1\n0\n",
                         "342.9\n1.2\n0\n1\n0\n",
                         "342.9\n1.2\n0.5\n1\n181\n",
                         "342.9\n1.2\n0.5\n1\n-1\n",
                         "342.9\n1.2\n0.5\n1\n45.5\n",
                         "342.9\n1.2\n0.5\n1\n4e999\n"};
    for (const char *text : bad) {
        // The old file shows that a failed run removes earlier results rather than just writing
        // none.
        std::ofstream(dir / "DIRECTIVITY.OUT") << "old";
        input(text);
        std::string err;
        EXPECT_FALSE(ventlobe::run_in(dir, err)) << text;
        EXPECT_FALSE(err.empty());
        EXPECT_FALSE(fs::exists(dir / "DIRECTIVITY.OUT")) << text;
    }
    fs::remove(dir / "directivity_cut.inp");
    std::string err;
    EXPECT_FALSE(ventlobe::run_in(dir, err));
}

TEST_F(ventlobeFiles, TheBuiltLibraryReturnsToItsHost) {
    fs::path old = fs::current_path();
    // The entry point is given no path, so the files are looked for in the current folder. That
    // setting is process-wide, hence the return to old before TearDown deletes dir.
    fs::current_path(dir);
    void *lib = dlopen(QEX_FUNCTIONS_DIR "/ventlobe.so", RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    auto entry = reinterpret_cast<void (*)(int *)>(dlsym(lib, "VENTLOBE"));
    ASSERT_NE(entry, nullptr);
    int word = 0;
    input("342.9\n1.2\n0\n1\n0\n"); // no outlet
    // The library runs inside the test process: if it ended the program on bad input, the test
    // would not get past this call. The second call shows that it still works after a refusal.
    entry(&word);
    EXPECT_FALSE(fs::exists("DIRECTIVITY.OUT"));
    input("342.9\n1.206\n0.5\n6\n45\n");
    entry(&word);
    EXPECT_EQ(read("DIRECTIVITY.OUT").size() > 0, true);
    // entry points into the library and must not be called after this.
    dlclose(lib);
    fs::current_path(old);
}
