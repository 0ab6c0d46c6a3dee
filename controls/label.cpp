#include "controls/label.h"

#include <QEvent>

TLabel::TLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    fitText();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

void TLabel::fitText()
{
    const QSize fitting = size().expandedTo(sizeHint());
    if (fitting != size())
        resize(fitting);
}
