/*
 * Checks TColorButton's painting, hover colours, focus outline and clicks under an offscreen Qt
 * application, mostly by grabbing the button's pixels and comparing them with colours mapped
 * through distinctPalette(). Host builds a window holding the button, an edit field and a plain
 * push button; each test makes its own Host, moves focus, the pointer or keys through it, then
 * reads a grabbed image. PaintCounter filters the button's events to count repaints around one
 * action. Data-driven tests pair a _data method that adds QTest rows with a test that reads each
 * row through QFETCH.
 */
#include <QApplication>
#include <QCursor>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include "controls/colorbutton.h"
#include "tests/support/distinctpalette.h"

namespace {

const TColor kRed = rgbColor(255, 0, 0);
const TColor kBlue = rgbColor(0, 0, 255);

// Maps a TColor to the QColor it should appear as in a grabbed image, using the same palette that
// Host gives its window, so expected and painted colours resolve alike.
QColor drawn(TColor colour)
{
    return toQColor(colour, distinctPalette());
}

// Complements each channel, so (0, 255, 0) becomes (255, 0, 255); alpha is not carried over, and
// the result predicts the dots of the focus rectangle.
QColor inverted(const QColor &colour)
{
    return QColor(255 - colour.red(), 255 - colour.green(), 255 - colour.blue());
}

// Caption pixels then carry exactly the colour they were drawn in.
QFont crispFont(int pixelSize)
{
    QFont font;
    font.setPixelSize(pixelSize);
    font.setBold(true);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

// The bounds of every pixel in area that differs from the background colour.
QRect inkBounds(const QImage &image, const QRect &area, const QColor &background)
{
    // A null QRect united with another gives the other, so the first differing pixel starts the
    // bounds; an area with no differing pixel returns an empty rect, which callers check before
    // using it.
    QRect bounds;
    // right() and bottom() are inclusive in QRect, hence the <= in both loops.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixelColor(x, y) != background)
                bounds |= QRect(x, y, 1, 1);
    return bounds;
}

// A window with the button under test, an edit field and a plain push button, so focus
// and the pointer have somewhere else to go.
class Host {
public:
    // The button keeps its default size, 75 by 25, which the tests rely on; the other two widgets
    // sit at y 100, so the point (280, 180) used for pointerOffButton lies in the window but on
    // none of them.
    Host()
    {
        window.setPalette(distinctPalette());
        window.resize(300, 200);
        // Every child is parented to window and destroyed with it, so the raw pointers need no
        // deleting.
        button = new TColorButton(&window);
        button->setObjectName("button");
        button->move(10, 10);
        edit = new QLineEdit(&window);
        edit->setObjectName("edit");
        edit->setGeometry(10, 100, 100, 24);
        other = new QPushButton("Other", &window);
        other->setObjectName("other");
        other->setGeometry(150, 100, 75, 25);
    }

    // The pointer rests outside the window, so showing it sends no enter.
    bool show()
    {
        QCursor::setPos(0, 0);
        window.move(100, 100);
        window.show();
        QApplication::setActiveWindow(&window);
        // Gives false if the window does not become active in time; every caller wraps show() in
        // QVERIFY.
        return QTest::qWaitForWindowActive(&window);
    }

    // grab() renders the widget into a pixmap, so tests that never call show() still get an image
    // of the button.
    QImage image() const { return button->grab().toImage(); }
    // Samples the centre pixel; tests that read it set no caption, so the centre is always face.
    QColor faceColour() const { return image().pixelColor(button->width() / 2, button->height() / 2); }

    void pointerOnButton() { QTest::mouseMove(&window, button->geometry().center()); }
    void pointerOffButton() { QTest::mouseMove(&window, QPoint(280, 180)); }

    QWidget window;
    TColorButton *button;
    QLineEdit *edit;
    QPushButton *other;
};

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget *widget) { widget->installEventFilter(this); }

