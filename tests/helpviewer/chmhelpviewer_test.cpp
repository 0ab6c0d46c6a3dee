#include "helpviewer/chmhelpviewer.h"

#include <functional>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTimer>

#include <random>

#include "tests/helpviewer/helpwindows.h"

namespace {

QString compiled(const char *name)
{
    return QDir(QStringLiteral(VELMORA_HELPFILE_DIR)).filePath(QString::fromLatin1(name));
}

QWidget *helpWindow()
{
    const QList<QWidget *> windows = helpWindows();
    return windows.size() == 1 ? windows.first() : nullptr;
}

QTextBrowser *helpBrowser()
{
    QWidget *window = helpWindow();
    return window ? window->findChild<QTextBrowser *>(QStringLiteral("HelpBrowser")) : nullptr;
}

bool anyDialogOpen()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (qobject_cast<QDialog *>(widget) && widget->isVisible())
            return true;
    }
    return false;
}

// Clicks the link whose text is linkText, as the user would.
void clickLink(QTextBrowser *browser, const QString &linkText)
{
    const QTextCursor found = browser->document()->find(linkText);
    QVERIFY2(!found.isNull(), qPrintable(linkText));
    QTextCursor inside(browser->document());
    inside.setPosition(found.selectionStart() + 2);
    const QPoint point = browser->cursorRect(inside).center();
    QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
}

// Receives what the program hands to the desktop to open, instead of a real browser.
class OpenedUrls : public QObject {
    Q_OBJECT
public:
    OpenedUrls()
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), this, "open");
    }
    ~OpenedUrls() override
    {
        for (const char *scheme : {"http", "https", "mailto", "file"})
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
    }
    QList<QUrl> urls;
public slots:
    void open(const QUrl &url) { urls.append(url); }
};

} // namespace

class ChmHelpViewerTest : public QObject {
    Q_OBJECT

private slots:
    void nothingIsCreatedBeforeTheFirstRequest();
    void showsTheDefaultPageInATopLevelWindow();
    void appliesTheFilesStylesheetAndShowsItsImage();
    void followsLinksWithinTheFile();
    void opensWebLinksInTheBrowserOnlyOnAClick();
    void toolbarControlsAreNamed();
    void noPartOfTheWindowIsAnnouncedByItsKindAlone();
    void everyRequestReusesTheWindowAndShowsTheDefaultPage();
    void defaultPage_data();
    void defaultPage();
    void badFileShowsAMessageNamingThePath_data();
    void badFileShowsAMessageNamingThePath();
    void aGoodFileAfterABadOneIsShown();
    void placesAreTriedInOrder_data();
    void placesAreTriedInOrder();
    void closeAllClosesTheWindow();
    void closingTheMainWindowEndsTheProgramWithHelpOpen();
};

void ChmHelpViewerTest::nothingIsCreatedBeforeTheFirstRequest()
{
    const int before = QApplication::topLevelWidgets().size();
    ChmHelpViewer viewer;
    QCOMPARE(QApplication::topLevelWidgets().size(), before);
    viewer.closeAll();
    QVERIFY(helpWindows().isEmpty());
}

void ChmHelpViewerTest::showsTheDefaultPageInATopLevelWindow()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QWidget *window = helpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    QVERIFY(window->isWindow());
    QCOMPARE(window->parentWidget(), nullptr);
    QCOMPARE(window->windowTitle(), QStringLiteral("Fixture Help"));
    QTextBrowser *browser = helpBrowser();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Fixture home")));
    // What a screen reader announces when the page takes the focus.
    QCOMPARE(QAccessible::queryAccessibleInterface(browser)->text(QAccessible::Name), QStringLiteral("Help page"));
    QVERIFY(!anyDialogOpen());
}

