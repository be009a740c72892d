// SPDX-License-Identifier: MIT
#pragma once

// What assistive tools read of a grid beside its cells: the names of its
// columns and rows, and which row is selected.

class QTableWidget;

// Names column Col after the texts of its first HeadingRows cells.
void NameColumn(QTableWidget& Grid, int Col, int HeadingRows);

// Names row Row after the texts of its first HeaderCols cells.
void NameRow(QTableWidget& Grid, int Row, int HeaderCols);

// Row, or no row when it is outside the grid, as the grid's selection.
void SelectRow(QTableWidget& Grid, int Row);
