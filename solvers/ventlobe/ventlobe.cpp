#include "ventlobe.h"

#include "solvers/ventlobe/outlet_table.h"

#include <cerrno>
#include <cmath>
#include <math.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>

namespace ventlobe {

const double kCentres[27] = {25,   31.5, 40,   50,   63,   80,   100,  125,  160,  200,  250,  315,  400, 500,
                             630,  800,  1000, 1250, 1600, 2000, 2500, 3150, 4000, 5000, 6300, 8000, 10000};

namespace {

constexpr int kSamples = 192;     // along the cut -k < beta < k
constexpr int kSphereNodes = 96;  // Gauss-Legendre in cos(theta) for the mean over the sphere
constexpr double kLobeLimit = 2.0, kTableFrom = 3.5;

// The C library's Bessel functions of order 1 (POSIX): many times faster than the
// general-order ones of <cmath>, to double precision.
double bessel_j1(double x) { return ::j1(x); }
double bessel_y1(double x) { return ::y1(x); }

// arg[i J1(x) H1(x)] = atan2(J1^2, -J1 Y1): in (0, pi) while x is below the first zero of J1.
double cut_phase(double x) {
    if (x < 1e-12)
        return 0;
    double j = bessel_j1(x), y = bessel_y1(x);
    return std::atan2(j * j, -j * y);
}

void gauss_legendre(int n, std::vector<double> &x, std::vector<double> &w) {
    x.assign(n, 0);
    w.assign(n, 0);
    for (int i = 0; i < n; ++i) {
        double z = std::cos(M_PI * (i + 0.75) / (n + 0.5)), z1 = 0, dp = 0;
        do {
            double p1 = 1, p2 = 0;
            for (int j = 1; j <= n; ++j) {
                double p3 = p2;
                p2 = p1;
                p1 = ((2.0 * j - 1) * z * p2 - (j - 1.0) * p3) / j;
            }
            dp = n * (z * p1 - p2) / (z * z - 1);
            z1 = z;
            z = z1 - p1 / dp;
        } while (std::fabs(z - z1) > 1e-15);
        x[i] = z;
        w[i] = 2 / ((1 - z * z) * dp * dp);
    }
}

} // namespace

// With beta = k cos(phi) the phase along the cut is f(phi), zero at both ends. Written as
// sqrt(1 - x^2) sum b_n U_{n-1}(x) (x = beta/k), i.e. f(phi) = sum b_n sin(n phi), the
// principal value integral of f/(beta - alpha) is -pi sum b_n T_n(alpha/k), so that
// Phi(alpha = k cos theta) = -1/2 sum b_n cos(n theta).
PlaneWaveLobe::PlaneWaveLobe(double ka) : ka_(ka), sine_(kSamples + 1, 0.0) {
    std::vector<double> f(kSamples);
    for (int j = 0; j < kSamples; ++j)
        f[j] = cut_phase(ka * std::sin(M_PI * (j + 0.5) / kSamples));
    // sin(n phi_j) by its recurrence along n for each sample
    for (int j = 0; j < kSamples; ++j) {
        double ph = M_PI * (j + 0.5) / kSamples, c2 = 2 * std::cos(ph);
        double prev = 0, cur = std::sin(ph);
        for (int n = 1; n <= kSamples; ++n) {
            sine_[n] += f[j] * cur;
            double next = c2 * cur - prev;
            prev = cur;
            cur = next;
        }
    }
    for (double &b : sine_)
        b *= 2.0 / kSamples;
    std::vector<double> x, w;
    gauss_legendre(kSphereNodes, x, w);
    double mean = 0;
    for (int i = 0; i < kSphereNodes; ++i)
        mean += w[i] * raw(std::acos(x[i]));
    norm_ = mean / 2;
}

double PlaneWaveLobe::phi(double theta) const {
    // cos(n theta) by its recurrence
    double c1 = std::cos(theta), prev = 1, cur = c1, s = 0;
    for (int n = 1; n <= kSamples; ++n) {
        s += sine_[n] * cur;
        double next = 2 * c1 * cur - prev;
        prev = cur;
        cur = next;
    }
    return -0.5 * s;
}

double PlaneWaveLobe::raw(double theta) const {
    double s = std::sin(theta);
    double x = ka_ * s, shape;
    // |J1| / |H1| / sin^2: on the axis its limit pi (ka)^2 / 4.
    if (s < 1e-7) {
        shape = M_PI * ka_ * ka_ / 4;
    } else {
        double j = bessel_j1(x), y = bessel_y1(x);
        shape = std::fabs(j) / std::sqrt(j * j + y * y) / (s * s);
    }
    return shape * std::exp(-2 * phi(theta));
}

double PlaneWaveLobe::gain(double theta) const { return raw(theta) / norm_; }

double directivity(double ka, double angle_deg) {
    if (ka <= 0)
        return 0;
    double theta = angle_deg * M_PI / 180;
    float row[12];
    outlet_table::table_row(static_cast<float>(angle_deg), row);
    if (ka >= kTableFrom)
        return outlet_table::table_di(row, ka);
    double lobe = PlaneWaveLobe(ka).gain(theta);
    if (ka <= kLobeLimit)
        return 10 * std::log10(lobe);
    double t = std::log10(ka / kLobeLimit) / std::log10(kTableFrom / kLobeLimit);
    double table = std::pow(10.0, outlet_table::table_di(row, ka) / 10);
    return 10 * std::log10((1 - t) * lobe + t * table);
}

bool parse_input(std::string_view text, Input &in, std::string &err) {
    static const char *const names[5] = {"the speed of sound", "the density", "the diameter", "the length",
                                         "the angle"};
    std::string s(text);
    std::istringstream lines(s);
    double v[5];
    for (int i = 0; i < 5; ++i) {
        std::string line;
        do {
            if (!std::getline(lines, line)) {
                err = std::string(kInputName) + " ends before " + names[i];
                return false;
            }
        } while (line.find_first_not_of(" \t\r") == std::string::npos);
        const char *p = line.c_str();
        char *end = nullptr;
        errno = 0;
        v[i] = std::strtod(p, &end);
        if (end == p || !std::isfinite(v[i]) || errno == ERANGE ||
            std::string(end).find_first_not_of(" \t\r") != std::string::npos) {
            err = std::string(kInputName) + ": " + names[i] + " is not a number";
            return false;
        }
    }
    if (!(v[0] > 0 && v[1] > 0 && v[2] > 0)) {
        err = std::string(kInputName) + ": the speed of sound, density and diameter must be above 0";
        return false;
    }
    if (v[4] != std::floor(v[4]) || v[4] < 0 || v[4] > 180) {
        err = std::string(kInputName) + ": the angle must be a whole number of degrees from 0 to 180";
        return false;
    }
    in.c = v[0];
    in.rho = v[1];
    in.diameter = v[2];
    in.length = v[3];
    in.angle = static_cast<int>(v[4]);
    return true;
}

std::string format_output(const Input &in) {
    std::string out;
    char buf[128];
    for (double f : kCentres) {
        double ka = M_PI * f * in.diameter / in.c;
        std::snprintf(buf, sizeof buf, "%f\t%f\t%f\n", f, ka, directivity(ka, in.angle));
        out += buf;
    }
    return out;
}

bool run_in(const std::filesystem::path &dir, std::string &err) {
    std::error_code ec;
    std::filesystem::remove(dir / kOutputName, ec);
    std::ifstream f(dir / kInputName, std::ios::binary);
    if (!f) {
        err = std::string("cannot open ") + kInputName;
        return false;
    }
    std::ostringstream text;
    text << f.rdbuf();
    Input in;
    if (!parse_input(text.str(), in, err))
        return false;
    std::string out = format_output(in);
    std::ofstream o(dir / kOutputName, std::ios::binary | std::ios::trunc);
    o << out;
    if (!o.flush()) {
        o.close();
        err = std::string("cannot write ") + kOutputName;
        std::filesystem::remove(dir / kOutputName, ec);
        return false;
    }
    return true;
}

} // namespace ventlobe
