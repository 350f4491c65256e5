// Project-file reader under libFuzzer: any file opens, is rejected with a message, or
// opens with its section refused; a rejected file leaves the open calculator as it was.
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

void set_up() {
    static ui::testing::Driver drv;
    g_drv = &drv;
    std::string dir = fuzz_program::start("project");
    // Start from calculator 13, whose section has a reader.
    ui::user_menu(menu_bar, 22);
    ui::user_click(part_panel, 10);
    g_file = dir + "/fuzz.qex";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_drv)
        set_up();
    {
        std::ofstream f(g_file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    int calculator = cur_calculator, part = cur_part, method = cur_sub_method,
        panel = calculator_panel;
    std::string path = file_path;
    float gamma = 0;
    ui::get_value(constants_panel, 10, gamma);
    g_drv->messages.clear();
    g_drv->file_requests.clear();
    g_drv->file_answers.push_back({ui::FILE_EXISTING, g_file});
    OpenResult r = fileopen(0);
    check(g_drv->errors.empty());
    check(opened_from_file == 0);
    check(cur_file == nullptr);
    if (r == OPEN_REJECTED) {
        check(g_drv->messages.size() == 1);
        check(cur_calculator == calculator && cur_part == part && cur_sub_method == method);
        check(calculator_panel == panel && file_path == path);
        float now = 0;
        ui::get_value(constants_panel, 10, now);
        check(now == gamma);
    }
    if (r == OPEN_DONE)
        check(file_path == g_file);
    return 0;
}
