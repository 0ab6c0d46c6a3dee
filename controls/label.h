#pragma once

#include <QLabel>

// A one-line plain-text label that never cuts its text: whatever rectangle it is given, it
// grows to the right and downwards until its text fits. Fonts differ between machines, so a
// rectangle measured on one may be a few pixels short on another. It grows from the rectangle
// it was given, not from its grown size, so a smaller font brings it back to that rectangle.
class TLabel : public QLabel {
    Q_OBJECT

public:
    TLabel(const QString &caption, QWidget *parent);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void fitText();
    QSize textSize() const;

    // The size given from outside; the label's own resizing to fit its text leaves it alone.
    QSize m_givenSize;
    bool m_fitting = false;

    // The text's size for the font and text it was measured with.
    mutable QSize m_textSize;
    mutable QString m_measuredText;
    mutable QFont m_measuredFont;
};
