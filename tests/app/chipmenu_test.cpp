/*
 * Tests the main window's Chip menu against the console double, a separate process serving a
 * pseudo-terminal. The tests cover the menu's entries, sending the calibration statement only
 * after the confirm callback saw it and the connection, the refusals, writing a chip with another
 * manufacturer ID only when the chip window's insist callback agrees, and filling the correction
 * panels from the chip. init swaps the menu's confirm and inform dialogs for lambdas that record
 * into m_asked and m_told and answer with m_answer, so a test sets m_answer before it chooses an
 * entry. Each check of what reached the chip reads the registers back through the chip window.
 */
#include <QMenu>
#include <QMenuBar>

#include "tests/app/chipfixture.h"
#include "tests/support/uitestmain.h"

// The main window's Chip menu: its entries, a panel's statement sent only after the user saw
// exactly that statement, and the correction panels filled from the chip, against the console
// double on a pseudo-terminal.
class TestChipMenu : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void menuStandsBesideHelp();
    void sendShowsTheStatementFirst_data();
    void sendShowsTheStatementFirst();
    void sendRefused_data();
    void sendRefused();
    void anotherChipIsWrittenOnlyWhenInsisted_data();
    void anotherChipIsWrittenOnlyWhenInsisted();
    void fillTheCorrectionsFromTheChip();
    void fillFailsWithoutACalibration();

private:
    // One call of the confirm callback: the statement shown and the connection it would go to.
    struct Question {
        QString statement;
        QString connection;
    };

    // The chip window, connected to the double.
    ChipWindow *connectedChip(const ConsoleDoubleProcess &pico);
    // The calibration panel's statement for this shunt, through its button.
    QString calculateCalibration(const QString &shunt);
    QString calibrationRegister(ChipWindow &chip);

    std::unique_ptr<TForm1> m_form;
    // Each confirm call, in order.
    QList<Question> m_asked;
    // The text of every inform message.
    QStringList m_told;
    // What the recorded confirm returns; it is read at call time, so setting it after init still
    // takes effect.
    bool m_answer = false;
};

void TestChipMenu::init()
{
    m_form = openForm();
    // Builds the chip window in-process through the menu's factory.
    useChipWindowDirectly(*m_form);
    m_asked.clear();
    m_told.clear();
    m_form->chipMenu().setConfirm([this](QWidget *, const QString &statement, const QString &connection) {
        m_asked.append({statement, connection});
        return m_answer;
    });
    m_form->chipMenu().setInform([this](QWidget *, const QString &text) { m_told.append(text); });
}

void TestChipMenu::cleanup() { m_form.reset(); }

ChipWindow *TestChipMenu::connectedChip(const ConsoleDoubleProcess &pico)
{
    ChipWindow *chip = openChipWindow(*m_form);
    // A failed connection only warns and still returns the window, so the caller's own check of
    // connection() reports it.
    if (chip && !connectTo(*chip, ptyPath(pico)))
        qWarning("not connected: %s", qPrintable(chipStatus(*chip)));
    return chip;
}

QString TestChipMenu::calculateCalibration(const QString &shunt)
{
    typeInto(*m_form, "Edit2", shunt);
    // ColorButton4 is the calibration panel's button, and its statement appears in Edit5.
    clickOn(*m_form, "ColorButton4");
    return textOf(*m_form, "Edit5");
}

// The calibration register's lines as the chip window shows them after a read.
QString TestChipMenu::calibrationRegister(ChipWindow &chip)
{
    const QString registers = readRegisters(chip);
    // Starts at the register's "(05h)" label and stops before the next blank line; without the
    // label the whole text is returned, so a failing check prints everything. If no blank line
    // follows, mid gets a negative length and takes the rest.
    const qsizetype at = registers.indexOf("(05h)");
    return at < 0 ? registers : registers.mid(at, registers.indexOf("\n\n", at) - at);
}

