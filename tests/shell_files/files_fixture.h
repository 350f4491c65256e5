#pragma once

#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "app/shell/registry.h"
#include "app/shell/results.h"
#include "tests/shell/shell_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

// The shell fixture with the figure history, the part-4 hand-over data and the file
// commands reset, a fixed date, and the calculator registry restored after each test.
class FilesTest : public ShellTest {
  protected:
    CalculatorEntry saved_entries[97];

    void SetUp() override;
    void TearDown() override;

    float value(int panel, int control);
    int dimmed(int panel, int control);
    std::vector<ui::Plot> plots(int panel, int graph);
    std::string path(const std::string &name) { return (dir / name).string(); }
    // Calls a registered control callback as the layer would.
    void fire(const char *callback, int panel, int control, int event);
    // Opens part 4 with calculator `calculator` (1 to 8) and method `method`.
    void open_part4(int calculator, int method = 1);
};
