#include "ui/qt/qt_internal.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHeaderView>
#include <QTreeView>
#include <QKeyEvent>
#include <QKeySequence>
#include <QFileInfo>
#include <QFontMetrics>
#include <QFontDatabase>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPrinter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QProxyStyle>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QVBoxLayout>
#include <QComboBox>
#include <QAbstractScrollArea>
#include <QWheelEvent>

#include <QSocketNotifier>

#include <fcntl.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <iostream>

namespace ui::qt {

using detail::find_panel;

namespace {

// The window of a top-level panel: closing and resizing go to the model.
class PanelWindow : public QMainWindow {
  public:
    PanelWindow(ViewImpl* impl, int panel) : impl_(impl), panel_(panel) {}

  protected:
    void closeEvent(QCloseEvent* e) override {
        e->ignore();
        QMetaObject::invokeMethod(
            impl_, [impl = impl_, p = panel_] { impl->window_closed(p); }, Qt::QueuedConnection);
    }
    void resizeEvent(QResizeEvent* e) override {
        QMainWindow::resizeEvent(e);
        impl_->window_resized(panel_);
    }
    void changeEvent(QEvent* e) override {
        QMainWindow::changeEvent(e);
        if (e->type() == QEvent::ActivationChange && isActiveWindow()) impl_->window_activated(panel_);
    }

  private:
    ViewImpl* impl_;
    int panel_;
};

QString menu_text(const std::string& s) { return qs(s).replace("&", "&&"); }

// "*.qex" or "*.txt;*.csv" into a dialog filter.
QString dialog_filter(const std::string& filter) {
    QString f = qs(filter).trimmed();
    if (f.isEmpty()) return QString();
    QString patterns = f;
    patterns.replace(';', ' ');
    QString all = QStringLiteral("All files (*)");
    if (patterns == "*.*" || patterns == "*") return all;
    return QStringLiteral("Files (%1);;%2").arg(patterns, all);
}

}  // namespace

ViewImpl::ViewImpl(QtView* o) : owner(o) {
    timer.setSingleShot(true);
    timer.setInterval(0);
    connect(&timer, &QTimer::timeout, this, [this] { flush(); });
    qApp->installEventFilter(this);
}

namespace {
// A signal handler may only write a byte; the event loop reads it and acts.
int g_signal_pipe[2] = {-1, -1};
constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
struct sigaction g_old_actions[3];

void on_termination_signal(int) {
    int saved = errno;
    char c = 1;
    if (g_signal_pipe[1] >= 0) {
        ssize_t r = ::write(g_signal_pipe[1], &c, 1);
        (void)r;
    }
    errno = saved;
}
}  // namespace

void ViewImpl::termination_requested() {
    char buf[16];
    while (::read(g_signal_pipe[0], buf, sizeof buf) > 0) {
    }
    // The main window is the first top-level panel; its close box ends the program. Data 1
    // tells it that the session ends: no question can be answered any more.
    for (int h : ui::panels()) {
        if (ui::panel_parent(h) != 0) continue;
        if (!ui::panel_callback_name(h).empty()) {
            ui::user_panel_event(h, EVENT_CLOSE, 1);
            return;
        }
        break;
    }
    QCoreApplication::exit(0);
}

void QtView::close_on_termination_signals() {
    if (d_->signal_notifier || g_signal_pipe[0] >= 0) return;
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_signal_pipe) != 0) return;
    d_->signal_notifier = new QSocketNotifier(g_signal_pipe[0], QSocketNotifier::Read);
    QObject::connect(d_->signal_notifier, &QSocketNotifier::activated, d_.get(), [impl = d_.get()] { impl->termination_requested(); });
    struct sigaction sa {};
    sa.sa_handler = &on_termination_signal;
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &sa, &g_old_actions[i]);
}

ViewImpl::~ViewImpl() {
    if (signal_notifier) {
        delete signal_notifier;
        for (int i = 0; i < 3; ++i) sigaction(kSignals[i], &g_old_actions[i], nullptr);
        ::close(g_signal_pipe[0]);
        ::close(g_signal_pipe[1]);
        g_signal_pipe[0] = g_signal_pipe[1] = -1;
    }
    if (qApp) qApp->removeEventFilter(this);
    for (auto& [h, pw] : panels)
        if (pw.top_level && pw.outer) delete pw.outer.data();
    panels.clear();
    delete stdout_win.data();
}

void ViewImpl::schedule() {
    if (!timer.isActive()) timer.start();
}

