// Text-table loading under libFuzzer: the header rule and a row reader of the usual
// kind on any file content.
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/shell.h"
#include "ui/testing/driver.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

ui::testing::Driver *g_drv = nullptr;
std::string g_file;
float g_rows[24][4];

// Traps rather than asserts, so a failed check stops the fuzzer even in builds with NDEBUG.
void check(bool ok) {
    if (!ok)
        __builtin_trap();
}

void reader() {
    read_text_header(cur_file);
    check(std::strlen(text_header) <= 500);
    // A row with fewer than four numbers ends the loop, as does end of file; 24 rows is the most
    // g_rows holds.
    for (auto &row : g_rows)
        if (std::fscanf(cur_file, "%f\t%f\t%f\t%f\n", &row[0], &row[1], &row[2], &row[3]) != 4)
            break;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    if (!g_drv) {
        static ui::testing::Driver drv;
        g_drv = &drv;
        char tmpl[] = "/tmp/qex6_fuzz_table_XXXXXX";
        char *dir = mkdtemp(tmpl);
        check(dir != nullptr);
        static std::string made = dir;
        // The handler is registered after the static string is built, so it runs before that
        // string is destroyed.
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(made, ec);
        });
        g_file = std::string(dir) + "/table.txt";
        cur_calculator = 13;
        calculator_entry(13)->load_table[1] = &reader;
    }
    {
        // The inner block closes the stream, flushing the bytes before the load; truncation drops
        // the tail of a longer previous input.
        std::ofstream f(g_file, std::ios::binary | std::ios::trunc);
        f.write(reinterpret_cast<const char *>(data), static_cast<std::streamsize>(size));
    }
    g_drv->file_answers.push_back({ui::FILE_EXISTING, g_file});
    input_from_text(1);
    check(cur_file == nullptr);
    check(g_drv->messages.empty());
    // The driver outlives each input, so recorded requests would otherwise pile up.
    g_drv->file_requests.clear();
    return 0;
}
