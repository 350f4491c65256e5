#pragma once
// A Qt view drawing off screen, for tests of the program's windows: what every such fixture
// sets up, and the check on the way out that no panel-layer call failed along the way.

#include "app/shell/shell.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QEvent>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

template <class View = ui::qt::QtView> class QtFixture : public ::testing::Test {
  protected:
    View view;
    std::vector<std::string> errors;
    std::filesystem::path dir, old_cwd;

    // A message box or dialog that the test does not answer within `modal_grace_ms` would
    // wait for a user who is not there: the watch fails the test and closes the window, so
    // the test goes on instead of hanging until CTest kills it.
    int modal_grace_ms = 1000;
    QTimer modal_watch;
    QPointer<QWidget> modal_seen;
    QElapsedTimer modal_age;

    QtFixture() {
        modal_watch.setInterval(50);
        QObject::connect(&modal_watch, &QTimer::timeout, [this] { watch_modal(); });
        modal_watch.start();
    }
    void watch_modal() {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            modal_seen = nullptr;
            return;
        }
        if (w != modal_seen) {
            modal_seen = w;
            modal_age.start();
            return;
        }
        if (modal_age.elapsed() < modal_grace_ms) return;
        std::string what = w->windowTitle().toStdString();
        if (auto* box = qobject_cast<QMessageBox*>(w)) what += ": " + box->text().toStdString();
        ADD_FAILURE() << "a modal window that no step of the test answered: " << what;
        modal_seen = nullptr;
        if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
        else
            w->close();
    }

    // Runs queued work (menu actions, deferred deletes) and redraws from the model.
    void settle() {
        for (int i = 0; i < 3; ++i) {
            QApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            view.flush();
        }
    }
    void attach_view() {
        ui::set_view(&view);
        ui::set_error_hook([this](const std::string& e) { errors.push_back(e); });
    }
    // A program directory of the test's own, "<stem>_<pid>" in the temporary folder, with the
    // resource file and the material files, and the shell loaded from it. `every_picture`: the
    // pictures as well, never the settings a run of the program left there (pictures/part.ico),
    // so that every test starts from the first start. `programs`: the folders of the help
    // documents and the auxiliary programs, for calculators that start one when they open.
    void make_program_dir(const std::string& stem, bool every_picture, bool programs) {
        namespace fs = std::filesystem;
        old_cwd = fs::current_path();
        dir = fs::temp_directory_path() / (stem + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "pictures");
        fs::copy_file(fs::path(QEX_DIST_DIR) / "qex6.uir", dir / "qex6.uir");
        for (const auto& e : fs::directory_iterator(fs::path(QEX_DIST_DIR) / "pictures"))
            if (e.is_regular_file() && (every_picture ? e.path().filename() != "part.ico" : e.path().extension() == ".qex"))
                fs::copy_file(e.path(), dir / "pictures" / e.path().filename());
        if (programs) {
            fs::create_directories(dir / "help");
            fs::create_directory_symlink(fs::path(QEX_DIST_DIR) / "functions", dir / "functions");
        }
        shell_reset();
        attach_view();
        ASSERT_EQ(ui::load_resource_file((dir / "qex6.uir").string()), "");
        register_modules();
    }
    void TearDown() override {
        ui::reset_panels();
        settle();
        ui::set_error_hook(nullptr);
        ui::set_view(nullptr);
        if (!dir.empty()) {
            std::filesystem::current_path(old_cwd);
            std::filesystem::remove_all(dir);
        }
        std::string all;
        for (auto& e : errors) all += e + "\n";
        EXPECT_TRUE(errors.empty()) << all;
    }
};
