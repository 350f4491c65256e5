// The file steps of one run of facadeloss, reflectpath, torsion and linerpass in their
// working folder. Each returns false with `err` set, and a failed run leaves no output file.
#pragma once

#include <filesystem>
#include <string>

namespace aux {

// Removes the old output file, then reads the whole input file into `text`.
bool start_run(const std::filesystem::path &dir, const char *input_name, const char *output_name,
               std::string &text, std::string &err);

// Writes the output file; a file that cannot be written completely is removed again.
bool finish_run(const std::filesystem::path &dir, const char *output_name, const std::string &body,
                std::string &err);

// A whole run: the old output removed, the input read and taken by `parse` into an `Input`,
// and the output written as `make` builds it from that.
template <class Input, class Parse, class Make>
bool run_exchange(const std::filesystem::path &dir, const char *input_name, const char *output_name,
                  std::string &err, Parse parse, Make make) {
    std::string text;
    Input in;
    if (!start_run(dir, input_name, output_name, text, err) || !parse(text, in, err))
        return false;
    return finish_run(dir, output_name, make(in), err);
}

} // namespace aux
