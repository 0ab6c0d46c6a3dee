#pragma once

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <memory>

#include "app/form1.h"

inline const QString kTestPathname1 = QStringLiteral("/home/ann/projects");
inline const QString kTestTitle = QStringLiteral("Velmora");

// The main window as the program opens it: shown and active.
inline std::unique_ptr<TForm1> showForm(std::unique_ptr<TForm1> form)
{
    form->show();
    if (!QTest::qWaitForWindowActive(form.get()))
        qWarning("the main window did not become active");
    return form;
}

inline std::unique_ptr<TForm1> openForm(const QString &pathname1 = kTestPathname1)
{
    return showForm(std::make_unique<TForm1>(pathname1, kTestTitle));
}

// The window as it opens while the regional settings write these separators.
inline std::unique_ptr<TForm1> openForm(const QString &pathname1, calc::TFormatSettings settings)
{
    return showForm(std::make_unique<TForm1>(pathname1, kTestTitle, settings));
}

// A control by its object name, in the main window or in another window (the chip window).
template <class T = QWidget>
T *control(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// A dialog the window would have shown; recordDialogs collects them instead of showing them.
struct ShownDialog {
    QString caption;
    QString text;
};

inline void recordDialogs(TForm1 &form, QList<ShownDialog> &shown)
{
    form.errorDialog().setShow([&shown](QWidget *, const QString &caption, const QString &text) {
        shown.append({caption, text});
    });
}

// A user replacing a field's text, or a list's editable text: click into it, select
// everything, then type (or delete).
inline void typeInto(QWidget &window, const char *field, const QString &text)
{
    auto *edit = control<QLineEdit>(window, field);
    if (!edit)
        edit = control<QComboBox>(window, field)->lineEdit();
    QTest::mouseClick(edit, Qt::LeftButton);
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
    else
        QTest::keyClicks(edit, text);
}

inline void clickOn(QWidget &window, const char *name)
{
    QTest::mouseClick(control(window, name), Qt::LeftButton);
}

inline QString textOf(const TForm1 &form, const char *field)
{
    return control<QLineEdit>(form, field)->text();
}

// A user choosing a list entry with the mouse: a click on the list's arrow opens it, a click
// on the entry chooses it and closes it again.
inline void chooseEntry(TForm1 &form, const char *list, const QString &entry)
{
    auto *combo = control<QComboBox>(form, list);
    QStyleOptionComboBox option;
    option.initFrom(combo);
    option.editable = combo->isEditable();
    const QRect arrow = combo->style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxArrow, combo);
    QTest::mouseClick(combo, Qt::LeftButton, {}, arrow.center());
    QAbstractItemView *view = combo->view();
    if (!QTest::qWaitForWindowExposed(view->window()))
        qWarning("the list of %s did not open", list);
    const QModelIndex item = combo->model()->index(combo->findText(entry, Qt::MatchExactly), 0);
    view->scrollTo(item);
    // The pointer travels to the entry first: a release right where the list was opened
    // would not choose anything. It starts from a corner, since a move to where the pointer
    // already is (the same entry chosen twice in a row) is no move.
    const QPoint entryCentre = view->visualRect(item).center();
    QTest::mouseMove(view->viewport(), QPoint(1, 1));
    QTest::mouseMove(view->viewport(), entryCentre);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, entryCentre);
}
