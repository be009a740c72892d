// SPDX-License-Identifier: MIT
#include "Grids.h"

#include "painting/OneLinePainter.h"

#include <QAccessible>
#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <numeric>
#include <utility>

// One cell of the grid: a text, and a hint and a description put together
// only when the cell's tooltip comes up or an assistive tool reads the cell.
class TGridCell : public QTableWidgetItem {
public:
    // The item type of a grid's cells, which tells one from another item
    // without a cast.
    static constexpr int CellType = QTableWidgetItem::UserType + 1;

    // Selectable only so that the current row can be the selection; the
    // grid's selection mode keeps the user from selecting anything.
    TGridCell() : QTableWidgetItem(CellType) { setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); }

    QVariant data(int Role) const override;
    TGridCell* clone() const override { return new TGridCell(*this); }

    TDeferredText Hint;
    TDeferredText Description;  // the hint's when empty
};

QVariant TGridCell::data(int Role) const
{
    if (Role == Qt::ToolTipRole && Hint)
        return Hint();
    if (Role == Qt::AccessibleDescriptionRole) {
        // The selected row's cells say so first; a heading is named as its column.
        QStringList parts{isSelected() ? tableWidget()->property("SelectedRowDescription").toString() : QString(),
                          Description ? Description() : data(Qt::ToolTipRole).toString()};
        parts.removeAll(QString());
        return parts.isEmpty() ? QVariant() : QVariant(parts.join(QLatin1String(". ")));
    }
    if (Role == Qt::AccessibleTextRole && tableWidget() &&
        row() < static_cast<const TStringGrid*>(tableWidget())->FixedRows())
        return tableWidget()->property("ColumnNames").toStringList().value(column());
    return QTableWidgetItem::data(Role);
}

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
        if (!FOneLine.Paint(Painter, option, style, FGrid->TextMargin()))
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
    mutable TOneLinePainter FOneLine;  // what it keeps is a cache, not the delegate's state
};

void Tell(TStringGrid* Grid, QAccessible::Event Event, int Col, int Row)
{
    if (!QAccessible::isActive())
        return;
    QAccessibleInterface* grid = QAccessible::queryAccessibleInterface(Grid);
    QAccessibleTableInterface* table = grid ? grid->tableInterface() : nullptr;
    if (QAccessibleInterface* cell = table ? table->cellAt(Row, Col) : nullptr) {
        QAccessibleEvent told(cell, Event);
        QAccessible::updateAccessibility(&told);
    }
}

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
    setTextElideMode(Qt::ElideRight);
    setWordWrap(false);
    setTabKeyNavigation(false);  // Tab leaves the grid for the next control
    setItemDelegate(new GridCellDelegate(this));
    SelectRow();
}

String TStringGrid::Cells(int Col, int Row) const
{
    const QTableWidgetItem* cell = item(Row, Col);
    return cell ? cell->text() : String();
}

// The cell's item, made on first use: cells that were never written have none.
TGridCell* TStringGrid::Cell(int Col, int Row)
{
    if (QTableWidgetItem* found = item(Row, Col); found && found->type() == TGridCell::CellType)
        return static_cast<TGridCell*>(found);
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
    if (IsHeading(Col, Row))
        WidthsStale();
    if (Row < FFixedRows)
        NameHeader(Qt::Horizontal, Col);
    if (Col < FRowHeaderCols)
        NameHeader(Qt::Vertical, Row);
}

String TStringGrid::CellHints(int Col, int Row) const
{
    const QTableWidgetItem* cell = item(Row, Col);
    return cell ? cell->toolTip() : String();
}

void TStringGrid::SetCellHints(int Col, int Row, TDeferredText Hint, TDeferredText Description)
{
    TGridCell* cell = Cell(Col, Row);
    cell->Hint = std::move(Hint);
    cell->Description = std::move(Description);
}

QStringList TStringGrid::Readings() const
{
    QStringList readings;
    for (int i = 0; i < rowCount() * columnCount(); ++i) {
        const QTableWidgetItem* cell = item(i / columnCount(), i % columnCount());
        readings << (cell ? QString::number(cell->isSelected()) + cell->text() + u'\n' +
                                cell->data(Qt::AccessibleDescriptionRole).toString()
                          : QString());
    }
    return readings;
}

