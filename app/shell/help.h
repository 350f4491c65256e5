// Help documents: opened in the desktop's document viewer, never through a command string.
#pragma once

#include <string>

// The program that shows documents (replaceable for tests).
extern std::string help_viewer;
// Opens `relative` under the help folder (help_command); a missing document gives a message.
int open_help_document(const std::string& relative);
// Opens `relative` under another folder of the program, e.g. "/pictures/".
int open_program_document(const std::string& folder, const std::string& relative);
