#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "chipwindow/readingplot.h"
#include "tests/app/chipfixture.h"
#include "tests/support/uitestmain.h"

// The chip window against the console double on a pseudo-terminal, opened as QSerialPort
// opens /dev/ttyACM0: connecting, the registers, the live readings, a lost connection and the
// chip tools, all through clicks and typing.
class TestChipWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void readsTheRegisters_data();
    void readsTheRegisters();
    void connectionRefused_data();
    void connectionRefused();
    void watchShowsTheReadingsAndPlotsThem();
    void requestWhileWatching_data();
    void requestWhileWatching();
    void droppedConnectionIsReported();
    void chipTools_data();
    void chipTools();

private:
    std::unique_ptr<TForm1> m_form;
    ChipWindow *m_chip = nullptr;
};

void TestChipWindow::init()
{
    m_form = openForm();
    useChipWindowDirectly(*m_form);
    m_chip = openChipWindow(*m_form);
    QVERIFY(m_chip);
}

void TestChipWindow::cleanup()
{
    m_chip = nullptr;
    m_form.reset();
}

void TestChipWindow::readsTheRegisters_data()
{
    QTest::addColumn<QStringList>("pico");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("sda");
    QTest::addColumn<QString>("scl");
    QTest::addColumn<QString>("expected");

    QTest::newRow("bus already open") << QStringList{"--bus-open"} << "&H40" << "" << ""
                                      << "Manufacturer ID: an INA226's";
    QTest::newRow("bus opened on the pins given") << QStringList{} << "&H40" << "GP0" << "GP1"
                                                  << "Manufacturer ID: an INA226's";
    QTest::newRow("another address") << QStringList{"--bus-open", "--address", "0x41", "--bus", "5"} << "&H41" << ""
                                     << "" << "Bus voltage: 5 V";
}

void TestChipWindow::readsTheRegisters()
{
    QFETCH(QStringList, pico);
    QFETCH(QString, address);
    QFETCH(QString, sda);
    QFETCH(QString, scl);
    QFETCH(QString, expected);

    std::vector<std::string> options;
    for (const QString &option : pico)
        options.push_back(option.toStdString());
    const ConsoleDoubleProcess double_(ConsoleDoubleProcess::Serves::Pty, options);
    typeInto(*m_chip, "ChipAddress", address);
    typeInto(*m_chip, "ChipSda", sda);
    typeInto(*m_chip, "ChipScl", scl);
    QVERIFY2(connectTo(*m_chip, ptyPath(double_)), qPrintable(chipStatus(*m_chip)));
    QCOMPARE(m_chip->connection(), ptyPath(double_));

    const QString registers = readRegisters(*m_chip);
    QVERIFY2(registers.contains(expected), qPrintable(registers + '\n' + chipStatus(*m_chip)));
    QCOMPARE(chipStatus(*m_chip), QStringLiteral("Registers read."));
}

void TestChipWindow::connectionRefused_data()
{
    QTest::addColumn<QString>("port");
    QTest::addColumn<QString>("telnet");
    QTest::addColumn<QString>("said");

    QTest::newRow("no port") << "" << "" << "Choose the Pico's serial port";
    QTest::newRow("a port that is not there") << "/dev/velmora-no-such-port" << ""
                                              << "There is no serial port";
    QTest::newRow("telnet port out of range") << "" << "127.0.0.1:70000" << "is no telnet address";
}

void TestChipWindow::connectionRefused()
{
    QFETCH(QString, port);
    QFETCH(QString, telnet);
    QFETCH(QString, said);

    typeInto(*m_chip, "ChipTelnet", telnet);
    QVERIFY(!connectTo(*m_chip, port));
    QVERIFY2(chipStatus(*m_chip).contains(said), qPrintable(chipStatus(*m_chip)));
    QVERIFY(m_chip->connection().isEmpty());
    QVERIFY(!control(*m_chip, "ChipRead")->isEnabled());
}

void TestChipWindow::watchShowsTheReadingsAndPlotsThem()
{
    const ConsoleDoubleProcess double_(ConsoleDoubleProcess::Serves::Pty, {"--bus-open"});
    QVERIFY2(connectTo(*m_chip, ptyPath(double_)), qPrintable(chipStatus(*m_chip)));
    auto *plot = control<ReadingPlot>(*m_chip, "ChipPlot");
    auto *current = control<QLabel>(*m_chip, "ChipCurrent");
    auto *bus = control<QLabel>(*m_chip, "ChipBus");
    auto *power = control<QLabel>(*m_chip, "ChipPower");

    clickOn(*m_chip, "ChipWatch");
    QTRY_VERIFY2_WITH_TIMEOUT(plot->count() >= 3, qPrintable(chipStatus(*m_chip)), kPicoAnswerMs);
    QCOMPARE(bus->text(), QStringLiteral("Bus voltage: 12 V"));
    // The calibration is 0 after power-on: current and power read as 0.
    QVERIFY2(current->text().startsWith("Current: 0"), qPrintable(current->text()));
    QVERIFY2(power->text().startsWith("Power: 0"), qPrintable(power->text()));

    clickOn(*m_chip, "ChipWatch");
    QVERIFY(!control<QPushButton>(*m_chip, "ChipWatch")->isChecked());
    // A reading already asked for may still come; after that, none.
    QTest::qWait(700);
    const int stopped = plot->count();
    QTest::qWait(1200);
    QCOMPARE(plot->count(), stopped);
    // The line is free again.
    QVERIFY(readRegisters(*m_chip).contains("Manufacturer ID: an INA226's"));
}

