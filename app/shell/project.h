// Project files, text tables, spreadsheet exports and curve files: the shell's file
// commands and the one stream through which sections, tables and bodies are read and
// written.
#pragma once

#include "platform/util.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

// The stream of the file being read or written. The command that chooses the file
// opens and closes it; sections, tables and bodies read and write at its position
// and never open, close or reposition it.
extern FILE *cur_file;

// A number as a project keeps it (written "%e", read back as a float): what a calculator
// computes into an input field is taken so, and a reopened project computes what is shown.
inline float as_kept(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%e", v);
    return std::strtof(text, nullptr);
}

extern int material_count;
extern int file_calculator, file_sub_method, file_part, file_version;
constexpr int program_version = 6700;
extern char text_header[501];
extern std::string curve_path;
extern FILE *curve_file;

// Today's date for the date lines (tests replace it).
extern platform::Date (*shell_today)();

// ---- project files ---------------------------------------------------------------------------
// The first "Unreasonable Input" among the messages the open transaction holds from `from` on.
std::string refusal_since(std::size_t from);

enum OpenResult {
    OPEN_CANCELLED, // nothing chosen or an empty recent entry
    OPEN_REJECTED,  // the file was refused whole; the open calculator is as it was
    OPEN_DONE,
};
// kind 0: through the file dialog; 1 to 4: the recent file of that number.
OpenResult fileopen(int kind);
void filesave();
// Save As: always asks for a name; cancelled, the project stays bound to its file.
void filesave_as();
void filenew();
// The inputs of the open calculator as they are now are the ones its project holds (after
// an open or a save).
void mark_inputs_saved();
// The open calculator has just been set up afresh with its defaults: its inputs are
// saved as they stand, and are what New leaves with nothing to save.
void mark_inputs_fresh();
// Runs a calculation so that it leaves nothing new to save: results that a section keeps
// beside the inputs (the points the four-pole solver plotted) follow inputs that were
// saved, or that were the calculator's as set up afresh.
void run_keeping_saved(const std::function<void()> &run);
// True when the project would now be written differently from what was last saved,
// opened or set up afresh (the calculator and method, its section, the ambient trailer
// and the further inputs); after New, from what the calculator shows afresh.
bool inputs_unsaved();
// Before the open calculator's inputs are closed: when they are not saved, asks once
// whether to save them. True to go on (saved, or not wanted), false to leave everything
// as it is (cancelled, or the save did not happen).
bool may_close_inputs();
// Sets the main window's title from the calculator's title and the project name.
void set_project_title();
// The four recent-file items of the File menu, anew from `recent_files` (an empty entry
// is dimmed).
void rebuild_recent_items();

// ---- text tables and export --------------------------------------------------------------------
// Reads the header line of a table (to the newline, at most 500 characters) into
// `text_header`; the rows follow.
void read_text_header(FILE *f);
void input_from_text(int slot); // slot 1 to 9
void save_to_text(int slot = 1);
void export_to_excel();
// The File menu's export item names whether the open calculator has a spreadsheet body: one
// without writes no empty table, the item says so and is dimmed.
void refresh_export_menu();

// ---- writing a file whole
// ------------------------------------------------------------------------ Writes through a
// temporary file beside `path` that replaces it only when every write succeeded, so a failure never
// leaves half a file. Returns false on any failure (nothing at `path` changed then). `write` gets
// the open stream (also set as `cur_file` while it runs).
bool write_file_atomically(const std::string &path, const std::function<void(FILE *)> &write);

// The folder part of a path (with its trailing separator), as file dialogs use it.
std::string folder_of(const std::string &path);

void project_files_reset();
void register_project_files();
