// SPDX-License-Identifier: MIT
#include "GridCell.h"

// Selectable only so that the current row can be the selection; the grid's
// selection mode keeps the user from selecting anything.
TGridCell::TGridCell() { setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); }

QVariant TGridCell::data(int Role) const
{
    if (Role == Qt::ToolTipRole || Role == Qt::AccessibleDescriptionRole) {
        if (FHint.IsEmpty())
            return QVariant();
        return FHint.Text();
    }
    return QTableWidgetItem::data(Role);
}

void TGridCell::setData(int Role, const QVariant& Value)
{
    if (Role == Qt::ToolTipRole)
        FHint = Value.toString();
    else
        QTableWidgetItem::setData(Role, Value);
}
