// The section and table readers of the vibration calculators under libFuzzer. The first
// byte picks the reader, the rest is the file. A refused section leaves the panel as it
// was; a table loads whole, or is refused with one message.
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "app/vibration/vibration.h"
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

ui::testing::Driver *g_drv = nullptr;
std::string g_dir;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

struct Reader {
    int calculator, tab;
    bool table; // the text table of slot 1, else the project-file section
};
const Reader kReaders[] = {
    {61, 6, false}, {62, 2, false}, {63, 5, false}, {64, 3, false},
    {65, 8, false}, {66, 4, false}, {63, 5, true},  {66, 4, true},
};

// Every value the open calculator's panels show.
std::vector<std::string> snapshot() { return fuzz_program::snapshot(false); }

void set_up() {
    static ui::testing::Driver drv;
    g_drv = &drv;
    g_dir = fuzz_program::start("vib");
    ui::user_menu(menu_bar, 28); // part 6
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_drv)
        set_up();
    if (size < 1)
        return 0;
    const Reader &r = kReaders[data[0] % (sizeof kReaders / sizeof kReaders[0])];
    if (cur_calculator != r.calculator)
        ui::user_click(part_panel, r.tab);
    check(cur_calculator == r.calculator);
    std::string file(reinterpret_cast<const char *>(data + 1), size - 1);
    g_drv->messages.clear();
    if (!r.table) {
        std::vector<std::string> before = snapshot();
        FILE *f = file.empty() ? std::tmpfile() : fmemopen(file.data(), file.size(), "r");
        check(f != nullptr);
        cur_file = f;
        bool refused = calculator_entry(r.calculator)->open_section() != 0;
        cur_file = nullptr;
        std::fclose(f);
        check(g_drv->messages.empty());
        if (refused)
            check(snapshot() == before);
    } else {
        std::string path = g_dir + "/table.txt";
        FILE *f = std::fopen(path.c_str(), "wb");
        check(f != nullptr);
        std::fwrite(file.data(), 1, file.size(), f);
        std::fclose(f);
        std::vector<std::string> before = snapshot();
        g_drv->file_answers.push_back({ui::FILE_EXISTING, path});
        input_from_text(1);
        if (r.calculator == 63) {
            // all ten rows, or "File Warning" and nothing changed
            check(g_drv->messages.size() <= 2);
            bool refused = !g_drv->messages.empty() && g_drv->messages[0].title == "File Warning";
            if (refused)
                check(snapshot() == before);
        } else {
            check(g_drv->messages.size() <= 1);
            check(move_count >= 1 && move_count <= 100);
        }
        // the tables are plotted and written back whatever they held
        run_qex();
        g_drv->messages.clear();
    }
    check(cur_file == nullptr);
    check(g_drv->errors.empty());
    g_drv->file_requests.clear();
    return 0;
}
