// Calculator 8 through its panel: the four stages, direct entry, refusals, the section,
// the text tables and the export.
#include "partitions_fixture.h"

#include "app/partitions/iic.h"
#include "app/shell/project.h"

#include <cmath>
#include <string>
#include <vector>

using namespace iic_controls;

namespace {

class Iic : public PartitionsTest {
  protected:
    int p39 = 0;
    void open() {
        start();
        ui::user_click(part_panel, 7); // IIC & STC
        ASSERT_EQ(cur_calculator, 8);
        p39 = calculator_panel;
        drv.messages.clear();
    }
    void column(const int *controls, int n, float value) {
        for (int i = 0; i < n; ++i)
            ui::set_value(p39, controls[i], value);
    }
    static int count_lines(const std::string &t) {
        int n = 0;
        for (char ch : t)
            n += ch == '\n';
        return n;
    }
};

} // namespace

// Direct entry of Ln = 60 dB in every band: IIC 40, Ln,w 66, CI -9.24 (from 100 Hz) and
// -8.45 (from 50 Hz); octaves (ISO 717-2: the shifted value at 500 Hz less 5 dB): Ln,w 61,
// CI = 60 + 10 lg 5 - 61 - 15 = -9.01.
TEST_F(Iic, DirectEntryOfFlatLevels) {
    open();
    ui::set_value(p39, 262, 1);
    column(third.ln, kThirdBands, 60);
    column(third.lnt, kThirdBands, 60);
    column(octave.ln, kOctaveBands, 60);
    ui::user_click(p39, 400);
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_EQ(v(p39, 184), 40);
    EXPECT_EQ(v(p39, 182), 66);
    EXPECT_NEAR(v(p39, 244), -9.24, 0.005);
    EXPECT_EQ(v(p39, 178), 61);
    EXPECT_NEAR(v(p39, 243), -9.01, 0.005);
    EXPECT_EQ(attr(p39, third.ln[0], ui::Attr::TextColor), ui::BLACK);
    EXPECT_EQ(attr(p39, 335, ui::Attr::TextColor), ui::BLACK);
    ui::set_value(p39, 372, 1);
    IIC_calculator();
    EXPECT_NEAR(v(p39, 244), -8.45, 0.005);
    // NR is computed from the levels in every mode, TL is taken as typed.
    EXPECT_NEAR(v(p39, third.nr[0]), v(p39, third.li[0]) - v(p39, third.lp[0]), 1e-4);
}

// 5 m x 4 m x 3 m: S 94 m2, V 60 m3; T60 1 s: alpha 24 ln 10 V/(c T S) = 0.10287; Lp 70 dB:
// Ln 69.85, LnT 66.99.
TEST_F(Iic, MeasuredLevelsInTheReceivingRoom) {
    open();
    ui::set_value(p39, 262, 0);
    ui::set_value(p39, 343, 1);
    ui::set_value(p39, 344, 1);
    ui::set_value(p39, 85, 5.0f);
    ui::set_value(p39, 81, 4.0f);
    ui::set_value(p39, 80, 3.0f);
    ui::set_value(p39, third.t60[10], 1.0f); // 500 Hz
    ui::set_value(p39, third.lp[10], 70.0f);
    IIC_calculator();
    EXPECT_TRUE(drv.messages.empty());
    EXPECT_FLOAT_EQ(v(p39, 84), 94);
    EXPECT_FLOAT_EQ(v(p39, 82), 60);
    EXPECT_NEAR(v(p39, third.alpha[10]), 0.10287, 5e-6);
    EXPECT_NEAR(v(p39, third.ln[10]), 69.85, 0.005);
    EXPECT_NEAR(v(p39, third.lnt[10]), 66.99, 0.005);
    EXPECT_EQ(attr(p39, third.ln[10], ui::Attr::TextColor), ui::BLUE);
}