    // The paints that follow from action once every pending repaint has been delivered.
    int paintsAfter(const std::function<void()> &action)
    {
        // Delivers repaints queued before the action, so they are not counted against it.
        QCoreApplication::processEvents();
        m_count = 0;
        action();
        // Delivers the repaints the action caused; Qt merges several pending updates into one
        // paint, which is why a changed setter counts exactly 1.
        QCoreApplication::processEvents();
        return m_count;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++m_count;
        // Returning false lets the paint reach the button, so counting does not change what is
        // drawn.
        return false;
    }

private:
    int m_count = 0;
};

// Enter and Leave move the real pointer; RepeatedEnter and StrayLeave send one synthetic event
// straight to the button; SetBackRed and SetHoverRed call a setter mid-hover.
enum class HoverStep { Enter, Leave, RepeatedEnter, StrayLeave, SetBackRed, SetHoverRed };

struct HoverCase {
    HoverStep step;
    // The colour expected at the centre of the face once the step is done.
    TColor faceAfter;
};

} // namespace

// Registers the list type so it can serve as a QTest data column in hover_data.
Q_DECLARE_METATYPE(QList<HoverCase>)

class ColorButtonTest : public QObject {
    Q_OBJECT

private slots:
    void startsAsAPlainButtonInSystemColours();
    void edges_data();
    void edges();
    void focusRectangleIsDottedFourPixelsIn();
    void activeButton_data();
    void activeButton();
    void captionIsCentredAndMovesWhenPressed();
    void wideCaptionIsCutAtTheFace();
    void disabledCaptionIsEmbossed();
    void ampersands();
    void fontChangeRepaintsTheCaption();
    void settersRepaintOnlyOnChange_data();
    void settersRepaintOnlyOnChange();
    void hover_data();
    void hover();
    void pressedUnderThePointerShowsTheHoverFace();
    void heldAndDraggedFollowsThePointer();
    void keysClick_data();
    void keysClick();
};

void ColorButtonTest::startsAsAPlainButtonInSystemColours()
{
    Host host;
    host.button->setFont(crispFont(20));
    host.button->setText("H");
    QCOMPARE(host.button->size(), QSize(75, 25));
    QCOMPARE(host.button->BackColor(), clBtnFace);
    QCOMPARE(host.button->ForeColor(), clBtnText);
    QCOMPARE(host.button->HoverColor(), clBtnFace);
    QVERIFY(host.button->focusPolicy() & Qt::TabFocus);

    const QImage image = host.image();
    QCOMPARE(image.pixelColor(2, 2), drawn(clBtnFace));
    // Searches only inside the two-pixel bevel, x 2 to 72 and y 2 to 22, so every pixel found
    // differs from the face and belongs to the caption.
    const QRect ink = inkBounds(image, QRect(2, 2, 71, 21), drawn(clBtnFace));
    QVERIFY(!ink.isEmpty());
    // The middle of the ink bounds must carry the caption colour, showing the default ForeColor is
    // used.
    QCOMPARE(image.pixelColor(ink.center()), drawn(clBtnText));
}

// Colours along the middle of each side, from the outermost pixel inwards, for the pressed
// and released look with and without the one-pixel outline; face lime, caption empty.
void ColorButtonTest::edges_data()
{
    QTest::addColumn<bool>("down");
    QTest::addColumn<bool>("focused");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<TColor>>("left");
    QTest::addColumn<QList<TColor>>("right");
    QTest::addColumn<QRect>("face");

    // F is the lime face colour set by edges(); the lists name four pixels from the outside
    // inwards.
    const TColor F = clLime;
    const QList<TColor> raisedTopLeft{clBtnHighlight, cl3DLight, F, F};
    const QList<TColor> raisedBottomRight{cl3DDkShadow, clBtnShadow, F, F};
    // The released face spans x 2 to 72 and y 2 to 22 of the 75 by 25 button, two bevel pixels in
    // on each side.
    QTest::newRow("released") << false << false << true << raisedTopLeft << raisedBottomRight
                              << QRect(QPoint(2, 2), QPoint(72, 22));
    QTest::newRow("released, disabled") << false << false << false << raisedTopLeft << raisedBottomRight
                                        << QRect(QPoint(2, 2), QPoint(72, 22));
    // The one-pixel outline moves the bevel in by one, so the face shrinks to x 3 to 71.
    QTest::newRow("released, focused")
        << false << true << true << QList<TColor>{clWindowFrame, clBtnHighlight, cl3DLight, F}
        << QList<TColor>{clWindowFrame, cl3DDkShadow, clBtnShadow, F} << QRect(QPoint(3, 3), QPoint(71, 21));
    // Pressed, only the left and top edges keep a bevel; right and bottom are face out to the last
    // pixel, x 74 and y 24.
    QTest::newRow("pressed") << true << false << true << QList<TColor>{clBtnShadow, clBtnFace, F, F}
                             << QList<TColor>{F, F, F, F} << QRect(QPoint(2, 2), QPoint(74, 24));
    QTest::newRow("pressed, focused")
        << true << true << true << QList<TColor>{clWindowFrame, clBtnShadow, clBtnFace, F}
        << QList<TColor>{clWindowFrame, F, F, F} << QRect(QPoint(3, 3), QPoint(73, 23));
}

