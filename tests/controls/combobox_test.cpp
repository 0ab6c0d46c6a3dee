#include <QAbstractItemView>
#include <QAccessible>
#include <QTest>

#include "controls/combobox.h"
#include "tests/support/uitestmain.h"

// The option list's entries as a screen reader sees them, through the toolkit's accessibility
// interfaces: which are on screen, which has the focus, which is chosen.
class TestComboBox : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void entriesShowOnlyWhileTheListIsOpen_data();
    void entriesShowOnlyWhileTheListIsOpen();

private:
    std::unique_ptr<QWidget> m_window;
    TComboBox *m_list = nullptr;
};

namespace {

const QStringList kEntries{"140", "204", "332", "588", "1100"};

// Each entry's name and the states a screen reader is told, "332 showing focused selected",
// then the entry the list gives as its focus, "focus on 332", or "no focus".
QStringList entryStates(TComboBox *list)
{
    QAccessibleInterface *popup = QAccessible::queryAccessibleInterface(list)->child(0);
    QStringList states;
    for (int i = 0; i < popup->childCount(); ++i) {
        QAccessibleInterface *entry = popup->child(i);
        const QAccessible::State state = entry->state();
        QString text = entry->text(QAccessible::Name);
        if (!state.invisible)
            text += QStringLiteral(" showing");
        if (state.focused)
            text += QStringLiteral(" focused");
        if (state.selected)
            text += QStringLiteral(" selected");
        states << text;
    }
    const QAccessibleInterface *focus = popup->focusChild();
    states << (focus ? QStringLiteral("focus on ") + focus->text(QAccessible::Name) : QStringLiteral("no focus"));
    return states;
}

void openList(TComboBox *list)
{
    list->showPopup();
    QVERIFY(QTest::qWaitForWindowExposed(list->view()->window()));
}

} // namespace

void TestComboBox::init()
{
    m_window = std::make_unique<QWidget>();
    m_window->resize(300, 200);
    m_list = new TComboBox(m_window.get());
    m_list->setGeometry(10, 10, 120, 21);
    for (const QString &entry : kEntries)
        m_list->addItem(entry);
    m_list->setCurrentIndex(2);
    m_window->show();
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void TestComboBox::cleanup()
{
    m_window.reset();
}

void TestComboBox::entriesShowOnlyWhileTheListIsOpen_data()
{
    // How the list was closed: "never opened", or opened and closed by "hidePopup", "Escape",
    // a "click" on 588 or "Down and Enter"
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("chosen");
    QTest::newRow("never opened") << "never opened" << "332";
    QTest::newRow("closed by the program") << "hidePopup" << "332";
    QTest::newRow("closed by Escape") << "Escape" << "332";
    QTest::newRow("588 clicked") << "click" << "588";
    QTest::newRow("Down and Enter") << "Down and Enter" << "588";
}

// Open, every entry of the list is on screen and the one under the cursor has the focus;
// closed, none is on screen or focused, and the chosen one stays selected.
void TestComboBox::entriesShowOnlyWhileTheListIsOpen()
{
    QFETCH(QString, how);
    QFETCH(QString, chosen);
    if (how != QLatin1String("never opened")) {
        openList(m_list);
        QCOMPARE(entryStates(m_list),
                 (QStringList{"140 showing", "204 showing", "332 showing focused selected", "588 showing", "1100 showing",
                              "focus on 332"}));
        QAbstractItemView *view = m_list->view();
        if (how == QLatin1String("hidePopup")) {
            m_list->hidePopup();
        } else if (how == QLatin1String("Escape")) {
            QTest::keyClick(view, Qt::Key_Escape);
        } else if (how == QLatin1String("click")) {
            const QPoint centre = view->visualRect(m_list->model()->index(3, 0)).center();
            QTest::mouseMove(view->viewport(), QPoint(1, 1));
            QTest::mouseMove(view->viewport(), centre);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre);
        } else {
            QTest::keyClick(view, Qt::Key_Down);
            QCOMPARE(entryStates(m_list).at(3), QStringLiteral("588 showing focused selected"));
            QTest::keyClick(view, Qt::Key_Return);
        }
        QTRY_VERIFY(!view->isVisible());
    }
    QCOMPARE(m_list->currentText(), chosen);
    QStringList expected = kEntries;
    expected[kEntries.indexOf(chosen)] += QStringLiteral(" selected");
    expected << QStringLiteral("no focus");
    QCOMPARE(entryStates(m_list), expected);
}

// The list alone needs nothing of the program's own preparation.
int main(int argc, char *argv[])
{
    chooseTestPlatform();
    QApplication application(argc, argv);
    TestComboBox test;
    return QTest::qExec(&test, argc, argv);
}
#include "combobox_test.moc"
