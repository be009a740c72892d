// SPDX-License-Identifier: MIT
#pragma once

// What assistive tools are told of the controls beyond what Qt's own
// interfaces tell them: one factory of accessible interfaces a control, for
// QAccessible::installFactory, each making the interface of the objects of
// its class and reading what it tells from the control's own API.

class QAccessibleInterface;
class QObject;
class QString;

// A label's description and relations (LabelAccessible.cpp).
QAccessibleInterface* LabelAccessible(const QString& ClassName, QObject* Object);

// The string grid as a table whose header cells are made once (TableAccessible.cpp).
QAccessibleInterface* GridAccessible(const QString& ClassName, QObject* Object);

// A form's notice, read as a notification that shows (Notice.cpp).
QAccessibleInterface* NoticeAccessible(const QString& ClassName, QObject* Object);
