#include <QLabel>
#include <QTest>

#include "controls/label.h"
#include "controls/labelededit.h"
#include "tests/support/uitestmain.h"

class TestLabeledEdit : public QObject {
    Q_OBJECT

private slots:
    void captionStandsAboveTheField_data();
    void captionStandsAboveTheField();
    void captionFollowsFontChanges();
    void captionKeepsItsDesignSize_data();
    void captionKeepsItsDesignSize();
    void captionFollowsVisibilityAndEnabledState();
    void labelGrowsToItsText_data();
    void labelGrowsToItsText();
    void labelGrowsExactlyToItsSizeHint_data();
    void labelGrowsExactlyToItsSizeHint();
    void labelShrinksBackToTheRectangleItWasGiven_data();
    void labelShrinksBackToTheRectangleItWasGiven();
};

namespace {

void verifyCaptionPlacement(const TLabeledEdit &edit)
{
    const QLabel *caption = edit.editLabel();
    QCOMPARE(caption->parentWidget(), edit.parentWidget());
    QCOMPARE(caption->x(), edit.x());
    QCOMPARE(caption->geometry().bottom() + 1 + edit.labelSpacing(), edit.y());
}

} // namespace

void TestLabeledEdit::captionStandsAboveTheField_data()
{
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("spacing");
    QTest::newRow("design place") << QRect(16, 20, 73, 21) << 3;
    QTest::newRow("moved and widened") << QRect(200, 90, 140, 30) << 3;
    QTest::newRow("wider spacing") << QRect(16, 64, 73, 21) << 7;
}

void TestLabeledEdit::captionStandsAboveTheField()
{
    QFETCH(QRect, geometry);
    QFETCH(int, spacing);
    QWidget panel;
    panel.resize(400, 200);
    TLabeledEdit edit(QStringLiteral("Line 207/212"), &panel);
    panel.show();
    edit.setGeometry(16, 20, 73, 21);
    edit.setLabelSpacing(spacing);
    edit.setGeometry(geometry);
    QCOMPARE(edit.editLabel()->text(), QStringLiteral("Line 207/212"));
    verifyCaptionPlacement(edit);
}

void TestLabeledEdit::captionFollowsFontChanges()
{
    QWidget panel;
    QFont small = panel.font();
    small.setPixelSize(8);
    panel.setFont(small);
    TLabeledEdit edit(QStringLiteral("Displayed current (A)"), &panel);
    edit.setGeometry(130, 60, 96, 21);
    panel.show();
    const QSize smallCaption = edit.editLabel()->size();

    QFont large = small;
    large.setPixelSize(24);
    panel.setFont(large);
    QVERIFY2(edit.editLabel()->width() > smallCaption.width(), "the caption did not grow with its font");
    QVERIFY(edit.editLabel()->height() > smallCaption.height());
    verifyCaptionPlacement(edit);
}

// A caption given its size in a layout table stands from that height, not from its text's,
// keeps it in proportion when the font grows, and still never cuts its text.
void TestLabeledEdit::captionKeepsItsDesignSize_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QSize>("designSize");
    QTest::addColumn<bool>("fitsTheText");
    QTest::newRow("design cell taller than the text") << "Line 207/212" << QSize(62, 13) << true;
    QTest::newRow("design cell too narrow") << "Result: New calibration string" << QSize(20, 13) << false;
}

void TestLabeledEdit::captionKeepsItsDesignSize()
{
    QFETCH(QString, caption);
    QFETCH(QSize, designSize);
    QFETCH(bool, fitsTheText);
    QWidget panel;
    QFont font = panel.font();
    font.setPixelSize(11);
    panel.setFont(font);
    TLabeledEdit edit(caption, &panel);
    edit.setGeometry(16, 40, 73, 21);
    edit.setLabelSize(designSize);
    panel.show();
    const QLabel *label = edit.editLabel();
    const QSize text = label->fontMetrics().size(Qt::TextSingleLine, caption);
    QCOMPARE(label->height(), std::max(designSize.height(), text.height()));
    if (fitsTheText)
        QCOMPARE(label->width(), std::max(designSize.width(), text.width()));
    QVERIFY(label->width() >= text.width());
    QCOMPARE(label->y(), 40 - label->height() - edit.labelSpacing());
    verifyCaptionPlacement(edit);

    font.setPixelSize(22);
    panel.setFont(font);
    QVERIFY2(label->height() >= 2 * designSize.height() - 2, "the caption's cell did not grow with its font");
    QVERIFY(label->width() >= label->fontMetrics().size(Qt::TextSingleLine, caption).width());
    verifyCaptionPlacement(edit);
}