// A screen reader keeps what it has read of a cell until told it changed.
void TStringGrid::TellChanges(const QStringList& Before)
{
    const QStringList now = Readings();
    for (int i = 0; i < now.size(); ++i)
        if (i >= Before.size() || now[i] != Before[i])
            Tell(this, QAccessible::DescriptionChanged, i % columnCount(), i / columnCount());
}

void TStringGrid::SetRow(int Row)
{
    if (Row == FRow)
        return;
    // The selection's change repaints the two rows whose marking changes,
    // and no more: their cells, not the grid lines between them.
    FRow = Row;
    SelectRow();
}

// The marked row as the selection, or none where the row is outside the
// grid: nothing else can select anything.
void TStringGrid::SelectRow()
{
    if (FRow < 0 || FRow >= rowCount() || columnCount() == 0)
        selectionModel()->clearSelection();
    else
        selectionModel()->select(QItemSelection(model()->index(FRow, 0), model()->index(FRow, columnCount() - 1)),
                                 QItemSelectionModel::ClearAndSelect);
}

// Qt 6.4's table tells of a selected range by its first cell alone; every
// cell that changed is told by TellChanges instead.
void TStringGrid::selectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected)
{
    QAbstractItemView::selectionChanged(Selected, Deselected);
}

// Tab lands on the current row, where Qt's focus goes to the table alone; the
// cell's focus is told after the table's, which Qt tells after this event.
void TStringGrid::focusInEvent(QFocusEvent* Event)
{
    QTableWidget::focusInEvent(Event);
    const int col = std::max(FFixedCols, FRowHeaderCols);
    if ((Event->reason() == Qt::TabFocusReason || Event->reason() == Qt::BacktabFocusReason) && item(FRow, col)) {
        setCurrentCell(FRow, col, QItemSelectionModel::NoUpdate);
        QMetaObject::invokeMethod(
            this, [this, col] { Tell(this, QAccessible::Focus, col, FRow); }, Qt::QueuedConnection);
    }
}

void TStringGrid::setFixedCols(int Count)
{
    FFixedCols = Count;
    WidthsStale();
    viewport()->update();
}

void TStringGrid::setFixedRows(int Count)
{
    FFixedRows = Count;
    NameAllHeaders();
    WidthsStale();
    viewport()->update();
}

void TStringGrid::setRowHeaderCols(int Count)
{
    FRowHeaderCols = Count;
    NameAllHeaders();
    WidthsStale();
}

// Qt's accessible table names its header cells from the header model, hidden
// header views or not: a column by its ColumnNames entry or the texts of its
// heading rows, a row by those of its first RowHeaderCols columns, joined by a
// comma. A section with no name goes back to its number.
void TStringGrid::NameHeader(Qt::Orientation Orientation, int Section)
{
    const bool column = Orientation == Qt::Horizontal;
    QStringList parts;
    for (int i = 0; i < (column ? std::min(FFixedRows, rowCount()) : std::min(FRowHeaderCols, columnCount())); ++i)
        parts << (column ? Cells(Section, i) : Cells(i, Section));
    if (column && Section < FColumnNames.size())
        parts = QStringList{FColumnNames[Section]};
    parts.removeAll(QString());
    delete (column ? takeHorizontalHeaderItem(Section) : takeVerticalHeaderItem(Section));
    if (const String name = parts.join(QLatin1String(", ")); !name.isEmpty())
        column ? setHorizontalHeaderItem(Section, new QTableWidgetItem(name))
               : setVerticalHeaderItem(Section, new QTableWidgetItem(name));
}

void TStringGrid::NameAllHeaders()
{
    for (int c = 0; c < columnCount(); ++c)
        NameHeader(Qt::Horizontal, c);
    for (int r = 0; r < rowCount(); ++r)
        NameHeader(Qt::Vertical, r);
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
    FDesignWidths.clear();
    for (const String& width : widths)
        FDesignWidths << width.toInt();
    WidthsStale();
}

void TStringGrid::changeEvent(QEvent* Event)
{
    QTableWidget::changeEvent(Event);
    if (Event->type() == QEvent::FontChange || Event->type() == QEvent::StyleChange)
        WidthsStale();
}

