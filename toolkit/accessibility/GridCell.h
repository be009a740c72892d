// SPDX-License-Identifier: MIT
#pragma once

// One cell of a string grid: a text, and a hint kept deferred.

#include "DeferredText.h"

#include <QTableWidgetItem>

// The hint is put together only when the cell's tooltip comes up or an
// assistive tool reads the cell's description: a board refresh sets every
// hint, and hardly any is ever read. A cell of the selected row begins its
// description with the grid's SelectedRowDescription (GridAccessible.h).
class TGridCell : public QTableWidgetItem {
public:
    // The item type of a grid's cells, which tells one from another item
    // without a cast.
    static constexpr int CellType = QTableWidgetItem::UserType + 1;

    TGridCell();

    // What text() gives, kept at hand: a refresh compares every cell's text
    // with the one it writes, and text() goes through the item's variants.
    const QString& Text() const { return FText; }

    // Tells a listening assistive tool that the description changed.
    void SetHint(const TDeferredText& Hint);

    QVariant data(int Role) const override;
    void setData(int Role, const QVariant& Value) override;
    TGridCell* clone() const override { return new TGridCell(*this); }

private:
    TDeferredText FHint;
    QString FText;
};