// ---- panels ------------------------------------------------------------------------
void ViewImpl::build_panel(int handle) {
    const detail::Panel* p = find_panel(handle);
    if (!p) return;
    PanelW pw;
    pw.handle = handle;
    pw.parent = p->parent;
    pw.top_level = p->parent == 0 || !panels.count(p->parent);
    pw.dialog = ui::panel_dialog(handle);
    pw.menu_bar = p->menu_bar;
    if (pw.top_level) {
        auto* win = new PanelWindow(this, handle);
        win->setAttribute(Qt::WA_DeleteOnClose, false);
        auto* area = new QWidget;
        win->setCentralWidget(area);
        auto* content = new QWidget(area);
        auto* lay = new QVBoxLayout(area);
        lay->setContentsMargins(0, 0, 0, 0);
        lay->addWidget(content);
        area->installEventFilter(this);
        if (p->menu_bar) {
            pw.menubar = new QMenuBar(win);
            win->setMenuBar(pw.menubar);
        }
        pw.outer = win;
        pw.area = area;
        pw.content = content;
    } else {
        bool tab_strip = !p->controls.empty();
        for (auto& [id, c] : p->controls) tab_strip = tab_strip && c.def->kind == Kind::Tab;
        pw.tab_strip = tab_strip;
        PanelW& parent = panels[p->parent];
        // On a panel that scrolls, within its scrolled area: the panel moves with the rows
        // of controls beside it.
        pw.in_content = !parent.top_level && parent.content;
        auto* frame = new QFrame(pw.in_content ? parent.content.data() : parent.area.data());
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Raised);
        frame->setAutoFillBackground(true);
        auto* lay = new QVBoxLayout(frame);
        lay->setContentsMargins(1, 1, 1, 1);
        lay->setSpacing(0);
        auto* caption = new QLabel(frame);
        QFont f = caption->font();
        f.setBold(true);
        f.setPointSizeF(f.pointSizeF() * 0.9);
        caption->setFont(f);
        caption->setContentsMargins(6, 2, 6, 2);
        caption->setAutoFillBackground(true);
        QPalette cp = caption->palette();
        cp.setColor(QPalette::Window, cp.color(QPalette::Window).darker(112));
        caption->setPalette(cp);
        lay->addWidget(caption);
        auto* scroll = new QScrollArea(frame);
        scroll->setFrameShape(QFrame::NoFrame);
        if (tab_strip) {
            // A strip of tabs is its own caption; when the tabs do not fit side by side it
            // scrolls sideways, so that every tab stays within reach.
            caption->hide();
            scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
            scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        }
        scroll->setWidgetResizable(true);
        auto* content = new QWidget;
        scroll->setWidget(content);
        lay->addWidget(scroll, 1);
        frame->setProperty("qex_panel_frame", handle);
        frame->hide();
        pw.outer = frame;
        pw.area = frame;
        pw.content = content;
        pw.caption = caption;
        pw.scroll = scroll;
    }
    pw.outer->setProperty("qex_panel_frame", handle);
    panels[handle] = std::move(pw);
    PanelW& ref = panels[handle];
    build_controls(ref, *p);
    if (ref.menubar) rebuild_menus(ref);
    dirty_panels.insert(handle);
    for (auto& [id, cw] : ref.ctrls) dirty_ctrls.insert({handle, id});
    schedule();
}

void ViewImpl::drop_panel(int handle) {
    auto it = panels.find(handle);
    if (it == panels.end()) return;
    if (focus_panel == handle) focus_panel = 0;
    QWidget* outer = it->second.outer;
    const bool in_content = it->second.in_content;
    const int parent = it->second.parent;
    panels.erase(it);
    if (outer) {
        outer->hide();
        outer->setParent(nullptr);
        outer->deleteLater();
    }
    if (in_content) update_room(parent);
}

