/*
 * Gives each test its own program directory under the system's temporary one. SetUp fills it with
 * the resource file and materials, then resets the shell, loads the resource and registers the
 * modules. The test calls start() itself, after writing any settings it needs, and TearDown fails
 * it if the driver holds errors.
 */
#include "shell_fixture.h"

#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

void ShellTest::SetUp() {
    old_cwd = fs::current_path();
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    dir = fs::temp_directory_path() / ("qex6_shell_" + std::to_string(::getpid()) + "_" + info->test_suite_name() +
                                       "_" + info->name());
    // An earlier run with the same process id may have left files, and copy_file fails on an
    // existing target.
    fs::remove_all(dir);
    fs::create_directories(dir / "pictures");
    fs::create_directories(dir / "help");
    fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
    // The material files, as in the program directory.
    for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
        if (e.path().extension() == ".qex")
            fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
    shell_reset();
    std::string err = ui::load_resource_file((dir / "qex6.uir").string());
    ASSERT_EQ(err, "");
    register_modules();
}

void ShellTest::TearDown() {
    std::string all;
    for (auto& e : drv.errors) all += e + "\n";
    EXPECT_TRUE(drv.errors.empty()) << all;
    ui::reset_panels();
    fs::current_path(old_cwd);
    fs::remove_all(dir);
}

// A failed ASSERT ends start() alone; the test body runs on.
void ShellTest::start() { ASSERT_EQ(qex_start(dir.string()), 0); }

void ShellTest::write_settings(const std::string& text) {
    std::ofstream(dir / "pictures" / "part.ico", std::ios::binary) << text;
}

// A file that cannot be opened reads as an empty string, just like an empty file.
std::string ShellTest::read_file(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

int ShellTest::red_tabs() {
    int n = 0;
    for (int c : ui::controls(part_panel)) {
        ui::Kind k;
        ui::control_kind(part_panel, c, k);
        int color = 0;
        if (k == ui::Kind::Tab && ui::get_attr(part_panel, c, ui::Attr::MarkColor, color) == 0 && color == ui::RED) ++n;
    }
    return n;
}
