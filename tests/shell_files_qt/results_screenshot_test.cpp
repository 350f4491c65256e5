// The part-4 results graph drawn by the Qt view off screen: two overlapped curves, the
// cursor on one of them, saved as a picture in the build folder.
#include "app/shell/figures.h"
#include "app/shell/results.h"
#include "app/shell/shell.h"
#include "tests/common/qt_fixture.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QApplication>
#include <QImage>
#include <gtest/gtest.h>
#include <qcustomplot.h>

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

float g_offset = 0;
void model() {
    for (int k = 0; k < 27; ++k)
        res_third[k] = 15.0f + 1.6f * k + g_offset;
}
void rating() {
    cur_stc = 30 + g_offset;
    cur_oitc = 25 + g_offset;
}

class ResultsScreenshotTest : public QtFixture<> {
  protected:
    void SetUp() override {
        figures_reset();
        results_reset();
        make_program_dir("qex6_files_qt", false, false);
        tl_models.partition_iso_dave = &model;
        tl_models.stc_calculation = &rating;
    }
    void TearDown() override {
        QtFixture::TearDown();
        results_reset();
    }
};

} // namespace

TEST_F(ResultsScreenshotTest, TwoOverlappedCurvesWithTheCursorOnOne) {
    ASSERT_EQ(qex_start(dir.string()), 0);
    ui::hide_panel(info_panel);
    // Davy's model of the single panel, then a second, heavier panel in blue over it.
    quitpart(cur_part);
    cur_part = 4;
    cur_calculator = 1;
    cur_sub_method = 2;
    newpart(4);
    ui::user_commit_value(result_panel, 23, 1); // overlap
    ui::user_select_index(result_panel, 25, 2); // blue
    g_offset = 12;
    run_qex();
    ASSERT_EQ(figure_history.fig_count, 2);
    ui::user_commit_value(result_panel, 22, 1);            // cursor on
    ui::user_move_cursor(result_panel, 13, 1, 16.0, 41.0); // near 1 kHz of the red curve
    settle();

    float hz = 0, db = 0, stc = 0;
    ui::get_value(result_panel, 10, hz);
    ui::get_value(result_panel, 9, db);
    ui::get_value(result_panel, 18, stc);
    EXPECT_FLOAT_EQ(hz, 1000.0f);
    EXPECT_FLOAT_EQ(db, 15.0f + 1.6f * 16);
    EXPECT_FLOAT_EQ(stc, 30.0f); // the ratings of the figure under the cursor

    auto *graph = qobject_cast<QCustomPlot *>(view.control_widget(result_panel, 13));
    ASSERT_NE(graph, nullptr);
    QWidget *frame = view.panel_widget(result_panel);
    ASSERT_NE(frame, nullptr);
    QPixmap pm = frame->grab();
    std::string path = std::string(QEX_SHOT_DIR) + "/part4_results_two_curves.png";
    ASSERT_TRUE(pm.save(QString::fromStdString(path), "PNG")) << path;
    EXPECT_GT(fs::file_size(path), 5000u);
    // Both curve colours are on the picture.
    QImage img = graph->grab().toImage();
    bool red = false, blue = false;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            QColor c = img.pixelColor(x, y);
            red = red || (c.red() > 200 && c.green() < 60 && c.blue() < 60);
            blue = blue || (c.blue() > 200 && c.red() < 60 && c.green() < 60);
        }
    EXPECT_TRUE(red);
    EXPECT_TRUE(blue);
}
