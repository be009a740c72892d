// SPDX-License-Identifier: MIT
#pragma once

#include "Application.h"

// Creates the main window and runs the event loop. Whatever escapes them is
// shown to the user and ends the program; the exit status is 0 either way.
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
