// Pipe-lagging core: jacket properties, the formula and resonance models, the ISO 15665
// classes, against hand calculations.
#include "app/enclosures/core/pipe_core.h"
#include "app/shell/core/bands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace pipe_core;

namespace {

PipeInputs steel() {
    PipeInputs in;
    in.jacket_count = 1;
    in.pipe_diameter = 100;
    in.insulation_thickness = 50;
    in.jacket1_thickness = 1;
    in.jacket1_density = 7800;
    in.jacket1_modulus = 200;
    in.jacket1_poisson = 0.3f;
    return in;
}

} // namespace

TEST(PipeCore, SteelJacket) {
    PipeInputs in = steel();
    ASSERT_EQ(check_inputs(in), PIPE_OK);
    Jacket j = jacket_properties(in, 342.9);
    EXPECT_NEAR(j.m, 7.8, 1e-6);
    EXPECT_NEAR(j.cL, 5308.4, 0.1);
    EXPECT_NEAR(j.fr, 8406.5, 0.1);
    // fc = (c^2 / 2 pi) sqrt(12 rho (1 - nu^2) / (E h^2)) = 12212.3 Hz
    EXPECT_NEAR(j.fc, 12212.3, 0.1);
    // jacket mass on the layer's air spring: (1/2 pi) sqrt(rho c^2 / (m d)) = 95.97 Hz with
    // rho 1.206 kg/m3, c 342.9 m/s, m d = 0.39 kg/m; 60 / sqrt(m d) = 96.08 Hz
    EXPECT_NEAR(j.f0, 95.97, 0.15);
    // The plate wave speed sqrt(E / rho (1 - nu^2)) = 5308.2 m/s; the model's constant
    // differs from sqrt(12) by 4e-5.
    double plate = std::sqrt(200e9 / (7800 * (1 - 0.09)));
    EXPECT_NEAR(j.cL / plate, 1.0, 5e-5);

    float il[27];
    formula_il(j, third_centre, il);
    // 40 / (1 + 0.12 / 0.1) lg(f sqrt(7.8 x 0.05) / 132)
    EXPECT_NEAR(il[7], -4.148, 1e-3);  // 125 Hz
    EXPECT_NEAR(il[16], 12.272, 1e-3); // 1 kHz
    resonance_il(j, third_centre, il);
    EXPECT_NEAR(il[16], 30.03, 0.01);
}

TEST(PipeCore, TwoEqualLayersAreOneOfTwiceTheThickness) {
    PipeInputs two = steel();
    two.jacket_count = 2;
    two.jacket2_thickness = 1;
    two.jacket2_density = 7800;
    two.jacket2_modulus = 200;
    two.jacket2_poisson = 0.3f;
    PipeInputs one = steel();
    one.jacket1_thickness = 2;
    Jacket a = jacket_properties(two, 342.9), b = jacket_properties(one, 342.9);
    EXPECT_NEAR(a.B / b.B, 1.0, 1e-12);
    EXPECT_NEAR(a.m, b.m, 1e-9);
    EXPECT_NEAR(a.h, b.h, 1e-12);
    EXPECT_NEAR(a.fc, b.fc, 1e-6);
}

TEST(PipeCore, ResonanceModelTakesTheCoincidenceFormAboveTheCriticalFrequency) {
    // A thick jacket on a large pipe: fc below fr, so the bands between them use the
    // coincidence form, not the ring form.
    PipeInputs in = steel();
    in.pipe_diameter = 50;
    in.jacket1_thickness = 10;
    Jacket j = jacket_properties(in, 342.9);
    ASSERT_LT(j.fc, j.fr);
    float il[27];
    resonance_il(j, third_centre, il);
    int k = 0;
    while (third_centre[k] <= j.fc)
        ++k;
    ASSERT_LT(third_centre[k], j.fr);
    double f = third_centre[k], nc = f / j.fc;
    double x = 0.232 * nc * j.d / j.h;
    double y = 41.6 * std::sqrt(j.m / j.h) * nc / std::pow(1 - 1 / nc, 0.25) - 258 * j.h / (j.d * nc);
    double kk = 0.012 * y;
    EXPECT_NEAR(il[k], 10 * std::log10(1 - kk * std::sin(2 * x) + kk * kk * std::sin(x) * std::sin(x)), 1e-4);
}

TEST(PipeCore, InputsAFormulaCannotUse) {
    struct Case {
        void (*spoil)(PipeInputs &);
        int status;
    } cases[] = {
        {[](PipeInputs &) {}, PIPE_OK},
        {[](PipeInputs &i) { i.pipe_diameter = 0; }, PIPE_BAD_DIAMETER},
        {[](PipeInputs &i) { i.insulation_thickness = -1; }, PIPE_BAD_INSULATION},
        {[](PipeInputs &i) { i.jacket1_thickness = 0; }, PIPE_BAD_THICKNESS_1},
        {[](PipeInputs &i) { i.jacket1_density = 0; }, PIPE_BAD_DENSITY_1},
        {[](PipeInputs &i) { i.jacket1_modulus = 0; }, PIPE_BAD_MODULUS_1},
        {[](PipeInputs &i) { i.jacket1_poisson = 0.51f; }, PIPE_BAD_POISSON_1},
        {[](PipeInputs &i) { i.jacket1_poisson = 0.5f; }, PIPE_OK},
        // The second layer counts only when there are two.
        {[](PipeInputs &i) { i.jacket2_thickness = 0; }, PIPE_OK},
        {[](PipeInputs &i) {
             i.jacket_count = 2;
             i.jacket2_thickness = 1;
             i.jacket2_density = 2700;
             i.jacket2_modulus = 70;
             i.jacket2_poisson = -0.1f;
         },
         PIPE_BAD_POISSON_2},
        {[](PipeInputs &i) { i.jacket_count = 2; }, PIPE_BAD_THICKNESS_2},
    };
    for (const Case &c : cases) {
        PipeInputs in = steel();
        c.spoil(in);
        EXPECT_EQ(check_inputs(in), c.status) << c.status;
    }
}

TEST(PipeCore, IsoClassesAndMassLists) {
    // Option 0 item 0 is class A; option 1 items 0 and 1 are classes B and C.
    EXPECT_EQ(iso_row(0, 0, 200), 0);
    EXPECT_EQ(iso_row(1, 0, 300), 4);
    EXPECT_EQ(iso_row(1, 1, 649), 7);
    EXPECT_EQ(iso_row(1, 1, 650), 8);
    EXPECT_EQ(iso_row(0, 1, 200), -1);
    const float class_a[7] = {-4, -4, 2, 9, 16, 22, 29};
    for (int k = 0; k < 7; ++k)
        EXPECT_EQ(iso15665_min_il[0][k], class_a[k]);
    EXPECT_EQ(iso15665_min_il[8][0], 1);
    EXPECT_EQ(iso15665_min_il[5][6], 42);

    const char *labels[2];
    ASSERT_EQ(mass_items(0, 200, labels), 1);
    EXPECT_EQ(std::string(labels[0]), "4.5 kg/m2");
    ASSERT_EQ(mass_items(1, 299, labels), 2);
    EXPECT_EQ(std::string(labels[1]), "7.8 kg/m2");
    ASSERT_EQ(mass_items(1, 300, labels), 2);
    EXPECT_EQ(std::string(labels[0]), "6.0 kg/m2");
    EXPECT_EQ(std::string(labels[1]), "10.0 kg/m2");
    EXPECT_FALSE(diameter_beyond_table(1000));
    EXPECT_TRUE(diameter_beyond_table(1000.5f));
}