void ViewImpl::refresh_panel(PanelW& pw) {
    const detail::Panel* p = find_panel(pw.handle);
    if (!p || !pw.outer) return;
    QString title = shown_text(p->title);
    bool moved = !pw.geometry_applied || pw.top != p->top || pw.left != p->left || pw.height != p->height ||
                 pw.width != p->width;
    pw.top = p->top;
    pw.left = p->left;
    pw.height = p->height;
    pw.width = p->width;
    pw.geometry_applied = true;
    if (pw.top_level) {
        pw.outer->setWindowTitle(title);
        if (moved) {
            int mbh = pw.menubar ? pw.menubar->sizeHint().height() : 0;
            pw.outer->move(p->left, p->top);
            pw.outer->resize(std::max(1, p->width), std::max(1, p->height) + mbh);
        }
    } else {
        if (pw.caption) {
            pw.caption->setText(title);
            pw.caption->setVisible(!title.trimmed().isEmpty() && !pw.tab_strip);
        }
        // A panel reaching out of its parent is cut to the parent's edge and scrolls,
        // so that none of its controls is out of reach; the edge is the one the parent
        // shows, itself cut to its own parent's (a panel on a calculator panel that is
        // taller than the window ends at the window's edge).
        QSize room = shown_size(pw.handle);
        QPoint at = pw.in_content ? content_position(pw) : QPoint(p->left, p->top);
        if (moved || (!pw.tab_strip && (room != pw.outer->size() || at != pw.outer->pos()))) {
            pw.outer->setGeometry(at.x(), at.y(), room.width(), room.height());
            // The panels placed on this one have a new edge to keep to.
            for (int h : ui::panels()) {
                const detail::Panel* child = find_panel(h);
                if (child && child->parent == pw.handle && h != pw.handle) dirty_panels.insert(h);
            }
        }
        if (pw.tab_strip) fit_tab_strip(pw);
    }
    if (p->visible && !pw.shown) {
        pw.outer->show();
    } else if (!p->visible && pw.shown) {
        pw.outer->hide();
    }
    pw.shown = p->visible;
    if (pw.in_content) update_room(pw.parent);
}

// The origin of the parent's scrolled area lies below its caption: a panel placed at (top,
// left) of its parent sits that much higher in the area, so that it shows where it did
// before the parent was scrolled.
QPoint ViewImpl::content_position(const PanelW& pw) const {
    const detail::Panel* p = find_panel(pw.handle);
    auto it = panels.find(pw.parent);
    if (!p || it == panels.end()) return QPoint(0, 0);
    const PanelW& parent = it->second;
    int above = 1;  // the frame's layout margin
    if (parent.caption && !parent.caption->isHidden()) above += parent.caption->sizeHint().height();
    return QPoint(std::max(0, p->left - 1), std::max(0, p->top - above));
}

void ViewImpl::update_room(int parent) {
    auto it = panels.find(parent);
    if (it == panels.end() || !it->second.layout) return;
    QSize room(0, 0);
    for (auto& [h, pw] : panels) {
        if (pw.parent != parent || !pw.in_content || !pw.outer || !pw.shown) continue;
        QRect r = pw.outer->geometry();
        room = room.expandedTo(QSize(r.right() + 1, r.bottom() + 1));
    }
    it->second.layout->set_room(room);
}

void ViewImpl::bring_into_view(int panel) {
    auto it = panels.find(panel);
    if (it == panels.end() || !it->second.in_content || !it->second.outer) return;
    auto pit = panels.find(it->second.parent);
    if (pit == panels.end() || !pit->second.scroll) return;
    // Once the parent's area has taken the panel's room into account.
    QPointer<QScrollArea> scroll = pit->second.scroll;
    QPointer<QWidget> frame = it->second.outer;
    QTimer::singleShot(0, this, [scroll, frame] {
        if (!scroll || !frame || !frame->isVisible()) return;
        QScrollBar* bar = scroll->verticalScrollBar();
        int top = frame->y(), shown = scroll->viewport()->height();
        if (top < bar->value() || top > bar->value() + shown - 40) bar->setValue(std::max(0, top - 4));
    });
}

// The size a child panel is shown at: its own, cut where it would reach out of what its
// parent shows (no smaller than 60 pixels each way).
QSize ViewImpl::shown_size(int handle) const {
    const detail::Panel* p = find_panel(handle);
    if (!p) return QSize(1, 1);
    int width = std::max(1, p->width), height = std::max(1, p->height);
    const detail::Panel* parent = find_panel(p->parent);
    if (!parent) return QSize(width, height);
    QSize room(parent->width, parent->height);
    auto it = panels.find(p->parent);
    if (it != panels.end() && !it->second.top_level) room = shown_size(p->parent);
    auto self = panels.find(handle);
    if (self != panels.end() && self->second.in_content) {
        // Within the parent's scrolled area: as tall as it is (the area grows to hold it),
        // as wide as the area is, beside the parent's scroll bar.
        int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        int across = room.width() - 4 - bar - content_position(self->second).x();
        if (width > across) width = std::max(60, across);
        return QSize(width, height);
    }
    if (p->left >= 0 && p->left + width > room.width()) width = std::max(60, room.width() - p->left);
    if (p->top >= 0 && p->top + height > room.height()) height = std::max(60, room.height() - p->top);
    return QSize(width, height);
}

