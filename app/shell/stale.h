// Results that no longer belong to the inputs shown. A calculator that computes on Run
// leaves the results of its last Run on show while its inputs are edited: they are dimmed
// from the first edit of an input the Run reads until the next Run that computes.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

struct StaleResults {
    std::vector<std::pair<int, int>> run_read;     // inputs the last Run read
    std::vector<std::pair<int, int>> run_written;  // what the last Run wrote
    std::vector<std::pair<int, int>> dimmed;       // results dimmed here, undimmed by the next Run
};
extern StaleResults stale_results;

// The calculators whose results are computed on Run only: 1 to 6, 8, 59 and 96.
bool computes_on_run(int calculator);
// Dims every result of the last Run (inputs changed other than by typing: a table loaded,
// the ambient conditions handed over without a Run).
void results_stale();

// What run_qex notes around a Run: the message count and the logs of reads and writes.
struct RunMarks {
    std::size_t messages = 0, reads = 0, writes = 0;
};
RunMarks stale_run_begin();
// After the Run: one that refused its inputs leaves the results dimmed; one that computed
// undims them and remembers what it read and wrote.
void stale_run_end(const RunMarks& marks);

// A field that holds text which is no number refuses a Run: its message is shown again
// and true returned (outside transactions only).
bool typed_text_refuses_run();

void register_stale_results();
