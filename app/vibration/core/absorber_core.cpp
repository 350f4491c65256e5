/*
 * Computes a machine carrying a vibration absorber as two coupled masses. absorber checks the
 * inputs, derives the missing stiffness or frequency of each mass, then the coupled frequencies
 * and the optimum design. absorber_curves starts from that result and samples viba_amplitude over
 * a frequency range, and plotted_curve picks one sampled curve or the difference of two. A refused
 * input travels as a text in problem, which has to be looked at before the numbers are used.
 */
#include "app/vibration/core/absorber_core.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace absorber_core {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
using Complex = std::complex<double>;

// The 240 refers the amplitude to 1e-12 m: 1e-6 m gives -120 + 240 = 120 dB. An amplitude of 0
// gives minus infinity.
double level(double x) {
    return 20 * std::log10(x) + 240;
}

} // namespace

float viba_amplitude(float F0, float f, float M, float K, float c1, float m, float k, float c2, int which) {
    double w = kTwoPi * f;
    double F = F0;
    Complex machine(K - M * w * w, w * c1);
    // Handled apart because at f = 0 the general solution would be 0/0: za and zb are then both
    // zero.
    if (k == 0 && c2 == 0) {
        // No spring or damper joins the absorber to the machine.
        if (which != 1)
            return 0;
        return static_cast<float>(std::abs(F / machine));
    }
    // (Zm + Za) X1 - Za X2 = F0, -Za X1 + (Za - m w^2) X2 = 0 with Za = k + i w c2.
    Complex za(k, w * c2);
    Complex zb = za - m * w * w;
    // At f = 0 and with k above 0, zb equals za and det is K times k, so both masses move by F0/K:
    // 1000 N on 4 MN/m gives 0.25 mm.
    Complex det = (machine + za) * zb - za * za;
    Complex x = which == 1 ? F * zb / det : F * za / det;
    return static_cast<float>(std::abs(x));
}

void coupled_frequencies(double f1, double f2, double mu, double &upper, double &lower) {
    // With X = (f/f1)^2 the coupled frequencies solve X^2 - s X + q^2 = 0. For f1 = f2 = 10 Hz and
    // mu = 0.1, s = 2.1 and root = 0.64, which gives 11.71 and 8.54 Hz.
    double q = f2 / f1;
    double s = q * q + 1 + q * q * mu;
    // Mathematically s is never below 2q, so max only catches rounding that would put a negative
    // number under the root.
    double root = std::sqrt(std::max(s * s - 4 * q * q, 0.0));
    upper = f1 * std::sqrt((s + root) / 2);
    lower = f1 * std::sqrt(std::max(s - root, 0.0) / 2);
}

// The checks are written as !(x > 0) so that a NaN is refused as well; the first one that fails
// gives the message.
Result absorber(const Inputs &in) {
    Result r;
    if (!(in.machine_mass > 0))
        r.problem = "The machine mass must be greater than 0 kg.";
    else if (in.machine_by_stiffness && !(in.machine_stiffness > 0))
        r.problem = "The machine stiffness must be greater than 0 MN/m.";
    else if (!in.machine_by_stiffness && !(in.machine_f > 0))
        r.problem = "The natural frequency of the machine must be greater than 0 Hz.";
    else if (!(in.machine_zeta >= 0))
        r.problem = "The damping ratio of the machine must not be less than 0.";
    else if (!(in.absorber_mass > 0))
        r.problem = "The absorber mass must be greater than 0 kg.";
    else if (in.absorber_by_stiffness && !(in.absorber_stiffness >= 0))
        r.problem = "The absorber stiffness must not be less than 0 MN/m.";
    else if (!in.absorber_by_stiffness && !(in.absorber_f >= 0))
        r.problem = "The natural frequency of the absorber must not be less than 0 Hz.";
    else if (!(in.absorber_zeta >= 0))
        r.problem = "The damping ratio of the absorber must not be less than 0.";
    else if (!(in.optimum_mass > 0))
        r.problem = "The absorber mass for the optimum design must be greater than 0 kg.";
    else if (!(in.force * in.factor > 0))
        // checked with the rest, before the absorber's amplitude is written from it
        r.problem = "The force amplitude times its factor must be greater than 0 N.";
    else if (!std::isfinite(in.force * in.factor))
        r.problem = "The force amplitude times its factor must be a finite number of N.";
    if (r.problem)
        return r;

    double M = in.machine_mass, m = in.absorber_mass;
    double K, k;
    if (in.machine_by_stiffness) {
        K = 1e6 * in.machine_stiffness;
        r.machine_f = std::sqrt(K / M) / kTwoPi;
    } else {
        r.machine_f = in.machine_f;
        K = std::pow(kTwoPi * in.machine_f, 2) * M;
    }
    if (in.absorber_by_stiffness) {
        k = 1e6 * in.absorber_stiffness;
        r.absorber_f = std::sqrt(k / m) / kTwoPi;
    } else {
        r.absorber_f = in.absorber_f;
        k = std::pow(kTwoPi * in.absorber_f, 2) * m;
    }
    r.machine_stiffness = K / 1e6;
    r.absorber_stiffness = k / 1e6;
    double w1 = kTwoPi * r.machine_f;
    r.static_deflection = 9810 / (w1 * w1);
    double F0 = in.force * in.factor;
    // An absorber of natural frequency 0 has k = 0 and hence c2 = 0 whatever its damping ratio, so
    // viba_amplitude takes it as unattached.
    double c1 = 2 * in.machine_zeta * std::sqrt(M * K), c2 = 2 * in.absorber_zeta * std::sqrt(m * k);
    r.absorber_amplitude = 1000.0 * viba_amplitude(F0, r.machine_f, M, K, c1, m, k, c2, 0);
    coupled_frequencies(r.machine_f, r.absorber_f, m / M, r.coupled_upper, r.coupled_lower);

    // Den Hartog: tuning f_opt = f1 / (1 + mu), damping sqrt(3 mu / (8 (1 + mu)^3)).
    double ma = in.optimum_mass, mu = ma / M;
    // Same as ma (w1 / (1 + mu))^2. M = 1000 kg, K = 4 MN/m and ma = 100 kg give 0.331 MN/m and,
    // below, a damping ratio of 0.168.
    double k_opt = K * M * ma / ((M + ma) * (M + ma));
    r.optimum_stiffness = k_opt / 1e6;
    r.optimum_zeta = std::sqrt(3 * mu / (8 * std::pow(1 + mu, 3)));
    r.optimum_f = std::sqrt(k_opt / ma) / kTwoPi;
    coupled_frequencies(r.machine_f, r.optimum_f, mu, r.optimum_upper, r.optimum_lower);
    return r;
}

