/*
 * Plays a text script of user actions and expectations against the shell in a temporary program
 * directory and gathers the failures. Runner::run prepares the directory, splits the script into
 * words line by line and hands each command to a method through the table in execute. Actions go
 * through the ui::user_ calls, and expectations read the controls back or step through the message
 * boxes and questions that CaseDriver recorded. A failed line does not stop the run. Answers to
 * dialogs must be queued before the command that opens them. The working directory, the panels and
 * the start observer belong to the process, so two runs must not overlap in it.
 */
#include "case_runner.h"

#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "platform/process.h"
#include "ui/testing/driver.h"
#include "ui/format.h"
#include "ui/model.h"
#include "ui/ui.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace qex_case {
namespace {

// The driver of a case: message boxes in the order shown, and every dialog that found
// no scripted answer (a case says what the user answers; silence is a failure).
class CaseDriver : public ui::testing::Driver {
  public:
    // Entries stay here for the whole run. Those before index consumed have been checked by a
    // command; the rest still wait for one, and run() reports them as failures at the end of the
    // script.
    std::vector<ui::testing::MessageRecord> shown;
    size_t consumed = 0;
    // Holds wording that run() completes into a failure of the line during which the dialog came
    // up.
    std::vector<std::string> unanswered;

    void message(const std::string& title, const std::string& text) override {
        Driver::message(title, text);
        shown.push_back({title, text});
    }
    // The queue is examined before the base call, so what counts is whether an answer was waiting
    // at the moment the dialog opened.
    int confirm(const std::string& title, const std::string& text) override {
        if (confirm_answers.empty()) unanswered.push_back("confirm dialog \"" + title + "\": \"" + text + "\"");
        return Driver::confirm(title, text);
    }
    // The paths the case answers file dialogs with, as written in it; each is resolved when
    // its dialog is shown, for that dialog (a file to read, or one to write).
    std::deque<std::string> answered_paths;
    // Set at the end of setup(). Until then it is empty and calling it would throw, which cannot
    // happen because answered_paths is filled only by a script line, and lines run after setup().
    std::function<std::pair<int, std::string>(const std::string&, bool)> resolve;

    // Moves one scripted path into file_answers just before the base call. Resolving it this late
    // means that the dialog's save flag is known and that files written by earlier lines of the
    // case already exist.
    int select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                    const std::string& title, bool save, std::string& path) override {
        if (answered_paths.empty()) {
            unanswered.push_back("file dialog \"" + title + "\"");
        } else {
            file_answers.push_back(resolve(answered_paths.front(), save));
            answered_paths.pop_front();
        }
        return Driver::select_file(dir, default_name, filter, title, save, path);
    }
};

// The quoted flag lets execute() refuse a command name in quotes. An empty pair of quotes still
// makes a token, which is how a case passes an empty text.
struct Token {
    std::string text;
    bool quoted = false;
};

// Splits a line into words; "..." is one word (\" and \\ escape inside); # outside
// quotes starts a comment. Returns false on an unterminated string.
bool tokenize(const std::string& line, std::vector<Token>& out) {
    out.clear();
    size_t i = 0;
    while (i < line.size()) {
        char ch = line[i];
        if (ch == ' ' || ch == '\t' || ch == '\r') {
            ++i;
        } else if (ch == '#') {
            // Reached only when the # begins a word. The loop for unquoted words runs to the next
            // blank, so a#b stays one word.
            break;
        } else if (ch == '"') {
            Token t{"", true};
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The character after a backslash is taken as it stands, whatever it is, so \n
                // gives the letter n. A backslash at the very end of the line has nothing to
                // escape and is kept, after which the string counts as unterminated.
                if (line[i] == '\\' && i + 1 < line.size()) {
                    t.text += line[i + 1];
                    i += 2;
                } else if (line[i] == '"') {
                    closed = true;
                    ++i;
                    break;
                } else {
                    t.text += line[i++];
                }
            }
            // The words found so far stay in out; run() reports the line and executes none of it.
            if (!closed) return false;
            out.push_back(t);
        } else {
            Token t;
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') t.text += line[i++];
            out.push_back(t);
        }
    }
    return true;
}

// The whole text must be used up, so "12mm" is refused although v then already holds 12. What
// strtod reads as nan or inf is accepted, and cmd_expect has its own comparison for both. ERANGE
// turns away values outside the range of a double, such as 1e999.
bool parse_double(const std::string& s, double& v) {
    if (s.empty()) return false;
    errno = 0;
    char* end = nullptr;
    v = std::strtod(s.c_str(), &end);
    return end && *end == '\0' && errno != ERANGE;
}

// Reading through a double makes "3.0" and "1e3" valid whole numbers. The limit of 1e9 keeps the
// cast within a 32-bit int and stops inf; nan fails the comparison with its floor. v is written
// only on success.
bool parse_int(const std::string& s, int& v) {
    double d = 0;
    if (!parse_double(s, d) || d != std::floor(d) || std::fabs(d) > 1e9) return false;
    v = static_cast<int>(d);
    return true;
}

// Half a unit of the last decimal written in `s` ("86.98" -> 0.005, "87" -> 0.5, "1e-3" -> 5e-4).
double written_half_unit(const std::string& s) {
    std::string mant = s, exp;
    size_t e = s.find_first_of("eE");
    if (e != std::string::npos) {
        mant = s.substr(0, e);
        exp = s.substr(e + 1);
    }
    // "1.5e2" has one decimal and exponent 2, giving 0.5 * 10^(2 - 1) = 5, while "1.50e2" gives
    // 0.5: trailing zeros written in the case tighten the tolerance.
    int decimals = 0;
    size_t dot = mant.find('.');
    if (dot != std::string::npos) decimals = static_cast<int>(mant.size() - dot - 1);
    int ex = exp.empty() ? 0 : std::atoi(exp.c_str());
    return 0.5 * std::pow(10.0, ex - decimals);
}

// Ten significant digits, used in failure texts and printed values. The snapshot() of a refused
// input also compares table cells and plot points in this form, so a difference beyond the tenth
// digit does not show there.
std::string fmt(double v) {
    char b[64];
    std::snprintf(b, sizeof b, "%.10g", v);
    return b;
}

const char* kind_name(ui::Kind k) {
    switch (k) {
    case ui::Kind::Numeric: return "numeric";
    case ui::Kind::String: return "string";
    case ui::Kind::Ring: return "ring";
    case ui::Kind::List: return "list";
    case ui::Kind::Binary: return "binary switch";
    case ui::Kind::TextBox: return "text box";
    case ui::Kind::Table: return "table";
    case ui::Kind::Picture: return "picture";
    case ui::Kind::Graph: return "graph";
    case ui::Kind::Command: return "command button";
    case ui::Kind::Tab: return "tab";
    case ui::Kind::Decoration: return "decoration";
    case ui::Kind::TextMessage: return "text message";
    }
    return "control";
}

// Carries the state of one case. The line number, the failures and the cursors into the driver's
// records are not reset by run(), so each case needs a Runner of its own, as run_text gives it.
class Runner {
  public:
    Runner(std::string name, std::string case_dir, std::string dist)
        : name_(std::move(name)), case_dir_(absolute(case_dir)), dist_(std::move(dist)) {}

