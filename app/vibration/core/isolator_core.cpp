/*
 * Analyses a single isolator, a coil spring from its dimensions, and a design worked back from the
 * wanted isolation, and converts between damping measures and between vibration quantities. The
 * functions share no state. Those that check their input set a problem text on refusal and compute
 * no result. The damping conversions pass through the loss factor and the unit conversions through
 * acceleration. A result that does not exist for accepted input is NaN.
 */
#include "app/vibration/core/isolator_core.h"

#include "app/shell/core/decay.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace isolator_core {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// sqrt(x) where x may fall below 0: NaN there (a result that does not exist).
double root_or_nan(double x) {
    // Zero gives NaN as well, so single_isolator can divide by the returned root.
    return x > 0 ? std::sqrt(x) : kNaN;
}

} // namespace

double transmissibility(double r, double zeta) {
    // r is the forcing frequency over the natural one. For r = 2 without damping, den is 9 and the
    // result 1/3, or -9.5 dB.
    double b = 2 * zeta * r;
    double a = 1 - r * r;
    double den = a * a + b * b;
    // Happens at r = 1 without damping; infinity is returned explicitly.
    if (den == 0)
        return std::numeric_limits<double>::infinity();
    return std::sqrt((1 + b * b) / den);
}

double transmissibility_db(double r, double zeta) {
    return 20 * std::log10(transmissibility(r, zeta));
}

double natural_frequency_from_deflection(double deflection_mm) {
    return std::sqrt(kGravityMm / deflection_mm) / (2 * kPi);
}

double static_deflection(double f0) {
    double w = 2 * kPi * f0;
    return kGravityMm / (w * w);
}

SingleResult single_isolator(const SingleInputs &in) {
    SingleResult r;
    if (!(in.zeta >= 0))
        r.problem = "The damping ratio must not be less than 0.";
    else if (in.from_deflection && !(in.deflection_mm > 0))
        r.problem = "The static deflection must be greater than 0 mm.";
    else if (!in.from_deflection && !(in.stiffness_mn > 0))
        r.problem = "The stiffness must be greater than 0 MN/m.";
    else if (!in.from_deflection && !(in.mass > 0))
        r.problem = "The mass must be greater than 0 kg.";
    else if (!in.from_deflection && in.with_spring_mass && !(in.spring_mass >= 0))
        r.problem = "The isolator mass must not be less than 0 kg.";
    else if (!(in.forcing_f >= 0))
        r.problem = "The forcing frequency must not be less than 0 Hz.";
    if (r.problem)
        return r;

    if (in.from_deflection) {
        r.f0 = natural_frequency_from_deflection(in.deflection_mm);
    } else {
        // A third of the spring's own mass is taken to move with the load: 100 kg on a 3 kg spring
        // counts as 101 kg.
        double m = in.with_spring_mass ? in.mass + in.spring_mass / 3 : in.mass;
        r.f0 = std::sqrt(1e6 * in.stiffness_mn / m) / (2 * kPi);
    }
    double z2 = in.zeta * in.zeta;
    r.damped = r.f0 * root_or_nan(1 - z2);
    // Displacement peaks below f0 and acceleration above it by the same factor: f0 = 10 Hz and
    // zeta = 0.1 give 9.90 and 10.10 Hz. From zeta = 1/sqrt(2) upward neither peak exists and both
    // are NaN.
    double peak = root_or_nan(1 - 2 * z2);
    r.displacement_peak = r.f0 * peak;
    r.acceleration_peak = r.f0 / peak;
    r.ratio = in.forcing_f / r.f0;
    r.transmissibility_db = transmissibility_db(r.ratio, in.zeta);
    // With zero damping the tenth point, r = 1, is infinite; users of db have to allow for that.
    for (int i = 0; i < kCurvePoints; ++i) {
        // Tenths counted exactly, so that r = 1 is the resonance itself.
        r.r[i] = (i + 1) / 10.0;
        r.f[i] = r.r[i] * r.f0;
        r.db[i] = transmissibility_db(r.r[i], in.zeta);
    }
    return r;
}

