#include <QApplication>
#include <algorithm>
#include <QComboBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <random>
#include <vector>

#include "calc/number/formatsettings.h"
#include "tests/app/formfixture.h"
#include "tests/app/recordinghelpviewer.h"
#include "tests/fuzz/failureform.h"
#include "tests/support/uitestmain.h"

// Random input against the real window, from a fixed seed so that a failure repeats: key
// presses, typed texts, clicks on any control and resizes. Afterwards the window still
// computes, every error dialog carried a defined message, and no field shows an infinity or
// a NaN.
class TestMonkey : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void randomInputKeepsTheWindowSound();

private:
    void oneRandomStep();
    void pressRandomKey(QWidget *target);
    void typeRandomText(QWidget *target);
    void clickRandomly(QWidget *widget);
    void enterRandomNumber();
    QWidget *inputTarget() const;
    void checkDialog(const QString &caption, const QString &text);
    void checkFields();
    bool someFieldHolds(const QString &text) const;

    std::unique_ptr<TForm1> m_form;
    RecordingHelpViewer::Log m_helpLog;
    std::mt19937 m_random{20240607};
    std::vector<QWidget *> m_controls;
    std::vector<QPushButton *> m_actionButtons;
    std::vector<QLineEdit *> m_entries;
    QStringList m_problems;
    int m_dialogs = 0;
};

namespace {

constexpr int kSteps = 3000;

// Pieces of what a user types or pastes: digits, both separators, blanks, signs, exponents,
// prefixes, letters and other scripts. No I, N, F or A, so only the program could write an
// infinity or a NaN into a field.
const QString kTypedPieces[] = {
    "0", "1", "2", "5", "9", "00", ".", ",", " ", "-", "+", "e", "E", "e-", "&H", "$", "x", "z", "H",
    "1e400", "1e-400", "0.0025", "\u00A0", "\u03A9", "\u0436", "\u0663", "\u4E2D", "\U0001F600",
};

const calc::TFormatSettings kFullStop{u'.', u','};
const calc::TFormatSettings kComma{u',', u'.'};

const Qt::Key kKeys[] = {
    Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Left, Qt::Key_Right, Qt::Key_Home, Qt::Key_End,
    Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown,
    Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Space, Qt::Key_F1, Qt::Key_F4,
    Qt::Key_A, Qt::Key_C, Qt::Key_V, Qt::Key_X, Qt::Key_Z, Qt::Key_Y, Qt::Key_H,
};

const Qt::KeyboardModifiers kModifiers[] = {
    Qt::NoModifier, Qt::NoModifier, Qt::NoModifier, Qt::ControlModifier, Qt::ShiftModifier, Qt::AltModifier,
};

} // namespace

void TestMonkey::init()
{
    m_form = openForm();
    m_form->setHelpViewerFactory(RecordingHelpViewer::factory(m_helpLog));
    m_form->errorDialog().setShow([this](QWidget *, const QString &caption, const QString &text) {
        checkDialog(caption, text);
    });
    for (QWidget *widget : m_form->findChildren<QWidget *>()) {
        if (widget->objectName().isEmpty())
            continue;
        m_controls.push_back(widget);
        if (auto *button = qobject_cast<QPushButton *>(widget))
            m_actionButtons.push_back(button);
        if (auto *edit = qobject_cast<QLineEdit *>(widget); edit && edit->isEnabled())
            m_entries.push_back(edit);
    }
    m_controls.push_back(m_form->menuBar());
}

void TestMonkey::cleanup()
{
    m_form.reset();
}

QWidget *TestMonkey::inputTarget() const
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup;
    if (QWidget *focus = QApplication::focusWidget())
        return focus;
    return m_form.get();
}

void TestMonkey::pressRandomKey(QWidget *target)
{
    const Qt::Key key = kKeys[m_random() % std::size(kKeys)];
    const Qt::KeyboardModifiers modifiers = kModifiers[m_random() % std::size(kModifiers)];
    QTest::keyClick(target, key, modifiers);
}

