#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QToolTip>
#include <QHelpEvent>

#include "app/hints.h"
#include "calc/panels.h"
#include "controls/label.h"
#include "controls/labelededit.h"
#include "qtbridge/texts.h"
#include "tests/app/formfixture.h"
#include "tests/support/uitestmain.h"

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void windowFrame();
    void panels_data();
    void panels();
    void titleLabels_data();
    void titleLabels();
    void fields_data();
    void fields();
    void labeledEditCaptions_data();
    void labeledEditCaptions();
    void everyCaptionStandsWhereTheTablesPutIt();
    void optionLists_data();
    void optionLists();
    void colours_data();
    void colours();
    void menuHoldsHelpThenChip();
    void noButtonIsDefault();
    void everyFieldHasAnAccessibleName();
    void accessibleNames_data();
    void accessibleNames();
    void hintsOnlyWhereGiven();
    void hintShownForTheField();

private:
    std::unique_ptr<TForm1> m_form;
};

void TestMainWindow::init()
{
    m_form = openForm();
}

void TestMainWindow::cleanup()
{
    m_form.reset();
}

void TestMainWindow::windowFrame()
{
    QCOMPARE(m_form->windowTitle(),
             QStringLiteral("Determine calibration for INA226 using PICO -W/PICO 2W and Webmite software"));
    QCOMPARE(m_form->clientArea()->size(), QSize(714, 584));
    QCOMPARE(m_form->clientArea()->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(m_form->clientArea()->font().pixelSize(), 11);
    QVERIFY(m_form->windowFlags() & Qt::WindowMinimizeButtonHint);
    QVERIFY(m_form->windowFlags() & Qt::WindowMaximizeButtonHint);
}

void TestMainWindow::panels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("Panel1") << "Panel1" << QRect(8, 8, 401, 295);
    QTest::newRow("Panel3") << "Panel3" << QRect(415, 8, 297, 135);
    QTest::newRow("Panel4") << "Panel4" << QRect(415, 149, 296, 154);
    QTest::newRow("Panel2") << "Panel2" << QRect(8, 309, 703, 140);
    QTest::newRow("Panel5") << "Panel5" << QRect(8, 455, 401, 124);
    QTest::newRow("Panel6") << "Panel6" << QRect(415, 455, 295, 124);
}

void TestMainWindow::panels()
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    auto *panel = m_form->findChild<QWidget *>(name);
    QVERIFY(panel);
    QCOMPARE(panel->parentWidget(), m_form->clientArea());
    QCOMPARE(panel->geometry(), rect);
    QCOMPARE(panel->focusPolicy(), Qt::NoFocus);
}

void TestMainWindow::titleLabels_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<QPoint>("topLeft");
    QTest::newRow("Label1") << "Label1" << "Panel1" << "Calibration of INA226-w" << 16 << QPoint(102, 11);
    QTest::newRow("Label9") << "Label9" << "Panel3" << "Find shunt resistor value" << 16 << QPoint(64, 11);
    QTest::newRow("Label2") << "Label2" << "Panel4" << "Find current knowing shunt voltage" << 15 << QPoint(40, 8);
    QTest::newRow("Label7") << "Label7" << "Panel2" << "Determine Configuration Register" << 16 << QPoint(236, 7);
    QTest::newRow("Label17") << "Label17" << "Panel5" << " Current correction" << 16 << QPoint(174, 5);
    QTest::newRow("Label18") << "Label18" << "Panel6" << "Voltage correction" << 16 << QPoint(64, 2);
}

void TestMainWindow::titleLabels()
{
    QFETCH(QString, name);
    QFETCH(QString, panel);
    QFETCH(QString, caption);
    QFETCH(int, pixels);
    QFETCH(QPoint, topLeft);
    auto *title = m_form->findChild<QLabel *>(name);
    QVERIFY(title);
    QCOMPARE(title->parentWidget()->objectName(), panel);
    QCOMPARE(title->text(), caption);
    QCOMPARE(title->pos(), topLeft);
    QCOMPARE(title->font().family(), QStringLiteral("Tahoma"));
    QCOMPARE(title->font().pixelSize(), pixels);
    QVERIFY2(title->width() >= title->sizeHint().width(), "the title is cut");
}