void TestChipMenu::menuStandsBesideHelp()
{
    const QList<QAction *> bar = m_form->menuBar()->actions();
    // Exactly two menus: Help first, Chip second.
    QCOMPARE(bar.size(), 2);
    QCOMPARE(bar[0]->objectName(), QStringLiteral("Help1"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Chip"));
    QMenu *chip = bar[1]->menu();
    QVERIFY(chip);
    QStringList entries;
    for (const QAction *action : chip->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    QCOMPARE(entries, (QStringList{"Chip &window", "-", "Send the &calibration statement…",
                                   "Send the c&onfiguration statement…", "Send the current co&rrection statement…", "-",
                                   "&Fill the corrections from the chip"}));
    // Nothing made until the menu is used: the module stays unloaded at start.
    QVERIFY(!m_form->findChild<ChipWindow *>());
}

void TestChipMenu::sendShowsTheStatementFirst_data()
{
    QTest::addColumn<bool>("accept");
    QTest::addColumn<QString>("calibration");

    // A declined send must leave the register at 0000h, the value the double starts with.
    QTest::newRow("declined") << false << "Value: 0000h (0)";
    QTest::newRow("accepted") << true << "Value: 0A00h (2560)";
}

void TestChipMenu::sendShowsTheStatementFirst()
{
    QFETCH(bool, accept);
    QFETCH(QString, calibration);

    const ConsoleDoubleProcess pico(ConsoleDoubleProcess::Serves::Pty, {"--bus-open"});
    ChipWindow *chip = connectedChip(pico);
    QVERIFY(chip && !chip->connection().isEmpty());
    const QString statement = calculateCalibration("0.002");
    // A 0.002 ohm shunt gives &H0A,&H00, which the register later shows as 0A00h (2560).
    QCOMPARE(statement, QStringLiteral("I2C WRITE &H40,&H00,&H03,&H05,&H0A,&H00"));

    m_answer = accept;
    chooseChipEntry(*m_form, "SendCalibration1");
    QCOMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].statement, statement);
    QCOMPARE(m_asked[0].connection, ptyPath(pico));
    // No inform message, because an accepted or declined confirm is not a refusal.
    QVERIFY(m_told.isEmpty());
    // Only an accepted send waits for the write status; a declined one reads the register at once.
    if (accept)
        QTRY_VERIFY2_WITH_TIMEOUT(chipStatus(*chip).startsWith("Written and read back as written: 05h = 0A00h"),
                                  qPrintable(chipStatus(*chip)), kPicoAnswerMs);
    const QString reads = calibrationRegister(*chip);
    QVERIFY2(reads.contains(calibration), qPrintable(reads));
}

void TestChipMenu::sendRefused_data()
{
    QTest::addColumn<bool>("connect");
    QTest::addColumn<QString>("shunt");
    QTest::addColumn<QString>("told");

    QTest::newRow("no statement yet") << true << "" << "The calibration panel shows no statement yet";
    QTest::newRow("not connected") << false << "0.002" << "Connect to the Pico in the chip window first";
}

void TestChipMenu::sendRefused()
{
    QFETCH(bool, connect);
    QFETCH(QString, shunt);
    QFETCH(QString, told);

    const ConsoleDoubleProcess pico(ConsoleDoubleProcess::Serves::Pty, {"--bus-open"});
    // Without connecting, chip stays null until the refusal opens the window.
    ChipWindow *chip = connect ? connectedChip(pico) : nullptr;
    if (!shunt.isEmpty())
        calculateCalibration(shunt);

    m_answer = true;
    chooseChipEntry(*m_form, "SendCalibration1");
    // The send is refused before any confirm, although m_answer would accept it.
    QVERIFY(m_asked.isEmpty());
    QCOMPARE(m_told.size(), 1);
    QVERIFY2(m_told[0].startsWith(told), qPrintable(m_told[0]));
    if (!chip) {
        // Told where to connect: the chip window is open.
        chip = m_form->findChild<ChipWindow *>();
        QVERIFY(chip && chip->isVisible());
        // Connecting only now lets the read prove that the refused send wrote nothing.
        QVERIFY(connectTo(*chip, ptyPath(pico)));
    }
    QVERIFY(calibrationRegister(*chip).contains("Value: 0000h (0)"));
}

void TestChipMenu::anotherChipIsWrittenOnlyWhenInsisted_data()
{
    QTest::addColumn<bool>("insist");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("calibration");

    QTest::newRow("cancelled") << false << "The chip at &H40 on I2C is not an INA226" << "Value: 0000h (0)";
    QTest::newRow("insisted") << true << "Written and read back as written: 05h = 0A00h" << "Value: 0A00h (2560)";
}

void TestChipMenu::anotherChipIsWrittenOnlyWhenInsisted()
{
    QFETCH(bool, insist);
    QFETCH(QString, status);
    QFETCH(QString, calibration);

    // The double reports manufacturer ID 0x1234, which the insist message must quote as 1234h.
    const ConsoleDoubleProcess pico(ConsoleDoubleProcess::Serves::Pty, {"--bus-open", "--manufacturer-id", "0x1234"});
    ChipWindow *chip = connectedChip(pico);
    QVERIFY(chip && !chip->connection().isEmpty());
    QStringList insistedOn;
    // Records the warning and the statement shown, and answers with the row's insist.
    chip->setInsist([&](QWidget *, const QString &message, const QString &statement) {
        insistedOn << message << statement;
        return insist;
    });
    const QString statement = calculateCalibration("0.002");
    // The menu's confirm must pass so that the chip window reaches its own insist question.
    m_answer = true;
    chooseChipEntry(*m_form, "SendCalibration1");

    QTRY_VERIFY2_WITH_TIMEOUT(chipStatus(*chip).startsWith(status), qPrintable(chipStatus(*chip)), kPicoAnswerMs);
    // Two strings means the insist callback ran exactly once.
    QCOMPARE(insistedOn.size(), 2);
    QVERIFY2(insistedOn[0].contains("manufacturer ID reads 1234h"), qPrintable(insistedOn[0]));
    QCOMPARE(insistedOn[1], statement);
    if (insist)
        QVERIFY2(chipStatus(*chip).contains("Written as you insisted"), qPrintable(chipStatus(*chip)));
    const QString reads = calibrationRegister(*chip);
    QVERIFY2(reads.contains(calibration), qPrintable(reads));
}

void TestChipMenu::fillTheCorrectionsFromTheChip()
{
    // 1 A through the double's 0.0025 ohm shunt, with the calibration for 0.002 ohm written:
    // the current register reads 1250 and its LSB for 0.002 ohm is 1 mA.
    const ConsoleDoubleProcess pico(ConsoleDoubleProcess::Serves::Pty, {"--bus-open"});
    ChipWindow *chip = connectedChip(pico);
    QVERIFY(chip && !chip->connection().isEmpty());
    calculateCalibration("0.002");
    m_answer = true;
    chooseChipEntry(*m_form, "SendCalibration1");
    QTRY_VERIFY2_WITH_TIMEOUT(chipStatus(*chip).startsWith("Written"), qPrintable(chipStatus(*chip)),
                              kPicoAnswerMs);
    // Typed before the fill so that the final checks show the fill leaves these two fields alone.
    typeInto(*m_form, "LabeledEdit2", "1.3");
    typeInto(*m_form, "LabeledEdit4", "12.1");

    chooseChipEntry(*m_form, "FillCorrections1");
    // Stops at the first of a filled field or an inform message, so a refusal fails promptly with
    // its text.
    QTRY_VERIFY2_WITH_TIMEOUT(!textOf(*m_form, "LabeledEdit1").isEmpty() || !m_told.isEmpty(),
                              qPrintable(chipStatus(*chip)), kPicoAnswerMs);
    QVERIFY2(m_told.isEmpty(), qPrintable(m_told.join('\n')));
    // The bytes are read from the chip's calibration register, matching what the send wrote.
    QCOMPARE(textOf(*m_form, "LabeledEdit8"), QStringLiteral("&H0A,&H00"));
    // 1250 counts at 1 mA each gives 1.25.
    QCOMPARE(textOf(*m_form, "LabeledEdit1"), QStringLiteral("1.25"));
    QCOMPARE(textOf(*m_form, "LabeledEdit3"), QStringLiteral("12"));
    QCOMPARE(textOf(*m_form, "LabeledEdit2"), QStringLiteral("1.3"));
    QCOMPARE(textOf(*m_form, "LabeledEdit4"), QStringLiteral("12.1"));
}

void TestChipMenu::fillFailsWithoutACalibration()
{
    const ConsoleDoubleProcess pico(ConsoleDoubleProcess::Serves::Pty, {"--bus-open"});
    ChipWindow *chip = connectedChip(pico);
    QVERIFY(chip && !chip->connection().isEmpty());
    // Nothing has been written, so the register holds 0000h and the fill must refuse.
    const QString oldBytes = textOf(*m_form, "LabeledEdit8");

    chooseChipEntry(*m_form, "FillCorrections1");
    QTRY_VERIFY2_WITH_TIMEOUT(!m_told.isEmpty(), qPrintable(chipStatus(*chip)), kPicoAnswerMs);
    QVERIFY2(m_told[0].contains("calibration", Qt::CaseInsensitive), qPrintable(m_told[0]));
    // A refused fill changes no field.
    QCOMPARE(textOf(*m_form, "LabeledEdit8"), oldBytes);
    QCOMPARE(textOf(*m_form, "LabeledEdit1"), QString());
    QCOMPARE(textOf(*m_form, "LabeledEdit3"), QString());
}

VELMORA_UI_TEST_MAIN(TestChipMenu)
#include "chipmenu_test.moc"
