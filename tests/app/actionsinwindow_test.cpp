#include <QAccessible>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include "calc/number/errors.h"
#include "tests/app/formfixture.h"
#include "tests/support/uitestmain.h"

class TestActionsInWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void calibrationThroughTheWindow_data();
    void calibrationThroughTheWindow();
    void failedCalibrationShowsOneDialog_data();
    void failedCalibrationShowsOneDialog();
    void everyButtonRunsItsAction_data();
    void everyButtonRunsItsAction();
    void resultsShowTheirStart_data();
    void resultsShowTheirStart();
    void dialogText_data();
    void dialogText();
    void failureEndsTheHandlerAtItsStep();
    void dialogIsACriticalBoxWithOneOkButton();
    void dialogShowsTheMessageAsTyped_data();
    void dialogShowsTheMessageAsTyped();

private:
    QStringList calibrationResults() const;

    std::unique_ptr<TForm1> m_form;
    QList<ShownDialog> m_dialogs;
};

void TestActionsInWindow::init()
{
    m_form = openForm();
    m_dialogs.clear();
    recordDialogs(*m_form, m_dialogs);
}

void TestActionsInWindow::cleanup()
{
    m_form.reset();
}

QStringList TestActionsInWindow::calibrationResults() const
{
    return {textOf(*m_form, "Edit1"), textOf(*m_form, "Edit3"), textOf(*m_form, "Edit4"), textOf(*m_form, "Edit5")};
}

void TestActionsInWindow::calibrationThroughTheWindow_data()
{
    QTest::addColumn<QString>("resistance");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QStringList>("results"); // Edit1, Edit3, Edit4, Edit5
    QTest::newRow("defaults") << "0.0025" << "&H40"
                              << QStringList{"32.768", "2048", "&H08 &H00", "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"};
    QTest::newRow("0.0015") << "0.0015" << "&H40"
                            << QStringList{"54.613", "3413", "&H0D &H55", "I2C WRITE &H40,&H00,&H03,&H05,&H0D,&H55"};
    QTest::newRow("1: leading zero kept") << "1" << "&H40"
                                          << QStringList{"00.082", "5", "&H00 &H05", "I2C WRITE &H40,&H00,&H03,&H05,&H00,&H05"};
    QTest::newRow("address typed as it is") << "0.001" << "&H41"
                                            << QStringList{"81.920", "5120", "&H14 &H00", "I2C WRITE &H41,&H00,&H03,&H05,&H14,&H00"};
}

void TestActionsInWindow::calibrationThroughTheWindow()
{
    QFETCH(QString, resistance);
    QFETCH(QString, address);
    QFETCH(QStringList, results);
    typeInto(*m_form, "Edit2", resistance);
    typeInto(*m_form, "Edit14", address);
    clickOn(*m_form, "ColorButton4");
    QCOMPARE(calibrationResults(), results);
    QVERIFY(m_dialogs.isEmpty());
    QCOMPARE(m_form->moduleVariables().CalibrationStr, results[1].toStdU16String());
}

void TestActionsInWindow::failedCalibrationShowsOneDialog_data()
{
    QTest::addColumn<QString>("resistance");
    QTest::addColumn<QString>("dialogText");
    QTest::newRow("zero") << "0" << "Floating point division by zero.";
    QTest::newRow("letters") << "abc" << "'abc' is not a valid floating point value.";
    QTest::newRow("empty") << "" << "'' is not a valid floating point value.";
}

void TestActionsInWindow::failedCalibrationShowsOneDialog()
{
    QFETCH(QString, resistance);
    QFETCH(QString, dialogText);
    clickOn(*m_form, "ColorButton4");
    const QStringList before = calibrationResults();

    typeInto(*m_form, "Edit2", resistance);
    clickOn(*m_form, "ColorButton4");
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs.front().caption, kTestTitle);
    QCOMPARE(m_dialogs.front().text, dialogText);
    QCOMPARE(calibrationResults(), before);

    // The program goes on: the next click computes again.
    QVERIFY(m_form->isVisible());
    typeInto(*m_form, "Edit2", QStringLiteral("0.001"));
    clickOn(*m_form, "ColorButton4");
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(textOf(*m_form, "Edit3"), QStringLiteral("5120"));
}

void TestActionsInWindow::everyButtonRunsItsAction_data()
{
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("dialogText");
    QTest::newRow("ColorButton2: shunt resistance") << "ColorButton2" << "Edit8" << "0.00250 ohms" << "";
    QTest::newRow("ColorButton3: shunt current") << "ColorButton3" << "Edit11" << "40 amps" << "";
    QTest::newRow("ColorButton5: configuration") << "ColorButton5" << "Edit15"
                                                 << "I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49" << "";
    QTest::newRow("ColorButton1: current correction, empty current")
        << "ColorButton1" << "LabeledEdit5" << "" << "'' is not a valid floating point value.";
    QTest::newRow("ColorButton6: voltage correction, empty voltage")
        << "ColorButton6" << "LabeledEdit6" << "" << "'' is not a valid floating point value.";
}

