// Equipment type 5: gas jets, computed by the jet-noise program functions/plumesound.
#include "app/equipment/core/exchange.h"
#include "app/equipment/equipment.h"
#include "app/equipment/est_panel.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <string>

using namespace est;

namespace {

// run_program receives both names: the text built from the panel goes out under the first, and the
// results come back from the second. They must match the names the program itself reads and
// writes.
constexpr const char* kInputFile = "plume_sound.INP";
constexpr const char* kOutputFile = "plume_sound.OUT";

// Scalar results in the order of the program's output file.
constexpr int kScalarControls[12] = {116, 117, 114, 118, 104, 112, 106, 111, 107, 115, 113, 105};

// Switches captions and controls between the two result sets. Whatever one method changes is also
// set for the other, so the layout comes out right whichever method was shown before. Value 1 is
// the second ring entry, Baumann & Coney.
void method_layout(int method) {
    bool bc = method == 1;
    text(147, bc ? "Overall SPL" : "Overall PWL");
    show(112, !bc);
    show(106, !bc);
    show(148, !bc);
    row_caption(2, bc ? "Turb. SPL (dB)" : "Shock PWL (dBA)");
    row_caption(3, bc ? "Shock SPL (dB)" : "Total PWL (dB)");
    if (bc) {
        hide_row(4);
    } else {
        show_row(4, "Total PWL (dBA)");
    }
}

}  // namespace

void setup_spl_est5() {
    fill_ring(KIND_RING, "Method", {"QEX method", "Baumann & Coney method"});
    select(KIND_RING, 0);
    input(119, "Upstream pressure (Pa)", 3, 153000);
    input(103, "Downstream ambient pressure (Pa)", 3, 101300);
    for (int c : {119, 103})
        ui::set_attr(calculator_panel, c, ui::Attr::Scientific, 1);
    input(100, "Upstream temperature (deg C)", 1, 600);
    input(101, "Downstream ambient temperature (deg C) ", 1, 20);
    input(81, "Upstream gas speed (m/s)", 1, 5);
    input(82, "Jet nozzle exit diameter (m)", 3, 0.02);
    input(83, "Angle of observer from jet axis (degrees)", 1, 20);
    input(99, "Distance of observ. from nozzle exit (m) ", 1, 20);
    input(97, "Ratio of specific heats of gas in jet", 2, 1.4);
    input(96, "Molecular weight of gas in jet (kg/mole)", 3, 0.029);
    struct Caption {
        int control;
        const char* text;
    };
    // 147 and 148 start as method 0 needs them; method_layout rewrites the first and hides the
    // second for method 1.
    for (Caption c : {Caption{149, "Strouhal number"}, Caption{145, "Freq. of max. noise (Hz)"},
                      Caption{146, "Efficiency"}, Caption{147, "Overall PWL"}, Caption{148, "dB"},
                      Caption{150, "dB"}}) {
        show(c.control);
        text(c.control, c.text);
    }
    for (int c : {116, 117, 118, 113}) {
        result(c, c == 116 ? "turbulence" : "", 2);
        ui::set_attr(calculator_panel, c, ui::Attr::Scientific, 1);
    }
    for (int c : {115, 114, 104, 105}) {
        result(c, c == 115 ? "shock" : "", 2);
        ui::set_attr(calculator_panel, c, ui::Attr::Scientific, 1);
    }
    result(112, "Overall total acoustic power level", 1);
    result(106, "(dBA)", 1);
    result(111, "Overall SPL at specified location", 1);
    result(107, "(dBA)", 1);
    area_caption("Estimated Sound Power and Sound Pressure Level of the Jet");
    // The captions from here to row 4 must agree with method_layout(0), because ring entry 0 is
    // selected above and setup does not call that function.
    row_caption(1, "Turb. PWL (dB)");
    row_caption(2, "Shock PWL (dBA)");
    show_row(3, "Total PWL (dB)");
    show_row(4, "Total PWL (dBA)");
    show_row(5, "Total SPL (dB)");
    show_row(6, "Total SPL (dBA)");
    axis_title("Turb. PWL (dB)");
}

void cal_spl_est5() {
    int method = ring(KIND_RING);
    est_subtype = method;
    exchange::JetInput in;
    in.method = method;
    in.upstream_pressure = value(119);
    in.ambient_pressure = value(103);
    in.upstream_temp = value(100);
    in.ambient_temp = value(101);
    in.gas_speed = value(81);
    in.nozzle_diameter = value(82);
    in.observer_angle = value(83);
    in.observer_distance = value(99);
    in.gamma = value(97);
    in.molar_mass = value(96);
    // Done before the program runs, so the captions follow the chosen method even when the run
    // fails and the function returns early.
    method_layout(method);

    // This local hides the helper text() for the rest of the function; captions have to be changed
    // before it or in another function.
    std::string text;
    if (!run_program("plumesound", "jet noise program", kInputFile, exchange::input_text(in), kOutputFile, text))
        return;
    exchange::JetOutput out;
    // A parse failure returns before the first set(), so a partly read result does not reach the
    // panel.
    if (!exchange::parse_output(text, out)) {
        program_output_unreadable("jet noise program", kOutputFile);
        return;
    }
    // Position decides the target: scalar 0 goes to control 116 and scalar 11 to control 105. A
    // change in the program's output order must be matched in kScalarControls.
    for (int i = 0; i < 12; ++i)
        set(kScalarControls[i], out.scalars[i]);
    for (int row = 1; row <= 6; ++row)
        set_row(row, out.oct[row - 1]);
    bool bc = method == 1;
    // The table rows above take the octave values, while the curves take the 27-point third-octave
    // spectra of the same six quantities. The names of curves 2 and 3 must stay in step with
    // method_layout.
    plot({{1, out.third[0], 27, "Turb. PWL (dB)"},
          {2, out.third[1], 27, bc ? "Turb. SPL (dB)" : "Shock PWL (dBA)"},
          {3, out.third[2], 27, bc ? "Shock SPL (dB)" : "Total PWL (dB)"},
          {4, out.third[3], 27, "Total PWL (dBA)"},
          {5, out.third[4], 27, "SPL (dB)"},
          {6, out.third[5], 27, "SPL (dBA)"}});
}