void ColorButtonTest::edges()
{
    QFETCH(bool, down);
    QFETCH(bool, focused);
    QFETCH(bool, enabled);
    QFETCH(QList<TColor>, left);
    QFETCH(QList<TColor>, right);
    QFETCH(QRect, face);

    Host host;
    host.button->SetBackColor(clLime);
    host.button->setEnabled(enabled);
    QVERIFY(host.show());
    // The edit takes the focus in unfocused rows, so the button surely lacks it.
    QWidget *focus = focused ? static_cast<QWidget *>(host.button) : host.edit;
    focus->setFocus();
    QVERIFY(focus->hasFocus());
    host.button->setDown(down);

    const QImage image = host.image();
    const int W = image.width(), H = image.height();
    // The left list serves both the left and the top edge, the right list the right and the
    // bottom; for 75 by 25 the samples start at (0,12), (37,0), (74,12) and (37,24).
    for (int i = 0; i < 4; ++i) {
        QCOMPARE(image.pixelColor(i, H / 2), drawn(left[i]));
        QCOMPARE(image.pixelColor(W / 2, i), drawn(left[i]));
        QCOMPARE(image.pixelColor(W - 1 - i, H / 2), drawn(right[i]));
        QCOMPARE(image.pixelColor(W / 2, H - 1 - i), drawn(right[i]));
    }
    // For 75 by 25 this ring runs x 4 to 70 and y 4 to 20; its pixels are skipped only when
    // focused, since the dotted rectangle alternates colours there.
    const QRect focusRing(4, 4, W - 8, H - 8);
    for (int y = face.top(); y <= face.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x) {
            // True only for pixels on the ring's edges that also lie inside it.
            const bool onRing = (x == focusRing.left() || x == focusRing.right() || y == focusRing.top()
                                 || y == focusRing.bottom())
                && focusRing.contains(x, y);
            if (!(focused && onRing))
                QVERIFY2(image.pixelColor(x, y) == drawn(clLime), qPrintable(QString("x=%1 y=%2").arg(x).arg(y)));
        }
}

void ColorButtonTest::focusRectangleIsDottedFourPixelsIn()
{
    Host host;
    host.button->SetBackColor(clLime);
    QVERIFY(host.show());
    host.button->setFocus();

    const QImage image = host.image();
    const int W = image.width(), H = image.height();
    const QColor face = drawn(clLime);
    const auto expectOnRing = [&](int x, int y) {
        // Dots alternate by the parity of x + y: (4,4) is inverted, (5,4) is plain face.
        const QColor expected = (x + y) % 2 == 0 ? inverted(face) : face;
        QVERIFY2(image.pixelColor(x, y) == expected, qPrintable(QString("x=%1 y=%2").arg(x).arg(y)));
    };
    // For W = 75 the top and bottom rows run x 4 to 70; the rows just inside, 5 and H - 6, stay
    // face, so the ring is one pixel wide.
    for (int x = 4; x <= W - 5; ++x) {
        expectOnRing(x, 4);
        expectOnRing(x, H - 5);
        QCOMPARE(image.pixelColor(x, 5), face);
        QCOMPARE(image.pixelColor(x, H - 6), face);
    }
    for (int y = 4; y <= H - 5; ++y) {
        expectOnRing(4, y);
        expectOnRing(W - 5, y);
        // Columns 3 and W - 4 lie just outside the ring and must stay face.
        QCOMPARE(image.pixelColor(3, y), face);
        QCOMPARE(image.pixelColor(W - 4, y), face);
    }
}

