#include <QAction>
#include <QDir>
#include <QMenuBar>

#include "qtbridge/regionalsettings.h"
#include "calc/number/formatsettings.h"
#include "tests/app/formfixture.h"
#include "tests/app/recordinghelpviewer.h"
#include "tests/support/uitestmain.h"

class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void applicationTitle_data();
    void applicationTitle();
    void helpFileInTheStartupDirectory_data();
    void helpFileInTheStartupDirectory();
    void helpFallbacksAfterTheStartupDirectory();
    void helpFallbacks_data();
    void helpFallbacks();
    void helpViewerMadeOnFirstRequestOnly();
    void helpByAltH();
    void helpWithoutViewerDoesNothing();
    void closingClosesTheHelpWindows_data();
    void closingClosesTheHelpWindows();
    void regionalSettingsReadAgainWhenTheyChange();
};

void TestStartup::applicationTitle_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QString>("title");
    QTest::newRow("velmora") << "/usr/bin/velmora" << "velmora";
    QTest::newRow("Velmora.exe") << "Velmora.exe" << "Velmora";
    QTest::newRow("MY CALC.EXE") << "C:/Tools/MY CALC.EXE" << "My calc";
    QTest::newRow("velmora.new.exe: first full stop") << "velmora.new.exe" << "velmora";
    QTest::newRow("full stop in the directory only") << "/opt/calc.d/VELMORA" << "Velmora";
}

void TestStartup::applicationTitle()
{
    QFETCH(QString, executable);
    QFETCH(QString, title);
    QCOMPARE(::applicationTitle(executable), title);
}

void TestStartup::helpFileInTheStartupDirectory_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("helpFile");
    QTest::newRow("root: two separators") << "/" << "//velmora.chm";
    QTest::newRow("a folder") << "/tmp" << "/tmp/velmora.chm";
}

void TestStartup::helpFileInTheStartupDirectory()
{
    QFETCH(QString, directory);
    QFETCH(QString, helpFile);
    const QString before = QDir::currentPath();
    QVERIFY(QDir::setCurrent(directory));
    const QString Pathname1 = currentDirectory();
    QVERIFY(QDir::setCurrent(before));

    RecordingHelpViewer::Log log;
    TForm1 form(Pathname1, kTestTitle);
    form.setHelpViewerFactory(RecordingHelpViewer::factory(log));
    QCOMPARE(form.Pathname1(), directory);
    form.findChild<QAction *>(QStringLiteral("Help1"))->trigger();
    QCOMPARE(log.shown, QList<QStringList>{{helpFile}});
}

void TestStartup::helpFallbacksAfterTheStartupDirectory()
{
    RecordingHelpViewer::Log log;
    auto form = openForm();
    form->setHelpViewerFactory(RecordingHelpViewer::factory(log));
    form->setHelpFallbacks({QStringLiteral("/usr/share/velmora/velmora.chm")});
    form->Gethelp();
    const QStringList places{kTestPathname1 + "/velmora.chm", "/usr/share/velmora/velmora.chm"};
    QCOMPARE(log.shown, QList<QStringList>{places});
}

void TestStartup::helpFallbacks_data()
{
    QTest::addColumn<QString>("executable");
    QTest::addColumn<QStringList>("fallbacks");
    QTest::newRow("the Debian package") << "/usr/bin/velmora" << QStringList{"/usr/share/velmora/velmora.chm"};
    QTest::newRow("another prefix") << "/opt/velmora/bin/velmora" << QStringList{"/opt/velmora/share/velmora/velmora.chm"};
    QTest::newRow("the home folder") << "/home/ann/.local/bin/velmora"
                                     << QStringList{"/home/ann/.local/share/velmora/velmora.chm"};
    QTest::newRow("where it was built") << VELMORA_BUILD_PROGRAM_DIR "/velmora" << QStringList{VELMORA_BUILD_HELP_FILE};
}

void TestStartup::helpFallbacks()
{
    QFETCH(QString, executable);
    QFETCH(QStringList, fallbacks);
    QCOMPARE(::helpFallbacks(executable), fallbacks);
}

void TestStartup::helpViewerMadeOnFirstRequestOnly()
{
    RecordingHelpViewer::Log log;
    auto form = openForm();
    form->setHelpViewerFactory(RecordingHelpViewer::factory(log));
    QCOMPARE(log.created, 0);

    QAction *help = form->findChild<QAction *>(QStringLiteral("Help1"));
    help->trigger();
    help->trigger();
    QCOMPARE(log.created, 1);
    QCOMPARE(log.shown, QList<QStringList>(2, {kTestPathname1 + "/velmora.chm"}));
}

void TestStartup::helpByAltH()
{
    RecordingHelpViewer::Log log;
    auto form = openForm();
    form->setHelpViewerFactory(RecordingHelpViewer::factory(log));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_H, Qt::AltModifier);
    QCOMPARE(log.shown, QList<QStringList>{{kTestPathname1 + "/velmora.chm"}});
}

void TestStartup::helpWithoutViewerDoesNothing()
{
    auto form = openForm();
    QList<ShownDialog> dialogs;
    recordDialogs(*form, dialogs);
    form->findChild<QAction *>(QStringLiteral("Help1"))->trigger();
    QVERIFY(form->isVisible());
    QVERIFY(dialogs.isEmpty());
}

void TestStartup::closingClosesTheHelpWindows_data()
{
    QTest::addColumn<bool>("helpOpened");
    QTest::newRow("help opened") << true;
    QTest::newRow("help never asked for") << false;
}

void TestStartup::closingClosesTheHelpWindows()
{
    QFETCH(bool, helpOpened);
    RecordingHelpViewer::Log log;
    auto form = openForm();
    form->setHelpViewerFactory(RecordingHelpViewer::factory(log));
    if (helpOpened)
        form->Gethelp();
    QVERIFY(form->close());
    QVERIFY(!form->isVisible());
    QCOMPARE(log.created, helpOpened ? 1 : 0);
    QCOMPARE(log.closeAllCalls, helpOpened ? 1 : 0);
}

void TestStartup::regionalSettingsReadAgainWhenTheyChange()
{
    auto form = openForm();
    const calc::TFormatSettings system = systemFormatSettings();
    form->FormatSettings.DecimalSeparator = system.DecimalSeparator == u',' ? u'.' : u',';
    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);
    QCOMPARE(form->FormatSettings.DecimalSeparator, system.DecimalSeparator);
    QCOMPARE(form->FormatSettings.ThousandSeparator, system.ThousandSeparator);
}

VELMORA_UI_TEST_MAIN(TestStartup)
#include "startup_test.moc"
