// Text tables of calculators 4 and 6 under libFuzzer: any file loads whole or is refused
// with one message, and a refused file leaves the panel as it was.
#include "app/enclosures/enclosure_panel.h"
#include "app/enclosures/inbar_panel.h"
#include "app/shell/project.h"
#include "app/shell/shell.h"
#include "tests/common/fuzz_program.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

ui::testing::Driver *g_drv = nullptr;
std::string g_file;

void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void open_calculator(int calculator, int tab) {
    if (cur_calculator != calculator)
        ui::user_click(part_panel, tab);
}

void set_up() {
    static ui::testing::Driver drv;
    g_drv = &drv;
    std::string dir = fuzz_program::start("encl_table");
    ui::user_menu(menu_bar, 26); // part 4
    g_file = dir + "/table.txt";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_drv)
        set_up();
    // The first byte picks the calculator: 4 (tab 3) or 6 (tab 4).
    bool enclosure = size == 0 || (data[0] & 1) == 0;
    open_calculator(enclosure ? 4 : 6, enclosure ? 3 : 4);
    check(cur_calculator == (enclosure ? 4 : 6));
    {
        std::ofstream f(g_file, std::ios::binary | std::ios::trunc);
        if (size > 1)
            f.write(reinterpret_cast<const char *>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    int probe = enclosure ? encl_panel::WALL_TL[0] : inbar_panel::ROWS[3][0];
    ui::set_value(calculator_panel, probe, 123.0f);
    g_drv->messages.clear();
    g_drv->file_answers.push_back({ui::FILE_EXISTING, g_file});
    input_from_text(1);
    check(g_drv->errors.empty());
    check(cur_file == nullptr);
    check(g_drv->messages.size() <= 1);
    float now = 0;
    ui::get_value(calculator_panel, probe, now);
    if (!g_drv->messages.empty())
        check(now == 123.0f);
    g_drv->file_requests.clear();
    return 0;
}