void TestMainWindow::fields_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("Edit1 disabled") << "Edit1" << "Panel1" << QRect(154, 126, 113, 21) << "" << false;
    QTest::newRow("Edit2") << "Edit2" << "Panel1" << QRect(59, 36, 113, 21) << "0.0025" << true;
    QTest::newRow("Edit14") << "Edit14" << "Panel1" << QRect(264, 36, 121, 21) << "&H40" << true;
    QTest::newRow("Edit5") << "Edit5" << "Panel1" << QRect(72, 237, 305, 21) << "" << true;
    QTest::newRow("ColorButton4") << "ColorButton4" << "Panel1" << QRect(154, 82, 113, 25) << "Calculate Calibration" << true;
    QTest::newRow("Label4") << "Label4" << "Panel1" << QRect(49, 205, 123, 13) << "Calibration Register (Dec)" << true;
    QTest::newRow("Edit6") << "Edit6" << "Panel3" << QRect(40, 36, 97, 21) << "30" << true;
    QTest::newRow("Edit7") << "Edit7" << "Panel3" << QRect(160, 36, 97, 21) << "75" << true;
    QTest::newRow("ColorButton2") << "ColorButton2" << "Panel3" << QRect(40, 82, 97, 25) << "Calculate ohms" << true;
    QTest::newRow("Label13 leading blank") << "Label13" << "Panel4" << QRect(48, 59, 81, 13) << " mV across shunt" << true;
    QTest::newRow("Edit10") << "Edit10" << "Panel4" << QRect(168, 32, 65, 21) << "0.00125" << true;
    QTest::newRow("ColorButton3") << "ColorButton3" << "Panel4" << QRect(88, 78, 121, 25) << "Calculate Amps" << true;
    QTest::newRow("ComboBox2") << "ComboBox2" << "Panel2" << QRect(193, 32, 145, 21) << "" << true;
    QTest::newRow("ColorButton5") << "ColorButton5" << "Panel2" << QRect(28, 88, 177, 25) << "Find configuration Register" << true;
    QTest::newRow("Edit15") << "Edit15" << "Panel2" << QRect(225, 88, 247, 21) << "" << true;
    QTest::newRow("LabeledEdit8") << "LabeledEdit8" << "Panel5" << QRect(16, 20, 73, 21) << "&H08,&H00" << true;
    QTest::newRow("LabeledEdit9") << "LabeledEdit9" << "Panel5" << QRect(16, 64, 73, 21) << "&H40" << true;
    QTest::newRow("ColorButton1") << "ColorButton1" << "Panel5" << QRect(16, 91, 73, 25) << "Fix Amps" << true;
    QTest::newRow("LabeledEdit5") << "LabeledEdit5" << "Panel5" << QRect(130, 88, 253, 21) << "" << true;
    QTest::newRow("LabeledEdit7") << "LabeledEdit7" << "Panel6" << QRect(18, 43, 79, 21) << "0.00125" << true;
    QTest::newRow("ColorButton6") << "ColorButton6" << "Panel6" << QRect(16, 83, 97, 25) << "Fix volts" << true;
    QTest::newRow("LabeledEdit6") << "LabeledEdit6" << "Panel6" << QRect(128, 88, 73, 21) << "" << true;
}

void TestMainWindow::fields()
{
    QFETCH(QString, name);
    QFETCH(QString, panel);
    QFETCH(QRect, rect);
    QFETCH(QString, text);
    QFETCH(bool, enabled);
    auto *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->parentWidget()->objectName(), panel);
    QCOMPARE(widget->isEnabled(), enabled);
    if (auto *label = qobject_cast<TLabel *>(widget)) {
        // A label may be wider than designed where this machine's font is wider.
        QCOMPARE(label->pos(), rect.topLeft());
        QCOMPARE(label->height(), rect.height());
        QVERIFY(label->width() >= rect.width());
        QCOMPARE(label->text(), text);
        return;
    }
    QCOMPARE(widget->geometry(), rect);
    if (auto *edit = qobject_cast<QLineEdit *>(widget))
        QCOMPARE(edit->text(), text);
    else if (auto *button = qobject_cast<QPushButton *>(widget))
        QCOMPARE(button->text(), text);
    else if (auto *combo = qobject_cast<QComboBox *>(widget))
        QCOMPARE(combo->currentText(), text);
    else
        QFAIL("unexpected kind of field");
}

// Each caption stands from the tables' own size: left-aligned with its field, its top the
// field's top less its height less 3. A caption may be wider where this machine's font is.
void TestMainWindow::labeledEditCaptions_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("rect");
    QTest::newRow("LabeledEdit8") << "LabeledEdit8" << "Line 207/212" << QRect(16, 4, 62, 13);
    QTest::newRow("LabeledEdit9") << "LabeledEdit9" << "I2C address" << QRect(16, 48, 58, 13);
    QTest::newRow("LabeledEdit1") << "LabeledEdit1" << "Displayed current (A)" << QRect(130, 27, 102, 13);
    QTest::newRow("LabeledEdit2") << "LabeledEdit2" << "Correct value from meter (A)" << QRect(255, 27, 139, 13);
    QTest::newRow("LabeledEdit5") << "LabeledEdit5" << "Result: New calibration string" << QRect(130, 72, 140, 13);
    QTest::newRow("LabeledEdit7") << "LabeledEdit7" << "Voltage multiplier" << QRect(18, 27, 81, 13);
    QTest::newRow("LabeledEdit3") << "LabeledEdit3" << "Displayed volts" << QRect(129, 27, 72, 13);
    QTest::newRow("LabeledEdit4") << "LabeledEdit4" << "Meter value (V)" << QRect(215, 27, 74, 13);
    QTest::newRow("LabeledEdit6") << "LabeledEdit6" << "Result: New multiplier" << QRect(128, 72, 103, 13);
}

