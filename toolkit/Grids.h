// SPDX-License-Identifier: MIT
#pragma once

// The string grid: a table of texts a form description can hold.

#include "Classes.h"
#include "SysUtils.h"

#include <QTableWidget>

class TGridCell;

// A read-only grid of texts addressed column first. The first FixedRows rows
// and FixedCols columns are headings, drawn apart from the rest. Row is the
// current row, marked across the grid. Rows share the grid's height evenly;
// ColWidths lists the column widths in pixels, the last column taking what is
// left, so every cell is always in view. A cell may have a hint of its own,
// shown as a tooltip while the pointer rests on the cell.
//
// The widths in ColWidths fit the headings in the face the form was laid out
// in. Where fontconfig gives another face, the columns share the grid's width
// anew so that every heading and row label fits, if need be with narrower
// margins than the style's (ShareWidths); where no sharing can fit them all,
// and wherever a cell's own text is too wide, the text is elided.
//
// What assistive tools read, as accessibility/TableAccessible.cpp describes
// the grid: a cell's description is its hint, or a description of its own;
// the list ColumnNames names the columns and their heading cells, else the
// heading rows' texts do; the first RowHeaderCols columns' texts, joined by a
// comma, name each row; the current row is the selected one, although nothing
// can select anything in the grid, and each of its cells begins its
// description with SelectedRowDescription. Tab makes a cell of it current.
class TStringGrid : public QTableWidget {
    Q_OBJECT
    Q_PROPERTY(int FixedCols READ FixedCols WRITE setFixedCols)
    Q_PROPERTY(int FixedRows READ FixedRows WRITE setFixedRows)
    Q_PROPERTY(int RowHeaderCols READ RowHeaderCols WRITE setRowHeaderCols)
    Q_PROPERTY(QString ColWidths READ ColWidths WRITE setColWidths)
    Q_PROPERTY(QStringList ColumnNames MEMBER FColumnNames)

public:
    explicit TStringGrid(QWidget* Parent = nullptr);

    String Cells(int Col, int Row) const;
    void SetCells(int Col, int Row, const String& Text);

    String CellHints(int Col, int Row) const;
    void SetCellHints(int Col, int Row, TDeferredText Hint, TDeferredText Description = {});

    // What each cell reads to assistive tools, and telling them of each that
    // reads otherwise than Before, one event a cell.
    QStringList Readings() const;
    void TellChanges(const QStringList& Before);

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
    // The space left on either side of a cell's text, or -1 for the style's.
    int TextMargin() const { return FTextMargin; }

protected:
    void changeEvent(QEvent* Event) override;
    void resizeEvent(QResizeEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void focusInEvent(QFocusEvent* Event) override;
    void selectionChanged(const QItemSelection& Selected, const QItemSelection& Deselected) override;

private:
    TGridCell* Cell(int Col, int Row);
    void NameHeader(Qt::Orientation Orientation, int Section);
    void NameAllHeaders();
    void SelectRow();
    bool IsHeading(int Col, int Row) const { return IsFixed(Col, Row) || Col < FRowHeaderCols; }
    void WidthsStale();
    void ShareWidths();

    int FFixedCols = 1;
    int FFixedRows = 1;
    int FRowHeaderCols = 0;
    int FRow = 1;
    QList<int> FDesignWidths;  // as ColWidths gave them
    QStringList FColumnNames;
    bool FWidthsStale = false;
    int FTextMargin = -1;
};
