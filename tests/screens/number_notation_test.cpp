// Every calculator drawn by the Qt view after a Run of its defaults: a number that fixed
// point can show in a few characters is not shown in exponent notation ("1.0024e+00 Pa",
// "0.0000e+00", "Cb: 2.0e+02 m/s"), in a field, a table cell or a line of a report.
#include "app/shell/catalogue.h"
#include "app/shell/shell.h"
#include "tests/common/qt_fixture.h"
#include "ui/qt/qt_view.h"
#include "ui/ui.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QTableWidget>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

class QuietView : public ui::qt::QtView {
  public:
    void message(const std::string&, const std::string&) override {}
    int confirm(const std::string&, const std::string&) override { return 0; }
    int select_file(const std::string&, const std::string&, const std::string&, const std::string&, bool,
                    std::string&) override {
        return ui::FILE_NONE;
    }
};

class NumberNotation : public QtFixture<QuietView> {
  protected:
    void SetUp() override {
        make_program_dir("qex6_notation", true, true);
        ASSERT_EQ(qex_start(dir.string()), 0);
        ui::hide_panel(info_panel);
        settle();
    }
};

// The numbers in exponent notation within `text` that fixed point shows as well: from
// 0.001 to below 100 000, and zero.
std::vector<std::string> needless_exponents(const QString& text) {
    static const QRegularExpression number("[-+]?[0-9]+(\\.[0-9]+)?[eE][-+][0-9]+");
    std::vector<std::string> out;
    for (auto it = number.globalMatch(text); it.hasNext();) {
        QRegularExpressionMatch m = it.next();
        double v = std::fabs(m.captured(0).toDouble());
        if (v == 0 || (v >= 1e-3 && v < 1e5)) out.push_back(m.captured(0).toStdString());
    }
    return out;
}

TEST_F(NumberNotation, NoExponentWhereFixedPointFits) {
    std::vector<std::string> faults;
    for (const CatalogueRow& row : catalogue()) {
        const PartRow* part = part_row(row.part);
        ui::user_menu(menu_bar, part->menu_item);
        if (cur_calculator != row.calculator && row.tab_callback) ui::user_click(part_panel, row.tab);
        settle();
        ui::user_click(main_panel, 6);  // Run
        settle();
        for (int panel : ui::panels()) {
            QWidget* frame = view.panel_widget(panel);
            if (!frame || !frame->isVisible() || panel == main_panel) continue;
            for (int control : ui::controls(panel)) {
                QWidget* w = view.control_widget(panel, control);
                if (!w || !w->isVisible()) continue;
                QStringList texts;
                if (auto* le = qobject_cast<QLineEdit*>(w)) texts << le->text();
                else if (auto* te = qobject_cast<QPlainTextEdit*>(w)) texts = te->toPlainText().split('\n');
                else if (auto* tw = qobject_cast<QTableWidget*>(w))
                    for (int r = 0; r < tw->rowCount(); ++r)
                        for (int k = 0; k < tw->columnCount(); ++k)
                            if (QTableWidgetItem* it = tw->item(r, k)) texts << it->text();
                for (const QString& t : texts)
                    for (const std::string& n : needless_exponents(t))
                        faults.push_back("calculator " + std::to_string(row.calculator) + ", panel " +
                                         std::to_string(ui::panel_resource(panel)) + " control " +
                                         std::to_string(control) + ": \"" + n + "\" in \"" + t.toStdString() + "\"");
            }
        }
    }
    std::string text;
    for (const std::string& f : faults) text += f + "\n";
    EXPECT_TRUE(faults.empty()) << text;
}

}  // namespace