void ChmHelpViewerTest::appliesTheFilesStylesheetAndShowsItsImage()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QTextBrowser *browser = helpBrowser();
    QVERIFY(browser);

    const QTextCursor heading = browser->document()->find(QStringLiteral("Fixture home"));
    QCOMPARE(heading.charFormat().foreground().color(), QColor(0xc0, 0x00, 0x00));

    // The picture is one colour found nowhere else; it is on screen only if read from the file.
    QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
    const QImage shown = browser->viewport()->grab().toImage();
    bool pictureFound = false;
    for (int y = 0; y < shown.height() && !pictureFound; ++y) {
        for (int x = 0; x < shown.width() && !pictureFound; ++x)
            pictureFound = shown.pixelColor(x, y) == QColor(0x12, 0xab, 0x34);
    }
    QVERIFY(pictureFound);
}

void ChmHelpViewerTest::followsLinksWithinTheFile()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QTextBrowser *browser = helpBrowser();
    QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
    auto *back = helpWindow()->findChild<QAction *>(QStringLiteral("HelpBack"));
    QVERIFY(back);
    QVERIFY(!back->isEnabled());

    clickLink(browser, QStringLiteral("Second page"));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/pages/second.html")));
    QVERIFY(browser->toPlainText().contains(QStringLiteral("Back home")));
    QVERIFY(back->isEnabled());

    // A relative link out of the page's folder, on a page whose stylesheet is one level up.
    clickLink(browser, QStringLiteral("Back home"));
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.html")));

    back->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/pages/second.html")));
    const QTextCursor heading = browser->document()->find(QStringLiteral("Second page"));
    QCOMPARE(heading.charFormat().foreground().color(), QColor(0xc0, 0x00, 0x00));

    helpWindow()->findChild<QAction *>(QStringLiteral("HelpContents"))->trigger();
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
}

// Web and mail links go to the desktop, only when clicked; links to local files never do.
void ChmHelpViewerTest::opensWebLinksInTheBrowserOnlyOnAClick()
{
    OpenedUrls opened;
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QTextBrowser *browser = helpBrowser();
    QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
    QVERIFY(opened.urls.isEmpty());

    clickLink(browser, QStringLiteral("Local program"));
    QVERIFY(opened.urls.isEmpty());
    clickLink(browser, QStringLiteral("Outside link"));
    QCOMPARE(opened.urls, QList<QUrl>{QUrl(QStringLiteral("https://example.org/outside"))});
    QCOMPARE(browser->source(), QUrl(QStringLiteral("chm:/index.html")));
}

// Every button and check box of the toolbar says what it does, the one that shows the
// buttons the window is too narrow for too.
void ChmHelpViewerTest::toolbarControlsAreNamed()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QWidget *navigation = helpWindow()->findChild<QWidget *>(QStringLiteral("HelpNavigation"));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(navigation);
    QVERIFY(bar);
    QStringList controls;
    for (int i = 0; i < bar->childCount(); ++i) {
        QAccessibleInterface *control = bar->child(i);
        const QString kind = control->role() == QAccessible::CheckBox ? QStringLiteral("check box") : QStringLiteral("button");
        controls << kind + QStringLiteral(": ") + control->text(QAccessible::Name);
    }
    controls.sort();
    QCOMPARE(controls, (QStringList{"button: Back", "button: Contents", "button: Forward",
                                    "check box: Show the hidden navigation buttons"}));
}

// A screen reader walking the window meets no control, bar or grip without a name.
void ChmHelpViewerTest::noPartOfTheWindowIsAnnouncedByItsKindAlone()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QVERIFY(QTest::qWaitForWindowExposed(helpWindow()));
    const QList<QAccessible::Role> named{QAccessible::PushButton, QAccessible::CheckBox, QAccessible::ScrollBar,
                                         QAccessible::StatusBar,  QAccessible::Grip,     QAccessible::ToolBar,
                                         QAccessible::EditableText};
    QStringList unnamed;
    std::function<void(QAccessibleInterface *)> walk = [&](QAccessibleInterface *part) {
        if (!part || part->state().invisible)
            return;
        if (named.contains(part->role()) && part->text(QAccessible::Name).isEmpty())
            unnamed << QString::number(part->role(), 16) + QStringLiteral(" ") + part->object()->metaObject()->className();
        for (int i = 0; i < part->childCount(); ++i)
            walk(part->child(i));
    };
    walk(QAccessible::queryAccessibleInterface(helpWindow()));
    QCOMPARE(unnamed, QStringList());
}

