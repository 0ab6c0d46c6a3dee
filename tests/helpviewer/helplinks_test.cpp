#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>

#include "helpviewer/chmhelpviewer.h"
#include "tests/helpviewer/helpwindows.h"

// The help page's links reached with the keyboard, as a screen reader is told of them. The
// toolkit reports accessibility events only while its accessibility bridge is on, which it
// never is offscreen: ctest runs this under with_accessibility_bus.sh.
class TestHelpLinks : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void linksReachedWithTabAreAnnounced_data();
    void linksReachedWithTabAreAnnounced();
};

namespace {

QString compiled(const char *name)
{
    return QDir(QStringLiteral(VELMORA_HELPFILE_DIR)).filePath(QString::fromLatin1(name));
}

// The text events one object raises while it lives: each with its selection, or with its
// caret as both ends.
class TextEvents {
public:
    explicit TextEvents(QObject *watched)
    {
        s_watched = watched;
        s_events.clear();
        m_previous = QAccessible::installUpdateHandler(&record);
    }
    ~TextEvents() { QAccessible::installUpdateHandler(m_previous); }

    using Event = std::pair<QAccessible::Event, std::pair<int, int>>;
    QList<Event> take() { return std::exchange(s_events, {}); }

private:
    static void record(QAccessibleEvent *event)
    {
        if (event->object() != s_watched)
            return;
        if (event->type() == QAccessible::TextSelectionChanged) {
            const auto *selection = static_cast<QAccessibleTextSelectionEvent *>(event);
            s_events.append({event->type(), {selection->selectionStart(), selection->selectionEnd()}});
        } else if (event->type() == QAccessible::TextCaretMoved) {
            const int caret = static_cast<QAccessibleTextCursorEvent *>(event)->cursorPosition();
            s_events.append({event->type(), {caret, caret}});
        }
    }

    static inline QObject *s_watched = nullptr;
    static inline QList<Event> s_events;
    QAccessible::UpdateHandler m_previous = nullptr;
};

} // namespace

void TestHelpLinks::initTestCase()
{
    // The bridge turns on once it has found the accessibility bus.
    QTRY_VERIFY2(QAccessible::isActive(), "no accessibility bridge: run under tests/with_accessibility_bus.sh");
}

void TestHelpLinks::linksReachedWithTabAreAnnounced_data()
{
    QTest::addColumn<QString>("keys");      // "Tab" and "Backtab", one per key press
    QTest::addColumn<QStringList>("links"); // the link reached by each press
    QTest::newRow("Tab to the first link") << "Tab" << QStringList{"Second page"};
    QTest::newRow("Tab through every link")
        << "Tab Tab Tab" << QStringList{"Second page", "Outside link", "Local program"};
    QTest::newRow("Shift+Tab to the last link") << "Backtab" << QStringList{"Local program"};
    QTest::newRow("Tab twice and back")
        << "Tab Tab Backtab" << QStringList{"Second page", "Outside link", "Second page"};
}

// A screen reader follows the keyboard through the page by the page's caret and selection
// events, and reads the link reached as the page's selection.
void TestHelpLinks::linksReachedWithTabAreAnnounced()
{
    QFETCH(QString, keys);
    QFETCH(QStringList, links);
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QWidget *window = helpWindows().value(0);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowActive(window));
    auto *browser = window->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser"));
    browser->setFocus();
    QTRY_VERIFY(browser->hasFocus());
    QAccessibleTextInterface *page = QAccessible::queryAccessibleInterface(browser)->textInterface();
    QVERIFY(page);

    TextEvents events(browser);
    const QStringList presses = keys.split(u' ');
    for (qsizetype i = 0; i < presses.size(); ++i) {
        QTest::keyClick(browser, presses[i] == QLatin1String("Tab") ? Qt::Key_Tab : Qt::Key_Backtab);
        QVERIFY(browser->hasFocus());
        const QTextCursor link = browser->document()->find(links[i]);
        int start = -1;
        int end = -1;
        page->selection(0, &start, &end);
        QCOMPARE(page->text(start, end), links[i]);
        const int caret = page->cursorPosition();
        QVERIFY(caret == link.selectionStart() || caret == link.selectionEnd());
        const QList<TextEvents::Event> raised = events.take();
        QVERIFY2(raised.contains({QAccessible::TextSelectionChanged, {link.selectionStart(), link.selectionEnd()}}),
                 qPrintable(links[i] + QStringLiteral(": no selection event")));
        QVERIFY2(raised.contains({QAccessible::TextCaretMoved, {caret, caret}}),
                 qPrintable(links[i] + QStringLiteral(": no caret event")));
    }
}

QTEST_MAIN(TestHelpLinks)
#include "helplinks_test.moc"
