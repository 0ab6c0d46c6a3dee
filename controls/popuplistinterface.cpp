#include "controls/popuplistinterface.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QWindow>

#include <utility>

namespace {

// One entry of the popup: a row of the list's model.
class EntryInterface : public QAccessibleInterface, public QAccessibleTableCellInterface, public QAccessibleActionInterface {
public:
    EntryInterface(QAbstractItemView *view, const QModelIndex &index) : m_view(view), m_index(index) {}

    int row() const { return m_index.row(); }
    bool isFor(const QModelIndex &index) const { return m_index == index; }

    bool isValid() const override { return m_view && m_view->model() && m_index.isValid(); }
    QObject *object() const override { return nullptr; }
    QWindow *window() const override { return m_view ? m_view->window()->windowHandle() : nullptr; }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface *>(this);
        if (type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface *>(this);
        return nullptr;
    }

    QAccessibleInterface *parent() const override { return QAccessible::queryAccessibleInterface(m_view); }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name) {
            const QString name = m_index.data(Qt::AccessibleTextRole).toString();
            return name.isEmpty() ? m_index.data(Qt::DisplayRole).toString() : name;
        }
        if (t == QAccessible::Description)
            return m_index.data(Qt::AccessibleDescriptionRole).toString();
        return {};
    }
    void setText(QAccessible::Text, const QString &) override {}

    QRect rect() const override
    {
        if (!isOpen())
            return {};
        const QRect r = m_view->visualRect(m_index);
        return QRect(m_view->viewport()->mapToGlobal(r.topLeft()), r.size());
    }

    QAccessible::Role role() const override { return QAccessible::ListItem; }

    QAccessible::State state() const override
    {
        QAccessible::State s;
        if (!isValid())
            return s;
        const bool open = isOpen();
        s.invisible = !open || !m_view->viewport()->rect().intersects(m_view->visualRect(m_index));
        s.focused = open && m_view->selectionModel()->currentIndex() == m_index;
        s.selected = isSelected();
        if (m_index.flags() & Qt::ItemIsSelectable) {
            s.selectable = true;
            s.focusable = true;
        }
        return s;
    }

    bool isSelected() const override { return m_view->selectionModel()->isSelected(m_index); }
    QList<QAccessibleInterface *> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface *> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return 0; }
    int rowIndex() const override { return m_index.row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface *table() const override { return parent(); }

    // Toggling an entry chooses it; the one chosen stays so, as a click on it would leave it.
    QStringList actionNames() const override { return {toggleAction()}; }
    void doAction(const QString &name) override
    {
        if (name == toggleAction() && isValid())
            m_view->selectionModel()->select(m_index, QItemSelectionModel::ClearAndSelect);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    bool isOpen() const { return m_view->isVisible(); }

    QPointer<QAbstractItemView> m_view;
    QPersistentModelIndex m_index;
};

} // namespace

PopupListInterface::PopupListInterface(QAbstractItemView *view, QComboBox *owner)
    : QAccessibleWidget(view, QAccessible::List), m_owner(owner)
{
}

PopupListInterface::~PopupListInterface()
{
    forgetEntries();
}

QAbstractItemView *PopupListInterface::view() const
{
    return static_cast<QAbstractItemView *>(widget());
}

int PopupListInterface::column() const
{
    return m_owner ? m_owner->modelColumn() : 0;
}

void *PopupListInterface::interface_cast(QAccessible::InterfaceType type)
{
    if (type == QAccessible::TableInterface)
        return static_cast<QAccessibleTableInterface *>(this);
    return nullptr;
}

QAccessibleInterface *PopupListInterface::parent() const
{
    return QAccessible::queryAccessibleInterface(m_owner.data());
}

// Rows in the view's root and column, numbered as the view numbers them in its own events.
int PopupListInterface::childCount() const
{
    return rowCount();
}

