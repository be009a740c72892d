// SPDX-License-Identifier: MIT
#include "GridAccessible.h"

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
        if (cell && !cell->text().isEmpty())
            parts << cell->text();
    }
    return parts.join(QLatin1Char(' '));
}

}  // namespace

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
    if (Row < 0 || Row >= Grid.rowCount() || Grid.columnCount() == 0) {
        selection->clearSelection();
        return;
    }
    const QAbstractItemModel* model = Grid.model();
    selection->select(QItemSelection(model->index(Row, 0), model->index(Row, Grid.columnCount() - 1)),
                      QItemSelectionModel::ClearAndSelect);
}