void ChmHelpViewerTest::everyRequestReusesTheWindowAndShowsTheDefaultPage()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QWidget *first = helpWindow();
    QVERIFY(QTest::qWaitForWindowExposed(first));
    clickLink(helpBrowser(), QStringLiteral("Second page"));
    QCOMPARE(helpBrowser()->source(), QUrl(QStringLiteral("chm:/pages/second.html")));

    viewer.showHelp({compiled("withtopic.chm")});
    QCOMPARE(helpWindows().size(), 1);
    QCOMPARE(helpWindow(), first);
    QCOMPARE(helpBrowser()->source(), QUrl(QStringLiteral("chm:/index.html")));

    // Closed by the user, then asked for again.
    first->close();
    QVERIFY(!first->isVisible());
    viewer.showHelp({compiled("withtopic.chm")});
    QCOMPARE(helpWindow(), first);
    QVERIFY(first->isVisible());
    QVERIFY(helpBrowser()->toPlainText().contains(QStringLiteral("Fixture home")));
}

void ChmHelpViewerTest::defaultPage_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QUrl>("page");
    QTest::newRow("named default topic") << "withtopic.chm" << QUrl(QStringLiteral("chm:/index.html"));
    QTest::newRow("no default topic") << "notopic.chm" << QUrl(QStringLiteral("chm:/index.html"));
    QTest::newRow("default topic with anchor")
        << "anchortopic.chm" << QUrl(QStringLiteral("chm:/pages/second.html#end"));
}

void ChmHelpViewerTest::defaultPage()
{
    QFETCH(QString, file);
    QFETCH(QUrl, page);
    ChmHelpViewer viewer;
    viewer.showHelp({compiled(file.toLatin1().constData())});
    QTextBrowser *browser = helpBrowser();
    QVERIFY(browser);
    QCOMPARE(browser->source(), page);
    QVERIFY(!browser->toPlainText().isEmpty());
}

void ChmHelpViewerTest::badFileShowsAMessageNamingThePath_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("create");
    QTest::addColumn<QString>("problem");

    QFile whole(compiled("withtopic.chm"));
    QVERIFY(whole.open(QIODevice::ReadOnly));
    const QByteArray fixture = whole.readAll();
    std::mt19937 random(226);
    QByteArray noise(4096, '\0');
    for (char &byte : noise)
        byte = char(random());

    QTest::newRow("missing") << "velmora.chm" << QByteArray() << false << "does not exist";
    QTest::newRow("missing, markup in the name")
        << "<b>help</b> & more.chm" << QByteArray() << false << "does not exist";
    QTest::newRow("missing, two blanks in a row in the name")
        << "help  files.chm" << QByteArray() << false << "does not exist";
    QTest::newRow("empty") << "velmora.chm" << QByteArray() << true << "empty";
    QTest::newRow("random bytes") << "velmora.chm" << noise << true << "not a compiled HTML help file";
    QTest::newRow("header only") << "velmora.chm" << fixture.left(0x60) << true << "damaged";
    QTest::newRow("truncated in the content")
        << "velmora.chm" << fixture.left(fixture.size() - 200) << true << "damaged";
}

void ChmHelpViewerTest::badFileShowsAMessageNamingThePath()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, content);
    QFETCH(bool, create);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const QString path = folder.filePath(name);
    if (create) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    ChmHelpViewer viewer;
    viewer.showHelp({path});
    QWidget *window = helpWindow();
    QVERIFY(window);
    QVERIFY(window->isVisible());
    const QString shown = helpBrowser()->toPlainText();
    QVERIFY2(shown.contains(path), qPrintable(shown));
    QVERIFY2(shown.contains(problem), qPrintable(shown));
    QVERIFY(!anyDialogOpen());
}