// A strip of tabs is as high as its tabs need (below it the panels leave room), with
// its scroll bar when the tabs are wider than the strip.
void ViewImpl::fit_tab_strip(PanelW& pw) {
    const detail::Panel* p = find_panel(pw.handle);
    if (!p || !pw.outer || !pw.content || !pw.scroll) return;
    QSize need = pw.content->minimumSizeHint();
    auto* frame = qobject_cast<QFrame*>(pw.outer.data());
    int chrome = 2 * (frame ? frame->frameWidth() : 0) + 2;  // the frame and its layout's margins
    int height = need.height() + chrome;
    if (need.width() > p->width - chrome) height += pw.scroll->horizontalScrollBar()->sizeHint().height();
    height = std::max(height, p->height);
    if (pw.outer->height() != height) pw.outer->resize(pw.outer->width(), height);
}

void ViewImpl::flush() {
    if (applying) return;
    applying = true;
    timer.stop();
    // Panels first (in load order, so parents come before their children), then menus
    // and controls. Menus wait while one of them is open.
    bool menus_wait = false;
    while (!dirty_panels.empty() || !dirty_ctrls.empty() || (!dirty_menus.empty() && !menus_wait)) {
        std::set<int> dp;
        dp.swap(dirty_panels);
        for (int h : ui::panels())
            if (dp.count(h) && panels.count(h)) refresh_panel(panels[h]);
        std::vector<int> order;
        order.swap(raise_order);
        for (int h : order)
            if (panels.count(h) && panels[h].outer) {
                panels[h].outer->raise();
                panels[h].shown_seq = ++shown_counter;
                bring_into_view(h);
            }
        // Dialogs stay above every other panel until they are closed, the one shown last
        // on top; one just shown takes the keyboard, so that Return and Escape reach it.
        std::vector<std::pair<unsigned, int>> dialogs;
        for (auto& [h, pw] : panels)
            if (pw.dialog.dialog && pw.outer && pw.outer->isVisible()) dialogs.push_back({pw.shown_seq, h});
        std::sort(dialogs.begin(), dialogs.end());
        for (auto [seq, h] : dialogs) {
            auto it = panels.find(h);
            it->second.outer->raise();
            if (std::find(order.begin(), order.end(), h) == order.end()) continue;
            QWidget* focus = QApplication::focusWidget();
            if (focus && it->second.outer->isAncestorOf(focus)) continue;
            auto c = it->second.ctrls.find(it->second.dialog.default_ctrl);
            if (c != it->second.ctrls.end() && c->second.w)
                c->second.w->setFocus(Qt::OtherFocusReason);
            else
                it->second.outer->setFocus(Qt::OtherFocusReason);
        }
        if (!dirty_menus.empty() && !menus_wait) {
            if (QApplication::activePopupWidget()) {
                menus_wait = true;
                QTimer::singleShot(100, this, [this] { schedule(); });
            } else {
                std::set<int> dm;
                dm.swap(dirty_menus);
                for (auto& [h, pw] : panels)
                    if (pw.menubar && dm.count(pw.menu_bar)) rebuild_menus(pw);
            }
        }
        std::set<std::pair<int, int>> dc;
        dc.swap(dirty_ctrls);
        for (auto& [panel, control] : dc) {
            auto pit = panels.find(panel);
            if (pit == panels.end()) continue;
            auto cit = pit->second.ctrls.find(control);
            if (cit == pit->second.ctrls.end()) continue;
            refresh_control(pit->second, cit->second);
        }
    }
    for (auto& [h, pw] : panels)
        if (pw.tab_strip) fit_tab_strip(pw);
    applying = false;
}

// ---- menus ---------------------------------------------------------------------------
namespace {
// A dimmed menu offers none of its items, also not through their shortcut keys.
void add_items(ViewImpl* impl, QMenu* menu, int bar, const std::vector<MenuItem>& items, bool dimmed) {
    for (const MenuItem& it : items) {
        if (it.separator) {
            menu->addSeparator();
            continue;
        }
        if (!it.items.empty()) {
            QMenu* sub = menu->addMenu(menu_text(it.text));
            sub->menuAction()->setEnabled(!it.dimmed);
            add_items(impl, sub, bar, it.items, dimmed || it.dimmed);
            continue;
        }
        QAction* a = menu->addAction(menu_text(it.text));
        a->setCheckable(it.checked);
        a->setChecked(it.checked);
        a->setEnabled(!it.dimmed && !dimmed);
        if (!it.shortcut.empty()) a->setShortcut(QKeySequence(qs(it.shortcut)));
        int id = it.id;
        QObject::connect(a, &QAction::triggered, impl, [impl, bar, id] {
            // Run after the menu has closed: the callback may rebuild this very menu.
            QMetaObject::invokeMethod(
                impl,
                [bar, id] {
                    if (ui::menu_item_exists(bar, id)) ui::user_menu(bar, id);
                },
                Qt::QueuedConnection);
        });
    }
}
}  // namespace

