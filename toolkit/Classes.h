// SPDX-License-Identifier: MIT
#pragma once

// The names the controls and forms share: the base of everything that can raise
// an event, the owner of a form, and the shape of an event handler.

#include <QObject>

#include <functional>

using TObject = QObject;
using TComponent = QObject;
using TNotifyEvent = std::function<void(TObject* Sender)>;
