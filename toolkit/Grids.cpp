// SPDX-License-Identifier: MIT
#include "Grids.h"

#include "accessibility/GridAccessible.h"
#include "accessibility/GridCell.h"
#include "painting/OneLinePainter.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QResizeEvent>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <numeric>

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
    if (QTableWidgetItem* found = item(Row, Col); found && found->type() == TGridCell::CellType)
        return static_cast<TGridCell*>(found);
    if (Col < 0 || Col >= columnCount() || Row < 0 || Row >= rowCount())
        throw Exception(String("%1: no cell %2, %3").arg(objectName()).arg(Col).arg(Row));
    auto* cell = new TGridCell;
    setItem(Row, Col, cell);
    return cell;
}

void TStringGrid::SetCells(int Col, int Row, const String& Text) { Write(Cell(Col, Row), Col, Row, Text); }

void TStringGrid::SetCells(int Col, int Row, const String& Text, const TDeferredText& Hint)
{
    TGridCell* cell = Cell(Col, Row);
    Write(cell, Col, Row, Text);
    cell->SetHint(Hint);
}

void TStringGrid::Write(TGridCell* Written, int Col, int Row, const String& Text)
{
    // Qt keeps an equal text as it is; only a new one can change a header name.
    if (Written->Text() == Text)
        return;
    Written->setText(Text);
    if (IsHeading(Col, Row))
        WidthsStale();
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
    // The selection's change repaints the two rows whose marking changes,
    // and no more: their cells, not the grid lines between them.
    FRow = Row;
    SelectRow(*this, FRow);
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
    // start-up; the headings share most of their characters.
    std::array<int, 256> latin1;
    latin1.fill(-1);
    const auto advance = [&](QChar Char) {
        if (Char.unicode() >= latin1.size())
            return metrics.horizontalAdvance(Char);
        int& known = latin1[Char.unicode()];
        if (known < 0)
            known = metrics.horizontalAdvance(Char);
        return known;
    };
    for (int r = 0; r < rowCount(); ++r)
        for (int c = 0; c < count; ++c)
            if (const QTableWidgetItem* cell = item(r, c); cell && IsHeading(c, r) && !cell->text().isEmpty()) {
                const QString heading = cell->text();
                int width = std::max(0, -metrics.rightBearing(heading.back()));
                for (const QChar ch : heading)
                    width += advance(ch);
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
