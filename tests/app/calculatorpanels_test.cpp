/*
 * Drives each calculator panel of the main form the way a user would, then checks the output
 * field, the module variables the form keeps and the error dialog. Every test function and data
 * row starts from a form freshly opened by init, with its dialogs recorded into m_dialogs, and
 * cleanup destroys it, so no row sees another row's entries. The four numeric panels share one
 * data layout from addPanelColumns and one driver, runPanel, which takes the names of the button
 * and the output field. The configuration tests drive the four lists and read the statement from
 * Edit15, comparing its last two numbers against each row.
 */
#include <QComboBox>
#include <QLineEdit>

#include "tests/app/formfixture.h"
#include "tests/support/uitestmain.h"

// Each calculator panel run as a user runs it: entries typed or chosen, the button clicked,
// the result read from the window or the error dialog.
class TestCalculatorPanels : public QObject {
    Q_OBJECT

private slots:
    // Opens a new form, empties the dialog record and then hooks the form's dialogs, so every
    // dialog a row provokes lands in a list that started empty.
    void init();
    void cleanup();

    void configurationPanel_data();
    void configurationPanel();
    void configurationIgnoresTextTypedIntoAList();
    void configurationTakesTypedEntries_data();
    void configurationTakesTypedEntries();
    void listSelectionFollowsItsText_data();
    void listSelectionFollowsItsText();
    void currentCorrectionPanel_data();
    void currentCorrectionPanel();
    void voltageCorrectionPanel_data();
    void voltageCorrectionPanel();
    void shuntResistancePanel_data();
    void shuntResistancePanel();
    void shuntCurrentPanel_data();
    void shuntCurrentPanel();

private:
    // Declares the three columns runPanel fetches; each panel's _data slot must call it first,
    // because QFETCH fails on a column that was never added.
    void addPanelColumns();
    // Types each (field, text) pair of `inputs`, clicks `button`, then checks that `output`
    // shows `result` and that the error dialog showed `dialogText`, or nothing when it is empty.
    void runPanel(const char *button, const char *output);

    // Recreated by init for every row and released by cleanup.
    std::unique_ptr<TForm1> m_form;
    // Dialogs the form showed since init, in order; runPanel accepts at most one per click.
    QList<ShownDialog> m_dialogs;
};

void TestCalculatorPanels::init()
{
    m_form = openForm();
    m_dialogs.clear();
    recordDialogs(*m_form, m_dialogs);
}

void TestCalculatorPanels::cleanup()
{
    m_form.reset();
}

void TestCalculatorPanels::addPanelColumns()
{
    // A flat list alternating a field's object name and the text to type, applied in the listed
    // order.
    QTest::addColumn<QStringList>("inputs");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("dialogText");
}

void TestCalculatorPanels::runPanel(const char *button, const char *output)
{
    QFETCH(QStringList, inputs);
    QFETCH(QString, result);
    QFETCH(QString, dialogText);
    // Walks inputs two at a time as (field, text); the i + 1 bound skips a trailing name that has
    // no text. For example, {"Edit6", "7"} types 7 into Edit6 and leaves every other field at its
    // start-up text.
    for (qsizetype i = 0; i + 1 < inputs.size(); i += 2)
        typeInto(*m_form, inputs[i].toLatin1().constData(), inputs[i + 1]);
    clickOn(*m_form, button);
    // Checked on error rows too, where the expected result is empty, so a failing click must also
    // leave the output blank.
    QCOMPARE(textOf(*m_form, output), result);
    // An empty dialogText means no dialog may appear; otherwise exactly one must, so a second
    // error from the same click fails the row.
    if (dialogText.isEmpty()) {
        QVERIFY(m_dialogs.isEmpty());
    } else {
        QCOMPARE(m_dialogs.size(), 1);
        QCOMPARE(m_dialogs.front().text, dialogText);
    }
}

