#include "Forms.h"

// The application object lives around the program's entry routine, so that
// its windows and the toolkit are gone before the process's statics are.
int main(int argc, char* argv[])
{
    TApplication application;
    return ProgramMain(argc, argv);
}
