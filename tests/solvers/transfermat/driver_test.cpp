// Losses of whole models against closed-form results, bands, limits, reading and formats.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <tuple>

#include "test_util.h"
#include "transfermat.h"

using namespace transfermat;
using tmtest::Inp;
using tmtest::kC;
using tmtest::kRho;

namespace {

constexpr double kPiExact = 3.14159265358979323846;

double tl(const Inp &inp, double f) {
    return losses_at(inp.model(), f).tl;
}

std::string slurp(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

TEST(transfermatLosses, ExpansionChamberFollowsTheClassicalFormula) {
    // 50 mm pipes, a chamber of 150 mm and 0.3 m, anechoic outlet, no flow: m = 9.
    Inp alone;
    alone.duct(0.15, 0.3);
    Inp piped;
    piped.duct(0.05, 0.1).duct(0.15, 0.3).duct(0.05, 0.25);
    const double m = 9.0, L = 0.3;
    for (double f : {20.0, 95.0, 200.0, 285.75, 410.0, 571.5, 700.0, 857.25, 1500.0, 2600.0}) {
        const double s = std::sin(2 * kPiExact * f / kC * L);
        const double expected = 10 * std::log10(1 + 0.25 * (m - 1 / m) * (m - 1 / m) * s * s);
        EXPECT_NEAR(tl(alone, f), expected, 0.01) << f;
        EXPECT_NEAR(tl(piped, f), expected, 0.01) << f;
    }
    EXPECT_NEAR(tl(alone, 285.75), 13.17, 0.005);
    EXPECT_NEAR(tl(alone, 571.5), 0.0, 0.005);
}

TEST(transfermatLosses, AreaStepFromFiftyToHundredMillimetres) {
    // TL = 10 lg((1 + m)^2 / 4m) with m = 4, at every frequency, either way and with flow: the
    // step conserves mass flow and the stagnation pressure, so the power that the inlet does not
    // reflect goes on, and the flow adds nothing (a contraction at Mach 0.1 into Mach 0.4 used
    // to give -0.16 dB).
    const double expected = 10 * std::log10(25.0 / 16.0);
    for (double mach : {0.0, 0.1})
        for (bool widening : {true, false})
            for (double D : {0.05, 0.1}) {
                Inp inp;
                inp.mach0 = mach;
                inp.d_inlet = widening ? 0.05 : 0.1, inp.d_tail = widening ? 0.1 : 0.05;
                inp.duct(D, 0.25);
                for (double f : {30.0, 333.0, 1234.0, 4000.0})
                    EXPECT_NEAR(tl(inp, f), expected, 1e-6) << D << " " << mach << " " << widening;
            }
    EXPECT_NEAR(expected, 1.94, 0.005);
}

TEST(transfermatLosses, StraightDuctLikeTheInletHasNoTransmissionLoss) {
    for (double mach : {0.0, 0.2})
        for (int outlet : {0, 1})
            for (int source : {0, 1}) {
                Inp inp;
                inp.mach0 = mach, inp.anechoic_outlet = outlet, inp.anechoic_source = source;
                inp.duct(0.05, 0.7);
                for (double f : {25.0, 480.0, 3900.0})
                    EXPECT_NEAR(tl(inp, f), 0.0, 1e-7) << mach << " " << outlet << " " << source;
            }
}

// With mean flow a wave that runs one way has p / (S u) = rho c / S in the acoustic variables
// and in the convective ones alike (both gain 1 + M), so a non-reflecting end presents rho c / S
// whatever the flow. Between two such ends a straight pipe like the inlet changes nothing at
// any length, and with equal inlet and tail pipes the insertion loss is the transmission loss
// (nothing is reflected at either end). The ends used to present rho c / S (1 + M) / (1 - M)
// and reflect about M: at Mach 0.2 a 0.7 m pipe showed an insertion loss of its own.
TEST(transfermatLosses, AnechoicEndsReflectNothingWithFlow) {
    for (double mach : {0.05, 0.1, 0.2}) {
        Inp pipe;
        pipe.mach0 = mach, pipe.anechoic_source = pipe.anechoic_outlet = 1;
        pipe.duct(0.05, 0.7);
        Inp chamber = pipe;
        chamber.elements.clear();
        chamber.duct(0.05, 0.1).duct(0.15, 0.3).duct(0.05, 0.2);
        const Model mp = pipe.model(), mc = chamber.model();
        for (double f : {45.0, 285.75, 480.0, 1234.0, 3900.0}) {
            EXPECT_NEAR(losses_at(mp, f).il, 0.0, 1e-9) << mach << " at " << f;
            const Loss l = losses_at(mc, f);
            EXPECT_NEAR(l.il, l.tl, 1e-9) << mach << " at " << f;
        }
    }
}

TEST(transfermatLosses, TransmissionLossBalancesPowerWithUnequalPipes) {
    // Lossless chain between a 50 mm inlet and a 100 mm tail pipe: the transmitted
    // share is what the inlet does not reflect.
    Inp inp;
    inp.d_inlet = 0.05, inp.d_tail = 0.1;
    const std::vector<std::pair<double, double>> ducts = {{0.05, 0.2}, {0.2, 0.3}, {0.1, 0.15}};
    for (const auto &[D, L] : ducts)
        inp.duct(D, L);
    auto Z = [](double D) { return kRho * kC / (kPiExact * D * D / 4); };
    for (double f : {70.0, 260.0, 615.0, 1480.0}) {
        const double k = 2 * kPiExact * f / kC;
        cplx t11 = 1, t12 = 0, t21 = 0, t22 = 1;
        for (const auto &[D, L] : ducts) {
            const cplx a11 = std::cos(k * L), a12 = cplx(0, Z(D) * std::sin(k * L));
            const cplx a21 = cplx(0, std::sin(k * L) / Z(D)), a22 = std::cos(k * L);
            const cplx n11 = t11 * a11 + t12 * a21, n12 = t11 * a12 + t12 * a22;
            const cplx n21 = t21 * a11 + t22 * a21, n22 = t21 * a12 + t22 * a22;
            t11 = n11, t12 = n12, t21 = n21, t22 = n22;
        }
        const double Zt = Z(0.1), Z1 = Z(0.05);
        const cplx Zin = (t11 * Zt + t12) / (t21 * Zt + t22);
        const double R = std::abs((Zin - Z1) / (Zin + Z1));
        EXPECT_NEAR(tl(inp, f), -10 * std::log10(1 - R * R), 1e-5) << f;
    }
}

TEST(transfermatLosses, InsertionLossReferencePipeUsesTheInletGas) {
    // The chain is the reference pipe itself followed by a hot gas slice of no length:
    // nothing is inserted, whatever gas the outlet holds.
    Inp inp;
    inp.mach0 = 0.1, inp.anechoic_outlet = 0, inp.l_ref = 0.51;
    inp.duct(0.05, 0.51);
    inp.elements.push_back({1, {0.6, 500.0, 0, 0.05, 0.0}});
    const Model m = inp.model();
    for (double f : {40.0, 500.0, 2200.0})
        EXPECT_NEAR(losses_at(m, f).il, 0.0, 1e-6) << f;
}

TEST(transfermatLosses, QuarterWaveSideBranchPeaksWhereItsEndCorrectionPutsIt) {
    // 50 mm tube, 0.5 m long, on a 100 mm duct; no viscosity, facing, filling or flow.
    Inp inp;
    inp.d_inlet = inp.d_tail = 0.1;
    inp.duct(0.1, 0.2).add(6, {0, 0.1, 0.05, 0.5, 1e-3, 0, 0, 0, 0, 0}).duct(0.1, 0.3);
    const Model m = inp.model();
    const double d = 0.05, le = 0.5 * d * (1.27 / (1 + 1.92 * 0.5) - 0.086);
    const double f0 = kC / (4 * (0.5 + le));
    // There the branch is its radiation resistance alone: TL = 20 lg |1 + Z_D / 2R|.
    const double k = 2 * kPiExact * f0 / kC, S = kPiExact * d * d / 4;
    const double R = kRho * kC / S * k * k * S / (2 * kPiExact);
    const double ZD = kRho * kC / (kPiExact * 0.01 / 4);
    EXPECT_NEAR(losses_at(m, f0).tl, 20 * std::log10(1 + ZD / (2 * R)), 0.01);
    double best = 0, best_tl = -1;
    for (double f = 0.97 * f0; f < 1.03 * f0; f += 0.01) {
        const double v = losses_at(m, f).tl;
        if (v > best_tl)
            best_tl = v, best = f;
    }
    EXPECT_NEAR(best, f0, 0.05);
}

TEST(transfermatBands, EnergyMean) {
    const double seven[] = {0, 0, 0, 0, 0, 0, 100};
    EXPECT_NEAR(band_mean(seven, 7), 0.67, 0.005);
    const double with_empty[] = {0, kSentinel, 0};
    EXPECT_NEAR(band_mean(with_empty, 3), 10 * std::log10(1.5), 1e-12);
    const double empty_only[] = {kSentinel};
    EXPECT_EQ(band_mean(empty_only, 1), kSentinel);
    EXPECT_EQ(band_mean(nullptr, 0), kSentinel);
}

TEST(transfermatBands, TenPointsFillTenBandsAndEveryOctave) {
    Inp inp;
    inp.n_points = 10;
    inp.duct(0.05, 0.3);
    const Results r = solve(inp.model(), 1);
    const std::set<int> filled = {0, 2, 5, 8, 10, 13, 16, 18, 21, 24};
    for (int b = 0; b < kBands; ++b) {
        if (filled.count(b))
            EXPECT_NEAR(r.tl_third[b], 0.0, 1e-7) << b;
        else
            EXPECT_EQ(r.tl_third[b], kSentinel) << b;
    }
    // The octave of 16 Hz holds two filled bands of 0 dB and an empty one.
    EXPECT_NEAR(r.tl_oct[0], 10 * std::log10(1.5), 1e-6);
    for (int o = 0; o < kOctaves; ++o)
        EXPECT_LT(r.tl_oct[o], 10.0) << o;
}

TEST(transfermatPasses, NarrowBandGridStartsAtTwentyHertzWhateverTheSingleFrequency) {
    for (double fs : {0.5, 500.0, 6000.0}) {
        Inp inp;
        inp.n_points = 100, inp.f_single = fs;
        inp.duct(0.05, 0.3);
        const Results r = solve(inp.model(), 2);
        ASSERT_EQ(r.freq.size(), 101u);
        EXPECT_DOUBLE_EQ(r.freq[0], fs < 1 ? 1.0 : fs);
        EXPECT_DOUBLE_EQ(r.freq[1], 20.0);
        EXPECT_NEAR(r.freq[100], 20 + 99 * 5603.0 / 100, 1e-9);
    }
}

TEST(transfermatPasses, ThreadCountDoesNotChangeTheResults) {
    Inp inp;
    inp.n_points = 300, inp.mach0 = 0.05;
    inp.duct(0.05, 0.1).add(10, {0, 0.15, 0.4, 0.05, 0.003, 0.008, 2, 0.001, 0, 0}).duct(0.05, 0.2);
    const Model m = inp.model();
    const Results a = solve(m, 1), b = solve(m, 4);
    EXPECT_EQ(a.tl, b.tl);
    EXPECT_EQ(a.il, b.il);
    EXPECT_EQ(a.tl_third, b.tl_third);
}

TEST(transfermatLimits, FrequencyLimitRoundTripAndLengthCount) {
    Inp inp;
    inp.duct(0.05, 0.2).add(8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}).duct(0.05, 0.1);
    const Limits l = model_limits(inp.model());
    // The 150 mm chamber's first higher mode, 1.8412 c / (pi D): 1339.8 Hz.
    EXPECT_NEAR(l.f_limit, 1339.77, 0.01);
    EXPECT_NEAR(l.t_round_trip, 2 * 0.2 / kC, 1e-15); // the last duct has no candidate
    EXPECT_EQ(l.n_length_lines, 1);

    Inp one;
    one.l_ref = 0.51;
    one.d_inlet = one.d_tail = 0.01;
    one.duct(0.01, 0.2);
    const Limits l1 = model_limits(one.model());
    EXPECT_NEAR(l1.f_limit, 20096.4, 0.1); // a 10 mm duct between 10 mm pipes holds far up
    EXPECT_DOUBLE_EQ(l1.t_round_trip, 0.51);
}

// The plane-wave limit of every element type is the first cut-on 1.8412 c / (pi D) of its
// widest section (c = 342.9 m/s: 1 m gives 200.96 Hz), not of its pipes.
TEST(transfermatLimits, EveryTypeTakesItsWidestSection) {
    const std::vector<std::tuple<int, std::vector<double>, double>> cases = {
        {1, {0, 0.3, 0.5}, 0.3},
        {2, {0, 0.02, 0.2, 0.002}, 0.2}, // the duct, not the orifice
        {3, {0, 0.2, 0.02, 0.002}, 0.2},
        {4, {0, 0.05, 0.25, 0.1, 0.002}, 0.25}, // pipe into the chamber
        {5, {0, 0.25, 0.05, 0.1, 0.002}, 0.25}, // chamber into the pipe
        {6, {1.84e-5, 0.1, 0.05, 0.4, 1e-4, 0, 0, 0, 0, 0}, 0.1},
        {7, {1.84e-5, 0.1, 0.03, 0.05, 0.3, 0.002, 0, 0, 0, 0, 0}, 0.3}, // the cavity
        {8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}, 0.15},
        {9, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02}, 0.15},
        {10, {0, 0.15, 0.4, 0.05, 0.003, 0.008, 2, 0.001, 0, 0}, 0.15}, // the shell
        {11, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.014, 2, 0.001}, 0.15},
        {12, {0, 0.15, 0.4, 0.2, 0.05, 0.05, 0.003, 0.014, 2, 0.001}, 0.15},
        {13, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.06, 0.003, 0.014, 2, 0.001}, 0.2},
        {14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.035, 0.003, 0.014, 2, 0.001}, 0.2},
        {15, {0, 0.15, 0.4, 0.05, 0.035, 0.003, 0.014, 2, 0.001, 0.1, 0.1}, 0.15},
    };
    for (const auto &[type, rest, D] : cases) {
        Inp inp;
        inp.duct(0.01, 0.1).add(type, rest);
        EXPECT_NEAR(model_limits(inp.model()).f_limit, 200.964 / D, 0.002 / D) << "type " << type;
    }
    // The lowest limit of the chain is the model's, each element with its own gas: a 0.3 m
    // duct of hot gas at 500 m/s holds to 1.8412 x 500 / (pi 0.3) = 976.8 Hz, the 0.25 m
    // chamber of air only to 803.9 Hz.
    Inp chain;
    chain.add(4, {0, 0.05, 0.25, 0.1, 0.002});
    chain.elements.push_back({1, {0.7, 500.0, 0, 0.3, 0.2}});
    EXPECT_NEAR(model_limits(chain.model()).f_limit, 803.86, 0.01);
}

