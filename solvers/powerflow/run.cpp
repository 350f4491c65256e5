/*
 * Runs the whole calculation for one directory: it empties the outputs, parses three input files
 * into one Model, computes, and writes the output texts at the end. compute passes the same Model
 * through its stages, and later stages read what earlier ones left in it. Output names and text
 * buffers are paired by index alone, so both lists must keep the same order.
 */
#include "run.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>

#include "input.h"
#include "junctions/junction.h"
#include "properties.h"

namespace powerflow {

const char* const kOutputNames[kOutputCount] = {
    "powerflow.OUT", "Subsysdat.txt", "Junctiondat.txt",      "SEAresults.txt",   "Errordata.txt",
    "CLF.txt",       "TLOSS.txt",     "Junction_results.txt", "SEA_responses.txt"};

std::string* output_buffer(Outputs& o, int k) {
  std::string* b[kOutputCount] = {&o.report, &o.subsysdat, &o.junctiondat, &o.searesults, &o.errordata,
                                  &o.clf,    &o.tloss,     &o.junction_results, &o.responses};
  return b[k];
}

// These defaults are in place before any input is parsed. The coupling factors start at 1 because
// solve_power_balance divides by clf_factor_prev when it rescales the couplings.
Model::Model() {
  for (int i = 1; i <= kMaxSub; ++i) {
    sub_user_rad_eff[i] = 1.0f;
    sub_moment_imp_method[i] = 1;
    sub_option41_int[i] = 1;
    sub_crit_freq[i] = 1.0f;
    sub_beta[i] = 0.2f;
  }
  for (int j = 1; j <= kMaxJn; ++j) {
    jn_number[j] = 1;
    jn_group_count[j] = 1;
    jn_group_count_read[j] = 1;
    jn_clf_method[j] = 1;
    for (int g = 1; g <= kMaxGrp; ++g) {
      grp_point_count[j][g] = 1;
      grp_flex_subsystem[j][g] = 1;
    }
  }
  for (int a = 0; a < kS; ++a)
    for (int b = 0; b < kS; ++b) clf_factor[a][b] = clf_factor_prev[a][b] = 1.0f;
}

void compute(Model& m, Outputs& o) {
  subsystem_properties(m);
  junction_loop(m);
  // The modal energies come from this step and response_quantities needs them, so the two cannot
  // be swapped.
  solve_power_balance(m, o.report);
  response_quantities(m);
  junction_results_first_pass(m);
  report_results_section(m, o.report);
  o.errordata = errordata_text(m);
  // This call can change sub_force_imp_method in the model, so moving it changes what the stages
  // around it see.
  o.subsysdat = subsysdat_text(m);
  junction_results_second_pass(m, o);
  o.searesults = searesults_text(m);
  o.responses = responses_text(m);
  o.clf = clf_text(m);
}

namespace {

bool write_file(const std::filesystem::path& p, const std::string& text) {
  std::ofstream f(p, std::ios::binary | std::ios::trunc);
  if (!f) return false;
  f.write(text.data(), static_cast<std::streamsize>(text.size()));
  // Closing before the test flushes the buffer, so an error at that point also makes the result
  // false.
  f.close();
  return !f.fail();
}

}  // namespace

int run_powerflow(const std::string& dir, std::string& message) {
  namespace fs = std::filesystem;
  fs::path base = dir.empty() ? fs::path(".") : fs::path(dir);
  // Every output starts empty, so a run that stops early leaves nothing that
  // looks like a result.
  for (const char* name : kOutputNames) {
    std::error_code ec;
    // A failed removal is ignored, since the truncating write below decides whether the file is
    // usable.
    fs::remove(base / name, ec);
    if (!write_file(base / name, "")) {
      message = std::string("cannot create output file ") + name;
      return 3;
    }
  }
  auto model = std::make_unique<Model>();
  Model& m = *model;
  struct Input {
    const char* name;
    bool (*parse)(Model&, std::string_view, std::string&);
  };
  const Input inputs[] = {{"powerflow.INP", parse_subsystem_file},
                          {"powerflowcoupl.INP", parse_junction_file},
                          {"SEApage5.INP", parse_options_file}};
  for (const Input& in : inputs) {
    std::string path = find_input_file(base.string(), in.name);
    std::string text, error;
    if (path.empty() || !read_text_file(path, text)) {
      message = std::string("cannot open input file ") + in.name;
      return 2;
    }
    if (!in.parse(m, text, error)) {
      message = std::string("error reading ") + in.name + ": " + error;
      return 2;
    }
  }
  Outputs o;
  compute(m, o);
  for (int k = 0; k < kOutputCount; ++k) {
    if (!write_file(base / kOutputNames[k], *output_buffer(o, k))) {
      message = std::string("cannot write output file ") + kOutputNames[k];
      // One failed write empties the outputs already written as well; the results of these calls
      // are ignored.
      for (const char* name : kOutputNames) write_file(base / name, "");
      return 3;
    }
  }
  return 0;
}

}  // namespace powerflow
