// Graph controls drawn with QCustomPlot: plots, text, polygons, axes and cursors.
#include "ui/qt/qt_internal.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace ui::qt {

namespace {

// The labels of one axis in one notation: where some would be written with a power of ten
// ("1.75·10^6") and others without ("750000"), all take the power; on a linear axis one
// power for all ("0.75·10^6", "1.75·10^6"), on a logarithmic axis each its own ("10^5",
// "10^6"). Labels that all need none stay as they are.
QVector<QString> one_notation(const QVector<double>& ticks, QVector<QString> labels, bool log) {
    auto powered = [](const QString& l) { return l.contains('e'); };
    bool some = false, all = true;
    for (int i = 0; i < labels.size() && i < ticks.size(); ++i) {
        if (ticks[i] == 0 || labels[i].isEmpty()) continue;
        some = some || powered(labels[i]);
        all = all && powered(labels[i]);
    }
    if (!some || all) return labels;
    double biggest = 0;
    for (double t : ticks) biggest = std::max(biggest, std::fabs(t));
    const int common = biggest > 0 ? static_cast<int>(std::floor(std::log10(biggest))) : 0;
    for (int i = 0; i < labels.size() && i < ticks.size(); ++i) {
        const double t = ticks[i];
        if (t == 0 || labels[i].isEmpty()) continue;
        const int power = log ? static_cast<int>(std::floor(std::log10(std::fabs(t)) + 1e-9)) : common;
        const double mantissa = t / std::pow(10.0, power);
        // As few decimals as tell this tick's mantissa exactly (to six digits).
        int decimals = 0;
        while (decimals < 6 && std::fabs(mantissa * std::pow(10.0, decimals) -
                                         std::round(mantissa * std::pow(10.0, decimals))) > 1e-6 * std::pow(10.0, decimals))
            ++decimals;
        labels[i] = QString::number(mantissa, 'f', decimals) + QStringLiteral("e%1%2")
                                                                   .arg(power < 0 ? '-' : '+')
                                                                   .arg(std::abs(power), 2, 10, QChar('0'));
    }
    return labels;
}

class LinearTicker : public QCPAxisTicker {
  protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar format,
                                       int precision) override {
        return one_notation(ticks, QCPAxisTicker::createLabelVector(ticks, locale, format, precision), false);
    }
};

class LogTicker : public QCPAxisTickerLog {
  protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale& locale, QChar format,
                                       int precision) override {
        return one_notation(ticks, QCPAxisTickerLog::createLabelVector(ticks, locale, format, precision), true);
    }
};

void set_scale(QCPAxis* axis, bool log) {
    auto want = log ? QCPAxis::stLogarithmic : QCPAxis::stLinear;
    bool ours = log ? !axis->ticker().dynamicCast<LogTicker>().isNull() : !axis->ticker().dynamicCast<LinearTicker>().isNull();
    if (axis->scaleType() == want && (ours || !axis->ticker().dynamicCast<QCPAxisTickerText>().isNull())) return;
    axis->setScaleType(want);
    if (log)
        axis->setTicker(QSharedPointer<LogTicker>(new LogTicker));
    else
        axis->setTicker(QSharedPointer<LinearTicker>(new LinearTicker));
}

void apply_axis(QCPAxis* axis, const detail::Control& c, int index) {
    const AxisState& a = c.axes[index];
    set_scale(axis, a.log);
    // " PWL (dB)" of the old code has no margin to keep. The whole title is kept beside the
    // axis; what is drawn is fitted to the axis's length at every layout.
    QString title = shown_text(a.name).trimmed();
    if (axis->property("qex_title").toString() != title || axis->label().isEmpty() != title.isEmpty()) {
        axis->setProperty("qex_title", title);
        axis->setLabel(title);
    }
    double lo = 0, hi = 1;
    detail::axis_range(c, index, lo, hi);
    axis->setRange(lo, hi);
}