// The incident and transmitted powers are plane-wave powers in the inlet and tail pipes, so
// the model holds no higher than their first cut-on either: 1.8412 c / (pi 0.2 m) = 1004.8 Hz
// for 0.2 m pipes of air round a 0.1 m duct (which alone would hold to 2009.6 Hz).
TEST(transfermatLimits, InletAndTailPipesCount) {
    struct Case {
        double d_inlet, d_tail, c_last, f_limit;
    };
    const std::vector<Case> cases = {
        {0.2, 0.2, kC, 1004.82},
        {0.2, 0.05, kC, 1004.82},  // the inlet pipe alone
        {0.05, 0.2, kC, 1004.82},  // the tail pipe alone
        {0.05, 0.05, kC, 2009.64}, // narrow pipes: the duct's own limit
        // a tail pipe of hot gas at 500 m/s, 0.3 m: 1.8412 x 500 / (pi 0.3) = 976.787 Hz
        {0.05, 0.3, 500.0, 976.787},
    };
    for (const Case &k : cases) {
        Inp inp;
        inp.d_inlet = k.d_inlet, inp.d_tail = k.d_tail;
        inp.duct(0.1, 0.2);
        inp.elements.back().second[1] = k.c_last;
        EXPECT_NEAR(model_limits(inp.model()).f_limit, k.f_limit, 0.01)
            << k.d_inlet << " " << k.d_tail << " " << k.c_last;
    }
}