SpringResult coil_spring(const SpringInputs &in) {
    SpringResult r;
    if (!(in.load > 0))
        r.problem = "The supported mass must be greater than 0 kg.";
    else if (!(in.coil_diameter > 0))
        r.problem = "The mean coil diameter must be greater than 0 m.";
    else if (!(in.wire_mm > 0))
        r.problem = "The wire diameter must be greater than 0 mm.";
    else if (!(in.density > 0))
        r.problem = "The density of the wire must be greater than 0 kg/m3.";
    else if (!(in.coils > 0))
        r.problem = "The number of active coils must be greater than 0.";
    else if (!(in.young_mpa > 0))
        r.problem = "Young's modulus must be greater than 0 MPa.";
    else if (!(in.poisson > -1 && in.poisson <= 0.5))
        r.problem = "Poisson's ratio must be greater than -1 and at most 0.5.";
    else if (!(in.helix_deg >= 0 && in.helix_deg < 90))
        r.problem = "The helix angle must be at least 0 and less than 90 degrees.";
    if (r.problem)
        return r;

    double d = in.wire_mm / 1000;
    double e = 1e6 * in.young_mpa;
    double g = e / (2 * (in.poisson + 1));
    double a = kPi * in.helix_deg / 180;
    double ca = std::cos(a), sa = std::sin(a);
    // Wire length, taken as pi times the coil diameter for each active coil, times cross-section
    // and density.
    r.mass = kPi * in.coils * (kPi * d * d / 4) * in.coil_diameter * in.density;
    double D3 = in.coil_diameter * in.coil_diameter * in.coil_diameter;
    // At a helix angle of 0 this reduces to the usual g d^4 / (8 n D^3).
    r.stiffness = (ca * d * d * d * d / (8 * in.coils * D3)) / (2 * sa * sa / e + ca * ca / g);
    // Surge of a spring held at both ends: half a wave along the wire at the first frequency, the
    // next two at twice and three times it.
    double f1 = std::sqrt(r.stiffness / r.mass) / 2;
    for (int j = 0; j < 3; ++j)
        r.surge[j] = (j + 1) * f1;
    r.f_without_mass = std::sqrt(r.stiffness / in.load) / (2 * kPi);
    r.f_with_mass = std::sqrt(r.stiffness / (in.load + r.mass / 3)) / (2 * kPi);
    return r;
}

ReverseResult reverse_design(const ReverseInputs &in) {
    ReverseResult r;
    if (!(in.forcing_f > 0))
        r.problem = "The forcing frequency must be greater than 0 Hz.";
    else if (!(in.zeta >= 0))
        r.problem = "The damping ratio must not be less than 0.";
    else if (in.given_transmissibility && !(in.transmissibility > 0 && in.transmissibility <= 1))
        r.problem = "The transmissibility must be greater than 0 and at most 1.";
    else if (!in.given_transmissibility && !(in.isolation_db >= 0 && std::isfinite(in.isolation_db)))
        r.problem = "The isolation must not be less than 0 dB.";
    if (r.problem)
        return r;

    if (in.given_transmissibility) {
        r.transmissibility = in.transmissibility;
        r.isolation_db = -20 * std::log10(in.transmissibility);
    } else {
        r.isolation_db = in.isolation_db;
        r.transmissibility = std::pow(10.0, -in.isolation_db / 20);
    }
    // T^2 ((1 - x)^2 + a x) = 1 + a x in x = r^2, a = (2 zeta)^2; with 0 < T <= 1 the
    // larger root is the one above resonance.
    double a = 4 * in.zeta * in.zeta;
    double t2 = r.transmissibility * r.transmissibility;
    // C is at most 0, so the square root is real and the plus sign gives the root that is not
    // negative. T = 0.1 without damping gives x = 11 and a ratio of 3.32; T = 1 gives x = 2 at any
    // damping.
    double A = t2, B = a * t2 - a - 2 * t2, C = t2 - 1;
    double x = (-B + std::sqrt(B * B - 4 * A * C)) / (2 * A);
    r.ratio = std::sqrt(x);
    r.f0 = in.forcing_f / r.ratio;
    r.deflection_mm = static_deflection(r.f0);
    return r;
}

namespace {

double t60_of(double eta, double f) {
    // Reverberation time is the one measure here that needs a frequency; without a usable one it
    // is NaN and the rest still hold.
    return f > 0 && std::isfinite(f) ? decay::t60_of_loss_factor(f, eta) : kNaN;
}

Damping from_loss(double eta, double f) {
    Damping d;
    d.loss = eta;
    d.decrement = kPi * eta;
    // Inverse of eta = 2 zeta / sqrt(1 - zeta^2): eta = 0.2 gives 0.0995.
    d.ratio = 1 / std::sqrt(4 / (eta * eta) + 1);
    d.t60 = t60_of(eta, f);
    return d;
}

} // namespace