void TestCalculatorPanels::configurationPanel_data()
{
    QTest::addColumn<QStringList>("entries"); // ComboBox1..4; an empty entry leaves the list alone
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<int>("value");
    // In every row, value is the statement's last two numbers read as one number: &H42,&H49 gives
    // 0x4249. This first row fixes the statement that untouched lists produce.
    QTest::newRow("nothing selected") << QStringList{"", "", "", ""} << "&H40"
                                      << "I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49" << 0x4249;
    // The second entry of each list gives the same statement as untouched lists.
    QTest::newRow("second entries") << QStringList{"4", "204", "204", "Shunt volt triggered"} << "&H40"
                                    << "I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49" << 0x4249;
    QTest::newRow("chip's reset value") << QStringList{"1", "1100", "1100", "Shunt and bus continuous"} << "&H40"
                                        << "I2C WRITE &H40,&H00,&H03,&H00,&H41,&H27" << 0x4127;
    QTest::newRow("16, 332, 588") << QStringList{"16", "332", "588", "Shunt volt continuous"} << "&H40"
                                  << "I2C WRITE &H40,&H00,&H03,&H00,&H44,&H9D" << 0x449D;
    QTest::newRow("last entries") << QStringList{"1024", "8244", "8244", "Shunt and bus continuous"} << "&H40"
                                  << "I2C WRITE &H40,&H00,&H03,&H00,&H4F,&HFF" << 0x4FFF;
    QTest::newRow("first entries") << QStringList{"1", "140", "140", "Power-down"} << "&H40"
                                   << "I2C WRITE &H40,&H00,&H03,&H00,&H40,&H00" << 0x4000;
    // Only this row changes the address, and &H41 must reach the statement's first number.
    QTest::newRow("calibration panel's address") << QStringList{"", "", "", "Power down"} << "&H41"
                                                 << "I2C WRITE &H41,&H00,&H03,&H00,&H42,&H4C" << 0x424C;
}

void TestCalculatorPanels::configurationPanel()
{
    QFETCH(QStringList, entries);
    QFETCH(QString, address);
    QFETCH(QString, statement);
    QFETCH(int, value);
    // Runs the calibration panel first, so its statement in Edit5 and the hexresult it leaves can
    // be checked, unchanged, after the configuration button.
    clickOn(*m_form, "ColorButton4");
    const QString calibrationStatement = textOf(*m_form, "Edit5");

    // In the same order as the entries column: entries[i] belongs to lists[i].
    const char *lists[] = {"ComboBox1", "ComboBox2", "ComboBox3", "ComboBox4"};
    for (int i = 0; i < 4; ++i)
        if (!entries[i].isEmpty()) {
            chooseEntry(*m_form, lists[i], entries[i]);
            // Confirms the choice took before the click, so a bad entry fails here instead of at
            // the statement.
            QCOMPARE(control<QComboBox>(*m_form, lists[i])->currentText(), entries[i]);
        }
    typeInto(*m_form, "Edit14", address);
    clickOn(*m_form, "ColorButton5");

    QCOMPARE(textOf(*m_form, "Edit15"), statement);
    QVERIFY(m_dialogs.isEmpty());
    // The configuration button must store the same number it shows in the statement's last two
    // bytes.
    QCOMPARE(m_form->moduleVariables().fdecimal, value);
    // The calibration panel and its byte texts stay as the calibration left them.
    QCOMPARE(textOf(*m_form, "Edit5"), calibrationStatement);
    // The shared module variable must still hold what the calibration button left.
    QCOMPARE(m_form->moduleVariables().hexresult, u"0800");
}

// Text typed into a list that names none of its entries selects nothing.
void TestCalculatorPanels::configurationIgnoresTextTypedIntoAList()
{
    // Neither 1000 nor fast is an entry of its list, so the statement must equal the one untouched
    // lists give.
    typeInto(*m_form, "ComboBox1", QStringLiteral("1000"));
    typeInto(*m_form, "ComboBox4", QStringLiteral("fast"));
    clickOn(*m_form, "ColorButton5");
    QCOMPARE(textOf(*m_form, "Edit15"), QStringLiteral("I2C WRITE &H40,&H00,&H03,&H00,&H42,&H49"));
}

