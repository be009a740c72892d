// SPDX-License-Identifier: MIT
#include "GridAccessible.h"

#include "Grids.h"

#include <QItemSelectionModel>
#include <QStringList>

// Selectable only so that the current row can be the selection; the grid's
// selection mode keeps the user from selecting anything.
TGridCell::TGridCell() { setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); }

QVariant TGridCell::data(int Role) const
{
    if (Role == Qt::ToolTipRole || Role == Qt::AccessibleDescriptionRole) {
        if (FHint.IsEmpty())
            return QVariant();
        return FHint.Text();
    }
    return QTableWidgetItem::data(Role);
}

void TGridCell::setData(int Role, const QVariant& Value)
{
    if (Role == Qt::ToolTipRole)
        FHint = Value.toString();
    else
        QTableWidgetItem::setData(Role, Value);
}

namespace {

// Qt's accessible table names its header cells from the header model, hidden
// header views or not; an empty name gives the section its number back.
void SetHeaderName(TStringGrid* Grid, Qt::Orientation Orientation, int Section, const String& Name)
{
    const bool columns = Orientation == Qt::Horizontal;
    QTableWidgetItem* header = columns ? Grid->horizontalHeaderItem(Section) : Grid->verticalHeaderItem(Section);
    if (Name.isEmpty()) {
        delete (columns ? Grid->takeHorizontalHeaderItem(Section) : Grid->takeVerticalHeaderItem(Section));
    } else if (header) {
        header->setText(Name);
    } else {
        header = new QTableWidgetItem(Name);
        columns ? Grid->setHorizontalHeaderItem(Section, header) : Grid->setVerticalHeaderItem(Section, header);
    }
}

// The non-empty texts, joined by a space.
String Joined(const QStringList& Texts)
{
    QStringList parts;
    for (const String& text : Texts)
        if (!text.isEmpty())
            parts << text;
    return parts.join(QLatin1Char(' '));
}

}  // namespace

// A column's name: the texts of its heading cells.
void TStringGrid::NameColumn(int Col)
{
    QStringList texts;
    for (int r = 0; r < FFixedRows && r < rowCount(); ++r)
        texts << Cells(Col, r);
    SetHeaderName(this, Qt::Horizontal, Col, Joined(texts));
}

// A row's name: the texts of its first RowHeaderCols cells.
void TStringGrid::NameRow(int Row)
{
    QStringList texts;
    for (int c = 0; c < FRowHeaderCols && c < columnCount(); ++c)
        texts << Cells(c, Row);
    SetHeaderName(this, Qt::Vertical, Row, Joined(texts));
}

void TStringGrid::NameAllHeaders()
{
    for (int c = 0; c < columnCount(); ++c)
        NameColumn(c);
    for (int r = 0; r < rowCount(); ++r)
        NameRow(r);
}

// The current row as the grid's selection, which is what assistive tools read
// as selected. The cell delegate marks the row on screen either way.
void TStringGrid::SelectRow()
{
    if (FRow < 0 || FRow >= rowCount() || columnCount() == 0) {
        selectionModel()->clearSelection();
        return;
    }
    selectionModel()->select(QItemSelection(model()->index(FRow, 0), model()->index(FRow, columnCount() - 1)),
                             QItemSelectionModel::ClearAndSelect);
}
