#pragma once

// The shell fixture with the helpers every calculator's panel tests use: control values, the
// file dialogs answered with a file of the test's program directory, and the lines of a saved
// project with its section.
#include "app/shell/project.h"
#include "tests/shell/shell_fixture.h"

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class ProjectPanelTest : public ShellTest {
  protected:
    float value(int panel, int control) {
        float v = 0;
        ui::get_value(panel, control, v);
        return v;
    }
    int ivalue(int panel, int control) {
        int v = 0;
        ui::get_value(panel, control, v);
        return v;
    }
    int dimmed(int panel, int control) {
        int v = -1;
        ui::get_attr(panel, control, ui::Attr::Dimmed, v);
        return v;
    }
    std::vector<ui::Plot> plots(int panel, int graph) {
        std::vector<ui::Plot> p;
        ui::get_plots(panel, graph, p);
        return p;
    }
    std::string path(const std::string &name) { return (dir / name).string(); }
    void save_as(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        ui::user_menu(menu_bar, 55);
    }
    OpenResult open_file(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        return fileopen(0);
    }
    void export_to(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        ui::user_menu(menu_bar, 56);
    }
    void save_table(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_NEW, path(name)});
        save_to_text(1);
    }
    void load_table(const std::string &name) {
        drv.file_answers.push_back({ui::FILE_EXISTING, path(name)});
        input_from_text(1);
    }
    void write(const std::string &name, const std::string &text) { std::ofstream(dir / name, std::ios::binary) << text; }
    std::vector<std::string> lines(const std::string &name) {
        std::vector<std::string> out;
        std::istringstream in(read_file(dir / name));
        for (std::string l; std::getline(in, l);)
            out.push_back(l);
        return out;
    }
    // The line of a saved project where its trailer begins: twelve lines before the end line
    // (the date line and the optional block of further inputs follow the end line).
    std::size_t trailer_start(const std::vector<std::string> &all) {
        for (std::size_t i = all.size(); i-- > 13;)
            if (all[i].rfind("end <<<", 0) == 0)
                return i - 12;
        return all.size();
    }
    // The section of a saved project: the lines between the header and the trailer.
    std::vector<std::string> section(const std::string &name) {
        std::vector<std::string> all = lines(name);
        std::size_t t = trailer_start(all);
        if (all.size() < 16 || t >= all.size())
            return {};
        return std::vector<std::string>(all.begin() + 1, all.begin() + static_cast<long>(t));
    }
    // A saved project with its section replaced.
    std::string with_section(const std::string &name, const std::vector<std::string> &s) {
        std::vector<std::string> all = lines(name);
        std::string text = all[0] + "\n";
        for (const std::string &l : s)
            text += l + "\n";
        for (std::size_t i = trailer_start(all); i < all.size(); ++i)
            text += all[i] + "\n";
        return text;
    }
    bool is_int_line(const std::string &s) {
        return !s.empty() && s.find_first_not_of("-0123456789") == std::string::npos;
    }
};
