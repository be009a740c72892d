// SPDX-License-Identifier: MIT
#pragma once

// The start-up baselines: the program's application set-up in stock Qt, with
// none of our code. A QApplication given the program's name only, the
// program's icon, and a top-level window of the main window's size, place,
// title, font and background, which Fill may furnish; then the event loop.

#include "Design.h"

#include <QApplication>
#include <QFile>
#include <QFont>
#include <QIcon>
#include <QWidget>

template <class Fill>
int RunStockWindow(char* Name, Fill fill)
{
    static int argc = 1;
    static char* argv[] = {Name, nullptr};
    QApplication application(argc, argv);
    if (QFile::exists(QStringLiteral(":/MAINICON")))
        QApplication::setWindowIcon(QIcon(QStringLiteral(":/MAINICON")));

    QWidget window;
    window.setWindowTitle(QStringLiteral("Form1"));
    window.resize(DesignClientSize);
    window.move(DesignFramePosition);
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    window.setFont(font);
    window.setBackgroundRole(QPalette::Window);
    window.setAutoFillBackground(true);
    fill(window);
    window.show();
    return QApplication::exec();
}
