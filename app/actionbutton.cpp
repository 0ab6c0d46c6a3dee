#include "app/actionbutton.h"

#include <QPushButton>

namespace {

const QColor kLime(0, 255, 0);

} // namespace

QPushButton *createActionButton(const QString &caption, QWidget *parent)
{
    auto *button = new QPushButton(caption, parent);
    QPalette palette = button->palette();
    palette.setColor(QPalette::Button, kLime);
    palette.setColor(QPalette::ButtonText, Qt::black);
    button->setPalette(palette);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
