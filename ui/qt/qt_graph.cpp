// Graph controls drawn with QCustomPlot: plots, text, polygons, axes and cursors.
#include "ui/qt/qt_internal.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

namespace ui::qt {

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

namespace {

void set_scale(QCPAxis* axis, bool log) {
    auto want = log ? QCPAxis::stLogarithmic : QCPAxis::stLinear;
    if (axis->scaleType() == want) return;
    axis->setScaleType(want);
    if (log)
        axis->setTicker(QSharedPointer<QCPAxisTickerLog>(new QCPAxisTickerLog));
    else
        axis->setTicker(QSharedPointer<QCPAxisTicker>(new QCPAxisTicker));
}

void apply_axis(QCPAxis* axis, const detail::Control& c, int index) {
    const AxisState& a = c.axes[index];
    set_scale(axis, a.log);
    axis->setLabel(shown_text(a.name).trimmed());  // " PWL (dB)" of the old code has no margin to keep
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
