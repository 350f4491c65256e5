#pragma once

// A program directory for a benchmark: the built resource file, the material files and the
// calculation programs, and the shell started headless in it. Removed again at the end.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <unistd.h>

#include <filesystem>
#include <string>

struct BenchProgram {
    std::filesystem::path dir, old_cwd;
    ui::testing::Driver drv;
    bool ok = false;

    explicit BenchProgram(const std::string &name) {
        namespace fs = std::filesystem;
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / ("qex6_bench_" + name + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        // Without the material files the first opening of some calculators stops on a warning.
        for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.path().extension() == ".qex")
                fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        fs::create_directory_symlink(QEX_FUNCTIONS_DIR, dir / "functions");
        shell_reset();
        ok = ui::load_resource_file((dir / "qex6.uir").string()).empty();
        register_modules();
        ok = ok && qex_start(dir.string()) == 0;
        drv.messages.clear(); // the first start's own advice is no part of any run
    }
    // Opens `calculator` as a user does, by its part menu and then its tab; false if that failed.
    bool open(int calculator) {
        const CatalogueRow *row = catalogue_row(calculator);
        if (!ok || !row)
            return false;
        ui::user_menu(menu_bar, part_row(row->part)->menu_item);
        if (cur_calculator != calculator)
            ui::user_click(part_panel, row->tab);
        return cur_calculator == calculator;
    }
    // What went wrong in a run: the messages and failed panel calls, empty when nothing did.
    std::string trouble() const {
        std::string why;
        for (const auto &m : drv.messages)
            why += m.title + ": " + m.text + "; ";
        for (const auto &e : drv.errors)
            why += e + "; ";
        return why;
    }
    ~BenchProgram() {
        ui::reset_panels();
        std::filesystem::current_path(old_cwd);
        std::filesystem::remove_all(dir);
    }
};
