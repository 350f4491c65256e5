/*
 * Runs a helper program and waits for it while the window goes on handling events. Callbacks can
 * therefore run during the wait, and even start another launch.
 */
#include "app/shell/launch.h"

#include "app/shell/shell.h"
#include "ui/ui.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace {
// A count rather than a flag, because launches can nest.
int g_running = 0;
bool g_refused = false;
}

void refuse_launches(bool refused) { g_refused = refused; }

bool program_running() { return g_running > 0; }

int launch_and_wait(const std::vector<std::string>& argv, const platform::StartOptions& options,
                    bool keep_layout_flags, int time_limit_ms) {
    if (argv.empty() || g_refused) return -1;
    std::vector<std::string> args = argv;
    // A bare name is taken from the functions folder: "abc" becomes "functions/abc", while a name
    // with a slash is kept.
    if (args[0].find('/') == std::string::npos) args[0] = "functions/" + args[0];
    // Saved because events handled during the wait may change them.
    int saved_mode = display_mode, saved_large = large_screen;
    ++g_running;
    ui::view().wait_cursor(true);
    platform::ProcessHandle handle = 0;
    int status = platform::start_program(args, options, &handle);
    if (status < 0) ui::stdout_print("Error in calling the exe file\n");
    int exit_status = status;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(time_limit_ms);
    bool timed_out = false;
    // Most programs end within a few milliseconds and some calculators start hundreds of them:
    // look often at first, then less often so that a long run costs no processor time.
    auto pause = std::chrono::microseconds(100);
    while (!platform::program_ended(handle, &exit_status)) {
        // A limit of 0 or less means waiting without end.
        if (time_limit_ms > 0 && std::chrono::steady_clock::now() >= deadline) {
            platform::kill_program(handle);
            timed_out = true;
            break;
        }
        ui::process_system_events();
        std::this_thread::sleep_for(pause);
        // The pause doubles from 100 to 3200 microseconds, then stays at 5000.
        pause = std::min(pause * 2, std::chrono::microseconds(5000));
    }
    platform::release_program(handle);
    ui::view().wait_cursor(false);
    --g_running;
    if (keep_layout_flags) {
        display_mode = saved_mode;
        large_screen = saved_large;
    }
    if (timed_out) return kLaunchTimedOut;
    return status < 0 ? status : exit_status;
}