Damping damping_from_loss(double eta, double f) {
    if (!(eta > 0) || !std::isfinite(eta)) {
        Damping d;
        d.problem = "The loss factor must be greater than 0.";
        return d;
    }
    return from_loss(eta, f);
}

Damping damping_from_decrement(double delta, double f) {
    if (!(delta > 0) || !std::isfinite(delta)) {
        Damping d;
        d.problem = "The logarithmic decrement must be greater than 0.";
        return d;
    }
    Damping d = from_loss(delta / kPi, f);
    // The typed decrement then replaces the one that has gone through pi and back, so rounding
    // does not alter it.
    d.decrement = delta;
    return d;
}

Damping damping_from_ratio(double zeta, double f) {
    if (!(zeta > 0 && zeta < 1)) {
        Damping d;
        d.problem = "The critical damping ratio must be greater than 0 and less than 1.";
        return d;
    }
    double delta = 2 * kPi * zeta / std::sqrt(1 - zeta * zeta);
    Damping d = from_loss(delta / kPi, f);
    d.ratio = zeta;
    d.decrement = delta;
    return d;
}

Damping damping_from_t60(double t60, double f) {
    Damping d;
    if (!(t60 > 0) || !std::isfinite(t60)) {
        d.problem = "The reverberation time must be greater than 0 s.";
        return d;
    }
    if (!(f > 0) || !std::isfinite(f)) {
        // Without a frequency nothing can be derived from a reverberation time. The four measures
        // become NaN and no problem text is set, so this is not reported as an error.
        d.loss = d.ratio = d.decrement = d.t60 = kNaN;
        return d;
    }
    d = from_loss(decay::loss_factor_of_t60(f, t60), f);
    d.t60 = t60;
    return d;
}

// The reference is 1e-6 of the unit passed in, so a value of 1 is 120 dB.
double unit_level(double value) {
    return 20 * std::log10(value) + 120;
}

double unit_from_level(double level) {
    return std::pow(10.0, (level - 120) / 20);
}

Units convert_units(Quantity from, double value, double f) {
    Units u;
    // Indexed by the numeric value of from, so the order must match that of Quantity.
    static const char *const kNotPositive[3] = {
        "The acceleration must be greater than 0 m/s2.",
        "The velocity must be greater than 0 mm/s.",
        "The displacement must be greater than 0 um.",
    };
    if (!(f > 0) || !std::isfinite(f)) {
        u.problem = "The frequency must be greater than 0 Hz.";
        return u;
    }
    if (!(value > 0) || !std::isfinite(value)) {
        u.problem = kNotPositive[static_cast<int>(from)];
        return u;
    }
    // For example, 10 mm/s at 100 Hz has w = 628.3, hence 6.28 m/s2 and 15.9 um.
    double w = 2 * kPi * f;
    switch (from) {
    case Quantity::Acceleration:
        u.acceleration = value;
        break;
    case Quantity::Velocity:
        u.acceleration = value / 1000 * w;
        break;
    case Quantity::Displacement:
        u.acceleration = value / 1e6 * w * w;
        break;
    }
    u.velocity = from == Quantity::Velocity ? value : 1000 * u.acceleration / w;
    u.displacement = from == Quantity::Displacement ? value : 1e6 * u.acceleration / (w * w);
    u.acceleration_db = unit_level(u.acceleration);
    u.velocity_db = unit_level(u.velocity);
    u.displacement_db = unit_level(u.displacement);
    return u;
}

Units convert_units_from_level(Quantity from, double level, double f) {
    if (!std::isfinite(level)) {
        Units u;
        u.problem = "The level must be a finite number of dB.";
        return u;
    }
    // A level so large or so small that the amplitude becomes infinite or zero is refused by
    // convert_units.
    Units u = convert_units(from, unit_from_level(level), f);
    // The level typed stays as typed, not as recomputed through the amplitude.
    if (!u.problem) {
        if (from == Quantity::Acceleration)
            u.acceleration_db = level;
        else if (from == Quantity::Velocity)
            u.velocity_db = level;
        else
            u.displacement_db = level;
    }
    return u;
}

} // namespace isolator_core
