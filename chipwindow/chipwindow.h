#pragma once

#include <QTimer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

#include "chipwindow/chipconsole.h"
#include "console/correctionreadings.h"
#include "console/result.h"
#include "console/target.h"
#include "link/consolelink.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class ReadingPlot;

// The chip window: connects to a WebMite's console (a serial port, or a telnet address),
// reads the INA226's registers and decodes them, watches current, bus voltage and power with
// a plot of the last minute, writes what the main window sends after the user confirmed it
// there, and holds the chip tools (a statement read back, a reading modelled). Nothing reaches
// the chip without a click.
class ChipWindow : public QWidget, public ChipConsole {
    Q_OBJECT
public:
    ChipWindow(QWidget *mainWindow, const calc::TFormatSettings &settings);
    ~ChipWindow() override;

    void showWindow() override;
    QString connection() const override;
    void send(const QString &statement) override;
    void readForCorrections(const QString &shunt, const QString &multiplier,
                            std::function<void(const Readings &)> done) override;

    ConsoleLink &link() { return m_link; }

    // Asked after a write found a chip whose IDs are not an INA226's: true writes the statement
    // anyway. MESSAGE says what the IDs read. A warning with "Write anyway" and Cancel unless
    // set (tests answer it themselves).
    using InsistQuestion = std::function<bool(QWidget *parent, const QString &message, const QString &statement)>;
    void setInsist(InsistQuestion ask) { m_insist = std::move(ask); }

private:
    // What the link's next results are for.
    enum class Waiting {
        Nothing,
        Registers,
        Write,
        WatchCalibration,
        Watch,
        CorrectionCalibration,
        CorrectionReadings,
        Interrupt,
    };

    void createControls();
    void refreshPorts();
    void connectOrDisconnect();
    void setConnected(bool connected);
    void readRegisters();
    void toggleWatch();
    void decodeStatement();
    void modelReading();
    void resultArrived(const console::Result &result);
    void showRegisters(const console::Result &result);
    void showReading(const console::Result &result);
    void finishCorrections(const console::Result &result);
    void failed(const console::Result &result);
    void startWrite(bool force);
    void status(const QString &text);
    std::optional<console::Target> target();
    bool ready();
    // Starts the request once the link is free: a watch just stopped may still be finishing
    // its reading or closing the bus it opened.
    void whenFree(std::function<void()> request);

    calc::TFormatSettings m_settings;
    ConsoleLink m_link;
    QString m_connection;
    Waiting m_waiting = Waiting::Nothing;
    std::function<void()> m_pending;
    QTimer m_freeCheck;
    std::uint16_t m_calibration = 0;
    InsistQuestion m_insist;

    // The last statement sent, written again only where the user insists.
    struct SentWrite {
        QString statement;
        std::optional<console::I2CPins> pins;
    };
    std::optional<SentWrite> m_lastWrite;

    // A reading for the correction panels in progress.
    struct Correction {
        QString shunt;
        QString multiplier;
        console::CorrectionSamples samples;
        std::function<void(const Readings &)> done;
    };
    std::optional<Correction> m_correction;

    QComboBox *m_port = nullptr;
    QLineEdit *m_telnet = nullptr;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_sda = nullptr;
    QLineEdit *m_scl = nullptr;
    QLineEdit *m_shunt = nullptr;
    QPushButton *m_connect = nullptr;
    QPushButton *m_interrupt = nullptr;
    QPushButton *m_read = nullptr;
    QPushButton *m_watch = nullptr;
    QLabel *m_status = nullptr;
    QPlainTextEdit *m_registers = nullptr;
    QLabel *m_current = nullptr;
    QLabel *m_bus = nullptr;
    QLabel *m_power = nullptr;
    ReadingPlot *m_plot = nullptr;
    QLineEdit *m_statement = nullptr;
    QLineEdit *m_trueCurrent = nullptr;
    QLineEdit *m_trueBus = nullptr;
    QPlainTextEdit *m_tools = nullptr;
};
