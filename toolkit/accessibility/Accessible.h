// SPDX-License-Identifier: MIT
#pragma once

// What assistive tools are told of the controls beyond what Qt's own
// interfaces tell them: for QAccessible::installFactory, a factory a class of
// control, which reads what it tells from the control's own API.

class QAccessibleInterface;
class QObject;
class QString;

// A label's name, description and relations, and a button that clicks once a
// press (ControlsAccessible.cpp); the grid as a table whose
// header cells are made once (TableAccessible.cpp); a form as an application
// window, and its notice read as a notification that shows (Notice.cpp).
QAccessibleInterface* LabelAccessible(const QString& ClassName, QObject* Object);
QAccessibleInterface* ButtonAccessible(const QString& ClassName, QObject* Object);
QAccessibleInterface* GridAccessible(const QString& ClassName, QObject* Object);
QAccessibleInterface* FormAccessible(const QString& ClassName, QObject* Object);
QAccessibleInterface* NoticeAccessible(const QString& ClassName, QObject* Object);
