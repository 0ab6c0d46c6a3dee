/*
 * Keeps the readings of the last kSpanMs milliseconds in a queue and draws them as three lines:
 * add() appends a point and drops those that have fallen out of the span, clear() empties it, and
 * paintEvent redraws everything from the stored points. Each series is scaled between its own
 * lowest and highest value, and time runs from the left edge to the newest point at the right. A
 * legend of the three names in their colours heads the plot.
 */
#include "chipwindow/readingplot.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace {

// Current, bus voltage, power: told apart by colour and by the legend's words.
const QColor kColors[3] = {QColor(0, 100, 200), QColor(200, 60, 0), QColor(0, 140, 60)};
const char *const kNames[3] = {"current", "bus voltage", "power"};

} // namespace

ReadingPlot::ReadingPlot(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(tr("Readings of the last minute"));
    setMinimumHeight(90);
}

void ReadingPlot::add(qint64 atMs, double current, double busVolts, double power)
{
    m_points.push_back({atMs, {current, busVolts, power}});
    // Points are appended in time order, so the old ones sit at the front; a point exactly kSpanMs
    // older than the newest is kept.
    while (!m_points.empty() && m_points.front().at < atMs - kSpanMs)
        m_points.pop_front();
    update();
}

void ReadingPlot::clear()
{
    m_points.clear();
    update();
}

void ReadingPlot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().mid().color());
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // The legend is drawn before the point check below, so it shows even with no line.
    int x = 6;
    for (int series = 0; series < 3; ++series) {
        painter.setPen(kColors[series]);
        const QString name = tr(kNames[series]);
        painter.drawText(x, fontMetrics().ascent() + 3, name);
        x += fontMetrics().horizontalAdvance(name) + 12;
    }
    // A line needs at least two points.
    if (m_points.size() < 2)
        return;
    const QRectF area = QRectF(rect()).adjusted(4, fontMetrics().height() + 6, -4, -4);
    const qint64 newest = m_points.back().at;
    painter.setRenderHint(QPainter::Antialiasing);
    for (int series = 0; series < 3; ++series) {
        // Lowest and highest value of this series; a range of 0 draws it flat at mid height.
        const auto [low, high] = std::minmax_element(m_points.begin(), m_points.end(), [series](const Point &a, const Point &b) {
            return a.values[series] < b.values[series];
        });
        const double bottom = low->values[series];
        const double range = high->values[series] - bottom;
        QPainterPath path;
        bool first = true;
        for (const Point &point : m_points) {
            // The newest point gets 1 (right edge), one kSpanMs older 0 (left edge); a point half
            // the span old lands at 0.5.
            const double along = 1.0 - static_cast<double>(newest - point.at) / kSpanMs;
            // A flat series runs through the middle.
            const double up = range > 0 ? (point.values[series] - bottom) / range : 0.5;
            // Widget y grows downward, so the series' highest value is drawn at the top of the
            // area.
            const QPointF at(area.left() + along * area.width(), area.bottom() - up * area.height());
            if (first)
                path.moveTo(at);
            else
                path.lineTo(at);
            first = false;
        }
        painter.setPen(QPen(kColors[series], 1.5));
        painter.drawPath(path);
    }
}
