// SPDX-License-Identifier: MIT
// The grid's table reads as Qt's own table interface reads a stock table with
// the same cells, headers and selection, child by child; but its header cells
// are made once, so that a screen reader's header queries leave nothing behind,
// and nothing can be selected in it but its marked row.

#include "Grids.h"
#include "accessibility/Accessible.h"

#include <QAccessible>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QTableWidget>
#include <QTest>

#include <algorithm>
#include <functional>
#include <utility>

namespace {

// What a screen reader can learn of one interface, with places taken from
// Origin, as one line.
QString Describe(QAccessibleInterface* Accessible, QPoint Origin)
{
    if (!Accessible)
        return "none";
    const QAccessible::State state = Accessible->state();
    QString line =
        QString("role %1, state %2, name \"%3\", description \"%4\", valid %5, %6 children")
            .arg(Accessible->role())
            .arg(quint64(QAccessible::State(state).selected) | quint64(state.focusable) << 1 |
                 quint64(state.selectable) << 2 | quint64(state.invisible) << 3 | quint64(state.focused) << 4 |
                 quint64(state.disabled) << 5 | quint64(state.editable) << 6 | quint64(state.checkable) << 7 |
                 quint64(state.multiSelectable) << 8 | quint64(state.extSelectable) << 9)
            .arg(Accessible->text(QAccessible::Name), Accessible->text(QAccessible::Description))
            .arg(Accessible->isValid())
            .arg(Accessible->childCount());
    const QRect rect = Accessible->rect();
    line += rect.isNull() ? QString(", no place")
                          : QString(", at %1, %2, %3 x %4")
                                .arg(rect.x() - Origin.x())
                                .arg(rect.y() - Origin.y())
                                .arg(rect.width())
                                .arg(rect.height());
    if (QAccessibleTableCellInterface* cell = Accessible->tableCellInterface()) {
        line += QString(", cell %1, %2 of %3 x %4, selected %5")
                    .arg(cell->rowIndex())
                    .arg(cell->columnIndex())
                    .arg(cell->rowExtent())
                    .arg(cell->columnExtent())
                    .arg(cell->isSelected());
        for (QAccessibleInterface* header : cell->columnHeaderCells() + cell->rowHeaderCells()) {
            // Qt 6.4 hands its header cells to the caller, which the bridge
            // registers; so does this reading, and the cache then owns them.
            QAccessible::uniqueId(header);
            line += ", header (" + Describe(header, Origin) + ")";
        }
    }
    if (QAccessibleActionInterface* actions = Accessible->actionInterface())
        line += ", actions " + actions->actionNames().join(' ');
    return line;
}

// The whole table, its children and what its table interface answers.
QStringList Read(QTableWidget& Grid)
{
    const QPoint origin = Grid.mapToGlobal(QPoint(0, 0));
    QAccessibleInterface* table = QAccessible::queryAccessibleInterface(&Grid);
    QStringList lines{Describe(table, origin)};
    for (int i = 0; i < table->childCount(); ++i) {
        QAccessibleInterface* child = table->child(i);
        lines << QString("%1: %2, index %3").arg(i).arg(Describe(child, origin)).arg(table->indexOfChild(child));
    }
    QAccessibleTableInterface* cells = table->tableInterface();
    lines << QString("%1 x %2, %3 cells %4 rows %5 columns selected")
                 .arg(cells->rowCount())
                 .arg(cells->columnCount())
                 .arg(cells->selectedCellCount())
                 .arg(cells->selectedRowCount())
                 .arg(cells->selectedColumnCount());
    for (int r = 0; r < cells->rowCount(); ++r)
        lines << QString("row %1 \"%2\" selected %3").arg(r).arg(cells->rowDescription(r)).arg(cells->isRowSelected(r));
    for (int c = 0; c < cells->columnCount(); ++c)
        lines << QString("column %1 \"%2\" selected %3")
                     .arg(c)
                     .arg(cells->columnDescription(c))
                     .arg(cells->isColumnSelected(c));
    for (int r = 0; r < cells->rowCount(); ++r)
        for (int c = 0; c < cells->columnCount(); ++c)
            lines << QString("cell at %1, %2 is child %3").arg(r).arg(c).arg(table->indexOfChild(cells->cellAt(r, c)));
    for (QAccessibleInterface* cell : cells->selectedCells())
        lines << "selected: " + Describe(cell, origin);
    for (const QPoint point : {QPoint(30, 10), QPoint(100, 120), QPoint(300, 250), QPoint(-5, -5)}) {
        QAccessibleInterface* found = table->childAt(origin.x() + point.x(), origin.y() + point.y());
        lines << QString("at %1, %2: child %3")
                     .arg(point.x())
                     .arg(point.y())
                     .arg(found ? table->indexOfChild(found) : -2);
    }
    return lines;
}

// The selected cells, row and column, each once and in order: a selection
// made of overlapping ranges lists a cell once a range.
QList<std::pair<int, int>> Selected(const QTableWidget& Grid)
{
    QList<std::pair<int, int>> cells;
    for (const QModelIndex& index : Grid.selectionModel()->selectedIndexes())
        cells << std::pair{index.row(), index.column()};
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    return cells;
}

QList<std::pair<int, int>> Row(int Row, int Columns)
{
    QList<std::pair<int, int>> cells;
    for (int c = 0; c < Columns; ++c)
        cells << std::pair{Row, c};
    return cells;
}

}  // namespace