void TestActionsInWindow::everyButtonRunsItsAction()
{
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, result);
    QFETCH(QString, dialogText);
    clickOn(*m_form, button.toLatin1().constData());
    QCOMPARE(textOf(*m_form, field.toLatin1().constData()), result);
    QCOMPARE(m_dialogs.size(), dialogText.isEmpty() ? 0 : 1);
    if (!dialogText.isEmpty())
        QCOMPARE(m_dialogs.front().text, dialogText);
}

void TestActionsInWindow::resultsShowTheirStart_data()
{
    QTest::addColumn<QStringList>("inputs"); // field, text, field, text...
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("result");
    QTest::newRow("50 mV across 0.003 ohm") << QStringList{"Edit10", "0.003"} << "ColorButton3" << "Edit11"
                                            << "16.6666666666667 amps";
    QTest::newRow("1 mV across 3 ohm") << QStringList{"Edit9", "1", "Edit10", "3"} << "ColorButton3" << "Edit11"
                                       << "0.000333333333333333 amps";
    QTest::newRow("0.0000001 A at 75 mV") << QStringList{"Edit6", "0.0000001"} << "ColorButton2" << "Edit8"
                                          << "750000.00000 ohms";
    QTest::newRow("calibration statement") << QStringList{"Edit14", "&H40 + &H40 + &H40"} << "ColorButton4"
                                           << "Edit5" << "I2C WRITE &H40 + &H40 + &H40,&H00,&H03,&H05,&H08,&H00";
    QTest::newRow("configuration statement") << QStringList{"Edit14", "&H40 + &H40 + &H40 + &H40"}
                                             << "ColorButton5" << "Edit15"
                                             << "I2C WRITE &H40 + &H40 + &H40 + &H40,&H00,&H03,&H00,&H42,&H49";
    QTest::newRow("new calibration string")
        << QStringList{"LabeledEdit9", "&H40 + &H40 + &H40", "LabeledEdit1", "10", "LabeledEdit2", "10"}
        << "ColorButton1" << "LabeledEdit5" << "I2C WRITE &H40 + &H40 + &H40,&H00,&H03,&H05,&H08,&H00";
    QTest::newRow("new multiplier") << QStringList{"LabeledEdit7", "12345678901.2345", "LabeledEdit3", "1",
                                                   "LabeledEdit4", "1"}
                                    << "ColorButton6" << "LabeledEdit6" << "12345678901.2345";
}

// A result wider than its field shows its first characters, as a fresh field does, so it is
// never misread as another number; shrinking the window keeps it so.
void TestActionsInWindow::resultsShowTheirStart()
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, button);
    QFETCH(QString, field);
    QFETCH(QString, result);
    for (qsizetype i = 0; i + 1 < inputs.size(); i += 2)
        typeInto(*m_form, inputs[i].toLatin1().constData(), inputs[i + 1]);
    clickOn(*m_form, button.toLatin1().constData());
    auto *edit = control<QLineEdit>(*m_form, field.toLatin1().constData());
    QCOMPARE(edit->text(), result);
    QVERIFY(m_dialogs.isEmpty());
    QVERIFY2(edit->fontMetrics().horizontalAdvance(result) > edit->width(), "the result fits anyway");

    // Where the cursor is drawn tells how far the text is scrolled.
    const auto cursorLeft = [](const QLineEdit &line) {
        return line.inputMethodQuery(Qt::ImCursorRectangle).toRect().left();
    };
    const int firstCharacterLeft = [&] {
        QLineEdit fresh(result);
        fresh.setFont(edit->font());
        fresh.resize(edit->size());
        fresh.setCursorPosition(0);
        return cursorLeft(fresh);
    }();
    const QSize chrome = m_form->size() - m_form->clientArea()->size();
    for (const QSize client : {QSize(714, 584), QSize(357, 292)}) {
        m_form->resize(client + chrome);
        QTRY_COMPARE(m_form->clientArea()->size(), client);
        edit->grab(); // lays the text out as painting does
        QCOMPARE(edit->cursorPosition(), 0);
        QCOMPARE(cursorLeft(*edit), firstCharacterLeft);
    }
}

void TestActionsInWindow::dialogText_data()
{
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("ends in a letter") << "Floating point overflow" << "Floating point overflow.";
    QTest::newRow("ends in a digit") << "value 7" << "value 7.";
    QTest::newRow("ends in a quote") << "'x' is bad'" << "'x' is bad'";
    QTest::newRow("ends in a full stop") << "Done." << "Done.";
    QTest::newRow("ends in a parenthesis") << "bad (see help)" << "bad (see help)";
    QTest::newRow("ends in a blank") << "trailing " << "trailing ";
    QTest::newRow("ends in a slash") << "a/b/" << "a/b/.";
    QTest::newRow("empty") << "" << "";
}

void TestActionsInWindow::dialogText()
{
    QFETCH(QString, message);
    QFETCH(QString, shown);
    m_form->errorDialog().run(m_form.get(), [&] { throw calc::EConvertError(message.toStdU16String()); });
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs.front().caption, kTestTitle);
    QCOMPARE(m_dialogs.front().text, shown);
}

