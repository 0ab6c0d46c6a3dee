#include "controls/colorbutton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

// A button shrunk to a few pixels leaves inverted rectangles; they cover nothing.
void fill(QPainter &painter, const QRect &r, const QColor &colour)
{
    if (!r.isEmpty())
        painter.fillRect(r, colour);
}

// One-pixel lines along the inside of r: top and left first, then bottom and right, which
// therefore take the two corners the pairs share, as the classic raised edge does.
void drawEdge(QPainter &painter, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    if (r.isEmpty())
        return;
    painter.fillRect(r.left(), r.top(), r.width(), 1, topLeft);
    painter.fillRect(r.left(), r.top(), 1, r.height(), topLeft);
    painter.fillRect(r.left(), r.bottom(), r.width(), 1, bottomRight);
    painter.fillRect(r.right(), r.top(), 1, r.height(), bottomRight);
}

// The dotted focus rectangle: every other pixel of r's outline inverted, in a checkerboard
// anchored at the widget's origin, each pixel at most once so that drawing it twice erases it.
void drawFocusRect(QPainter &painter, const QRect &r)
{
    if (r.isEmpty())
        return;
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const auto invert = [&painter](int x, int y) {
        if ((x + y) % 2 == 0)
            painter.fillRect(x, y, 1, 1, Qt::white);
    };
    for (int x = r.left(); x <= r.right(); ++x) {
        invert(x, r.top());
        if (r.bottom() != r.top())
            invert(x, r.bottom());
    }
    for (int y = r.top() + 1; y < r.bottom(); ++y) {
        invert(r.left(), y);
        if (r.right() != r.left())
            invert(r.right(), y);
    }
    painter.restore();
}

} // namespace

TColorButton::TColorButton(QWidget *parent)
    : QPushButton(parent)
{
    resize(75, 25);
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(qApp, &QApplication::focusChanged, this, &TColorButton::focusChanged);
}

void TColorButton::SetBackColor(TColor Value)
{
    if (Value == FBackColor)
        return;
    FBackColor = Value;
    update();
}

void TColorButton::SetForeColor(TColor Value)
{
    if (Value == FForeColor)
        return;
    FForeColor = Value;
    update();
}

void TColorButton::SetHoverColor(TColor Value)
{
    if (Value == FHoverColor)
        return;
    FHoverColor = Value;
    update();
}

void TColorButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    DrawButton(painter, rect());
}

// Qt can repeat an enter without a leave between (a window shown under a resting pointer
// gets one before the first move, and no leave when the pointer then moves off), and can
// send a leave that had no enter. Only the first enter and its leave count: a second save
// would store the hover colour as the colour to return to, and a stray leave would put back
// a colour that was never saved.
void TColorButton::enterEvent(QEnterEvent *event)
{
    pointerEntered();
    QPushButton::enterEvent(event);
}

void TColorButton::leaveEvent(QEvent *event)
{
    pointerLeft();
    QPushButton::leaveEvent(event);
}

// While a mouse button is held on this button, Qt sends it every move but no leave or enter
// until the release, so the moves tell when the pointer leaves it and comes back.
void TColorButton::mouseMoveEvent(QMouseEvent *event)
{
    if (event->buttons() != Qt::NoButton) {
        if (rect().contains(event->position().toPoint()))
            pointerEntered();
        else
            pointerLeft();
    }
    QPushButton::mouseMoveEvent(event);
}

void TColorButton::pointerEntered()
{
    if (m_pointerOver)
        return;
    m_pointerOver = true;
    FBackBeforeHoverColor = FBackColor;
    SetBackColor(FHoverColor);
    update();
}

void TColorButton::pointerLeft()
{
    if (!m_pointerOver)
        return;
    m_pointerOver = false;
    SetBackColor(FBackBeforeHoverColor);
    update();
}

// Enter clicks the focused button, as on the platform's own push buttons; Qt leaves Enter to
// default buttons only.
void TColorButton::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

void TColorButton::focusChanged(QWidget *, QWidget *now)
{
    // Only focus moves inside this button's window count; losing the focus to another
    // application or window leaves the window's active button as it was.
    if (!now || now->window() != window())
        return;
    SetButtonStyle(now == this || (!qobject_cast<QPushButton *>(now) && isDefault()));
}

void TColorButton::SetButtonStyle(bool Value)
{
    if (Value == IsFocused)
        return;
    IsFocused = Value;
    update();
}

QColor TColorButton::color(TColor value) const
{
    return toQColor(value, palette());
}

void TColorButton::DrawButton(QPainter &painter, const QRect &Rect)
{
    const bool IsDown = isDown();
    const bool IsDisabled = !isEnabled();
    const bool IsDefault = hasFocus();
    QRect R = Rect;

    if (IsFocused || IsDefault) {
        drawEdge(painter, R, color(clWindowFrame), color(clWindowFrame));
        R.adjust(1, 1, -1, -1);
    }

    if (IsDown) {
        drawEdge(painter, R, color(clBtnShadow), color(clBtnShadow));
        R.adjust(1, 1, -1, -1);
        fill(painter, R, color(clBtnFace));
        R.translate(1, 1);
    } else {
        drawEdge(painter, R, color(clBtnHighlight), color(cl3DDkShadow));
        drawEdge(painter, R.adjusted(1, 1, -1, -1), color(cl3DLight), color(clBtnShadow));
        R.adjust(2, 2, -2, -2);
    }

    if (!R.isEmpty()) {
        painter.fillRect(R, color(FBackColor));
        if (IsDisabled) {
            // Embossed: a highlight copy one pixel right and down under a shadow copy, the
            // caption measured and drawn as it stands, so an "&" shows as itself.
            const QFontMetrics metrics = painter.fontMetrics();
            const int tw = metrics.horizontalAdvance(text());
            const int th = metrics.height();
            const QPoint baseline(R.left() + (R.width() - tw) / 2,
                                  R.top() + (R.height() - th) / 2 + metrics.ascent());
            painter.setPen(color(clBtnHighlight));
            painter.drawText(baseline + QPoint(1, 1), text());
            painter.setPen(color(clBtnShadow));
            painter.drawText(baseline, text());
        } else {
            // Clipped to R: a caption wider than the face is cut at its edges.
            painter.setPen(color(FForeColor));
            painter.drawText(R, Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text());
        }
    }

    if (IsFocused && IsDefault)
        drawFocusRect(painter, Rect.adjusted(4, 4, -4, -4));
}
