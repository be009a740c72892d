// SPDX-License-Identifier: MIT
#pragma once

#include "Application.h"

// Creates the main window and runs the event loop. Whatever escapes them is
// shown to the user and ends the program, and the routine returns 0 either
// way. A start that fails before there is a window to show anything in never
// gets here: the toolkit ends the process with status 1 and a line saying why
// (toolkit/platform/Startup.h).
template <class MainForm>
int RunShell(MainForm*& Form)
{
    try {
        Application->Initialize();
        Application->CreateForm(Form);
        Application->Run();
    } catch (Exception& E) {
        Application->ShowException(E);
    } catch (...) {
        // Whatever else was thrown says nothing the user could read.
        try {
            throw Exception(String());
        } catch (Exception& E) {
            Application->ShowException(E);
        }
    }
    return 0;
}