TEST(transfermatLimits, ReportedElementLengths) {
    Inp inp;
    inp.add(9, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02})
        .add(8, {0, 0.05, 0.4, 0.15, 0.002, 0.01, 0.02})
        .add(10, {0, 0.15, 0.4, 0.05, 0.003, 0.008, 2, 0.001, 0.02, -0.01})
        .add(15, {0, 0.15, 0.4, 0.05, 0.06, 0.003, 0.008, 2, 0.001, 0.12, 0.1})
        .duct(0.05, 0.1);
    const auto lines = length_lines(inp.model());
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].element, 1);
    EXPECT_NEAR(lines[0].la, 0.11, 1e-15);
    EXPECT_NEAR(lines[0].lb, 0.22, 1e-15);
    EXPECT_NEAR(lines[0].lc, 0.07, 1e-15);
    for (int i : {1, 2})
        EXPECT_NEAR(lines[i].la + lines[i].lb + lines[i].lc, 0.4, 1e-15);
    // Type 10 reports what its matrix uses: both solid lengths carry the same correction.
    EXPECT_NEAR(lines[2].la - (0.2 + 0.02), lines[2].lb - (0.1 - 0.01), 1e-15);
    EXPECT_NEAR(lines[3].la, 0.12, 0);
    EXPECT_NEAR(lines[3].lb, 0.1, 0);
    EXPECT_NEAR(lines[3].lc, 0.18, 1e-15);
}