// Band labels at x = 0, 1, 2, ...: every band keeps its tick, and as many carry their
// label as fit side by side at the graph's present width, so that labels never run
// into each other ("2.5k6.3k16k"). The labels kept are counted from 1 kHz, and on a
// one-third-octave axis they are whole octaves apart (16, 31.5, 63 ... 1k, 2k), where
// the points of octave bands lie.
class BandTicker : public QCPAxisTickerText {
  public:
    BandTicker(QCPAxis* axis, QStringList labels) : axis_(axis), labels_(std::move(labels)) {
        for (int i = 0; i < labels_.size(); ++i) addTick(i, labels_[i]);
        anchor_ = std::max(0, static_cast<int>(labels_.indexOf("1k")));
        thirds_ = labels_.contains("1k") && labels_.contains("1.25k");
    }

  protected:
    QVector<QString> createLabelVector(const QVector<double>& ticks, const QLocale&, QChar, int) override {
        QFontMetrics fm(axis_->tickLabelFont());
        int widest = 1;
        for (const QString& l : labels_) widest = std::max(widest, fm.horizontalAdvance(l));
        double per_band = std::fabs(axis_->coordToPixel(1) - axis_->coordToPixel(0));
        int step = 1;
        if (per_band > 0) step = std::max(1, static_cast<int>(std::ceil((widest + fm.averageCharWidth()) / per_band)));
        if (thirds_ && step > 1) step = (step + 2) / 3 * 3;
        QVector<QString> out;
        out.reserve(ticks.size());
        for (double t : ticks) {
            int i = static_cast<int>(std::lround(t));
            bool show = i >= 0 && i < labels_.size() && (i - anchor_) % step == 0;
            out.append(show ? labels_[i] : QString());
        }
        return out;
    }

  private:
    QCPAxis* axis_;
    QStringList labels_;
    int anchor_ = 0;
    bool thirds_ = false;
};

// A limit line across the graph with its label at the top (x limit) or at the right
// end (y limit).
void draw_limit(QCustomPlot* plot, const Plot& p, QCPAxis* yaxis) {
    if (p.x.empty() || p.y.empty()) return;
    QColor col = is_transparent(p.color) ? QColor(Qt::black) : qcolor(p.color);
    QPen pen(col, 1.2, Qt::DashLine);
    auto* line = new QCPItemStraightLine(plot);
    line->setPen(pen);
    line->setClipToAxisRect(true);
    auto* text = new QCPItemText(plot);
    text->setText(shown_text(p.text));
    text->setColor(col);
    text->setClipToAxisRect(true);
    QFont f = text->font();
    f.setPointSizeF(f.pointSizeF() * 0.85);
    text->setFont(f);
    for (QCPItemPosition* pos : {line->point1, line->point2, text->position}) pos->setAxes(plot->xAxis, yaxis);
    if (p.limit == 1) {
        line->point1->setCoords(p.x[0], 0);
        line->point2->setCoords(p.x[0], 1);
        for (QCPItemPosition* pos : {line->point1, line->point2, text->position}) {
            pos->setTypeX(QCPItemPosition::ptPlotCoords);
            pos->setTypeY(QCPItemPosition::ptAxisRectRatio);
        }
        text->position->setCoords(p.x[0], 0.01);
        text->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
        text->setPadding(QMargins(3, 0, 0, 0));
    } else {
        line->point1->setCoords(0, p.y[0]);
        line->point2->setCoords(1, p.y[0]);
        for (QCPItemPosition* pos : {line->point1, line->point2, text->position}) {
            pos->setTypeX(QCPItemPosition::ptAxisRectRatio);
            pos->setTypeY(QCPItemPosition::ptPlotCoords);
        }
        text->position->setCoords(0.99, p.y[0]);
        text->setPositionAlignment(Qt::AlignRight | Qt::AlignBottom);
    }
}

}  // namespace

// An axis title longer than its axis is written on as many lines as it needs, broken
// between words (the unit in its brackets kept whole where it can be), so that it reads
// whole instead of running off the graph.
static QString fitted_title(const QString& title, const QFontMetrics& fm, int room) {
    if (room <= 0 || fm.horizontalAdvance(title) <= room) return title;
    // The unit in brackets is one piece where it fits on a line of its own.
    QStringList words;
    QString group;
    for (const QString& w : title.split(' ', Qt::SkipEmptyParts)) {
        if (group.isEmpty() && !w.startsWith('(')) {
            words << w;
            continue;
        }
        group = group.isEmpty() ? w : group + ' ' + w;
        if (w.endsWith(')')) {
            if (fm.horizontalAdvance(group) <= room)
                words << group;
            else
                words << group.split(' ');
            group.clear();
        }
    }
    if (!group.isEmpty()) words << group.split(' ');
    QStringList lines;
    QString line;
    for (const QString& w : words) {
        QString wider = line.isEmpty() ? w : line + ' ' + w;
        if (!line.isEmpty() && fm.horizontalAdvance(wider) > room) {
            lines << line;
            line = w;
        } else {
            line = wider;
        }
    }
    if (!line.isEmpty()) lines << line;
    return lines.join('\n');
}

