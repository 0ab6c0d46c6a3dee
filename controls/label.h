#pragma once

#include <QLabel>

// A one-line plain-text label that never cuts its text: whatever rectangle it is given, it
// grows to the right and downwards until its text fits. Fonts differ between machines, so a
// rectangle measured on one may be a few pixels short on another.
class TLabel : public QLabel {
    Q_OBJECT

public:
    TLabel(const QString &caption, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void fitText();
    QSize textSize() const;

    // The text's size for the font and text it was measured with.
    mutable QSize m_textSize;
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
};
