#include "app/actionbutton.h"

#include <QPushButton>

namespace {

// A flat lime face in every style, a darker one while pressed, a firmer edge with the focus.
const QString kLimeFace = QStringLiteral(
    "QPushButton { background-color: rgb(0, 255, 0); color: black; border: 1px solid rgb(105, 105, 105); }"
    "QPushButton:pressed { background-color: rgb(0, 192, 0); }"
    "QPushButton:focus { border: 2px solid black; }");

} // namespace

QPushButton *createActionButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    button->setStyleSheet(kLimeFace);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
