// SPDX-License-Identifier: MIT
#include "Grids.h"

#include "GridAccessible.h"
#include "GridCell.h"

#include <QApplication>
#include <QHeaderView>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextLayout>

#include <cstring>

namespace {

// What the style itself draws for an item of one line of text that fits, for
// the built-in styles that draw items with QCommonStyle's code: the panel, the
// text and the focus frame, pixel for pixel, but with one text layout where
// the style makes three (one to size the text, one to place it, one to draw
// it), which are most of a repaint's cost. False, having drawn nothing, for
// whatever else; the style then draws the item itself.
bool PaintOneLine(QPainter* Painter, const QStyleOptionViewItem& Option, const QStyle* Style)
{
    const char* style = Style->metaObject()->className();
    if (std::strcmp(style, "QFusionStyle") != 0 && std::strcmp(style, "QWindowsStyle") != 0)
        return false;
    if (Option.features != QStyleOptionViewItem::HasDisplay || Option.text.isEmpty() ||
        (Option.state & QStyle::State_Editing))
        return false;

    const int margin = Style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, Option.widget) + 1;
    const QRect textRect = Option.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::ManualWrap);
    textOption.setTextDirection(Option.direction);
    textOption.setAlignment(QStyle::visualAlignment(Option.direction, Option.displayAlignment));
    QTextLayout layout(Option.text, Option.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        line.setLineWidth(textRect.width());
        line.setPosition(QPointF(0, 0));
    }
    const bool oneLine = line.isValid() && !layout.createLine().isValid();
    layout.endLayout();
    // Text that would be elided or cut at the bottom is the style's to draw.
    if (!oneLine || line.naturalTextWidth() > textRect.width() || line.height() > textRect.height())
        return false;

    QPalette::ColorGroup group = Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    if (group == QPalette::Normal && !(Option.state & QStyle::State_Active))
        group = QPalette::Inactive;
    const bool selected = Option.state & QStyle::State_Selected;

    Painter->save();
    Painter->setClipRegion(Painter->hasClipping() ? Painter->clipRegion() & Option.rect : QRegion(Option.rect));
    Style->drawPrimitive(QStyle::PE_PanelItemViewItem, &Option, Painter, Option.widget);
    Painter->setPen(Option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect placed = QStyle::alignedRect(Qt::LayoutDirectionAuto, Option.displayAlignment,
                                             layout.boundingRect().size().toSize(), textRect);
    layout.draw(Painter, QPointF(textRect.x(), placed.top()));
    if (Option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(Option);
        focus.rect = Style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &Option, Option.widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        const QPalette::ColorGroup enabled =
            Option.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
        focus.backgroundColor = Option.palette.color(enabled, selected ? QPalette::Highlight : QPalette::Window);
        Style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, Painter, Option.widget);
    }
    Painter->restore();
    return true;
}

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
