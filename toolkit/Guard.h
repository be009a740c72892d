// SPDX-License-Identifier: MIT
#pragma once

// The guard that every event handler runs under: nothing a handler throws may
// unwind through Qt's own frames.

#include "Classes.h"
#include "SysUtils.h"

#include <functional>

// Where the guard shows a failure: the application object's exception display,
// which sets itself here while it exists. Without one, or when the display
// itself fails, the message goes to standard error.
using TExceptionDisplay = std::function<void(const Exception& E)>;
void SetExceptionDisplay(TExceptionDisplay Display);

// Runs Handler(Sender). A failure is shown and the program carries on; what is
// thrown that is no Exception is shown with an empty message.
void CallHandler(const TNotifyEvent& Handler, TObject* Sender) noexcept;

// One line on standard error, for when there is no window to show E in.
void ReportWithoutDisplay(const Exception& E);
