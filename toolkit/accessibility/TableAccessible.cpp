// SPDX-License-Identifier: MIT
#include "Accessible.h"

#include "Grids.h"

#include <QAccessibleWidget>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPointer>

namespace {

// One of the table's children, as Qt's table has them: the corner (Row and
// Column -1), a column's header (Row -1), a row's header (Column -1), or a
// cell. Its texts come from the model's roles, a header's from the header
// data whether the header view shows or not.
class ChildInterface : public QAccessibleInterface, public QAccessibleTableCellInterface {
public:
    ChildInterface(QTableView* View, int Row, int Column) : FView(View), FRow(Row), FColumn(Column) {}

    int Index() const { return (FRow + 1) * (Columns() + 1) + FColumn + 1; }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::TableCellInterface && IsCell() ? static_cast<QAccessibleTableCellInterface*>(this)
                                                                   : nullptr;
    }

    bool isValid() const override { return View() && FRow < View()->model()->rowCount() && FColumn < Columns(); }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override
    {
        return IsCell()       ? QAccessible::Cell
               : FRow >= 0    ? QAccessible::RowHeader
               : FColumn >= 0 ? QAccessible::ColumnHeader
                              : QAccessible::Pane;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (const QHeaderView* header = Header()) {
            state.invisible = !header->testAttribute(Qt::WA_WState_Visible);
            state.disabled = !header->isEnabled();
        } else if (IsCell() && isValid()) {
            state.invisible = !QRect(View()->mapToGlobal(QPoint(0, 0)), View()->size()).intersects(rect());
            state.selected = isSelected();
            state.focused = View()->currentIndex() == Cell();
            state.selectable = state.focusable = bool(Cell().flags() & Qt::ItemIsSelectable);
        }
        return state;
    }

    QRect rect() const override
    {
        if (const QHeaderView* header = Header()) {
            const int section = FRow < 0 ? FColumn : FRow;
            const QPoint at = header->mapToGlobal(QPoint(0, 0));
            const int position = header->sectionPosition(section);
            return FRow < 0 ? QRect(at.x() + position, at.y(), header->sectionSize(section), header->height())
                            : QRect(at.x(), at.y() + position, header->width(), header->sectionSize(section));
        }
        const QRect placed = IsCell() && isValid() ? View()->visualRect(Cell()) : QRect();
        return placed.isNull() ? placed : placed.translated(View()->viewport()->mapToGlobal(QPoint(0, 0)));
    }

