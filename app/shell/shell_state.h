// What the shell keeps outside the panels, kept whole and put back whole: around an open
// that may be refused, and around a trial commit of a field whose answer is only looked at.
#pragma once

#include "app/shell/figures.h"
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/records.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "app/shell/stale.h"
#include "ui/ui.h"

#include <cstddef>
#include <string>

// One kept value set from another: a value, or an array of them element by element.
template <class T> void assign_kept(T &to, const T &from) { to = from; }
template <class T, std::size_t N> void assign_kept(T (&to)[N], const T (&from)[N]) {
    for (std::size_t k = 0; k < N; ++k)
        assign_kept(to[k], from[k]);
}

struct ShellState {
    static constexpr int kSlots = 17;
    static int *slot(int k) {
        static int *const slots[kSlots] = {
            &part_panel,   &calculator_panel, &result_panel,      &detail_panel, &dialog_panel,
            &extra_panel,  &barrier_panel,    &text_output_panel, &zoom_panel,   &material_panel,
            &ground_panel, &sub_panel_1,      &sub_panel_2,       &sub_panel_3,  &sub_panel_4,
            &sub_panel_5,  &sub_panel_6};
        return slots[k];
    }
    int slots[kSlots] = {};
    int part = 0, calculator = 0, sub_method = 0, page = 0, from_file = 0;
    std::string part_title_, calculator_title_, window_title_, file_path_;
    int mode = 0, color = 0, overlap_ = 0, cursor = 0, color_index_ = 0, list_caller_ = 0;
    Ambient ambient_;
    int materials = 0, file_calc = 0, file_method = 0, file_part_ = 0, file_version_ = 0;
    FigureHistory figures;
    float oct[11] = {}, third[28] = {};
    float stc = 0, rw = 0, c = 0, ctr = 0, oitc = 0;
    // The part-4 models' hand-over to the results display.
    float curve_f[31] = {}, curve[31] = {}, comp_oct[9] = {}, comp_third[27] = {}, encl[9] = {},
          bar[27] = {}, inbar[9] = {}, pipe[27] = {};
    int comp_mode = 0, pipe_mode = 0, model_status = 0;
    float en12354_rw = 0;
    StaleResults stale;

    // Every kept value beside the shell's own, so that keeping and putting back cannot drift apart.
    template <class Self, class F> static void pair_up(Self &self, F &&f) {
        for (int k = 0; k < kSlots; ++k)
            f(self.slots[k], *slot(k));
        f(self.part, cur_part), f(self.calculator, cur_calculator), f(self.sub_method, cur_sub_method);
        f(self.page, sea_page), f(self.from_file, opened_from_file);
        f(self.part_title_, part_title), f(self.calculator_title_, calculator_title);
        f(self.window_title_, window_title), f(self.file_path_, file_path);
        f(self.mode, display_mode), f(self.color, plot_color), f(self.overlap_, overlap), f(self.cursor, cursor_on);
        f(self.color_index_, color_index), f(self.list_caller_, list_caller);
        f(self.ambient_, ambient);
        f(self.materials, material_count), f(self.file_calc, file_calculator), f(self.file_method, file_sub_method);
        f(self.file_part_, file_part), f(self.file_version_, file_version);
        f(self.figures, figure_history);
        f(self.oct, res_oct), f(self.third, res_third);
        f(self.stc, cur_stc), f(self.rw, cur_rw), f(self.c, cur_c), f(self.ctr, cur_ctr), f(self.oitc, cur_oitc);
        f(self.curve_f, tl_curve_f), f(self.curve, tl_curve);
        f(self.comp_oct, composite_tl_oct), f(self.encl, encl_nr_oct), f(self.inbar, inbar_nr_oct);
        f(self.comp_third, composite_tl_third), f(self.bar, bar_att_third), f(self.pipe, pipe_il_third);
        f(self.comp_mode, composite_band_mode), f(self.pipe_mode, pipe_band_mode), f(self.model_status, tl_model_status);
        f(self.en12354_rw, dw_en12354_rw);
        f(self.stale, stale_results);
    }
    void keep() {
        pair_up(*this, [](auto &kept, const auto &live) { assign_kept(kept, live); });
    }
    void put_back() const {
        pair_up(*this, [](const auto &kept, auto &live) { assign_kept(live, kept); });
    }
};

// The program records that hold calculators' inputs outside their panels (records.h): a
// section read back for a check writes them, and they are put back after it.
struct ModuleRecords {
    TransfermatSetup fourpole;
    int p_n = 0, p_shape = 0, p_sel = 0;
    float p_x[13] = {}, p_y[13] = {};
    int p_case_n[100] = {}, p_shape_case[100] = {};
    float p_case_x[100][13] = {}, p_case_y[100][13] = {};
    float move[101] = {};
    MultiSourceTables multi{};
    int s_type[50] = {};
    float s_data[38][50] = {};
    SeaJunction s_junctions[50];
    int s_n = 0, s_groups = 0, s_junction = 0, s_group = 0;

    template <class Self, class F> static void pair_up(Self &self, F &&f) {
        f(self.fourpole, transfermat_setup);
        f(self.p_n, profile_n), f(self.p_shape, profile_shape), f(self.p_sel, sel_index);
        f(self.p_x, profile_x), f(self.p_y, profile_y), f(self.p_case_n, profile_case_n);
        f(self.p_shape_case, profile_shape_case), f(self.p_case_x, profile_case_x), f(self.p_case_y, profile_case_y);
        f(self.move, move_freq);
        f(self.multi, multi_source_tables);
        f(self.s_type, sea_type), f(self.s_data, sea_data), f(self.s_junctions, sea_junction_tables);
        f(self.s_n, sea_n_junctions), f(self.s_groups, sea_n_groups_cur), f(self.s_junction, sea_cur_junction);
        f(self.s_group, sea_cur_group);
    }
    void keep() {
        pair_up(*this, [](auto &kept, const auto &live) { assign_kept(kept, live); });
    }
    void put_back() const {
        pair_up(*this, [](const auto &kept, auto &live) { assign_kept(live, kept); });
    }
};

// Runs `f` inside a quiet transaction with no program started, then rolls the panels back and
// puts back what the shell and the calculators' records keep outside them: a trial whose
// messages alone are looked at.
template <class F> void quiet_trial(F &&f) {
    ShellState shell;
    ModuleRecords records;
    shell.keep();
    records.keep();
    ui::begin_transaction();
    ui::set_transaction_quiet();
    refuse_launches(true);
    f();
    refuse_launches(false);
    ui::rollback_transaction();
    shell.put_back();
    records.put_back();
}