void ViewImpl::rebuild_menus(PanelW& pw) {
    const std::vector<MenuItem>* tree = ui::menu_tree(pw.menu_bar);
    QMenuBar* mb = pw.menubar;
    if (!mb) return;
    for (QMenu* old : mb->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) {
        old->hide();
        old->deleteLater();
    }
    mb->clear();
    if (!tree) return;
    int bar = pw.menu_bar;
    // Alt and the first letter of a title not taken by an earlier one opens that menu.
    QString taken;
    auto title = [&taken](const std::string& text) {
        QString t = menu_text(text);
        for (int i = 0; i < t.size(); ++i) {
            QChar c = t[i].toLower();
            if (c.isLetter() && !taken.contains(c)) {
                taken += c;
                return t.insert(i, '&');
            }
        }
        return t;
    };
    for (const MenuItem& top : *tree) {
        if (top.separator) continue;
        if (top.items.empty() && top.callback) {
            QAction* a = mb->addAction(title(top.text));
            a->setEnabled(!top.dimmed);
            int id = top.id;
            connect(a, &QAction::triggered, this, [this, bar, id] {
                QMetaObject::invokeMethod(
                    this,
                    [bar, id] {
                        if (ui::menu_item_exists(bar, id)) ui::user_menu(bar, id);
                    },
                    Qt::QueuedConnection);
            });
            continue;
        }
        auto* m = new QMenu(title(top.text), mb);
        mb->addMenu(m);
        m->menuAction()->setEnabled(!top.dimmed);
        if (top.callback) {
            int id = top.id;
            connect(m, &QMenu::aboutToShow, this, [bar, id] {
                if (ui::menu_item_exists(bar, id)) ui::user_menu(bar, id);
            });
        }
        add_items(this, m, bar, top.items, top.dimmed);
    }
}

// ---- window events -------------------------------------------------------------------
void ViewImpl::window_closed(int panel) {
    if (!ui::panel_exists(panel)) return;
    if (ui::panel_callback_name(panel).empty())
        ui::hide_panel(panel);
    else
        ui::user_panel_event(panel, EVENT_CLOSE);
}

void ViewImpl::window_resized(int panel) {
    if (applying) return;
    auto it = panels.find(panel);
    if (it == panels.end() || !it->second.outer || !it->second.outer->isVisible() || !it->second.area) return;
    detail::Panel* p = find_panel(panel);
    if (!p) return;
    QSize s = it->second.area->size();
    if (s.height() == p->height && s.width() == p->width) return;
    // The user resized the window: the model follows, then the panel hears of it.
    it->second.height = s.height();
    it->second.width = s.width();
    ui::set_panel_attr(panel, PanelAttr::Height, s.height());
    ui::set_panel_attr(panel, PanelAttr::Width, s.width());
    ui::user_panel_event(panel, EVENT_PANEL_SIZE);
}

void ViewImpl::window_activated(int panel) {
    if (!ui::panel_exists(panel)) return;
    ui::user_panel_event(panel, EVENT_GOT_FOCUS);
}

bool ViewImpl::dialog_key(QObject* obj, int key) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter && key != Qt::Key_Escape) return false;
    auto* focus = qobject_cast<QWidget*>(obj);
    if (!focus || focus != QApplication::focusWidget()) return false;  // not again for a parent
    int panel = 0;
    for (QWidget* x = focus; x && !panel; x = x->parentWidget()) {
        QVariant v = x->property("qex_panel_frame");
        if (v.isValid()) panel = v.toInt();
        if (x->isWindow()) break;
    }
    auto it = panels.find(panel);
    if (it == panels.end() || !it->second.dialog.dialog || !ui::panel_exists(panel)) return false;
    const DialogInfo& d = it->second.dialog;
    int button = key == Qt::Key_Escape ? d.cancel_ctrl : d.default_ctrl;
    if (key != Qt::Key_Escape) {
        // In a field Return takes the value, as everywhere; on a button it presses that
        // button; elsewhere the default button.
        auto* le = qobject_cast<QLineEdit*>(focus);
        if (le && !le->isReadOnly()) return false;
        if (auto* b = qobject_cast<QPushButton*>(focus)) {
            b->click();
            return true;
        }
        if (!button) return false;
    }
    // After the key has been handled: the callback may discard this very panel.
    QMetaObject::invokeMethod(
        this,
        [panel, button] {
            if (!ui::panel_exists(panel)) return;
            if (button && ui::control_exists(panel, button))
                ui::user_click(panel, button);
            else
                ui::hide_panel(panel);
        },
        Qt::QueuedConnection);
    return true;
}

