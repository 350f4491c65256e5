#pragma once

// The shell fixture with what the partition panel tests share: control values,
// attributes, report lines, plots and sections written and read through `cur_file`.

#include "shell_fixture.h"

#include <functional>
#include <string>
#include <vector>

class PartitionsTest : public ShellTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static float v(int panel, int control);
    static std::string s(int panel, int control);
    static int attr(int panel, int control, ui::Attr a);
    static std::vector<std::string> lines(int panel, int text_box);
    static std::vector<ui::Plot> plots(int panel, int graph);
    // The text a section writer puts into `cur_file`.
    static std::string section(int (*writer)());
    // Feeds `text` to a section reader through `cur_file`; its status.
    static int read_section(int (*reader)(), const std::string &text);
    // The same for text-table writers and loaders and export bodies.
    static std::string section(void (*writer)());
    static void read_section(void (*reader)(), const std::string &text);

  private:
    static std::string section_of(const std::function<void()> &writer);
    static void read_from(const std::function<void()> &reader, const std::string &text);
};
