// Results that no longer belong to the inputs shown. A calculator that computes on Run
// leaves the results of its last Run on show while its inputs are edited: they are dimmed
// from the first edit of one of its inputs until the next Run that computes. A result that
// the edit itself recomputed (it shows something else than after the Run) stays.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

struct StaleResults {
    std::vector<std::pair<int, int>> run_written;  // what the last Run wrote
    std::vector<std::size_t> shown;                // what each of them showed after it
    std::vector<std::size_t> text_length;          // a report's text length after it
    std::vector<std::pair<int, int>> dimmed;       // results dimmed here, undimmed by the next Run
    // Fields in input mode that the user typed into: a Run that writes one writes an input
    // back. One the user never typed into, with neither a label nor a callback of its own, that
    // a Run writes shows a result (a row of band levels shown in input fields).
    std::vector<std::pair<int, int>> typed;
};
extern StaleResults stale_results;

// The calculators whose results are computed on Run only: 1 to 6, 8, 59 and 96.
bool computes_on_run(int calculator);
// Dims every result of the last Run (inputs changed other than by typing: a table loaded,
// the ambient conditions handed over without a Run).
void results_stale();

// Inputs written other than by typing (a table loaded into a panel of the calculator).
void inputs_written(const std::vector<std::pair<int, int>>& written);

// What run_qex notes around a Run: the message count and the logs of reads and writes.
struct RunMarks {
    std::size_t messages = 0, writes = 0;
};
RunMarks stale_run_begin();
// After the Run: one that refused its inputs leaves the results dimmed; one that computed
// undims them and remembers what it read and wrote.
void stale_run_end(const RunMarks& marks);

// A field that holds text which is no number refuses a Run: its message is shown again
// and true returned (outside transactions only).
bool typed_text_refuses_run();

void register_stale_results();