// The mouse wheel over a list, table or text of a panel scrolls that control while it
// can scroll, and the panel once it cannot; over a ring without the keyboard focus it
// scrolls the panel instead of changing the item chosen.
bool ViewImpl::wheel_to_panel(QObject* obj, QWheelEvent* ev) {
    auto* w = qobject_cast<QWidget*>(obj);
    if (!w || !w->property(kPanelProp).isValid()) return false;
    QPoint delta = ev->angleDelta();
    bool vertical = std::abs(delta.y()) >= std::abs(delta.x());
    int d = vertical ? delta.y() : delta.x();
    if (d == 0) return false;
    QWidget* control = w;
    if (auto* combo = qobject_cast<QComboBox*>(w)) {
        if (combo->hasFocus()) return false;
    } else {
        auto* inner = qobject_cast<QAbstractScrollArea*>(w);
        if (!inner) inner = qobject_cast<QAbstractScrollArea*>(w->parentWidget());
        if (!inner || (inner != w && inner->viewport() != w)) return false;
        QScrollBar* bar = vertical ? inner->verticalScrollBar() : inner->horizontalScrollBar();
        bool can = bar && bar->maximum() > bar->minimum() &&
                   ((d > 0 && bar->value() > bar->minimum()) || (d < 0 && bar->value() < bar->maximum()));
        if (can) return false;
        control = inner;
    }
    for (QWidget* x = control->parentWidget(); x; x = x->parentWidget()) {
        if (auto* outer = qobject_cast<QScrollArea*>(x)) {
            QCoreApplication::sendEvent(outer->viewport(), ev);
            return true;
        }
        if (x->isWindow()) break;
    }
    return false;
}

bool ViewImpl::eventFilter(QObject* obj, QEvent* ev) {
    QEvent::Type type = ev->type();
    if (type == QEvent::KeyPress) return dialog_key(obj, static_cast<QKeyEvent*>(ev)->key());
    if (type == QEvent::Wheel) return wheel_to_panel(obj, static_cast<QWheelEvent*>(ev));
    if (type == QEvent::Resize) {
        // A numeric field that changed its width writes its number anew, as long or as
        // short as it now has room for (not while the user is typing into it).
        auto* le = qobject_cast<QLineEdit*>(obj);
        QVariant pv = le ? le->property(kPanelProp) : QVariant();
        if (pv.isValid() && !(le->hasFocus() && le->isModified())) {
            dirty_ctrls.insert({pv.toInt(), le->property(kControlProp).toInt()});
            schedule();
        }
        return false;
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::FocusIn)
        return false;
    if (type == QEvent::MouseButtonPress) {
        // Focus moving from one panel to another by the user's click.
        int hit = 0;
        for (auto* x = qobject_cast<QWidget*>(obj); x; x = x->parentWidget()) {
            QVariant v = x->property("qex_panel_frame");
            if (v.isValid()) {
                hit = v.toInt();
                break;
            }
            if (x->isWindow()) break;
        }
        if (hit && hit != focus_panel && panels.count(hit)) {
            int old = focus_panel;
            focus_panel = hit;
            if (old && ui::panel_exists(old) && ui::panel_parent(old) != 0)
                ui::user_panel_event(old, EVENT_LOST_FOCUS);
            if (ui::panel_exists(hit) && ui::panel_parent(hit) != 0) ui::user_panel_event(hit, EVENT_GOT_FOCUS);
        }
    }
    // Events of the widgets of controls.
    QVariant pv = obj->property(kPanelProp);
    if (!pv.isValid()) return false;
    int panel = pv.toInt();
    int control = obj->property(kControlProp).toInt();
    if (!ui::control_exists(panel, control)) return false;
    if (type == QEvent::FocusIn) {
        ui::user_focus(panel, control);
        return false;
    }
    auto* me = static_cast<QMouseEvent*>(ev);
    if (type == QEvent::MouseButtonPress && me->button() == Qt::RightButton) {
        ui::user_right_click(panel, control);
        return true;
    }
    if (type == QEvent::MouseButtonDblClick && me->button() == Qt::RightButton) {
        ui::user_right_double_click(panel, control);
        return true;
    }
    if (type == QEvent::MouseButtonDblClick && me->button() == Qt::LeftButton) {
        // A double click on a number back-calculates it; on a graph it copies the figure.
        Kind k;
        if (ui::control_kind(panel, control, k) == OK && (k == Kind::Numeric || k == Kind::Graph))
            ui::user_double_click(panel, control);
    }
    return false;
}