Curves absorber_curves(const Inputs &in, double f_lo, double f_hi) {
    Curves c;
    Result r = absorber(in);
    c.problem = r.problem;
    double F0 = in.force * in.factor;
    if (!c.problem && !(f_lo >= 0 && f_hi >= 0 && std::isfinite(f_lo) && std::isfinite(f_hi)))
        c.problem = "The lowest and highest frequencies must not be less than 0 Hz.";
    if (c.problem)
        return c;

    float M = static_cast<float>(in.machine_mass), m = static_cast<float>(in.absorber_mass);
    float K = static_cast<float>(1e6 * r.machine_stiffness);
    float k = static_cast<float>(1e6 * r.absorber_stiffness);
    // The optimum absorber is tuned and damped for its own mass, not for the given one.
    float m_opt = static_cast<float>(in.optimum_mass);
    float k_opt = static_cast<float>(1e6 * r.optimum_stiffness);
    float c1 = static_cast<float>(2 * in.machine_zeta * std::sqrt(M * K));
    float c2 = static_cast<float>(2 * in.absorber_zeta * std::sqrt(m * k));
    float c_opt = static_cast<float>(2 * r.optimum_zeta * std::sqrt(m_opt * k_opt));
    float F = static_cast<float>(F0);
    for (int i = 0; i < kCurvePoints; ++i) {
        // Divided by one less than the number of points so that both ends are included: 0 to 60 Hz
        // goes in steps of 0.5 Hz.
        float f = static_cast<float>(f_lo + i * (f_hi - f_lo) / (kCurvePoints - 1));
        c.f[i] = f;
        // Zero k and c2 select the branch for a machine alone; the M passed as absorber mass has
        // no effect there.
        c.level[0][i] = static_cast<float>(level(viba_amplitude(F, f, M, K, c1, M, 0, 0, 1)));
        c.level[1][i] = static_cast<float>(level(viba_amplitude(F, f, M, K, c1, m, k, c2, 1)));
        c.level[2][i] = static_cast<float>(level(viba_amplitude(F, f, M, K, c1, m, k, c2, 0)));
        c.level[3][i] = static_cast<float>(level(viba_amplitude(F, f, M, K, c1, m_opt, k_opt, c_opt, 1)));
        c.level[4][i] = static_cast<float>(level(viba_amplitude(F, f, M, K, c1, m_opt, k_opt, c_opt, 0)));
    }
    return c;
}

bool plotted_curve(const Curves &c, int choice, float *out) {
    if (choice < 0 || choice > 6)
        return false;
    // A difference of levels is the ratio of amplitudes in dB, positive where the absorber lowers
    // the machine's motion; a tenth of the amplitude gives 20 dB.
    for (int i = 0; i < kCurvePoints; ++i) {
        if (choice <= 4)
            out[i] = c.level[choice][i];
        else
            out[i] = c.level[0][i] - c.level[choice == 5 ? 1 : 3][i];
    }
    return true;
}

} // namespace absorber_core
