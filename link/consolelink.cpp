#include "link/consolelink.h"

#include <QEventLoop>
#include <QSerialPort>
#include <QTcpSocket>

#ifdef __linux__
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#endif

#include "qtbridge/texts.h"

namespace {

// WebMite's USB console runs at any rate the host sets; 115200 is its documented default.
constexpr qint32 kBaudRate = 115200;

// Named as the user gave it: QSerialPort's own name drops the /dev/ of a path.
QString serialOpenError(const QSerialPort &port, const QString &name)
{
    switch (port.error()) {
    case QSerialPort::DeviceNotFoundError:
        return "There is no serial port " + name
               + ". Check that the Pico is plugged in, and name the port it has (velmora-cli chip ports lists them).";
    case QSerialPort::PermissionError:
        return "The serial port " + name
               + " cannot be opened: another program has it open, or you may not use it (on Linux, join the group "
                 "'dialout'). Close the other terminal and try again.";
    default:
        return "The serial port " + name + " cannot be opened: " + port.errorString() + '.';
    }
}

// WebMite leaves Nagle's rule on: its network stack holds a short segment back until the one
// before it is acknowledged. Linux delays that acknowledgement up to 40 ms once an exchange
// looks interactive, so the answer that follows each echo would wait that long for it; each
// read is acknowledged at once instead. Elsewhere the system's own delay stands.
void acknowledgeAtOnce(QTcpSocket &socket)
{
#ifdef __linux__
    const int on = 1;
    ::setsockopt(static_cast<int>(socket.socketDescriptor()), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
#else
    Q_UNUSED(socket);
#endif
}

} // namespace

ConsoleLink::ConsoleLink(QObject *parent) : QObject(parent)
{
    m_clock.start();
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this, [this] {
        m_session.tick(now());
        pump();
    });
}

ConsoleLink::~ConsoleLink() { close(); }

bool ConsoleLink::open(const ConsoleAddress &address, QString *error, int timeoutMs)
{
    close();
    m_lost = false;
    m_session = console::Session();
    if (address.kind == ConsoleAddress::Kind::Serial) {
        auto port = std::make_unique<QSerialPort>(address.port);
        port->setBaudRate(kBaudRate);
        port->setDataBits(QSerialPort::Data8);
        port->setParity(QSerialPort::NoParity);
        port->setStopBits(QSerialPort::OneStop);
        port->setFlowControl(QSerialPort::NoFlowControl);
        if (!port->open(QIODevice::ReadWrite)) {
            *error = serialOpenError(*port, address.port);
            return false;
        }
        connect(port.get(), &QSerialPort::errorOccurred, this, [this](QSerialPort::SerialPortError e) {
            // A USB CDC port that is unplugged reports a resource error, or fails its reads.
            if (e == QSerialPort::ResourceError || e == QSerialPort::ReadError || e == QSerialPort::WriteError)
                connectionLost();
        });
        m_device = std::move(port);
    } else {
        auto socket = std::make_unique<QTcpSocket>();
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        socket->connectToHost(address.host, address.telnetPort);
        if (!socket->waitForConnected(timeoutMs)) {
            *error = "No telnet console answers at " + address.host + ':' + QString::number(address.telnetPort) + " ("
                     + socket->errorString()
                     + "). Check the Pico's address (? MM.INFO(IP ADDRESS) at its console) and that its telnet "
                       "console is on (OPTION TELNET CONSOLE ON).";
            return false;
        }
        m_telnet.emplace();
        connect(socket.get(), &QTcpSocket::disconnected, this, &ConsoleLink::connectionLost);
        m_device = std::move(socket);
    }
    connect(m_device.get(), &QIODevice::readyRead, this, &ConsoleLink::bytesArrived);
    return true;
}

void ConsoleLink::close()
{
    m_deadline.stop();
    if (m_device) {
        m_device->disconnect(this);
        m_device->close();
        m_device.reset();
    }
    m_telnet.reset();
}

void ConsoleLink::identify(const console::Target &target)
{
    m_session.identify(target, now());
    pump();
}

void ConsoleLink::read(const console::Target &target, const std::vector<std::uint8_t> &pointers)
{
    m_session.read(target, pointers, now());
    pump();
}

void ConsoleLink::write(const std::u16string &statement, std::optional<console::I2CPins> pins, bool force)
{
    m_session.write(statement, pins, force, now());
    pump();
}

void ConsoleLink::watch(const console::Target &target, console::Millis interval)
{
    m_session.watch(target, interval, now());
    pump();
}

void ConsoleLink::stopWatch()
{
    m_session.stopWatch(now());
    pump();
}

void ConsoleLink::interrupt()
{
    m_session.interrupt(now());
    pump();
}

std::optional<console::Result> ConsoleLink::waitForResult(int timeoutMs)
{
    std::optional<console::Result> result;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    const auto connection = connect(this, &ConsoleLink::resultReady, &loop, [&](const console::Result &r) {
        if (!result)
            result = r;
        loop.quit();
    });
    limit.start(timeoutMs);
    loop.exec();
    disconnect(connection);
    return result;
}

void ConsoleLink::pump()
{
    if (m_device && !m_lost) {
        const std::string out = m_session.takeOutgoing();
        if (!out.empty()) {
            const std::string framed = m_telnet ? console::TelnetClient::frame(out) : out;
            m_device->write(framed.data(), static_cast<qint64>(framed.size()));
            if (m_telnet)
                static_cast<QTcpSocket *>(m_device.get())->flush();
        }
    }
    for (const console::TranscriptLine &line : m_session.takeTranscript())
        emit transcript(line);
    for (const console::Result &result : m_session.takeResults())
        emit resultReady(result);
    if (const std::optional<console::Millis> due = m_session.deadline())
        m_deadline.start(static_cast<int>(std::clamp<console::Millis>(*due - now(), 0, 60'000)));
    else
        m_deadline.stop();
}

void ConsoleLink::bytesArrived()
{
    if (!m_device)
        return;
    const QByteArray bytes = m_device->readAll();
    std::string data(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    if (m_telnet) {
        acknowledgeAtOnce(*static_cast<QTcpSocket *>(m_device.get()));
        data = m_telnet->received(data);
    }
    if (!data.empty())
        m_session.received(data, now());
    pump();
}

void ConsoleLink::connectionLost()
{
    if (m_lost)
        return;
    m_lost = true;
    m_session.connectionLost(now());
    pump();
    emit lost();
}