// A request while watching ends the watch first; where the watch opened the bus it still has
// to close it, and the request waits for that rather than failing as busy.
void TestChipWindow::requestWhileWatching_data()
{
    QTest::addColumn<QStringList>("pico");
    QTest::addColumn<QString>("sda");
    QTest::addColumn<QString>("scl");

    QTest::newRow("bus already open") << QStringList{"--bus-open"} << "" << "";
    QTest::newRow("bus opened by the watch") << QStringList{} << "GP0" << "GP1";
}

void TestChipWindow::requestWhileWatching()
{
    QFETCH(QStringList, pico);
    QFETCH(QString, sda);
    QFETCH(QString, scl);

    std::vector<std::string> options;
    for (const QString &option : pico)
        options.push_back(option.toStdString());
    const ConsoleDoubleProcess double_(ConsoleDoubleProcess::Serves::Pty, options);
    typeInto(*m_chip, "ChipSda", sda);
    typeInto(*m_chip, "ChipScl", scl);
    QVERIFY2(connectTo(*m_chip, ptyPath(double_)), qPrintable(chipStatus(*m_chip)));
    auto *plot = control<ReadingPlot>(*m_chip, "ChipPlot");
    clickOn(*m_chip, "ChipWatch");
    QTRY_VERIFY2_WITH_TIMEOUT(plot->count() >= 1, qPrintable(chipStatus(*m_chip)), kPicoAnswerMs);

    const QString registers = readRegisters(*m_chip);
    QVERIFY2(registers.contains("Manufacturer ID: an INA226's"), qPrintable(chipStatus(*m_chip)));
    QVERIFY(!control<QPushButton>(*m_chip, "ChipWatch")->isChecked());
    // The watch stays ended.
    const int stopped = plot->count();
    QTest::qWait(1200);
    QCOMPARE(plot->count(), stopped);
}

void TestChipWindow::droppedConnectionIsReported()
{
    const ConsoleDoubleProcess double_(ConsoleDoubleProcess::Serves::Pty, {"--bus-open", "--drop-after", "40"});
    QVERIFY2(connectTo(*m_chip, ptyPath(double_)), qPrintable(chipStatus(*m_chip)));

    clickOn(*m_chip, "ChipRead");
    auto *connect = control<QPushButton>(*m_chip, "ChipConnect");
    QTRY_COMPARE_WITH_TIMEOUT(connect->text(), QStringLiteral("&Connect"), kPicoAnswerMs);
    QVERIFY2(chipStatus(*m_chip).contains("connection to the Pico is lost"), qPrintable(chipStatus(*m_chip)));
    QVERIFY(m_chip->connection().isEmpty());
    QVERIFY(!control(*m_chip, "ChipRead")->isEnabled());
    QVERIFY(!control(*m_chip, "ChipWatch")->isEnabled());
}

void TestChipWindow::chipTools_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("bus");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");

    QTest::newRow("a calibration statement read back")
        << "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00" << "" << "" << "ChipToolDecode"
        << "Register: calibration (05h)\nValue: 0800h (2048)";
    QTest::newRow("a reading modelled") << "" << "1" << "12" << "ChipToolModel" << "Current register: 03E8h (1000)";
    QTest::newRow("a statement that is no I2C WRITE") << "PRINT 1" << "" << "" << "ChipToolDecode"
                                                << "Expected I2C WRITE at character 1";
    QTest::newRow("a current that is no number") << "" << "one amp" << "12" << "ChipToolModel"
                                            << "'one amp' is not a valid floating point value";
}

void TestChipWindow::chipTools()
{
    QFETCH(QString, statement);
    QFETCH(QString, current);
    QFETCH(QString, bus);
    QFETCH(QString, button);
    QFETCH(QString, shown);

    typeInto(*m_chip, "ChipToolStatement", statement);
    typeInto(*m_chip, "ChipToolCurrent", current);
    typeInto(*m_chip, "ChipToolBus", bus);
    clickOn(*m_chip, button.toLatin1().constData());
    const QString output = control<QPlainTextEdit>(*m_chip, "ChipToolOutput")->toPlainText();
    QVERIFY2(output.contains(shown), qPrintable(output));
}

VELMORA_UI_TEST_MAIN(TestChipWindow)
#include "chipwindow_test.moc"
