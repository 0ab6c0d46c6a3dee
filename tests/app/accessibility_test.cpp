#include <QAccessible>
#include <QComboBox>
#include <QLineEdit>

#include "tests/app/formfixture.h"
#include "tests/support/uitestmain.h"

// The window as a screen reader sees it, through the toolkit's accessibility interfaces only:
// what each field is called, and what can be done without mouse or keyboard.
class TestAccessibility : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void everyFieldIsLabelledByItsCaption();
    void listsKeepTheirCaptionOnceAnEntryIsChosen();
    void entryChosenThroughTheListAlone_data();
    void entryChosenThroughTheListAlone();
    void descriptions_data();
    void descriptions();
    void panelsAreGroupsNamedByTheirTitles_data();
    void panelsAreGroupsNamedByTheirTitles();
    void calibrationWithoutMouseOrKeys();

private:
    std::unique_ptr<TForm1> m_form;
};

namespace {

// Every field of the window and its caption, panel by panel.
const QList<std::pair<QString, QString>> kCaptions{
    {"Edit1", "Max current in Decimal Amps"},
    {"Edit2", "Shunt resistor (ohms)"},
    {"Edit3", "Calibration Register (Dec)"},
    {"Edit4", "Calibration (Hex)"},
    {"Edit5", "Result: I2C string for the calibration register"},
    {"Edit14", "I2C address edit if needed"},
    {"Edit6", "Amps"},
    {"Edit7", "milli Volts"},
    {"Edit8", "Result: ohms"},
    {"Edit9", " mV across shunt"},
    {"Edit10", "Resistor in ohms"},
    {"Edit11", "Result: Amps through shunt"},
    {"ComboBox1", "Averaging"},
    {"ComboBox3", "Shunt voltage conversion time"},
    {"ComboBox4", "Mode settings"},
    {"Edit15", "Result: Configuration Register entry"},
    {"ComboBox2", "Bus voltage conversion time"},
    {"LabeledEdit1", "Displayed current (A)"},
    {"LabeledEdit2", "Correct value from meter (A)"},
    {"LabeledEdit5", "Result: New calibration string"},
    {"LabeledEdit8", "Line 207/212"},
    {"LabeledEdit9", "I2C address"},
    {"LabeledEdit3", "Displayed volts"},
    {"LabeledEdit4", "Meter value (V)"},
    {"LabeledEdit6", "Result: New multiplier"},
    {"LabeledEdit7", "Voltage multiplier"},
};

QAccessibleInterface *accessible(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// The names of the labels that a screen reader announces for a field (labelled-by).
QStringList labelsOf(QAccessibleInterface *field)
{
    QStringList names;
    for (const auto &[label, relation] : field->relations(QAccessible::Label))
        names << label->text(QAccessible::Name);
    return names;
}

// An entry of a list as a screen reader finds it: an item of the list inside the combo box.
QAccessibleInterface *entryOf(QComboBox *list, const QString &entry)
{
    QAccessibleInterface *box = accessible(list);
    for (int i = 0; i < box->childCount(); ++i) {
        QAccessibleInterface *child = box->child(i);
        if (child->role() != QAccessible::List)
            continue;
        for (int j = 0; j < child->childCount(); ++j)
            if (child->child(j)->role() == QAccessible::ListItem && child->child(j)->text(QAccessible::Name) == entry)
                return child->child(j);
    }
    return nullptr;
}

void toggle(QAccessibleInterface *item)
{
    QAccessibleActionInterface *actions = item->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    actions->doAction(QAccessibleActionInterface::toggleAction());
}

// A pressed button clicks a moment later, as it would under the mouse.
void press(QObject *button)
{
    accessible(button)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

void setTextOf(QObject *field, const QString &text)
{
    QAccessibleInterface *edit = accessible(field);
    edit->editableTextInterface()->replaceText(0, edit->textInterface()->characterCount(), text);
}

QString textOf(QObject *field)
{
    QAccessibleTextInterface *text = accessible(field)->textInterface();
    return text->text(0, text->characterCount());
}

} // namespace

void TestAccessibility::init()
{
    m_form = openForm();
}

void TestAccessibility::cleanup()
{
    m_form.reset();
}

void TestAccessibility::everyFieldIsLabelledByItsCaption()
{
    QStringList fields;
    for (QWidget *widget : m_form->findChildren<QWidget *>())
        if ((qobject_cast<QComboBox *>(widget) || qobject_cast<QLineEdit *>(widget)) && !widget->objectName().isEmpty())
            fields << widget->objectName();
    QStringList named;
    for (const auto &[field, caption] : kCaptions)
        named << field;
    std::sort(fields.begin(), fields.end());
    std::sort(named.begin(), named.end());
    QCOMPARE(fields, named);

    for (const auto &[field, caption] : kCaptions) {
        QAccessibleInterface *iface = accessible(control(*m_form, field.toLatin1().constData()));
        QCOMPARE(labelsOf(iface), QStringList{caption});
        if (iface->role() == QAccessible::EditableText)
            QCOMPARE(iface->text(QAccessible::Name), caption);
    }
}

// The two conversion-time lists hold the same entries; only their captions tell them apart,
// so each list, and the edit line in it, keeps its caption as its name whatever it holds.
void TestAccessibility::listsKeepTheirCaptionOnceAnEntryIsChosen()
{
    for (const char *name : {"ComboBox2", "ComboBox3"}) {
        auto *list = control<QComboBox>(*m_form, name);
        toggle(entryOf(list, QStringLiteral("1100")));
        QCOMPARE(list->currentText(), QStringLiteral("1100"));
    }
    for (const auto &[name, caption] : {std::pair{"ComboBox2", "Bus voltage conversion time"},
                                        std::pair{"ComboBox3", "Shunt voltage conversion time"}}) {
        QAccessibleInterface *list = accessible(control(*m_form, name));
        QCOMPARE(labelsOf(list), QStringList{caption});
        QCOMPARE(list->text(QAccessible::Name), QString(caption));
        QCOMPARE(list->text(QAccessible::Value), QStringLiteral("1100"));
        QAccessibleInterface *line = accessible(control<QComboBox>(*m_form, name)->lineEdit());
        QCOMPARE(line->text(QAccessible::Name), QString(caption));
        QCOMPARE(list->indexOfChild(line), 1);
        QCOMPARE(line->parent()->object(), list->object());
    }
}

void TestAccessibility::entryChosenThroughTheListAlone_data()
{
    QTest::addColumn<QString>("typedFirst");
    // "toggle" the entry, "select" its row in the list, or run the list's "choose" action for
    // it, with the list closed or "open"
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("statement");
    QTest::newRow("toggle 1100") << "" << "toggle" << "1100" << 4 << "I2C WRITE &H40,&H00,&H03,&H00,&H43,&H09";
    QTest::newRow("select 1100") << "" << "select" << "1100" << 4 << "I2C WRITE &H40,&H00,&H03,&H00,&H43,&H09";
    QTest::newRow("toggle 140 over typed text") << "99" << "toggle" << "140" << 0
                                                << "I2C WRITE &H40,&H00,&H03,&H00,&H42,&H09";
    QTest::newRow("toggle the typed entry") << "8244" << "toggle" << "8244" << 7
                                            << "I2C WRITE &H40,&H00,&H03,&H00,&H43,&HC9";
    QTest::newRow("choose 1100") << "" << "choose" << "1100" << 4 << "I2C WRITE &H40,&H00,&H03,&H00,&H43,&H09";
    QTest::newRow("choose 140 over typed text") << "99" << "choose" << "140" << 0
                                                << "I2C WRITE &H40,&H00,&H03,&H00,&H42,&H09";
    QTest::newRow("choose 8244 with the list open") << "" << "choose open" << "8244" << 7
                                                    << "I2C WRITE &H40,&H00,&H03,&H00,&H43,&HC9";
}

// A screen reader chooses an entry by selecting it in the list, which is not open; the list
// then shows and holds that entry, and the configuration is built from it.
void TestAccessibility::entryChosenThroughTheListAlone()
{
    QFETCH(QString, typedFirst);
    QFETCH(QString, how);
    QFETCH(QString, entry);
    QFETCH(int, index);
    QFETCH(QString, statement);
    auto *list = control<QComboBox>(*m_form, "ComboBox2");
    if (!typedFirst.isEmpty())
        typeInto(*m_form, "ComboBox2", typedFirst);
    QAccessibleInterface *item = entryOf(list, entry);
    QVERIFY(item);
    if (how == QLatin1String("toggle")) {
        toggle(item);
    } else if (how.startsWith(QLatin1String("choose"))) {
        QAccessibleActionInterface *actions = accessible(list)->actionInterface();
        QVERIFY(actions);
        if (how.endsWith(QLatin1String("open"))) {
            actions->doAction(QAccessibleActionInterface::showMenuAction());
            QTRY_VERIFY(list->view()->isVisible());
            QVERIFY(accessible(list)->state().expanded);
        }
        const QString choose = QStringLiteral("Choose ") + entry;
        QVERIFY(actions->actionNames().contains(choose));
        actions->doAction(choose);
        QVERIFY(!list->view()->isVisible());
    } else {
        QAccessibleTableInterface *table = item->parent()->tableInterface();
        QVERIFY(table);
        QVERIFY(table->selectRow(item->tableCellInterface()->rowIndex()));
    }
    QCOMPARE(list->currentIndex(), index);
    QCOMPARE(list->currentText(), entry);
    QVERIFY(item->state().selected);
    press(control(*m_form, "ColorButton5"));
    QTRY_COMPARE(textOf(control(*m_form, "Edit15")), statement);
}

void TestAccessibility::descriptions_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("description");
    QTest::newRow("LabeledEdit8") << "LabeledEdit8" << "Copy last two values currently at line 207 or 212 in BAS file in HEX";
    QTest::newRow("LabeledEdit9") << "LabeledEdit9" << "Change if necessary - usually &H40 or &H41";
    QTest::newRow("LabeledEdit1") << "LabeledEdit1" << "As shown on a browser";
    QTest::newRow("LabeledEdit2") << "LabeledEdit2" << "Load current as measured by an ammeter";
    QTest::newRow("LabeledEdit5, hint on its caption") << "LabeledEdit5" << "Copy this and replace in lines 207/212";
    QTest::newRow("Edit2, no hint") << "Edit2" << "";
}

void TestAccessibility::descriptions()
{
    QFETCH(QString, field);
    QFETCH(QString, description);
    QCOMPARE(accessible(control(*m_form, field.toLatin1().constData()))->text(QAccessible::Description), description);
}

void TestAccessibility::panelsAreGroupsNamedByTheirTitles_data()
{
    QTest::addColumn<QString>("panel");
    QTest::addColumn<QString>("field"); // a field inside it
    QTest::addColumn<QString>("title");
    QTest::newRow("Panel1") << "Panel1" << "Edit2" << "Calibration of INA226-w";
    QTest::newRow("Panel3") << "Panel3" << "Edit6" << "Find shunt resistor value";
    QTest::newRow("Panel4") << "Panel4" << "Edit9" << "Find current knowing shunt voltage";
    QTest::newRow("Panel2") << "Panel2" << "ComboBox1" << "Determine Configuration Register";
    QTest::newRow("Panel5") << "Panel5" << "LabeledEdit1" << " Current correction";
    QTest::newRow("Panel6") << "Panel6" << "LabeledEdit3" << "Voltage correction";
}

// "Amps" is heard as part of "Find shunt resistor value".
void TestAccessibility::panelsAreGroupsNamedByTheirTitles()
{
    QFETCH(QString, panel);
    QFETCH(QString, field);
    QFETCH(QString, title);
    QAccessibleInterface *group = accessible(control(*m_form, field.toLatin1().constData()))->parent();
    QCOMPARE(group->object()->objectName(), panel);
    QCOMPARE(group->role(), QAccessible::Grouping);
    QCOMPARE(group->text(QAccessible::Name), title);
}

// Typing into a field, pressing a button and reading the results, as a screen reader does it.
void TestAccessibility::calibrationWithoutMouseOrKeys()
{
    setTextOf(control(*m_form, "Edit2"), QStringLiteral("0.001"));
    press(control(*m_form, "ColorButton4"));
    QTRY_COMPARE(textOf(control(*m_form, "Edit1")), QStringLiteral("81.920"));
    QCOMPARE(textOf(control(*m_form, "Edit5")), QStringLiteral("I2C WRITE &H40,&H00,&H03,&H05,&H14,&H00"));
}

VELMORA_UI_TEST_MAIN(TestAccessibility)
#include "accessibility_test.moc"
