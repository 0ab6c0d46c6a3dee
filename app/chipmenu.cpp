#include "app/chipmenu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLibrary>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>

#include "qtbridge/texts.h"

namespace {

bool askBeforeSending(QWidget *parent, const QString &statement, const QString &connection)
{
    QMessageBox box(QMessageBox::Question, QCoreApplication::translate("ChipMenu", "Send to the chip"),
                    QCoreApplication::translate("ChipMenu", "Write this statement to the chip through %1?\n\n%2\n\n"
                                                            "Velmora reads the register back afterwards.")
                        .arg(connection, statement),
                    QMessageBox::Yes | QMessageBox::Cancel, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Cancel);
    return box.exec() == QMessageBox::Yes;
}

void tell(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::Information, QCoreApplication::translate("ChipMenu", "Chip"), text, QMessageBox::Ok,
                    parent);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

ChipMenu::ChipMenu(QWidget *mainWindow, calc::Fields &panels, QMenuBar *menuBar)
    : QObject(mainWindow), m_mainWindow(mainWindow), m_panels(panels), m_confirm(askBeforeSending), m_inform(tell)
{
    QMenu *menu = menuBar->addMenu(tr("&Chip"));
    menu->setObjectName("Chip1");
    const auto add = [&](const QString &text, const char *name, auto slot) {
        QAction *action = menu->addAction(text);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, slot);
    };
    add(tr("Chip &window"), "ChipWindow1", [this] {
        if (ChipConsole *chip = console())
            chip->showWindow();
    });
    menu->addSeparator();
    add(tr("Send the &calibration statement…"), "SendCalibration1", [this] { send("Edit5", tr("calibration")); });
    add(tr("Send the c&onfiguration statement…"), "SendConfiguration1",
        [this] { send("Edit15", tr("configuration")); });
    add(tr("Send the current co&rrection statement…"), "SendCurrentCorrection1",
        [this] { send("LabeledEdit5", tr("current correction")); });
    menu->addSeparator();
    add(tr("&Fill the corrections from the chip"), "FillCorrections1", [this] { fillCorrections(); });
}

ChipConsole *ChipMenu::console()
{
    if (!m_console && m_factory)
        m_console = m_factory(m_mainWindow, m_panels.formatSettings());
    return m_console;
}

ChipConsole *ChipMenu::connectedConsole(const QString &what)
{
    ChipConsole *chip = console();
    if (chip && chip->connection().isEmpty()) {
        chip->showWindow();
        m_inform(m_mainWindow, tr("Connect to the Pico in the chip window first, then %1.").arg(what));
        return nullptr;
    }
    return chip;
}

void ChipMenu::send(std::string_view statementField, const QString &panelTitle)
{
    const QString statement = toQString(m_panels.text(statementField)).trimmed();
    if (statement.isEmpty()) {
        m_inform(m_mainWindow, tr("The %1 panel shows no statement yet: calculate it first.").arg(panelTitle));
        return;
    }
    ChipConsole *chip = connectedConsole(tr("send the statement"));
    if (chip && m_confirm(m_mainWindow, statement, chip->connection()))
        chip->send(statement);
}

void ChipMenu::fillCorrections()
{
    ChipConsole *chip = connectedConsole(tr("fill the corrections"));
    if (!chip)
        return;
    chip->readForCorrections(toQString(m_panels.text("Edit2")), toQString(m_panels.text("LabeledEdit7")),
                             [this](const ChipConsole::Readings &readings) {
                                 if (!readings.error.isEmpty()) {
                                     m_inform(m_mainWindow, readings.error);
                                     return;
                                 }
                                 m_panels.setText("LabeledEdit8", toUtf16(readings.oldCalibration));
                                 m_panels.setText("LabeledEdit1", toUtf16(readings.displayedCurrent));
                                 m_panels.setText("LabeledEdit3", toUtf16(readings.displayedVolts));
                             });
}

ChipConsole *loadChipConsole(QWidget *mainWindow, const calc::TFormatSettings &settings, QString *error)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    const QStringList places{programDir + "/velmora-chip",
                             QDir::cleanPath(programDir + '/' + VELMORA_CHIP_MODULE_FROM_PROGRAM + "/velmora-chip")};
    QStringList reasons;
    for (const QString &place : places) {
        QLibrary module(place);
        if (const auto create = reinterpret_cast<CreateChipConsole>(module.resolve(VELMORA_CREATE_CHIP_CONSOLE)))
            return create(mainWindow, settings);
        reasons << module.errorString();
    }
    *error = QCoreApplication::translate("ChipMenu", "The chip window's module cannot be loaded: %1")
                 .arg(reasons.join("; "));
    return nullptr;
}
