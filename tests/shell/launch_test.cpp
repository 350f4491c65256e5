// Starting a calculation program and waiting for it.
#include "shell_fixture.h"

#include "app/shell/launch.h"

#include <fstream>

namespace fs = std::filesystem;

TEST_F(ShellTest, WaitKeepsEventsTurningButRefusesNavigationAndRun) {
    start();
    fs::create_directories(dir / "functions");
    {
        // The inner block closes the stream, so the script is completely written before it is
        // started.
        std::ofstream f(dir / "functions" / "slow");
        // The sleep leaves time for events to be processed, and the exit code 3 cannot be mistaken
        // for plain success.
        f << "#!/bin/sh\nsleep 0.2\necho done > slow.out\nexit 3\n";
    }
    fs::permissions(dir / "functions" / "slow", fs::perms::owner_all);
    int calculator = cur_calculator, events = 0;
    bool waiting_cursor = false;
    // Runs while the program is being waited for; the click and the menu choice must leave the
    // calculator and part unchanged.
    drv.on_process_events = [&] {
        ++events;
        waiting_cursor = drv.wait_cursor_on;
        ui::user_click(part_panel, 5);  // a tab
        ui::user_menu(menu_bar, 23);    // the part menu
    };
    display_mode = -1;
    int status = launch_and_wait({"slow"});
    // The hook refers to local variables and must be gone before they are.
    drv.on_process_events = nullptr;
    EXPECT_EQ(status, 3);
    EXPECT_GT(events, 0);
    EXPECT_TRUE(waiting_cursor);
    EXPECT_FALSE(drv.wait_cursor_on);
    EXPECT_EQ(cur_calculator, calculator);
    EXPECT_EQ(cur_part, 4);
    EXPECT_EQ(display_mode, -1);
    EXPECT_TRUE(fs::exists(dir / "slow.out"));
    EXPECT_FALSE(program_running());
}

TEST_F(ShellTest, ProgramThatCannotStartIsReportedAndNotWaitedFor) {
    start();
    int status = launch_and_wait({"no_such_program"});
    // A negative status marks a failed start, apart from exit codes such as 3.
    EXPECT_LT(status, 0);
    EXPECT_EQ(drv.stdout_log, "Error in calling the exe file\n");
}
