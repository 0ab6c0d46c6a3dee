#pragma once

#include <QObject>

#include "calc/windowlook.h"

class QStyle;
class QWidget;

// Hints are shown only on the controls given one: after the pointer has rested on such a
// control for kShowAfterMs, and removed again after kHideAfterMs.
class Hints : public QObject {
    Q_OBJECT

public:
    static constexpr int kShowAfterMs = calc::kHintShowAfterMs;
    static constexpr int kHideAfterMs = calc::kHintHideAfterMs;

    explicit Hints(QObject *parent);

    void add(QWidget *control, const QString &hint);

    // The application's style with the hint delay above; the toolkit reads the delay from it.
    static QStyle *createStyle();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