void TestActionsInWindow::failureEndsTheHandlerAtItsStep()
{
    QStringList steps;
    m_form->errorDialog().run(m_form.get(), [&] {
        steps << "first";
        throw calc::EZeroDivide();
        steps << "second";
    });
    m_form->errorDialog().run(m_form.get(), [&] { steps << "next handler"; });
    QCOMPARE(steps, (QStringList{"first", "next handler"}));
    QCOMPARE(m_dialogs.size(), 1);
    QCOMPARE(m_dialogs.front().text, QStringLiteral("Floating point division by zero."));
}

namespace {

// What the user is shown in an error dialog, noted once it is on the screen; its OK button is
// then pressed.
struct SeenDialog {
    QString caption;
    QString message; // as displayed, and as a screen reader reads it
    bool criticalIcon = false;
    QStringList buttons;
    bool modal = false;
    QAccessible::Role role = QAccessible::NoRole;
    // The message's lines, each as wide as the label, have room for all of its characters.
    bool messageFits = false;
    bool insideTheScreen = false;
};

QImage imageOf(const QPixmap &pixmap)
{
    return pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
}

SeenDialog inspect(QDialog *dialog)
{
    SeenDialog seen;
    seen.caption = dialog->windowTitle();
    seen.modal = dialog->isModal();
    seen.role = QAccessible::queryAccessibleInterface(dialog)->role();
    const int iconSize = dialog->style()->pixelMetric(QStyle::PM_MessageBoxIconSize, nullptr, dialog);
    const QImage critical = imageOf(dialog->style()->standardIcon(QStyle::SP_MessageBoxCritical, nullptr, dialog)
                                        .pixmap(iconSize, iconSize));
    for (QLabel *label : dialog->findChildren<QLabel *>()) {
        if (!label->isVisible())
            continue;
        if (!label->pixmap().isNull())
            seen.criticalIcon = imageOf(label->pixmap()) == critical;
        if (label->text().isEmpty())
            continue;
        seen.message = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
        const QFontMetrics metrics = label->fontMetrics();
        const int lines = label->contentsRect().height() / metrics.lineSpacing();
        seen.messageFits = qint64(lines) * label->contentsRect().width() >= metrics.horizontalAdvance(label->text())
                        && dialog->rect().contains(QRect(label->mapTo(dialog, QPoint()), label->size()));
    }
    for (const QPushButton *button : dialog->findChildren<QPushButton *>())
        seen.buttons << button->text().remove(QLatin1Char('&'));
    seen.insideTheScreen = dialog->screen()->availableGeometry().contains(dialog->frameGeometry());
    return seen;
}

class DialogWatcher : public QObject {
public:
    QList<SeenDialog> seen;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *dialog = qobject_cast<QDialog *>(watched);
        if (dialog && event->type() == QEvent::Show) {
            // Looked at once the dialog has been laid out and shown.
            QMetaObject::invokeMethod(this, [this, dialog] {
                seen << inspect(dialog);
                for (QPushButton *button : dialog->findChildren<QPushButton *>())
                    button->click();
            }, Qt::QueuedConnection);
        }
        return false;
    }
};

} // namespace

void TestActionsInWindow::dialogIsACriticalBoxWithOneOkButton()
{
    DialogWatcher watcher;
    qApp->installEventFilter(&watcher);
    m_form->errorDialog().setShow(&ErrorDialog::showMessageBox);
    typeInto(*m_form, "Edit2", QStringLiteral("0"));
    clickOn(*m_form, "ColorButton4");
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.seen.size(), 1);
    const SeenDialog &box = watcher.seen.front();
    QCOMPARE(box.caption, kTestTitle);
    QCOMPARE(box.message, QStringLiteral("Floating point division by zero."));
    QVERIFY(box.criticalIcon);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.modal);
    QCOMPARE(box.role, QAccessible::AlertMessage);
    QVERIFY(m_form->isVisible());
    QTRY_COMPARE(QApplication::focusWidget(), control(*m_form, "ColorButton4"));
}

void TestActionsInWindow::dialogShowsTheMessageAsTyped_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("markup") << "<b>5</b>";
    QTest::newRow("an entity") << "&lt;5";
    QTest::newRow("300 characters without a break") << QString(300, QLatin1Char('x'));
}

// The dialog quotes the user's text exactly, never as markup, and wraps a text too long for
// one line on the screen rather than cut it off.
void TestActionsInWindow::dialogShowsTheMessageAsTyped()
{
    QFETCH(QString, typed);
    DialogWatcher watcher;
    qApp->installEventFilter(&watcher);
    m_form->errorDialog().setShow(&ErrorDialog::showMessageBox);
    typeInto(*m_form, "Edit2", typed);
    clickOn(*m_form, "ColorButton4");
    qApp->removeEventFilter(&watcher);
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.front().message, "'" + typed + "' is not a valid floating point value.");
    QVERIFY(watcher.seen.front().messageFits);
    QVERIFY(watcher.seen.front().insideTheScreen);
}

VELMORA_UI_TEST_MAIN(TestActionsInWindow)
#include "actionsinwindow_test.moc"