TEST(transfermatEndCorrectedDucts, OnlyBetweenATypeFourAndATypeFive) {
    const std::vector<double> end4 = {0, 0.05, 0.15, 0.1, 0.002};
    const std::vector<double> end5 = {0, 0.05, 0.15, 0.1, 0.002};
    Inp inp;
    inp.add(4, end4).duct(0.05, 0.001).add(5, end5);
    Model m = inp.model();
    EXPECT_TRUE(m.ends[1].on);
    // Its corrections exceed its 1 mm: no length is left.
    Mat2 T;
    ASSERT_FALSE(element_matrix(m, 1, 900.0, T));
    EXPECT_EQ(T.t11, cplx(1.0));
    EXPECT_EQ(T.t12, cplx(0.0));

    for (auto order : {std::vector<int>{1, 4, 5}, {5, 1, 4}, {4, 5, 1}}) {
        Inp other;
        for (int t : order)
            t == 1 ? other.duct(0.05, 0.001) : other.add(t, t == 4 ? end4 : end5);
        for (const DuctEnds &e : other.model().ends)
            EXPECT_FALSE(e.on);
    }
}

TEST(transfermatReading, RejectsWhatTheTablesCannotHoldOrTheReaderCannotParse) {
    Inp base;
    base.duct(0.05, 0.3);
    const std::string good = base.text();
    auto header_with = [&](int field, const std::string &value) {
        std::istringstream in(good);
        std::string line, rest;
        std::getline(in, line);
        std::getline(in, rest, '\0');
        std::istringstream h(line);
        std::string out, tok;
        for (int i = 0; h >> tok; ++i)
            out += (i == field ? value : tok) + "\t";
        return out + "\n" + rest;
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"", "end of file"},
        {header_with(0, "0"), "outside 1 to 200"},
        {header_with(0, "201"), "outside 1 to 200"},
        {header_with(0, "3.0"), "not an integer"},
        {header_with(2, "abc"), "not a number"},
        {header_with(2, "nan"), "not a number"},
        {header_with(2, "1e999"), "not a number"},
        {header_with(9, "10100"), "frequency points"},
        {header_with(9, "-5"), "frequency points"},
        {header_with(9, "1e30"), "frequency points"},
        {header_with(0, "2"), "end of file"},
        {good.substr(0, good.find('\n') + 1) + "16\t5\t1\t2\t3\t4\t5\n", "not one of 1 to 15"},
        {good.substr(0, good.find('\n') + 1) + "0\t5\t1\t2\t3\t4\t5\n", "not one of 1 to 15"},
        {good.substr(0, good.find('\n') + 1) +
             "1\t14\t1\t2\t3\t4\t5\t6\t7\t8\t9\t10\t11\t12\t13\t14\n",
         "parameter count 14"},
        {good.substr(0, good.find('\n') + 1) + "1\t5\t1\t2\t3\t4\tx\n", "element 1 parameter 5"},
        // Chambers whose offsets leave a pipe or the middle of the chamber a negative length.
        {header_with(0, "2") + "8\t9\t1.206\t342.9\t0\t0.05\t0.4\t0.15\t0.002\t-0.2\t0\n",
         "element 2 (type 8): La"},
        {header_with(0, "2") + "9\t9\t1.206\t342.9\t0\t0.05\t0.4\t0.15\t0.002\t0\t-0.3\n",
         "element 2 (type 9): Lb"},
        {header_with(0, "2") + "8\t9\t1.206\t342.9\t0\t0.05\t0.4\t0.15\t0.002\t0.06\t0.05\n",
         "element 2 (type 8): Lc"},
    };
    for (const auto &[text, reason] : cases) {
        Model m;
        std::string error;
        EXPECT_FALSE(parse_model(text, m, error)) << text;
        EXPECT_NE(error.find(reason), std::string::npos) << error;
    }
}

