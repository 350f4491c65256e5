// Internals of the Qt view, shared by its source files.
#pragma once

#include "ui/model.h"
#include "ui/qt/qt_view.h"

#include <QColor>
#include <QLayout>
#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTimer>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

class QCPItemText;
class QCustomPlot;
class QFrame;
class QGridLayout;
class QLabel;
class QMenuBar;
class QPlainTextEdit;
class QScrollArea;
class QSocketNotifier;
class QWidget;
class QWheelEvent;

namespace ui::qt {

inline QString qs(const std::string& s) { return QString::fromStdString(s); }
inline bool is_transparent(int c) { return c < 0 || c > 0xFFFFFF; }
inline QColor qcolor(int rgb) { return QColor((rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255); }

// Dynamic properties that tie a widget to its panel and control.
constexpr const char* kPanelProp = "qex_panel";
constexpr const char* kControlProp = "qex_control";

// The layout of a panel's controls (a grid) that also keeps room for the panels placed on
// the panel: they lie over its controls at their own positions, within its scrolled area,
// so that they scroll with the rows beside them and the area reaches to their far edges.
class PanelLayout : public QLayout {
  public:
    explicit PanelLayout(QWidget* parent) : QLayout(parent) { setContentsMargins(0, 0, 0, 0); }
    ~PanelLayout() override;
    void set_inner(QLayout* inner);
    // The far corner of the panels placed on this one (0 x 0: none).
    void set_room(QSize room);

    void addItem(QLayoutItem*) override {}
    int count() const override { return inner_ ? 1 : 0; }
    QLayoutItem* itemAt(int i) const override { return i == 0 ? inner_ : nullptr; }
    QLayoutItem* takeAt(int i) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override { return inner_ && inner_->hasHeightForWidth(); }
    int heightForWidth(int w) const override;
    int minimumHeightForWidth(int w) const override;
    void setGeometry(const QRect& r) override;

  private:
    QLayout* inner_ = nullptr;
    QSize room_;
};

struct CtrlW {
    int id = 0;
    Kind kind = Kind::Numeric;
    QPointer<QWidget> cell;    // what is placed in the grid or at pixels
    QPointer<QLabel> label;    // caption above the value, if any
    QPointer<QWidget> w;       // the widget that shows the value
    QString shown;             // numeric: the text last written by the program
    std::string items_key;     // ring/list: labels last written
    std::string text_key;      // text box: text last written
    std::string style_key;     // style sheet last written
};

struct PanelW {
    int handle = 0, parent = 0;
    bool top_level = false;
    bool tab_strip = false;  // a child panel of tabs only
    DialogInfo dialog;       // a pop-up panel that behaves as a dialog
    unsigned shown_seq = 0;  // dialogs: when it was last displayed (the newest is on top)
    QPointer<QWidget> outer;    // window (top level) or frame (child)
    QPointer<QWidget> area;     // where child panels are placed
    QPointer<QWidget> content;  // holds the controls
    QPointer<QScrollArea> scroll;  // child panels: scrolls the controls
    QGridLayout* grid = nullptr;
    PanelLayout* layout = nullptr;
    // A child panel of a panel that scrolls lies within that panel's scrolled area (and
    // moves with its controls); one of a window lies in the window.
    bool in_content = false;
    QPointer<QLabel> caption;
    QPointer<QMenuBar> menubar;
    int menu_bar = 0;
    bool shown = false;
    unsigned display_count = 0;  // as last seen: a panel displayed again goes on top
    bool model_visible = false;
    bool geometry_applied = false;
    int top = 0, left = 0, height = 0, width = 0;  // last geometry applied
    std::map<int, CtrlW> ctrls;
};

class ViewImpl : public QObject {
  public:
    explicit ViewImpl(QtView* owner);
    ~ViewImpl() override;

    QtView* owner;
    std::map<int, PanelW> panels;
    std::set<int> dirty_panels, dirty_menus;
    std::set<std::pair<int, int>> dirty_ctrls;
    std::vector<int> raise_order;  // panels displayed since the last flush, in order
    unsigned shown_counter = 0;
    QTimer timer;
    int focus_panel = 0;
    int wait_depth = 0;
    bool applying = false;  // writing program values into widgets
    QPointer<QWidget> stdout_win;
    QPlainTextEdit* stdout_edit = nullptr;
    QSocketNotifier* signal_notifier = nullptr;  // set while termination signals are caught

    void termination_requested();

    void schedule();
    void flush();
    void build_panel(int handle);
    void drop_panel(int handle);
    void refresh_panel(PanelW& pw);
    void fit_tab_strip(PanelW& pw);
    QSize shown_size(int handle) const;
    // Where a child panel placed within its parent's scrolled area sits there.
    QPoint content_position(const PanelW& pw) const;
    // The room the panels placed on `parent` take in its scrolled area.
    void update_room(int parent);
    // Scrolls the parent of a panel just shown so that the panel's top is in view.
    void bring_into_view(int panel);
    void rebuild_menus(PanelW& pw);
    void refresh_control(PanelW& pw, CtrlW& cw);
    void window_closed(int panel);
    void window_resized(int panel);
    void window_activated(int panel);
    // Return and Escape inside a dialog panel; true when the key was used.
    bool dialog_key(QObject* obj, int key);
    bool eventFilter(QObject* obj, QEvent* ev) override;
    bool wheel_to_panel(QObject* obj, QWheelEvent* ev);

    // Controls (qt_controls.cpp).
    void build_controls(PanelW& pw, const detail::Panel& p);
    void tag(QWidget* w, int panel, int control);

    // Numeric entry finished by the user.
    void numeric_edited(int panel, int control);
};

// Graphs (qt_graph.cpp).
QCustomPlot* make_graph(ViewImpl* impl, int panel, int control);
void refresh_graph(QCustomPlot* plot, const detail::Control& c);
// Where a text item written on a graph lies in pixels.
QRectF text_rect(const QCPItemText* t);

// A label, message or report line as shown: units written one way everywhere.
QString shown_text(const QString& text);
QString shown_text(const std::string& text);

// The text a numeric control shows for a value.
QString format_number(double v, const detail::Control& c);

}  // namespace ui::qt
