// Starting a calculation program of the functions/ folder and waiting for it while
// the window stays alive.
#pragma once

#include "platform/process.h"

#include <string>
#include <vector>

// Starts functions/<argv[0]> in the working directory and processes user-interface
// events until it has ended. The window-layout flags are saved and restored around the
// wait unless keep_layout_flags is false. A program that cannot be started prints
// "Error in calling the exe file\n" and the caller goes on to read its files.
// Returns the program's exit status, or a negative status when it did not start.
// With time_limit_ms above 0 a program still running after that long is ended and
// kLaunchTimedOut returned.
constexpr int kLaunchTimedOut = -1000;
int launch_and_wait(const std::vector<std::string>& argv, const platform::StartOptions& options = {},
                    bool keep_layout_flags = true, int time_limit_ms = 0);

// While refused, launch_and_wait starts nothing and returns -1 at once, without a word:
// for a trial run whose results are only looked at and thrown away.
void refuse_launches(bool refused);

// True while launch_and_wait is waiting: navigation, Run and file commands are refused then.
bool program_running();
