#include "app/shell/help.h"

#include "app/shell/shell.h"
#include "platform/platform.h"
#include "ui/ui.h"

#include <chrono>
#include <filesystem>
#include <thread>

std::string help_viewer = "xdg-open";

extern const char* const large_font_advice;
// The advice is the desktop's: its display scaling and font size, where the settings
// of any of the usual desktops keep them.
const char* const large_font_advice =
    "QEX is designed to look the best when the desktop's font size is \nset to its default and the display "
    "scaling to 100 %. With a larger \nfont or scaling, QEX screens may look crowded or overlapped; a \npanel "
    "that does not fit can be scrolled, and a larger window gives \nthe panels more room.\n\nYou can change the "
    "display setup of the desktop as follows:\n1. Open the desktop's settings (System Settings, Settings or \n   "
    "Control Center).\n2. Select Display (or Screen) for the scaling, and Appearance \n   (or Fonts) for the "
    "font size.\n3. Select the items you want.";

namespace {
const char* const kRevisionHistory =
    "QEX noise and vibration control calculators - the QEX development team\n"
    "Revision History\n"
    "6.0   first release of the sixth version: nine parts in one window\n"
    "6.0   four-pole muffler solver with perforated elements\n"
    "6.0   statistical energy analysis with fifty subsystems and junctions\n"
    "6.0   binaural loudness and ISO 532-1 stationary loudness\n"
    "6.0   outdoor propagation: ISO 9613-2, CONCAWE, NMPB 2008, Harmonoise\n"
    "6.0   CNOSSOS-EU road traffic emission\n"
    "5.2   EN 12354 single and double walls; Rw with C and Ctr\n"
    "5.1   OITC rating; figure history of transmission-loss results\n"
    "5.0   equipment sound power for twenty-four kinds of equipment\n"
    "5.0   gas control valve noise\n"
    "4.3   vibration absorbers and two-stage isolation\n"
    "4.2   porous and panel absorbers; reverberation control\n"
    "4.1   dissipative mufflers, plenums and exhaust stacks\n"
    "4.0   duct break-in and break-out noise\n"
    "3.2   indoor barriers and pipe lagging\n"
    "3.1   enclosures and outdoor barriers\n"
    "3.0   composite partitions and IIC\n"
    "2.1   noise criteria, descriptors and hearing protectors\n"
    "2.0   weighting networks and loudness\n"
    "1.1   sound sources and sound power\n"
    "1.0   single and double partitions, STC\n"
    "1.0   first release";

void show_info(const char* text) {
    ui::display_panel(info_panel);
    ui::reset_text_box(info_panel, 3, text);
}

// The desktop's document opener hands the document to a viewer and ends, or ends at
// once with a failure when the desktop has no program for it (xdg-open: status 3, "no
// method available"); it may also stay with a viewer it runs itself. It is watched for
// a few seconds, the window alive meanwhile: a failure is told with the document's
// path, so that the user can open it by hand; an opener still running is left to run.
constexpr auto kOpenerWatch = std::chrono::seconds(4);

int open_path(const std::string& path) {
    std::error_code ec;
    if (path.empty() || !std::filesystem::exists(path, ec)) {
        ui::message_popup("File Warning", "The document \"" + path + "\" cannot be opened.");
        return platform::kErrorNoSuchFile;
    }
    static bool watching = false;
    if (watching) return 0;  // asked again while the last request is being watched
    watching = true;
    platform::ProcessHandle opener = 0;
    int status = platform::start_program({help_viewer, path}, &opener);
    if (status == 0) {
        auto deadline = std::chrono::steady_clock::now() + kOpenerWatch;
        int exit_status = 0;
        while (!platform::program_ended(opener, &exit_status)) {
            if (std::chrono::steady_clock::now() >= deadline) {
                exit_status = 0;
                break;
            }
            ui::process_system_events();
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        status = exit_status;
    }
    platform::release_program(opener);
    watching = false;
    if (status != 0)
        ui::message_popup("File Warning", "No program of this desktop could show the document\n" + path +
                                              "\nPlease open it with a PDF viewer of your choice.");
    return status == 0 ? 0 : platform::kErrorCannotStart;
}

void HtmlHelpCallback(int, int, void*, int) { open_help_document("QEX_manual.pdf"); }
void Help_RELEASE_NOTE(int, int, void*, int) { open_help_document("QEX_release_notes.pdf"); }
void AboutCallback(int, int, void*, int) { ui::display_panel(about_panel); }
void Help_Winfont(int, int, void*, int) { show_info(large_font_advice); }
int Rtzol(int, int, int event, void*, int, int) {
    if (event == ui::EVENT_RIGHT_DOUBLE_CLICK) show_info(kRevisionHistory);
    return 0;
}
void LaunchQEX(int, int, void*, int) { platform::start_detached({program_dir + "/qex6"}); }
}  // namespace

int open_help_document(const std::string& relative) { return open_path(help_command + relative); }

int open_program_document(const std::string& folder, const std::string& relative) {
    return open_path(program_dir + folder + relative);
}

void register_help() {
    ui::register_menu_callback("HtmlHelpCallback", &HtmlHelpCallback);
    ui::register_menu_callback("Help_RELEASE_NOTE", &Help_RELEASE_NOTE);
    ui::register_menu_callback("AboutCallback", &AboutCallback);
    ui::register_menu_callback("Help_Winfont", &Help_Winfont);
    ui::register_menu_callback("LaunchQEX", &LaunchQEX);
    ui::register_ctrl_callback("Rtzol", &Rtzol);
}