// The help tells users to type entries in any capitals and to stop once the list has
// completed them; the button then runs on the entry the list completed to.
void TestCalculatorPanels::configurationTakesTypedEntries_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("bytes"); // the statement's last two numbers
    // Matching ignores capitals and completes a typed start to the full entry, which the list then
    // shows.
    QTest::newRow("start in small letters") << "shunt and bus cont" << "Shunt and bus continuous" << "&H42,&H4F";
    QTest::newRow("all capitals") << "SHUNT AND BUS CONTINUOUS" << "Shunt and bus continuous" << "&H42,&H4F";
    // This start matches two entries, and the row expects the one with the capital B.
    QTest::newRow("start of two entries: the upper") << "shunt and b" << "Shunt and Bus triggered" << "&H42,&H4B";
    // A trailing full stop or a leading blank matches no entry: the text stays as typed, and the
    // bytes fall back to the untouched default &H42,&H49.
    QTest::newRow("full stop after an entry") << "shunt and bus continuous." << "shunt and bus continuous."
                                              << "&H42,&H49";
    QTest::newRow("blank before an entry") << " shunt and bus continuous" << " shunt and bus continuous"
                                           << "&H42,&H49";
}

void TestCalculatorPanels::configurationTakesTypedEntries()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(QString, bytes);
    typeInto(*m_form, "ComboBox4", typed);
    clickOn(*m_form, "ColorButton5");
    QCOMPARE(textOf(*m_form, "Edit15"), "I2C WRITE &H40,&H00,&H03,&H00," + bytes);
    // Checked after the click, so the list must still show the completed entry, not the typed
    // text.
    QCOMPARE(control<QComboBox>(*m_form, "ComboBox4")->currentText(), shown);
}

void TestCalculatorPanels::listSelectionFollowsItsText_data()
{
    QTest::addColumn<QStringList>("steps"); // "choose E", "type T", "clear", or a key: "Enter", "Up", "Down"
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("bytes"); // the statement's last two numbers
    // index is the entry's list position, or -1 for none; by these rows 1 sits at 0, 16 at 2, 64
    // at 3, 512 at 6 and 1024 at 7.
    QTest::newRow("choose") << QStringList{"choose 1024"} << "1024" << 7 << "&H4E,&H49";
    // Clearing the text drops the selection at once, so the bytes return to the default without
    // Enter.
    QTest::newRow("choose, clear") << QStringList{"choose 1024", "clear"} << "" << -1 << "&H42,&H49";
    QTest::newRow("choose, clear, Enter") << QStringList{"choose 1024", "clear", "Enter"} << "" << -1 << "&H42,&H49";
    QTest::newRow("choose, clear, retype") << QStringList{"choose 1024", "clear", "type 1024"} << "1024" << 7
                                           << "&H4E,&H49";
    // Typing a non-entry over a chosen one selects nothing; the chosen 1024 must not linger.
    QTest::newRow("choose, type a non-entry") << QStringList{"choose 1024", "type 99"} << "99" << -1 << "&H42,&H49";
    QTest::newRow("choose, type a non-entry, Enter") << QStringList{"choose 1024", "type 99", "Enter"} << "99" << -1
                                                     << "&H42,&H49";
    QTest::newRow("choose, type another entry") << QStringList{"choose 1024", "type 16"} << "16" << 2 << "&H44,&H49";
    // Backspace, then the key 8, edits the last digit; 1028 names no entry.
    QTest::newRow("choose, change the last digit") << QStringList{"choose 1024", "Backspace", "8"} << "1028" << -1
                                                   << "&H42,&H49";
    // Backspace on 16 leaves 1, which names the first entry.
    QTest::newRow("choose, delete a digit") << QStringList{"choose 16", "Backspace"} << "1" << 0 << "&H40,&H49";
    QTest::newRow("type an entry") << QStringList{"type 64"} << "64" << 3 << "&H46,&H49";
    // Typing 10 completes to 1024, selecting 7; in the next row Delete removes the completed part,
    // leaving 10 and no selection.
    QTest::newRow("type the start of an entry, completed") << QStringList{"type 10"} << "1024" << 7 << "&H4E,&H49";
    QTest::newRow("completed, completion deleted") << QStringList{"type 10", "Delete"} << "10" << -1 << "&H42,&H49";
    // The type step with nothing after it types empty text, and Down from no selection moves to
    // the first entry.
    QTest::newRow("keys from nothing") << QStringList{"type ", "Down"} << "1" << 0 << "&H40,&H49";
    QTest::newRow("choose, key up") << QStringList{"choose 1024", "Up"} << "512" << 6 << "&H4C,&H49";
    // Down from a non-entry also lands on the first entry.
    QTest::newRow("type a non-entry, key down") << QStringList{"type 99", "Down"} << "1" << 0 << "&H40,&H49";
}

