// The calculator's own sentence for a field, for text typed into it that is no number: the
// field is given a value no system can have and committed in a quiet transaction (and, for
// a calculator that computes on Run, run), the first "Unreasonable Input" is kept, and
// everything is put back as it was.
#include "app/shell/launch.h"
#include "app/shell/shell.h"
#include "app/shell/shell_state.h"
#include "app/shell/stale.h"
#include "ui/ui.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::string calculator_sentence(int panel, int control) {
    if (ui::in_transaction() || program_running() || panel == converter_panel) return "";
    double lo = -1e300, hi = 1e300;
    ui::get_attr(panel, control, ui::Attr::MinValue, lo);
    ui::get_attr(panel, control, ui::Attr::MaxValue, hi);
    // The values tried are those every input has been tried with (-1 and 0, held within
    // the field's range), so that the trial computes nothing that was never computed.
    std::vector<double> trials;
    for (double v : {-1.0, 0.0}) {
        double kept = std::clamp(v, lo, hi);
        if (std::find(trials.begin(), trials.end(), kept) == trials.end()) trials.push_back(kept);
    }
    std::string found;
    for (double v : trials) {
        quiet_trial([&] {
            ui::user_commit_value(panel, control, v);
            found = refusal_since(0);
            if (found.empty() && computes_on_run(cur_calculator) && panel != constants_panel) {
                run_qex();
                found = refusal_since(0);
            }
        });
        if (!found.empty()) break;
    }
    return found;
}

}  // namespace

void register_field_sentences() { ui::set_field_sentence_hook(&calculator_sentence); }