// ---- QtView --------------------------------------------------------------------------
QtView::QtView() : d_(std::make_unique<ViewImpl>(this)) {}
QtView::~QtView() = default;

void QtView::panel_loaded(int panel) { d_->build_panel(panel); }
void QtView::panel_discarded(int panel) { d_->drop_panel(panel); }
void QtView::panel_changed(int panel) {
    auto it = d_->panels.find(panel);
    if (const detail::Panel* p = find_panel(panel); p && it != d_->panels.end()) {
        if (p->display_count != it->second.display_count || (p->visible && !it->second.model_visible))
            d_->raise_order.push_back(panel);
        it->second.display_count = p->display_count;
        it->second.model_visible = p->visible;
    }
    d_->dirty_panels.insert(panel);
    d_->schedule();
}
void QtView::control_changed(int panel, int control) {
    d_->dirty_ctrls.insert({panel, control});
    d_->schedule();
}
void QtView::menu_changed(int menu_bar) {
    d_->dirty_menus.insert(menu_bar);
    d_->schedule();
}

void QtView::flush() { d_->flush(); }

QWidget* QtView::panel_widget(int panel) const {
    auto it = d_->panels.find(panel);
    return it == d_->panels.end() ? nullptr : it->second.outer.data();
}

QWidget* QtView::control_widget(int panel, int control) const {
    auto it = d_->panels.find(panel);
    if (it == d_->panels.end()) return nullptr;
    auto c = it->second.ctrls.find(control);
    return c == it->second.ctrls.end() ? nullptr : c->second.w.data();
}

QWidget* QtView::stdout_window() const { return d_->stdout_win; }

namespace {
QWidget* dialog_parent(ViewImpl* d) {
    if (QWidget* w = QApplication::activeWindow()) return w;
    for (auto& [h, pw] : d->panels)
        if (pw.top_level && pw.outer && pw.outer->isVisible()) return pw.outer;
    return nullptr;
}
}  // namespace

void QtView::message(const std::string& title, const std::string& text) {
    flush();
    QMessageBox box(QMessageBox::NoIcon, shown_text(title), shown_text(text), QMessageBox::Ok, dialog_parent(d_.get()));
    box.exec();
}

int QtView::confirm(const std::string& title, const std::string& text) {
    flush();
    QMessageBox box(QMessageBox::Question, shown_text(title), shown_text(text), QMessageBox::Yes | QMessageBox::No,
                    dialog_parent(d_.get()));
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes ? 1 : 0;
}

// Save, Don't Save and Cancel as the desktop words them; Escape and the window's close
// box cancel.
int QtView::ask_to_save(const std::string& title, const std::string& text) {
    flush();
    QMessageBox box(QMessageBox::Warning, shown_text(title), shown_text(text),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, dialog_parent(d_.get()));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    switch (box.exec()) {
    case QMessageBox::Save: return ANSWER_YES;
    case QMessageBox::Discard: return ANSWER_NO;
    default: return ANSWER_CANCEL;
    }
}

int QtView::select_file(const std::string& dir, const std::string& default_name, const std::string& filter,
                        const std::string& title, bool save, std::string& path) {
    flush();
    QString start = qs(dir);
    if (!default_name.empty()) start = start.isEmpty() ? qs(default_name) : start + "/" + qs(default_name);
    QString f = dialog_filter(filter);
    QFileDialog dlg(dialog_parent(d_.get()), qs(title), start, f);
    dlg.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dlg.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dlg.setViewMode(QFileDialog::Detail);
    // Qt's own dialog (where the desktop offers none): the names and dates whole, in
    // columns as wide as what they hold, the dialog wide enough for them.
    if (auto* tree = dlg.findChild<QTreeView*>("treeView")) {
        QHeaderView* head = tree->header();
        head->setStretchLastSection(false);
        for (int i = 0; i < head->count(); ++i) head->setSectionResizeMode(i, QHeaderView::ResizeToContents);
        tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        dlg.resize(std::max(dlg.width(), 880), std::max(dlg.height(), 520));
    }
    QString chosen;
    if (dlg.exec() == QDialog::Accepted && !dlg.selectedFiles().isEmpty()) chosen = dlg.selectedFiles().first();
    if (chosen.isEmpty()) return FILE_NONE;
    path = chosen.toStdString();
    return QFileInfo::exists(chosen) ? FILE_EXISTING : FILE_NEW;
}