// The outline marks the window's active button: the focused one, or the default one while
// the focus is on a control that is not a push button. The dotted rectangle needs the focus.
void ColorButtonTest::activeButton_data()
{
    QTest::addColumn<bool>("isDefault");
    QTest::addColumn<QStringList>("focusMoves");
    QTest::addColumn<bool>("outline");
    QTest::addColumn<bool>("focusRect");

    QTest::newRow("focused") << false << QStringList{"button"} << true << true;
    QTest::newRow("focused default") << true << QStringList{"button"} << true << true;
    QTest::newRow("default, edit focused") << true << QStringList{"edit"} << true << false;
    QTest::newRow("default, other button focused") << true << QStringList{"other"} << false << false;
    QTest::newRow("edit focused") << false << QStringList{"edit"} << false << false;
    QTest::newRow("focus moved on to the edit") << false << QStringList{"button", "edit"} << false << false;
    QTest::newRow("focus moved on to another button") << false << QStringList{"button", "other"} << false << false;
    QTest::newRow("default, focus moved from another button to the edit")
        << true << QStringList{"other", "edit"} << true << false;
}

void ColorButtonTest::activeButton()
{
    QFETCH(bool, isDefault);
    QFETCH(QStringList, focusMoves);
    QFETCH(bool, outline);
    QFETCH(bool, focusRect);

    Host host;
    host.button->SetBackColor(clLime);
    host.button->setDefault(isDefault);
    QVERIFY(host.show());
    for (const QString &name : focusMoves) {
        // Widgets are found by the object names Host gave them.
        auto *target = host.window.findChild<QWidget *>(name);
        target->setFocus();
        QVERIFY(target->hasFocus());
    }

    const QImage image = host.image();
    // (0,12) is the outermost pixel at the middle of the left edge: the outline colour when
    // outlined, else the raised highlight the edges test expects.
    QCOMPARE(image.pixelColor(0, 12), drawn(outline ? clWindowFrame : clBtnHighlight));
    // (4,4) is the ring's first dot, inverted because 4 + 4 is even.
    QCOMPARE(image.pixelColor(4, 4), focusRect ? inverted(drawn(clLime)) : drawn(clLime));
}

void ColorButtonTest::captionIsCentredAndMovesWhenPressed()
{
    Host host;
    host.button->resize(120, 60);
    host.button->setFont(crispFont(20));
    host.button->setText("HH");
    host.button->SetForeColor(kRed);
    // The released face of a 120 by 60 button, two pixels in from each side.
    const QRect face(QPoint(2, 2), QPoint(117, 57));

    const QImage released = host.image();
    const QRect ink = inkBounds(released, face, drawn(clBtnFace));
    QVERIFY(!ink.isEmpty());
    // With antialiasing off, every pixel inside the ink bounds is either caption red or face; any
    // third colour fails.
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            QVERIFY2(released.pixelColor(x, y) == drawn(kRed) || released.pixelColor(x, y) == drawn(clBtnFace),
                     qPrintable(QString("x=%1 y=%2").arg(x).arg(y)));
    // Left and right margins between ink and face may differ by at most one pixel.
    QVERIFY2(qAbs((ink.left() - face.left()) - (face.right() - ink.right())) <= 1,
             qPrintable(QString("ink from x=%1 to %2").arg(ink.left()).arg(ink.right())));
    QVERIFY2(qAbs(ink.center().y() - face.center().y()) <= 3,
             qPrintable(QString("ink from y=%1 to %2").arg(ink.top()).arg(ink.bottom())));

    host.button->setDown(true);
    const QImage pressed = host.image();
    // The pressed face reaches x 119 and y 59, so the search widens; the ink must be the released
    // ink moved exactly one pixel right and down.
    QCOMPARE(inkBounds(pressed, QRect(QPoint(2, 2), QPoint(119, 59)), drawn(clBtnFace)), ink.translated(1, 1));
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x)
            QCOMPARE(pressed.pixelColor(x + 1, y + 1), released.pixelColor(x, y));
}