TEST(transfermatReading, FreeFormatAsTheFrontEndAndHandsWriteIt) {
    // The front end's own formats, a header split over two lines, D exponents, extra
    // values after a read and a short element line.
    const std::string text =
        "2\t1.206000\t342.900000\t0.000000\t0.050000\t0.050000\n"
        "0.510000\t1.000000e+05\t0.000000e+00\t10099.900000\t0.5\t0\t1\t99 99\n"
        "\n"
        "1\t5\t1.206\t3.429D2\t0.000000\t0.050000\t0.300000\t7\t7\n"
        "4\t7\t1.206\t342.9\t2\n"
        "0.05\t0.15\t0.1\t0.002\n"
        "garbage after the model\n";
    Model m;
    std::string error;
    ASSERT_TRUE(parse_model(text, m, error)) << error;
    EXPECT_EQ(m.N, 10099);
    EXPECT_EQ(model_limits(m).points_flag, 1);
    EXPECT_EQ(m.h.f_single, 1.0);
    EXPECT_EQ(m.h.anechoic_outlet, 1);
    EXPECT_EQ(m.elements[0].p[2], 342.9);
    EXPECT_EQ(m.elements[0].p[6], 0.0);
    EXPECT_EQ(m.elements[1].type, 4);
    EXPECT_EQ(m.elements[1].p[7], 0.002);
}

