// SPDX-License-Identifier: MIT
// What a screen reader's header queries cost in memory: the column headers of
// the board asked for again and again, as the AT-SPI bridge asks for one
// (GetColumnHeader: the table's cell in the first row, its column header
// cell, and that cell's path, which registers it), then the row headers
// likewise; the resident size before the first and after the last, on the
// program's window and on the stock-Qt one.
//   header_queries [QUERIES]    50000 of each unless given

#include "MainWindow.h"
#include "Memory.h"
#include "Report.h"
#include "StockWindow.h"

#include <QAccessible>
#include <QTableWidget>

#include <cstdio>
#include <cstdlib>

namespace {

// Queries headers of Grid's table Count times, as the bridge does; false if
// one is missing.
bool Query(QTableWidget& Grid, Qt::Orientation Orientation, long Count)
{
    QAccessibleTableInterface* table = QAccessible::queryAccessibleInterface(&Grid)->tableInterface();
    for (long q = 0; q < Count; ++q) {
        const int section = static_cast<int>(q % (Orientation == Qt::Horizontal ? 5 : 10));
        QAccessibleInterface* cell =
            Orientation == Qt::Horizontal ? table->cellAt(0, section) : table->cellAt(section, 0);
        if (!cell || !cell->tableCellInterface())
            return false;
        const QList<QAccessibleInterface*> headers = Orientation == Qt::Horizontal
                                                         ? cell->tableCellInterface()->columnHeaderCells()
                                                         : cell->tableCellInterface()->rowHeaderCells();
        if (headers.isEmpty() || QAccessible::uniqueId(headers.front()) == 0)
            return false;
    }
    return true;
}

// The growth of the resident size over Count queries, the first among them.
long GrowthKiB(QTableWidget& Grid, Qt::Orientation Orientation, long Count)
{
    ResidentBytes();
    const std::size_t before = ResidentBytes();
    if (!Query(Grid, Orientation, Count)) {
        std::fprintf(stderr, "header_queries: a header is missing\n");
        std::exit(EXIT_FAILURE);
    }
    return (static_cast<long>(ResidentBytes()) - static_cast<long>(before)) / 1024;
}

}  // namespace

int main(int argc, char* argv[])
{
    const long queries = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 50000;
    if (queries < 1) {
        std::fprintf(stderr, "usage: %s [QUERIES]\n", argv[0]);
        return 2;
    }
    MainWindow window;
    if (!window.Open(MainWindow::Wait::Exposed)) {
        std::fprintf(stderr, "header_queries: the window was never exposed\n");
        return EXIT_FAILURE;
    }
    StockWindow stock;
    stock.show();
    std::printf("machine: %s; Qt platform: %s\n", MachineDescription().c_str(), qgetenv("QT_QPA_PLATFORM").constData());
    std::printf("resident growth over %ld header queries, the first ones among them:\n", queries);
    const long columns = GrowthKiB(*window.Form->StringGrid1, Qt::Horizontal, queries);
    const long rows = GrowthKiB(*window.Form->StringGrid1, Qt::Vertical, queries);
    const long stockColumns = GrowthKiB(*stock.Grid, Qt::Horizontal, queries);
    std::printf("  program: column headers %ld KiB, row headers %ld KiB; stock Qt: column headers %ld KiB\n", columns,
                rows, stockColumns);
    bool met = ReportTarget("column header queries, growth", static_cast<double>(columns), 64, " KiB");
    met &= ReportTarget("row header queries, growth", static_cast<double>(rows), 64, " KiB");
    return met ? EXIT_SUCCESS : EXIT_FAILURE;
}