void ColorButtonTest::wideCaptionIsCutAtTheFace()
{
    Host host;
    host.button->resize(30, 25);
    host.button->setFont(crispFont(16));
    host.button->setText("WWWWWWWW");

    const QImage image = host.image();
    // A 30 by 25 button has its face at x 2 to 27 and y 2 to 22.
    const QRect face(QPoint(2, 2), QPoint(27, 22));
    const QRect ink = inkBounds(image, face, drawn(clBtnFace));
    // Ink touching both face edges shows the eight wide letters were clipped at the face rather
    // than drawn across the bevel.
    QCOMPARE(ink.left(), face.left());
    QCOMPARE(ink.right(), face.right());
    // The bevel columns 0, 1, 28 and 29 keep their colours over the full face height, so no
    // caption pixel lands on them.
    for (int y = 2; y <= 22; ++y) {
        QCOMPARE(image.pixelColor(0, y), drawn(clBtnHighlight));
        QCOMPARE(image.pixelColor(1, y), drawn(cl3DLight));
        QCOMPARE(image.pixelColor(28, y), drawn(clBtnShadow));
        QCOMPARE(image.pixelColor(29, y), drawn(cl3DDkShadow));
    }
}

// A highlight copy one pixel right and down, under a shadow copy; the caption colour unused.
void ColorButtonTest::disabledCaptionIsEmbossed()
{
    Host host;
    host.button->resize(120, 60);
    host.button->setFont(crispFont(20));
    host.button->setText("HH");
    host.button->SetForeColor(kRed);
    host.button->setEnabled(false);

    const QImage image = host.image();
    const QRect face(QPoint(2, 2), QPoint(117, 57));
    const QRect ink = inkBounds(image, face, drawn(clBtnFace));
    QVERIFY(!ink.isEmpty());
    int shadowPixels = 0;
    int highlightPixels = 0;
    for (int y = ink.top(); y <= ink.bottom(); ++y)
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QColor colour = image.pixelColor(x, y);
            const QString where = QString("x=%1 y=%2").arg(x).arg(y);
            // Each shadow pixel's lower-right neighbour is shadow or highlight, never bare face.
            if (colour == drawn(clBtnShadow)) {
                ++shadowPixels;
                const QColor below = image.pixelColor(x + 1, y + 1);
                QVERIFY2(below == drawn(clBtnShadow) || below == drawn(clBtnHighlight), qPrintable(where));
            } else if (colour == drawn(clBtnHighlight)) {
                ++highlightPixels;
                // Each highlight pixel must have shadow up and to the left, the one-pixel offset
                // between the two copies.
                QVERIFY2(image.pixelColor(x - 1, y - 1) == drawn(clBtnShadow), qPrintable(where));
            } else {
                // Caption red never appears, so a disabled caption ignores ForeColor.
                QVERIFY2(colour == drawn(clBtnFace), qPrintable(where));
            }
        }
    QVERIFY(shadowPixels > 0);
    QVERIFY(highlightPixels > 0);
    // Looser than the enabled check because the highlight copy adds one pixel on the right.
    QVERIFY2(qAbs((ink.left() - face.left()) - (face.right() - ink.right())) <= 2,
             qPrintable(QString("ink from x=%1 to %2").arg(ink.left()).arg(ink.right())));
}

