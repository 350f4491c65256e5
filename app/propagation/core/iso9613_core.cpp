/*
 * Turns the geometry, ground cover, barrier paths and surface data of a source and receiver pair
 * into attenuation terms after ISO 9613-2. The lengths and heights of pair_geometry are what
 * ground_attenuation takes, and its agr per band is what barrier_attenuation expects, so the
 * ground comes before the barrier. The reflection part only writes the input text of an external
 * program and reads its answer back. receiver_totals comes last and adds up finished levels. No
 * state outlives a call, so the caller carries results from one step to the next.
 */
#include "app/propagation/core/iso9613_core.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

namespace iso9613 {

namespace {

constexpr double kPi = 3.141592653589793;

// Gives minus infinity for 0 and NaN below 0, so a sum that can vanish has to be tested before it
// comes here.
double db(double x) { return 10.0 * std::log10(x); }

// Energy of an attenuation: 10^(-att/10).
double energy(double att) { return std::pow(10.0, -att / 10.0); }

// All five values are passed whatever the pattern holds, and snprintf ignores the surplus. A
// pattern may use at most five conversions, all for floating point; text past 199 characters is
// cut.
std::string format(const char *f, double a = 0, double b = 0, double c = 0, double d = 0, double e = 0) {
    char line[200];
    std::snprintf(line, sizeof line, f, a, b, c, d, e);
    return line;
}

// Entry 0 stays empty so that the path number, 1 to 8, is the index.
const char *const kTitles[9] = {"",
                                "****** Path1: top path",
                                "****** Path2: reflection source + top path",
                                "****** Path3: top path + reflection receiver part",
                                "****** Path4: top path + reflection both sides",
                                "****** Path5: END B1",
                                "****** Path6: END B2",
                                "****** Path7: END B1 + Ground Reflection",
                                "****** Path8: END B2 + Ground Reflection"};

const char *const kOriginal[3] = {
    "****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f, NR_without=%5.2f, **** source side reflection **** ",
    "****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f, NR_without=%5.2f, **** receiver side reflection **** ",
    // One line of the report, written in two pieces (the parentheses say so to the compiler).
    ("****** Original paths: nr_direct=%5.2f, nr_reflect=%5.2f, NR_without=%5.2f, **** between barrier location "
     "reflection **** ")};

double col(const barrier_core::PathTable &t, int c, int r) { return t.cols[c][r]; }

}  // namespace

PairGeometry pair_geometry(const Point &s, const Point &r) {
    PairGeometry g;
    double dx = s.x - r.x, dy = s.y - r.y;
    g.d = std::sqrt(dx * dx + dy * dy + std::pow((s.z + s.h) - (r.z + r.h), 2));
    g.dp = std::sqrt(dx * dx + dy * dy + (s.z - r.z) * (s.z - r.z));
    // With dp = 0 the division is avoided and the heights stay as they are. Otherwise the slope
    // shortens them: grounds 3 m apart over dp = 5 m give 0.6, a cosine of 0.8, and a height of 10
    // m becomes 8 m.
    double slope = g.dp > 0.0 ? std::fabs(s.h - r.h) / g.dp : 0.0;
    double cos_theta = std::cos(std::asin(std::min(slope, 1.0)));
    g.hs = s.z * cos_theta;
    g.hr = r.z * cos_theta;
    return g;
}

// The constant part is 10.99 dB, so d = 100 m gives 50.99 dB; d must be above 0.
double adiv(double d) { return db(4.0 * kPi) + 20.0 * std::log10(d); }

double impedance_correction(double rho_c) { return db(rho_c / 400.0); }

double sigma(double tol, double common_tol) { return std::sqrt((tol * tol + common_tol * common_tol) / 3.0); }

// ---- ground --------------------------------------------------------------------------------------

const double g_class_2[2] = {1.0, 0.0};
const double g_class_6[6] = {1.0, 0.8, 0.6, 0.4, 0.2, 0.0};
const double g_class_8[8] = {1.0, 1.0, 1.0, 1.0, 0.7, 0.3, 0.0, 0.0};

// The percentages need not add up to 100, because the weighted sum is divided by their own sum: 30
// at factor 1 and 30 at factor 0.6 give 0.8.
double ground_factor(const double *percent, const double *factor, int n, double *sum) {
    double s = 0.0, w = 0.0;
    for (int i = 0; i < n; ++i) {
        s += percent[i];
        w += percent[i] * factor[i];
    }
    // Written before the test below, so the caller also learns of a sum that is 0 or negative. A
    // null pointer skips it.
    if (sum)
        *sum = s;
    if (!(s > 0.0))
        return 0.0;
    return std::min(1.0, w / s);
}

// At dp = 0 both distance factors vanish and all four functions are 1.5; the source and receiver
// terms then equal -1.5 (1 - G), the form used for the highest bands.
GroundFunctions ground_functions(double h, double dp) {
    double e = 1.0 - std::exp(-dp / 50.0);
    GroundFunctions f;
    f.a = 1.5 + 3.0 * std::exp(-0.12 * (h - 5.0) * (h - 5.0)) * e +
          5.7 * std::exp(-0.09 * h * h) * (1.0 - std::exp(-2.8e-6 * dp * dp));
    f.b = 1.5 + 8.6 * std::exp(-0.09 * h * h) * e;
    f.c = 1.5 + 14.0 * std::exp(-0.46 * h * h) * e;
    f.d = 1.5 + 5.0 * std::exp(-0.9 * h * h) * e;
    return f;
}

GroundResult ground_attenuation(double hs, double hr, double dp, double gs, double gr, double gm) {
    GroundResult g;
    // Example: hs + hr = 5 m and dp = 300 m give 1 - 150 / 300 = 0.5. At the threshold the formula
    // itself gives 0, so there is no jump.
    g.q = dp > 30.0 * (hs + hr) ? 1.0 - 30.0 * (hs + hr) / dp : 0.0;
    g.src = ground_functions(hs, dp);
    g.rec = ground_functions(hr, dp);
    const double fs[4] = {g.src.a, g.src.b, g.src.c, g.src.d};
    const double fr[4] = {g.rec.a, g.rec.b, g.rec.c, g.rec.d};
    for (int k = 0; k < 9; ++k) {
        // The bands 31.5 and 63 Hz do not depend on the ground factors.
        if (k <= 1) {
            g.as[k] = -1.5;
            g.ar[k] = -1.5;
            g.am[k] = -3.0 * g.q;
        } else if (k <= 5) {
            // k - 2 maps 125, 250, 500 and 1000 Hz to a, b, c and d.
            g.as[k] = -1.5 + gs * fs[k - 2];
            g.ar[k] = -1.5 + gr * fr[k - 2];
            g.am[k] = -3.0 * g.q * (1.0 - gm);
        } else {
            g.as[k] = -1.5 * (1.0 - gs);
            g.ar[k] = -1.5 * (1.0 - gr);
            g.am[k] = -3.0 * g.q * (1.0 - gm);
        }
        g.agr[k] = g.as[k] + g.am[k] + g.ar[k];
        g.refl[k] = reflection_loss(g.agr[k]);
    }
    return g;
}

// An agr of -1.5 dB gives 10^0.15 - 1 = 0.41 and R = 3.8 dB. For agr at or above 0 the tiny
// negative value keeps the logarithm finite and gives about 106 dB, in effect no reflected ray.
// Below about -3 dB R turns negative: the reflected ray then counts as stronger than the direct
// one.
double reflection_loss(double agr) {
    double a = agr < 0.0 ? agr : -1e-10;
    return -db(std::pow(10.0, -a / 10.0) - 1.0);
}

// ---- directivity -------------------------------------------------------------------------------

Directivity directivity(int choice, const Band8 &typed_alpha, double p, double phi_deg, double q, const Band8 &d) {
    Directivity r;
    const double preset[5] = {0.0, 0.0, 0.2f, 0.6f, 1.0};
    // As a double, 0.8f lies slightly above 0.8, hence the comparison in single precision below: a
    // typed 0.8 then equals the cap and takes D alone.
    const double cap = 0.8f;
    double alpha = 0.0;
    if (choice >= 1 && choice <= 4) {
        alpha = preset[choice];
    } else if (choice == 5) {
        if (q > 0.0) {
            // Example: p = 2, phi = 90 and q = 1.25 give 1 - 2 / 2.5 = 0.2, which takes 0.97 dB
            // off d.
            double s = std::sin(kPi * (180.0 - phi_deg) / 180.0);
            alpha = std::clamp(1.0 - p * s / (2.0 * q), 0.0, cap);
        } else {
            r.q_not_positive = true;
        }
    }
    for (int b = 0; b < BANDS; ++b) {
        // Choices 1 to 5 put one alpha into every band; any other number, not just 0, uses the
        // typed values.
        r.alpha[b] = choice >= 1 && choice <= 5 ? alpha : typed_alpha[b];
        // A surface of 0.8 or more returns too little to count (and 1 - alpha may not be positive).
        r.dc[b] = static_cast<float>(r.alpha[b]) < static_cast<float>(cap) ? d[b] + db(1.0 - r.alpha[b]) : d[b];
    }
    return r;
}

// ---- barrier ---------------------------------------------------------------------------------------

double path_dz(double n, double c2, double c3, double kmet, bool two_barriers) {
    // For n <= 0 the formula is worked out here instead: n = 0 gives 10 lg 3 = 4.77 dB, and a sum
    // at or below 0 ends at -20 dB. The 20 or 25 dB limit is not needed there, as the sum stays at
    // 3 or less.
    if (n > 0.0)
        return barrier_core::iso9613_screening(static_cast<float>(n), static_cast<float>(c2), static_cast<float>(c3),
                                               static_cast<float>(kmet), two_barriers);
    double x = 3.0 + c2 / 2.0 * n * c3 * kmet;
    return db(x > 0.0 ? x : 0.01);
}

// For each band this finds Dz of the eight paths, adds the loss of each ground reflection, sums
// the energies over the top and around the ends separately, and combines the two groups into one
// reduction. agr and centre must share the same band order, and the centre frequencies must be
// above 0.
Band9 barrier_attenuation(const barrier_core::PathTable &t, const BarrierOptions &o, const Band9 &agr,
                          const double centre[9], std::vector<std::string> *trace) {
    using namespace barrier_core;
    Band9 out{};
    if (trace)
        trace->clear();
    const double factor = o.image_sources ? 2.0 : 1.0;
    for (int k = 0; k < 9; ++k) {
        const bool traced = trace && k == 5;
        auto add = [&](const std::string &line) {
            if (traced)
                trace->push_back(line);
        };
        double f = centre[k];
        double lambda = o.c / f;
        double refl = reflection_loss(agr[k]);
        double c3 = iso9613_c3(static_cast<float>(lambda), static_cast<float>(o.e));
        add(format("octave centre frequency (Hz): %8.1f", f));
        double att[9] = {};
        bool present[9] = {};
        for (int r = 1; r <= 8; ++r) {
            // Edge distances are read per route, not per path: the four top paths share row 1,
            // paths 5 and 7 use row 5, paths 6 and 8 row 6. For the path length, 7 and 8 borrow
            // rows 5 and 6.
            int row_ab = r <= 4 ? 1 : (r == 5 || r == 7) ? 5 : 6;
            int row_l = r <= 6 ? r : (r == 7 ? 5 : 6);
            present[r] = col(t, FRESNEL_1K, r) != ABSENT;
            // The table holds the number at 1 kHz and it grows in proportion to frequency, so 500
            // Hz takes half.
            double n = f * col(t, FRESNEL_1K, r) / 1000.0;
            double a = col(t, DIST_SRC_EDGE, row_ab), b = col(t, DIST_EDGE_REC, row_ab);
            double d = col(t, PATH_DIRECT, r);
            // What remains of the path length after both edge distances, so that z comes out as
            // path length minus direct distance.
            double e_path = col(t, PATH_LENGTH, row_l) - a - b;
            double z = a + b + e_path - d;
            double kmet = r <= 4 ? iso9613_kmet(static_cast<float>(a), static_cast<float>(b), static_cast<float>(d),
                                                static_cast<float>(z), static_cast<float>(n))
                                 : 1.0;
            double c2 = r == 1 ? 20.0 : 20.0 * factor;
            double dz = present[r] ? path_dz(n, c2, c3, kmet, o.two_barriers) : 0.0;
            // One refl is added per ground reflection, so path 4 gets two.
            double part = (r == 2 || r == 3 || r == 7 || r == 8) ? refl : r == 4 ? 2.0 * refl : 0.0;
            att[r] = dz + part;
            add(kTitles[r]);
            add(format("A=%f, B=%f, d=%f, e=%f, diff=%f", a, b, d, e_path, z));
            if (r == 1 || r == 5 || r == 6)
                add(format("att_barr=%5.2f, att_total=%5.2f", dz, att[r]));
            else
                add(format("att_barr=%5.2f, att_reflec=%5.2f, att_total=%5.2f", dz, refl, att[r]));
        }
        // Without the barrier the direct and the ground-reflected ray give the ground term itself.
        double nr_without = agr[k];
        add(format(kOriginal[std::clamp(o.reflection_side, 0, 2)], 0.0, refl, nr_without));
        // Absent paths must be skipped here: their dz of 0 would otherwise count as a path with no
        // screening.
        auto sum = [&](std::initializer_list<int> paths) {
            double s = 0.0;
            for (int r : paths)
                if (present[r])
                    s += energy(att[r]);
            return s;
        };
        // No path over the top claims nothing; no path around the ends means endless barrier.
        double top = o.image_sources ? sum({1, 2, 3, 4}) : sum({1});
        double around = o.image_sources ? sum({5, 6, 7, 8}) : sum({5, 6});
        double ab1 = top > 0.0 ? -db(top) - nr_without : 0.0;
        // Infinity has energy 0, so the end term drops out of the combination below.
        double ab2 = around > 0.0 ? -db(around) : HUGE_VAL;
        ab1 = std::max(ab1, 0.0);
        ab2 = std::max(ab2, 0.0);
        // The groups add as energies: 10 and 10 dB leave 6.99 dB. With ab1 = 0 and ab2 = 10 the
        // sum is 1.1 and the result -0.41 dB, which the next line holds at 0.
        double nr_barrier = o.ends ? -db(energy(ab1) + energy(ab2)) : ab1;
        nr_barrier = std::max(nr_barrier, 0.0);
        if (o.no_barrier)
            nr_barrier = 0.0;
        out[k] = nr_barrier;
        double nr_with = o.no_barrier ? nr_without : nr_barrier;
        add(format("****** Total Barrier NR: Ab1=%5.2f, Ab2=%5.2f, NR_with=%5.2f, NR_without=%5.2f, NR_barrier=%5.2f",
                   ab1, std::isfinite(ab2) ? ab2 : 999.99, nr_with, nr_without, nr_barrier));
    }
    return out;
}

// ---- reflection program -------------------------------------------------------------------------

std::string facadeloss_inp_text(const Reflector &r) {
    std::string s;
    char line[512];
    auto eight = [&](const Band8 &v) {
        for (double x : v) {
            std::snprintf(line, sizeof line, "%f\t", static_cast<float>(x));
            s += line;
        }
        s += "\n";
    };
    bool plane = r.surface == 1;
    std::snprintf(line, sizeof line, "%d\t%f\n", r.surface, static_cast<float>(r.c));
    s += line;
    eight(r.d);
    std::snprintf(line, sizeof line, "%f\t%f\t%f\n", static_cast<float>(r.src.x), static_cast<float>(r.src.y),
                  static_cast<float>(r.src.z));
    s += line;
    // The receiver's row carries a fourth value, its ground height; the source's row has three.
    std::snprintf(line, sizeof line, "%f\t%f\t%f\t%f\n", static_cast<float>(r.rec.x), static_cast<float>(r.rec.y),
                  static_cast<float>(r.rec.z), static_cast<float>(r.rec.h));
    s += line;
    if (plane) {
        eight(r.alpha);
        for (const auto &c : r.corner) {
            std::snprintf(line, sizeof line, "%f\t%f\t%f\n", static_cast<float>(c[0]), static_cast<float>(c[1]),
                          static_cast<float>(c[2]));
            s += line;
        }
    } else {
        std::snprintf(line, sizeof line, "%f\t%f\t%f\t%f\n", static_cast<float>(r.diameter), static_cast<float>(r.xc),
                      static_cast<float>(r.yc), static_cast<float>(r.top));
        s += line;
    }
    return s;
}

bool parse_facadeloss_out(const std::string &text, bool cylinder, ReflectionOutput &out, std::string &what) {
    std::istringstream in(text);
    // Filled first and copied to out at the end, so a failed read leaves out untouched.
    ReflectionOutput r;
    for (int &f : r.flags)
        if (!(in >> f)) {
            what = "its status flags are missing";
            return false;
        }
    auto reals = [&](double *v, int n, const char *name) {
        for (int i = 0; i < n; ++i)
            if (!(in >> v[i]) || !std::isfinite(v[i])) {
                what = std::string("its ") + name + " are missing or not numbers";
                return false;
            }
        return true;
    };
    // The groups must be read in the order of the text. The || stops at the first one that fails,
    // so what names that group. Text after the last wanted value is ignored.
    if (!reals(r.first, 3, "reflection point coordinates") || !reals(r.second, 3, "path lengths") ||
        !reals(r.arefl.data(), BANDS, "reflection terms"))
        return false;
    if (cylinder && !reals(r.alpha.data(), BANDS, "absorption coefficients"))
        return false;
    out = r;
    return true;
}

// Only a flag of exactly 1 raises a message; any other value reads as no error.
std::array<std::string, 4> reflection_status(const ReflectionOutput &out, bool plane) {
    return {out.flags[0] == 1 ? "#1: Reflected ray cannot arrive at receiver" : "#1: No error",
            out.flags[1] == 1 ? "#2: One or more surface absorption coefficients are greater than 0.8" : "#2: No error",
            out.flags[2] == 1 ? (plane ? "#3: None" : "#3: Receiver is closer than twice the source distance from the "
                                                      "reflecting surface")
                              : "#3: No error",
            out.flags[3] == 1 ? "#4: Reflecting surface is too small to result in a reflection at some frequencies"
                              : "#4: No error"};
}

// ---- totals -------------------------------------------------------------------------------------

Totals receiver_totals(const std::vector<PairLevels> &pairs) {
    Totals t;
    double s_lin = 0.0, s_a = 0.0, s_u = 0.0;
    for (const PairLevels &p : pairs) {
        double ea = std::pow(10.0, p.la / 10.0);
        s_lin += std::pow(10.0, p.lin / 10.0);
        s_a += ea;
        // Each deviation is weighted by its source's energy, so loud sources govern: two pairs of
        // 60 dB with sigma 2 give 63.01 dB and u95 = 1.96 * 2 / sqrt(2) = 2.77 dB.
        s_u += (p.sigma * ea) * (p.sigma * ea);
    }
    // No pairs, or energies that vanish, return with any = false before a logarithm of 0 or a
    // division by 0 can happen.
    if (pairs.empty() || !(s_a > 0.0) || !(s_lin > 0.0))
        return t;
    t.any = true;
    t.lin = db(s_lin);
    t.la = db(s_a);
    t.u95 = 1.96 * std::sqrt(s_u) / s_a;
    return t;
}

}  // namespace iso9613
