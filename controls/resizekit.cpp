#include "controls/resizekit.h"

#include <QResizeEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <cmath>

namespace {

// A scaled length, to the nearest pixel; never 0, so no control vanishes.
int scaled(int designLength, double factor)
{
    return std::max(1, static_cast<int>(std::lround(designLength * factor)));
}

QFont withPoints(QFont font, int points)
{
    font.setPixelSize(TResizeKit::pixelsForPoints(points));
    return font;
}

QRect availableArea()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

} // namespace

int TResizeKit::pixelsForPoints(int points)
{
    return (points * kDesignDpi + 36) / 72;
}

int TResizeKit::pointsForPixels(int pixels)
{
    return (pixels * 72 + kDesignDpi / 2) / kDesignDpi;
}

TResizeKit::TResizeKit(QWidget *form, QWidget *client, QSize designClientSize)
    : QObject(form), m_form(form), m_client(client), m_designClientSize(designClientSize),
      m_clientFont(client->font()), m_clientPoints(pointsForPixels(client->font().pixelSize()))
{
    m_form->installEventFilter(this);
    m_client->installEventFilter(this);
    if (QScreen *screen = QGuiApplication::primaryScreen())
        connect(screen, &QScreen::availableGeometryChanged, this, &TResizeKit::limitToScreen);
}

void TResizeKit::addControl(QWidget *control)
{
    const bool ownFont = control->testAttribute(Qt::WA_SetFont);
    m_controls.push_back({control, control->geometry(), control->font(),
                          ownFont ? pointsForPixels(control->font().pixelSize()) : 0});
}

bool TResizeKit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client && event->type() == QEvent::Resize && !m_form->isMinimized())
        relayout(static_cast<QResizeEvent *>(event)->size());
    if (watched == m_form) {
        if (event->type() == QEvent::Show && !m_placed) {
            m_placed = true;
            limitToScreen();
            placeInsideScreen();
        } else if (event->type() == QEvent::Move) {
            // The frame's size is known only once the window manager has framed the window.
            limitToScreen();
        }
    }
    return QObject::eventFilter(watched, event);
}

void TResizeKit::relayout(QSize clientSize)
{
    const double fx = double(clientSize.width()) / m_designClientSize.width();
    const double fy = double(clientSize.height()) / m_designClientSize.height();
    const double fontFactor = std::min(fx, fy);

    m_form->setUpdatesEnabled(false);
    const int windowPoints = std::max(1, static_cast<int>(std::lround(m_clientPoints * fontFactor)));
    m_client->setFont(withPoints(m_clientFont, windowPoints));
    for (const DesignControl &design : m_controls) {
        if (!design.control)
            continue;
        // The font first: a control that sizes itself to its text then fits the new rectangle
        // once, for the font it keeps.
        if (design.points > 0) {
            const int points = std::max(1, static_cast<int>(std::floor(design.points * fontFactor)));
            design.control->setFont(withPoints(design.font, points));
        }
        design.control->setGeometry(scaled(design.rect.x(), fx), scaled(design.rect.y(), fy),
                                    scaled(design.rect.width(), fx), scaled(design.rect.height(), fy));
    }
    m_form->setUpdatesEnabled(true);
}

void TResizeKit::limitToScreen()
{
    const QRect area = availableArea();
    if (area.isEmpty())
        return;
    const QRect frame = m_form->frameGeometry();
    const QRect inner = m_form->geometry();
    const QSize frameExtra(frame.width() - inner.width(), frame.height() - inner.height());
    const QSize limit = area.size() - frameExtra;
    if (m_form->maximumSize() != limit)
        m_form->setMaximumSize(limit);
}

void TResizeKit::placeInsideScreen()
{
    const QRect area = availableArea();
    if (area.isEmpty())
        return;
    const QRect frame = m_form->frameGeometry();
    const int left = std::clamp(frame.left(), area.left(), std::max(area.left(), area.right() - frame.width() + 1));
    const int top = std::clamp(frame.top(), area.top(), std::max(area.top(), area.bottom() - frame.height() + 1));
    if (left != frame.left() || top != frame.top())
        m_form->move(left, top);
}
