#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

class QAbstractItemView;
class QComboBox;

// What screen readers see of an option list's popup: a list of entries, one per row, that
// are on screen and focusable only while the popup is open, and chosen by selecting them
// whether it is open or not. The toolkit's own interface reports the entries of a closed
// popup as showing, and the last one under the cursor as focused.
class PopupListInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    // The popup of `owner`, which screen readers find as the popup's parent.
    PopupListInterface(QAbstractItemView *view, QComboBox *owner);
    ~PopupListInterface() override;

    QAbstractItemView *view() const;

    void *interface_cast(QAccessible::InterfaceType type) override;
    QAccessibleInterface *parent() const override;
    int childCount() const override;
    QAccessibleInterface *child(int index) const override;
    int indexOfChild(const QAccessibleInterface *child) const override;
    QAccessibleInterface *childAt(int x, int y) const override;
    QAccessibleInterface *focusChild() const override;
    QString text(QAccessible::Text t) const override;
    QRect rect() const override;

    QAccessibleInterface *cellAt(int row, int column) const override;
    QAccessibleInterface *caption() const override;
    QAccessibleInterface *summary() const override;
    QString columnDescription(int column) const override;
    QString rowDescription(int row) const override;
    int columnCount() const override;
    int rowCount() const override;
    int selectedCellCount() const override;
    int selectedColumnCount() const override;
    int selectedRowCount() const override;
    QList<QAccessibleInterface *> selectedCells() const override;
    QList<int> selectedColumns() const override;
    QList<int> selectedRows() const override;
    bool isColumnSelected(int column) const override;
    bool isRowSelected(int row) const override;
    bool selectRow(int row) override;
    bool selectColumn(int column) override;
    bool unselectRow(int row) override;
    bool unselectColumn(int column) override;
    void modelChange(QAccessibleTableModelChangeEvent *event) override;

private:
    // The owner's column of the model, the one the popup shows.
    int column() const;
    void forgetEntries();

    QPointer<QComboBox> m_owner;
    // An entry's interface lives as long as its row: screen readers hold on to it by its id.
    mutable QHash<int, QAccessible::Id> m_entries;
};
