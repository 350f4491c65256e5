// Control widgets: built once from the resource, refreshed from the model.
#include "ui/qt/qt_internal.h"

#include "platform/names.h"
#include "ui/format.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QScrollArea>
#include <QTableWidget>
#include <QTimer>

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <map>

namespace ui::qt {

namespace {

// A toolbar tab: a flat, word-wrapping button whose background carries the mark colour.
class TabLabel : public QLabel {
  public:
    TabLabel(QWidget* parent, int panel, int control) : QLabel(parent), panel_(panel), control_(control) {
        setAlignment(Qt::AlignCenter);
        setWordWrap(true);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Raised);
        setLineWidth(1);
        setAutoFillBackground(true);
        setMargin(2);
        setCursor(Qt::PointingHandCursor);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }

    // Never narrower than its longest word, nor than needed to show the whole label in
    // two lines: a strip too narrow for its tabs scrolls instead of hiding them.
    QSize minimumSizeHint() const override {
        QFontMetrics fm(font());
        int widest = 0;
        for (const QString& word : text().split(' ', Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        int half = fm.horizontalAdvance(text()) / 2 + 2 * fm.averageCharWidth();
        int chrome = 2 * (margin() + frameWidth()) + 4;
        return {std::max(widest, half) + chrome, 2 * fm.lineSpacing() + chrome};
    }
    // The strip's height is fixed by the panel; the width a tab gets never asks for more.
    bool hasHeightForWidth() const override { return false; }

  protected:
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton && isEnabled() && ui::control_exists(panel_, control_)) {
            setFrameShadow(QFrame::Sunken);
            ui::user_click(panel_, control_);
            return;  // this widget may be gone now
        }
        QLabel::mousePressEvent(e);
    }
    void mouseReleaseEvent(QMouseEvent* e) override {
        setFrameShadow(QFrame::Raised);
        QLabel::mouseReleaseEvent(e);
    }

  private:
    int panel_, control_;
};

bool has_caption(Kind k) {
    switch (k) {
    case Kind::Numeric:
    case Kind::String:
    case Kind::Ring:
    case Kind::List:
    case Kind::TextBox:
    case Kind::Table:
    case Kind::Picture:
    case Kind::Graph:
        return true;
    default:
        return false;
    }
}

bool expands(Kind k) {
    return k == Kind::Graph || k == Kind::Table || k == Kind::TextBox || k == Kind::List || k == Kind::Picture;
}

void set_fg(QWidget* w, QPalette::ColorRole role, int color) {
    QPalette pal = w->palette();
    QColor col = is_transparent(color) ? QApplication::palette().color(role) : qcolor(color);
    if (pal.color(QPalette::Active, role) == col && pal.color(QPalette::Inactive, role) == col) return;
    pal.setColor(QPalette::Active, role, col);
    pal.setColor(QPalette::Inactive, role, col);
    w->setPalette(pal);
}

// A picture that keeps its image and fits it to whatever size the layout gives it.
class PictureLabel : public QLabel {
  public:
    using QLabel::QLabel;
    void show_image(const QPixmap& pm) {
        source = pm;
        fit();
    }

  protected:
    void resizeEvent(QResizeEvent* e) override {
        QLabel::resizeEvent(e);
        fit();
    }

