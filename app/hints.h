#pragma once

#include <QObject>

class QStyle;
class QWidget;

// Hints are shown only on the controls given one: after the pointer has rested on such a
// control for kShowAfterMs, and removed again after kHideAfterMs.
class Hints : public QObject {
    Q_OBJECT

public:
    static constexpr int kShowAfterMs = 500;
    static constexpr int kHideAfterMs = 2500;

    explicit Hints(QObject *parent);

    void add(QWidget *control, const QString &hint);

    // The application's style with the hint delay above; the toolkit reads the delay from it.
    static QStyle *createStyle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
