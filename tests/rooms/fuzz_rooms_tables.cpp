// The text-table loaders of the room calculators under libFuzzer: any file content loads
// whole or changes nothing and gives one message; nothing crashes or hangs. The first byte
// chooses the calculator and slot, the rest is the file.
#include "app/shell/catalogue.h"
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

ui::testing::Driver* g_drv = nullptr;
std::string g_file;

struct Table {
    int calculator, slot;
};
constexpr Table kTables[] = {{32, 1}, {32, 2}, {32, 3}, {32, 4}, {32, 5}, {33, 1},
                             {34, 1}, {35, 1}, {35, 2}, {35, 3}};

void check(bool ok) {
    if (!ok) __builtin_trap();
}

void set_up() {
    static ui::testing::Driver drv;
    g_drv = &drv;
    std::string dir = fuzz_program::start("rooms");
    g_file = dir + "/table.txt";
}

void open_calculator(int calculator) {
    if (cur_calculator == calculator && cur_part == 3) return;
    const CatalogueRow* row = catalogue_row(calculator);
    ui::user_menu(menu_bar, part_row(row->part)->menu_item);
    if (cur_calculator != calculator) ui::user_click(part_panel, row->tab);
    check(cur_calculator == calculator);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (!g_drv) set_up();
    if (size == 0) return 0;
    const Table& t = kTables[data[0] % (sizeof kTables / sizeof kTables[0])];
    open_calculator(t.calculator);
    {
        std::ofstream f(g_file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
    }
    g_drv->messages.clear();
    g_drv->file_answers.push_back({ui::FILE_EXISTING, g_file});
    input_from_text(t.slot);
    check(cur_file == nullptr);
    check(g_drv->errors.empty());
    check(g_drv->messages.size() <= 1);
    g_drv->file_requests.clear();
    return 0;
}