// NR 40 dB with alpha 0.2, S 100 m2 and Sw 10 m2: TL = NR + 10 lg(Sw / (alpha S)) = 36.99 dB
// (ISO 16283-1, ASTM E336); Rw shown per band set and cur_rw left holding the octave one.
TEST_F(Iic, AirborneTransmissionLoss) {
    open();
    ui::set_value(p39, 343, 0);
    ui::set_value(p39, 344, 0);
    ui::set_value(p39, 84, 100.0f);
    ui::set_value(p39, 83, 10.0f);
    column(third.alpha, kThirdBands, 0.2f);
    column(octave.alpha, kOctaveBands, 0.2f);
    column(third.lp, kThirdBands, 60);
    column(third.li, kThirdBands, 100);
    column(octave.lp, kOctaveBands, 60);
    column(octave.li, kOctaveBands, 95);
    IIC_calculator();
    EXPECT_NEAR(v(p39, third.tl[7]), 36.99, 0.005);
    EXPECT_NEAR(v(p39, octave.tl[3]), 31.99, 0.005);
    // flat 36.99 dB: at STC 37 the contour lies 1, 2, 3 and six times 4 dB above (30 dB), at 38 39 dB
    EXPECT_EQ(v(p39, 240), 37);
    EXPECT_EQ(cur_rw, v(p39, 249));
    // octaves flat 31.99, 32.0 to the tenth ISO 717-1 works in: 1, 4 and 5 dB below the
    // contour at 33, a sum of exactly 10.0 dB, which is allowed
    EXPECT_EQ(v(p39, 249), 33);
}

TEST_F(Iic, UnusableValuesAreNamed) {
    open();
    ui::set_value(p39, 344, 0);
    float before = v(p39, 184);
    ui::set_value(p39, third.alpha[13], 0.0f); // 1000 Hz
    IIC_calculator();
    ASSERT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(drv.messages[0].title, "Unreasonable Input");
    EXPECT_EQ(drv.messages[0].text,
              "The absorption coefficient at 1000 Hz (one-third octave) must lie between 0 and 1 (exclusive).");
    EXPECT_EQ(v(p39, 184), before);
    ui::set_value(p39, third.alpha[13], 0.2f);
    ui::set_value(p39, octave.t60[2], 0.0f); // 250 Hz
    IIC_calculator();
    ASSERT_EQ(drv.messages.size(), 2u);
    EXPECT_EQ(drv.messages[1].text, "The reverberation time at 250 Hz (octave) must be greater than 0 s.");
    // Direct entry leaves these values unused: no message.
    ui::set_value(p39, 262, 1);
    IIC_calculator();
    EXPECT_EQ(drv.messages.size(), 2u);
}

TEST_F(Iic, SectionRoundTrip) {
    open();
    ui::set_value(p39, 262, 1);
    ui::set_value(p39, 373, 3);
    ui::set_value(p39, 372, 2);
    ui::set_value(p39, third.ln[19], 55.5f);  // 4 kHz: kept
    ui::set_value(p39, third.ln[20], 44.0f);  // 5 kHz: not kept
    ui::set_value(p39, octave.tl[6], 61.25f);
    ui::set_value(p39, 83, 12.5f);
    std::string text = section(&savefile_iicstc);
    EXPECT_EQ(count_lines(text), 205);
    ui::set_value(p39, 262, 0);
    ui::set_value(p39, 373, 0);
    ui::set_value(p39, third.ln[19], 0.0f);
    ui::set_value(p39, third.ln[20], 1.0f);
    ui::set_value(p39, octave.tl[6], 0.0f);
    ASSERT_EQ(read_section(&openfile_iicstc, text), 0);
    EXPECT_EQ(v(p39, 262), 1);
    EXPECT_EQ(v(p39, 373), 3);
    EXPECT_EQ(v(p39, 372), 2);
    EXPECT_FLOAT_EQ(v(p39, third.ln[19]), 55.5f);
    EXPECT_FLOAT_EQ(v(p39, third.ln[20]), 1.0f);
    EXPECT_FLOAT_EQ(v(p39, octave.tl[6]), 61.25f);
    EXPECT_FLOAT_EQ(v(p39, 83), 12.5f);
    EXPECT_EQ(section(&savefile_iicstc), text);
    // A ring code outside its items, a short section: refused.
    std::string bad = "1\n7\n" + text.substr(text.find('\n', 2) + 1);
    ui::set_value(p39, 83, 3.0f);
    EXPECT_NE(read_section(&openfile_iicstc, bad), 0);
    EXPECT_NE(read_section(&openfile_iicstc, text.substr(0, text.size() / 2)), 0);
    EXPECT_FLOAT_EQ(v(p39, 83), 3.0f);
}

