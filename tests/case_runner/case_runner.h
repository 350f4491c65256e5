// Runs case files: a user's inputs to one calculator, by panel resource and control
// number, and what the panels must then show. The language is described in
// tests/cases/README.md.
#pragma once

#include <string>
#include <vector>

namespace qex_case {

struct Outcome {
    std::vector<std::string> failures;  // "FILE:LINE: expected ..., got ..."
    std::string printed;                // what print and print-plots wrote
};

// Runs one case file in the current process: a fresh program directory (the resource
// file and pictures of `dist_dir`, its functions/ folder linked), a fresh shell with
// first-start settings, then every command of the file. The program directory is
// removed afterwards.
Outcome run_file(const std::string& path, const std::string& dist_dir);

// Runs one case file given as text (`name` is used in failure lines); relative file
// paths of answer-file are looked up in `case_dir` first.
Outcome run_text(const std::string& name, const std::string& text, const std::string& case_dir,
                 const std::string& dist_dir);

}  // namespace qex_case
