/*
 * Brackets a run's file work: start_run clears the old output before it touches the input, and
 * finish_run writes the new one. With that order, a run that stops in between leaves no earlier
 * result behind.
 */
#include "exchange_files.h"

#include <fstream>
#include <sstream>
#include <system_error>

namespace aux {

bool start_run(const std::filesystem::path &dir, const char *input_name, const char *output_name,
               std::string &text, std::string &err) {
    const auto out_path = dir / output_name;
    std::error_code ec;
    std::filesystem::remove(out_path, ec);
    // Existence afterwards decides, so a first run without an old file passes.
    if (std::filesystem::exists(out_path, ec)) {
        err = std::string("cannot remove the old ") + output_name;
        return false;
    }
    std::ifstream file(dir / input_name, std::ios::binary);
    if (!file) {
        err = std::string("cannot open ") + input_name;
        return false;
    }
    std::ostringstream content;
    content << file.rdbuf();
    text = content.str();
    return true;
}

bool finish_run(const std::filesystem::path &dir, const char *output_name, const std::string &body,
                std::string &err) {
    const auto out_path = dir / output_name;
    std::ofstream out(out_path, std::ios::binary | std::ios::trunc);
    out << body;
    out.close();
    // Closing first flushes buffered data, so a late write error still shows here.
    if (!out) {
        std::error_code ec;
        std::filesystem::remove(out_path, ec);
        err = std::string("cannot write ") + output_name;
        return false;
    }
    return true;
}

} // namespace aux
