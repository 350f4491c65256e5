// Text tables of the duct calculators under libFuzzer: any file loads or is refused with
// one message, and a refused file leaves the panel as it was. The first byte picks the
// calculator.
#include "app/ducts/break_panel.h"
#include "app/ducts/flownoise_panel.h"
#include "app/ducts/plenum_panel.h"
#include "app/ducts/stack_panel.h"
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

struct Target {
    int calculator;
    int tab;
    int *slot;   // the panel holding the probe
    int probe;   // a control the table sets
};

void set_up() {
    static ui::testing::Driver drv;
    g_drv = &drv;
    std::string dir = fuzz_program::start("ducts_table");
    ui::user_menu(menu_bar, 27); // part 5
    g_file = dir + "/table.txt";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_drv)
        set_up();
    static const Target targets[] = {
        {54, 6, &sub_panel_4, flownoise_panel::AIRWAY_HEIGHT[0]},
        {57, 5, &calculator_panel, break_panel::LW_INSIDE[0]},
        {55, 7, &calculator_panel, stack_panel::SOURCE[0]},
        {56, 10, &calculator_panel, plenum_panel::ALPHA[0]},
    };
    constexpr int n = sizeof targets / sizeof targets[0];
    const Target &t = targets[size == 0 ? 0 : data[0] % n];
    ui::user_click(part_panel, t.tab);
    check(cur_calculator == t.calculator);
    {
        std::ofstream f(g_file, std::ios::binary | std::ios::trunc);
        if (size > 1)
            f.write(reinterpret_cast<const char *>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    ui::set_value(*t.slot, t.probe, 123.0f);
    g_drv->messages.clear();
    g_drv->file_answers.push_back({ui::FILE_EXISTING, g_file});
    input_from_text(1);
    check(g_drv->errors.empty());
    check(cur_file == nullptr);
    check(g_drv->messages.size() <= 1);
    float now = 0;
    ui::get_value(*t.slot, t.probe, now);
    if (!g_drv->messages.empty())
        check(now == 123.0f);
    g_drv->file_requests.clear();
    return 0;
}
