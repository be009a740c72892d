// SPDX-License-Identifier: MIT
#pragma once

// The names the controls and forms share: the base of everything that can raise
// an event, the owner of a form, the shape of an event handler, and a text
// made only when it is read.

#include <QObject>
#include <QString>

#include <functional>

using TObject = QObject;
using TComponent = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;

// Makes a text from its source as the source is when the text is read: a
// control keeps one for a text read far less often than its source changes,
// such as a hint, which a board refresh sets on every cell and hardly anyone reads.
using TDeferredText = std::function<QString()>;