  private:
    QPixmap source;
    void fit() {
        if (source.isNull()) return;
        QSize box = contentsRect().size().expandedTo(QSize(80, 60));
        setPixmap(source.scaled(box, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
};

// A command button whose long caption goes onto two lines where its column is narrow,
// instead of widening the column and squeezing the fields beside it; its text is never
// cut.
class WrapButton : public QPushButton {
  public:
    explicit WrapButton(QWidget* parent) : QPushButton(parent) {
        label_ = new QLabel(this);
        label_->setWordWrap(true);
        label_->setAlignment(Qt::AlignCenter);
        label_->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto* lay = new QHBoxLayout(this);
        lay->setContentsMargins(2, 1, 2, 1);
        lay->addWidget(label_);
    }
    void set_caption(const QString& t) {
        if (t == label_->text()) return;
        label_->setText(t);
        setAccessibleName(t);
        updateGeometry();
    }
    QString caption() const { return label_->text(); }
    // In a column of bands the button takes the column's width, however long its caption,
    // and goes onto as many lines as that needs: the columns of a row of bands stay equal.
    void set_narrow(bool narrow) {
        narrow_ = narrow;
        QSizePolicy sp = sizePolicy();
        sp.setHeightForWidth(narrow);
        setSizePolicy(sp);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return narrow_; }
    int heightForWidth(int w) const override {
        if (!narrow_) return -1;
        return std::max(one_line(), label_->heightForWidth(std::max(1, w - 6)) + 8);
    }
    // The label draws in the button's text colour.
    void caption_colour() {
        QPalette pal = label_->palette();
        for (auto group : {QPalette::Active, QPalette::Inactive})
            pal.setColor(group, QPalette::WindowText, palette().color(group, QPalette::ButtonText));
        label_->setPalette(pal);
    }
    // A long caption asks for no more than its two-line width, so that it does not
    // draw the room of the fields beside it.
    QSize sizeHint() const override { return minimumSizeHint(); }
    QSize minimumSizeHint() const override {
        QFontMetrics fm(font());
        int widest = 0;
        for (const QString& word : label_->text().split(' ', Qt::SkipEmptyParts))
            widest = std::max(widest, fm.horizontalAdvance(word));
        int whole = fm.horizontalAdvance(label_->text());
        if (narrow_) {
            int w = std::min(whole, widest) + 12;
            return {std::max(40, w), heightForWidth(std::max(40, w))};
        }
        int width = std::max(widest, whole / 2 + 3 * fm.averageCharWidth()) + 12;
        if (whole + 12 <= width || whole < 160) return {std::max(40, whole + 12), one_line()};
        return {width, one_line() + fm.lineSpacing()};
    }

  private:
    QLabel* label_;
    bool narrow_ = false;
    int one_line() const { return QPushButton::sizeHint().height(); }
};

std::string join_labels(const std::vector<detail::Item>& items) {
    std::string key;
    for (auto& it : items) key += it.label + '\x1f';
    return key;
}

}  // namespace

QString format_number(double v, const detail::Control& c) {
    if (c.def)
        for (const detail::Item& w : c.def->words)
            if (v == w.value) return qs(w.label);
    if (c.def && c.def->type == DataType::Int && std::fabs(v) < 9e18)
        return QString::number(static_cast<long long>(std::llround(v)));
    return qs(ui::format_number(v, c.precision, c.scientific));
}

// A number too long for its field is written shorter (exponent notation) rather than
// shown with its leading digits cut off; a field not laid out yet keeps the full text.
// Results, numbers and texts alike, sit on the panel's own grey, not in the white of
// a field that takes input.
static void show_as_result(QLineEdit* le, bool result) {
    QPalette pal = le->palette();
    QColor base = result ? QApplication::palette().color(QPalette::Window).darker(102)
                         : QApplication::palette().color(QPalette::Active, QPalette::Base);
    if (pal.color(QPalette::Active, QPalette::Base) == base) return;
    // A dimmed field keeps the application's grey of its disabled group.
    pal.setColor(QPalette::Active, QPalette::Base, base);
    pal.setColor(QPalette::Inactive, QPalette::Base, base);
    le->setPalette(pal);
}

// A caption breaks between words, never inside a unit: "(m/s)" stays whole, not
// "(m/" over "s)".
static QString caption_text(const std::string& label) {
    QString t = shown_text(label);
    for (int i = t.size() - 2; i > 0; --i)
        if (t[i] == '/' && !t[i - 1].isSpace() && !t[i + 1].isSpace()) t.insert(i + 1, QChar(0x2060));
    return t;
}

static QString fit_number(const QString& text, double v, const detail::Control& c, const QLineEdit* le) {
    if (text.isEmpty() || !std::isfinite(v) || le->width() < 30) return text;
    if (c.def)
        for (const detail::Item& w : c.def->words)
            if (v == w.value) return text;
    const QFontMetrics& fm = le->fontMetrics();
    int room = le->width() - 8;  // frame and text margins
    if (fm.horizontalAdvance(text) <= room) return text;
    for (int chars = static_cast<int>(text.size()) - 1; chars >= 1; --chars) {
        QString t = qs(ui::format_number_within(v, c.precision, c.scientific, chars));
        if (fm.horizontalAdvance(t) <= room || chars == 1) return t;
    }
    return text;
}

void ViewImpl::tag(QWidget* w, int panel, int control) {
    w->setProperty(kPanelProp, panel);
    w->setProperty(kControlProp, control);
    w->setContextMenuPolicy(Qt::PreventContextMenu);
    if (auto* sa = qobject_cast<QAbstractScrollArea*>(w)) {
        sa->viewport()->setProperty(kPanelProp, panel);
        sa->viewport()->setProperty(kControlProp, control);
        sa->viewport()->setContextMenuPolicy(Qt::PreventContextMenu);
    }
}

PanelLayout::~PanelLayout() { delete inner_; }

void PanelLayout::set_inner(QLayout* inner) {
    addChildLayout(inner);
    inner_ = inner;
    invalidate();
}

void PanelLayout::set_room(QSize room) {
    if (room == room_) return;
    room_ = room;
    invalidate();
}

QLayoutItem* PanelLayout::takeAt(int i) {
    if (i != 0 || !inner_) return nullptr;
    QLayoutItem* out = inner_;
    inner_ = nullptr;
    return out;
}

QSize PanelLayout::sizeHint() const { return (inner_ ? inner_->sizeHint() : QSize()).expandedTo(room_); }
QSize PanelLayout::minimumSize() const { return (inner_ ? inner_->minimumSize() : QSize()).expandedTo(room_); }
Qt::Orientations PanelLayout::expandingDirections() const {
    return inner_ ? inner_->expandingDirections() : Qt::Orientations();
}
int PanelLayout::heightForWidth(int w) const {
    return std::max(inner_ ? inner_->heightForWidth(w) : -1, room_.height());
}
int PanelLayout::minimumHeightForWidth(int w) const {
    return std::max(inner_ ? inner_->minimumHeightForWidth(w) : -1, room_.height());
}
void PanelLayout::setGeometry(const QRect& r) {
    QLayout::setGeometry(r);
    if (inner_) inner_->setGeometry(r);
}

void ViewImpl::build_controls(PanelW& pw, const detail::Panel& p) {
    QWidget* content = pw.content;
    pw.layout = new PanelLayout(content);
    auto* grid = new QGridLayout;
    pw.layout->set_inner(grid);
    if (pw.tab_strip)
        grid->setContentsMargins(3, 3, 3, 3);
    else
        grid->setContentsMargins(8, 6, 8, 8);
    // A panel of many columns (a row of bands) keeps its columns close together.
    grid->setHorizontalSpacing(pw.tab_strip ? 3 : (p.def && p.def->columns >= 14 ? 4 : 8));
    grid->setVerticalSpacing(2);
    pw.grid = grid;
    int columns = std::max(1, p.def ? p.def->columns : 4);
    std::set<std::pair<int, int>> used;
    std::set<int> stretch_rows;
    int last_row = -1;
    bool any_grid = false;
    const int panel = pw.handle;
    // Captions go above their values unless the panel would then overflow and its
    // columns are wide enough for a caption and a value side by side.
    bool beside = false;
    if (!pw.tab_strip && p.def && p.def->width / columns >= 190) {
        std::map<int, int> row_height;
        for (auto& [cid, c] : p.controls) {
            const detail::ControlDef& d = *c.def;
            if (d.pixel) continue;
            int h = has_caption(d.kind) && !d.label.empty() ? 46 : 28;
            row_height[d.row] = std::max(row_height[d.row], h);
        }
        int need = 34;
        for (auto& [r, h] : row_height) need += h;
        beside = need > p.def->height;
    }

    // Columns of bands: six or more number fields side by side, one column each, in a row.
    // What else stands in such a column keeps to its width, so that the bands are equally
    // wide (a long button caption would widen its columns only).
    std::set<int> band_columns;
    {
        std::map<int, std::set<int>> numbers_in_row;
        for (auto& [cid, c] : p.controls) {
            const detail::ControlDef& d = *c.def;
            if (d.kind == Kind::Numeric && d.colspan == 1 && !d.pixel) numbers_in_row[d.row].insert(d.col);
        }
        for (auto& [row, cols] : numbers_in_row) {
            std::vector<int> run;
            auto close_run = [&] {
                if (run.size() >= 6) band_columns.insert(run.begin(), run.end());
                run.clear();
            };
            for (int c : cols) {
                if (!run.empty() && c != run.back() + 1) close_run();
                run.push_back(c);
            }
            close_run();
        }
    }

    for (int id : p.order) {
        auto cit = p.controls.find(id);
        if (cit == p.controls.end()) continue;
        const detail::ControlDef& d = *cit->second.def;
        CtrlW cw;
        cw.id = id;
        cw.kind = d.kind;
        QWidget* w = nullptr;
        QWidget* cell = nullptr;
        switch (d.kind) {
        case Kind::Numeric:
        case Kind::String: {
            auto* le = new QLineEdit(content);
            // Room for a three-digit number with its decimals, or for the exponent form
            // it is shown in: a field squeezed narrower would cut its number.
            if (d.kind == Kind::Numeric) {
                int decimals = std::clamp(d.precision, 0, 15);
                QString sample = d.scientific == NOTATION_EXPONENT
                                     ? "8." + QString(decimals, '8') + "e+88"
                                     : "888" + (decimals > 0 ? "." + QString(std::min(decimals, 3), '8') : QString());
                le->setMinimumWidth(std::max(40, le->fontMetrics().horizontalAdvance(sample) + 8));
            } else {
                le->setMinimumWidth(40);
            }
            if (d.kind == Kind::Numeric) le->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            if (d.kind == Kind::Numeric && d.scientific == NOTATION_GENERAL) {
                // Wide enough for the longest value it shows: a line edit too narrow for
                // its text shows the end and hides the leading digits.
                QString longest = "-8." + QString(std::clamp(d.precision, 0, 15), '8') + "e+888";
                le->setMinimumWidth(le->fontMetrics().horizontalAdvance(longest) + 14);
            }
            connect(le, &QLineEdit::editingFinished, this, [this, panel, id] { numeric_edited(panel, id); });
            w = le;
            break;
        }
        case Kind::Ring: {
            auto* cb = new QComboBox(content);
            cb->setMinimumContentsLength(4);
            cb->setMinimumWidth(40);
            cb->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
            connect(cb, qOverload<int>(&QComboBox::activated), this, [panel, id](int index) {
                if (ui::control_exists(panel, id)) ui::user_select_index(panel, id, index);
            });
            w = cb;
            break;
        }
        case Kind::List: {
            auto* lw = new QListWidget(content);
            lw->setMinimumHeight(70);
            // An item longer than the list is wide goes on more lines, not out of sight.
            lw->setWordWrap(true);
            lw->setTextElideMode(Qt::ElideNone);
            lw->setResizeMode(QListView::Adjust);
            lw->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
            connect(lw, &QListWidget::currentRowChanged, this, [this, panel, id](int row) {
                if (!applying && row >= 0 && ui::control_exists(panel, id)) ui::user_select_index(panel, id, row);
            });
            w = lw;
            break;
        }
        case Kind::Binary: {
            auto* ck = new QCheckBox(content);
            connect(ck, &QCheckBox::clicked, this, [panel, id](bool on) {
                if (ui::control_exists(panel, id)) ui::user_commit_value(panel, id, on ? 1.0 : 0.0);
            });
            w = ck;
            break;
        }
        case Kind::TextBox: {
            auto* te = new QPlainTextEdit(content);
            te->setReadOnly(true);
            te->setMinimumHeight(60);
            te->setLineWrapMode(QPlainTextEdit::NoWrap);
            w = te;
            break;
        }
        case Kind::Table: {
            auto* tw = new QTableWidget(content);
            tw->setEditTriggers(QAbstractItemView::NoEditTriggers);
            tw->verticalHeader()->setVisible(false);
            tw->verticalHeader()->setDefaultSectionSize(tw->fontMetrics().height() + 6);
            tw->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
            tw->setMinimumHeight(100);
            w = tw;
            break;
        }
        case Kind::Picture: {
            auto* pl = new PictureLabel(content);
            pl->setAlignment(Qt::AlignCenter);
            pl->setFrameShape(QFrame::StyledPanel);
            pl->setMinimumSize(80, 60);
            pl->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
            w = pl;
            break;
        }
        case Kind::Graph: {
            w = make_graph(this, panel, id);
            w->setParent(content);
            w->setMinimumHeight(200);
            break;
        }
        case Kind::Command: {
            auto* b = new WrapButton(content);
            b->setAutoDefault(false);
            if (!d.pixel && d.colspan == 1 && band_columns.count(d.col)) b->set_narrow(true);
            connect(b, &QPushButton::clicked, this, [panel, id] {
                if (ui::control_exists(panel, id)) ui::user_click(panel, id);
            });
            w = b;
            break;
        }
        case Kind::Tab: {
            w = new TabLabel(content, panel, id);
            break;
        }
        case Kind::Decoration: {
            auto* box = new QWidget(content);
            auto* lay = new QHBoxLayout(box);
            lay->setContentsMargins(0, 6, 0, 0);
            auto* text = new QLabel(box);
            QFont f = text->font();
            f.setBold(true);
            text->setFont(f);
            auto* line = new QFrame(box);
            line->setFrameShape(QFrame::HLine);
            line->setFrameShadow(QFrame::Sunken);
            lay->addWidget(text);
            lay->addWidget(line, 1);
            cell = box;
            w = text;
            break;
        }
        case Kind::TextMessage: {
            auto* tl = new QLabel(content);
            tl->setWordWrap(true);
            tl->setTextInteractionFlags(Qt::NoTextInteraction);
            if (!d.pixel && d.colspan >= columns && d.def_str.size() < 120 &&
                d.def_str.find('\n') == std::string::npos) {
                // A message across the whole panel reads as the heading of what follows.
                QFont f = tl->font();
                f.setBold(true);
                tl->setFont(f);
                tl->setContentsMargins(0, 6, 0, 0);
            }
            w = tl;
            break;
        }
        }
        if (!cell) cell = w;
        tag(w, panel, id);
        // The focus comes from a click or Tab only: a ring that took it from the wheel passing
        // over it would change its item while the user scrolls the panel.
        if (w->focusPolicy() == Qt::WheelFocus) w->setFocusPolicy(Qt::StrongFocus);
        cw.w = w;
        cw.cell = cell;
        bool side_label = beside && (d.kind == Kind::Numeric || d.kind == Kind::String || d.kind == Kind::Ring);
        if (has_caption(d.kind) && side_label) {
            // A wide column: the caption to the left of its value, one line per value.
            auto* box = new QWidget(content);
            auto* lay = new QHBoxLayout(box);
            lay->setContentsMargins(0, 0, 0, 0);
            lay->setSpacing(6);
            auto* lab = new QLabel(box);
            lab->setWordWrap(true);
            lab->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            w->setParent(box);
            if (d.colspan > 1) {
                lay->addWidget(lab, 1);
                lay->addWidget(w, 4);
            } else {
                w->setMinimumWidth(std::max(70, w->minimumWidth()));
                w->setMaximumWidth(std::max(92, w->minimumWidth()));
                lay->addWidget(lab, 1);
                lay->addWidget(w, 0);
            }
            cell = box;
            cw.cell = box;
            cw.label = lab;
        } else if (has_caption(d.kind)) {
            auto* lab = new QLabel(content);
            lab->setWordWrap(true);
            lab->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
            lab->setContentsMargins(0, 4, 0, 0);
            cw.label = lab;
        }

        if (d.pixel) {
            // Pixel placement (the main window's own controls): the value alone.
            cell->setParent(content);
            if (cw.label) cw.label->hide();
            cell->setGeometry(d.left, d.top, d.width > 0 ? d.width : cell->sizeHint().width(),
                              d.height > 0 ? d.height : cell->sizeHint().height());
        } else {
            any_grid = true;
            int col = std::clamp(d.col, 0, columns - 1);
            int cs = std::clamp(d.colspan, 1, columns - col);
            int rs = std::max(1, d.rowspan);
            int row = std::max(0, d.row);
            // A control whose cells are taken moves down to the first free rows.
            auto free_at = [&](int r) {
                for (int y = r; y < r + rs; ++y)
                    for (int x = col; x < col + cs; ++x)
                        if (used.count({y, x})) return false;
                return true;
            };
            while (!free_at(row)) ++row;
            for (int y = row; y < row + rs; ++y)
                for (int x = col; x < col + cs; ++x) used.insert({y, x});
            last_row = std::max(last_row, row + rs - 1);
            // Every resource row is two grid rows: captions, then values, so that the
            // values of one row line up whatever the length of their captions.
            if (cw.label && !side_label) grid->addWidget(cw.label, 2 * row, col, 1, cs, Qt::AlignBottom);
            if (d.kind == Kind::TextMessage || d.kind == Kind::Decoration || side_label)
                grid->addWidget(cell, 2 * row, col, 2 * rs, cs, Qt::AlignBottom);
            else
                grid->addWidget(cell, 2 * row + 1, col, 2 * rs - 1, cs);
            if (expands(d.kind))
                for (int y = 2 * row + 1; y < 2 * (row + rs); ++y) stretch_rows.insert(y);
        }
        pw.ctrls[id] = cw;
    }
    for (int c = 0; c < columns; ++c) grid->setColumnStretch(c, 1);
    for (int r : stretch_rows) grid->setRowStretch(r, 1);
    if (stretch_rows.empty() && any_grid && !pw.tab_strip) grid->setRowStretch(2 * (last_row + 1), 1);
}

static const std::vector<detail::Item>& word_list(int panel, int control) {
    static const std::vector<detail::Item> none;
    const detail::Control* c = detail::find_control(panel, control);
    return c && c->def ? c->def->words : none;
}

void ViewImpl::numeric_edited(int panel, int control) {
    if (applying) return;
    auto pit = panels.find(panel);
    if (pit == panels.end()) return;
    auto cit = pit->second.ctrls.find(control);
    if (cit == pit->second.ctrls.end()) return;
    CtrlW& cw = cit->second;
    auto* le = qobject_cast<QLineEdit*>(cw.w.data());
    if (!le || le->isReadOnly() || !ui::control_exists(panel, control)) return;
    QString text = le->text().trimmed();
    if (text == cw.shown) return;
    if (cw.kind == Kind::String) {
        cw.shown = text;
        ui::user_commit_text(panel, control, text.toStdString());
    } else {
        bool ok = false;
        double v = 0;
        for (const detail::Item& w : word_list(panel, control))
            if (text.compare(qs(w.label), Qt::CaseInsensitive) == 0) {
                v = w.value;
                ok = true;
            }
        if (!ok) v = QLocale::c().toDouble(text, &ok);
        if (!ok) v = QLocale().toDouble(text, &ok);
        if (!ok || !std::isfinite(v)) {
            le->setText(cw.shown);  // not a number: the old value stands
            return;
        }
        cw.shown = text;
        ui::user_commit_value(panel, control, v);
    }
    // Show what the model kept (a value out of range is coerced).
    dirty_ctrls.insert({panel, control});
    schedule();
}

void ViewImpl::refresh_control(PanelW& pw, CtrlW& cw) {
    const detail::Control* c = detail::find_control(pw.handle, cw.id);
    if (!c || !cw.w || !cw.cell) return;
    const detail::ControlDef& d = *c->def;
    QWidget* w = cw.w;
    QSignalBlocker block(w);
    cw.cell->setVisible(c->visible);
    cw.cell->setEnabled(!c->dimmed);
    if (d.pixel)
        cw.cell->setGeometry(c->left, c->top, c->width > 0 ? c->width : cw.cell->sizeHint().width(),
                             c->height > 0 ? c->height : cw.cell->sizeHint().height());
    if (cw.label) {
        cw.label->setText(caption_text(c->label));
        cw.label->setVisible(c->visible && !c->label.empty() && !d.pixel);
        if (cw.label->parentWidget() == cw.cell) cw.label->setVisible(!c->label.empty());
        cw.label->setEnabled(!c->dimmed);
        set_fg(cw.label, QPalette::WindowText, c->label_color);
    }
    switch (d.kind) {
    case Kind::Numeric: {
        auto* le = static_cast<QLineEdit*>(w);
        // A dimmed result without a finite value has no number to show.
        // A dimmed field takes no part in the calculation: it shows no number that could
        // be read as one.
        QString t = c->dimmed ? QString() : format_number(c->num, *c);
        t = fit_number(t, c->num, *c, le);
        if (le->text() != t) le->setText(t);
        le->setModified(false);
        cw.shown = t;
        le->setReadOnly(!c->input);
        show_as_result(le, !c->input);
        set_fg(le, QPalette::Text, c->text_color);
        {
            QString tip = c->min > -1e299 || c->max < 1e299
                              ? QStringLiteral("%1 to %2").arg(c->min, 0, 'g', 6).arg(c->max, 0, 'g', 6)
                              : QString();
            for (const detail::Item& w : d.words) tip += (tip.isEmpty() ? "" : ", or ") + qs(w.label);
            le->setToolTip(tip);
        }
        break;
    }
    case Kind::String: {
        auto* le = static_cast<QLineEdit*>(w);
        QString t = qs(c->str);
        if (le->text() != t) le->setText(t);
        cw.shown = t;
        le->setReadOnly(!c->input);
        show_as_result(le, !c->input);
        set_fg(le, QPalette::Text, c->text_color);
        break;
    }
    case Kind::Ring: {
        auto* cb = static_cast<QComboBox*>(w);
        std::string key = join_labels(c->items);
        if (key != cw.items_key) {
            cb->clear();
            int longest = 4;
            for (auto& it : c->items) {
                cb->addItem(shown_text(it.label));
                longest = std::max(longest, static_cast<int>(shown_text(it.label).size()));
            }
            // Short entries (colours, units) are shown whole; long ones are cut.
            cb->setMinimumContentsLength(std::min(longest, 10));
            cw.items_key = key;
        }
        cb->setCurrentIndex(c->index);
        set_fg(cb, QPalette::ButtonText, c->text_color);
        break;
    }
    case Kind::List: {
        auto* lw = static_cast<QListWidget*>(w);
        std::string key = join_labels(c->items);
        if (key != cw.items_key) {
            lw->clear();
            for (auto& it : c->items) lw->addItem(shown_text(it.label));
            cw.items_key = key;
        }
        lw->setCurrentRow(c->index);
        break;
    }
    case Kind::Binary: {
        auto* ck = static_cast<QCheckBox*>(w);
        ck->setText(shown_text(c->label));
        ck->setChecked(c->num != 0);
        set_fg(ck, QPalette::WindowText, c->label_color);
        break;
    }
    case Kind::TextBox: {
        auto* te = static_cast<QPlainTextEdit*>(w);
        std::string text;
        for (size_t i = 0; i < c->lines.size(); ++i) text += (i ? "\n" : "") + c->lines[i];
        if (text != cw.text_key) {
            te->setPlainText(shown_text(text));
            cw.text_key = text;
        }
        break;
    }
    case Kind::Table: {
        auto* tw = static_cast<QTableWidget*>(w);
        if (tw->rowCount() != c->rows) tw->setRowCount(c->rows);
        if (tw->columnCount() != c->cols) {
            tw->setColumnCount(c->cols);
            QStringList heads;
            for (int k = 0; k < c->cols; ++k)
                heads << (k < static_cast<int>(d.col_labels.size()) ? shown_text(d.col_labels[k]) : QString::number(k + 1));
            tw->setHorizontalHeaderLabels(heads);
        }
        for (int r = 0; r < c->rows; ++r)
            for (int k = 0; k < c->cols; ++k) {
                size_t i = static_cast<size_t>(r * c->cols + k);
                double v = i < c->cells.size() ? c->cells[i] : 0.0;
                int prec = i < c->cell_precision.size() ? c->cell_precision[i] : d.precision;
                QString t = std::isfinite(v) ? qs(ui::format_number(v, prec, NOTATION_FIXED)) : QString("-");
                if (i < c->cell_text.size() && !c->cell_text[i].empty()) t = qs(c->cell_text[i]);
                QTableWidgetItem* item = tw->item(r, k);
                if (!item) {
                    item = new QTableWidgetItem(t);
                    item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
                    tw->setItem(r, k, item);
                } else if (item->text() != t) {
                    item->setText(t);
                }
            }
        break;
    }
    case Kind::Picture: {
        auto* pl = static_cast<PictureLabel*>(w);
        QPixmap pm(qs(platform::native_picture_path(c->image)));
        pl->show_image(pm);
        if (pm.isNull()) {
            pl->setPixmap(QPixmap());
            pl->setText(qs(c->image));
            set_fg(pl, QPalette::WindowText, 0x808080);
        }
        break;
    }
    case Kind::Graph:
        refresh_graph(static_cast<QCustomPlot*>(w), *c);
        break;
    case Kind::Command: {
        auto* b = static_cast<WrapButton*>(w);
        b->set_caption(shown_text(c->label));
        set_fg(b, QPalette::ButtonText, c->label_color);
        b->caption_colour();
        break;
    }
    case Kind::Tab: {
        auto* t = static_cast<QLabel*>(w);
        t->setText(shown_text(c->label));
        QPalette pal = t->palette();
        bool marked = !is_transparent(c->mark_color);
        QColor bg = marked ? qcolor(c->mark_color) : QApplication::palette().color(QPalette::Button);
        QColor fg = marked && bg.lightness() < 140 ? QColor(Qt::white) : QApplication::palette().color(QPalette::ButtonText);
        pal.setColor(QPalette::Window, bg);
        pal.setColor(QPalette::Active, QPalette::WindowText, fg);
        pal.setColor(QPalette::Inactive, QPalette::WindowText, fg);
        t->setPalette(pal);
        if (marked && pw.tab_strip && pw.scroll) {
            // The open calculator's tab is scrolled into view once the strip is laid out.
            QPointer<QScrollArea> scroll = pw.scroll;
            QPointer<QWidget> tab = t;
            QTimer::singleShot(0, this, [scroll, tab] {
                if (scroll && tab) scroll->ensureWidgetVisible(tab, 0, 0);
            });
        }
        break;
    }
    case Kind::Decoration: {
        static_cast<QLabel*>(w)->setText(shown_text(c->label));
        set_fg(w, QPalette::WindowText, c->label_color);
        break;
    }
    case Kind::TextMessage: {
        auto* tl = static_cast<QLabel*>(w);
        tl->setText(shown_text(c->str.empty() ? c->label : c->str));
        set_fg(tl, QPalette::WindowText, c->text_color);
        break;
    }
    }
}

}  // namespace ui::qt
