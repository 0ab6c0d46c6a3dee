#include <QLineEdit>
#include <QLocale>

#include "calc/number/formatsettings.h"
#include "qtbridge/regionalsettings.h"
#include "tests/app/formfixture.h"
#include "tests/support/uitestmain.h"

// The window where the regional settings write decimals with a comma, as in Germany: the
// decimal start texts are shown, and work, with the comma.
class TestCommaLocale : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void defaultsWorkOnTheFirstClick_data();
    void defaultsWorkOnTheFirstClick();
    void untouchedStartTextsFollowASeparatorChange();

private:
    void clickWithoutFailure(const QString &button);

    std::unique_ptr<TForm1> m_form;
    QList<ShownDialog> m_dialogs;
};

void TestCommaLocale::initTestCase()
{
    QCOMPARE(QLocale::system().decimalPoint(), QStringLiteral(","));
    QCOMPARE(systemFormatSettings().DecimalSeparator, u',');
}

void TestCommaLocale::cleanup()
{
    m_form.reset();
    m_dialogs.clear();
}

void TestCommaLocale::clickWithoutFailure(const QString &button)
{
    clickOn(*m_form, qPrintable(button));
    if (!m_dialogs.isEmpty())
        QFAIL(qPrintable(button + " failed: " + m_dialogs.first().text));
}

// Each row: the field with a start text, how it is shown, the other entries typed, the button
// clicked and a result it gives.
void TestCommaLocale::defaultsWorkOnTheFirstClick_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("output");
    QTest::addColumn<QString>("result");

    QTest::newRow("Edit2: calibration, statement") << "Edit2" << "0,0025" << QStringList{} << "ColorButton4"
                                                   << "Edit5" << "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00";
    QTest::newRow("Edit2: calibration, maximum current") << "Edit2" << "0,0025" << QStringList{} << "ColorButton4"
                                                         << "Edit1" << "32,768";
    QTest::newRow("Edit10: shunt current") << "Edit10" << "0,00125" << QStringList{} << "ColorButton3" << "Edit11"
                                           << "40 amps";
    QTest::newRow("LabeledEdit7: voltage correction")
        << "LabeledEdit7" << "0,00125" << QStringList{"LabeledEdit3", "12", "LabeledEdit4", "12,3"} << "ColorButton6"
        << "LabeledEdit6" << "0,0012812";
    // A start text holding a comma that is no decimal separator stays as it is.
    QTest::newRow("LabeledEdit8: old calibration bytes")
        << "LabeledEdit8" << "&H08,&H00" << QStringList{"LabeledEdit1", "10", "LabeledEdit2", "10,2"}
        << "ColorButton1" << "LabeledEdit5" << "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29";
}

void TestCommaLocale::defaultsWorkOnTheFirstClick()
{
    QFETCH(QString, field);
    QFETCH(QString, shown);
    QFETCH(QStringList, inputs);
    QFETCH(QString, button);
    QFETCH(QString, output);
    QFETCH(QString, result);

    m_form = openForm();
    recordDialogs(*m_form, m_dialogs);
    QCOMPARE(textOf(*m_form, qPrintable(field)), shown);
    for (qsizetype i = 0; i + 1 < inputs.size(); i += 2)
        typeInto(*m_form, qPrintable(inputs[i]), inputs[i + 1]);
    clickWithoutFailure(button);
    QCOMPARE(textOf(*m_form, qPrintable(output)), result);
}

void TestCommaLocale::untouchedStartTextsFollowASeparatorChange()
{
    // The window opens while the regional settings still write a full stop; then they change
    // to the comma of this test's locale.
    m_form = openForm(kTestPathname1, calc::TFormatSettings{u'.', u','});
    recordDialogs(*m_form, m_dialogs);
    QCOMPARE(textOf(*m_form, "Edit2"), QStringLiteral("0.0025"));
    typeInto(*m_form, "Edit10", QStringLiteral("0.003"));

    QEvent change(QEvent::LocaleChange);
    QApplication::sendEvent(qApp, &change);

    QCOMPARE(m_form->FormatSettings.DecimalSeparator, u',');
    QCOMPARE(textOf(*m_form, "Edit2"), QStringLiteral("0,0025"));
    QCOMPARE(textOf(*m_form, "LabeledEdit7"), QStringLiteral("0,00125"));
    QCOMPARE(textOf(*m_form, "Edit10"), QStringLiteral("0.003"));
    QCOMPARE(textOf(*m_form, "LabeledEdit8"), QStringLiteral("&H08,&H00"));
    clickWithoutFailure(QStringLiteral("ColorButton4"));
    QCOMPARE(textOf(*m_form, "Edit3"), QStringLiteral("2048"));
}

int main(int argc, char *argv[])
{
    chooseTestPlatform();
    // Qt takes the system locale from the environment; set before the application reads it.
    qputenv("LC_ALL", "de_DE.UTF-8");
    QApplication application(argc, argv);
    prepareApplication();
    TestCommaLocale test;
    return QTest::qExec(&test, argc, argv);
}

#include "commalocale_test.moc"
