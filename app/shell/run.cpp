// The run dispatcher: computes the open calculator through its module's entry.
#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "app/shell/stale.h"
#include "ui/ui.h"

namespace {
int Run(int, int, int event, void*, int, int) {
    // Other events of the control are ignored, so one click starts one calculation.
    if (event != ui::EVENT_LEFT_CLICK) return 0;
    run_keeping_saved([] {
        // Calculator 71 has no run entry; the button calls its set-up hook instead.
        if (cur_part == 7 && cur_calculator == 71) {
            if (shell_hooks.equipment_setup) shell_hooks.equipment_setup(0);
        } else {
            run_qex();
        }
    });
    return 0;
}

void RunCallback(int, int, void*, int) { run_keeping_saved(&run_qex); }

// The part a calculator is computed in; calculator 22 runs only inside part 8, and
// 71, 84 and 85 have no run entry.
bool runs_in_part(int calculator, int part) {
    // Both numbers must match: calculator 22 gives true in part 8 but false in part 2, although 21
    // and 23 to 26 belong there.
    if (calculator >= 1 && calculator <= 8) return part == 4;
    if (calculator >= 11 && calculator <= 18) return part == 1;
    if (calculator == 21 || (calculator >= 23 && calculator <= 26)) return part == 2;
    if (calculator >= 31 && calculator <= 35) return part == 3;
    if (calculator >= 51 && calculator <= 59) return part == 5;
    if (calculator >= 61 && calculator <= 66) return part == 6;
    if (calculator >= 72 && calculator <= 75) return part == 7;
    if (calculator == 22 || calculator == 81 || calculator == 83) return part == 8;
    if (calculator == 96) return part == 9;
    return false;
}
}  // namespace

void run_qex() {
    // Both refusals come before stale_run_begin() and the red mark, so an early return leaves
    // neither of them open. A new reason to refuse belongs here too.
    if (program_running()) return;  // one calculation at a time
    if (typed_text_refuses_run()) return;
    RunMarks marks = stale_run_begin();
    ui::set_attr(main_panel, 6, ui::Attr::MarkColor, ui::RED);
    // Part 4 bypasses the registry: its calculators run through the hooks in tl_models, and a run
    // entry registered for them would not be called.
    if (cur_part == 4 && cur_calculator >= 1 && cur_calculator <= 8) {
        tl_results_run();
    } else if (runs_in_part(cur_calculator, cur_part)) {
        CalculatorEntry* e = calculator_entry(cur_calculator);
        if (e && e->run) e->run();
    }
    // Reached after every branch, even when nothing was computed, so the mark is cleared and the
    // begin call gets its matching end.
    ui::set_attr(main_panel, 6, ui::Attr::MarkColor, ui::TRANSPARENT);
    stale_run_end(marks);
}

void register_run() {
    ui::register_ctrl_callback("Run", &Run);
    ui::register_menu_callback("RunCallback", &RunCallback);
}