void TestMainWindow::labeledEditCaptions()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, rect);
    auto *edit = m_form->findChild<TLabeledEdit *>(name);
    QVERIFY(edit);
    const QLabel *label = edit->editLabel();
    QCOMPARE(label->text(), caption);
    QVERIFY(label->isVisible());
    QCOMPARE(label->parentWidget(), edit->parentWidget());
    QCOMPARE(label->pos(), rect.topLeft());
    QCOMPARE(label->height(), rect.height());
    QVERIFY(label->width() >= rect.width());
    QVERIFY2(label->width() >= label->sizeHint().width(), "the caption is cut");
}

// Every caption of the window, plain labels and the labelled fields' own, against the panel
// tables that the window is built from.
void TestMainWindow::everyCaptionStandsWhereTheTablesPutIt()
{
    int captions = 0;
    for (const calc::PanelDef &panel : calc::panels()) {
        for (const calc::ControlDef &control : panel.controls) {
            const QString name = toQString(control.name);
            QRect rect(control.rect.left, control.rect.top, control.rect.width, control.rect.height);
            const QLabel *label = nullptr;
            if (control.kind == calc::ControlKind::Label) {
                label = m_form->findChild<QLabel *>(name);
            } else if (control.kind == calc::ControlKind::LabeledEdit) {
                auto *edit = m_form->findChild<TLabeledEdit *>(name);
                QVERIFY(edit);
                label = edit->editLabel();
                rect = QRect(rect.left(), rect.top() - control.captionHeight - calc::kLabeledEditCaptionGap,
                             control.captionWidth, control.captionHeight);
            } else {
                continue;
            }
            QVERIFY2(label, qPrintable(name));
            ++captions;
            const QString where = name + QStringLiteral(" at ") + QString::number(label->x()) + u','
                                + QString::number(label->y()) + u' ' + QString::number(label->width()) + u'x'
                                + QString::number(label->height());
            QVERIFY2(label->pos() == rect.topLeft() && label->height() == rect.height()
                         && label->width() >= rect.width(),
                     qPrintable(where));
        }
    }
    QVERIFY(captions > 0);
}

void TestMainWindow::optionLists_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("entries");
    const QStringList times{"140", "204", "332", "588", "1100", "2116", "4156", "8244"};
    QTest::newRow("ComboBox1 averaging") << "ComboBox1" << QStringList{"1", "4", "16", "64", "128", "256", "512", "1024"};
    QTest::newRow("ComboBox2 bus time") << "ComboBox2" << times;
    QTest::newRow("ComboBox3 shunt time") << "ComboBox3" << times;
    QTest::newRow("ComboBox4 mode") << "ComboBox4"
                                    << QStringList{"Power-down", "Shunt volt triggered", "Bus voltage triggered",
                                                   "Shunt and Bus triggered", "Power down", "Shunt volt continuous",
                                                   "Bus volt continuous", "Shunt and bus continuous"};
}

void TestMainWindow::optionLists()
{
    QFETCH(QString, name);
    QFETCH(QStringList, entries);
    auto *combo = m_form->findChild<QComboBox *>(name);
    QVERIFY(combo);
    QStringList actual;
    for (int i = 0; i < combo->count(); ++i)
        actual << combo->itemText(i);
    QCOMPARE(actual, entries);
    QVERIFY(combo->isEditable());
    QCOMPARE(combo->currentIndex(), -1);
    QCOMPARE(m_form->itemIndex(name.toStdString()), -1);
}

void TestMainWindow::colours_data()
{
    QTest::addColumn<QPoint>("pixel");
    QTest::addColumn<QColor>("colour");
    const QColor teal(0, 128, 128);
    const QColor cream(255, 251, 240);
    QTest::newRow("client edge") << QPoint(3, 3) << teal;
    QTest::newRow("gap between the columns") << QPoint(411, 100) << teal;
    QTest::newRow("gap between rows") << QPoint(200, 306) << teal;
    QTest::newRow("inside Panel1") << QPoint(8 + 20, 8 + 120) << cream;
    QTest::newRow("inside Panel6") << QPoint(415 + 280, 455 + 115) << cream;
    QTest::newRow("Panel2 top edge, raised") << QPoint(300, 309) << QColor(Qt::white);
    QTest::newRow("inside ColorButton4") << QPoint(8 + 154 + 5, 8 + 82 + 12) << QColor(0, 255, 0);
}

