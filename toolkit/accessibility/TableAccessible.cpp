// SPDX-License-Identifier: MIT
#include "TableAccessible.h"

#include <QAbstractItemModel>
#include <QAccessibleObject>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTableView>

namespace {

const QMetaObject* TableClass = nullptr;

// The view, or null once it is being destroyed past its table class, when
// neither its model nor its headers are to be touched.
QTableView* ViewOf(const QPointer<QObject>& Object) { return qobject_cast<QTableView*>(Object.data()); }

// The corner above the row headers and before the column headers.
class CornerAccessible : public QAccessibleInterface {
public:
    explicit CornerAccessible(QTableView* View) : FView(View) {}

    bool isValid() const override { return true; }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Pane; }
    QAccessible::State state() const override { return {}; }
    QRect rect() const override { return {}; }
    QString text(QAccessible::Text) const override { return {}; }
    void setText(QAccessible::Text, const QString&) override {}
    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    QPointer<QObject> FView;
};

// A column's or a row's header, named from the model's header data whether
// the header view shows or not.
class HeaderAccessible : public QAccessibleInterface {
public:
    HeaderAccessible(QTableView* View, int Section, Qt::Orientation Orientation)
        : FView(View), FSection(Section), FOrientation(Orientation)
    {
    }

    int Section() const { return FSection; }

    bool isValid() const override
    {
        const QTableView* view = ViewOf(FView);
        const QAbstractItemModel* model = view ? view->model() : nullptr;
        if (!model || FSection < 0)
            return false;
        return FSection < (FOrientation == Qt::Horizontal ? model->columnCount(view->rootIndex())
                                                          : model->rowCount(view->rootIndex()));
    }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override
    {
        return FOrientation == Qt::Horizontal ? QAccessible::ColumnHeader : QAccessible::RowHeader;
    }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (const QHeaderView* header = Header()) {
            state.invisible = !header->testAttribute(Qt::WA_WState_Visible);
            state.disabled = !header->isEnabled();
        }
        return state;
    }

    QRect rect() const override
    {
        const QHeaderView* header = Header();
        if (!header)
            return {};
        const QPoint origin = header->mapToGlobal(QPoint(0, 0));
        const int position = header->sectionPosition(FSection);
        const int size = header->sectionSize(FSection);
        return FOrientation == Qt::Horizontal ? QRect(origin.x() + position, origin.y(), size, header->height())
                                              : QRect(origin.x(), origin.y() + position, header->width(), size);
    }

    QString text(QAccessible::Text Text) const override
    {
        const QTableView* view = ViewOf(FView);
        const QAbstractItemModel* model = view ? view->model() : nullptr;
        if (!model)
            return {};
        switch (Text) {
            case QAccessible::Name: {
                const QString name = model->headerData(FSection, FOrientation, Qt::AccessibleTextRole).toString();
                return name.isEmpty() ? model->headerData(FSection, FOrientation, Qt::DisplayRole).toString() : name;
            }
            case QAccessible::Description:
                return model->headerData(FSection, FOrientation, Qt::AccessibleDescriptionRole).toString();
            default:
                return {};
        }
    }
    void setText(QAccessible::Text, const QString&) override {}

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

private:
    QHeaderView* Header() const
    {
        const QTableView* view = ViewOf(FView);
        if (!view)
            return nullptr;
        return FOrientation == Qt::Horizontal ? view->horizontalHeader() : view->verticalHeader();
    }

    QPointer<QObject> FView;
    const int FSection;
    const Qt::Orientation FOrientation;
};