// "&" marks the accelerator and "&&" draws one "&"; the disabled caption shows "&" as it is.
void ColorButtonTest::ampersands()
{
    Host host;
    host.button->resize(200, 60);
    host.button->setFont(crispFont(20));
    const QRect face(QPoint(2, 2), QPoint(197, 57));
    // Sets caption and enabled state, then returns the caption's ink bounds; each call leaves the
    // button in that state for the next.
    const auto inkOf = [&](const QString &caption, bool enabled) {
        host.button->setText(caption);
        host.button->setEnabled(enabled);
        return inkBounds(host.image(), face, drawn(clBtnFace));
    };

    const QRect plain = inkOf("Go", true);
    const QRect accelerated = inkOf("&Go", true);
    // The accelerated caption must match the plain one at the top and right but reach lower, the
    // underline.
    QVERIFY(accelerated.left() <= plain.left());
    QCOMPARE(accelerated.top(), plain.top());
    QCOMPARE(accelerated.right(), plain.right());
    QVERIFY2(accelerated.bottom() > plain.bottom(), "no underline under the accelerator");

    // The embossed copy adds a pixel; glyph positions may round a pixel apart on each path.
    const QRect doubled = inkOf("A&&B", true);
    // More than five pixels wider than "AB" shows "&&" drew a visible ampersand rather than
    // nothing.
    QVERIFY(doubled.width() > inkOf("AB", true).width() + 5);
    const int disabledWidth = inkOf("A&B", false).width();
    QVERIFY2(qAbs(disabledWidth - (doubled.width() + 1)) <= 1,
             qPrintable(QString("A&&B %1 wide, disabled A&B %2").arg(doubled.width()).arg(disabledWidth)));
}

void ColorButtonTest::fontChangeRepaintsTheCaption()
{
    Host host;
    host.button->resize(120, 60);
    host.button->setFont(crispFont(12));
    host.button->setText("HH");
    QVERIFY(host.show());
    // With the focus on the edit, no dotted focus rectangle falls inside the face that inkBounds
    // measures.
    host.edit->setFocus();
    const QRect face(QPoint(2, 2), QPoint(117, 57));
    const QRect small = inkBounds(host.image(), face, drawn(clBtnFace));

    PaintCounter counter(host.button);
    // At least one repaint must follow the font change, and the taller ink shows the new font is
    // the one drawn.
    QVERIFY(counter.paintsAfter([&] { host.button->setFont(crispFont(24)); }) > 0);
    QVERIFY(inkBounds(host.image(), face, drawn(clBtnFace)).height() > small.height());
}

void ColorButtonTest::settersRepaintOnlyOnChange_data()
{
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<TColor>("initial");

    // Each row names a property read and written through Qt's property system; the initial values
    // match the defaults checked in startsAsAPlainButtonInSystemColours.
    QTest::newRow("BackColor") << QByteArray("BackColor") << clBtnFace;
    QTest::newRow("ForeColor") << QByteArray("ForeColor") << clBtnText;
    QTest::newRow("HoverColor") << QByteArray("HoverColor") << clBtnFace;
}

void ColorButtonTest::settersRepaintOnlyOnChange()
{
    QFETCH(QByteArray, property);
    QFETCH(TColor, initial);

    Host host;
    QVERIFY(host.show());
    PaintCounter counter(host.button);
    // Going through QObject makes property() and setProperty() reach the setters by name.
    QObject &button = *host.button;

    QCOMPARE(button.property(property).value<TColor>(), initial);
    // The same value must cause no paint, a new value exactly one, and repeating the new value
    // none again.
    QCOMPARE(counter.paintsAfter([&] { button.setProperty(property, initial); }), 0);
    QCOMPARE(counter.paintsAfter([&] { button.setProperty(property, kBlue); }), 1);
    QCOMPARE(button.property(property).value<TColor>(), kBlue);
    QCOMPARE(counter.paintsAfter([&] { button.setProperty(property, kBlue); }), 0);
}