void TStringGrid::resizeEvent(QResizeEvent* Event)
{
    QTableWidget::resizeEvent(Event);
    if (Event->size().width() != Event->oldSize().width())
        WidthsStale();
}

void TStringGrid::showEvent(QShowEvent* Event)
{
    if (FWidthsStale)
        ShareWidths();
    QTableWidget::showEvent(Event);
}

// The widths are shared out once, however many headings change before: when
// the grid is shown, or from the event loop after a change while it shows.
void TStringGrid::WidthsStale()
{
    if (FWidthsStale)
        return;
    FWidthsStale = true;
    if (isVisible())
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (FWidthsStale)
                    ShareWidths();
            },
            Qt::QueuedConnection);
}

// Every column keeps its design width while its headings fit it with the
// style's margins. Else the columns whose headings do not fit get the width
// they need, and those with room to spare give it up in proportion to their
// spare room, with the style's margins or, where those leave too little room,
// the widest narrower ones that fit. Where the headings need more than the
// whole grid even so, each column gets its share of the width in proportion to
// what it needs, and the style elides what is too wide.
void TStringGrid::ShareWidths()
{
    FWidthsStale = false;
    const int count = columnCount();
    if (count == 0)
        return;
    const int total = width() - 2 * frameWidth();
    const int styleMargin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    const int gridLine = showGrid() ? 1 : 0;
    const QFontMetrics metrics(font());

    QList<int> design(count), text(count, 0);
    int designed = 0;
    for (int c = 0; c < count; ++c) {
        design[c] = c < FDesignWidths.size() ? FDesignWidths[c] : horizontalHeader()->defaultSectionSize();
        if (c < count - 1)
            designed += design[c];
    }
    design[count - 1] = std::max(0, total - designed);  // the last column takes what is left
    // The widest heading of each column: the sum of its characters' advances,
    // which kerning only narrows, and the last one's ink past its advance.
    // Shaping every heading to measure it would cost a hundredth of the
    // start-up.
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < count; ++c)
            if (const QTableWidgetItem* cell = item(r, c); cell && IsHeading(c, r) && !cell->text().isEmpty()) {
                const QString heading = cell->text();
                int width = std::max(0, -metrics.rightBearing(heading.back()));
                for (const QChar ch : heading)
                    width += metrics.horizontalAdvance(ch);
                text[c] = std::max(text[c], width);
            }
    const auto needs = [&](int Margin) {
        QList<int> need(count, 0);
        for (int c = 0; c < count; ++c)
            if (text[c] > 0)
                need[c] = text[c] + 2 * Margin + gridLine;
        return need;
    };

    QList<int> widths = design;
    int margin = styleMargin;
    QList<int> need = needs(margin);
    bool fits = true;
    for (int c = 0; c < count; ++c)
        fits = fits && need[c] <= design[c];
    if (!fits) {
        int needed = std::accumulate(need.begin(), need.end(), 0);
        while (needed > total && margin > 1) {
            need = needs(--margin);
            needed = std::accumulate(need.begin(), need.end(), 0);
        }
        if (needed <= total) {
            QList<int> spare(count);
            for (int c = 0; c < count; ++c)
                spare[c] = std::max(0, design[c] - need[c]);
            const qint64 spared = std::accumulate(spare.begin(), spare.end(), 0);
            for (int c = 0; c < count; ++c)
                widths[c] = need[c] + int(qint64(total - needed) * spare[c] / std::max<qint64>(spared, 1));
        } else {
            margin = styleMargin;
            need = needs(margin);
            qint64 weights = 0;
            for (int c = 0; c < count; ++c)
                weights += std::max(need[c], design[c]);
            for (int c = 0; c < count; ++c)
                widths[c] = int(qint64(total) * std::max(need[c], design[c]) / std::max<qint64>(weights, 1));
        }
    }
    const int textMargin = margin == styleMargin ? -1 : margin;
    if (textMargin != FTextMargin) {
        FTextMargin = textMargin;
        viewport()->update();
    }
    // The last column stretches to the grid's edge, taking what rounding left.
    for (int c = 0; c < count - 1; ++c)
        if (columnWidth(c) != widths[c])
            setColumnWidth(c, widths[c]);
}
