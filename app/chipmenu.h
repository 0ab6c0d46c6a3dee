#pragma once

#include <QObject>
#include <QString>
#include <functional>

#include "calc/fields.h"
#include "chipwindow/chipconsole.h"

class QMenuBar;
class QWidget;

// The Chip menu beside Help: the chip window, a panel's statement sent to the chip after the
// user saw exactly what will be sent, and the correction panels filled from the chip. The
// chip window is made, and its module loaded, on the first use of the menu.
class ChipMenu : public QObject {
    Q_OBJECT
public:
    using Factory = std::function<ChipConsole *(QWidget *mainWindow, const calc::TFormatSettings &settings)>;
    // Asks whether to write the statement through the connection; true to go on.
    using Confirm = std::function<bool(QWidget *parent, const QString &statement, const QString &connection)>;
    using Inform = std::function<void(QWidget *parent, const QString &text)>;

    ChipMenu(QWidget *mainWindow, calc::Fields &panels, QMenuBar *menuBar);

    void setFactory(Factory factory) { m_factory = std::move(factory); }
    // Tests answer the questions here instead of in modal boxes.
    void setConfirm(Confirm confirm) { m_confirm = std::move(confirm); }
    void setInform(Inform inform) { m_inform = std::move(inform); }

    // The chip window, made on first use; nothing when its module cannot be loaded (said).
    ChipConsole *console();

    void send(std::string_view statementField, const QString &panelTitle);
    void fillCorrections();

private:
    // The chip window once it is connected; otherwise it is shown and the user told to
    // connect first, then to do WHAT ("send the statement"), and there is none.
    ChipConsole *connectedConsole(const QString &what);

    QWidget *m_mainWindow;
    calc::Fields &m_panels;
    Factory m_factory;
    Confirm m_confirm;
    Inform m_inform;
    ChipConsole *m_console = nullptr;
};

// The chip window from its module beside the program (or where it is installed), or nothing
// with the reason in `error`.
ChipConsole *loadChipConsole(QWidget *mainWindow, const calc::TFormatSettings &settings, QString *error);