// The face after each step. Entering saves the face colour and shows the hover colour;
// leaving puts the saved colour back. Every enter and leave repaints.
void ColorButtonTest::hover_data()
{
    QTest::addColumn<TColor>("backColor");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QList<HoverCase>>("steps");

    using enum HoverStep;
    QTest::newRow("no colours set") << clBtnFace << true
                                    << QList<HoverCase>{{Enter, clBtnFace}, {Leave, clBtnFace}};
    // Enter shows the default hover colour, clBtnFace, over lime; leave restores lime, and a
    // second enter works the same.
    QTest::newRow("main-window button") << clLime << true
                                        << QList<HoverCase>{{Enter, clBtnFace}, {Leave, clLime}, {Enter, clBtnFace}};
    // Hover colours apply even to a disabled button.
    QTest::newRow("disabled") << clLime << false << QList<HoverCase>{{Enter, clBtnFace}, {Leave, clLime}};
    // A BackColor set while hovering shows at once, yet leaving restores the colour saved on
    // entry, lime, not red.
    QTest::newRow("BackColor set during hover")
        << clLime << true << QList<HoverCase>{{Enter, clBtnFace}, {SetBackRed, kRed}, {Leave, clLime}};
    // A new hover colour does not show until the next entry.
    QTest::newRow("HoverColor set during hover")
        << clLime << true
        << QList<HoverCase>{{Enter, clBtnFace}, {SetHoverRed, clBtnFace}, {Leave, clLime}, {Enter, kRed}, {Leave, clLime}};
    // A second enter must not overwrite the saved colour with the hover face, or leaving would
    // restore clBtnFace.
    QTest::newRow("enter repeated without a leave")
        << clLime << true << QList<HoverCase>{{Enter, clBtnFace}, {RepeatedEnter, clBtnFace}, {Leave, clLime}};
    QTest::newRow("leave without an enter") << clLime << true << QList<HoverCase>{{StrayLeave, clLime}};
}

void ColorButtonTest::hover()
{
    QFETCH(TColor, backColor);
    QFETCH(bool, enabled);
    QFETCH(QList<HoverCase>, steps);

    Host host;
    host.button->SetBackColor(backColor);
    host.button->setEnabled(enabled);
    QVERIFY(host.show());
    // The pointer starts off the button before counting begins, so the first Enter is a real
    // crossing.
    host.pointerOffButton();
    PaintCounter counter(host.button);

    for (qsizetype i = 0; i < steps.size(); ++i) {
        const HoverCase &step = steps[i];
        int paints = 0;
        switch (step.step) {
        case HoverStep::Enter:
            // Only real pointer moves are required to repaint; synthetic and setter steps are
            // judged by the face colour alone.
            paints = counter.paintsAfter([&] { host.pointerOnButton(); });
            QVERIFY2(paints > 0, qPrintable(QString("no repaint on entering, step %1").arg(i)));
            break;
        case HoverStep::Leave:
            paints = counter.paintsAfter([&] { host.pointerOffButton(); });
            QVERIFY2(paints > 0, qPrintable(QString("no repaint on leaving, step %1").arg(i)));
            break;
        case HoverStep::RepeatedEnter: {
            // Sent straight to the button, so no leave precedes this enter.
            QEnterEvent enter(host.button->rect().center(), host.button->rect().center(),
                              host.button->mapToGlobal(host.button->rect().center()));
            QApplication::sendEvent(host.button, &enter);
            break;
        }
        case HoverStep::StrayLeave: {
            QEvent leave(QEvent::Leave);
            QApplication::sendEvent(host.button, &leave);
            break;
        }
        case HoverStep::SetBackRed:
            host.button->SetBackColor(kRed);
            break;
        case HoverStep::SetHoverRed:
            host.button->SetHoverColor(kRed);
            break;
        }
        // The face is checked after every step, whatever its kind.
        QVERIFY2(host.faceColour() == drawn(step.faceAfter), qPrintable(QString("step %1").arg(i)));
    }
}

void ColorButtonTest::pressedUnderThePointerShowsTheHoverFace()
{
    Host host;
    host.button->SetBackColor(clLime);
    QVERIFY(host.show());
    host.pointerOffButton();
    const QPoint centre = host.button->rect().center();
    // Moving onto the button first gives it the hover face before the press.
    QTest::mouseMove(host.button, centre);
    QTest::mousePress(host.button, Qt::LeftButton, {}, centre);
    QVERIFY(host.button->isDown());

    const QImage image = host.image();
    const int W = image.width(), H = image.height();
    // Column 2 and column W - 2 show clBtnFace rather than lime, so the pressed look is drawn with
    // the hover colour.
    QCOMPARE(image.pixelColor(1, H / 2), drawn(clBtnShadow));
    QCOMPARE(image.pixelColor(2, H / 2), drawn(clBtnFace));
    QCOMPARE(image.pixelColor(W - 2, H / 2), drawn(clBtnFace));
    QTest::mouseRelease(host.button, Qt::LeftButton, {}, centre);
}