    // Executes the script to its end even when lines fail, so one run reports as many problems as
    // it can. A failed setup() still goes through teardown(), because the temporary directory may
    // be partly built by then.
    Outcome run(const std::string& text) {
        if (!setup()) {
            teardown();
            return out_;
        }
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) {
            // Counted before the line is split, so blank lines and comments count too and a
            // failure carries the line number an editor shows.
            ++line_no_;
            std::vector<Token> t;
            if (!tokenize(line, t)) {
                fail("a string without its closing quote");
                continue;
            }
            if (t.empty()) continue;
            // The sizes before the command mark where its own records begin. Whatever the driver
            // adds while the command runs is charged to this line, after any failures the command
            // itself recorded.
            size_t errors_before = drv_.errors.size();
            size_t unanswered_before = drv_.unanswered.size();
            execute(t);
            for (size_t i = errors_before; i < drv_.errors.size(); ++i) fail("a panel-layer call failed: " + drv_.errors[i]);
            for (size_t i = unanswered_before; i < drv_.unanswered.size(); ++i)
                fail("a " + drv_.unanswered[i] + " with no answer queued (use answer / answer-file)");
        }
        ++line_no_;
        for (size_t i = drv_.consumed; i < drv_.shown.size(); ++i)
            mismatch("no message box", "\"" + drv_.shown[i].title + "\": \"" + drv_.shown[i].text + "\" (end of file)");
        teardown();
        return out_;
    }

  private:
    std::string name_, case_dir_, dist_;
    fs::path dir_, old_cwd_;
    CaseDriver drv_;
    Outcome out_;
    std::vector<std::string> started_;  // programs started since the last expect-programs
    size_t questions_seen_ = 0;         // questions checked by expect-question so far
    int line_no_ = 0;

    // Only records the failure. It neither throws nor ends the command, so the caller has to
    // return by itself when it cannot go on.
    void fail(const std::string& what) {
        out_.failures.push_back(name_ + ":" + std::to_string(line_no_) + ": " + what);
    }
    void mismatch(const std::string& expected, const std::string& got) {
        fail("expected " + expected + ", got " + got);
    }

    // Builds a program directory with its own copy of the resource file, pictures and help, loads
    // that copy and starts the shell there. On false the failure is already recorded, and the
    // caller must still call teardown().
    bool setup() {
        // The process number separates test programs running side by side, and the counter
        // separates the cases run by one process.
        static int counter = 0;
        // Saved before anything can fail, since teardown() goes back to this folder even after a
        // setup that was cut short.
        old_cwd_ = fs::current_path();
        dir_ = fs::temp_directory_path() /
               ("qex6_case_" + std::to_string(::getpid()) + "_" + std::to_string(++counter));
        std::error_code ec;
        // Clears what an earlier process with the same number may have left behind, so the case
        // does not start from old files.
        fs::remove_all(dir_, ec);
        fs::create_directories(dir_ / "pictures");
        fs::create_directories(dir_ / "help");
        fs::create_directories(dir_ / "projects");
        fs::path dist(dist_);
        fs::copy_file(dist / "qex6.uir", dir_ / "qex6.uir", ec);
        if (ec) {
            fail("cannot copy the resource file from " + dist_ + ": " + ec.message());
            return false;
        }
        // A folder that the distribution lacks is passed over. pictures and help then stay empty
        // as created above, and projects starts empty in each case.
        for (const char* sub : {"pictures", "help", "help3"})
            if (fs::is_directory(dist / sub))
                fs::copy(dist / sub, dir_ / sub, fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
        fs::remove(dir_ / "pictures" / "part.ico", ec);  // first-start settings
        // Linked, not copied. remove_all in teardown() deletes the link itself and does not follow
        // it, so the distribution's folder stays as it was; a case that wrote into functions,
        // however, would write into the distribution.
        if (fs::is_directory(dist / "functions")) fs::create_directory_symlink(dist / "functions", dir_ / "functions", ec);
        shell_reset();
        std::string err = ui::load_resource_file((dir_ / "qex6.uir").string());
        if (!err.empty()) {
            fail("the resource file does not load: " + err);
            return false;
        }
        register_modules();
        if (qex_start(dir_.string()) != 0) {
            fail("the shell did not start");
            return false;
        }
        drv_.consumed = drv_.shown.size();  // start-up is not the case's business
        // Moves the question cursor past start-up in the same way. As run() also takes its counts
        // of errors and unanswered dialogs before each line, nothing that happens during start-up
        // is charged to the case.
        questions_seen_ = drv_.confirms.size();
        drv_.errors.clear();
        drv_.resolve = [this](const std::string& text, bool save) { return resolve_answer(text, save); };
        // Installed after the start of the shell, so programs launched by start-up are not listed.
        // Only the file name of argv[0] is kept, which makes expect-programs independent of the
        // temporary directory. The observer holds this, so teardown() must remove it before the
        // Runner goes away.
        platform::set_start_observer(
            [this](const std::vector<std::string>& argv) { started_.push_back(fs::path(argv[0]).filename().string()); });
        return true;
    }

    // Runs after both a finished case and a failed setup(), so each step has to cope with things
    // that were not set up. The error codes are dropped: trouble in cleaning up does not fail the
    // case.
    void teardown() {
        platform::set_start_observer({});
        ui::reset_panels();
        std::error_code ec;
        // The process must leave the temporary directory before it is deleted. Otherwise its
        // working folder would no longer exist, and fs::current_path() in the next case's setup()
        // would throw.
        fs::current_path(old_cwd_, ec);
        fs::remove_all(dir_, ec);
    }

    // ---- addressing ------------------------------------------------------------------
    bool panel_arg(const Token& t, int& panel) {
        int res = 0;
        if (!parse_int(t.text, res)) {
            fail("a panel resource number, got \"" + t.text + "\"");
            return false;
        }
        // Cases name a panel by its resource number, while the ui calls take the handle of a
        // loaded panel. A result of 0 or below means that no such panel is loaded.
        panel = ui::testing::Driver::panel_of(res);
        if (panel <= 0) {
            fail("panel " + t.text + " is not loaded");
            return false;
        }
        return true;
    }
    // Turns the first two arguments of most commands into a panel handle, a control number and the
    // control's kind. On false the failure is recorded, and the command must return without using
    // the outputs, which may be half filled.
    bool control_arg(const Token& tp, const Token& tc, int& panel, int& control, ui::Kind& kind) {
        if (!panel_arg(tp, panel)) return false;
        if (!parse_int(tc.text, control)) {
            fail("a control number, got \"" + tc.text + "\"");
            return false;
        }
        if (!ui::control_exists(panel, control)) {
            fail("panel " + tp.text + " has no control " + tc.text);
            return false;
        }
        ui::control_kind(panel, control, kind);
        return true;
    }
    bool number_arg(const Token& t, double& v, const char* what) {
        if (!parse_double(t.text, v)) {
            fail(std::string("a number for ") + what + ", got \"" + t.text + "\"");
            return false;
        }
        return true;
    }
    // Joins arguments 1 to n as the case wrote them, for failure texts: for "expect 12 5 3.0" and
    // n = 2 it gives "12 5". It stops early when the line has fewer words.
    std::string where(const std::vector<Token>& t, size_t n) const {
        std::string s;
        for (size_t i = 1; i <= n && i < t.size(); ++i) s += (i > 1 ? " " : "") + t[i].text;
        return s;
    }

    // Tolerance of a numeric control: half a unit of the last decimal it shows.
    double shown_half_unit(int panel, int control, double value) {
        int precision = 3, scientific = 0;
        ui::get_attr(panel, control, ui::Attr::Precision, precision);
        ui::get_attr(panel, control, ui::Attr::Scientific, scientific);
        ui::Kind k;
        ui::control_kind(panel, control, k);
        // These kinds hold the value of an item or switch position, which does not depend on the
        // decimals shown, so the value has to match almost exactly.
        if (k == ui::Kind::Ring || k == ui::Kind::List || k == ui::Kind::Binary) return 1e-9;
        // With scientific notation the step follows the size of the value: 12345 at precision 2
        // has exponent 4, giving 0.5 * 10^(4 - 2) = 50. Zero, nan and inf have no usable exponent
        // and take the fixed rule below, which gives 0.005 at precision 2.
        if (scientific && value != 0 && std::isfinite(value))
            return 0.5 * std::pow(10.0, std::floor(std::log10(std::fabs(value))) - precision);
        return 0.5 * std::pow(10.0, -precision);
    }

    // ---- commands --------------------------------------------------------------------
    void execute(const std::vector<Token>& t) {
        using Fn = void (Runner::*)(const std::vector<Token>&);
        struct Cmd {
            // Counted without the command word itself.
            size_t min_args, max_args;
            Fn fn;
        };
        // One row per command. A new command needs a row here with its limits and a method of the
        // same signature; the methods rely on these limits when they index their arguments.
        static const std::map<std::string, Cmd> kCommands = {
            {"open", {1, 1, &Runner::cmd_open}},
            {"set", {3, 3, &Runner::cmd_set}},
            {"type", {3, 3, &Runner::cmd_type}},
            {"pick", {3, 3, &Runner::cmd_pick}},
            {"click", {2, 2, &Runner::cmd_click}},
            {"dblclick", {2, 2, &Runner::cmd_dblclick}},
            {"cell", {5, 5, &Runner::cmd_cell}},
            {"run", {0, 0, &Runner::cmd_run}},
            {"answer", {1, 1, &Runner::cmd_answer}},
            {"answer-file", {1, 1, &Runner::cmd_answer_file}},
            {"menu", {1, 1, &Runner::cmd_menu}},
            {"expect", {3, 4, &Runner::cmd_expect}},
            {"expect-text", {3, 3, &Runner::cmd_expect_text}},
            {"expect-cell", {5, 6, &Runner::cmd_expect_cell}},
            {"expect-cell-text", {5, 5, &Runner::cmd_expect_cell_text}},
            {"expect-item", {4, 4, &Runner::cmd_expect_item}},
            {"expect-dimmed", {3, 3, &Runner::cmd_expect_dimmed}},
            {"expect-color", {3, 3, &Runner::cmd_expect_color}},
            {"expect-point", {5, 6, &Runner::cmd_expect_point}},
            {"expect-message", {1, 2, &Runner::cmd_expect_message}},
            {"expect-message-start", {2, 2, &Runner::cmd_expect_message_start}},
            {"expect-no-message", {0, 0, &Runner::cmd_expect_no_message}},
            {"expect-programs", {1, 1, &Runner::cmd_expect_programs}},
            {"expect-question", {1, 2, &Runner::cmd_expect_question}},
            {"expect-no-question", {0, 0, &Runner::cmd_expect_no_question}},
            {"close", {1, 1, &Runner::cmd_close}},
            {"recent", {1, 1, &Runner::cmd_recent}},
            {"expect-ended", {1, 1, &Runner::cmd_expect_ended}},
            {"print", {2, 2, &Runner::cmd_print}},
            {"print-plots", {2, 2, &Runner::cmd_print_plots}},
            {"snapshot", {0, 0, &Runner::cmd_snapshot}},
            {"expect-finite", {0, 0, &Runner::cmd_expect_finite}},
            {"expect-snapshot", {0, 40, &Runner::cmd_expect_snapshot}},
            {"print-inputs", {0, 0, &Runner::cmd_print_inputs}},
            {"refuse", {4, 4, &Runner::cmd_refuse}},
            {"refuse-run", {4, 4, &Runner::cmd_refuse_run}},
        };
        // t[0] exists, because run() skips lines without words. Quoting the first word makes it a
        // text, which is not a command even when it spells one.
        auto it = kCommands.find(t[0].text);
        if (t[0].quoted || it == kCommands.end()) {
            fail("unknown command \"" + t[0].text + "\"");
            return;
        }
        // This check lets the methods read their required arguments without looking at the size.
        // For expect, with 3 to 4 arguments, a[1] to a[3] are there, and only a[4] needs a test of
        // a.size().
        size_t n = t.size() - 1;
        if (n < it->second.min_args || n > it->second.max_args) {
            std::string want = std::to_string(it->second.min_args);
            if (it->second.max_args != it->second.min_args) want += " to " + std::to_string(it->second.max_args);
            fail(t[0].text + " takes " + want + " arguments, got " + std::to_string(n));
            return;
        }
        (this->*it->second.fn)(t);
    }

    // Opens a calculator by its catalogue number in up to two steps: the menu item of its part,
    // then its tab if the part came up with another calculator.
    void cmd_open(const std::vector<Token>& a) {
        int n = 0;
        const CatalogueRow* row = parse_int(a[1].text, n) ? catalogue_row(n) : nullptr;
        if (!row) {
            fail("a calculator of the catalogue, got \"" + a[1].text + "\"");
            return;
        }
        const PartRow* part = part_row(row->part);
        ui::user_menu(menu_bar, part->menu_item);
        // A part that did not open (the question about unsaved inputs cancelled) has no tab to click.
        if (cur_part == row->part && cur_calculator != n && row->tab_callback) ui::user_click(part_panel, row->tab);
        // Judges by the shell's own state, not by the clicks made. A cancelled question, a tab
        // that did not switch and a calculator without a tab callback that is not the current one
        // are thus all reported here.
        if (cur_part != row->part || cur_calculator != n)
            mismatch("calculator " + a[1].text + " open", "calculator " + std::to_string(cur_calculator) + " of part " +
                                                             std::to_string(cur_part));
    }

    // Commits a value in the form its kind takes: text for strings and text boxes, a number for
    // numerics, 0 or 1 for switches. For rings and lists the number is the value of an item,
    // whereas pick takes its position.
    void cmd_set(const std::vector<Token>& a) {
        int panel = 0, control = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        const std::string& value = a[3].text;
        double v = 0;
        switch (kind) {
        case ui::Kind::String:
        case ui::Kind::TextBox:
            ui::user_commit_text(panel, control, value);
            return;
        case ui::Kind::Numeric:
            if (number_arg(a[3], v, "set")) ui::user_commit_value(panel, control, v);
            return;
        case ui::Kind::Binary:
            if (!number_arg(a[3], v, "set")) return;
            if (v != 0 && v != 1) {
                fail("0 or 1 for a binary switch, got \"" + value + "\"");
                return;
            }
            ui::user_commit_value(panel, control, v);
            return;
        case ui::Kind::Ring:
        case ui::Kind::List: {
            if (!number_arg(a[3], v, "set")) return;
            int n = 0;
            ui::num_items(panel, control, n);
            for (int i = 0; i < n; ++i) {
                double iv = 0;
                ui::get_item_value(panel, control, i, iv);
                // The first item that matches wins. The tolerance is 1e-9 for values up to 1 in
                // size and grows in proportion above that, so an item of value 1000 matches within
                // 1e-6.
                if (std::fabs(iv - v) <= 1e-9 * std::max(1.0, std::fabs(v))) {
                    ui::user_select_index(panel, control, i);
                    return;
                }
            }
            fail("control " + where(a, 2) + " has no item of value " + value);
            return;
        }
        // Tables are filled with cell and buttons pressed with click, so set refuses them here.
        default:
            fail("set on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
        }
    }

    // Text typed into a field and committed, read as the window reads it.
    void cmd_type(const std::vector<Token>& a) {
        int panel = 0, control = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        // Unlike set, the text is passed on unparsed, so a case can also type something that is
        // not a number into a numeric field. Other kinds have no field to type into.
        if (kind != ui::Kind::Numeric && kind != ui::Kind::String) {
            fail("type into a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        ui::user_type_text(panel, control, a[3].text);
    }

    void cmd_pick(const std::vector<Token>& a) {
        int panel = 0, control = 0, index = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        if (kind != ui::Kind::Ring && kind != ui::Kind::List) {
            fail("pick on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        int n = 0;
        ui::num_items(panel, control, n);
        // Positions count from 0, unlike table cells, which count from 1. An empty ring or list
        // refuses every index.
        if (!parse_int(a[3].text, index) || index < 0 || index >= n) {
            fail("an item index from 0 to " + std::to_string(n - 1) + ", got \"" + a[3].text + "\"");
            return;
        }
        ui::user_select_index(panel, control, index);
    }

    // Clicks the same control that refuse() clicks for refuse-run; if its number changes, both
    // places must follow.
    void cmd_run(const std::vector<Token>&) { ui::user_click(main_panel, 6); }
    void cmd_dblclick(const std::vector<Token>& a) { click(a, true); }
    void cmd_click(const std::vector<Token>& a) { click(a, false); }
    void click(const std::vector<Token>& a, bool twice) {
        int panel = 0, control = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        // A double click is passed on as such even for a binary switch; the toggling below belongs
        // to the single click.
        if (twice) {
            ui::user_double_click(panel, control);
        } else if (kind == ui::Kind::Binary) {
            int on = 0;
            ui::get_value(panel, control, on);
            ui::user_commit_value(panel, control, on == 1 ? 0 : 1);
        } else {
            ui::user_click(panel, control);
        }
    }

    void cmd_cell(const std::vector<Token>& a) {
        int panel = 0, control = 0, row = 0, col = 0;
        ui::Kind kind;
        double v = 0;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        // The kind is checked before cell_arg, which asks the control for its table size.
        if (kind != ui::Kind::Table) {
            fail("cell on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        if (!cell_arg(a[3], a[4], panel, control, row, col) || !number_arg(a[5], v, "cell")) return;
        ui::user_commit_cell(panel, control, row, col, v);
    }

    // Expects a control already known to be a table. The size is read at the time of the call, so
    // a cell is judged against the rows the program shows now. On false row and col may hold
    // refused numbers.
    bool cell_arg(const Token& tr, const Token& tc, int panel, int control, int& row, int& col) {
        int rows = 0, cols = 0;
        ui::get_table_size(panel, control, rows, cols);
        if (!parse_int(tr.text, row) || !parse_int(tc.text, col) || row < 1 || row > rows || col < 1 || col > cols) {
            fail("a cell within " + std::to_string(rows) + " rows and " + std::to_string(cols) +
                 " columns (from 1), got " + tr.text + " " + tc.text);
            return false;
        }
        return true;
    }

    // Only queues the answer. The line has to stand before the command that brings up the
    // question, and several answers are queued in the order written.
    void cmd_answer(const std::vector<Token>& a) {
        if (a[1].text == "yes")
            drv_.confirm_answers.push_back(1);
        else if (a[1].text == "no")
            drv_.confirm_answers.push_back(0);
        else if (a[1].text == "cancel")
            drv_.confirm_answers.push_back(-1);
        else
            fail("answer yes, no or cancel, got \"" + a[1].text + "\"");
    }

    // The path is kept as written, since whether it is read or written becomes known only when the
    // dialog opens.
    void cmd_answer_file(const std::vector<Token>& a) { drv_.answered_paths.push_back(a[1].text); }

    // The file a dialog gets from the case's answer. A relative path names a file in the
    // program directory, where everything the case writes goes; a file to read that is
    // beside the case file (a fixture) is read through a fresh copy in the program
    // directory, so that no later Save of the project it opened writes into the source
    // tree. A file to write named by its full path in the source tree (outside the build
    // folder) is refused, and the dialog cancelled; elsewhere (a scratch folder of a tool
    // that drives the runner) it is written where the path says.
    std::pair<int, std::string> resolve_answer(const std::string& text, bool save) {
        // An empty answer stands for a dialog the user cancelled.
        if (text.empty()) return {ui::FILE_NONE, ""};
        fs::path p(text);
        if (p.is_relative()) {
            // Parts such as ".." are left out, so the result stays below the program directory:
            // "../data/a.prj" becomes data/a.prj inside it.
            fs::path inside = dir_;
            for (const fs::path& part : p.lexically_normal())
                if (part != ".." && part != ".") inside /= part;
            // Here the path keeps its "..", so a case can use a fixture from a folder next to its
            // own.
            fs::path beside = fs::path(case_dir_) / p;
            std::error_code ec;
            // Made for reading and writing alike, so that the copy below or a later Save finds its
            // folder.
            fs::create_directories(inside.parent_path(), ec);
            // A fixture beside the case takes precedence over a file of that name in the program
            // directory and replaces it. To read back a file that the case saved, give it a name
            // no fixture has; the path then falls through to the saved file.
            if (!save && fs::is_regular_file(beside)) {
                fs::copy_file(beside, inside, fs::copy_options::overwrite_existing, ec);
                if (ec) fail("cannot copy " + beside.string() + " into the program directory: " + ec.message());
            }
            p = inside;
        } else if (save && within(p, QEX_SOURCE_ROOT) && !within(p, QEX_BINARY_ROOT)) {
            fail("a file to write in the source tree: \"" + text + "\"");
            return {ui::FILE_NONE, ""};
        }
        // The existence test applies to both directions: saving over a file answers FILE_EXISTING,
        // and a file to read that is not there answers FILE_NEW.
        return {fs::exists(p) ? ui::FILE_EXISTING : ui::FILE_NEW, p.string()};
    }

    // The case's folder as a full path: the program changes its working folder when it starts.
    static std::string absolute(const std::string& dir) {
        // An empty folder means the current one; run_file passes it when the case file is named
        // without a folder. If the path cannot be made absolute, it is returned as given.
        std::error_code ec;
        fs::path p = fs::absolute(dir.empty() ? fs::path(".") : fs::path(dir), ec);
        return ec ? dir : p.lexically_normal().string();
    }

    // Both paths have links resolved as far as they exist, so a file not yet written can be tested
    // too. For the folder /src, /src/a/b becomes a/b and is inside, /tmp/x becomes ../tmp/x and is
    // outside, and /src itself becomes "." and counts as inside.
    static bool within(const fs::path& p, const fs::path& dir) {
        std::error_code ec;
        fs::path rel = fs::weakly_canonical(p, ec).lexically_relative(fs::weakly_canonical(dir, ec));
        return !rel.empty() && *rel.begin() != "..";
    }

    // The close box of a window (a top-level panel).
    void cmd_close(const std::vector<Token>& a) {
        int panel = 0;
        if (!panel_arg(a[1], panel)) return;
        ui::user_panel_event(panel, ui::EVENT_CLOSE);
    }

    // Recent file n (1 to 4) of the File menu.
    void cmd_recent(const std::vector<Token>& a) {
        int n = 0;
        // The range test comes first, because n - 1 indexes recent_items in the last condition.
        if (!parse_int(a[1].text, n) || n < 1 || n > 4 || !ui::menu_item_exists(menu_bar, recent_items[n - 1])) {
            fail("a recent file from 1 to 4, got \"" + a[1].text + "\"");
            return;
        }
        ui::user_menu(menu_bar, recent_items[n - 1]);
    }

    // Whether the program has asked its event loop to end (Exit, the main window's close box).
    void cmd_expect_ended(const std::vector<Token>& a) {
        if (a[1].text != "yes" && a[1].text != "no") {
            fail("expect-ended yes or no, got \"" + a[1].text + "\"");
            return;
        }
        bool want = a[1].text == "yes";
        if (drv_.loop_quit != want) mismatch(want ? "the program ended" : "the program running", want ? "running" : "ended");
    }

    // The next question asked (a yes/no dialog or the question about inputs not saved) since
    // the last expect-question.
    void cmd_expect_question(const std::vector<Token>& a) {
        // The text is optional: with only a title given, the wording of the question is not
        // compared.
        std::string want = "\"" + a[1].text + "\"" + (a.size() > 2 ? ": \"" + a[2].text + "\"" : "");
        if (questions_seen_ >= drv_.confirms.size()) {
            mismatch("a question " + want, "none");
            return;
        }
        // The cursor moves on even when the question differs, so one wrong question does not shift
        // the comparisons of the lines after it.
        const auto& q = drv_.confirms[questions_seen_++];
        if (q.title != a[1].text || (a.size() > 2 && q.text != a[2].text))
            mismatch("a question " + want, "\"" + q.title + "\": \"" + q.text + "\"");
    }

    // Moves the cursor to the end, so each unexpected question is reported once. Questions that no
    // command checks are not reported at the end of the script, unlike message boxes; one without
    // a queued answer has already failed its own line.
    void cmd_expect_no_question(const std::vector<Token>&) {
        for (; questions_seen_ < drv_.confirms.size(); ++questions_seen_) {
            const auto& q = drv_.confirms[questions_seen_];
            mismatch("no question", "\"" + q.title + "\": \"" + q.text + "\"");
        }
    }

    void cmd_menu(const std::vector<Token>& a) {
        int item = 0;
        if (!parse_int(a[1].text, item) || !ui::menu_item_exists(menu_bar, item)) {
            fail("an item of the main window's menu bar, got \"" + a[1].text + "\"");
            return;
        }
        ui::user_menu(menu_bar, item);
    }

    void cmd_expect(const std::vector<Token>& a) {
        int panel = 0, control = 0;
        ui::Kind kind;
        double want = 0, tol = -1, got = 0;
        if (!control_arg(a[1], a[2], panel, control, kind) || !number_arg(a[3], want, "expect")) return;
        if (a.size() > 4 && !number_arg(a[4], tol, "the tolerance")) return;
        // These kinds do not hold a single number. Cells are checked with expect-cell and curves
        // with expect-point, while a text box is compared with expect-text.
        if (kind == ui::Kind::TextBox || kind == ui::Kind::Table || kind == ui::Kind::Graph ||
            kind == ui::Kind::Picture) {
            fail("expect on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        ui::get_value(panel, control, got);
        // A tolerance below 0 means that none was given, and the control's own decimals decide. A
        // numeric showing two decimals is then compared to 0.005.
        if (tol < 0) tol = shown_half_unit(panel, control, got);
        // The factor 1 + 1e-9 lets a difference of exactly half a unit pass despite rounding.
        // Undefined and infinite numbers need their own conditions, because a difference with nan,
        // or between equal infinities, is nan and fails the comparison. An unexpected nan fails
        // for the same reason.
        if (!(std::fabs(got - want) <= tol * (1 + 1e-9) || (std::isnan(want) && std::isnan(got)) ||
              (std::isinf(want) && got == want)))
            mismatch(where(a, 2) + " = " + a[3].text + " +- " + fmt(tol), fmt(got));
    }

    void cmd_expect_text(const std::vector<Token>& a) {
        int panel = 0, control = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        std::string got;
        ui::get_value(panel, control, got);
        // When get_typed_text returns 1, got holds the typed text and is compared as it is.
        // Otherwise the text is rebuilt from the number with the field's precision and notation.
        if (kind == ui::Kind::Numeric && ui::get_typed_text(panel, control, got) != 1) {
            // The number as the field shows it: no number while dimmed.
            double v = 0;
            int precision = 3, notation = 0, dimmed = 0;
            ui::get_value(panel, control, v);
            ui::get_attr(panel, control, ui::Attr::Precision, precision);
            ui::get_attr(panel, control, ui::Attr::Scientific, notation);
            ui::get_attr(panel, control, ui::Attr::Dimmed, dimmed);
            got = dimmed ? std::string() : ui::format_number(v, precision, notation);
        }
        const std::string& want = a[3].text;
        if (got == want) return;
        // The whole text was tried just above; only a text box gets this second chance, line by
        // line.
        if (kind == ui::Kind::TextBox) {  // one line of a report box will do
            int n = 0;
            ui::num_text_lines(panel, control, n);
            for (int i = 0; i < n; ++i) {
                std::string line;
                ui::get_text_line(panel, control, i, line);
                if (line == want) return;
            }
            mismatch(where(a, 2) + " to hold the line \"" + want + "\"", "\"" + got + "\"");
            return;
        }
        mismatch(where(a, 2) + " \"" + want + "\"", "\"" + got + "\"");
    }

    void cmd_expect_cell(const std::vector<Token>& a) {
        int panel = 0, control = 0, row = 0, col = 0;
        ui::Kind kind;
        double want = 0, tol = -1, got = 0;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        if (kind != ui::Kind::Table) {
            fail("expect-cell on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        if (!cell_arg(a[3], a[4], panel, control, row, col) || !number_arg(a[5], want, "expect-cell")) return;
        if (a.size() > 6 && !number_arg(a[6], tol, "the tolerance")) return;
        ui::get_table_cell(panel, control, row, col, got);
        // Without a tolerance the cell's own precision decides, since cells of one table may
        // differ in their decimals. At 1 decimal the tolerance is 0.05.
        if (tol < 0) {
            int decimals = 3;
            ui::get_table_cell_precision(panel, control, row, col, decimals);
            tol = 0.5 * std::pow(10.0, -decimals);
        }
        // There is no separate rule for nan as in cmd_expect, so an undefined number in the cell
        // does not match. Such a cell can be checked by its text with expect-cell-text.
        if (!(std::fabs(got - want) <= tol * (1 + 1e-9)))
            mismatch("cell " + where(a, 4) + " = " + a[5].text + " +- " + fmt(tol), fmt(got));
    }

    void cmd_expect_cell_text(const std::vector<Token>& a) {
        int panel = 0, control = 0, row = 0, col = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        if (kind != ui::Kind::Table) {
            fail("expect-cell-text on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        if (!cell_arg(a[3], a[4], panel, control, row, col)) return;
        std::string got;
        ui::get_table_cell_text(panel, control, row, col, got);
        if (got != a[5].text) mismatch("cell " + where(a, 4) + " \"" + a[5].text + "\"", "\"" + got + "\"");
    }

    void cmd_expect_item(const std::vector<Token>& a) {
        int panel = 0, control = 0, index = 0, n = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        if (kind != ui::Kind::Ring && kind != ui::Kind::List) {
            fail("expect-item on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        ui::num_items(panel, control, n);
        if (!parse_int(a[3].text, index) || index < 0) {
            fail("an item index from 0, got \"" + a[3].text + "\"");
            return;
        }
        // An index past the end is a well-formed question about the program, whose list came out
        // shorter than the case expects, so it is reported as a mismatch together with the item
        // count.
        if (index >= n) {
            mismatch("item " + a[3].text + " of " + where(a, 2) + " \"" + a[4].text + "\"", std::to_string(n) + " items");
            return;
        }
        std::string got;
        ui::get_item_label(panel, control, index, got);
        if (got != a[4].text)
            mismatch("item " + a[3].text + " of " + where(a, 2) + " \"" + a[4].text + "\"", "\"" + got + "\"");
    }

    void cmd_expect_dimmed(const std::vector<Token>& a) {
        int panel = 0, control = 0, want = 0, got = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        if (!parse_int(a[3].text, want) || (want != 0 && want != 1)) {
            fail("0 or 1 for expect-dimmed, got \"" + a[3].text + "\"");
            return;
        }
        ui::get_attr(panel, control, ui::Attr::Dimmed, got);
        // Both sides are reduced to zero or not zero, so an attribute value other than 1 still
        // counts as dimmed.
        if ((got != 0) != (want != 0))
            mismatch(where(a, 2) + (want ? " dimmed" : " not dimmed"), got ? "dimmed" : "not dimmed");
    }

    // The colour a control's value is written in: black, blue, red, grey or 0xRRGGBB.
    void cmd_expect_color(const std::vector<Token>& a) {
        int panel = 0, control = 0, got = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        static const std::map<std::string, int> kNames = {
            {"black", 0x000000}, {"blue", 0x0000FF}, {"red", 0xFF0000}, {"grey", 0x808080}};
        int want = 0;
        auto named = kNames.find(a[3].text);
        if (named != kNames.end()) {
            want = named->second;
        } else {
            char* end = nullptr;
            // A text without the 0x prefix gives -1 and is refused by the range test before end is
            // looked at. With the prefix, end must have reached the end of the text. 0xFF0000
            // gives the same number as red.
            long v = a[3].text.rfind("0x", 0) == 0 ? std::strtol(a[3].text.c_str() + 2, &end, 16) : -1;
            if (v < 0 || v > 0xFFFFFF || !end || *end) {
                fail("black, blue, red, grey or 0xRRGGBB for expect-color, got \"" + a[3].text + "\"");
                return;
            }
            want = static_cast<int>(v);
        }
        ui::get_attr(panel, control, ui::Attr::TextColor, got);
        if (got != want) {
            char text[16];
            std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(got));
            mismatch(where(a, 2) + " in " + a[3].text, text);
        }
    }

    // Reads the curves of a graph for expect-point and print-plots, so both number them alike.
    bool live_plots(const std::vector<Token>& a, int& panel, int& control, std::vector<ui::Plot>& plots) {
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return false;
        if (kind != ui::Kind::Graph) {
            fail("a graph, got a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return false;
        }
        ui::get_plots(panel, control, plots);
        // The plot numbers that cases use follow the handles, independent of the order in which
        // get_plots delivers the curves.
        std::sort(plots.begin(), plots.end(), [](auto& x, auto& y) { return x.handle < y.handle; });
        return true;
    }

    // ---- one row of a table of refused inputs -----------------------------------------
    // What every live panel shows, control by control (the one typed into left out).
    struct ShownText {
        // Keyed by panel resource and control number, the same two numbers that cases and failure
        // texts use.
        std::map<std::pair<int, int>, std::string> text;
    };
    // Turns each control into one text, so refuse() can compare the state before and after with
    // plain string equality. Tolerance therefore comes only from the number of digits printed. The
    // control under test is skipped, because its value is meant to change.
    ShownText snapshot(int skip_panel, int skip_control) {
        ShownText s;
        for (int p : ui::panels()) {
            int res = ui::panel_resource(p);
            for (int c : ui::controls(p)) {
                if (p == skip_panel && c == skip_control) continue;
                ui::Kind k;
                ui::control_kind(p, c, k);
                std::string v;
                switch (k) {
                case ui::Kind::Numeric:
                case ui::Kind::Ring:
                case ui::Kind::List:
                case ui::Kind::Binary: {
                    // Six digits: a float written back from its double is no change.
                    double d = 0;
                    char b[32];
                    ui::get_value(p, c, d);
                    // A float 0.1 read back as the double 0.10000000149 prints as 0.1 on both
                    // sides.
                    std::snprintf(b, sizeof b, "%.6g", d);
                    v = b;
                    break;
                }
                case ui::Kind::String:
                case ui::Kind::TextMessage:
                    ui::get_value(p, c, v);
                    break;
                case ui::Kind::TextBox: {
                    int n = 0;
                    ui::num_text_lines(p, c, n);
                    for (int i = 0; i < n; ++i) {
                        std::string line;
                        ui::get_text_line(p, c, i, line);
                        v += line + " | ";
                    }
                    break;
                }
                case ui::Kind::Table: {
                    int rows = 0, cols = 0;
                    ui::get_table_size(p, c, rows, cols);
                    for (int r = 1; r <= rows; ++r)
                        for (int col = 1; col <= cols; ++col) {
                            double d = 0;
                            std::string t;
                            ui::get_table_cell(p, c, r, col, d);
                            ui::get_table_cell_text(p, c, r, col, t);
                            // What the cell shows goes first; its number is used only when it has
                            // no text.
                            v += (t.empty() ? fmt(d) : t) + " ";
                        }
                    break;
                }
                case ui::Kind::Graph: {
                    std::vector<ui::Plot> plots;
                    ui::get_plots(p, c, plots);
                    std::sort(plots.begin(), plots.end(), [](auto& x, auto& y) { return x.handle < y.handle; });
                    // A curve drawn again with the same points is no change.
                    for (auto& pl : plots) {
                        v += "plot:";
                        // Only the points enter the text. Handles and plot labels are left out, so
                        // redrawing does not count, while a change in the number or order of the
                        // curves does.
                        for (size_t i = 0; i < pl.x.size() && i < pl.y.size(); ++i) v += " " + fmt(pl.x[i]) + "," + fmt(pl.y[i]);
                        v += "; ";
                    }
                    break;
                }
                // Buttons, tabs, pictures and decorations hold no result. The continue goes to the
                // next control of the loop and leaves no entry.
                default:
                    continue;
                }
                s.text[{res, c}] = v;
            }
        }
        return s;
    }

    void cmd_refuse(const std::vector<Token>& a) { refuse(a, false); }
    void cmd_refuse_run(const std::vector<Token>& a) { refuse(a, true); }
    // Commits one unreasonable value and checks four things: exactly one "Unreasonable Input" box
    // with the given text, the field keeping the value, the other controls unchanged, and, for
    // refuse-run, silence until Run is clicked. Then it puts the old value back, so rows can
    // follow one another in any order.
    void refuse(const std::vector<Token>& a, bool with_run) {
        int panel = 0, control = 0;
        ui::Kind kind;
        double v = 0, old = 0;
        if (!control_arg(a[1], a[2], panel, control, kind) || !number_arg(a[3], v, a[0].text.c_str())) return;
        if (kind != ui::Kind::Numeric) {
            fail(a[0].text + " on a " + std::string(kind_name(kind)) + " (" + where(a, 2) + ")");
            return;
        }
        // Boxes left from earlier lines are reported and passed over first. Without this they
        // would be counted as answers to this row.
        for (; drv_.consumed < drv_.shown.size(); ++drv_.consumed)
            mismatch("no message box before the row", "\"" + drv_.shown[drv_.consumed].title + "\"");
        ui::get_value(panel, control, old);
        // Taken before the commit, since the commit alone may already change other controls.
        ShownText before = snapshot(panel, control);
        ui::user_commit_value(panel, control, v);
        // For refuse-run, a box that appears on the commit is a failure and is consumed here, so
        // the count below covers only what Run brings up. Plain refuse skips this block and counts
        // the boxes of the commit itself.
        if (with_run) {
            for (; drv_.consumed < drv_.shown.size(); ++drv_.consumed)
                mismatch("no message box on commit (the calculator refuses on Run)",
                         "\"" + drv_.shown[drv_.consumed].title + "\": \"" + drv_.shown[drv_.consumed].text + "\"");
            ui::user_click(main_panel, 6);
        }
        // Two boxes are as wrong as none: the user should be told once. The failure text lists all
        // that were shown.
        size_t n = drv_.shown.size() - drv_.consumed;
        if (n != 1) {
            std::string got = std::to_string(n) + " message boxes";
            for (size_t i = drv_.consumed; i < drv_.shown.size(); ++i)
                got += (i == drv_.consumed ? ": \"" : ", \"") + drv_.shown[i].title + "\": \"" + drv_.shown[i].text + "\"";
            mismatch("one message box \"Unreasonable Input\": \"" + a[4].text + "\"", got);
        } else {
            const auto& m = drv_.shown[drv_.consumed];
            if (m.title != "Unreasonable Input" || m.text != a[4].text)
                mismatch("message box \"Unreasonable Input\": \"" + a[4].text + "\"",
                         "\"" + m.title + "\": \"" + m.text + "\"");
        }
        // Everything is marked as seen, right or wrong, so one bad row does not spill over into
        // the next.
        drv_.consumed = drv_.shown.size();
        // The field keeps what was typed; a huge value may stop at the end of the field's range.
        double got = 0, lo = -1e300, hi = 1e300;
        ui::get_value(panel, control, got);
        ui::get_attr(panel, control, ui::Attr::MinValue, lo);
        ui::get_attr(panel, control, ui::Attr::MaxValue, hi);
        // Only values of 1e30 and more in size may be cut to the field's range: 1e40 in a field
        // that ends at 1e6 must read 1e6. A smaller value has to stay as typed even when it lies
        // outside the range.
        double kept = std::fabs(v) >= 1e30 ? std::clamp(v, lo, hi) : v;
        if (!(std::fabs(got - kept) <= 1e-6 * std::max(1.0, std::fabs(kept))))
            mismatch(where(a, 2) + " to keep " + a[3].text, fmt(got));
        // Nothing else changed: the results of the last computation stay (dimmed or not).
        // A control that now shows the typed value itself is a copy of the field (a derived
        // display such as the mirrored end of a barrier), not a result computed from it.
        ShownText after = snapshot(panel, control);
        // Printed with the same six digits as snapshot() uses, so the texts can be compared
        // directly. It starts from got, not v, so a value cut to the range is still recognised in
        // its copies.
        char typed[32];
        std::snprintf(typed, sizeof typed, "%.6g", got);
        std::vector<std::pair<int, int>> copies;
        for (auto& [key, was] : before.text) {
            auto it = after.text.find(key);
            // Only controls present both before and after are compared. A control that vanished is
            // passed over here, and one that is new does not appear in this loop.
            if (it == after.text.end() || it->second == was) continue;
            if (it->second == typed) {
                copies.push_back(key);
                continue;
            }
            // Texts are cut to 200 characters, as a table or a curve can fill many lines.
            mismatch(std::to_string(key.first) + " " + std::to_string(key.second) + " to stay \"" + was.substr(0, 200) + "\"",
                     "\"" + it->second.substr(0, 200) + "\"");
        }
        // The next row starts from the same inputs.
        ui::set_value(panel, control, old);
        // The copies are put back too, from the text kept before the commit, so the next row's
        // first snapshot does not start from this row's refused value.
        for (auto& [res, c] : copies) {
            int p = ui::testing::Driver::panel_of(res);
            double was = 0;
            parse_double(before.text[{res, c}], was);
            if (p > 0) ui::set_value(p, c, was);
        }
    }

    void cmd_expect_point(const std::vector<Token>& a) {
        int panel = 0, control = 0, k = 0;
        double x = 0, y = 0, tol = -1;
        std::vector<ui::Plot> plots;
        if (!live_plots(a, panel, control, plots)) return;
        if (!parse_int(a[3].text, k) || k < 1) {
            fail("a plot number from 1, got \"" + a[3].text + "\"");
            return;
        }
        if (!number_arg(a[4], x, "x") || !number_arg(a[5], y, "y")) return;
        if (a.size() > 6 && !number_arg(a[6], tol, "the tolerance")) return;
        // With no tolerance given, the digits written in the case set it: y = 86.98 is compared to
        // 0.005 and y = 87 to 0.5.
        if (tol < 0) tol = written_half_unit(a[5].text);
        if (k > static_cast<int>(plots.size())) {
            mismatch("plot " + a[3].text + " on graph " + where(a, 2), std::to_string(plots.size()) + " plots");
            return;
        }
        const ui::Plot& p = plots[k - 1];
        // A part in a million of x, but at least 1e-9 so that x = 0 can be found. At x = 1000 a
        // point may lie 0.001 away.
        double xtol = std::max(1e-6 * std::fabs(x), 1e-9);
        // -1 means that no point has been found yet; the loop tests it before using best as an
        // index. Among several points within the tolerance the nearest wins, and the first of
        // equally near ones. Points are not interpolated, so x has to be one that was plotted.
        int best = -1;
        for (size_t i = 0; i < p.x.size() && i < p.y.size(); ++i)
            if (std::fabs(p.x[i] - x) <= xtol && (best < 0 || std::fabs(p.x[i] - x) < std::fabs(p.x[best] - x)))
                best = static_cast<int>(i);
        if (best < 0) {
            mismatch("a point at x = " + a[4].text + " on plot " + a[3].text, "none of its " +
                                                                                 std::to_string(p.x.size()) + " points");
            return;
        }
        if (!(std::fabs(p.y[best] - y) <= tol * (1 + 1e-9)))
            mismatch("plot " + a[3].text + " at x = " + a[4].text + ": y = " + a[5].text + " +- " + fmt(tol),
                     fmt(p.y[best]));
    }

    void cmd_expect_message(const std::vector<Token>& a) {
        std::string want = "\"" + a[1].text + "\"" + (a.size() > 2 ? ": \"" + a[2].text + "\"" : "");
        if (drv_.consumed >= drv_.shown.size()) {
            mismatch("message box " + want, "none");
            return;
        }
        // Consumed even when it differs, so the next expectation looks at the next box. When none
        // is waiting, the cursor stays where it is.
        const auto& m = drv_.shown[drv_.consumed++];
        if (m.title != a[1].text || (a.size() > 2 && m.text != a[2].text))
            mismatch("message box " + want, "\"" + m.title + "\": \"" + m.text + "\"");
    }

    // The next message box, whose text begins with the given text (for texts that end in a
    // path of the run's own).
    void cmd_expect_message_start(const std::vector<Token>& a) {
        std::string want = "\"" + a[1].text + "\": \"" + a[2].text + "...\"";
        if (drv_.consumed >= drv_.shown.size()) {
            mismatch("message box " + want, "none");
            return;
        }
        const auto& m = drv_.shown[drv_.consumed++];
        // A box whose text is shorter than the given beginning compares unequal and fails as well.
        if (m.title != a[1].text || m.text.compare(0, a[2].text.size(), a[2].text) != 0)
            mismatch("message box " + want, "\"" + m.title + "\": \"" + m.text + "\"");
    }

    // Reports each waiting box and marks it as seen, so that run() does not report it again at the
    // end of the script.
    void cmd_expect_no_message(const std::vector<Token>&) {
        for (; drv_.consumed < drv_.shown.size(); ++drv_.consumed) {
            const auto& m = drv_.shown[drv_.consumed];
            mismatch("no message box", "\"" + m.title + "\": \"" + m.text + "\"");
        }
    }

    // The names of the programs started since the last expect-programs, in order, separated by
    // blanks; "" for none.
    void cmd_expect_programs(const std::vector<Token>& a) {
        std::string got;
        for (const std::string& name : started_) got += (got.empty() ? "" : " ") + name;
        // Cleared whether or not the names match, so the next expect-programs starts from an empty
        // list.
        started_.clear();
        std::istringstream words(a[1].text);
        std::string want;
        // The expected names are split and joined again, so extra blanks in the case make no
        // difference.
        for (std::string w; words >> w;) want += (want.empty() ? "" : " ") + w;
        if (got != want) mismatch("programs started \"" + want + "\"", "\"" + got + "\"");
    }

    void cmd_print(const std::vector<Token>& a) {
        int panel = 0, control = 0;
        ui::Kind kind;
        if (!control_arg(a[1], a[2], panel, control, kind)) return;
        std::string s;
        // Numerics are printed from their value with ten digits, not as the field rounds them.
        // Other kinds are read as text.
        if (kind == ui::Kind::Numeric) {
            double v = 0;
            ui::get_value(panel, control, v);
            s = fmt(v);
        } else {
            ui::get_value(panel, control, s);
        }
        out_.printed += a[1].text + " " + a[2].text + " = " + s + "\n";
    }

    void cmd_print_plots(const std::vector<Token>& a) {
        int panel = 0, control = 0;
        std::vector<ui::Plot> plots;
        if (!live_plots(a, panel, control, plots)) return;
        for (size_t k = 0; k < plots.size(); ++k) {
            out_.printed += a[1].text + " " + a[2].text + " plot " + std::to_string(k + 1) + "\n";
            for (size_t i = 0; i < plots[k].x.size() && i < plots[k].y.size(); ++i)
                out_.printed += fmt(plots[k].x[i]) + " " + fmt(plots[k].y[i]) + "\n";
        }
    }

    // ---- snapshots of every control -------------------------------------------------
    // What one control shows: a number (numerics, rings, switches), a text (strings, ring
    // labels, text boxes) and, for tables and graphs, their cells and plotted points.
    struct Shown {
        // num and tol serve the kinds with a single number, text the kinds that show words. For a
        // table, values begins with the row and column counts; for a graph, each curve's point
        // count comes before its x, y pairs.
        ui::Kind kind = ui::Kind::Numeric;
        double num = 0, tol = 0;
        std::string text;
        std::vector<double> values;
    };
    // Panels by resource and instance (the k-th live panel of that resource, in load order).
    using PanelKey = std::pair<int, int>;
    // Keyed without handles, so a panel that was closed and loaded again in between is still
    // matched with its earlier state.
    std::map<PanelKey, std::map<int, Shown>> snapshot_;
    // Tells a missing snapshot from one that is empty.
    bool have_snapshot_ = false;

    std::map<PanelKey, int> live_panels() {
        std::map<PanelKey, int> out;
        std::map<int, int> count;
        for (int h : ui::panels()) {
            int res = ui::panel_resource(h);
            // The counter numbers panels of one resource from 0: two live panels of resource 30
            // become {30, 0} and {30, 1}. Panels with a resource number of 0 or below are left
            // out.
            if (res > 0) out[{res, count[res]++}] = h;
        }
        return out;
    }

    // Fills s with what the control shows. It returns false for a control that cannot be read and
    // for kinds that hold nothing to compare, and the callers then leave the control out or report
    // it as gone.
    bool shown_value(int panel, int control, Shown& s) {
        if (ui::control_kind(panel, control, s.kind) < 0) return false;
        switch (s.kind) {
        case ui::Kind::Numeric:
        case ui::Kind::Binary:
        case ui::Kind::Ring:
        case ui::Kind::List:
            ui::get_value(panel, control, s.num);
            s.tol = shown_half_unit(panel, control, s.num);
            // The label is kept beside the value, so an item that was renamed but kept its value
            // still counts as a change.
            if (s.kind == ui::Kind::Ring || s.kind == ui::Kind::List) ui::get_value(panel, control, s.text);
            return true;
        case ui::Kind::String:
        case ui::Kind::TextMessage:
        case ui::Kind::TextBox:
            ui::get_value(panel, control, s.text);
            return true;
        case ui::Kind::Table: {
            int rows = 0, cols = 0;
            ui::get_table_size(panel, control, rows, cols);
            // The size comes first, so a table of 2 x 3 cells differs from one of 3 x 2 with the
            // same contents.
            s.values = {double(rows), double(cols)};
            for (int r = 1; r <= rows; ++r)
                for (int c = 1; c <= cols; ++c) {
                    double v = 0;
                    std::string t;
                    ui::get_table_cell(panel, control, r, c, v);
                    ui::get_table_cell_text(panel, control, r, c, t);
                    s.values.push_back(v);
                    s.text += t + "\t";
                }
            return true;
        }
        case ui::Kind::Graph: {
            std::vector<ui::Plot> plots;
            ui::get_plots(panel, control, plots);
            std::sort(plots.begin(), plots.end(), [](auto& x, auto& y) { return x.handle < y.handle; });
            for (auto& p : plots) {
                // With the count in front, a point that moved from one curve to the next shows up
                // as a difference.
                s.values.push_back(double(p.x.size()));
                for (size_t i = 0; i < p.x.size() && i < p.y.size(); ++i) {
                    s.values.push_back(p.x[i]);
                    s.values.push_back(p.y[i]);
                }
                s.text += p.text + "\t";
            }
            return true;
        }
        default:
            return false;
        }
    }

    void cmd_snapshot(const std::vector<Token>&) {
        // A new snapshot replaces the old one completely; there is one at a time.
        snapshot_.clear();
        for (auto& [key, h] : live_panels())
            for (int c : ui::controls(h)) {
                Shown s;
                if (shown_value(h, c, s)) snapshot_[key][c] = s;
            }
        have_snapshot_ = true;
    }

    // No control of a live panel shows an infinite number, and no input holds an undefined
    // one (a result without a number is an empty field, a table cell without one is empty
    // and a plot leaves a gap).
    void cmd_expect_finite(const std::vector<Token>&) {
        for (auto& [key, h] : live_panels())
            for (int c : ui::controls(h)) {
                Shown s;
                if (!shown_value(h, c, s)) continue;
                int input = 0;
                // Mode 1 marks an input, as in cmd_print_inputs. num stays 0 for controls that
                // show text, tables or graphs, so the test of num then passes and values decides.
                ui::get_attr(h, c, ui::Attr::CtrlMode, input);
                bool ok = !std::isinf(s.num) && !(input == 1 && std::isnan(s.num));
                for (double v : s.values) ok = ok && !std::isinf(v);
                if (!ok)
                    mismatch("finite numbers in " + std::to_string(key.first) + " " + std::to_string(c), describe(s));
            }
    }

    // Two undefined numbers are equal, and one against a number is not. The test a == b is needed
    // for equal infinities, whose difference is nan. Otherwise the larger of tol and a millionth
    // of the larger value applies: 1000 and 1000.0005 are the same even with tol 0.
    static bool same_number(double a, double b, double tol) {
        if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
        return a == b || std::fabs(a - b) <= std::max(tol, 1e-6 * std::max(std::fabs(a), std::fabs(b))) * (1 + 1e-9);
    }

    static std::string describe(const Shown& s) {
        switch (s.kind) {
        case ui::Kind::Numeric:
        case ui::Kind::Binary: return fmt(s.num);
        case ui::Kind::Ring:
        case ui::Kind::List: return fmt(s.num) + " \"" + s.text + "\"";
        // The first two values are the row and column counts, so a 2 x 3 table holds 8 values and
        // is described as 6 cells.
        case ui::Kind::Table: return "a table of " + std::to_string(s.values.size() - 2) + " cells";
        case ui::Kind::Graph: return std::to_string(s.values.size()) + " plotted numbers";
        default: return "\"" + s.text + "\"";
        }
    }

    // Every control of every panel in the snapshot shows what it showed then (numbers to
    // half a unit of their last decimal shown); arguments name controls to leave out as
    // resource-control pairs.
    void cmd_expect_snapshot(const std::vector<Token>& a) {
        if (!have_snapshot_) {
            fail("a snapshot to compare with (use snapshot first)");
            return;
        }
        // a.size() - 1 is the number of arguments; an odd one leaves a resource without its
        // control.
        if ((a.size() - 1) % 2 != 0) {
            fail("expect-snapshot takes resource-control pairs to leave out");
            return;
        }
        std::set<std::pair<int, int>> skip;
        for (size_t i = 1; i + 1 < a.size(); i += 2) {
            int r = 0, c = 0;
            // A * in place of the control leaves out the whole panel, stored as control -1. The
            // pairs name a resource and not an instance, so they apply to every live panel of that
            // resource.
            if (a[i + 1].text == "*" && parse_int(a[i].text, r)) {
                skip.insert({r, -1});
                continue;
            }
            if (!parse_int(a[i].text, r) || !parse_int(a[i + 1].text, c)) {
                fail("a resource and a control number, got \"" + a[i].text + " " + a[i + 1].text + "\"");
                return;
            }
            skip.insert({r, c});
        }
        auto live = live_panels();
        // Walks through the snapshot, not the live panels, so a panel or control that has appeared
        // since then is not a difference.
        for (auto& [key, controls] : snapshot_) {
            if (skip.count({key.first, -1})) continue;
            // A second panel of the same resource is named with "#2"; the first has no suffix.
            std::string name = "panel " + std::to_string(key.first) + (key.second ? "#" + std::to_string(key.second + 1) : "");
            auto it = live.find(key);
            if (it == live.end()) {
                mismatch(name + " loaded", "not loaded");
                continue;
            }
            for (auto& [c, was] : controls) {
                if (skip.count({key.first, c})) continue;
                Shown now;
                std::string where = std::to_string(key.first) + " " + std::to_string(c);
                if (!shown_value(it->second, c, now)) {
                    mismatch("control " + where, "none");
                    continue;
                }
                // Texts must be equal to the letter. The counts must agree before the loop below
                // may index was.values. The larger of the two tolerances is taken, because the
                // control's precision may have changed since the snapshot.
                bool same = now.text == was.text && now.values.size() == was.values.size() &&
                            same_number(now.num, was.num, std::max(now.tol, was.tol));
                // Points and cells are compared to a part in 1e5: a value read back from the
                // file's seven digits may move a result in its last single-precision digits.
                for (size_t i = 0; same && i < now.values.size(); ++i)
                    same = same_number(now.values[i], was.values[i],
                                       1e-5 * std::max(std::fabs(now.values[i]), std::fabs(was.values[i])));
                if (!same) mismatch(where + " as in the snapshot (" + describe(was) + ")", describe(now));
            }
        }
    }

    // Every input control of the live panels, one line each: resource, control, kind and
    // value, range or the values of its items, whether it still holds its resource default,
    // is dimmed or hidden, and its label (a help for writing full-state cases; the unit
    // converter is left out).
    void cmd_print_inputs(const std::vector<Token>&) {
        for (auto& [key, h] : live_panels()) {
            if (key.first == 20) continue;
            for (int c : ui::controls(h)) {
                ui::Kind k;
                ui::control_kind(h, c, k);
                if (k != ui::Kind::Numeric && k != ui::Kind::Binary && k != ui::Kind::Ring && k != ui::Kind::List &&
                    k != ui::Kind::String)
                    continue;
                int mode = 0, dimmed = 0, visible = 1;
                ui::get_attr(h, c, ui::Attr::CtrlMode, mode);
                ui::get_attr(h, c, ui::Attr::Dimmed, dimmed);
                ui::get_attr(h, c, ui::Attr::Visible, visible);
                if (mode != 1) continue;
                // Range, default and items are read from the control's own record, and a control
                // without a definition has no default to compare with and is left out.
                const ui::detail::Control* ctl = ui::detail::find_control(h, c);
                if (!ctl || !ctl->def) continue;
                bool text = k == ui::Kind::String;
                bool at_default = text ? ctl->str == ctl->def->def_str : ctl->num == ctl->def->def_num;
                std::string label, what = kind_name(k);
                ui::get_attr(h, c, ui::Attr::Label, label);
                if (k == ui::Kind::Numeric) {
                    what += " " + fmt(ctl->min) + " " + fmt(ctl->max) + " " + fmt(ctl->num);
                } else if (k == ui::Kind::Ring || k == ui::Kind::List) {
                    what += " " + fmt(ctl->num) + " [";
                    for (auto& it : ctl->items) what += fmt(it.value) + ",";
                    what += "]";
                }
                // A panel out of sight (or one whose parent is) is a page the user opens first.
                bool page_shown = true;
                // Climbs from the panel through its parents and stops at the first hidden one or
                // at the top.
                for (int q = h; q > 0 && page_shown; q = ui::panel_parent(q)) {
                    int shown = 1;
                    ui::get_panel_attr(q, ui::PanelAttr::Visible, shown);
                    page_shown = shown != 0;
                }
                if (k == ui::Kind::Binary) what += " " + fmt(ctl->num);
                if (text) what += " \"" + ctl->str + "\"";
                // A numeric from 0 to 100 that still holds its default 50 gives "12 5 | numeric 0
                // 100 50 | default | " and then its label.
                out_.printed += std::to_string(key.first) + " " + std::to_string(c) + " | " + what +
                                (at_default ? " | default" : "") + (dimmed ? " | dimmed" : "") +
                                (visible ? "" : " | hidden") + (page_shown ? "" : " | page closed") + " | " +
                                label + "\n";
            }
        }
    }
};

}  // namespace

// name only marks the failures; case_dir is where relative fixture paths are looked up.
Outcome run_text(const std::string& name, const std::string& text, const std::string& case_dir,
                 const std::string& dist_dir) {
    Runner r(name, case_dir, dist_dir);
    return r.run(text);
}

Outcome run_file(const std::string& path, const std::string& dist_dir) {
    std::ifstream f(path, std::ios::binary);
    if (!f) return Outcome{{path + ":0: the case file cannot be read"}, ""};
    std::ostringstream s;
    s << f.rdbuf();
    return run_text(path, s.str(), fs::path(path).parent_path().string(), dist_dir);
}

}  // namespace qex_case