void QtView::stdout_text(const std::string& text) {
    std::cout << text << std::flush;
    if (!d_->stdout_win) {
        auto* w = new QWidget(nullptr, Qt::Window);
        w->setWindowTitle("Standard output");
        auto* lay = new QVBoxLayout(w);
        lay->setContentsMargins(2, 2, 2, 2);
        d_->stdout_edit = new QPlainTextEdit(w);
        d_->stdout_edit->setReadOnly(true);
        d_->stdout_edit->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
        lay->addWidget(d_->stdout_edit);
        w->resize(560, 300);
        d_->stdout_win = w;
    }
    QTextCursor cur = d_->stdout_edit->textCursor();
    cur.movePosition(QTextCursor::End);
    cur.insertText(qs(text));
    d_->stdout_edit->setTextCursor(cur);
    d_->stdout_edit->ensureCursorVisible();
    if (!d_->stdout_win->isVisible()) d_->stdout_win->show();
}

void QtView::wait_cursor(bool on) {
    if (on) {
        if (d_->wait_depth++ == 0) QApplication::setOverrideCursor(Qt::WaitCursor);
    } else if (d_->wait_depth > 0) {
        if (--d_->wait_depth == 0) QApplication::restoreOverrideCursor();
    }
}

namespace {
QWidget* grab_target(const QtView& v, int panel, int control) {
    QWidget* w = control ? v.control_widget(panel, control) : v.panel_widget(panel);
    return w;
}
}  // namespace

int QtView::copy_to_clipboard(int panel, int control) {
    flush();
    QWidget* w = grab_target(*this, panel, control);
    if (!w) return control ? ERR_BAD_CONTROL : ERR_BAD_PANEL;
    QApplication::clipboard()->setPixmap(w->grab());
    return OK;
}

int QtView::print_control(int panel, int control) {
    flush();
    QWidget* w = grab_target(*this, panel, control);
    if (!w) return control ? ERR_BAD_CONTROL : ERR_BAD_PANEL;
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageOrientation(w->width() > w->height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintDialog dlg(&printer, dialog_parent(d_.get()));
    if (dlg.exec() != QDialog::Accepted) return 0;
    QPixmap pm = w->grab();
    QPainter painter(&printer);
    QRect page = painter.viewport();
    QSize size = pm.size().scaled(page.size(), Qt::KeepAspectRatio);
    painter.setViewport(page.x(), page.y(), size.width(), size.height());
    painter.setWindow(pm.rect());
    painter.drawPixmap(0, 0, pm);
    return OK;
}

void QtView::screen_size(int& height, int& width) {
    QScreen* s = QGuiApplication::primaryScreen();
    if (!s) {
        View::screen_size(height, width);
        return;
    }
    QRect r = s->availableGeometry();
    height = r.height();
    width = r.width();
}

int QtView::dialog_font_height() {
    // The drawn height of a capital letter in the dialog font: 9 to 10 pixels at the
    // usual sizes, 14 and more only on a strongly enlarged desktop font.
    QFontMetrics fm(QApplication::font());
    return fm.tightBoundingRect("F").height();
}

void QtView::run_loop() {
    flush();
    QApplication::exec();
}

// Leaves the event loop directly. QApplication::quit() would first ask every window
// to close, and the main window answers a close request by asking to quit again.
void QtView::quit_loop() { QCoreApplication::exit(0); }

void QtView::process_events() {
    flush();
    QApplication::processEvents();
}

namespace {
// Fusion draws the thumb of a scroll bar almost white on its light grey groove; a
// darker thumb shows at a glance that a panel scrolls and how far.
class QexStyle : public QProxyStyle {
  public:
    explicit QexStyle(QStyle* base) : QProxyStyle(base) {}
    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex* opt, QPainter* p,
                            const QWidget* w) const override {
        if (cc == CC_ScrollBar) {
            if (const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(opt)) {
                QStyleOptionSlider o(*bar);
                QColor thumb = o.palette.color(QPalette::Window).darker(135);
                o.palette.setColor(QPalette::Button, thumb);
                QProxyStyle::drawComplexControl(cc, &o, p, w);
                return;
            }
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }
};
}  // namespace

void apply_style() {
    if (QStyle* s = QStyleFactory::create("Fusion")) QApplication::setStyle(new QexStyle(s));
    // A dimmed field sits on the panel's grey: an empty white box would ask for input.
    QPalette pal = QApplication::palette();
    pal.setColor(QPalette::Disabled, QPalette::Base, pal.color(QPalette::Window));
    QApplication::setPalette(pal);
}

}  // namespace ui::qt
