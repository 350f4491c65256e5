/*
 * Compares the summed complex mobilities of machine and support with and without the isolator's.
 * flexible_support runs three computations, single frequency, curve and table, and each has its
 * own problem text, so a refusal in one need not stop the others. The first two share the models
 * chosen by the input flags, while the table takes typed mobilities and its own isolator
 * stiffness. Stiffnesses in MN/m and mobilities in m/(MN s) are scaled to SI units before they are
 * combined.
 */
#include "app/vibration/core/support_core.h"

#include <cmath>
#include <numbers>

namespace support_core {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

// The models of machine and support at f, as the panel chose them.
struct Models {
    // Held by reference, so a Models object must not outlive the Inputs it was built from.
    const Inputs &in;
    Mobility machine(double f) const {
        return in.machine_is_mass ? mass_mobility(in.machine_mass, f)
                                  : 1e-6 * Mobility(in.machine_re, in.machine_im);
    }
    Mobility support(double f) const {
        return in.support_is_mass_spring ? mass_spring_mobility(in.support_mass, 1e6 * in.support_stiffness, f)
                                         : 1e-6 * Mobility(in.support_re, in.support_im);
    }
};

// Checks only the fields the chosen models use. The comparisons are negated so that NaN, which
// fails every comparison, is refused as well.
const char *model_problem(const Inputs &in) {
    if (in.machine_is_mass && !(in.machine_mass > 0))
        return "The machine mass must be greater than 0 kg.";
    if (!in.machine_is_mass && !(std::isfinite(in.machine_re) && std::isfinite(in.machine_im)))
        return "The machine mobility must be a finite number of m/(MN s).";
    if (in.support_is_mass_spring && !(in.support_mass > 0))
        return "The support mass must be greater than 0 kg.";
    if (in.support_is_mass_spring && !(in.support_stiffness > 0))
        return "The support stiffness must be greater than 0 MN/m.";
    if (!in.support_is_mass_spring && !(std::isfinite(in.support_re) && std::isfinite(in.support_im)))
        return "The support mobility must be a finite number of m/(MN s).";
    return nullptr;
}

} // namespace

Mobility mass_mobility(double mass, double f) {
    return Mobility(0, -1 / (kTwoPi * f * mass));
}

Mobility mass_spring_mobility(double mass, double stiffness, double f) {
    double w = kTwoPi * f;
    // The denominator reaches zero at the support's resonance, about 50.3 Hz for 1000 kg on 100
    // MN/m. Below it the mobility is positive imaginary like a spring's, above it negative like a
    // mass's.
    return Mobility(0, 1 / (stiffness / w - w * mass));
}

Mobility spring_mobility(double stiffness, double f) {
    return Mobility(0, kTwoPi * f / stiffness);
}

double transmissibility_ratio(Mobility machine, Mobility support, Mobility isolator) {
    Mobility without = machine + support;
    return std::abs(without) / std::abs(without + isolator);
}

double effectiveness_db(Mobility machine, Mobility support, Mobility isolator) {
    // Positive when the isolator lowers the support's velocity: T = 0.1 gives 20 dB, and T above 1
    // gives a negative value.
    return -20 * std::log10(transmissibility_ratio(machine, support, isolator));
}

Result flexible_support(const Inputs &in) {
    Result r;
    Models models{in};
    const char *model = model_problem(in);

    r.single_problem = model;
    if (!r.single_problem && !(in.isolator > 0))
        r.single_problem = "The isolator stiffness must be greater than 0 MN/m.";
    if (!r.single_problem && !(in.f > 0 && std::isfinite(in.f)))
        r.single_problem = "The frequency must be greater than 0 Hz.";
    if (!r.single_problem) {
        Mobility m = models.machine(in.f), s = models.support(in.f), i = spring_mobility(1e6 * in.isolator, in.f);
        r.t = transmissibility_ratio(m, s, i);
        r.e = effectiveness_db(m, s, i);
    }

    r.curve_problem = model;
    if (!r.curve_problem && !(in.isolator > 0))
        r.curve_problem = "The isolator stiffness must be greater than 0 MN/m.";
    if (!r.curve_problem && !(in.f_lo > 0 && in.f_hi > 0 && std::isfinite(in.f_lo) && std::isfinite(in.f_hi)))
        r.curve_problem = "The lowest and highest frequencies of the curve must be greater than 0 Hz.";
    if (!r.curve_problem) {
        for (int k = 0; k < kCurvePoints; ++k) {
            // Linear spacing with both ends included: 1 to 100 Hz in 40 steps gives 2.475 Hz a
            // step.
            double f = in.f_lo + k * (in.f_hi - in.f_lo) / (kCurvePoints - 1);
            r.curve_f[k] = f;
            r.curve_e[k] = effectiveness_db(models.machine(f), models.support(f), spring_mobility(1e6 * in.isolator, f));
        }
    }

    if (!(in.table_isolator > 0))
        r.table_problem = "The isolator stiffness of the table must be greater than 0 MN/m.";
    if (!r.table_problem) {
        // A row left at its zero defaults divides 0 by 0 and gives NaN for that row alone.
        for (int k = 0; k < kRows; ++k) {
            const Row &w = in.rows[k];
            r.row_e[k] = effectiveness_db(1e-6 * Mobility(w.machine_re, w.machine_im),
                                          1e-6 * Mobility(w.support_re, w.support_im),
                                          spring_mobility(1e6 * in.table_isolator, w.f));
        }
    }
    return r;
}

} // namespace support_core