TEST_F(Iic, TextTablesFollowTheDirectEntrySwitch) {
    open();
    ui::set_value(p39, 262, 0);
    std::string measured = section(&save_to_text_IICSTC);
    EXPECT_EQ(count_lines(measured), 22);
    EXPECT_EQ(measured.substr(0, measured.find('\n') + 1),
              "Frequency (Hz)\t Absorption Coef.  \t T60 (s) \t Lp (dB) \t Li (dB) \n");
    std::string first = measured.substr(measured.find('\n') + 1);
    EXPECT_EQ(first.substr(0, 6), " 50.0\t");
    char row[64];
    std::snprintf(row, sizeof row, "%8.2f\t%8.2f", v(p39, third.alpha[0]), v(p39, third.t60[0]));
    EXPECT_EQ(first.substr(6, 17), row);
    std::string oct = section(&save2_to_text_IICSTC);
    EXPECT_EQ(count_lines(oct), 8);
    EXPECT_EQ(oct.substr(oct.find('\n') + 1, 6), " 63.0\t");
    // Loaded back after a change; a table of the other form is refused.
    column(third.lp, kThirdBands, 10);
    read_section(&load_from_text_IICSTC, measured);
    EXPECT_NEAR(v(p39, third.lp[5]), 60, 0.05);
    ui::set_value(p39, 262, 1);
    std::string direct = section(&save_to_text_IICSTC);
    EXPECT_EQ(direct.substr(0, direct.find('\n') + 1), "Frequency (Hz)\t TL (dB)  \t Ln (dB)\t LnT (dB) \n");
    drv.messages.clear();
    column(third.tl, kThirdBands, 7);
    read_section(&load_from_text_IICSTC, measured);
    EXPECT_EQ(drv.messages.size(), 1u);
    EXPECT_EQ(v(p39, third.tl[3]), 7.0f);
}

TEST_F(Iic, ExportHoldsFourTables) {
    open();
    std::string body = section(&export_to_excel_IICSTC);
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < body.size()) {
        std::size_t nl = body.find('\n', at);
        lines.push_back(body.substr(at, nl - at));
        at = nl + 1;
    }
    ASSERT_EQ(lines.size(), 4u * 2 + 5 + 15 + 7 + 21);
    EXPECT_EQ(lines[0], "Octave Band IIC test");
    EXPECT_EQ(lines[2].substr(0, 8), "  125.0\t");
    EXPECT_EQ(lines[6].substr(0, 8), " 2000.0\t");
    EXPECT_EQ(lines[7], "1/3 Octave Band IIC test");
    EXPECT_EQ(lines[9].substr(0, 8), "  125.0\t");
    EXPECT_EQ(lines[23].substr(0, 8), " 3150.0\t");
    EXPECT_EQ(lines[24], "Octave Band STC test");
    EXPECT_EQ(lines[25], "Center frequency (Hz)\tTL (dB)\tNR (dB)\tLi (dB)\tLp (dB)\tAbsorption coef.\tT60 (s)");
    EXPECT_EQ(lines[26].substr(0, 8), "   63.0\t");
    EXPECT_EQ(lines[33], "1/3 Octave Band STC test");
    EXPECT_EQ(lines[35].substr(0, 8), "   50.0\t");
    EXPECT_EQ(lines.back().substr(0, 8), " 5000.0\t");
}
