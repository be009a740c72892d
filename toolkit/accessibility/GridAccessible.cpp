// SPDX-License-Identifier: MIT
#include "GridAccessible.h"

#include <QAccessible>
#include <QItemSelectionModel>
#include <QStringList>
#include <QTableWidget>

#include <algorithm>

namespace {

// Qt's accessible table names its header cells from the header model, hidden
// header views or not; an empty name gives the section its number back.
void SetHeaderName(QTableWidget& Grid, Qt::Orientation Orientation, int Section, const QString& Name)
{
    const bool columns = Orientation == Qt::Horizontal;
    QTableWidgetItem* header = columns ? Grid.horizontalHeaderItem(Section) : Grid.verticalHeaderItem(Section);
    if (Name.isEmpty()) {
        // Taking an item hands its ownership over, hence the delete, which does nothing when the
        // section had no item.
        delete (columns ? Grid.takeHorizontalHeaderItem(Section) : Grid.takeVerticalHeaderItem(Section));
    } else if (header) {
        header->setText(Name);
    } else {
        header = new QTableWidgetItem(Name);
        columns ? Grid.setHorizontalHeaderItem(Section, header) : Grid.setVerticalHeaderItem(Section, header);
    }
}

// The non-empty texts of the cells from (Col, Row) on, Count of them along
// Orientation, joined by a space.
QString Joined(const QTableWidget& Grid, int Row, int Col, int Count, Qt::Orientation Orientation)
{
    QStringList parts;
    for (int i = 0; i < Count; ++i) {
        const QTableWidgetItem* cell = Orientation == Qt::Vertical ? Grid.item(Row + i, Col) : Grid.item(Row, Col + i);
        // A cell that was never given an item is null and is skipped like an empty one, so "Time",
        // "" and "left" join as "Time left" with single spaces.
        if (cell && !cell->text().isEmpty())
            parts << cell->text();
    }
    return parts.join(QLatin1Char(' '));
}

// The one row selected whole, or -1.
int SelectedRow(const QTableWidget& Grid)
{
    const QItemSelection selection = Grid.selectionModel()->selection();
    if (selection.size() != 1)
        return -1;
    const QItemSelectionRange& range = selection.first();
    const bool whole = range.top() == range.bottom() && range.left() == 0 && range.right() == Grid.columnCount() - 1;
    return whole ? range.top() : -1;
}

void RowDescriptionsChanged(QTableWidget& Grid, int Row)
{
    // SelectRow passes the earlier row unchecked, which is -1 when no single row was selected.
    if (Row < 0 || Row >= Grid.rowCount())
        return;
    for (int col = 0; col < Grid.columnCount(); ++col)
        DescriptionChanged(Grid, Row, col);
}

}  // namespace

// Works from the cell texts as they are at the call, so it has to run again after a heading
// changes. Without heading rows, or with empty ones only, the column is known by its number.
void NameColumn(QTableWidget& Grid, int Col, int HeadingRows)
{
    const int rows = std::min(HeadingRows, Grid.rowCount());
    SetHeaderName(Grid, Qt::Horizontal, Col, Joined(Grid, 0, Col, rows, Qt::Vertical));
}

void NameRow(QTableWidget& Grid, int Row, int HeaderCols)
{
    const int cols = std::min(HeaderCols, Grid.columnCount());
    SetHeaderName(Grid, Qt::Vertical, Row, Joined(Grid, Row, 0, cols, Qt::Horizontal));
}

void SelectRow(QTableWidget& Grid, int Row)
{
    QItemSelectionModel* selection = Grid.selectionModel();
    // Has to be read before the selection changes below, or the row being left would get no event.
    const int before = SelectedRow(Grid);
    // The same bounds as in KeepRowSelected: a row refused here must count as outside there, where
    // having no selection is the state to keep.
    if (Row < 0 || Row >= Grid.rowCount() || Grid.columnCount() == 0) {
        selection->clearSelection();
    } else {
        const QAbstractItemModel* model = Grid.model();
        // Clearing and selecting in one step signals once; a separate clear would make
        // KeepRowSelected's handler step in halfway.
        selection->select(QItemSelection(model->index(Row, 0), model->index(Row, Grid.columnCount() - 1)),
                          QItemSelectionModel::ClearAndSelect);
    }
    // The description of the selected row's cells depends on the selection, so moving from row 2
    // to row 5 announces the cells of both rows. With no such text set, nothing they read has
    // changed.
    if (before != Row && QAccessible::isActive() && !SelectedRowDescription(Grid).isEmpty()) {
        RowDescriptionsChanged(Grid, before);
        RowDescriptionsChanged(Grid, Row);
    }
}

// Row is asked on each change of selection, including those SelectRow makes. The caller must
// therefore update what Row returns before calling SelectRow with a new row, or the handler puts
// the old one back.
void KeepRowSelected(QTableWidget& Grid, std::function<int()> Row)
{
    QObject::connect(Grid.selectionModel(), &QItemSelectionModel::selectionChanged, &Grid, [&Grid, Row] {
        const int row = Row();
        const bool inside = row >= 0 && row < Grid.rowCount() && Grid.columnCount() > 0;
        // Ends the recursion: SelectRow signals again from inside this handler, and that nested
        // run finds the right row selected and does nothing.
        const bool kept = inside ? SelectedRow(Grid) == row : !Grid.selectionModel()->hasSelection();
        if (!kept)
            SelectRow(Grid, row);
    });
}

QString SelectedRowDescription(const QTableWidget& Grid) { return Grid.property("SelectedRowDescription").toString(); }

void DescriptionChanged(QTableWidget& Grid, int Row, int Col)
{
    // Spares creating interfaces for the grid and its cells while no assistive tool is listening.
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(&Grid);
    QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
    if (QAccessibleInterface* cell = table ? table->cellAt(Row, Col) : nullptr) {
        QAccessibleEvent changed(cell, QAccessible::DescriptionChanged);
        QAccessible::updateAccessibility(&changed);
    }
}