// Where a text item lies in pixels, as it is drawn from its anchor, alignment and padding.
QRectF text_rect(const QCPItemText* t) {
    QFontMetricsF fm(t->font());
    QRectF r = fm.boundingRect(QRectF(0, 0, 1e5, 1e5), Qt::TextDontClip, t->text());
    const QMargins pad = t->padding();
    QSizeF size(r.width() + pad.left() + pad.right(), r.height() + pad.top() + pad.bottom());
    QPointF at = t->position->pixelPosition();
    Qt::Alignment a = t->positionAlignment();
    double x = a & Qt::AlignRight ? at.x() - size.width() : a & Qt::AlignHCenter ? at.x() - size.width() / 2 : at.x();
    double y = a & Qt::AlignBottom ? at.y() - size.height() : a & Qt::AlignVCenter ? at.y() - size.height() / 2 : at.y();
    return QRectF(QPointF(x, y), size);
}

// A note written on the graph reads whole within the axes: one that would run out on one
// side is written on the other side of its point.
static void keep_notes_inside(QCustomPlot* plot) {
    const QRectF area = plot->axisRect()->rect();
    for (int i = 0; i < plot->itemCount(); ++i) {
        auto* t = qobject_cast<QCPItemText*>(plot->item(i));
        if (!t) continue;
        Qt::Alignment a = t->positionAlignment();
        QRectF r = text_rect(t);
        Qt::Alignment h = a & Qt::AlignHorizontal_Mask, v = a & Qt::AlignVertical_Mask;
        if (r.right() > area.right() && !(h & Qt::AlignRight)) h = Qt::AlignRight;
        else if (r.left() < area.left() && !(h & Qt::AlignLeft)) h = Qt::AlignLeft;
        if (r.top() < area.top() && !(v & Qt::AlignTop)) v = Qt::AlignTop;
        else if (r.bottom() > area.bottom() && !(v & Qt::AlignBottom)) v = Qt::AlignBottom;
        if ((h | v) != a) t->setPositionAlignment(h | v);
    }
}

// After each layout: the axis titles fitted to their axes, the notes kept inside. A title
// that took another number of lines changes the room of the axes: once more.
static void fit_to_layout(QCustomPlot* plot) {
    bool changed = false;
    const QRect area = plot->axisRect()->rect();
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) {
        QString title = axis->property("qex_title").toString();
        if (title.isEmpty() || !axis->visible()) continue;
        int room = axis->orientation() == Qt::Horizontal ? area.width() : area.height();
        QString fitted = fitted_title(title, QFontMetrics(axis->labelFont()), room - 4);
        if (fitted != axis->label()) {
            axis->setLabel(fitted);
            changed = true;
        }
    }
    keep_notes_inside(plot);
    if (changed) plot->replot(QCustomPlot::rpQueuedReplot);
}

// As many legend entries to a line as the graph is wide for.
static void wrap_legend(QCustomPlot* plot) {
    QFontMetrics fm(plot->legend->font());
    int widest = 1;
    for (int i = 0; i < plot->legend->itemCount(); ++i)
        if (auto* it = qobject_cast<QCPPlottableLegendItem*>(plot->legend->item(i)))
            widest = std::max(widest, fm.horizontalAdvance(it->plottable()->name()) + 34);
    const int wrap = std::max(1, plot->width() / widest);
    if (plot->legend->wrap() != wrap) {
        plot->legend->setWrap(wrap);
        plot->legend->setFillOrder(plot->legend->fillOrder(), true);  // the entries already there too
    }
}

