#pragma once

// Calculator 8, IIC & STC (panel 39): impact and airborne tests rated in one-third octaves
// (50 Hz..5 kHz) and octaves (63 Hz..4 kHz).

void IIC_calculator();
int savefile_iicstc();
int openfile_iicstc();
void save_to_text_IICSTC();
void load_from_text_IICSTC();
void save2_to_text_IICSTC();
void load2_from_text_IICSTC();
void export_to_excel_IICSTC();

// Band columns of panel 39, in rising frequency: 21 one-third octaves (50 Hz..5 kHz),
// 7 octaves (63 Hz..4 kHz).
namespace iic_controls {
struct Columns {
    const int *lp, *alpha, *t60, *li, *nr, *tl, *ln, *lnt;
};
extern const Columns third, octave;
constexpr int kThirdBands = 21, kOctaveBands = 7;
// The first one-third-octave band (50 Hz) and octave (63 Hz) in the shared band tables.
constexpr int kFirstThird = 3, kFirstOctave = 1;
} // namespace iic_controls
