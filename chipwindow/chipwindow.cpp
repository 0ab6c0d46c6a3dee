/*
 * Drives the chip window: builds its controls, opens a ConsoleLink to a serial port or a telnet
 * address, and turns the link's results into status text, decoded registers, live readings and the
 * correction panels' readings. A request to the chip first passes target() (address and pins) and
 * ready() (link open, no other answer awaited, a running watch stopped). whenFree() then starts it
 * at once or holds it in m_pending until the 10 ms timer finds the link free. Each request sets
 * m_waiting before its link call, so resultArrived can tell what a result answers and route it.
 */
#include "chipwindow/chipwindow.h"

#include <QComboBox>
#include <QElapsedTimer>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QVBoxLayout>

#include "batch/requesterror.h"
#include "batch/toolrun.h"
#include "calc/ina226/defaultshunt.h"
#include "calc/ina226/ina226registers.h"
#include "calc/ina226/statementdecoder.h"
#include "calc/number/errors.h"
#include "chipwindow/readingplot.h"
#include "console/correctionreadings.h"
#include "console/pins.h"
#include "console/registerreport.h"
#include "console/session.h"
#include "qtbridge/texts.h"

namespace {

constexpr console::Millis kWatchIntervalMs = 500;
// How often a request waiting for a stopped watch looks whether the link is free.
constexpr int kFreeCheckMs = 10;

// Lines come out as "caption: text", then warnings and notes, one per line; the line keyed
// "address" is left out.
QString reportText(const calc::ToolReport &report)
{
    QString text;
    for (const calc::ReportLine &line : report.lines)
        if (line.key != "address")
            text += toQString(line.caption) + ": " + toQString(line.text) + '\n';
    for (const std::u16string &warning : report.warnings)
        text += "Warning: " + toQString(warning) + '\n';
    for (const std::u16string &note : report.notes)
        text += "Note: " + toQString(note) + '\n';
    return text;
}

// Text of the first line with this key, or an empty string when the report has none; showReading
// uses the empty case to fall back to raw steps.
QString lineText(const calc::ToolReport &report, std::string_view key)
{
    for (const calc::ReportLine &line : report.lines)
        if (line.key == key)
            return toQString(line.text);
    return {};
}

} // namespace

// The link buttons start disabled through setConnected(false); the Write-anyway question is a
// message box unless setInsist replaces it.
ChipWindow::ChipWindow(QWidget *mainWindow, const calc::TFormatSettings &settings)
    : QWidget(mainWindow, Qt::Window), m_settings(settings)
{
    setObjectName("ChipWindow");
    setWindowTitle(tr("Velmora: the chip"));
    createControls();
    connect(&m_link, &ConsoleLink::resultReady, this, &ChipWindow::resultArrived);
    m_freeCheck.setInterval(kFreeCheckMs);
    // Polls every kFreeCheckMs while a request waits in m_pending, and runs it on the first tick
    // the link is not busy.
    connect(&m_freeCheck, &QTimer::timeout, this, [this] {
        if (m_link.busy())
            return;
        m_freeCheck.stop();
        // m_pending is emptied before the request runs, so a request that calls whenFree again
        // keeps its new pending entry, and ready() no longer sees this one as waiting.
        std::exchange(m_pending, {})();
    });
    // A lost link goes through setConnected(false), which also fails a correction reading in
    // progress with its own message.
    connect(&m_link, &ConsoleLink::lost, this, [this] {
        setConnected(false);
        status(tr("The connection to the Pico is lost. Check the cable or the network, and connect again."));
    });
    setConnected(false);
    // True only when "Write anyway" was clicked; Cancel is the default button, so Enter or closing
    // the box does not write.
    m_insist = [](QWidget *parent, const QString &message, const QString &statement) {
        QMessageBox box(QMessageBox::Warning, tr("Write anyway?"), message, QMessageBox::NoButton, parent);
        box.setInformativeText(tr("Write %1 to it all the same?").arg(statement));
        QPushButton *anyway = box.addButton(tr("Write anyway"), QMessageBox::AcceptRole);
        box.setDefaultButton(box.addButton(QMessageBox::Cancel));
        box.exec();
        return box.clickedButton() == anyway;
    };
}

