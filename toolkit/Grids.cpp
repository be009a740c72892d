// SPDX-License-Identifier: MIT
#include "Grids.h"

#include "accessibility/GridAccessible.h"
#include "accessibility/GridCell.h"
#include "painting/OneLinePainter.h"

#include <QApplication>
#include <QHeaderView>
#include <QStyledItemDelegate>

namespace {

// Draws heading cells in the colours of a button face and the current row as
// selected, without the grid having a selection the user could move.
class GridCellDelegate : public QStyledItemDelegate {
public:
    explicit GridCellDelegate(TStringGrid* grid) : QStyledItemDelegate(grid), FGrid(grid) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        if (!PaintOneLine(Painter, option, style))
            style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, option.widget);
    }

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (FGrid->IsFixed(index.column(), index.row())) {
            option->backgroundBrush = option->palette.button();
            option->palette.setColor(QPalette::Text, option->palette.color(QPalette::ButtonText));
        } else if (index.row() == FGrid->Row()) {
            option->state |= QStyle::State_Selected;
        }
    }

private:
    TStringGrid* FGrid;
};

}  // namespace

TStringGrid::TStringGrid(QWidget* Parent) : QTableWidget(5, 5, Parent)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setStretchLastSection(true);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    horizontalHeader()->setMinimumSectionSize(1);
    verticalHeader()->setMinimumSectionSize(1);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::NoSelection);
    setTextElideMode(Qt::ElideNone);
    setWordWrap(false);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    setItemDelegate(new GridCellDelegate(this));
    SelectRow(*this, FRow);
    KeepRowSelected(*this, [this] { return FRow; });
}

String TStringGrid::Cells(int Col, int Row) const
{
    const QTableWidgetItem* cell = item(Row, Col);
    return cell ? cell->text() : String();
}

// The cell's item, made on first use: cells that were never written have none.
TGridCell* TStringGrid::Cell(int Col, int Row)
{
    if (auto* cell = dynamic_cast<TGridCell*>(item(Row, Col)))
        return cell;
    if (Col < 0 || Col >= columnCount() || Row < 0 || Row >= rowCount())
        throw Exception(String("%1: no cell %2, %3").arg(objectName()).arg(Col).arg(Row));
    auto* cell = new TGridCell;
    setItem(Row, Col, cell);
    return cell;
}

void TStringGrid::SetCells(int Col, int Row, const String& Text)
{
    TGridCell* cell = Cell(Col, Row);
    // Qt keeps an equal text as it is; only a new one can change a header name.
    if (cell->text() == Text)
        return;
    cell->setText(Text);
    if (Row < FFixedRows)
        NameColumn(*this, Col, FFixedRows);
    if (Col < FRowHeaderCols)
        NameRow(*this, Row, FRowHeaderCols);
}

String TStringGrid::CellHints(int Col, int Row) const
{
    const QTableWidgetItem* cell = item(Row, Col);
    return cell ? cell->toolTip() : String();
}

void TStringGrid::SetCellHints(int Col, int Row, const TDeferredText& Hint) { Cell(Col, Row)->SetHint(Hint); }

void TStringGrid::SetRow(int Row)
{
    if (Row == FRow)
        return;
    // Only the two rows whose marking changes need painting again.
    for (int r : {FRow, Row})
        if (r >= 0 && r < rowCount())
            viewport()->update(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
    FRow = Row;
    SelectRow(*this, FRow);
}

void TStringGrid::setFixedCols(int Count)
{
    FFixedCols = Count;
    viewport()->update();
}

void TStringGrid::setFixedRows(int Count)
{
    FFixedRows = Count;
    NameAllHeaders();
    viewport()->update();
}

void TStringGrid::setRowHeaderCols(int Count)
{
    FRowHeaderCols = Count;
    NameAllHeaders();
}

void TStringGrid::NameAllHeaders()
{
    for (int c = 0; c < columnCount(); ++c)
        NameColumn(*this, c, FFixedRows);
    for (int r = 0; r < rowCount(); ++r)
        NameRow(*this, r, FRowHeaderCols);
}

String TStringGrid::ColWidths() const
{
    QStringList widths;
    for (int c = 0; c < columnCount(); ++c)
        widths << String::number(columnWidth(c));
    return widths.join(QLatin1Char(' '));
}

void TStringGrid::setColWidths(const String& Widths)
{
    const QStringList widths = Widths.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (int c = 0; c < widths.size() && c < columnCount(); ++c) {
        bool ok = false;
        const int width = widths[c].toInt(&ok);
        if (!ok || width <= 0)
            throw Exception(String("%1.ColWidths: \"%2\" is no width").arg(objectName(), widths[c]));
        setColumnWidth(c, width);
    }
}
