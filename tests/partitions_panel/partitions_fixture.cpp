/*
 * Gives the partition panel tests short ways to read a panel and to run section code without a
 * named file. The getters turn out-parameter calls into return values. Section helpers point the
 * global `cur_file` at a temporary file for as long as the callback runs and reset it to null
 * afterwards, so a callback must not keep the stream.
 */
#include "partitions_fixture.h"

#include "app/shell/figures.h"
#include "app/shell/project.h"

#include <cstdio>

void PartitionsTest::SetUp() {
    ShellTest::SetUp();
    figures_reset();
    cur_file = nullptr;
}

void PartitionsTest::TearDown() {
    cur_file = nullptr;
    ShellTest::TearDown();
}

float PartitionsTest::v(int panel, int control) {
    float x = 0;
    ui::get_value(panel, control, x);
    return x;
}

std::string PartitionsTest::s(int panel, int control) {
    std::string x;
    ui::get_value(panel, control, x);
    return x;
}

int PartitionsTest::attr(int panel, int control, ui::Attr a) {
    int x = -1;
    ui::get_attr(panel, control, a, x);
    return x;
}

std::vector<std::string> PartitionsTest::lines(int panel, int text_box) {
    int n = 0;
    ui::num_text_lines(panel, text_box, n);
    std::vector<std::string> out(n);
    for (int i = 0; i < n; ++i)
        ui::get_text_line(panel, text_box, i, out[i]);
    return out;
}

std::vector<ui::Plot> PartitionsTest::plots(int panel, int graph) {
    std::vector<ui::Plot> out;
    ui::get_plots(panel, graph, out);
    return out;
}

std::string PartitionsTest::section(int (*writer)()) {
    // Drops the writer's int result; only the text comes back.
    return section_of([writer] { writer(); });
}

std::string PartitionsTest::section(void (*writer)()) {
    return section_of(writer);
}

void PartitionsTest::read_section(void (*reader)(), const std::string &text) {
    read_from([reader] { reader(); }, text);
}

int PartitionsTest::read_section(int (*reader)(), const std::string &text) {
    int status = 0;
    read_from([&] { status = reader(); }, text);
    return status;
}

std::string PartitionsTest::section_of(const std::function<void()> &writer) {
    FILE *f = std::tmpfile();
    cur_file = f;
    writer();
    // The writer leaves the position at the end of its output, so reading without the rewind would
    // find no text.
    std::rewind(f);
    std::string text;
    // `ch` is an int so that EOF stays distinct from a byte of value 0xFF.
    for (int ch; (ch = std::fgetc(f)) != EOF;)
        text.push_back(static_cast<char>(ch));
    std::fclose(f);
    cur_file = nullptr;
    return text;
}

void PartitionsTest::read_from(const std::function<void()> &reader, const std::string &text) {
    FILE *f = std::tmpfile();
    std::fputs(text.c_str(), f);
    std::rewind(f);
    cur_file = f;
    reader();
    std::fclose(f);
    cur_file = nullptr;
}
