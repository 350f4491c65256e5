#pragma once

#include "app/shell/shell.h"
#include "ui/testing/driver.h"
#include "ui/ui.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

// A fresh program directory with the built resource file, and a headless shell.
class ShellTest : public ::testing::Test {
  protected:
    ui::testing::Driver drv;
    std::filesystem::path dir;
    std::filesystem::path old_cwd;

    void SetUp() override;
    void TearDown() override;
    void start();
    void write_settings(const std::string& text);
    std::string read_file(const std::filesystem::path& p);
    int panel(int resource) { return ui::testing::Driver::panel_of(resource); }
    int red_tabs();
};
