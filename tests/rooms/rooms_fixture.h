#pragma once

// A headless shell with one of the room calculators open, driven through its panels.

#include "shell_fixture.h"

#include "app/shell/catalogue.h"
#include "app/shell/figures.h"
#include "app/shell/project.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class RoomsTest : public ShellTest {
  protected:
    void open(int calculator) {
        figures_reset();
        start();
        const CatalogueRow* row = catalogue_row(calculator);
        ASSERT_NE(row, nullptr);
        ui::user_menu(menu_bar, part_row(row->part)->menu_item);
        if (cur_calculator != calculator) ui::user_click(part_panel, row->tab);
        ASSERT_EQ(cur_calculator, calculator);
    }
    double v(int panel, int control) {
        double x = 0;
        ui::get_value(panel, control, x);
        return x;
    }
    // The lowest x of the shaded mark of a model's limit on a graph, or NaN when there is none.
    double mark_from(int panel, int graph) {
        std::vector<ui::Plot> p;
        ui::get_plots(panel, graph, p);
        for (const ui::Plot& x : p)
            if (x.polygon) return *std::min_element(x.x.begin(), x.x.end());
        return std::nan("");
    }
    int dimmed(int panel, int control) {
        int d = -1;
        ui::get_attr(panel, control, ui::Attr::Dimmed, d);
        return d;
    }
    std::string path(const std::string& name) { return (dir / name).string(); }
    void save_project(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        ui::user_menu(menu_bar, 55);
    }
    OpenResult open_project(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        return fileopen(0);
    }
    void write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
    static std::vector<std::string> lines_of(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        for (std::string l; std::getline(in, l);) out.push_back(l);
        return out;
    }
    // Where the trailer of a saved project begins: twelve lines before the end line (the date
    // line and the optional block of further inputs follow the end line).
    static size_t trailer_start(const std::vector<std::string>& l) {
        for (size_t i = l.size(); i-- > 13;)
            if (l[i].rfind("end <<<", 0) == 0) return i - 12;
        return l.size();
    }
    // The section of a saved project: the lines between the header and the trailer.
    std::vector<std::string> section_of(const std::string& name) {
        std::vector<std::string> l = lines_of(read_file(dir / name));
        size_t t = trailer_start(l);
        if (l.size() < 15 || t >= l.size()) return {};
        return {l.begin() + 1, l.begin() + static_cast<long>(t)};
    }
    // A project file of the open calculator with the given section.
    std::string project_with(const std::vector<std::string>& section, const std::string& saved) {
        std::vector<std::string> l = lines_of(read_file(dir / saved));
        std::string out = l[0] + "\n";
        for (const std::string& s : section) out += s + "\n";
        for (size_t i = trailer_start(l); i < l.size(); ++i) out += l[i] + "\n";
        return out;
    }
    void load_table(int slot, const std::string& name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        input_from_text(slot);
    }
    void save_table(int slot, const std::string& name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        save_to_text(slot);
    }
    void export_to(const std::string& name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        export_to_excel();
    }
};
