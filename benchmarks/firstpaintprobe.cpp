// Preloaded (LD_PRELOAD) into a Qt Widgets program, so the program under measurement carries
// no code of its own for it. When the program's first top-level window has painted and the
// X server has drawn it, it writes one line to the file descriptor named in
// FIRST_PAINT_PROBE_FD and ends the program at once:
//   <CLOCK_MONOTONIC ns> <process CPU ns> <VmHWM kB> <VmRSS kB> <Qt class>=<count>...
// The classes are those of every widget alive, each counted under its nearest Qt class, so
// two programs can be compared kind by kind.

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

long long nanoseconds(clockid_t clock)
{
    timespec now{};
    clock_gettime(clock, &now);
    return now.tv_sec * 1'000'000'000LL + now.tv_nsec;
}

// A field of /proc/self/status in kB, e.g. statusKilobytes("VmHWM:").
long statusKilobytes(const std::string &key)
{
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == key) {
            long value = 0;
            status >> value;
            return value;
        }
    return -1;
}

std::string qtClassName(const QObject *object)
{
    const QMetaObject *meta = object->metaObject();
    while (meta && meta->className()[0] != 'Q')
        meta = meta->superClass();
    return meta ? meta->className() : "?";
}

std::string widgetCensus()
{
    std::map<std::string, int> counts;
    for (const QWidget *widget : QApplication::allWidgets())
        ++counts[qtClassName(widget)];
    std::string census;
    for (const auto &[name, count] : counts)
        census += ' ' + name + '=' + std::to_string(count);
    return census;
}

// Returns once the X server has handled every request sent before, the window's pixels
// among them: a request that needs a reply goes after them and is answered after them.
void waitForDisplay()
{
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>()) {
        xcb_connection_t *connection = x11->connection();
        std::free(xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    }
}

void report(int fd)
{
    waitForDisplay();
    const long long wall = nanoseconds(CLOCK_MONOTONIC);
    const long long cpu = nanoseconds(CLOCK_PROCESS_CPUTIME_ID);
    const std::string line = std::to_string(wall) + ' ' + std::to_string(cpu) + ' '
        + std::to_string(statusKilobytes("VmHWM:")) + ' ' + std::to_string(statusKilobytes("VmRSS:"))
        + widgetCensus() + '\n';
    if (write(fd, line.data(), line.size()) != ssize_t(line.size()))
        std::perror("first paint probe");
    // Tearing the program down is not part of starting it.
    std::_Exit(0);
}

class FirstPaintWatcher : public QObject {
public:
    FirstPaintWatcher(int fd, QObject *parent) : QObject(parent), m_fd(fd) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A top-level window paints first when it is exposed; its children follow in the
        // same pass, and the pass ends with handing the pixels to the display. A queued call
        // runs only once that whole pass has returned to the event loop.
        if (!m_seen && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->isWindow()) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] { report(m_fd); });
        }
        return false;
    }

private:
    int m_fd;
    bool m_seen = false;
};

void installWatcher()
{
    const char *fd = std::getenv("FIRST_PAINT_PROBE_FD");
    if (!fd || !*fd)
        return;
    QCoreApplication *application = QCoreApplication::instance();
    application->installEventFilter(new FirstPaintWatcher(std::atoi(fd), application));
}

// Runs in the application object's constructor, before main() creates any widget.
struct Registration {
    Registration() { qAddPreRoutine(installWatcher); }
} registration;

} // namespace
