#pragma once

#include "controls/tcolor.h"

#include <QPushButton>

class QPainter;

// A push button that paints itself: its own face colour, caption colour, and a face colour
// shown while the pointer is over it. Everything else (caption, font, enabled state, focus,
// tab order, click, the keys that click it, the accelerator) is the push button's own.
class TColorButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(TColor BackColor READ BackColor WRITE SetBackColor)
    Q_PROPERTY(TColor ForeColor READ ForeColor WRITE SetForeColor)
    Q_PROPERTY(TColor HoverColor READ HoverColor WRITE SetHoverColor)

public:
    explicit TColorButton(QWidget *parent = nullptr);

    TColor BackColor() const { return FBackColor; }
    TColor ForeColor() const { return FForeColor; }
    TColor HoverColor() const { return FHoverColor; }
    void SetBackColor(TColor Value);
    void SetForeColor(TColor Value);
    void SetHoverColor(TColor Value);

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void pointerEntered();
    void pointerLeft();
    void focusChanged(QWidget *old, QWidget *now);
    void SetButtonStyle(bool Value);
    void DrawButton(QPainter &painter, const QRect &Rect);
    QColor color(TColor value) const;

    TColor FBackBeforeHoverColor = clBlack;
    // True while this is the window's active button: it has the focus, or it is the
    // default button and the focus is on a control that is not a push button.
    bool IsFocused = false;
    TColor FBackColor = clBtnFace;
    TColor FForeColor = clBtnText;
    TColor FHoverColor = clBtnFace;
    bool m_pointerOver = false;
};
