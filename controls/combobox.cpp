#include "controls/combobox.h"

#include "controls/popuplistinterface.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QSignalBlocker>

namespace {

// The toolkit's own interface for lists is private; this one gives what a screen reader needs
// of an editable list: the popup list and the edit line as children, a name that stays the
// caption, the text as value, open and close, and an action per entry that chooses it.
class ListInterface : public QAccessibleWidget {
public:
    explicit ListInterface(TComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    TComboBox *list() const { return static_cast<TComboBox *>(widget()); }

    int childCount() const override { return list()->lineEdit() ? 2 : 1; }

    QAccessibleInterface *child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(list()->view());
        if (index == 1 && list()->lineEdit())
            return QAccessible::queryAccessibleInterface(list()->lineEdit());
        return nullptr;
    }

    int indexOfChild(const QAccessibleInterface *child) const override
    {
        if (!child)
            return -1;
        if (child->object() == list()->view())
            return 0;
        if (list()->lineEdit() && child->object() == list()->lineEdit())
            return 1;
        return -1;
    }

    QAccessibleInterface *childAt(int x, int y) const override
    {
        QLineEdit *line = list()->lineEdit();
        if (line && line->rect().contains(line->mapFromGlobal(QPoint(x, y))))
            return child(1);
        return nullptr;
    }

    // The list takes the focus for its edit line, which a screen reader reads and edits.
    QAccessibleInterface *focusChild() const override
    {
        return list()->hasFocus() && list()->lineEdit() ? child(1) : nullptr;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->currentText();
        return QAccessibleWidget::text(t);
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = list()->view()->isVisible();
        s.editable = list()->isEditable();
        return s;
    }

    QStringList actionNames() const override
    {
        QStringList names{showMenuAction(), pressAction()};
        for (int i = 0; i < list()->count(); ++i)
            names << TComboBox::chooseAction(list()->itemText(i));
        return names;
    }

    QString localizedActionDescription(const QString &name) const override
    {
        if (name == showMenuAction() || name == pressAction())
            return QComboBox::tr("Opens or closes the list");
        if (chosenBy(name) >= 0)
            return QComboBox::tr("Chooses %1").arg(list()->itemText(chosenBy(name)));
        return QAccessibleWidget::localizedActionDescription(name);
    }

    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction()) {
            if (list()->view()->isVisible())
                list()->hidePopup();
            else
                list()->showPopup();
            return;
        }
        const int entry = chosenBy(name);
        if (entry < 0)
            return;
        if (list()->view()->isVisible())
            list()->hidePopup();
        list()->setCurrentIndex(entry);
    }

    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    int chosenBy(const QString &action) const
    {
        for (int i = 0; i < list()->count(); ++i)
            if (action == TComboBox::chooseAction(list()->itemText(i)))
                return i;
        return -1;
    }
};

// The list of a TComboBox's popup: the popup is a window of its own, but still its child.
TComboBox *popupOwner(QObject *object)
{
    for (QObject *ancestor = object->parent(); ancestor; ancestor = ancestor->parent())
        if (auto *list = qobject_cast<TComboBox *>(ancestor))
            return list->view() == object ? list : nullptr;
    return nullptr;
}

QAccessibleInterface *listInterface(const QString &className, QObject *object)
{
    if (className == QLatin1String("TComboBox") && object->isWidgetType())
        return new ListInterface(static_cast<TComboBox *>(object));
    if (auto *view = qobject_cast<QAbstractItemView *>(object))
        if (TComboBox *owner = popupOwner(view))
            return new PopupListInterface(view, owner);
    return nullptr;
}

} // namespace

TComboBox::TComboBox(QWidget *parent) : QComboBox(parent)
{
    static const bool listInterfaceInstalled = (QAccessible::installFactory(&listInterface), true);
    Q_UNUSED(listInterfaceInstalled);
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    connect(this, &QComboBox::editTextChanged, this, &TComboBox::selectByText);
    connect(this, &QComboBox::currentIndexChanged, this, &TComboBox::showSelectionInView);
    connect(view()->selectionModel(), &QItemSelectionModel::selectionChanged, this, &TComboBox::selectFromView);
}

void TComboBox::setCaption(const QString &caption)
{
    setAccessibleName(caption);
    lineEdit()->setAccessibleName(caption);
}

QString TComboBox::chooseAction(const QString &entry)
{
    return tr("Choose %1").arg(entry);
}

void TComboBox::hidePopup()
{
    QComboBox::hidePopup();
    // The pointer moves the view's selection while the list is open; closed, it shows the
    // list's own selection again.
    showSelectionInView(currentIndex());
}

void TComboBox::selectByText(const QString &text)
{
    const int named = findText(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (named == currentIndex())
        return;
    if (named >= 0) {
        // The entry's text is the text shown already, so the edit line is left alone.
        setCurrentIndex(named);
        return;
    }
    // Selecting nothing empties the edit line, so the user's text, cursor and selection are
    // put back, unseen by anyone listening to the line.
    QLineEdit *line = lineEdit();
    const int cursor = line->cursorPosition();
    const int selectionStart = line->selectionStart();
    const int selectionLength = line->selectionLength();
    const QSignalBlocker quiet(line);
    setCurrentIndex(-1);
    line->setText(text);
    if (selectionLength == 0)
        line->setCursorPosition(cursor);
    else if (cursor == selectionStart)
        line->setSelection(selectionStart + selectionLength, -selectionLength);
    else
        line->setSelection(selectionStart, selectionLength);
}

void TComboBox::selectFromView()
{
    // While the list is open, the pointer moves the view's selection about; only a click or
    // Enter chooses, and the toolkit handles those.
    if (view()->isVisible())
        return;
    const QModelIndexList rows = view()->selectionModel()->selectedRows(modelColumn());
    const int chosen = rows.size() == 1 ? rows.front().row() : -1;
    if (chosen != currentIndex())
        setCurrentIndex(chosen);
}

void TComboBox::showSelectionInView(int index)
{
    QItemSelectionModel *selection = view()->selectionModel();
    if (index < 0)
        selection->clearSelection();
    else
        selection->select(model()->index(index, modelColumn()), QItemSelectionModel::ClearAndSelect);
}
