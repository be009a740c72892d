// SPDX-License-Identifier: MIT
#pragma once

// The main window as the designer laid it out, which tests and benchmarks
// hold it to: the table in design.txt, which the Python tests read as well.

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <cstdlib>
#include <string_view>

struct DesignWindow {
    std::string_view Name;
    std::string_view Class;
    QPoint FramePosition;  // of the outer frame, on the screen
    QSize FrameSize;       // title bar and borders included
    std::string_view Caption;
    std::string_view Event;
    std::string_view Handler;
};

struct DesignGrid {
    std::string_view Name;
    int Columns;
    int Rows;
    int FixedCols;
};

struct DesignControl {
    std::string_view Name;
    std::string_view Class;
    QRect Geometry;            // in the client area
    std::string_view Caption;  // empty for none
    int TabOrder;              // -1: takes no focus
    std::string_view Event;    // empty for none
    std::string_view Handler;
};

#include "DesignTable.h"

namespace Design {

inline QString Text(std::string_view Field) { return QString::fromLatin1(Field.data(), qsizetype(Field.size())); }

// The control of that name; a name the table lacks ends the run.
constexpr const DesignControl& Control(std::string_view Name)
{
    for (const DesignControl& control : Controls)
        if (control.Name == Name)
            return control;
    std::abort();
}

// Where a test clicks a control: the middle of it, in the client area.
constexpr QPoint Centre(std::string_view Name) { return Control(Name).Geometry.center(); }

}  // namespace Design
