// SPDX-License-Identifier: MIT
#include "Guard.h"

#include "ProgramIdentity.h"

#include <cstdio>
#include <utility>

namespace {

// Runs a handler inside a noexcept boundary, where whatever it throws becomes an Exception for the
// display callback held here, or for standard error while that callback is empty.
TExceptionDisplay CurrentDisplay;

void Show(const Exception& E) noexcept
{
    try {
        if (CurrentDisplay)
            CurrentDisplay(E);
        else
            ReportWithoutDisplay(E);
    } catch (...) {
        // Nothing may unwind into the toolkit; the message is all that is left.
        ReportWithoutDisplay(E);
    }
}

}  // namespace

// One display serves the whole process, so the last call wins; an empty function brings back
// standard error.
void SetExceptionDisplay(TExceptionDisplay Display) { CurrentDisplay = std::move(Display); }

void ReportWithoutDisplay(const Exception& E) { std::fprintf(stderr, "%s: %s\n", ProgramName, E.what()); }

void CallHandler(const TNotifyEvent& Handler, TObject* Sender) noexcept
{
    try {
        Handler(Sender);
    } catch (const Exception& E) {
        Show(E);
    } catch (...) {
        Show(Exception(String()));
    }
}
