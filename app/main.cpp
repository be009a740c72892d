// SPDX-License-Identifier: MIT
#include "Main.h"
#include "Shell.h"

// The program takes no options: its arguments are never read.
int main(int, char*[])
{
    // The application object lives around the entry routine, so that its
    // windows and the toolkit are gone before the process's statics are.
    TApplication application;
    return RunShell(Form1);
}