// A named plot's entry in the legend; curves of one name and colour share it.
// Shows the legend in a row of its own below the axes, as many entries to a line as
// the graph is wide for; a graph without named curves gives the row back to the axes.
static void place_legend(QCustomPlot* plot, bool want) {
    QCPLayoutGrid* layout = plot->plotLayout();
    bool placed = layout->rowCount() > 1 && layout->element(1, 0) == plot->legend;
    if (want) {
        if (!placed) {
            if (layout->rowCount() < 2) layout->insertRow(1);
            layout->addElement(1, 0, plot->legend);
            layout->setRowStretchFactor(1, 0.001);
        }
        wrap_legend(plot);
        // The graph gets its final width only when its panel is laid out, and again whenever
        // the window changes size: the entries to a line follow it at every redraw.
        if (!plot->property("qex_legend_follows").toBool()) {
            plot->setProperty("qex_legend_follows", true);
            QObject::connect(plot, &QCustomPlot::beforeReplot, plot, [plot] {
                if (plot->legend->visible()) wrap_legend(plot);
            });
        }
        plot->legend->setVisible(true);
    } else if (placed) {
        layout->take(plot->legend);
        layout->simplify();
        plot->legend->setVisible(false);
    }
}

static void name_in_legend(QCPAbstractPlottable* pl, const Plot& p, std::set<std::pair<std::string, int>>& named) {
    if (p.name.empty() || !named.insert({p.name, p.color}).second) {
        pl->removeFromLegend();
        return;
    }
    pl->setName(shown_text(p.name));
}

QCustomPlot* make_graph(ViewImpl* impl, int panel, int control) {
    auto* plot = new QCustomPlot;
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    plot->setBackground(QApplication::palette().color(QPalette::Base));
    plot->xAxis2->setVisible(true);
    plot->xAxis2->setTickLabels(false);
    plot->xAxis2->setTicks(false);
    plot->yAxis2->setVisible(false);
    // The legend goes below the curves when a graph has one, not over them.
    plot->axisRect()->insetLayout()->take(plot->legend);
    plot->legend->setVisible(false);
    plot->legend->setFillOrder(QCPLegend::foColumnsFirst);
    plot->legend->setBorderPen(Qt::NoPen);
    plot->legend->setBrush(Qt::NoBrush);
    plot->legend->setMargins(QMargins(4, 0, 4, 2));
    plot->legend->setRowSpacing(-2);
    plot->legend->setColumnSpacing(10);
    plot->legend->setIconSize(18, 8);
    QFont lf = plot->legend->font();
    lf.setPointSizeF(lf.pointSizeF() * 0.85);
    plot->legend->setFont(lf);
    for (QCPAxis* axis : {plot->xAxis, plot->yAxis, plot->yAxis2}) axis->setTicker(QSharedPointer<LinearTicker>(new LinearTicker));
    QObject::connect(plot, &QCustomPlot::afterLayout, plot, [plot] { fit_to_layout(plot); });
    QObject::connect(plot, &QCustomPlot::mousePress, impl, [plot, panel, control](QMouseEvent* e) {
        if (!ui::control_exists(panel, control)) return;
        if (e->button() == Qt::LeftButton) {
            int n = 0;
            ui::num_cursors(panel, control, n);
            if (n < 1) return;
            QPointF pos = e->position();
            double x = plot->xAxis->pixelToCoord(pos.x());
            double y = plot->yAxis->pixelToCoord(pos.y());
            ui::user_move_cursor(panel, control, 1, x, y);
        }
    });
    return plot;
}

