#include <QGuiApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QScreen>

#include "tests/app/formfixture.h"
#include "tests/support/uitestmain.h"

class TestResizeKit : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void controlsScale_data();
    void controlsScale();
    void fontsScale_data();
    void fontsScale();
    void captionsFollowTheirFields();
    void minimiseAndRestoreKeepTheLayout();
    void repeatedResizingDoesNotDrift();
    void titlesShrinkBackToTheirDesignRectangles_data();
    void titlesShrinkBackToTheirDesignRectangles();
    void windowNeverLargerThanTheScreenArea();
    void maximisedFillsTheScreenArea();
    void firstShownWhollyInsideTheScreenArea();

private:
    // Resizes the window so that its client area gets `clientSize`.
    void resizeClient(QSize clientSize);
    // Every panel and every control in it with its rectangle, in creation order.
    QList<QPair<QString, QRect>> layout() const;

    std::unique_ptr<TForm1> m_form;
};

void TestResizeKit::init()
{
    m_form = openForm();
}

void TestResizeKit::cleanup()
{
    m_form.reset();
}

void TestResizeKit::resizeClient(QSize clientSize)
{
    const QSize chrome = m_form->size() - m_form->clientArea()->size();
    m_form->resize(clientSize + chrome);
    QTRY_COMPARE(m_form->clientArea()->size(), clientSize);
}

QList<QPair<QString, QRect>> TestResizeKit::layout() const
{
    QList<QPair<QString, QRect>> rects;
    for (const QWidget *panel : m_form->clientArea()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        rects.append({panel->objectName(), panel->geometry()});
        for (const QWidget *widget : panel->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            rects.append({widget->objectName(), widget->geometry()});
    }
    return rects;
}

void TestResizeKit::controlsScale_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    const QSize wide(1428, 584);
    QTest::newRow("width doubled: Panel1") << wide << "Panel1" << QRect(16, 8, 802, 295);
    QTest::newRow("width doubled: Panel3") << wide << "Panel3" << QRect(830, 8, 594, 135);
    QTest::newRow("width doubled: Edit2") << wide << "Edit2" << QRect(118, 36, 226, 21);
    QTest::newRow("width doubled: ComboBox4") << wide << "ComboBox4" << QRect(1066, 32, 298, 21);
    QTest::newRow("width doubled: LabeledEdit9") << wide << "LabeledEdit9" << QRect(32, 64, 146, 21);
    const QSize half(357, 292);
    QTest::newRow("halved: Panel1") << half << "Panel1" << QRect(4, 4, 201, 148);
    QTest::newRow("halved: Panel5") << half << "Panel5" << QRect(4, 228, 201, 62);
    QTest::newRow("halved: Edit5") << half << "Edit5" << QRect(36, 119, 153, 11);
    QTest::newRow("halved: ColorButton6") << half << "ColorButton6" << QRect(8, 42, 49, 13);
    const QSize odd(1000, 700);
    QTest::newRow("1000 x 700: Panel3") << odd << "Panel3" << QRect(581, 10, 416, 162);
    QTest::newRow("1000 x 700: Edit2") << odd << "Edit2" << QRect(83, 43, 158, 25);
    // Tops of 8 and 36 pixels at 20/584 give 0.27 and 1.23: the first would vanish as 0.
    const QSize flat(714, 20);
    QTest::newRow("flat: Panel1 top 0 becomes 1") << flat << "Panel1" << QRect(8, 1, 401, 10);
    QTest::newRow("flat: Edit2") << flat << "Edit2" << QRect(59, 1, 113, 1);
}

void TestResizeKit::controlsScale()
{
    QFETCH(QSize, client);
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    resizeClient(client);
    QCOMPARE(control(*m_form, name.toLatin1().constData())->geometry(), rect);
}

void TestResizeKit::fontsScale_data()
{
    QTest::addColumn<QSize>("client");
    QTest::addColumn<int>("windowPixels");
    QTest::addColumn<int>("titlePixels");
    QTest::addColumn<int>("panel4TitlePixels");
    // Points at 96 dpi: 8 pt is 11 px, 12 pt 16 px, 11 pt 15 px.
    QTest::newRow("design size") << QSize(714, 584) << 11 << 16 << 15;
    QTest::newRow("width doubled: smaller factor 1") << QSize(1428, 584) << 11 << 16 << 15;
    QTest::newRow("halved: 4, 6 and 5 pt") << QSize(357, 292) << 5 << 8 << 7;
    QTest::newRow("doubled: 16, 24 and 22 pt") << QSize(1428, 1168) << 21 << 32 << 29;
    // 500/714 = 0.70: the window's 5.6 pt rounds to 6, the titles' 8.4 and 7.7 pt go down to 8 and 7.
    QTest::newRow("width 500: round versus down") << QSize(500, 584) << 8 << 11 << 9;
    QTest::newRow("tiny: never below 1 pt") << QSize(714, 40) << 1 << 1 << 1;
}