void TestMainWindow::colours()
{
    QFETCH(QPoint, pixel);
    QFETCH(QColor, colour);
    const QImage image = m_form->clientArea()->grab().toImage();
    QCOMPARE(image.pixelColor(pixel).name(), colour.name());
}

void TestMainWindow::menuHoldsHelpThenChip()
{
    const QList<QAction *> items = m_form->menuBar()->actions();
    QCOMPARE(items.size(), 2);
    QCOMPARE(items.front()->objectName(), QStringLiteral("Help1"));
    QCOMPARE(items.front()->text(), QStringLiteral("&Help"));
    QVERIFY2(!items.front()->menu(), "Help must stand in the bar itself, without a submenu");
    QVERIFY2(items.back()->menu() && items.back()->menu()->objectName() == QStringLiteral("Chip1"),
             "the Chip menu follows Help");
    QVERIFY(!m_form->menuBar()->isNativeMenuBar());
}

void TestMainWindow::noButtonIsDefault()
{
    const QList<QPushButton *> buttons = m_form->findChildren<QPushButton *>();
    QCOMPARE(buttons.size(), 6);
    for (const QPushButton *button : buttons) {
        QVERIFY2(!button->isDefault(), qPrintable(button->objectName()));
        QVERIFY2(!button->autoDefault(), qPrintable(button->objectName()));
    }
}

void TestMainWindow::everyFieldHasAnAccessibleName()
{
    int fields = 0;
    for (QWidget *widget : m_form->findChildren<QWidget *>()) {
        const QString name = widget->objectName();
        if (!name.startsWith(QLatin1String("Edit")) && !name.startsWith(QLatin1String("LabeledEdit"))
            && !name.startsWith(QLatin1String("ComboBox")))
            continue;
        ++fields;
        QVERIFY2(!widget->accessibleName().isEmpty(), qPrintable(name));
    }
    QVERIFY(fields > 0);
}

void TestMainWindow::accessibleNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("accessibleName");
    QTest::newRow("Edit2") << "Edit2" << "Shunt resistor (ohms)";
    QTest::newRow("Edit1") << "Edit1" << "Max current in Decimal Amps";
    QTest::newRow("Edit14") << "Edit14" << "I2C address edit if needed";
    QTest::newRow("Edit9") << "Edit9" << " mV across shunt";
    QTest::newRow("ComboBox2") << "ComboBox2" << "Bus voltage conversion time";
    QTest::newRow("Edit15") << "Edit15" << "Result: Configuration Register entry";
    QTest::newRow("LabeledEdit5") << "LabeledEdit5" << "Result: New calibration string";
    QTest::newRow("LabeledEdit7") << "LabeledEdit7" << "Voltage multiplier";
}

void TestMainWindow::accessibleNames()
{
    QFETCH(QString, name);
    QFETCH(QString, accessibleName);
    auto *widget = m_form->findChild<QWidget *>(name);
    QVERIFY(widget);
    QCOMPARE(widget->accessibleName(), accessibleName);
}

void TestMainWindow::hintsOnlyWhereGiven()
{
    QHash<const QWidget *, QString> names;
    for (const TLabeledEdit *edit : m_form->findChildren<TLabeledEdit *>())
        names.insert(edit->editLabel(), edit->objectName() + " caption");
    QMap<QString, QString> hints;
    for (const QWidget *widget : m_form->findChildren<QWidget *>())
        if (!widget->toolTip().isEmpty())
            hints.insert(names.value(widget, widget->objectName()), widget->toolTip());

    const QMap<QString, QString> expected{
        {"LabeledEdit8", "Copy last two values currently at line 207 or 212 in BAS file in HEX"},
        {"LabeledEdit9", "Change if necessary - usually &H40 or &H41"},
        {"LabeledEdit1", "As shown on a browser"},
        {"LabeledEdit2", "Load current as measured by an ammeter"},
        {"LabeledEdit5 caption", "Copy this and replace in lines 207/212"},
    };
    QCOMPARE(hints, expected);
}

void TestMainWindow::hintShownForTheField()
{
    QCOMPARE(QApplication::style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay), Hints::kShowAfterMs);
    auto *field = control(*m_form, "LabeledEdit1");
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(field, &hover);
    QTRY_VERIFY(QToolTip::isVisible());
    QCOMPARE(QToolTip::text(), QStringLiteral("As shown on a browser"));
    QToolTip::hideText();
}

VELMORA_UI_TEST_MAIN(TestMainWindow)
#include "mainwindow_test.moc"
