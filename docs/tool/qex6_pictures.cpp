// Pictures of the real program for the manual: the shell and every calculator in the Qt view,
// drawn off screen, grabbed to PNG. Run by the build, so the pictures follow the panels.
//
//   qex6-pictures --dist DIR --script FILE --out DIR
//
// DIR is the program directory (qex6.uir, pictures/, functions/); the program runs in a fresh
// copy of it with first-start settings. The script has two kinds of block:
//
//   picture NAME        commands from the state the blocks before left; then NAME.png
//   calculator N        commands after calculator N is opened; then Run and calculator-N.png
//
// Every calculator of the catalogue gets its calculator-N.png, at its defaults where the
// script has no block for it. Commands (the resource and control numbers of the case files):
//
//   open N                        calculator N through its part's menu item and its tab
//   set R C VALUE                 type a number or text into a control; on a ring, list or
//                                 switch: the item with that value
//   pick R C INDEX                choose item INDEX (from 0) of a ring or list
//   click R C                     press a button or toggle a switch
//   cell R C ROW COL VALUE        type a value into a table cell (from 1)
//   run                           the Run button of the main window
//   menu ID                       an item of the main window's menu bar
//   save NAME                     File > Save As with the project name NAME
//   message TITLE                 a message box with this title will come and is no news
//   mark N R [C] [right|below]    a numbered mark on panel R (or its control C) in the next picture,
//                                 inside its top right-hand corner or just outside it; R "menu" is
//                                 the menu bar
//
// A command the program cannot carry out (a panel not loaded, a control that is not there)
// fails the run, so the script cannot silently drift from the panels.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>
#include <QFont>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Where the tool's own notes go: the standard error it was started with. The programs that
// calculators start write their prompts to the descriptors they inherit, which the tool
// points at /dev/null so that a build log shows only the notes.
FILE* notes = stderr;

// The Qt view, but message boxes and file dialogs answer at once: nobody is there to press OK.
class PictureView : public ui::qt::QtView {
  public:
    std::string where;       // what is being pictured, for the notes
    std::string save_path;   // the answer of the next file dialog
    std::vector<std::string> expected;  // titles of message boxes the script says will come
    void message(const std::string& title, const std::string& text) override {
        if (auto it = std::find(expected.begin(), expected.end(), title); it != expected.end()) {
            expected.erase(it);
            return;
        }
        std::fprintf(notes, "qex6-pictures: %s: message \"%s\": %s\n", where.c_str(), title.c_str(), text.c_str());
    }
    int confirm(const std::string&, const std::string&) override { return 1; }
    // The inputs a block typed are not kept when the next calculator opens.
    int ask_to_save(const std::string&, const std::string&) override { return ui::ANSWER_NO; }
    int select_file(const std::string&, const std::string&, const std::string&, const std::string& title, bool,
                    std::string& path) override {
        if (save_path.empty()) {
            std::fprintf(notes, "qex6-pictures: %s: file dialog \"%s\" cancelled\n", where.c_str(), title.c_str());
            return ui::FILE_NONE;
        }
        path = save_path;
        save_path.clear();
        return fs::exists(path) ? ui::FILE_EXISTING : ui::FILE_NEW;
    }
};

// Where a mark sits against what it marks.
enum class Place { Inside, Right, Below };

struct Mark {
    int number;
    QRect area;  // in the main window's co-ordinates
    Place place;
};

struct Block {
    std::string name;  // picture name; empty for a calculator block
    int calculator = 0;
    std::vector<std::pair<int, std::vector<std::string>>> lines;  // line number, words
};

class Pictures {
  public:
    Pictures(PictureView& view, fs::path program_dir, fs::path out, std::string script)
        : view_(view), dir_(std::move(program_dir)), out_(std::move(out)), script_(std::move(script)) {}

