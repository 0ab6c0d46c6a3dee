#include "app/actionbutton.h"

#include "calc/windowlook.h"
#include "controls/colorbutton.h"

QPushButton *createActionButton(const QString &caption, QWidget *parent)
{
    auto *button = new TColorButton(parent);
    button->setText(caption);
    constexpr calc::Rgb face = calc::kActionButtonColor;
    button->SetBackColor(rgbColor(face.red, face.green, face.blue));
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}