    QString text(QAccessible::Text Text) const override
    {
        if (Text == QAccessible::Description)
            return Data(Qt::AccessibleDescriptionRole).toString();
        const QString name = Text == QAccessible::Name ? Data(Qt::AccessibleTextRole).toString() : QString();
        return Text == QAccessible::Name && name.isEmpty() ? Data(Qt::DisplayRole).toString() : name;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessibleInterface* parent() const override { return table(); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    int columnIndex() const override { return FColumn; }
    int rowIndex() const override { return FRow; }
    bool isSelected() const override { return isValid() && View()->selectionModel()->isSelected(Cell()); }
    QAccessibleInterface* table() const override { return QAccessible::queryAccessibleInterface(FView.data()); }

    // Qt 6.4's cell makes a new header cell on every call, which the AT-SPI
    // bridge keeps for good; these are the table's own children, made once.
    QList<QAccessibleInterface*> columnHeaderCells() const override { return HeaderCell(1 + FColumn); }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return HeaderCell((1 + FRow) * (Columns() + 1)); }

private:
    // The view with its model, or null once it is being destroyed past its
    // table class, when neither its model nor its headers are to be touched.
    QTableView* View() const
    {
        auto* view = qobject_cast<QTableView*>(FView.data());
        return view && view->model() ? view : nullptr;
    }
    int Columns() const { return View() ? View()->model()->columnCount() : 0; }
    bool IsCell() const { return FRow >= 0 && FColumn >= 0; }
    QModelIndex Cell() const { return View()->model()->index(FRow, FColumn); }
    // A header's view, or null for the corner and the cells.
    QHeaderView* Header() const
    {
        if (IsCell() || FRow + FColumn == -2 || !isValid())
            return nullptr;
        return FRow < 0 ? View()->horizontalHeader() : View()->verticalHeader();
    }

    QVariant Data(int Role) const
    {
        if (IsCell())
            return isValid() ? Cell().data(Role) : QVariant();
        if (!Header())
            return {};
        return FRow < 0 ? View()->model()->headerData(FColumn, Qt::Horizontal, Role)
                        : View()->model()->headerData(FRow, Qt::Vertical, Role);
    }

    QList<QAccessibleInterface*> HeaderCell(int Index) const
    {
        QAccessibleInterface* header = isValid() ? table()->child(Index) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    QPointer<QObject> FView;
    const int FRow;
    const int FColumn;
};

// The grid as Qt's own table interface reads a table view, from Qt's widget
// interface (its state, texts, place and parent, without the focus action
// that Qt's table lacks) and the view's API, but with its children made once
// and kept until the model changes shape, numbered as the view numbers them
// in the accessibility events it sends: the corner, the column headers, then
// for each row its header and its cells. The grid's one selection is its
// marked row, which neither an assistive tool nor anyone else can change.
class TableInterface : public QAccessibleWidget, public QAccessibleTableInterface {
public:
    explicit TableInterface(QTableView* View) : QAccessibleWidget(View, QAccessible::Table) {}
    ~TableInterface() override { Forget(); }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    int childCount() const override { return Model() ? (Model()->rowCount() + 1) * (Columns() + 1) : 0; }

    QAccessibleInterface* child(int Index) const override
    {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        const int row = Index / (Columns() + 1) - 1;
        const int column = Index % (Columns() + 1) - 1;
        const int key = row * 0x10000 + column;
        if (const auto found = FChildren.constFind(key); found != FChildren.constEnd())
            return QAccessible::accessibleInterface(found.value());
        auto* made = new ChildInterface(View(), row, column);
        FChildren.insert(key, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const auto* child = dynamic_cast<const ChildInterface*>(Child);
        const QAccessibleInterface* parent = child ? child->parent() : nullptr;
        return Model() && parent && parent->object() == object() ? child->Index() : -1;
    }

    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QModelIndex index =
            View() ? View()->indexAt(View()->viewport()->mapFromGlobal(QPoint(X, Y))) : QModelIndex();
        return index.isValid() ? cellAt(index.row(), index.column()) : nullptr;
    }

    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        if (Row < 0 || Row >= rowCount() || Column < 0 || Column >= columnCount())
            return nullptr;
        return child((Row + 1) * (Columns() + 1) + Column + 1);
    }
    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    QString columnDescription(int Column) const override
    {
        return Model() ? Model()->headerData(Column, Qt::Horizontal).toString() : QString();
    }
    QString rowDescription(int Row) const override
    {
        return Model() ? Model()->headerData(Row, Qt::Vertical).toString() : QString();
    }
    int columnCount() const override { return Model() ? Columns() : 0; }
    int rowCount() const override { return Model() ? Model()->rowCount() : 0; }

    // The marked row, the one selection there is, is no column.
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        for (const QModelIndex& index : Model() ? View()->selectionModel()->selectedRows() : QModelIndexList())
            rows << index.row();
        return rows;
    }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        for (const int row : selectedRows())
            for (int column = 0; column < Columns(); ++column)
                cells << cellAt(row, column);
        return cells;
    }
    int selectedCellCount() const override { return selectedRowCount() * columnCount(); }
    int selectedRowCount() const override { return selectedRows().size(); }
    bool isRowSelected(int Row) const override { return selectedRows().contains(Row); }
    QList<int> selectedColumns() const override { return {}; }
    int selectedColumnCount() const override { return 0; }
    bool isColumnSelected(int) const override { return false; }

    // Nothing can be selected in the grid, and its marked row stays selected.
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }

    // A change of shape drops every child made; the view's events number
    // the children anew.
    void modelChange(QAccessibleTableModelChangeEvent* Event) override
    {
        if (Event->modelChangeType() != QAccessibleTableModelChangeEvent::DataChanged)
            Forget();
    }

private:
    QTableView* View() const { return qobject_cast<QTableView*>(object()); }
    QAbstractItemModel* Model() const { return View() ? View()->model() : nullptr; }
    int Columns() const { return Model()->columnCount(); }

    void Forget()
    {
        for (const QAccessible::Id id : std::as_const(FChildren))
            QAccessible::deleteAccessibleInterface(id);
        FChildren.clear();
    }

    // The children made, by row and column.
    mutable QHash<int, QAccessible::Id> FChildren;
};

}  // namespace

QAccessibleInterface* GridAccessible(const QString& ClassName, QObject* Object)
{
    auto* grid = ClassName == QLatin1String(TStringGrid::staticMetaObject.className())
                     ? qobject_cast<TStringGrid*>(Object)
                     : nullptr;
    return grid ? new TableInterface(grid) : nullptr;
}

// Installed by Qt's application object as it is made, before any form.
static void InstallGridAccessible() { QAccessible::installFactory(&GridAccessible); }
Q_COREAPP_STARTUP_FUNCTION(InstallGridAccessible)