    bool ok() const { return ok_; }

    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            view_.flush();
        }
    }

    void run_block(const Block& b) {
        for (const auto& [line, words] : b.lines) {
            line_ = line;
            command(words);
        }
        settle();
    }

    void open(int n) {
        const CatalogueRow* row = catalogue_row(n);
        if (!row) return fail("no calculator " + std::to_string(n));
        const PartRow* part = part_row(row->part);
        ui::user_menu(menu_bar, part->menu_item);
        if (cur_calculator != n && row->tab_callback) ui::user_click(part_panel, row->tab);
        settle();
        if (cur_calculator != n) fail("calculator " + std::to_string(n) + " did not open");
    }

    void run() {
        ui::user_click(main_panel, 6);
        settle();
    }

    void shoot(const std::string& name) {
        settle();
        auto* win = qobject_cast<QMainWindow*>(view_.panel_widget(main_panel));
        if (!win) return fail("no main window");
        const QImage window = win->grab().toImage();
        // A plain title bar over the window's contents: the title names the part, the
        // calculator and the project, which the desktop's frame (not drawn off screen) shows.
        const int bar = 26;
        QImage img(window.width(), window.height() + bar, QImage::Format_RGB32);
        img.fill(QColor(214, 219, 226));
        {
            QPainter p(&img);
            p.drawImage(0, bar, window);
            p.setPen(QColor(150, 155, 165));
            p.drawLine(0, bar - 1, img.width(), bar - 1);
            QFont f("DejaVu Sans");
            f.setPixelSize(13);
            p.setFont(f);
            p.setPen(Qt::black);
            // The program runs in a temporary folder named after the process; the title shows
            // it as a program directory "qex6" in the home folder, the same at every build.
            QString title = win->windowTitle().trimmed();
            title.replace(QString::fromStdString(dir_.parent_path().string()), "~");
            p.drawText(QRect(0, 0, img.width(), bar), Qt::AlignCenter, title);
        }
        if (!marks_.empty()) {
            QPainter p(&img);
            p.translate(0, bar);
            p.setRenderHint(QPainter::Antialiasing);
            QFont f("DejaVu Sans");
            f.setBold(true);
            f.setPixelSize(15);
            p.setFont(f);
            for (const Mark& m : marks_) {
                const int r = 11;
                // inside the top right-hand corner, where a panel's title bar leaves room; or
                // just outside a small control, so that its text stays readable
                QPoint c(std::min(m.area.right() - r - 2, img.width() - r - 2), m.area.top() + r + 2);
                if (m.place == Place::Right) c = QPoint(m.area.right() + r + 4, m.area.center().y());
                if (m.place == Place::Below) c = QPoint(m.area.center().x(), m.area.bottom() + r + 2);
                p.setPen(QPen(Qt::white, 2));
                p.setBrush(QColor(200, 0, 0));
                p.drawEllipse(c, r, r);
                p.setPen(Qt::white);
                p.drawText(QRect(c.x() - r, c.y() - r, 2 * r, 2 * r), Qt::AlignCenter, QString::number(m.number));
            }
            marks_.clear();
        }
        const fs::path png = out_ / (name + ".png");
        const fs::path part = out_ / (name + ".png.part");
        if (!img.save(QString::fromStdString(part.string()), "PNG")) return fail("cannot write " + png.string());
        std::error_code ec;
        fs::rename(part, png, ec);
        if (ec) fail("cannot write " + png.string());
        made_.push_back(name);
    }

    const std::vector<std::string>& made() const { return made_; }

    bool parse(std::vector<Block>& blocks) {
        std::istringstream in(script_);
        std::string text;
        int line = 0;
        while (std::getline(in, text)) {
            ++line;
            line_ = line;
            if (auto hash = text.find('#'); hash != std::string::npos) text.erase(hash);
            std::vector<std::string> words;
            if (!split(text, words)) {
                fail("a string without its closing quote");
                continue;
            }
            if (words.empty()) continue;
            if (words[0] == "picture" || words[0] == "calculator") {
                if (words.size() != 2) {
                    fail(words[0] + " takes one argument");
                    continue;
                }
                Block b;
                if (words[0] == "picture") {
                    b.name = words[1];
                } else if (!to_int(words[1], b.calculator) || !catalogue_row(b.calculator)) {
                    fail("no calculator " + words[1]);
                    continue;
                }
                blocks.push_back(b);
            } else if (blocks.empty()) {
                fail("a command before the first picture or calculator line");
            } else {
                blocks.back().lines.push_back({line, words});
            }
        }
        return ok_;
    }

    void fail(const std::string& what) {
        std::fprintf(notes, "qex6-pictures: %s:%d: %s\n", script_name.c_str(), line_, what.c_str());
        ok_ = false;
    }

    std::string script_name;

  private:
    PictureView& view_;
    fs::path dir_, out_;
    std::string script_;
    bool ok_ = true;
    int line_ = 0;
    std::vector<Mark> marks_;
    std::vector<std::string> made_;

    static bool split(const std::string& s, std::vector<std::string>& out) {
        size_t i = 0;
        while (i < s.size()) {
            if (std::isspace(static_cast<unsigned char>(s[i]))) {
                ++i;
            } else if (s[i] == '"') {
                size_t end = s.find('"', i + 1);
                if (end == std::string::npos) return false;
                out.push_back(s.substr(i + 1, end - i - 1));
                i = end + 1;
            } else {
                size_t end = i;
                while (end < s.size() && !std::isspace(static_cast<unsigned char>(s[end]))) ++end;
                out.push_back(s.substr(i, end - i));
                i = end;
            }
        }
        return true;
    }
    static bool to_int(const std::string& s, int& v) {
        char* end = nullptr;
        long x = std::strtol(s.c_str(), &end, 10);
        if (s.empty() || *end) return false;
        v = static_cast<int>(x);
        return true;
    }
    static bool to_double(const std::string& s, double& v) {
        char* end = nullptr;
        v = std::strtod(s.c_str(), &end);
        return !s.empty() && !*end && std::isfinite(v);
    }
    // The newest live panel of a resource number.
    static int panel_of(int resource) {
        int found = 0;
        for (int h : ui::panels())
            if (ui::panel_resource(h) == resource) found = h;
        return found;
    }
    bool control(const std::vector<std::string>& w, int& panel, int& ctrl, ui::Kind& kind) {
        int res = 0;
        if (!to_int(w[1], res) || !(panel = panel_of(res))) {
            fail("panel " + w[1] + " is not loaded");
            return false;
        }
        if (!to_int(w[2], ctrl) || !ui::control_exists(panel, ctrl)) {
            fail("panel " + w[1] + " has no control " + w[2]);
            return false;
        }
        ui::control_kind(panel, ctrl, kind);
        return true;
    }

    void command(const std::vector<std::string>& w) {
        static const std::map<std::string, size_t> args = {
            {"open", 1}, {"set", 3}, {"pick", 3}, {"click", 2}, {"cell", 5},
            {"run", 0},  {"menu", 1}, {"save", 1}, {"mark", 2}, {"message", 1},
        };
        auto it = args.find(w[0]);
        if (it == args.end()) return fail("unknown command \"" + w[0] + "\"");
        const size_t n = w.size() - 1;
        if (n != it->second && !(w[0] == "mark" && n >= 2 && n <= 4))
            return fail(w[0] + " takes " + std::to_string(it->second) + " arguments");
        int panel = 0, ctrl = 0, v = 0;
        ui::Kind kind;
        double x = 0;
        if (w[0] == "open") {
            if (!to_int(w[1], v)) return fail("a calculator number, got " + w[1]);
            open(v);
        } else if (w[0] == "run") {
            run();
        } else if (w[0] == "menu") {
            if (!to_int(w[1], v) || !ui::menu_item_exists(menu_bar, v)) return fail("no menu item " + w[1]);
            ui::user_menu(menu_bar, v);
        } else if (w[0] == "save") {
            view_.save_path = (dir_ / "projects" / w[1]).string();
            ui::user_menu(menu_bar, 55);  // File > Save As...
        } else if (w[0] == "set") {
            if (!control(w, panel, ctrl, kind)) return;
            if (kind == ui::Kind::String || kind == ui::Kind::TextBox) {
                ui::user_commit_text(panel, ctrl, w[3]);
            } else if (!to_double(w[3], x)) {
                fail("a number, got " + w[3]);
            } else if (kind == ui::Kind::Ring || kind == ui::Kind::List) {
                int items = 0;
                ui::num_items(panel, ctrl, items);
                for (int i = 0; i < items; ++i) {
                    double iv = 0;
                    ui::get_item_value(panel, ctrl, i, iv);
                    if (std::fabs(iv - x) < 1e-9 * std::max(1.0, std::fabs(x))) {
                        ui::user_select_index(panel, ctrl, i);
                        return;
                    }
                }
                fail("no item of value " + w[3]);
            } else {
                ui::user_commit_value(panel, ctrl, x);
            }
        } else if (w[0] == "pick") {
            if (!control(w, panel, ctrl, kind)) return;
            int items = 0;
            ui::num_items(panel, ctrl, items);
            if (!to_int(w[3], v) || v < 0 || v >= items) return fail("no item " + w[3]);
            ui::user_select_index(panel, ctrl, v);
        } else if (w[0] == "click") {
            if (!control(w, panel, ctrl, kind)) return;
            if (kind == ui::Kind::Binary) {
                int on = 0;
                ui::get_value(panel, ctrl, on);
                ui::user_commit_value(panel, ctrl, on == 1 ? 0 : 1);
            } else {
                ui::user_click(panel, ctrl);
            }
        } else if (w[0] == "cell") {
            if (!control(w, panel, ctrl, kind)) return;
            int row = 0, col = 0;
            if (!to_int(w[3], row) || !to_int(w[4], col) || !to_double(w[5], x)) return fail("a cell and a value");
            ui::user_commit_cell(panel, ctrl, row, col, x);
        } else if (w[0] == "mark") {
            mark(w);
        } else if (w[0] == "message") {
            view_.expected.push_back(w[1]);
        }
        settle();
    }

    void mark(const std::vector<std::string>& w) {
        int number = 0;
        if (!to_int(w[1], number)) return fail("a mark number, got " + w[1]);
        auto* win = qobject_cast<QMainWindow*>(view_.panel_widget(main_panel));
        if (!win) return fail("no main window");
        settle();
        std::vector<std::string> args = w;
        Place place = Place::Inside;
        if (args.back() == "right" || args.back() == "below") {
            place = args.back() == "right" ? Place::Right : Place::Below;
            args.pop_back();
        }
        if (args.size() < 3) return fail("mark takes a number, a panel and perhaps a control");
        QWidget* target = nullptr;
        if (args[2] == "menu") {
            target = win->menuBar();
        } else {
            int res = 0, panel = 0, ctrl = 0;
            if (!to_int(args[2], res) || !(panel = panel_of(res))) return fail("panel " + args[2] + " is not loaded");
            if (args.size() > 3) {
                if (!to_int(args[3], ctrl) || !ui::control_exists(panel, ctrl))
                    return fail("panel " + args[2] + " has no control " + args[3]);
                target = view_.control_widget(panel, ctrl);
            } else {
                target = view_.panel_widget(panel);
            }
        }
        if (!target || !target->isVisible()) return fail("mark " + w[1] + ": nothing visible to mark");
        marks_.push_back({number, QRect(target->mapTo(win, QPoint(0, 0)), target->size()), place});
    }
};

