// Calculator 7's project-file section and spreadsheet body.
#include "app/enclosures/enclosures.h"
#include "app/enclosures/file_lines.h"
#include "app/enclosures/pipe_panel.h"
#include "app/shell/core/bands.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <cstdio>

using namespace pipe_panel;
using namespace encl_files;

namespace {

float *section_field(pipe_core::PipeInputs &in, int k) {
    float *fields[11] = {&in.insulation_thickness, &in.spare_input,       &in.pipe_diameter,
                         &in.jacket1_thickness,    &in.jacket1_density,   &in.jacket1_modulus,
                         &in.jacket1_poisson,      &in.jacket2_thickness, &in.jacket2_density,
                         &in.jacket2_modulus,      &in.jacket2_poisson};
    return fields[k];
}

} // namespace

// The section as panel 69 shows it now.
int savefile_pipe() {
    int p = calculator_panel;
    for (int k = 0; k < 13; ++k) {
        if (k < 2) {
            int v = 0;
            ui::get_value(p, SECTION[k], v);
            std::fprintf(cur_file, "%d\n", v);
        } else {
            float v = 0.0f;
            ui::get_value(p, SECTION[k], v);
            std::fprintf(cur_file, "%f\n", v);
        }
    }
    int option = 0, item = 0;
    ui::get_value(p, ISO_OPTION, option);
    ui::get_index(p, MASS, item);
    std::fprintf(cur_file, "%d\n", option);
    std::fprintf(cur_file, "%d\n", item);
    return 0;
}

// Reads all 15 lines before anything changes; a method outside 0 to 2 or a damaged
// section leaves panel and state as they were.
int openfile_pipe() {
    FILE *f = cur_file;
    pipe_core::PipeInputs in = pipe_inputs;
    int option = 0, item = 0;
    if (!read_int(f, in.method) || in.method < 0 || in.method > 2 || !read_int(f, in.jacket_count))
        return -1;
    for (int k = 0; k < 11; ++k)
        if (!read_real(f, *section_field(in, k)))
            return -1;
    if (!read_int(f, option) || !read_int(f, item))
        return -1;
    // The jacket ring and the ISO option know two values each: one or two layers, option 0 or not.
    in.jacket_count = in.jacket_count == 1 ? 1 : 2;
    option = option == 0 ? 0 : 1;

    pipe_inputs = in;
    int p = calculator_panel;
    ui::set_value(p, METHOD, in.method);
    ui::set_value(p, JACKETS, in.jacket_count);
    for (int k = 0; k < 11; ++k)
        ui::set_value(p, SECTION[k + 2], *section_field(in, k));
    jacket_pipe();
    ui::set_value(p, ISO_OPTION, option);
    // The list holds the items of the saved option and diameter, whatever it held before.
    fill_mass_list(option, in.pipe_diameter, item);
    return 0;
}

void export_to_excel_PIPE() {
    FILE *f = cur_file;
    std::fprintf(f, "Octave Band Insertion Loss\n");
    std::fprintf(f, "Center frequency (Hz)\tIL(dB)\n");
    for (int j = 0; j < 9; ++j)
        std::fprintf(f, "%7.1f\t%5.1f\n", oct_centre[j], res_oct[j]);
    // An ISO 15665 result has no one-third-octave bands.
    if (!pipe_third_octave_result)
        return;
    std::fprintf(f, "\n1/3 Octave Band Insertion Loss\n");
    std::fprintf(f, "Center frequency (Hz)\tIL(dB)\n");
    for (int k = 0; k < 27; ++k)
        std::fprintf(f, "%7.1f\t%5.1f\n", third_centre[k], res_third[k]);
}

void register_pipe_files() {
    if (CalculatorEntry *e = calculator_entry(7)) {
        e->open_section = &openfile_pipe;
        e->save_section = &savefile_pipe;
        e->export_body = &export_to_excel_PIPE;
    }
}
