#pragma once

// A program directory for a fuzz target that drives the panels: the built resource file and the
// material files in a temporary folder that is removed at exit, with the shell started headless
// in it.
#include "app/shell/shell.h"
#include "ui/ui.h"

#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzz_program {

inline void require(bool ok) {
    if (!ok)
        __builtin_trap();
}

// Starts the shell in a new folder named after `tag`; returns the folder.
inline std::string start(const char *tag) {
    namespace fs = std::filesystem;
    static std::string made;
    std::string tmpl = std::string("/tmp/qex6_fuzz_") + tag + "_XXXXXX";
    char *dir = mkdtemp(tmpl.data());
    require(dir != nullptr);
    made = dir;
    std::atexit([] {
        std::error_code ec;
        fs::remove_all(made, ec);
    });
    fs::create_directories(fs::path(made) / "pictures");
    fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", fs::path(made) / "qex6.uir");
    // Without the material files the first opening of some calculators stops on a warning.
    for (const auto &e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
        if (e.path().extension() == ".qex")
            fs::copy_file(e.path(), fs::path(made) / "pictures" / e.path().filename());
    shell_reset();
    require(ui::load_resource_file((fs::path(made) / "qex6.uir").string()).empty());
    register_modules();
    require(qex_start(made) == 0);
    return made;
}

// Every value the open calculator's panels show: numbers, rings, switches and, with
// `strings`, the text boxes.
inline std::vector<std::string> snapshot(bool strings) {
    std::vector<std::string> out;
    for (int p : ui::panels()) {
        if (p == main_panel || p == part_panel || p == constants_panel)
            continue;
        for (int c : ui::controls(p)) {
            ui::Kind k;
            ui::control_kind(p, c, k);
            if (k == ui::Kind::Numeric || k == ui::Kind::Ring || k == ui::Kind::Binary ||
                (strings && k == ui::Kind::String)) {
                std::string v;
                ui::get_value(p, c, v);
                out.push_back(std::to_string(p) + ":" + std::to_string(c) + "=" + v);
            }
        }
    }
    return out;
}

} // namespace fuzz_program