// Held down and dragged off, the button shows its own colour again, as it does when the
// pointer leaves it unheld; dragged back, the hover face and the pressed look return. The
// events go through the window, as the platform delivers them: while the mouse button is held
// the toolkit sends the button moves but no leave or enter.
void ColorButtonTest::heldAndDraggedFollowsThePointer()
{
    Host host;
    host.button->SetBackColor(clLime);
    QVERIFY(host.show());
    // Events sent to the QWindow take the platform's route, so Qt itself decides which widget gets
    // each move.
    QWindow *window = host.window.windowHandle();
    const QPoint on = host.button->geometry().center();
    const QPoint off(280, 180);
    QSignalSpy clicks(host.button, &QAbstractButton::clicked);

    // Starting off the button makes the next move a real entry.
    QTest::mouseMove(window, off);
    QTest::mouseMove(window, on);
    QTest::mousePress(window, Qt::LeftButton, {}, on);
    QVERIFY(host.button->isDown());
    QCOMPARE(host.faceColour(), drawn(clBtnFace));

    QTest::mouseMove(window, off);
    // Dragged off while held, the button is no longer down and shows lime again.
    QVERIFY(!host.button->isDown());
    QCOMPARE(host.faceColour(), drawn(clLime));

    QTest::mouseMove(window, on);
    QVERIFY(host.button->isDown());
    QCOMPARE(host.faceColour(), drawn(clBtnFace));

    QTest::mouseMove(window, off);
    QTest::mouseRelease(window, Qt::LeftButton, {}, off);
    // Releasing off the button gives no click, and BackColor is still lime, so the hover swap left
    // the stored colour intact.
    QCOMPARE(clicks.count(), 0);
    QCOMPARE(host.faceColour(), drawn(clLime));
    QCOMPARE(host.button->BackColor(), clLime);

    // Hovering still works after the aborted press.
    QTest::mouseMove(window, on);
    QCOMPARE(host.faceColour(), drawn(clBtnFace));
    QTest::mouseMove(window, off);
    QCOMPARE(host.faceColour(), drawn(clLime));
}

void ColorButtonTest::keysClick_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QString>("focused");
    QTest::addColumn<int>("clicks");

    QTest::newRow("space") << int(Qt::Key_Space) << Qt::KeyboardModifiers{} << "button" << 1;
    QTest::newRow("enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers{} << "button" << 1;
    // Keypad Enter arrives as Key_Enter with the keypad modifier and must click like Return.
    QTest::newRow("keypad enter") << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier) << "button"
                                  << 1;
    // Shift held with Return must not click.
    QTest::newRow("shift+enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers(Qt::ShiftModifier) << "button"
                                 << 0;
    QTest::newRow("enter in the edit") << int(Qt::Key_Return) << Qt::KeyboardModifiers{} << "edit" << 0;
    // Alt+G matches the "&Go" caption set in keysClick, so the button clicks even while the edit
    // has focus.
    QTest::newRow("accelerator Alt+G from the edit") << int(Qt::Key_G) << Qt::KeyboardModifiers(Qt::AltModifier)
                                                     << "edit" << 1;
}

void ColorButtonTest::keysClick()
{
    QFETCH(int, key);
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QString, focused);
    QFETCH(int, clicks);

    Host host;
    host.button->setText("&Go");
    QVERIFY(host.show());
    auto *target = host.window.findChild<QWidget *>(focused);
    target->setFocus();
    QSignalSpy clicked(host.button, &QPushButton::clicked);
    // The int column is cast back to Qt::Key for the simulated key press.
    QTest::keyClick(target, Qt::Key(key), modifiers);
    // An accelerator clicks after a short press animation; keys that do not click are
    // ignored at once.
    QTRY_COMPARE(clicked.count(), clicks);
}

int main(int argc, char *argv[])
{
    // Chooses the offscreen platform unless one is already set, so the tests run without a
    // display; it must happen before QApplication is built.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ColorButtonTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "colorbutton_test.moc"