void TestResizeKit::fontsScale()
{
    QFETCH(QSize, client);
    QFETCH(int, windowPixels);
    QFETCH(int, titlePixels);
    QFETCH(int, panel4TitlePixels);
    resizeClient(client);
    QCOMPARE(m_form->clientArea()->font().pixelSize(), windowPixels);
    QCOMPARE(control(*m_form, "Edit2")->font().pixelSize(), windowPixels);
    QCOMPARE(control(*m_form, "Label3")->font().pixelSize(), windowPixels);
    QCOMPARE(control(*m_form, "Label1")->font().pixelSize(), titlePixels);
    QCOMPARE(control(*m_form, "Label7")->font().pixelSize(), titlePixels);
    QCOMPARE(control(*m_form, "Label2")->font().pixelSize(), panel4TitlePixels);
}

void TestResizeKit::captionsFollowTheirFields()
{
    resizeClient(QSize(1071, 876));
    auto *field = control(*m_form, "LabeledEdit1");
    auto *caption = static_cast<QLabel *>(field->parentWidget()->childAt(field->x() + 1, field->y() - 5));
    QVERIFY(caption);
    QCOMPARE(caption->text(), QStringLiteral("Displayed current (A)"));
    QCOMPARE(caption->x(), field->x());
    QCOMPARE(caption->y() + caption->height() + 3, field->y());
    QCOMPARE(caption->font().pixelSize(), 16);
}

void TestResizeKit::minimiseAndRestoreKeepTheLayout()
{
    resizeClient(QSize(1000, 700));
    const auto before = layout();
    m_form->showMinimized();
    QTRY_VERIFY(m_form->isMinimized());
    // Some systems report an empty client area while the window is minimised.
    QResizeEvent collapsed(QSize(0, 0), m_form->clientArea()->size());
    QApplication::sendEvent(m_form->clientArea(), &collapsed);
    QCOMPARE(layout(), before);
    m_form->showNormal();
    QTRY_VERIFY(!m_form->isMinimized());
    QCOMPARE(m_form->clientArea()->size(), QSize(1000, 700));
    QCOMPARE(layout(), before);
}

void TestResizeKit::repeatedResizingDoesNotDrift()
{
    const auto design = layout();
    for (const QSize size : {QSize(713, 583), QSize(357, 292), QSize(1111, 777), QSize(401, 999), QSize(715, 585)})
        resizeClient(size);
    resizeClient(QSize(714, 584));
    QCOMPARE(layout(), design);
    QCOMPARE(control(*m_form, "Label2")->font().pixelSize(), 15);
}

void TestResizeKit::titlesShrinkBackToTheirDesignRectangles_data()
{
    QTest::addColumn<QSize>("grown");
    QTest::newRow("1280 x 1000") << QSize(1280, 1000);
    QTest::newRow("2000 x 1500") << QSize(2000, 1500);
    // 1.1 times: the titles' 12 pt become 13 pt, one point more.
    QTest::newRow("one point larger") << QSize(786, 643);
}

// Straight back from a larger size, with no smaller size between: each title's larger font
// must not leave it larger, nor its text lower, than at the start.
void TestResizeKit::titlesShrinkBackToTheirDesignRectangles()
{
    QFETCH(QSize, grown);
    const auto titleRects = [this] {
        QStringList rects;
        for (const char *title : {"Label1", "Label9", "Label2", "Label7", "Label17", "Label18"}) {
            const QRect r = control(*m_form, title)->geometry();
            rects << QStringLiteral("%1 at %2,%3 size %4x%5").arg(title).arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
        }
        return rects;
    };
    const QStringList design = titleRects();
    resizeClient(grown);
    resizeClient(QSize(714, 584));
    QCOMPARE(titleRects(), design);
}

void TestResizeKit::windowNeverLargerThanTheScreenArea()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    m_form->resize(area.width() * 2, area.height() * 2);
    QTRY_VERIFY(m_form->frameGeometry().width() <= area.width());
    QVERIFY(m_form->frameGeometry().height() <= area.height());
}

void TestResizeKit::maximisedFillsTheScreenArea()
{
    m_form->showMaximized();
    QTRY_COMPARE(m_form->frameGeometry(), QGuiApplication::primaryScreen()->availableGeometry());
}

void TestResizeKit::firstShownWhollyInsideTheScreenArea()
{
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    TForm1 form(kTestPathname1, kTestTitle);
    form.move(area.right() - 100, area.bottom() - 100);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTRY_VERIFY2(area.contains(form.frameGeometry()),
                 qPrintable(QStringLiteral("window at %1,%2").arg(form.frameGeometry().x()).arg(form.frameGeometry().y())));
}

VELMORA_UI_TEST_MAIN(TestResizeKit)
#include "resizekit_test.moc"
