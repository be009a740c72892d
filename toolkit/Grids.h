// SPDX-License-Identifier: MIT
#pragma once

// The string grid: a table of texts a form description can hold.

#include "Classes.h"
#include "SysUtils.h"
#include "accessibility/DeferredText.h"

#include <QTableWidget>

class TGridCell;

// A read-only grid of texts addressed column first. The first FixedRows rows
// and FixedCols columns are headings, drawn apart from the rest. Row is the
// current row, marked across the grid. Rows share the grid's height evenly;
// ColWidths lists the column widths in pixels, the last column taking what is
// left, so every cell is always in view. A cell may have a hint of its own,
// shown as a tooltip while the pointer rests on the cell.
//
// What assistive tools read (accessibility/): a cell's hint is also its
// description; the heading rows' texts name the columns, and the texts of the
// first RowHeaderCols columns, joined by a space, name each row; the current
// row is the selected one, although neither mouse nor keyboard nor an
// assistive tool can select anything in the grid, and each of its cells
// begins its description with the dynamic property SelectedRowDescription.
class TStringGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int RowHeaderCols READ RowHeaderCols WRITE setRowHeaderCols)
    Q_PROPERTY(QString ColWidths READ ColWidths WRITE setColWidths)

public:
    explicit TStringGrid(QWidget* Parent = nullptr);

    String Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const String& Text);

    String CellHints(int Col, int Row) const;
    void SetCellHints(int Col, int Row, const TDeferredText& Hint);

    int Row() const { return FRow; }
    void SetRow(int Row);

    int FixedCols() const { return FFixedCols; }
    void setFixedCols(int Count);
    int FixedRows() const { return FFixedRows; }
    void setFixedRows(int Count);
    int RowHeaderCols() const { return FRowHeaderCols; }
    void setRowHeaderCols(int Count);

    String ColWidths() const;
    void setColWidths(const String& Widths);

    bool IsFixed(int Col, int Row) const { return Col < FFixedCols || Row < FFixedRows; }

private:
    TGridCell* Cell(int Col, int Row);
    void NameAllHeaders();

    int FFixedCols = 1;
    int FFixedRows = 1;
    int FRowHeaderCols = 0;
    int FRow = 1;
};
