#include "controls/labelededit.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHideEvent>
#include <QLabel>

TLabeledEdit::TLabeledEdit(const QString &caption, QWidget *parent)
    : QLineEdit(parent), m_label(new QLabel(caption, parent))
{
    m_label->setTextFormat(Qt::PlainText);
    // Screen readers name the field after its caption (labelled-by).
    m_label->setBuddy(this);
    m_label->installEventFilter(this);
    fitLabel();
}

TLabeledEdit::~TLabeledEdit()
{
    if (m_label) {
        m_label->removeEventFilter(this);
        delete m_label;
    }
}

QLabel *TLabeledEdit::editLabel() const
{
    return m_label;
}

void TLabeledEdit::setLabelSpacing(int spacing)
{
    if (spacing == m_labelSpacing)
        return;
    m_labelSpacing = spacing;
    placeLabel();
}

void TLabeledEdit::setLabelSize(QSize designSize)
{
    m_labelDesignSize = designSize;
    m_labelDesignFontHeight = QFontMetricsF(m_label->font()).height();
    fitLabel();
}

void TLabeledEdit::moveEvent(QMoveEvent *event)
{
    QLineEdit::moveEvent(event);
    placeLabel();
}

void TLabeledEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    placeLabel();
}

void TLabeledEdit::showEvent(QShowEvent *event)
{
    QLineEdit::showEvent(event);
    if (m_label)
        m_label->setVisible(true);
}

void TLabeledEdit::hideEvent(QHideEvent *event)
{
    QLineEdit::hideEvent(event);
    if (m_label && !event->spontaneous())
        m_label->setVisible(false);
}

void TLabeledEdit::changeEvent(QEvent *event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && m_label)
        m_label->setEnabled(isEnabled());
}

bool TLabeledEdit::eventFilter(QObject *watched, QEvent *event)
{
    // A new font changes the label's size, and so where its top must be.
    if (event->type() == QEvent::FontChange && watched == m_label)
        fitLabel();
    return QLineEdit::eventFilter(watched, event);
}

void TLabeledEdit::fitLabel()
{
    // Measured again only when the font or the text changed: each measure lays the text out.
    if (!m_textSize.isValid() || m_measuredFont != m_label->font() || m_measuredText != m_label->text()) {
        m_textSize = m_label->fontMetrics().size(Qt::TextSingleLine, m_label->text());
        m_measuredFont = m_label->font();
        m_measuredText = m_label->text();
    }
    QSize size = m_textSize;
    if (!m_labelDesignSize.isEmpty() && m_labelDesignFontHeight > 0) {
        const qreal scale = QFontMetricsF(m_label->font()).height() / m_labelDesignFontHeight;
        size = size.expandedTo(QSize(qRound(m_labelDesignSize.width() * scale),
                                     qRound(m_labelDesignSize.height() * scale)));
    }
    m_label->resize(size);
    placeLabel();
}

void TLabeledEdit::placeLabel()
{
    if (!m_label)
        return;
    m_label->move(x(), y() - m_label->height() - m_labelSpacing);
}
