// SPDX-License-Identifier: MIT
#pragma once

// A table view as assistive tools read it, with header cells made once.

struct QMetaObject;

// Makes the accessible interface of every table view of class Class (a
// QTableView, such as a QTableWidget) read as Qt 6.4's own table interface
// reads one: the same children in the same order (a corner, the column
// headers, then each row's header and cells), the same texts, states, places
// and selection, and, where the view lets nothing be selected, the same
// answers to a screen reader's selecting. One thing differs: a cell's header
// cells are the table's own header children, made once, where Qt makes a new
// one on every call and the AT-SPI bridge keeps each for good, so that a
// screen reader asking for a column header after every move would make the
// program grow without end. The first call decides; later ones change
// nothing. Like the label's, it is installed before the controls are made.
void InstallTableAccessible(const QMetaObject& Class);