// Only the selection counts, and it always follows what the list shows: text that names an
// entry selects it, any other text selects nothing, at once, without Enter.
void TestCalculatorPanels::listSelectionFollowsItsText()
{
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(int, index);
    QFETCH(QString, bytes);
    auto *list = control<QComboBox>(*m_form, "ComboBox1");
    for (const QString &step : steps) {
        // The prefix lengths are stripped: mid(7) drops "choose " and mid(5) drops "type ". Any
        // other step is parsed as a key sequence, and its first key goes to the list's line edit,
        // so "8" and "Backspace" are keys.
        if (step.startsWith(QLatin1String("choose ")))
            chooseEntry(*m_form, "ComboBox1", step.mid(7));
        else if (step.startsWith(QLatin1String("type ")))
            typeInto(*m_form, "ComboBox1", step.mid(5));
        else if (step == QLatin1String("clear"))
            typeInto(*m_form, "ComboBox1", QString());
        else
            QTest::keyClick(list->lineEdit(), QKeySequence(step)[0].key());
    }
    // Checks the shown text and the form's own selection index before the click, then the shown
    // text again after it, so the button may not change what the list shows.
    QCOMPARE(list->currentText(), shown);
    QCOMPARE(m_form->itemIndex("ComboBox1"), index);
    clickOn(*m_form, "ColorButton5");
    QCOMPARE(textOf(*m_form, "Edit15"), "I2C WRITE &H40,&H00,&H03,&H00," + bytes);
    QCOMPARE(list->currentText(), shown);
}

void TestCalculatorPanels::currentCorrectionPanel_data()
{
    addPanelColumns();
    // At start-up the entry fields are empty, and the first parse fails on the empty text.
    QTest::newRow("at start-up") << QStringList{} << "" << "'' is not a valid floating point value.";
    QTest::newRow("10 and 10.2") << QStringList{"LabeledEdit1", "10", "LabeledEdit2", "10.2"}
                                 << "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H29" << "";
    QTest::newRow("32.5 and 32.8") << QStringList{"LabeledEdit1", "32.5", "LabeledEdit2", "32.8"}
                                   << "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H13" << "";
    QTest::newRow("equal currents, own address")
        << QStringList{"LabeledEdit8", "&H0A,&H1F", "LabeledEdit9", "&H41", "LabeledEdit1", "10", "LabeledEdit2", "10"}
        << "I2C WRITE &H41,&H00,&H03,&H05,&H0A,&H1F" << "";
    QTest::newRow("two blanks after the comma")
        << QStringList{"LabeledEdit8", "&H08,  &H1F", "LabeledEdit1", "1", "LabeledEdit2", "1"}
        << "I2C WRITE &H40,&H00,&H03,&H05,&H08,&H1F" << "";
    // Per the row name, the calculated value lies halfway and must round to the even neighbour,
    // turning &H00,&H01 into &H00,&H04.
    QTest::newRow("tie to even") << QStringList{"LabeledEdit8", "&H00,&H01", "LabeledEdit1", "2", "LabeledEdit2", "7"}
                                 << "I2C WRITE &H40,&H00,&H03,&H05,&H00,&H04" << "";
    // The error names the byte text '$&h' and not the bad current x, so the bytes field is parsed
    // before the currents.
    QTest::newRow("old text first") << QStringList{"LabeledEdit8", "&h08,&h00", "LabeledEdit1", "x"} << ""
                                    << "'$&h' is not a valid integer value.";
    // Opposite signs give a negative calibration, which the register range rejects before any
    // statement is shown.
    QTest::newRow("opposite sign") << QStringList{"LabeledEdit1", "10", "LabeledEdit2", "-10"} << ""
                                   << "Calibration value -2048 is outside the register range 0 to 32767.";
    // A displayed current of 0 is a divisor.
    QTest::newRow("displayed 0") << QStringList{"LabeledEdit1", "0", "LabeledEdit2", "10"} << ""
                                 << "Floating point division by zero.";
}