QAccessibleInterface *PopupListInterface::child(int index) const
{
    if (index < 0 || index >= rowCount())
        return nullptr;
    const QModelIndex entry = view()->model()->index(index, column(), view()->rootIndex());
    const auto known = m_entries.constFind(index);
    if (known != m_entries.constEnd()) {
        auto *entryInterface = static_cast<EntryInterface *>(QAccessible::accessibleInterface(*known));
        if (entryInterface->isFor(entry))
            return entryInterface;
        // The row holds another entry now: a model changed without telling.
        QAccessible::deleteAccessibleInterface(*known);
    }
    auto *entryInterface = new EntryInterface(view(), entry);
    m_entries.insert(index, QAccessible::registerAccessibleInterface(entryInterface));
    return entryInterface;
}

int PopupListInterface::indexOfChild(const QAccessibleInterface *child) const
{
    if (!child || child->role() != QAccessible::ListItem || child->parent() != this)
        return -1;
    return static_cast<const EntryInterface *>(child)->row();
}

QAccessibleInterface *PopupListInterface::childAt(int x, int y) const
{
    if (!view()->isVisible())
        return nullptr;
    const QModelIndex entry = view()->indexAt(view()->viewport()->mapFromGlobal(QPoint(x, y)));
    return entry.isValid() ? child(entry.row()) : nullptr;
}

// The entry under the cursor, while the popup is open; closed, it has no focus to give.
QAccessibleInterface *PopupListInterface::focusChild() const
{
    const QModelIndex current = view()->currentIndex();
    return view()->isVisible() && current.isValid() ? child(current.row()) : nullptr;
}

QString PopupListInterface::text(QAccessible::Text t) const
{
    if (t == QAccessible::Description)
        return view()->accessibleDescription();
    return view()->accessibleName();
}

QRect PopupListInterface::rect() const
{
    if (!view()->isVisible())
        return {};
    return QRect(view()->mapToGlobal(QPoint(0, 0)), view()->size());
}

QAccessibleInterface *PopupListInterface::cellAt(int row, int column) const
{
    return column == 0 ? child(row) : nullptr;
}

QAccessibleInterface *PopupListInterface::caption() const
{
    return nullptr;
}

QAccessibleInterface *PopupListInterface::summary() const
{
    return nullptr;
}

QString PopupListInterface::columnDescription(int) const
{
    return {};
}

QString PopupListInterface::rowDescription(int) const
{
    return {};
}

int PopupListInterface::columnCount() const
{
    return 1;
}

int PopupListInterface::rowCount() const
{
    const QAbstractItemModel *model = view()->model();
    return model ? model->rowCount(view()->rootIndex()) : 0;
}

int PopupListInterface::selectedCellCount() const
{
    return selectedRowCount();
}

int PopupListInterface::selectedColumnCount() const
{
    return 0;
}

int PopupListInterface::selectedRowCount() const
{
    return int(selectedRows().size());
}

QList<QAccessibleInterface *> PopupListInterface::selectedCells() const
{
    QList<QAccessibleInterface *> cells;
    for (int row : selectedRows())
        cells << child(row);
    return cells;
}

QList<int> PopupListInterface::selectedColumns() const
{
    return {};
}

QList<int> PopupListInterface::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &entry : view()->selectionModel()->selectedRows(column()))
        if (entry.parent() == view()->rootIndex())
            rows << entry.row();
    return rows;
}

bool PopupListInterface::isColumnSelected(int) const
{
    return false;
}

bool PopupListInterface::isRowSelected(int row) const
{
    return selectedRows().contains(row);
}

bool PopupListInterface::selectRow(int row)
{
    if (row < 0 || row >= rowCount())
        return false;
    const QModelIndex entry = view()->model()->index(row, column(), view()->rootIndex());
    view()->selectionModel()->select(entry, QItemSelectionModel::ClearAndSelect);
    return true;
}

bool PopupListInterface::selectColumn(int)
{
    return false;
}

// One entry is chosen at a time, and the user never unchooses it in the list itself.
bool PopupListInterface::unselectRow(int)
{
    return false;
}

bool PopupListInterface::unselectColumn(int)
{
    return false;
}

// Entries are numbered by row, so any change of rows renumbers them: they are made anew.
void PopupListInterface::modelChange(QAccessibleTableModelChangeEvent *event)
{
    if (event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
        forgetEntries();
}

void PopupListInterface::forgetEntries()
{
    for (const QAccessible::Id id : std::as_const(m_entries))
        QAccessible::deleteAccessibleInterface(id);
    m_entries.clear();
}
