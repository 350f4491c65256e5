// Graph controls drawn with QCustomPlot: plots, text, polygons, axes and cursors.
#include "ui/qt/qt_internal.h"

#include <qcustomplot.h>

#include <algorithm>
#include <cmath>

namespace ui::qt {

QCustomPlot* make_graph(ViewImpl* impl, int panel, int control) {
    auto* plot = new QCustomPlot;
    plot->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    plot->setBackground(QApplication::palette().color(QPalette::Base));
    plot->xAxis2->setVisible(true);
    plot->xAxis2->setTickLabels(false);
    plot->xAxis2->setTicks(false);
    plot->yAxis2->setVisible(false);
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

// Range of the data plotted against one axis; false when there is none.
bool data_range(const detail::Control& c, int axis, bool log, double& lo, double& hi) {
    lo = 1e300;
    hi = -1e300;
    for (const Plot& p : c.plots) {
        if (axis > 0 && (p.right_axis ? 2 : 1) != axis) continue;
        const std::vector<double>& v = axis == 0 ? p.x : p.y;
        for (double d : v) {
            if (!std::isfinite(d) || (log && d <= 0)) continue;
            lo = std::min(lo, d);
            hi = std::max(hi, d);
        }
        if (p.style == PlotStyle::Bars && axis == 1 && !log) {
            lo = std::min(lo, 0.0);
            hi = std::max(hi, 0.0);
        }
    }
    return lo <= hi;
}

void apply_axis(QCPAxis* axis, const detail::Control& c, int index, bool categorical) {
    const AxisState& a = c.axes[index];
    set_scale(axis, a.log);
    axis->setLabel(qs(a.name));
    double lo = a.min, hi = a.max;
    if (a.autoscale && data_range(c, index, a.log, lo, hi)) {
        if (lo == hi) {
            double pad = a.log ? lo * 0.5 : (lo == 0 ? 1 : std::fabs(lo) * 0.1);
            lo -= pad;
            hi += a.log ? pad * 2 : pad;
        } else if (index > 0 && !a.log) {
            double pad = (hi - lo) * 0.05;
            lo -= pad;
            hi += pad;
        } else if (categorical) {
            lo -= 0.5;
            hi += 0.5;
        }
    }
    if (!(lo < hi)) hi = lo + 1;
    if (a.log && lo <= 0) lo = hi > 1 ? hi * 1e-3 : 1e-3;
    axis->setRange(lo, hi);
}

}  // namespace

void refresh_graph(QCustomPlot* plot, const detail::Control& c) {
    plot->clearPlottables();
    plot->clearItems();
    const detail::GraphDef& g = c.def->graph;
    bool right = g.right_axis;
    for (const Plot& p : c.plots) right = right || p.right_axis;

    for (const Plot& p : c.plots) {
        QColor col = is_transparent(p.color) ? QColor(Qt::black) : qcolor(p.color);
        QCPAxis* yaxis = p.right_axis ? plot->yAxis2 : plot->yAxis;
        if (!p.text.empty()) {
            if (p.x.empty() || p.y.empty()) continue;
            auto* t = new QCPItemText(plot);
            t->position->setAxes(plot->xAxis, yaxis);
            t->position->setCoords(p.x[0], p.y[0]);
            t->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
            t->setText(qs(p.text));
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
    }

    bool categorical = !g.x_labels.empty();
    apply_axis(plot->xAxis, c, 0, categorical);
    apply_axis(plot->yAxis, c, 1, false);
    plot->yAxis2->setVisible(right);
    if (right) apply_axis(plot->yAxis2, c, 2, false);
    if (categorical) {
        auto ticker = QSharedPointer<QCPAxisTickerText>(new QCPAxisTickerText);
        // Every band keeps its tick; only every few carry a label, so they do not overlap.
        size_t step = (g.x_labels.size() + 9) / 10;
        for (size_t i = 0; i < g.x_labels.size(); ++i)
            ticker->addTick(static_cast<double>(i), i % step == 0 ? qs(g.x_labels[i]) : QString());
        plot->xAxis->setTicker(ticker);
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