TEST(transfermatFormat, FortranExponentFields) {
    const std::vector<std::tuple<double, int, int, std::string>> cases = {
        {5300, 13, 4, "   0.5300E+04"},     {-12.5, 13, 4, "  -0.1250E+02"},
        {0.0, 13, 4, "   0.0000E+00"},      {std::nan(""), 13, 4, "   0.1000E+11"},
        {INFINITY, 13, 4, "   0.1000E+11"}, {-INFINITY, 12, 4, "  0.1000E+11"},
        {9.99996, 13, 4, "   0.1000E+02"},  {1e-5, 13, 4, "   0.1000E-04"},
        {1.5e150, 13, 4, "  0.1500E+151"},  {0.509, 16, 7, "   0.5090000E+00"},
        {12.5, 12, 4, "  0.1250E+02"},      {-2.8315, 16, 7, "  -0.2831500E+01"}};
    for (const auto &[v, w, d, s] : cases)
        EXPECT_EQ(format_e(v, w, d), s) << v;
}

TEST(transfermatFormat, ResultFilesMatchTheGoldenFiles) {
    Results r;
    r.limits = {13250.0, 0.0011664, 2, 0, 0};
    r.lengths = {{2, 8, 0.509, 2.4325, -2.8315}, {4, 10, 0.1, 0.05, 0.25}};
    r.freq = {500, 20, 2821.53};
    r.tl = {10.17, 7.92, std::nan("")};
    r.il = {-17.92, INFINITY, 0.0};
    for (int b = 0; b < kBands; ++b)
        r.tl_third[b] = 0.5 * b, r.il_third[b] = -0.25 * b;
    r.tl_third[4] = kSentinel;
    for (int o = 0; o < kOctaves; ++o)
        r.tl_oct[o] = o + 0.123456, r.il_oct[o] = -10.0 * o;
    const OutputFiles o = render(r);
    const std::string dir = std::string(QEX_TEST_DATA) + "/golden/";
    EXPECT_EQ(o.out, slurp(dir + "transfermat.out"));
    EXPECT_EQ(o.tl_third, slurp(dir + "TL_third.txt"));
    EXPECT_EQ(o.il_third, slurp(dir + "IL_third.txt"));
    EXPECT_EQ(o.tl_oct, slurp(dir + "TL_oct.txt"));
    EXPECT_EQ(o.il_oct, slurp(dir + "IL_oct.txt"));
}

