// SPDX-License-Identifier: MIT
#pragma once

// What assistive tools read of a grid beside its cells: the names of its
// columns and rows, which row is selected, and what a cell of that row says
// it is.

#include <functional>

class QString;
class QTableWidget;

// Names column Col after the texts of its first HeadingRows cells.
void NameColumn(QTableWidget& Grid, int Col, int HeadingRows);

// Names row Row after the texts of its first HeaderCols cells.
void NameRow(QTableWidget& Grid, int Row, int HeaderCols);

// Row, or no row when it is outside the grid, as the grid's selection. The
// cells of the rows that come into or go out of the selection tell assistive
// tools that their descriptions changed.
void SelectRow(QTableWidget& Grid, int Row);

// Puts the selection back on Row() whenever anything else changes it, such
// as an assistive tool's unselect: the selection is where the grid says its
// marked row is, and nothing else.
void KeepRowSelected(QTableWidget& Grid, std::function<int()> Row);

// What every cell of the selected row tells assistive tools before its own
// description: the grid's dynamic property SelectedRowDescription, which a
// form description may set; empty when it is not set.
QString SelectedRowDescription(const QTableWidget& Grid);

// Tells assistive tools that the description of the cell at Row, Col
// changed, if one is listening: a screen reader keeps the description it has
// read until it is told.
void DescriptionChanged(QTableWidget& Grid, int Row, int Col);
