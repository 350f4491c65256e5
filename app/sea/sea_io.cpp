// Exchange files and program runs of the SEA pages.
#include "app/sea/sea.h"

#include "app/shell/launch.h"
#include "app/shell/project.h"
#include "platform/paths.h"
#include "ui/ui.h"
#include "ui/values.h"

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

const char* const kSubsystemFile = "powerflow.inp";
const char* const kJunctionFile = "powerflowcoupl.inp";
const char* const kOptionsFile = "SEApage5.INP";
const char* const kTorsionInput = "powerflow_torsion.inp";
const char* const kTorsionOutput = "powerflow_torsion.out";

namespace sea_io {

namespace {

std::string lower(std::string s) {
    // The cast to unsigned char is needed because tolower is undefined for a negative char, which
    // a file name with accented letters can contain.
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// Files of the working directory whose name is `name` ignoring case, the exact spelling
// included when `with_exact`.
std::vector<std::string> spellings(const char* name, bool with_exact) {
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code ec;
    const std::string want = lower(name);
    // The error_code forms do not throw: a directory that cannot be read ends the loop, and the
    // names found so far are returned.
    for (fs::directory_iterator it(".", ec), end; !ec && it != end; it.increment(ec)) {
        std::string fn = it->path().filename().string();
        if (lower(fn) == want && (with_exact || fn != name)) found.push_back(fn);
    }
    return found;
}

constexpr std::uintmax_t kMaxBytes = 64u << 20;

}  // namespace

bool write_exchange_file(const char* name, const std::string& text) {
    bool ok = write_file_atomically(name, [&](FILE* f) { std::fwrite(text.data(), 1, text.size(), f); });
    if (!ok) {
        ui::message_popup("Error", std::string("The file \"") + name +
                                       "\" cannot be written in the program folder; the calculation does not go on "
                                       "with an older copy of it.");
        return false;
    }
    // The programs take the exact spelling first: another spelling left by an older
    // version must not hide this one.
    for (const std::string& other : spellings(name, false)) std::remove(other.c_str());
    return true;
}

// `text` is assigned only on success, so a caller's string is unchanged when this returns false.
// An empty file counts as read and gives "".
bool read_exchange_file(const char* name, std::string& text) {
    std::string path = platform::find_file_nocase(name);
    if (path.empty()) return false;
    std::error_code ec;
    auto size = std::filesystem::file_size(path, ec);
    if (ec || size > kMaxBytes) return false;
    std::ifstream f(path, std::ios::binary);
    if (!f) return false;
    std::ostringstream s;
    s << f.rdbuf();
    // Only `f` is tested: inserting an empty buffer sets the fail bit of `s`, which is no read
    // error.
    if (f.bad()) return false;
    text = s.str();
    return true;
}

void remove_exchange_file(const char* name) {
    for (const std::string& p : spellings(name, true)) std::remove(p.c_str());
}

std::string run_program(const char* program) {
    const std::string messages = std::string(program) + "_messages.txt";
    // Removed before the start, so that a message of an earlier run cannot be quoted for this one.
    std::remove(messages.c_str());
    platform::StartOptions options;
    options.stderr_file = messages;
    int status = launch_and_wait({program}, options);
    std::string said;
    {
        // The inner block closes the stream before the file is removed, as Windows does not delete
        // a file that is open. Only the first line is kept.
        std::ifstream f(messages);
        std::getline(f, said);
    }
    std::remove(messages.c_str());
    while (!said.empty() && (said.back() == '\r' || said.back() == ' ')) said.pop_back();
    // A negative status stands for a program that did not start. Otherwise a status of 2 with the
    // first line "bad input" gives "ended with status 2: bad input", which callers put into their
    // own sentence.
    if (status < 0) return "could not be started (functions/" + std::string(program) + ")";
    if (status != 0) return "ended with status " + std::to_string(status) + (said.empty() ? "" : ": " + said);
    return "";
}

float real(int panel, int control) { return ui::float_value(panel, control); }

int integer(int panel, int control) { return ui::int_value(panel, control); }

}  // namespace sea_io