class TableAccessibleTest : public QObject {
    Q_OBJECT

    QWidget Window;
    TStringGrid* Ours = nullptr;
    QTableWidget* Stock = nullptr;

    // The stock table made a copy of ours in its own model: texts,
    // descriptions, flags, header names, sizes, the selection and the
    // current cell.
    void Copy()
    {
        Stock->setRowCount(Ours->rowCount());
        Stock->setColumnCount(Ours->columnCount());
        for (int r = 0; r < Ours->rowCount(); ++r) {
            for (int c = 0; c < Ours->columnCount(); ++c) {
                const QTableWidgetItem* from = Ours->item(r, c);
                auto* to = from ? new QTableWidgetItem(from->text()) : nullptr;
                if (to) {
                    to->setFlags(from->flags());
                    to->setData(Qt::AccessibleDescriptionRole, from->data(Qt::AccessibleDescriptionRole));
                }
                Stock->setItem(r, c, to);
            }
            if (const QTableWidgetItem* header = Ours->verticalHeaderItem(r))
                Stock->setVerticalHeaderItem(r, new QTableWidgetItem(header->text()));
            else
                delete Stock->takeVerticalHeaderItem(r);
            Stock->setRowHeight(r, Ours->rowHeight(r));
        }
        for (int c = 0; c < Ours->columnCount(); ++c) {
            if (const QTableWidgetItem* header = Ours->horizontalHeaderItem(c))
                Stock->setHorizontalHeaderItem(c, new QTableWidgetItem(header->text()));
            else
                delete Stock->takeHorizontalHeaderItem(c);
            Stock->setColumnWidth(c, Ours->columnWidth(c));
        }
        const QAbstractItemModel* stock = Stock->model();
        QItemSelection selection;
        for (const QItemSelectionRange& range : Ours->selectionModel()->selection())
            selection.select(stock->index(range.top(), range.left()), stock->index(range.bottom(), range.right()));
        Stock->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
        const QModelIndex current = Ours->selectionModel()->currentIndex();
        Stock->selectionModel()->setCurrentIndex(
            current.isValid() ? stock->index(current.row(), current.column()) : QModelIndex(),
            QItemSelectionModel::NoUpdate);
        QCOMPARE(Selected(*Stock), Selected(*Ours));
    }

private slots:
    void initTestCase()
    {
        QAccessible::installFactory(&GridAccessible);
        Window.resize(720, 300);
        Ours = new TStringGrid(&Window);
        Stock = new QTableWidget(&Window);
        Stock->move(360, 0);
        for (QTableWidget* grid : {static_cast<QTableWidget*>(Ours), Stock}) {
            grid->resize(337, 265);
            grid->horizontalHeader()->hide();
            grid->verticalHeader()->hide();
            grid->setSelectionMode(QAbstractItemView::NoSelection);
            grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
            grid->setAccessibleDescription("a board");
        }
        Ours->setRowCount(10);
        Ours->setFixedCols(0);
        Ours->setRowHeaderCols(2);
        const char* const names[] = {"Punch", "Low Kick", "High Kick"};
        Ours->SetCells(0, 0, "A");
        Ours->SetCells(1, 0, "B");
        for (int j = 0; j < 3; ++j)
            Ours->SetCells(j + 2, 0, QString("C: ") + names[j]);
        for (int i = 0; i < 9; ++i) {
            Ours->SetCells(0, i + 1, names[i / 3]);
            Ours->SetCells(1, i + 1, names[i % 3]);
            for (int j = 0; j < 3; ++j) {
                Ours->SetCells(j + 2, i + 1, QString("0.%1").arg(300 + 7 * i + j));
                Ours->SetCellHints(j + 2, i + 1, [i, j] { return QString("hint %1 %2").arg(i).arg(j); });
            }
        }
        Ours->SetRow(4);
        Window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&Window));
    }

    // Child by child as Qt reads the stock copy, but for one thing: Qt's
    // cells offer a toggle action that selects and unselects them, and the
    // grid's offer none, as nothing can be selected in it.
    void readsAsQtReadsAStockTable()
    {
        Copy();
        Ours->clearFocus();
        QVERIFY(!QAccessible::queryAccessibleInterface(Stock)
                     ->tableInterface()
                     ->cellAt(1, 1)
                     ->text(QAccessible::Name)
                     .isEmpty());
        const QStringList ours = Read(*Ours);
        QStringList stock = Read(*Stock);
        QCOMPARE(ours.size(), stock.size());
        const QString toggle = ", actions " + QAccessibleActionInterface::toggleAction();
        int toggles = 0;
        for (QString& line : stock)
            if (line.contains("role " + QString::number(QAccessible::Cell) + ",") && line.contains(toggle)) {
                line.remove(toggle);
                ++toggles;
            }
        QCOMPARE(toggles, 50 + 5);  // every cell once, and the marked row's again among the selected
        for (qsizetype i = 0; i < ours.size(); ++i)
            QCOMPARE(ours[i], stock[i]);
    }

    // A screen reader's attempts to select and unselect. In a view that lets
    // nothing be selected, Qt's table selects nothing and its cells' toggle
    // changes nothing; but its unselectRow empties the row, and its
    // unselectColumn takes a cell out of it. The grid puts its marked row
    // back after any change, so its table cannot do that: it answers that
    // nothing was selected or unselected, offers no toggle, and keeps all
    // five cells of the marked row.
    void selectsNothingAndKeepsTheMarkedRow()
    {
        struct Step {
            const char* What;
            std::function<bool(QAccessibleTableInterface*)> Act;
            bool QtAnswer;
            QList<std::pair<int, int>> QtSelection;
        };
        QList<std::pair<int, int>> rowWithout0 = Row(4, 5);
        rowWithout0.removeAll({4, 0});
        // A toggle's answer is whether the cell offers one.
        const auto toggle = [](int Row, int Col) {
            return [Row, Col](QAccessibleTableInterface* Table) {
                QAccessibleActionInterface* action = Table->cellAt(Row, Col)->actionInterface();
                if (action)
                    action->doAction(QAccessibleActionInterface::toggleAction());
                return action != nullptr;
            };
        };
        const Step steps[] = {
            {"a toggle of a cell outside the marked row", toggle(2, 3), true, Row(4, 5)},
            {"a toggle of a cell in it", toggle(4, 1), true, Row(4, 5)},
            {"selectRow", [](QAccessibleTableInterface* t) { return t->selectRow(6); }, false, Row(4, 5)},
            {"selectColumn", [](QAccessibleTableInterface* t) { return t->selectColumn(2); }, false, Row(4, 5)},
            {"unselectRow", [](QAccessibleTableInterface* t) { return t->unselectRow(4); }, true, {}},
            {"unselectColumn", [](QAccessibleTableInterface* t) { return t->unselectColumn(0); }, true, rowWithout0},
        };
        for (const Step& step : steps) {
            Copy();
            const auto table = [](QTableWidget* Grid) {
                return QAccessible::queryAccessibleInterface(Grid)->tableInterface();
            };
            QVERIFY2(step.Act(table(Stock)) == step.QtAnswer, step.What);
            QVERIFY2(Selected(*Stock) == step.QtSelection, step.What);
            QVERIFY2(!step.Act(table(Ours)), step.What);
            QVERIFY2(Selected(*Ours) == Row(4, 5), step.What);
            QVERIFY2(table(Ours)->selectedRows() == QList<int>{4}, step.What);
        }
    }

    // The header cells a cell names are the table's own children, the same
    // interface each time, and the table keeps the same children while the
    // texts change.
    void headerCellsAreMadeOnce()
    {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Ours);
        QAccessibleTableCellInterface* cell = table->tableInterface()->cellAt(3, 2)->tableCellInterface();
        QAccessibleInterface* column = cell->columnHeaderCells().value(0);
        QAccessibleInterface* row = cell->rowHeaderCells().value(0);
        QCOMPARE(column, table->child(3));
        QCOMPARE(row, table->child(4 * 6));
        QCOMPARE(column->text(QAccessible::Name), QString("C: Punch"));
        QCOMPARE(row->text(QAccessible::Name), QString("Punch, High Kick"));
        const QAccessible::Id id = QAccessible::uniqueId(column);
        Ours->SetCells(2, 0, "C: P");
        for (int i = 0; i < 100; ++i) {
            QCOMPARE(cell->columnHeaderCells().value(0), column);
            QCOMPARE(cell->rowHeaderCells().value(0), row);
        }
        QCOMPARE(QAccessible::uniqueId(column), id);
        QCOMPARE(column->text(QAccessible::Name), QString("C: P"));
        Ours->SetCells(2, 0, "C: Punch");
    }

    // A change of shape takes the children away; those made anew read the
    // new shape.
    void aNewShapeMakesNewChildren()
    {
        QAccessibleInterface* table = QAccessible::queryAccessibleInterface(Ours);
        QCOMPARE(table->tableInterface()->cellAt(9, 4)->text(QAccessible::Name), QString("0.358"));
        Ours->setRowCount(11);
        Ours->SetCells(4, 10, "0.999");
        QCOMPARE(table->childCount(), 12 * 6);
        QCOMPARE(table->tableInterface()->cellAt(10, 4)->text(QAccessible::Name), QString("0.999"));
        Ours->setRowCount(10);
        QCOMPARE(table->tableInterface()->cellAt(10, 4), nullptr);
        QCOMPARE(table->tableInterface()->cellAt(9, 4)->text(QAccessible::Name), QString("0.358"));
    }
};

QTEST_MAIN(TableAccessibleTest)

#include "table_accessible_test.moc"
