#pragma once

#include <QWidget>
#include <deque>

// The last minute of readings, current, bus voltage and power, each drawn to its own scale
// so all three show their shape; the newest at the right.
class ReadingPlot : public QWidget {
    Q_OBJECT
public:
    static constexpr qint64 kSpanMs = 60000;

    explicit ReadingPlot(QWidget *parent = nullptr);

    // A reading at `atMs` on any steady clock; older ones than a minute before it go.
    void add(qint64 atMs, double current, double busVolts, double power);
    void clear();
    int count() const { return static_cast<int>(m_points.size()); }

    QSize sizeHint() const override { return {360, 120}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Point {
        qint64 at;
        double values[3];
    };
    std::deque<Point> m_points;
};
