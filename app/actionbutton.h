#pragma once

class QPushButton;
class QString;
class QWidget;

// The button that runs a panel's action: a colour button with a lime face, never the
// window's default button. Every action button of the window is made here.
QPushButton *createActionButton(const QString &caption, QWidget *parent);