std::string slurp(const fs::path& p, bool& ok) {
    std::ifstream f(p, std::ios::binary);
    ok = bool(f);
    std::ostringstream s;
    s << f.rdbuf();
    return s.str();
}

int usage() {
    std::fprintf(stderr, "usage: qex6-pictures --dist DIR --script FILE --out DIR\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    fs::path dist, script, out;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--dist" && i + 1 < argc)
            dist = argv[++i];
        else if (a == "--script" && i + 1 < argc)
            script = argv[++i];
        else if (a == "--out" && i + 1 < argc)
            out = argv[++i];
        else
            return usage();
    }
    if (dist.empty() || script.empty() || out.empty()) return usage();
    bool read = false;
    const std::string text = slurp(script, read);
    if (!read) {
        std::fprintf(stderr, "qex6-pictures: cannot read %s\n", script.c_str());
        return 1;
    }
    dist = fs::absolute(dist);
    out = fs::absolute(out);

    // A fresh program directory with first-start settings, as a new user has it.
    std::error_code ec;
    const fs::path top = fs::temp_directory_path() / ("qex6_pictures_" + std::to_string(::getpid()));
    const fs::path dir = top / "qex6";
    fs::remove_all(top, ec);
    fs::create_directories(dir / "projects");
    fs::create_directories(out);
    fs::copy_file(dist / "qex6.uir", dir / "qex6.uir", ec);
    if (ec) {
        std::fprintf(stderr, "qex6-pictures: no qex6.uir in %s\n", dist.c_str());
        return 1;
    }
    if (fs::is_directory(dist / "pictures")) fs::copy(dist / "pictures", dir / "pictures", fs::copy_options::recursive, ec);
    fs::remove(dir / "pictures" / "part.ico", ec);
    if (fs::is_directory(dist / "functions")) fs::create_directory_symlink(dist / "functions", dir / "functions", ec);

    if (int keep = ::dup(STDERR_FILENO); keep >= 0) {
        if (FILE* f = ::fdopen(keep, "w")) notes = f;
        int null = ::open("/dev/null", O_WRONLY);
        if (null >= 0) {
            ::dup2(null, STDOUT_FILENO);
            ::dup2(null, STDERR_FILENO);
            ::close(null);
        }
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName("qex6");
    ui::qt::apply_style();
    int rc = 0;
    {
        PictureView view;
        view.where = "start";
        ui::set_view(&view);
        bool layer_ok = true;
        ui::set_error_hook([&](const std::string& e) {
            std::fprintf(notes, "qex6-pictures: %s: %s\n", view.where.c_str(), e.c_str());
            layer_ok = false;
        });
        shell_reset();
        std::string err = ui::load_resource_file((dir / "qex6.uir").string());
        if (!err.empty()) {
            std::fprintf(notes, "qex6-pictures: %s\n", err.c_str());
            return 1;
        }
        register_modules();
        Pictures pics(view, dir, out, text);
        pics.script_name = script.filename().string();
        std::vector<Block> blocks;
        if (qex_start(dir.string()) != 0) {
            std::fprintf(notes, "qex6-pictures: the program did not start\n");
            rc = 1;
        } else if (pics.parse(blocks)) {
            ui::hide_panel(info_panel);  // the first-start advice, read and closed
            pics.settle();
            // The free pictures first, from the first start on.
            for (const Block& b : blocks) {
                if (b.name.empty()) continue;
                view.where = b.name;
                pics.run_block(b);
                pics.shoot(b.name);
            }
            for (const CatalogueRow& row : catalogue()) {
                view.where = "calculator " + std::to_string(row.calculator);
                pics.open(row.calculator);
                for (const Block& b : blocks)
                    if (b.calculator == row.calculator) pics.run_block(b);
                pics.run();
                pics.shoot("calculator-" + std::to_string(row.calculator));
            }
        }
        if (!pics.ok() || !layer_ok) rc = 1;
        if (rc == 0) std::fprintf(notes, "qex6-pictures: %zu pictures in %s\n", pics.made().size(), out.c_str());
        ui::reset_panels();
        ui::set_error_hook(nullptr);
        ui::set_view(nullptr);
    }
    fs::current_path(fs::temp_directory_path(), ec);
    fs::remove_all(top, ec);
    return rc;
}
