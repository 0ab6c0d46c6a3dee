#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>

#include "console/session.h"
#include "console/telnetclient.h"
#include "link/consoleaddress.h"

class QIODevice;

// A WebMite's console over a serial port or telnet, with a console::Session on it: the bytes
// each way, the clock and the session's deadlines. The window and velmora-cli talk to the
// Pico through it; everything the Pico says reaches them only as the session's results and
// transcript, never as raw bytes.
class ConsoleLink : public QObject {
    Q_OBJECT
public:
    explicit ConsoleLink(QObject *parent = nullptr);
    ~ConsoleLink() override;

    // Opens the port or connects, within `timeoutMs`; on failure says what failed and what to
    // do in `error`.
    bool open(const ConsoleAddress &address, QString *error, int timeoutMs = 3000);
    bool isOpen() const { return m_device != nullptr && !m_lost; }
    void close();

    // The session's requests; results arrive through resultReady.
    void identify(const console::Target &target);
    void read(const console::Target &target, const std::vector<std::uint8_t> &pointers);
    void write(const std::u16string &statement, std::optional<console::I2CPins> pins, bool force);
    void watch(const console::Target &target, console::Millis interval);
    void stopWatch();
    void interrupt();
    bool busy() const { return m_session.busy(); }

    // Waits, running the event loop, for the next result; nothing when none came within
    // `timeoutMs` (the session reports a silent Pico itself well before that).
    std::optional<console::Result> waitForResult(int timeoutMs);

signals:
    void resultReady(const console::Result &result);
    void transcript(const console::TranscriptLine &line);
    // The port or connection went away (unplugged, reset, dropped).
    void lost();

private:
    console::Millis now() const { return m_clock.elapsed(); }
    // Hands the session's bytes to the device, its results and transcript to the listeners,
    // and sets the timer for its next deadline.
    void pump();
    void bytesArrived();
    void connectionLost();

    console::Session m_session;
    QElapsedTimer m_clock;
    QTimer m_deadline;
    std::unique_ptr<QIODevice> m_device;
    std::optional<console::TelnetClient> m_telnet;
    bool m_lost = false;
};
