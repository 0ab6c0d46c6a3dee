#include "app/actionbutton.h"

#include "controls/colorbutton.h"

QPushButton *createActionButton(const QString &caption, QWidget *parent)
{
    auto *button = new TColorButton(parent);
    button->setText(caption);
    button->SetBackColor(clLime);
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
