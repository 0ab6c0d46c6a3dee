#include "controls/label.h"

#include <QEvent>
#include <QResizeEvent>
#include <QStyle>

TLabel::TLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent)
{
    setTextFormat(Qt::PlainText);
}

void TLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    if (!m_fitting)
        m_givenSize = event->size();
    fitText();
}

void TLabel::changeEvent(QEvent *event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange)
        fitText();
}

void TLabel::showEvent(QShowEvent *event)
{
    QLabel::showEvent(event);
    fitText();
}

void TLabel::fitText()
{
    // A hidden label gets its resize events only when shown again, all in one, and could not
    // tell the size it was given from its own: it fits itself once shown.
    if (!isVisible())
        return;
    const QSize fitting = m_givenSize.expandedTo(textSize());
    if (fitting == size())
        return;
    m_fitting = true;
    resize(fitting);
    m_fitting = false;
}

// The size QLabel's size hint gives a one-line plain text without margins or frame, from one
// layout of the text where the hint lays it out three times (for its minimum size too). Any
// other label takes the hint itself.
QSize TLabel::textSize() const
{
    const bool plain = textFormat() == Qt::PlainText && !wordWrap() && margin() == 0 && frameWidth() == 0
                    && indent() <= 0 && contentsMargins().isNull() && minimumSize().isNull()
                    && !(buddy() && text().contains(u'&'));
    if (!plain)
        return sizeHint();
    ensurePolished();
    if (m_textSize.isValid() && m_measuredText == text() && m_measuredFont == font()
        && m_measuredFont.resolveMask() == font().resolveMask())
        return m_textSize;
    const int flags = (QStyle::visualAlignment(layoutDirection(), alignment()) & ~(Qt::AlignVCenter | Qt::AlignHCenter))
                    | Qt::TextExpandTabs;
    m_textSize = fontMetrics().boundingRect(0, 0, 2000, 2000, flags, text()).size();
    m_measuredText = text();
    m_measuredFont = font();
    return m_textSize;
}
