// SPDX-License-Identifier: MIT
#pragma once

// A string grid's cells as tooltips and assistive tools read them.

#include "DeferredText.h"

#include <QTableWidgetItem>

// One cell of a TStringGrid. Its hint is kept deferred and put together only
// when the cell's tooltip comes up or an assistive tool reads the cell's
// description: a board refresh sets every hint, and hardly any is ever read.
class TGridCell : public QTableWidgetItem {
public:
    TGridCell();

    void SetHint(const TDeferredText& Hint) { FHint = Hint; }

    QVariant data(int Role) const override;
    void setData(int Role, const QVariant& Value) override;
    TGridCell* clone() const override { return new TGridCell(*this); }

private:
    TDeferredText FHint;
};
