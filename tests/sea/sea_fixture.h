#pragma once

// A headless shell with calculator 96 open, driven through its four pages, with
// functions/ pointing at the built `torsion` and `powerflow` (or at stand-ins).

#include "shell_fixture.h"

#include "app/sea/sea.h"
#include "app/shell/project.h"
#include "app/shell/records.h"

#include <string>
#include <vector>

class SeaTest : public ShellTest {
  protected:
    int p1 = 0, p3 = 0, p4 = 0, p5 = 0;

    void SetUp() override;
    void TearDown() override;
    void open();
    // Chooses the item whose value is `value` in a ring or list, as the user does; false
    // when the control offers no such item.
    bool choose(int panel, int control, double value);
    std::vector<double> item_values(int panel, int control);
    std::vector<std::string> item_labels(int panel, int control);
    double v(int panel, int control);
    std::string text(int panel, int control);
    bool dimmed(int panel, int control);
    bool visible(int panel, int control);
    std::string label(int panel, int control);
    double cell(int panel, int control, int row, int col);
    std::string cell_text(int panel, int control, int row, int col);
    // The page-1 control of data line k.
    static int line(int k);
    void type(int t) { choose(p1, 16, t); }
    void show_subsystem(int s) { choose(p1, 27, s); }
    std::string path(const std::string& name) { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text);
    std::vector<std::string> lines(const std::string& name);
    // Replaces functions/ by a folder holding a program `name` that runs `script` (sh).
    void fake_program(const std::string& name, const std::string& script);
    void real_programs();
    std::vector<std::string> message_titles();
};