void ChmHelpViewerTest::aGoodFileAfterABadOneIsShown()
{
    QTemporaryDir folder;
    const QString missing = folder.filePath(QStringLiteral("velmora.chm"));
    ChmHelpViewer viewer;

    viewer.showHelp({compiled("withtopic.chm")});
    viewer.showHelp({missing});
    QVERIFY(helpBrowser()->toPlainText().contains(missing));
    QVERIFY(!helpBrowser()->toPlainText().contains(QStringLiteral("Fixture home")));
    auto *contents = helpWindow()->findChild<QAction *>(QStringLiteral("HelpContents"));
    QVERIFY(!contents->isEnabled());
    QVERIFY(!helpWindow()->findChild<QAction *>(QStringLiteral("HelpBack"))->isEnabled());

    QVERIFY(QFile::copy(compiled("withtopic.chm"), missing));
    viewer.showHelp({missing});
    QCOMPARE(helpBrowser()->source(), QUrl(QStringLiteral("chm:/index.html")));
    QVERIFY(helpBrowser()->toPlainText().contains(QStringLiteral("Fixture home")));
    QVERIFY(contents->isEnabled());
}

// Places are named in the rows as "good" (a help file), "empty" (a file that is not one) and
// "missing", "missing too" (no file there).
void ChmHelpViewerTest::placesAreTriedInOrder_data()
{
    QTest::addColumn<QStringList>("places");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QStringList>("named");
    QTest::addColumn<QString>("problem");

    const QStringList none;
    QTest::newRow("the first is there") << QStringList{"good", "missing"} << true << none << QString();
    QTest::newRow("the first missing, the next there") << QStringList{"missing", "good"} << true << none << QString();
    QTest::newRow("the first unreadable: reported, not passed over")
        << QStringList{"empty", "good"} << false << QStringList{"empty"} << "The file is empty.";
    QTest::newRow("none there: every place named") << QStringList{"missing", "missing too"} << false
                                                   << QStringList{"missing", "missing too"}
                                                   << "None of these files exists.";
}

void ChmHelpViewerTest::placesAreTriedInOrder()
{
    QFETCH(QStringList, places);
    QFETCH(bool, shown);
    QFETCH(QStringList, named);
    QFETCH(QString, problem);
    QTemporaryDir folder;
    const auto pathOf = [&folder](const QString &place) {
        return place == u"good" ? compiled("withtopic.chm") : folder.filePath(place + QStringLiteral("/velmora.chm"));
    };
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("empty")));
    QFile empty(pathOf(QStringLiteral("empty")));
    QVERIFY(empty.open(QIODevice::WriteOnly));
    empty.close();
    QStringList paths;
    for (const QString &place : places)
        paths.append(pathOf(place));

    ChmHelpViewer viewer;
    viewer.showHelp(paths);
    QCOMPARE(helpWindow()->windowTitle(), shown ? QStringLiteral("Fixture Help") : QStringLiteral("Help"));
    const QString text = helpBrowser()->toPlainText();
    for (const QString &place : places)
        QVERIFY2(text.contains(pathOf(place)) == named.contains(place), qPrintable(place + QStringLiteral(": ") + text));
    if (!shown)
        QVERIFY2(text.contains(problem), qPrintable(text));
}

void ChmHelpViewerTest::closeAllClosesTheWindow()
{
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});
    QWidget *window = helpWindow();
    QVERIFY(window && window->isVisible());
    viewer.closeAll();
    QVERIFY(!window->isVisible());
}

// The program ends when its main window closes, even with the help window still open.
void ChmHelpViewerTest::closingTheMainWindowEndsTheProgramWithHelpOpen()
{
    QMainWindow mainWindow;
    mainWindow.show();
    ChmHelpViewer viewer;
    viewer.showHelp({compiled("withtopic.chm")});

    bool helpOpenWhenMainWindowClosed = false;
    QTimer::singleShot(0, &mainWindow, [&] {
        mainWindow.close();
        helpOpenWhenMainWindowClosed = helpWindow()->isVisible();
    });
    // Only so that a help window that keeps the program alive fails instead of hanging.
    QTimer::singleShot(30000, qApp, [] { QCoreApplication::exit(1); });
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(helpOpenWhenMainWindowClosed);
}

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ChmHelpViewerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "chmhelpviewer_test.moc"