void refresh_graph(QCustomPlot* plot, const detail::Control& c) {
    plot->clearPlottables();
    plot->clearItems();
    const detail::GraphDef& g = c.def->graph;
    bool right = g.right_axis;
    for (const Plot& p : c.plots) right = right || p.right_axis;

    std::set<std::pair<std::string, int>> named;  // legend entries so far
    for (const Plot& p : c.plots) {
        QColor col = is_transparent(p.color) ? QColor(Qt::black) : qcolor(p.color);
        QCPAxis* yaxis = p.right_axis ? plot->yAxis2 : plot->yAxis;
        if (p.limit == 3) {
            // The band reaches from the bottom to the top of the range its axis shows.
            if (p.x.size() < 2) continue;
            double lo = 0, hi = 1;
            detail::axis_range(c, p.right_axis ? 2 : 1, lo, hi);
            auto* band = new QCPCurve(plot->xAxis, yaxis);
            band->setData(QVector<double>{0, 1, 2, 3, 4}, QVector<double>{p.x[0], p.x[1], p.x[1], p.x[0], p.x[0]},
                          QVector<double>{lo, lo, hi, hi, lo}, true);
            band->setPen(is_transparent(p.color) ? QPen(Qt::NoPen) : QPen(col, 1.5));
            if (p.filled && !is_transparent(p.fill_color)) {
                QColor fill = qcolor(p.fill_color);
                fill.setAlpha(110);
                band->setBrush(fill);
            }
            name_in_legend(band, p, named);
            continue;
        }
        if (p.limit) {
            draw_limit(plot, p, yaxis);
            continue;
        }
        if (!p.text.empty()) {
            if (p.x.empty() || p.y.empty()) continue;
            auto* t = new QCPItemText(plot);
            t->position->setAxes(plot->xAxis, yaxis);
            t->position->setCoords(p.x[0], p.y[0]);
            t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
            t->setText(shown_text(p.text));
            t->setColor(col);
            t->setClipToAxisRect(true);
            continue;
        }
        QVector<double> xs(p.x.begin(), p.x.end()), ys(p.y.begin(), p.y.end());
        if (p.style == PlotStyle::Bars && !p.polygon) {
            auto* bars = new QCPBars(plot->xAxis, yaxis);
            double width = 1e300;
            for (int i = 1; i < xs.size(); ++i)
                if (xs[i] != xs[i - 1]) width = std::min(width, std::fabs(xs[i] - xs[i - 1]));
            if (width > 1e299) width = 1;
            bars->setWidth(width * 0.7);
            bars->setData(xs, ys);
            bars->setPen(QPen(col));
            QColor fill = col;
            fill.setAlpha(150);
            bars->setBrush(fill);
            name_in_legend(bars, p, named);
            continue;
        }
        auto* curve = new QCPCurve(plot->xAxis, yaxis);
        if (p.polygon && !xs.isEmpty()) {
            xs.push_back(xs.front());
            ys.push_back(ys.front());
        }
        QVector<double> ts(xs.size());
        for (int i = 0; i < ts.size(); ++i) ts[i] = i;
        curve->setData(ts, xs, ys, true);
        curve->setPen(QPen(col, 1.5));
        if (p.polygon) {
            if (p.filled && !is_transparent(p.fill_color)) {
                QColor fill = qcolor(p.fill_color);
                fill.setAlpha(110);
                curve->setBrush(fill);
            }
            if (is_transparent(p.color)) curve->setPen(Qt::NoPen);
        } else if (p.style == PlotStyle::Scatter) {
            curve->setLineStyle(QCPCurve::lsNone);
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssCircle, col, 5));
        } else if (p.style == PlotStyle::LineScatter) {
            curve->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssDisc, col, 4));
        }
        name_in_legend(curve, p, named);
    }
    place_legend(plot, !named.empty());

    apply_axis(plot->xAxis, c, 0);
    apply_axis(plot->yAxis, c, 1);
    plot->yAxis2->setVisible(right);
    if (right) apply_axis(plot->yAxis2, c, 2);
    if (!g.x_labels.empty() && !plot->xAxis->ticker().dynamicCast<BandTicker>()) {
        QStringList labels;
        for (const std::string& l : g.x_labels) labels << qs(l);
        plot->xAxis->setTicker(QSharedPointer<BandTicker>(new BandTicker(plot->xAxis, labels)));
    }

    for (const Cursor& cur : c.cursors) {
        if (is_transparent(cur.color)) continue;
        auto* tr = new QCPItemTracer(plot);
        tr->setStyle(QCPItemTracer::tsCrosshair);
        tr->position->setAxes(plot->xAxis, plot->yAxis);
        tr->position->setCoords(cur.x, cur.y);
        QPen pen(qcolor(cur.color));
        pen.setStyle(Qt::DashLine);
        tr->setPen(pen);
    }
    plot->replot();
}

}  // namespace ui::qt
