// The four files of `powerflow` that the results page reads, and "powerflowcoupl.inp" as the
// junction page reads it back: every count and index bounded, a refused file changes nothing.
#include "app/sea/core/sea_files.h"
#include "app/shell/records.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

using namespace sea_core;

// Gives the same bytes to five readers in turn, whichever file they resemble. Refusal is a normal
// outcome; abort() marks an accepted text that breaks a limit the pages rely on. The length is
// passed on, so zero bytes reach the readers too.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::string err;
    ErrorReport r;
    if (read_error_report(text, r, err) && r.inversion != 0 && r.inversion != 1) std::abort();
    // Runs after a refused read as well; the result is dropped, as only a crash matters here.
    for (const std::string& l : r.subsystem_lines) error_item(l);
    SubsystemData d;
    if (read_subsystem_data(text, d, err)) {
        // Block i belongs to subsystem i, so the two lists must be equally long.
        if (d.subsystems.size() > kMaxSubsystems || d.blocks.size() != d.subsystems.size()) std::abort();
        for (const auto& b : d.blocks)
            if (b.empty() || b.size() > 100 || b.back().line != 100) std::abort();
    }
    std::vector<JunctionRow> rows;
    if (read_junction_results(text, rows, err)) {
        if (rows.size() > kMaxJunctionRows) std::abort();
        for (const JunctionRow& j : rows)
            if (j.junction < 1 || j.junction > kMaxJunctions || j.group < 1 || j.group > kMaxGroups || j.variant < 0 ||
                j.variant > 3)
                std::abort();
    }
    std::vector<ResultRow> results;
    if (read_results(text, results, err) && results.size() > kMaxSubsystems) std::abort();
    // Static, so entries from earlier inputs remain; only the first `n`, filled by this read, are
    // checked.
    static SeaJunction js[kMaxJunctions];
    // An accepted file has at least one junction, so -1 can only mean that `n` was left alone.
    int n = -1;
    if (read_junction_file(text, js, n, err)) {
        if (n < 1 || n > kMaxJunctions) std::abort();
        for (int j = 0; j < n; ++j)
            if (js[j].jn_group_count < 1 || js[j].jn_group_count > kMaxGroups || !junction_type_valid(js[j].jn_type))
                std::abort();
    } else if (n != -1) {
        std::abort();
    }
    return 0;
}
