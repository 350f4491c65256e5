#pragma once

#include "app/equipment/equipment.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"
#include "shell_fixture.h"

#include <set>
#include <string>
#include <vector>

// The lines of a text, without their line ends.
std::vector<std::string> lines_of(const std::string& text);

// A fresh shell with calculator 71 open, the figure history and file state reset, and
// functions/ of the program directory pointing at the built programs.
class EquipmentTest : public ShellTest {
  protected:
    int p = 0;  // panel 28

    void SetUp() override;
    void TearDown() override;
    // Opens part 7, whose first calculator is 71.
    void open();
    // Chooses an equipment type in ring 78 as the user does.
    void choose(int type);
    void calculate();  // the panel's Calculate button
    float v(int control);
    int ring(int control);
    bool visible(int control);
    bool dimmed(int control);
    std::string label(int control);
    std::string text(int control);
    std::vector<ui::Plot> plots();
    std::vector<ui::Plot> plots_of(int graph);
    // The controls of panel 28 that are visible now.
    std::set<int> visible_controls();
    std::string path(const std::string& name) { return (dir / name).string(); }
    // Saves the project as File > Save does for a new project, answering the dialog with `name`.
    void save(const std::string& name);
    // Opens the project `name` through File > Open; `p` follows the calculator's panel.
    OpenResult load(const std::string& name);
    // Replaces functions/ by a folder holding a program `name` that runs `script` (sh).
    void fake_program(const std::string& name, const std::string& script);
    // Links functions/ to the built programs.
    void real_programs();
};
