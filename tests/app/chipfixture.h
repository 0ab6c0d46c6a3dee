#pragma once

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include "app/chipmenu.h"
#include "chipwindow/chipwindow.h"
#include "tests/app/formfixture.h"
#include "tests/support/consoledoubleprocess.h"

// The Pico's answers come over a pseudo-terminal from another process: generous, since the
// machine may be busy, but well short of the test's own time limit.
constexpr int kPicoAnswerMs = 10000;

// The chip window made directly, as the module would make it.
inline void useChipWindowDirectly(TForm1 &form)
{
    form.chipMenu().setFactory(
        [](QWidget *mainWindow, const calc::TFormatSettings &settings) -> ChipConsole * {
            return new ChipWindow(mainWindow, settings);
        });
}

// The console double on a pseudo-terminal with these options; its path, as the user would
// type it in the port field.
inline QString ptyPath(const ConsoleDoubleProcess &pico)
{
    return pico.where().size() == 2 ? QString::fromStdString(pico.where()[1]) : QString();
}

inline QString chipStatus(const QWidget &chip) { return control<QLabel>(chip, "ChipStatus")->text(); }

// The user opens the Chip menu in the menu bar and clicks one of its entries.
inline void chooseChipEntry(TForm1 &form, const char *entry)
{
    QMenuBar *bar = form.menuBar();
    auto *menu = form.findChild<QMenu *>(QStringLiteral("Chip1"));
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(menu->menuAction()).center());
    if (!QTest::qWaitForWindowExposed(menu))
        qWarning("the Chip menu did not open");
    auto *action = menu->findChild<QAction *>(QString::fromLatin1(entry));
    const QPoint centre = menu->actionGeometry(action).center();
    QTest::mouseMove(menu, centre);
    QTest::mouseClick(menu, Qt::LeftButton, {}, centre);
}

// The chip window as the menu's first entry opens it.
inline ChipWindow *openChipWindow(TForm1 &form)
{
    chooseChipEntry(form, "ChipWindow1");
    auto *chip = form.findChild<ChipWindow *>(QStringLiteral("ChipWindow"));
    if (chip && !QTest::qWaitForWindowExposed(chip))
        qWarning("the chip window did not appear");
    return chip;
}

// Types the port's path and clicks Connect; true once the window offers to disconnect.
inline bool connectTo(QWidget &chip, const QString &port)
{
    typeInto(chip, "ChipPort", port);
    clickOn(chip, "ChipConnect");
    return control<QPushButton>(chip, "ChipConnect")->text() == QStringLiteral("&Disconnect");
}

// Clicks Read the registers and waits for the Pico's answer; the registers as shown.
inline QString readRegisters(QWidget &chip)
{
    auto *registers = control<QPlainTextEdit>(chip, "ChipRegisters");
    registers->clear();
    clickOn(chip, "ChipRead");
    if (!QTest::qWaitFor(
            [&] { return !registers->toPlainText().isEmpty() || !chipStatus(chip).startsWith("Reading"); },
            kPicoAnswerMs))
        qWarning("no registers came: %s", qPrintable(chipStatus(chip)));
    return registers->toPlainText();
}