void TestLabeledEdit::captionFollowsVisibilityAndEnabledState()
{
    QWidget panel;
    TLabeledEdit edit(QStringLiteral("I2C address"), &panel);
    panel.show();
    QVERIFY(edit.editLabel()->isVisible());
    edit.hide();
    QVERIFY(!edit.editLabel()->isVisible());
    edit.show();
    QVERIFY(edit.editLabel()->isVisible());
    edit.setEnabled(false);
    QVERIFY(!edit.editLabel()->isEnabled());
}

void TestLabeledEdit::labelGrowsToItsText_data()
{
    QTest::addColumn<QRect>("given");
    QTest::addColumn<bool>("keepsGivenSize");
    QTest::newRow("room to spare") << QRect(10, 10, 400, 40) << true;
    QTest::newRow("too narrow and too low") << QRect(10, 10, 20, 3) << false;
}

void TestLabeledEdit::labelGrowsToItsText()
{
    QFETCH(QRect, given);
    QFETCH(bool, keepsGivenSize);
    QWidget panel;
    TLabel label(QStringLiteral("Result: I2C string for the calibration register"), &panel);
    panel.show();
    label.setGeometry(given);
    QCOMPARE(label.pos(), given.topLeft());
    QVERIFY(label.width() >= label.sizeHint().width());
    QVERIFY(label.height() >= label.sizeHint().height());
    QCOMPARE(label.size() == given.size(), keepsGivenSize);
}

// The label measures its text once instead of taking QLabel's size hint, which lays it out
// three times; the size it grows to must be the hint's to the pixel, or a caption would move.
void TestLabeledEdit::labelGrowsExactlyToItsSizeHint_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("withBuddy");
    for (const int pixels : {11, 15, 16, 22}) {
        for (const char *text : {"Calibration of INA226-w", " mV across shunt", "Result: I2C string for the calibration register",
                                 "&H40 and &H41", "a\tb", "Wj|g"})
            QTest::addRow("%s, %d px", text, pixels) << QString::fromLatin1(text) << pixels << false;
    }
    QTest::newRow("mnemonic of a buddy") << "&Averaging" << 11 << true;
}

void TestLabeledEdit::labelGrowsExactlyToItsSizeHint()
{
    QFETCH(QString, text);
    QFETCH(int, pixels);
    QFETCH(bool, withBuddy);
    QWidget panel;
    QLineEdit buddy(&panel);
    TLabel label(text, &panel);
    if (withBuddy)
        label.setBuddy(&buddy);
    QFont font = label.font();
    font.setPixelSize(pixels);
    label.setFont(font);
    label.setGeometry(0, 0, 1, 1);
    panel.show();
    QCOMPARE(label.size(), label.sizeHint());
    font.setPixelSize(pixels + 3);
    label.setFont(font);
    QCOMPARE(label.size(), label.sizeHint());
}

void TestLabeledEdit::labelShrinksBackToTheRectangleItWasGiven_data()
{
    QTest::addColumn<int>("largerPixels");
    QTest::addColumn<bool>("hiddenMeanwhile");
    QTest::newRow("one pixel larger") << 17 << false;
    QTest::newRow("twice as large") << 32 << false;
    QTest::newRow("twice as large while hidden") << 32 << true;
}

// A larger font grows the label past its rectangle; the font it had before brings it back to
// that rectangle, not to the larger size, where its text would stand lower.
void TestLabeledEdit::labelShrinksBackToTheRectangleItWasGiven()
{
    QFETCH(int, largerPixels);
    QFETCH(bool, hiddenMeanwhile);
    QWidget panel;
    TLabel label(QStringLiteral("Calibration of INA226-w"), &panel);
    QFont font = label.font();
    font.setPixelSize(16);
    label.setFont(font);
    const QRect given(QPoint(10, 10), label.sizeHint() + QSize(4, 2));
    label.setGeometry(given);
    panel.show();
    QCOMPARE(label.geometry(), given);

    if (hiddenMeanwhile)
        panel.hide();
    font.setPixelSize(largerPixels);
    label.setFont(font);
    if (hiddenMeanwhile)
        panel.show();
    QVERIFY(label.width() > given.width());
    font.setPixelSize(16);
    label.setFont(font);
    QCOMPARE(label.geometry(), given);
}

VELMORA_UI_TEST_MAIN(TestLabeledEdit)
#include "labelededit_test.moc"
