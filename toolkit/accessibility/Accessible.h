// SPDX-License-Identifier: MIT
#pragma once

// What assistive tools are told of the controls beyond what Qt's own
// interfaces tell them: for QAccessible::installFactory, a factory a class of
// control, which reads what it tells from the control's own API.

class QAccessibleInterface;
class QObject;
class QString;

// A label's description and relations (LabelAccessible.cpp); the grid as a
// table whose header cells are made once (TableAccessible.cpp); a form's
// notice, read as a notification that shows (Notice.cpp).
QAccessibleInterface* LabelAccessible(const QString& ClassName, QObject* Object);
QAccessibleInterface* GridAccessible(const QString& ClassName, QObject* Object);
QAccessibleInterface* NoticeAccessible(const QString& ClassName, QObject* Object);
