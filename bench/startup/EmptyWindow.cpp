// SPDX-License-Identifier: MIT
// Start-up baseline: the main window's size and set-up, and nothing in it.

#include "StockWindow.h"

int main(int, char* argv[])
{
    return RunStockWindow(argv[0], [](QWidget&) {});
}
