#include "app/errordialog.h"

#include <QWidget>

#include "app/errorbox.h"
#include "calc/dialogtext.h"
#include "calc/number/errors.h"

ErrorDialog::ErrorDialog(QString caption) : m_caption(std::move(caption)) {}

void ErrorDialog::run(QWidget *parent, const std::function<void()> &handler) const
{
    try {
        handler();
    } catch (const calc::ECalcError &failure) {
        show(parent, QString::fromStdU16String(calc::DialogText(failure.message())));
    }
}

void ErrorDialog::showMessageBox(QWidget *parent, const QString &caption, const QString &text)
{
    ErrorBox box(caption, text, parent);
    box.exec();
    // Not every window manager hands the activation back to the box's owner by itself.
    if (parent)
        parent->window()->activateWindow();
}