ChipWindow::~ChipWindow() = default;

void ChipWindow::createControls()
{
    auto *layout = new QVBoxLayout(this);

    auto *linkBox = new QGroupBox(tr("Connection"), this);
    auto *linkForm = new QFormLayout(linkBox);
    m_port = new QComboBox(linkBox);
    m_port->setObjectName("ChipPort");
    m_port->setEditable(true);
    m_port->setAccessibleName(tr("Serial port"));
    auto *refresh = new QPushButton(tr("&Refresh"), linkBox);
    connect(refresh, &QPushButton::clicked, this, &ChipWindow::refreshPorts);
    auto *portRow = new QHBoxLayout;
    portRow->addWidget(m_port, 1);
    portRow->addWidget(refresh);
    linkForm->addRow(tr("Serial &port:"), portRow);
    m_telnet = new QLineEdit(linkBox);
    m_telnet->setObjectName("ChipTelnet");
    m_telnet->setPlaceholderText(tr("or a telnet address: 192.168.1.20:23"));
    linkForm->addRow(tr("&Telnet:"), m_telnet);
    m_address = new QLineEdit("&H40", linkBox);
    m_address->setObjectName("ChipAddress");
    linkForm->addRow(tr("I2C &address:"), m_address);
    m_sda = new QLineEdit(linkBox);
    m_sda->setObjectName("ChipSda");
    m_sda->setPlaceholderText(tr("only where the bus is not open: GP4"));
    m_scl = new QLineEdit(linkBox);
    m_scl->setObjectName("ChipScl");
    m_scl->setPlaceholderText(tr("GP5"));
    auto *pinRow = new QHBoxLayout;
    pinRow->addWidget(m_sda);
    pinRow->addWidget(m_scl);
    linkForm->addRow(tr("SDA, SCL:"), pinRow);
    // The default shunt is shown with the user's decimal separator, so it reads back through the
    // same format settings the rest of the window uses.
    m_shunt = new QLineEdit(toQString(calc::kDefaultShunt).replace('.', QChar(m_settings.DecimalSeparator)), linkBox);
    m_shunt->setObjectName("ChipShunt");
    linkForm->addRow(tr("S&hunt (ohms):"), m_shunt);
    m_connect = new QPushButton(linkBox);
    m_connect->setObjectName("ChipConnect");
    connect(m_connect, &QPushButton::clicked, this, &ChipWindow::connectOrDisconnect);
    m_interrupt = new QPushButton(tr("&Interrupt the program (Ctrl-C)"), linkBox);
    m_interrupt->setObjectName("ChipInterrupt");
    // ready() stops a running watch first; Waiting::Interrupt makes the answer report that the
    // Pico is at its prompt.
    connect(m_interrupt, &QPushButton::clicked, this, [this] {
        if (!ready())
            return;
        m_waiting = Waiting::Interrupt;
        m_link.interrupt();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_connect);
    buttons->addWidget(m_interrupt);
    linkForm->addRow(buttons);
    layout->addWidget(linkBox);

    m_status = new QLabel(this);
    m_status->setObjectName("ChipStatus");
    m_status->setWordWrap(true);
    m_status->setTextFormat(Qt::PlainText);
    layout->addWidget(m_status);

    auto *registerBox = new QGroupBox(tr("Registers"), this);
    auto *registerLayout = new QVBoxLayout(registerBox);
    m_read = new QPushButton(tr("Read the &registers"), registerBox);
    m_read->setObjectName("ChipRead");
    connect(m_read, &QPushButton::clicked, this, &ChipWindow::readRegisters);
    m_registers = new QPlainTextEdit(registerBox);
    m_registers->setObjectName("ChipRegisters");
    m_registers->setReadOnly(true);
    m_registers->setAccessibleName(tr("Registers read"));
    registerLayout->addWidget(m_read);
    registerLayout->addWidget(m_registers);
    layout->addWidget(registerBox, 1);

    auto *watchBox = new QGroupBox(tr("Live readings"), this);
    auto *watchLayout = new QVBoxLayout(watchBox);
    m_watch = new QPushButton(watchBox);
    m_watch->setObjectName("ChipWatch");
    m_watch->setCheckable(true);
    m_watch->setText(tr("&Watch"));
    connect(m_watch, &QPushButton::clicked, this, &ChipWindow::toggleWatch);
    auto *values = new QHBoxLayout;
    m_current = new QLabel(watchBox);
    m_current->setObjectName("ChipCurrent");
    m_bus = new QLabel(watchBox);
    m_bus->setObjectName("ChipBus");
    m_power = new QLabel(watchBox);
    m_power->setObjectName("ChipPower");
    for (QLabel *label : {m_current, m_bus, m_power}) {
        label->setTextFormat(Qt::PlainText);
        values->addWidget(label);
    }
    m_plot = new ReadingPlot(watchBox);
    m_plot->setObjectName("ChipPlot");
    watchLayout->addWidget(m_watch);
    watchLayout->addLayout(values);
    watchLayout->addWidget(m_plot);
    layout->addWidget(watchBox);

    auto *toolBox = new QGroupBox(tr("Chip tools"), this);
    auto *toolForm = new QFormLayout(toolBox);
    m_statement = new QLineEdit(toolBox);
    m_statement->setObjectName("ChipToolStatement");
    m_statement->setPlaceholderText("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00");
    auto *decode = new QPushButton(tr("Read it &back"), toolBox);
    decode->setObjectName("ChipToolDecode");
    connect(decode, &QPushButton::clicked, this, &ChipWindow::decodeStatement);
    auto *decodeRow = new QHBoxLayout;
    decodeRow->addWidget(m_statement, 1);
    decodeRow->addWidget(decode);
    toolForm->addRow(tr("&Statement:"), decodeRow);
    m_trueCurrent = new QLineEdit(toolBox);
    m_trueCurrent->setObjectName("ChipToolCurrent");
    m_trueBus = new QLineEdit(toolBox);
    m_trueBus->setObjectName("ChipToolBus");
    auto *model = new QPushButton(tr("&Model a reading"), toolBox);
    model->setObjectName("ChipToolModel");
    connect(model, &QPushButton::clicked, this, &ChipWindow::modelReading);
    auto *modelRow = new QHBoxLayout;
    modelRow->addWidget(new QLabel(tr("Current (A):"), toolBox));
    modelRow->addWidget(m_trueCurrent);
    modelRow->addWidget(new QLabel(tr("Bus (V):"), toolBox));
    modelRow->addWidget(m_trueBus);
    modelRow->addWidget(model);
    toolForm->addRow(modelRow);
    m_tools = new QPlainTextEdit(toolBox);
    m_tools->setObjectName("ChipToolOutput");
    m_tools->setReadOnly(true);
    m_tools->setAccessibleName(tr("Chip tools' answer"));
    toolForm->addRow(m_tools);
    layout->addWidget(toolBox, 1);

    // Runs last because it fills m_port, which exists only from here on.
    refreshPorts();
}

void ChipWindow::refreshPorts()
{
    // The combo is editable, so the text the user typed or chose is kept across the clear; an
    // empty text leaves the first port found showing.
    const QString chosen = m_port->currentText();
    m_port->clear();
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        m_port->addItem(port.systemLocation());
    if (!chosen.isEmpty())
        m_port->setEditText(chosen);
}

void ChipWindow::showWindow()
{
    show();
    raise();
    activateWindow();
}

// Empty while the link is closed, even though m_connection still holds the last address.
QString ChipWindow::connection() const { return m_link.isOpen() ? m_connection : QString(); }

void ChipWindow::status(const QString &text) { m_status->setText(text); }

// Interrupt, Read and Watch need an open link; on disconnect every waiting state, pending request
// and the watch button are reset so nothing later waits on a closed link.
void ChipWindow::setConnected(bool connected)
{
    m_connect->setText(connected ? tr("&Disconnect") : tr("&Connect"));
    for (QWidget *needsLink : std::initializer_list<QWidget *>{m_interrupt, m_read, m_watch})
        needsLink->setEnabled(connected);
    if (!connected) {
        m_watch->setChecked(false);
        m_waiting = Waiting::Nothing;
        m_freeCheck.stop();
        m_pending = {};
        // The callback is moved out and m_correction cleared before it runs, so the callback may
        // start another readForCorrections.
        if (m_correction) {
            Readings failedReadings;
            failedReadings.error = tr("The connection to the Pico is lost.");
            auto done = std::move(m_correction->done);
            m_correction.reset();
            done(failedReadings);
        }
    }
}

void ChipWindow::connectOrDisconnect()
{
    if (m_link.isOpen()) {
        m_link.close();
        setConnected(false);
        status(tr("Disconnected."));
        return;
    }
    ConsoleAddress address;
    // A non-empty telnet field takes precedence over the serial port; telnetAddress accepts HOST
    // or HOST:PORT.
    if (!m_telnet->text().trimmed().isEmpty()) {
        const std::optional<ConsoleAddress> telnet = telnetAddress(m_telnet->text().trimmed());
        if (!telnet) {
            status(tr("'%1' is no telnet address: give HOST or HOST:PORT.").arg(m_telnet->text()));
            return;
        }
        address = *telnet;
    } else {
        address.port = m_port->currentText().trimmed();
        if (address.port.isEmpty()) {
            status(tr("Choose the Pico's serial port, or give its telnet address."));
            return;
        }
    }
    QString error;
    if (!m_link.open(address, &error)) {
        status(error);
        return;
    }
    // Kept for connection() and the status line; connection() hides it once the link closes.
    m_connection = address.text();
    setConnected(true);
    status(tr("Connected to %1.").arg(m_connection));
}

// Reads the I2C address and optional pins from the form; each failure is written to the status
// line and gives nullopt, which callers pass on (readForCorrections copies the status as its
// error).
std::optional<console::Target> ChipWindow::target()
{
    console::Target target;
    try {
        target.address = calc::readAddress(toUtf16(m_address->text()));
    } catch (const calc::ECalcError &e) {
        status(tr("I2C address: %1.").arg(toQString(e.message())));
        return std::nullopt;
    }
    // Pins are read only when either field has text; the two are joined as "SDA,SCL" (GP4 and GP5
    // give "GP4,GP5") for readPins.
    if (!m_sda->text().trimmed().isEmpty() || !m_scl->text().trimmed().isEmpty()) {
        target.pins = console::readPins((m_sda->text() + ',' + m_scl->text()).toStdString());
        if (!target.pins) {
            status(tr("Give SDA and SCL as pins such as GP4 and GP5, or leave both empty."));
            return std::nullopt;
        }
    }
    return target;
}

// Gatekeeper of every request: a watch does not block a new request but is stopped for it, while
// any other awaited answer or a pending request does.
bool ChipWindow::ready()
{
    if (!m_link.isOpen()) {
        status(tr("Connect to the Pico first."));
        return false;
    }
    // m_pending counts too: a request waiting for the link has already set no m_waiting, yet a
    // second one would overwrite it in whenFree.
    if ((m_waiting != Waiting::Nothing && m_waiting != Waiting::Watch) || m_pending) {
        status(tr("Velmora is still waiting for the Pico's answer."));
        return false;
    }
    // Unchecking the button and clearing m_waiting here means later watch results fall to
    // Waiting::Nothing; whenFree then waits for the link to finish the stopped watch.
    if (m_waiting == Waiting::Watch) {
        m_link.stopWatch();
        m_watch->setChecked(false);
        m_waiting = Waiting::Nothing;
    }
    return true;
}

// Holds one request only; ready() refuses new requests while one is pending, so none is
// overwritten.
void ChipWindow::whenFree(std::function<void()> request)
{
    if (!m_link.busy()) {
        request();
        return;
    }
    m_pending = std::move(request);
    m_freeCheck.start();
}

void ChipWindow::readRegisters()
{
    // target() runs before ready(), so a bad address or pin is reported without stopping a running
    // watch.
    const std::optional<console::Target> chip = target();
    if (!chip || !ready())
        return;
    status(tr("Reading the registers…"));
    // The target is captured by value, so a form edit made while the request waits does not change
    // what is read.
    whenFree([this, chip = *chip] {
        m_waiting = Waiting::Registers;
        m_link.read(chip, console::allRegisters());
    });
}

void ChipWindow::toggleWatch()
{
    // The click has already toggled the button, so unchecked here means the user is turning the
    // watch off.
    if (!m_watch->isChecked()) {
        if (m_pending) { // the watch had not started yet
            m_freeCheck.stop();
            m_pending = {};
            return;
        }
        if (m_waiting == Waiting::Watch)
            m_link.stopWatch();
        else if (m_waiting == Waiting::WatchCalibration)
            return; // its answer is on the way, and starts no watch now
        // With Waiting::WatchCalibration it returns above instead, so resultArrived still takes
        // that answer and, seeing the button unchecked, starts no watch.
        m_waiting = Waiting::Nothing;
        return;
    }
    const std::optional<console::Target> chip = target();
    if (!chip || !ready()) {
        m_watch->setChecked(false);
        return;
    }
    // ready() unchecks the button when it stops a watch, so it is checked again here.
    m_watch->setChecked(true);
    m_plot->clear();
    // The calibration in use first: it turns the current and power registers into units.
    whenFree([this, chip = *chip] {
        m_waiting = Waiting::WatchCalibration;
        m_link.read(chip, {calc::kCalibrationPointer});
    });
}

void ChipWindow::send(const QString &statement)
{
    // Shown first so the status line that reports the write, or why it could not start, is
    // visible.
    showWindow();
    if (!ready())
        return;
    const std::optional<console::Target> chip = target();
    if (!chip)
        return;
    // Statement and pins are kept so that a forced retry after a wrong-chip answer writes exactly
    // the same thing.
    m_lastWrite = SentWrite{statement, chip->pins};
    startWrite(false);
}

void ChipWindow::startWrite(bool force)
{
    status(tr("Writing %1…").arg(m_lastWrite->statement));
    // The write is copied into the request, so it holds what was current when startWrite ran, and
    // force passes the user's insistence to the link.
    whenFree([this, write = *m_lastWrite, force] {
        m_waiting = Waiting::Write;
        m_link.write(toUtf16(write.statement), write.pins, force);
    });
}

void ChipWindow::readForCorrections(const QString &shunt, const QString &multiplier,
                                    std::function<void(const Readings &)> done)
{
    const std::optional<console::Target> chip = target();
    if (!chip || !ready()) {
        Readings none;
        // The error is whatever target() or ready() just wrote to the status line, such as
        // "Connect to the Pico first."
        none.error = m_status->text();
        done(none);
        return;
    }
    // Stored before the request starts, so a failure or a lost link from here on reaches done
    // through finishCorrections or setConnected.
    m_correction = Correction{shunt, multiplier, {}, std::move(done)};
    status(tr("Reading the calibration and %1 readings…").arg(console::kCorrectionReadingCount));
    whenFree([this, chip = *chip] {
        m_waiting = Waiting::CorrectionCalibration;
        m_link.read(chip, {calc::kCalibrationPointer});
    });
}

void ChipWindow::resultArrived(const console::Result &result)
{
    // Every state but Watch answers one result, so m_waiting falls back to Nothing before
    // dispatch; the cases that chain into a next step set it again, and a failed watch result ends
    // the watch too.
    const Waiting waiting = m_waiting;
    if (waiting != Waiting::Watch || !result.ok())
        m_waiting = Waiting::Nothing;
    if (!result.ok()) {
        // Correction failures go to finishCorrections instead of failed(), so the caller's done
        // learns the error.
        if (waiting == Waiting::CorrectionCalibration || waiting == Waiting::CorrectionReadings) {
            finishCorrections(result);
            return;
        }
        failed(result);
        // Another chip's IDs stop a write until the user, told what they read, insists.
        if (waiting == Waiting::Write && result.failure == console::Failure::WrongChip && m_lastWrite
            && m_insist(this, toQString(result.message), m_lastWrite->statement))
            startWrite(true);
        return;
    }
    // Here the result is ok; each case uses it by the state saved before m_waiting was reset.
    switch (waiting) {
    case Waiting::Registers: showRegisters(result); break;
    case Waiting::Write: {
        QString text = tr("Written and read back as written:");
        // Each register written is listed as its pointer in two hex digits and the value read back
        // in four.
        for (const console::ReadBack &check : result.readBack)
            text += ' ' + toQString(calc::hexWithSuffix(check.pointer, 2)) + " = "
                    + toQString(calc::hexWithSuffix(check.actual, 4));
        for (const std::u16string &note : result.notes)
            text += '\n' + toQString(note);
        status(text);
        break;
    }
    case Waiting::WatchCalibration:
        // The read asked for the calibration register alone, so it is the first value; showReading
        // uses it to turn current and power into units.
        m_calibration = result.registers.front().value;
        if (!m_watch->isChecked())
            break; // turned off while the calibration was read
        // m_waiting becomes Watch so later ok results keep it and land in showReading; if target()
        // now fails, no watch starts and the state stays Watch.
        m_waiting = Waiting::Watch;
        if (const std::optional<console::Target> chip = target())
            m_link.watch(*chip, kWatchIntervalMs);
        break;
    case Waiting::Watch: showReading(result); break;
    case Waiting::CorrectionCalibration:
        // The same calibration read as the watch's, but stored with the correction samples instead
        // of m_calibration.
        m_correction->samples.calibration = result.registers.front().value;
        m_waiting = Waiting::CorrectionReadings;
        if (const std::optional<console::Target> chip = target())
            m_link.watch(*chip, console::kCorrectionReadingInterval);
        break;
    case Waiting::CorrectionReadings:
        // Set again because the reset above cleared it, and the watch keeps sending readings until
        // enough are in.
        m_waiting = Waiting::CorrectionReadings;
        // Once add() returns true, the watch is stopped and the averaged readings are passed on.
        if (m_correction->samples.add(result)) {
            m_link.stopWatch();
            m_waiting = Waiting::Nothing;
            finishCorrections(result);
        }
        break;
    case Waiting::Interrupt: status(tr("The Pico is at its prompt.")); break;
    case Waiting::Nothing: break;
    }
}

// Moves the correction out and clears m_correction before the callback, so done may start another
// reading; done gets either the link's message or the three texts, or a calculation error.
void ChipWindow::finishCorrections(const console::Result &result)
{
    Correction correction = std::move(*m_correction);
    m_correction.reset();
    Readings readings;
    if (!result.ok()) {
        readings.error = toQString(result.message);
    } else {
        try {
            const console::CorrectionReadings got = console::correctionReadings(
                correction.samples, toUtf16(correction.shunt), toUtf16(correction.multiplier), m_settings);
            readings.oldCalibration = toQString(got.oldCalibration);
            readings.displayedCurrent = toQString(got.displayedCurrent);
            readings.displayedVolts = toQString(got.displayedVolts);
        } catch (const calc::ECalcError &e) {
            readings.error = toQString(e.message());
        }
    }
    // The status line shows the same error as readings.error, or the count of readings averaged.
    status(readings.error.isEmpty() ? tr("Filled from the chip: the calibration and %1 readings averaged.")
                                          .arg(console::kCorrectionReadingCount)
                                    : readings.error);
    correction.done(readings);
}

// Any failure ends the watch button's checked state, and the link's notes follow its message on
// their own lines.
void ChipWindow::failed(const console::Result &result)
{
    m_watch->setChecked(false);
    QString text = toQString(result.message);
    for (const std::u16string &note : result.notes)
        text += '\n' + toQString(note);
    status(text);
}

void ChipWindow::showRegisters(const console::Result &result)
{
    console::ReadingContext context;
    context.settings = m_settings;
    context.shunt = toUtf16(m_shunt->text());
    if (const std::optional<console::Target> chip = target())
        context.address = chip->address;
    // The calibration is looked up first, so current and power can be described in units whatever
    // order the registers came in.
    for (const console::RegisterValue &reg : result.registers)
        if (reg.pointer == calc::kCalibrationPointer)
            context.calibration = reg.value;
    QString text;
    for (const console::RegisterValue &reg : result.registers) {
        try {
            // One register's calculation error (from the shunt text) stops the whole update,
            // leaving the previous register text in place.
            text += reportText(console::describeRegister(reg, context)) + '\n';
        } catch (const calc::ECalcError &e) {
            status(tr("Shunt: %1.").arg(toQString(e.message())));
            return;
        }
    }
    // trimmed() drops the blank line each report ends with.
    m_registers->setPlainText(text.trimmed());
    status(tr("Registers read."));
}

// Updates the three labels and adds one point to the plot from a watch result; a register missing
// from the result leaves its label as it was and plots 0.
void ChipWindow::showReading(const console::Result &result)
{
    console::ReadingContext context;
    context.settings = m_settings;
    context.shunt = toUtf16(m_shunt->text());
    context.calibration = m_calibration;
    double values[3] = {0, 0, 0};
    for (const console::RegisterValue &reg : result.registers) {
        calc::ToolReport report;
        try {
            report = console::describeRegister(reg, context);
        } catch (const calc::ECalcError &) {
            // With an empty context the register is still described, only without the shunt and
            // calibration, so its unit line may be missing and the label falls back to steps.
            report = console::describeRegister(reg, {});
        }
        // The current register is read as a signed 16-bit value: 65535 becomes -1, 32768 becomes
        // -32768, 32767 stays.
        const double asSigned = reg.value >= 0x8000 ? reg.value - 65536.0 : reg.value;
        if (reg.pointer == calc::kBusVoltagePointer) {
            m_bus->setText(tr("Bus voltage: %1").arg(lineText(report, "bus-voltage")));
            values[1] = reg.value;
        } else if (reg.pointer == calc::kPowerPointer) {
            const QString power = lineText(report, "power");
            m_power->setText(tr("Power: %1").arg(power.isEmpty() ? tr("%1 steps").arg(reg.value) : power));
            values[2] = reg.value;
        } else if (reg.pointer == calc::kCurrentPointer) {
            const QString current = lineText(report, "current");
            m_current->setText(tr("Current: %1").arg(current.isEmpty() ? tr("%1 steps").arg(asSigned) : current));
            values[0] = asSigned;
        }
    }
    // Each series has its own scale on the plot, so the registers draw the same shapes as
    // the amperes, volts and watts they stand for.
    m_plot->add(static_cast<qint64>(result.at), values[0], values[1], values[2]);
}

void ChipWindow::decodeStatement()
{
    // The decode tool reads the statement text back; the shunt option is added only when the field
    // has text, leaving the tool's own default otherwise.
    batch::ToolRequest request{batch::findTool(u"decode"), toUtf16(m_statement->text()), {}, m_settings, {}};
    // An outcome's error and a thrown RequestError both end up in the tools' output box instead of
    // the status line.
    if (!m_shunt->text().isEmpty())
        request.options.emplace_back(u"shunt", toUtf16(m_shunt->text()));
    try {
        const batch::ToolOutcome outcome = batch::runTool(request);
        m_tools->setPlainText(outcome.error ? toQString(*outcome.error) : reportText(outcome.report));
    } catch (const batch::RequestError &e) {
        m_tools->setPlainText(toQString(e.message));
    }
}

void ChipWindow::modelReading()
{
    // The reading tool takes no input text, only the current and bus options, plus the shunt when
    // one is given.
    batch::ToolRequest request{batch::findTool(u"reading"), std::nullopt, {}, m_settings, {}};
    request.options = {{u"current", toUtf16(m_trueCurrent->text())}, {u"bus", toUtf16(m_trueBus->text())}};
    if (!m_shunt->text().isEmpty())
        request.options.emplace_back(u"shunt", toUtf16(m_shunt->text()));
    try {
        const batch::ToolOutcome outcome = batch::runTool(request);
        m_tools->setPlainText(outcome.error ? toQString(*outcome.error) : reportText(outcome.report));
    } catch (const batch::RequestError &e) {
        m_tools->setPlainText(toQString(e.message));
    }
}