// A cell: its texts from the model's roles, its state from the item's flags
// and the selection, and the table's own header children as its headers.
class CellAccessible : public QAccessibleInterface,
                       public QAccessibleTableCellInterface,
                       public QAccessibleActionInterface {
public:
    CellAccessible(QTableView* View, const QModelIndex& Index) : FView(View), FIndex(Index) {}

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        if (Type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        if (Type == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    bool isValid() const override
    {
        const QTableView* view = ViewOf(FView);
        return view && view->model() && FIndex.isValid();
    }
    QObject* object() const override { return nullptr; }
    QAccessible::Role role() const override { return QAccessible::Cell; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QTableView* view = ViewOf(FView);
        if (!view || !FIndex.isValid())
            return state;
        QRect shown = view->rect();
        shown.translate(view->mapToGlobal(QPoint(0, 0)));
        if (!shown.intersects(rect()))
            state.invisible = true;
        if (view->selectionModel()->isSelected(FIndex))
            state.selected = true;
        if (view->selectionModel()->currentIndex() == FIndex)
            state.focused = true;
        const QVariant check = FIndex.data(Qt::CheckStateRole);
        if (check.toInt() == Qt::Checked)
            state.checked = true;
        const Qt::ItemFlags flags = FIndex.flags();
        if ((flags & Qt::ItemIsUserCheckable) && check.isValid())
            state.checkable = true;
        if (flags & Qt::ItemIsSelectable) {
            state.selectable = true;
            state.focusable = true;
            if (view->selectionMode() == QAbstractItemView::MultiSelection)
                state.multiSelectable = true;
            if (view->selectionMode() == QAbstractItemView::ExtendedSelection)
                state.extSelectable = true;
        }
        if (flags & Qt::ItemIsEditable)
            state.editable = true;
        return state;
    }

    QRect rect() const override
    {
        const QTableView* view = ViewOf(FView);
        if (!isValid())
            return {};
        QRect placed = view->visualRect(FIndex);
        if (!placed.isNull()) {
            placed.translate(view->viewport()->mapTo(view, QPoint(0, 0)));
            placed.translate(view->mapToGlobal(QPoint(0, 0)));
        }
        return placed;
    }

    QString text(QAccessible::Text Text) const override
    {
        if (!isValid())
            return {};
        switch (Text) {
            case QAccessible::Name: {
                const QString name = FIndex.data(Qt::AccessibleTextRole).toString();
                return name.isEmpty() ? FIndex.data(Qt::DisplayRole).toString() : name;
            }
            case QAccessible::Description:
                return FIndex.data(Qt::AccessibleDescriptionRole).toString();
            default:
                return {};
        }
    }

    void setText(QAccessible::Text, const QString& Text) override
    {
        if (isValid() && (FIndex.flags() & Qt::ItemIsEditable))
            ViewOf(FView)->model()->setData(FIndex, Text);
    }

    QAccessibleInterface* parent() const override { return QAccessible::queryAccessibleInterface(FView.data()); }
    QAccessibleInterface* child(int) const override { return nullptr; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    int columnIndex() const override { return FIndex.column(); }
    int rowIndex() const override { return FIndex.row(); }
    bool isSelected() const override
    {
        const QTableView* view = ViewOf(FView);
        return view && view->selectionModel()->isSelected(FIndex);
    }
    QAccessibleInterface* table() const override { return QAccessible::queryAccessibleInterface(FView.data()); }

    // The table's children, which it makes once: 1 + c is column c's header,
    // (1 + r) * (columns + 1) row r's.
    QList<QAccessibleInterface*> columnHeaderCells() const override
    {
        QAccessibleInterface* header = isValid() ? table()->child(1 + FIndex.column()) : nullptr;
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override
    {
        if (!isValid())
            return {};
        const int columns = ViewOf(FView)->model()->columnCount(ViewOf(FView)->rootIndex());
        QAccessibleInterface* header = table()->child((1 + FIndex.row()) * (columns + 1));
        return header ? QList<QAccessibleInterface*>{header} : QList<QAccessibleInterface*>{};
    }

    QStringList actionNames() const override { return {toggleAction()}; }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }
    void doAction(const QString& Action) override
    {
        if (Action != toggleAction() || !isValid())
            return;
        if (isSelected())
            Unselect();
        else
            Select();
    }

private:
    // Where the view selects whole rows or columns, selects or unselects the
    // cell's one through the table, as Qt does, and says so; false where it
    // selects items, or nothing.
    bool ChangeLine(QTableView* View, bool Select)
    {
        QAccessibleTableInterface* cells = table()->tableInterface();
        switch (View->selectionBehavior()) {
            case QAbstractItemView::SelectItems:
                return false;
            case QAbstractItemView::SelectColumns:
                Select ? cells->selectColumn(FIndex.column()) : cells->unselectColumn(FIndex.column());
                return true;
            case QAbstractItemView::SelectRows:
                Select ? cells->selectRow(FIndex.row()) : cells->unselectRow(FIndex.row());
                return true;
        }
        return false;
    }

    void Select()
    {
        QTableView* view = ViewOf(FView);
        const QAbstractItemView::SelectionMode mode = view->selectionMode();
        if (mode == QAbstractItemView::NoSelection || ChangeLine(view, true))
            return;
        if (mode == QAbstractItemView::SingleSelection)
            view->clearSelection();
        view->selectionModel()->select(FIndex, QItemSelectionModel::Select);
    }

    void Unselect()
    {
        QTableView* view = ViewOf(FView);
        const QAbstractItemView::SelectionMode mode = view->selectionMode();
        if (mode == QAbstractItemView::NoSelection || ChangeLine(view, false))
            return;
        if (mode != QAbstractItemView::MultiSelection && mode != QAbstractItemView::ExtendedSelection &&
            view->selectionModel()->selectedIndexes().size() <= 1)
            return;
        view->selectionModel()->select(FIndex, QItemSelectionModel::Deselect);
    }

    QPointer<QObject> FView;
    const QPersistentModelIndex FIndex;
};

// The table. Its children are numbered as the view numbers them in the
// accessibility events it sends: the corner, the column headers, then for
// each row its header and its cells. Each child is made when first asked for
// and kept until the model changes shape.
class TableAccessible : public QAccessibleObject, public QAccessibleTableInterface {
public:
    explicit TableAccessible(QTableView* View) : QAccessibleObject(View) {}
    ~TableAccessible() override { Forget(); }

    void* interface_cast(QAccessible::InterfaceType Type) override
    {
        return Type == QAccessible::TableInterface ? static_cast<QAccessibleTableInterface*>(this) : nullptr;
    }

    bool isValid() const override { return View() != nullptr; }
    QAccessible::Role role() const override { return QAccessible::Table; }

    QAccessible::State state() const override
    {
        QAccessible::State state;
        const QTableView* view = View();
        if (!view)
            return state;
        state.invisible = !view->testAttribute(Qt::WA_WState_Visible);
        state.focusable = view->focusPolicy() != Qt::NoFocus;
        state.focused = view->hasFocus();
        state.disabled = !view->isEnabled();
        if (view->isWindow()) {
            state.movable = bool(view->windowFlags() & Qt::WindowSystemMenuHint);
            state.sizeable = view->minimumSize() != view->maximumSize();
            state.active = view->isActiveWindow();
        }
        return state;
    }

    QString text(QAccessible::Text Text) const override
    {
        const QTableView* view = View();
        if (!view)
            return {};
        return Text == QAccessible::Description ? view->accessibleDescription() : view->accessibleName();
    }

    QRect rect() const override
    {
        const QTableView* view = View();
        if (!view || !view->isVisible())
            return {};
        return QRect(view->mapToGlobal(QPoint(0, 0)), view->size());
    }

    QAccessibleInterface* parent() const override
    {
        const QTableView* view = View();
        return view && view->parent() ? QAccessible::queryAccessibleInterface(view->parent()) : nullptr;
    }

    int childCount() const override
    {
        const QAbstractItemModel* model = Model();
        return model ? (Rows() + 1) * (Columns() + 1) : 0;
    }

    QAccessibleInterface* child(int Index) const override
    {
        if (Index < 0 || Index >= childCount())
            return nullptr;
        if (const auto found = FChildren.constFind(Index); found != FChildren.constEnd())
            return QAccessible::accessibleInterface(found.value());
        QTableView* view = View();
        const int columns = Columns() + 1;
        const int row = Index / columns - 1;
        const int column = Index % columns - 1;
        QAccessibleInterface* made = nullptr;
        if (row < 0 && column < 0)
            made = new CornerAccessible(view);
        else if (column < 0)
            made = new HeaderAccessible(view, row, Qt::Vertical);
        else if (row < 0)
            made = new HeaderAccessible(view, column, Qt::Horizontal);
        else
            made = new CellAccessible(view, Model()->index(row, column, view->rootIndex()));
        FChildren.insert(Index, QAccessible::registerAccessibleInterface(made));
        return made;
    }

    int indexOfChild(const QAccessibleInterface* Child) const override
    {
        const QAccessibleInterface* parent = Child ? Child->parent() : nullptr;
        if (!Model() || !parent || parent->object() != object())
            return -1;
        const int columns = Columns() + 1;
        switch (Child->role()) {
            case QAccessible::Cell: {
                auto* cell = const_cast<QAccessibleInterface*>(Child)->tableCellInterface();
                return cell ? (cell->rowIndex() + 1) * columns + cell->columnIndex() + 1 : -1;
            }
            case QAccessible::ColumnHeader:
                return static_cast<const HeaderAccessible*>(Child)->Section() + 1;
            case QAccessible::RowHeader:
                return (static_cast<const HeaderAccessible*>(Child)->Section() + 1) * columns;
            case QAccessible::Pane:
                return 0;
            default:
                return -1;
        }
    }

    QAccessibleInterface* childAt(int X, int Y) const override
    {
        const QTableView* view = View();
        if (!view)
            return nullptr;
        const QPoint viewportOffset = view->viewport()->mapTo(view, QPoint(0, 0));
        const QModelIndex index = view->indexAt(view->mapFromGlobal(QPoint(X, Y) - viewportOffset));
        return index.isValid() ? child((index.row() + 1) * (Columns() + 1) + index.column() + 1) : nullptr;
    }

    // The table interface.
    QAccessibleInterface* cellAt(int Row, int Column) const override
    {
        if (Row < 0 || Row >= Rows() || Column < 0 || Column >= Columns())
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
    int rowCount() const override { return Model() ? Rows() : 0; }

    int selectedCellCount() const override { return Selection() ? Selection()->selectedIndexes().size() : 0; }
    int selectedColumnCount() const override { return Selection() ? Selection()->selectedColumns().size() : 0; }
    int selectedRowCount() const override { return Selection() ? Selection()->selectedRows().size() : 0; }
    QList<QAccessibleInterface*> selectedCells() const override
    {
        QList<QAccessibleInterface*> cells;
        if (Selection())
            for (const QModelIndex& index : Selection()->selectedIndexes())
                cells << cellAt(index.row(), index.column());
        return cells;
    }
    QList<int> selectedColumns() const override
    {
        QList<int> columns;
        if (Selection())
            for (const QModelIndex& index : Selection()->selectedColumns())
                columns << index.column();
        return columns;
    }
    QList<int> selectedRows() const override
    {
        QList<int> rows;
        if (Selection())
            for (const QModelIndex& index : Selection()->selectedRows())
                rows << index.row();
        return rows;
    }
    bool isColumnSelected(int Column) const override
    {
        return Selection() && Selection()->isColumnSelected(Column, QModelIndex());
    }
    bool isRowSelected(int Row) const override { return Selection() && Selection()->isRowSelected(Row, QModelIndex()); }

    bool selectRow(int Row) override { return SelectLine(Row, Qt::Vertical); }
    bool selectColumn(int Column) override { return SelectLine(Column, Qt::Horizontal); }
    bool unselectRow(int Row) override { return UnselectLine(Row, Qt::Vertical); }
    bool unselectColumn(int Column) override { return UnselectLine(Column, Qt::Horizontal); }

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
    QItemSelectionModel* Selection() const { return View() ? View()->selectionModel() : nullptr; }
    int Rows() const { return Model()->rowCount(View()->rootIndex()); }
    int Columns() const { return Model()->columnCount(View()->rootIndex()); }

    void Forget()
    {
        for (const QAccessible::Id id : std::as_const(FChildren))
            QAccessible::deleteAccessibleInterface(id);
        FChildren.clear();
    }

    // A whole row (Orientation vertical) or column added to the selection,
    // where the view's selection mode and behaviour allow it.
    bool SelectLine(int Line, Qt::Orientation Orientation)
    {
        QTableView* view = View();
        if (!Model() || !Selection())
            return false;
        const bool rows = Orientation == Qt::Vertical;
        const QModelIndex index =
            rows ? Model()->index(Line, 0, view->rootIndex()) : Model()->index(0, Line, view->rootIndex());
        const auto against = rows ? QAbstractItemView::SelectColumns : QAbstractItemView::SelectRows;
        const auto along = rows ? QAbstractItemView::SelectRows : QAbstractItemView::SelectColumns;
        if (!index.isValid() || view->selectionBehavior() == against)
            return false;
        const auto selected = [&](int l) {
            return rows ? Selection()->isRowSelected(l, view->rootIndex())
                        : Selection()->isColumnSelected(l, view->rootIndex());
        };
        switch (view->selectionMode()) {
            case QAbstractItemView::NoSelection:
                return false;
            case QAbstractItemView::SingleSelection:
                if (view->selectionBehavior() != along && (rows ? Columns() : Rows()) > 1)
                    return false;
                if (rows) {
                    view->clearSelection();
                    break;
                }
                [[fallthrough]];
            case QAbstractItemView::ContiguousSelection:
                if ((!Line || !selected(Line - 1)) && !selected(Line + 1))
                    view->clearSelection();
                break;
            default:
                break;
        }
        Selection()->select(
            index, QItemSelectionModel::Select | (rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns));
        return true;
    }

    // As Qt 6.4's table: with no selection to be made, true, taking
    // nothing away.
    bool UnselectLine(int Line, Qt::Orientation Orientation)
    {
        QTableView* view = View();
        if (!Model() || !Selection())
            return false;
        const bool rows = Orientation == Qt::Vertical;
        const QModelIndex index =
            rows ? Model()->index(Line, 0, view->rootIndex()) : Model()->index(0, Line, view->rootIndex());
        if (!index.isValid())
            return false;
        QItemSelection selection(index, index);
        const int selectedLines = rows ? selectedRowCount() : selectedColumnCount();
        const auto selected = [&](int l) {
            return rows ? Selection()->isRowSelected(l, view->rootIndex())
                        : Selection()->isColumnSelected(l, view->rootIndex());
        };
        switch (view->selectionMode()) {
            case QAbstractItemView::NoSelection:
                return true;
            case QAbstractItemView::SingleSelection:
                // Once something is selected, nothing the user does leaves nothing selected.
                if (selectedLines == 1)
                    return false;
                break;
            case QAbstractItemView::ContiguousSelection:
                if (selectedLines == 1)
                    return false;
                // Selected lines either side: those after it go too.
                if ((!Line || selected(Line - 1)) && selected(Line + 1))
                    selection = QItemSelection(index, rows ? Model()->index(Rows() - 1, 0, view->rootIndex())
                                                           : Model()->index(0, Columns() - 1, view->rootIndex()));
                break;
            default:
                break;
        }
        Selection()->select(selection, QItemSelectionModel::Deselect |
                                           (rows ? QItemSelectionModel::Rows : QItemSelectionModel::Columns));
        return true;
    }

    mutable QHash<int, QAccessible::Id> FChildren;
};

QAccessibleInterface* TableFactory(const QString& ClassName, QObject* Object)
{
    if (ClassName == QLatin1String(TableClass->className()))
        if (auto* view = qobject_cast<QTableView*>(Object); view && TableClass->cast(view))
            return new TableAccessible(view);
    return nullptr;
}

}  // namespace

void InstallTableAccessible(const QMetaObject& Class)
{
    if (TableClass)
        return;
    TableClass = &Class;
    QAccessible::installFactory(&TableFactory);
}
