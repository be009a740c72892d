// SPDX-License-Identifier: MIT
// Start-up baseline: the main window's controls as stock Qt widgets, in the
// same places, showing texts as long as those the program shows when it
// starts. The toolkit's own cost of such a window, with none of our code.

#include "StockWindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace {

// Fills the window it is handed with a table, three buttons and ten labels, all children of that
// window and so deleted with it. RunStockWindow calls it once, after setting the window's font and
// before showing it, so the controls take that font and are there for the first frame. The texts
// are constants and no signal is connected, so a click changes none of them.
void Furnish(QWidget& window)
{
    auto* grid = new QTableWidget(10, 5, &window);
    grid->setGeometry(8, 8, 337, 265);
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->horizontalHeader()->setStretchLastSection(true);
    // Stretch shares the height among the ten rows, so no row height is set here.
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->setWordWrap(false);
    const int widths[] = {60, 60, 71, 71, 71};
    // The fifth width gives way to the stretched last section: that column takes what the first
    // four, 262 pixels together, leave over.
    for (int c = 0; c < 5; ++c)
        grid->setColumnWidth(c, widths[c]);
    const char* const names[] = {"Punch", "Low Kick", "High Kick"};
    const auto put = [grid](int row, int col, const QString& text) {
        auto* cell = new QTableWidgetItem(text);
        cell->setFlags(Qt::ItemIsEnabled);
        grid->setItem(row, col, cell);
    };
    put(0, 0, "A");
    put(0, 1, "B");
    for (int j = 0; j < 3; ++j)
        put(0, j + 2, QString("C: ") + names[j]);
    // Row i + 1 holds one pair of names, the second changing fastest: i = 5 gives names[1] and
    // names[2], Low Kick and High Kick, in row 6.
    for (int i = 0; i < 9; ++i) {
        put(i + 1, 0, names[i / 3]);
        put(i + 1, 1, names[i % 3]);
        for (int j = 0; j < 3; ++j)
            put(i + 1, j + 2, "0.330");
    }

    const struct {
        const char* Text;
        int X, Y;
    } buttons[] = {{"P", 8, 280}, {"LK", 8, 312}, {"HK", 8, 344}};
    for (const auto& b : buttons) {
        auto* button = new QPushButton(b.Text, &window);
        button->setGeometry(b.X, b.Y, 75, 25);
        button->setAutoDefault(false);
    }

    const struct {
        const char* Text;
        int X, Y;
    } labels[] = {
        {"Prediction:", 104, 352}, {"B:", 104, 328},      {"A:", 104, 304},    {"Punch", 168, 328}, {"Punch", 168, 304},
        {"Punch", 168, 352},       {"Random:", 104, 376}, {"Punch", 168, 376}, {"na", 256, 352},    {"na", 256, 376},
    };
    for (const auto& l : labels) {
        auto* label = new QLabel(l.Text, &window);
        label->setTextFormat(Qt::PlainText);
        label->move(l.X, l.Y);
        // The size hint depends on the text, its format and the font, so it is asked for last.
        label->resize(label->sizeHint().width(), 13);
    }
}

}  // namespace

int main(int, char* argv[]) { return RunStockWindow(argv[0], Furnish); }