TEST(transfermatFormat, HeaderKeepsItsFieldsApartWithManyLengthLines) {
    Results r;
    r.limits = {13250.0, 0.0011664, 123, 1, 0};
    const std::string out = render(r).out;
    EXPECT_EQ(out, "   0.1325E+05 123  1  0   0.1166E-02\n");
    float f = 0, t = 0;
    int n = 0, pf = 0, ef = 0;
    ASSERT_EQ(std::sscanf(out.c_str(), "%f\t%d\t%d\t%d\t%f\n", &f, &n, &pf, &ef, &t), 5);
    EXPECT_EQ(n, 123);
    EXPECT_EQ(pf, 1);
}

TEST(transfermatPasses, RepeatedElementsShareTheirMatrixExactly) {
    const std::vector<double> end = {0, 0.05, 0.15, 0.1, 0.002};
    Inp inp;
    inp.mach0 = 0.05;
    inp.add(4, end).duct(0.05, 0.2).add(5, end).duct(0.05, 0.2).add(4, end).duct(0.05, 0.2).add(
        5, end);
    inp.add(14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.05, 0.003, 0.008, 2, 0.001});
    inp.add(14, {0, 0.2, 0.4, 0.05, 0.05, 0.05, 0.05, 0.003, 0.008, 2, 0.001});
    const Model shared = inp.model();
    EXPECT_EQ(shared.same_as, (std::vector<int>{0, 1, 2, 3, 0, 1, 2, 7, 7}));
    Model alone = shared;
    alone.same_as.clear();
    for (double f : {47.0, 812.0, 3003.0}) {
        const Loss a = losses_at(shared, f), b = losses_at(alone, f);
        EXPECT_EQ(a.tl, b.tl);
        EXPECT_EQ(a.il, b.il);
    }
}

TEST(transfermatLosses, HelmholtzResonatorPeaksAtItsNeckAndCavityResonance) {
    // Neck 30 mm x 50 mm, cavity 2 litres of 150 mm diameter, on a 100 mm duct.
    Inp inp;
    inp.d_inlet = inp.d_tail = 0.1;
    inp.duct(0.1, 0.2).add(7, {0, 0.1, 0.03, 0.05, 0.15, 0.002, 1e-3, 0, 0, 0, 0}).duct(0.1, 0.3);
    const double d = 0.03, r = 0.3, S = kPiExact * d * d / 4, V = 0.002;
    const double Le =
        0.05 + 0.5 * d * (0.826 - 0.0644 * r - 0.694 * r * r) + 0.41 * d * (1 - 1.33 * d / 0.15);
    // Reactance zero: k tan(k Le) = S / V.
    double lo = 1e-6, hi = kPiExact / (2 * Le) - 1e-9;
    for (int i = 0; i < 200; ++i) {
        const double k = (lo + hi) / 2;
        (k * std::tan(k * Le) < S / V ? lo : hi) = k;
    }
    const double k = (lo + hi) / 2, f0 = k * kC / (2 * kPiExact);
    EXPECT_NEAR(f0, 120.0, 5.0); // near the lumped estimate
    const double R = kRho * kC / S * k * k * S / (2 * kPiExact);
    const double ZD = kRho * kC / (kPiExact * 0.01 / 4);
    EXPECT_NEAR(losses_at(inp.model(), f0).tl, 20 * std::log10(1 + ZD / (2 * R)), 0.01);
}

TEST(transfermatPasses, NoPointsLeavesEveryBandEmpty) {
    Inp inp;
    inp.n_points = 0;
    inp.duct(0.05, 0.3);
    const Results r = solve(inp.model(), 0);
    ASSERT_EQ(r.freq.size(), 1u);
    for (double v : r.tl_third)
        EXPECT_EQ(v, kSentinel);
    for (double v : r.il_oct)
        EXPECT_EQ(v, kSentinel);
}
