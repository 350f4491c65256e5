// The section and table readers of the fundamentals calculators under libFuzzer. The
// first byte picks the reader, the rest is the file. A refused file (a section reader's
// non-zero status, a table's "File Warning") leaves every control as it was.
#include "app/fundamentals/criteria.h"
#include "app/fundamentals/descriptors.h"
#include "app/fundamentals/ear.h"
#include "app/fundamentals/hearing.h"
#include "app/fundamentals/protectors.h"
#include "app/fundamentals/weighting.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "tests/common/fuzz_program.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Null until set_up has run, which also makes it the mark that the program is started.
ui::testing::Driver* g_drv = nullptr;

void check(bool ok) {
    if (!ok) __builtin_trap();
}

// A row with a section reader ignores its slot; a row with a null section goes through
// input_from_text with it.
struct Reader {
    int calculator, tab;
    int (*section)();  // a section reader, or
    int slot;          // the text-table slot of the calculator
};
// The first byte modulo the 19 rows picks one, so inserting or reordering rows changes what stored
// inputs test.
const Reader kReaders[] = {
    {14, 7, &openfile_weighting, 0},
    {14, 7, nullptr, 1},
    {14, 7, nullptr, 2},
    {12, 5, &openfile_noise, 0},
    {12, 5, nullptr, 1},
    {12, 5, nullptr, 2},
    {15, 8, &openfile_noisedescriptors, 0},
    {15, 8, nullptr, 1},
    {15, 8, nullptr, 2},
    {15, 8, nullptr, 3},
    {15, 8, nullptr, 4},
    {11, 4, &openfile_hear, 0},
    {11, 4, nullptr, 1},
    {16, 9, &openfile_ear, 0},
    {16, 9, nullptr, 1},
    {16, 9, nullptr, 2},
    {16, 9, nullptr, 3},
    {17, 3, &openfile_earprotectors, 0},
    {18, 2, &openfile_instrument, 0},
};

// Every value the open calculator's panels show.
std::vector<std::string> snapshot() { return fuzz_program::snapshot(true); }

// An open calculator is kept, so its controls carry over from one input to the next; the refusal
// check therefore compares with a fresh snapshot, not with the opening values.
void open_calculator(const Reader& r) {
    if (cur_calculator == r.calculator && cur_part == 1) return;
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, r.tab);
    check(cur_calculator == r.calculator);
}

std::string g_dir;

void set_up() {
    // Static, so that g_drv stays valid for the whole run.
    static ui::testing::Driver drv;
    g_drv = &drv;
    g_dir = fuzz_program::start("fund");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_drv) set_up();
    if (size < 1) return 0;
    const Reader& r = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    open_calculator(r);
    std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
    std::vector<std::string> before = snapshot();
    // Messages left from opening the calculator must not be taken for the reader's own.
    g_drv->messages.clear();
    bool refused = false;
    if (r.section) {
        // fmemopen may reject a length of zero, so an empty input is read from an empty temporary
        // file instead.
        FILE* f = file.empty() ? std::tmpfile() : fmemopen(file.data(), file.size(), "r");
        check(f != nullptr);
        cur_file = f;
        refused = r.section() != 0;
        // Cleared before the close, so that the shared pointer does not outlive its stream.
        cur_file = nullptr;
        std::fclose(f);
        check(g_drv->messages.empty());
    } else {
        std::string path = g_dir + "/table.txt";
        FILE* f = std::fopen(path.c_str(), "wb");
        check(f != nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        // The answer to the file dialog has to be queued before input_from_text asks for it.
        g_drv->file_answers.push_back({ui::FILE_EXISTING, path});
        input_from_text(r.slot);
        // A table reader has no status; its one message is the sign of refusal.
        check(g_drv->messages.size() <= 1);
        refused = !g_drv->messages.empty();
        if (refused) check(g_drv->messages[0].title == "File Warning");
    }
    check(cur_file == nullptr);
    check(g_drv->errors.empty());
    if (refused) check(snapshot() == before);
    // The driver's log would otherwise grow with the number of inputs.
    g_drv->file_requests.clear();
    return 0;
}