void TestCalculatorPanels::currentCorrectionPanel()
{
    runPanel("ColorButton1", "LabeledEdit5");
}

void TestCalculatorPanels::voltageCorrectionPanel_data()
{
    addPanelColumns();
    QTest::newRow("at start-up") << QStringList{} << "" << "'' is not a valid floating point value.";
    // Uses the default multiplier, because LabeledEdit7 is not typed.
    QTest::newRow("12.5 and 12.6") << QStringList{"LabeledEdit3", "12.5", "LabeledEdit4", "12.6"} << "0.00126" << "";
    QTest::newRow("tie to even") << QStringList{"LabeledEdit3", "12", "LabeledEdit4", "12.3"} << "0.0012812" << "";
    QTest::newRow("multiplier 300") << QStringList{"LabeledEdit7", "300", "LabeledEdit3", "1", "LabeledEdit4", "1"}
                                    << "300" << "";
    // Both zero gives the invalid-operation error, not division by zero.
    QTest::newRow("displayed 0") << QStringList{"LabeledEdit3", "0", "LabeledEdit4", "0"} << ""
                                 << "Invalid floating point operation.";
}

void TestCalculatorPanels::voltageCorrectionPanel()
{
    runPanel("ColorButton6", "LabeledEdit6");
}

void TestCalculatorPanels::shuntResistancePanel_data()
{
    addPanelColumns();
    // The fields start filled, so the default shunt of 0.00250 ohms appears with nothing typed.
    QTest::newRow("defaults") << QStringList{} << "0.00250 ohms" << "";
    // With the default 75 mV, 7 A gives 0.075 / 7 = 0.010714..., shown to five decimals.
    QTest::newRow("7 A at 75 mV") << QStringList{"Edit6", "7"} << "0.01071 ohms" << "";
    QTest::newRow("0.5 A at 50 mV") << QStringList{"Edit6", "0.5", "Edit7", "50"} << "0.10000 ohms" << "";
    QTest::newRow("current 0") << QStringList{"Edit6", "0"} << "" << "Floating point division by zero.";
    // Both fields are invalid, and the error names the current, so the current is parsed first.
    QTest::newRow("current first") << QStringList{"Edit6", "30 A", "Edit7", ""} << ""
                                   << "'30 A' is not a valid floating point value.";
}

void TestCalculatorPanels::shuntResistancePanel()
{
    runPanel("ColorButton2", "Edit8");
}

void TestCalculatorPanels::shuntCurrentPanel_data()
{
    addPanelColumns();
    QTest::newRow("defaults") << QStringList{} << "40 amps" << "";
    // With the default 50 mV, 0.003 ohm gives 0.05 / 0.003 = 16.666..., shown to fifteen
    // significant digits.
    QTest::newRow("50 mV, 0.003 ohm") << QStringList{"Edit10", "0.003"} << "16.6666666666667 amps" << "";
    QTest::newRow("1 mV, 3 ohm") << QStringList{"Edit9", "1", "Edit10", "3"} << "0.000333333333333333 amps" << "";
    QTest::newRow("resistance 0") << QStringList{"Edit10", "0"} << "" << "Floating point division by zero.";
    // Both fields are invalid, and the error names the empty voltage, so the voltage is parsed
    // first.
    QTest::newRow("voltage first") << QStringList{"Edit9", "", "Edit10", "x"} << ""
                                   << "'' is not a valid floating point value.";
}

void TestCalculatorPanels::shuntCurrentPanel()
{
    runPanel("ColorButton3", "Edit11");
}

VELMORA_UI_TEST_MAIN(TestCalculatorPanels)
#include "calculatorpanels_test.moc"
