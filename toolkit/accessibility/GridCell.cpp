// SPDX-License-Identifier: MIT
#include "GridCell.h"

#include "GridAccessible.h"

#include <QAccessible>

// Selectable only so that the current row can be the selection; the grid's
// selection mode keeps the user from selecting anything.
TGridCell::TGridCell() : QTableWidgetItem(CellType) { setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable); }

void TGridCell::SetHint(const TDeferredText& Hint)
{
    FHint = Hint;
    if (QAccessible::isActive() && tableWidget())
        DescriptionChanged(*tableWidget(), row(), column());
}

QVariant TGridCell::data(int Role) const
{
    if (Role == Qt::ToolTipRole) {
        if (FHint.IsEmpty())
            return QVariant();
        return FHint.Text();
    }
    if (Role == Qt::AccessibleDescriptionRole) {
        // The selected row's cells say so first, whatever else they say.
        const QString hint = FHint.IsEmpty() ? QString() : FHint.Text();
        const QString selected = isSelected() ? SelectedRowDescription(*tableWidget()) : QString();
        if (selected.isEmpty() || hint.isEmpty()) {
            const QString& description = selected.isEmpty() ? hint : selected;
            return description.isEmpty() ? QVariant() : QVariant(description);
        }
        return QString(selected + QLatin1String(". ") + hint);
    }
    return QTableWidgetItem::data(Role);
}

void TGridCell::setData(int Role, const QVariant& Value)
{
    if (Role == Qt::ToolTipRole) {
        FHint = Value.toString();
        return;
    }
    QTableWidgetItem::setData(Role, Value);
    // The item keeps the edit text as the display text.
    if (Role == Qt::DisplayRole || Role == Qt::EditRole)
        FText = Value.toString();
}
