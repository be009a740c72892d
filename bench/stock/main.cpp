// SPDX-License-Identifier: MIT
// The stock-Qt window as a program of its own: the application given its
// name only, as the program's is, and no icon.

#include "StockWindow.h"

#include <QApplication>

int main(int, char* argv[])
{
    static int argc = 1;
    static char* args[] = {argv[0], nullptr};
    QApplication application(argc, args);
    StockWindow window;
    window.show();
    return QApplication::exec();
}