void TestMonkey::typeRandomText(QWidget *target)
{
    for (unsigned pieces = 1 + m_random() % 4; pieces > 0; --pieces) {
        const QString &piece = kTypedPieces[m_random() % std::size(kTypedPieces)];
        // Qt Test maps only ASCII to keys; other characters arrive as an input method sends them.
        const bool ascii = std::all_of(piece.begin(), piece.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            QTest::keyClicks(target, piece);
        else
            QTest::sendKeyEvent(QTest::Click, target, Qt::Key_unknown, piece, Qt::NoModifier);
    }
}

void TestMonkey::clickRandomly(QWidget *widget)
{
    if (!widget->isVisible() || widget->width() <= 0 || widget->height() <= 0)
        return;
    const QPoint at(int(m_random() % unsigned(widget->width())), int(m_random() % unsigned(widget->height())));
    if (m_random() % 8 == 0)
        QTest::mouseDClick(widget, Qt::LeftButton, {}, at);
    else
        QTest::mouseClick(widget, Qt::LeftButton, {}, at);
}

// A number a user might mean, in either separator, from tiny to huge, zero and negative
// included, so actions also succeed and fail in their arithmetic.
void TestMonkey::enterRandomNumber()
{
    QLineEdit *edit = m_entries[m_random() % m_entries.size()];
    QString number = m_random() % 6 == 0 ? "-" : "";
    number += QString::number(m_random() % (m_random() % 2 ? 10 : 100000));
    if (m_random() % 2)
        number += QString(m_random() % 4 ? "." : ",") + QString::number(m_random() % 100000);
    if (m_random() % 3 == 0)
        number += "e" + QString::number(int(m_random() % 1000) - 500);
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(edit, number);
}

void TestMonkey::oneRandomStep()
{
    const unsigned kind = m_random() % 100;
    if (kind < 25) {
        pressRandomKey(inputTarget());
    } else if (kind < 45) {
        typeRandomText(inputTarget());
    } else if (kind < 60) {
        enterRandomNumber();
    } else if (kind < 75) {
        clickRandomly(m_controls[m_random() % m_controls.size()]);
    } else if (kind < 95) {
        clickRandomly(m_actionButtons[m_random() % m_actionButtons.size()]);
    } else if (kind < 98) {
        m_form->resize(int(80 + m_random() % 2200), int(60 + m_random() % 1500));
        QCoreApplication::processEvents();
    } else {
        // The user switches their regional settings between a full stop and a comma.
        const bool comma = m_form->FormatSettings.DecimalSeparator == u'.';
        m_form->FormatSettings = comma ? kComma : kFullStop;
    }
}

void TestMonkey::checkDialog(const QString &caption, const QString &text)
{
    ++m_dialogs;
    if (caption != kTestTitle)
        m_problems += "dialog caption: " + caption;
    // Every defined message ends in a letter or digit, so the dialog adds a full stop.
    const std::optional<Failure> failure =
        text.endsWith('.') ? readFailureMessage(text.chopped(1).toStdU16String()) : std::nullopt;
    if (!failure) {
        m_problems += "dialog text of no defined form: " + text;
        return;
    }
    const QString quoted = QString::fromStdU16String(failure->quoted);
    const bool quotesAByte = failure->form == FailureForm::IntegerText && quoted.startsWith('$');
    const bool quotesConversion = failure->form == FailureForm::FloatText || failure->form == FailureForm::IntegerText;
    if (quotesConversion && !quotesAByte && !someFieldHolds(quoted))
        m_problems += "dialog quotes a text no field holds: " + text;
}

bool TestMonkey::someFieldHolds(const QString &text) const
{
    for (const QLineEdit *edit : m_form->findChildren<QLineEdit *>())
        if (edit->text() == text)
            return true;
    return false;
}

void TestMonkey::checkFields()
{
    for (const QLineEdit *edit : m_form->findChildren<QLineEdit *>()) {
        const QString text = edit->text();
        if (text.contains("INF", Qt::CaseInsensitive) || text.contains("NAN", Qt::CaseInsensitive))
            m_problems += edit->objectName() + " holds " + text;
    }
}

void TestMonkey::randomInputKeepsTheWindowSound()
{
    for (int step = 0; step < kSteps && m_problems.isEmpty(); ++step) {
        oneRandomStep();
        checkFields();
    }
    QVERIFY2(m_problems.isEmpty(), qPrintable(m_problems.join('\n')));
    QVERIFY2(m_dialogs > 0, "the random input should make some action fail");

    // The window still answers: the calibration panel computes its defaults.
    m_form->FormatSettings = kFullStop;
    while (QApplication::activePopupWidget())
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    m_form->resize(calc::kDesignClientWidth, calc::kDesignClientHeight);
    QVERIFY(m_form->isVisible());
    for (const auto &[name, text] : {std::pair{"Edit2", "0.0025"}, {"Edit14", "&H40"}}) {
        auto *edit = control<QLineEdit>(*m_form, name);
        QTest::mouseClick(edit, Qt::LeftButton);
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(edit, text);
    }
    QTest::mouseClick(control(*m_form, "ColorButton4"), Qt::LeftButton);
    QCOMPARE(control<QLineEdit>(*m_form, "Edit5")->text(), QString("I2C WRITE &H40,&H00,&H03,&H05,&H08,&H00"));
}

VELMORA_UI_TEST_MAIN(TestMonkey)
#include "monkey_test.moc"
