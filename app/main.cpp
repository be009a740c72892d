#include "Main.h"
#include "Shell.h"

int ProgramMain(int argc, char* argv[])
{
    (void)argc;
    (void)argv;
    return RunShell(Form1);
}
