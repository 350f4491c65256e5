// The shell fixture for the fundamentals calculators: opening them through their tabs,
// reading controls and graphs, and the file commands answered from a script.
#pragma once

#include "shell_fixture.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

class FundTest : public ShellTest {
  protected:
    void SetUp() override;
    // Opens part 1 at the calculator of tab `tab` of its toolbar.
    void open_part1(int tab);
    double v(int panel, int control);
    int dimmed(int panel, int control);
    std::vector<ui::Plot> plots(int panel, int graph);
    std::string path(const std::string& name) { return (dir / name).string(); }
    // Writes what `writer` writes to `cur_file` into a string.
    std::string capture(const std::function<void()>& writer);
    // Runs `reader` with `cur_file` reading `text`; returns its status (0 for a void reader).
    int feed(const std::string& text, const std::function<int()>& reader);
    // Text-table slot commands with the dialog answered by `file`.
    void save_table(int slot, const std::string& file);
    void load_table(int slot, const std::string& file);
    // The export of the open calculator, answered by `file`.
    void export_file(const std::string& file);
    // Messages shown since the last call, then forgotten.
    std::vector<ui::testing::MessageRecord> take_messages();
};
