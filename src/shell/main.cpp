// quorlin [ZELKAN|MORVID]: run in the folder that holds quorlin.ini.
#include "program.h"

int main(int argc, char *argv[])
{
    return RunProgram(argc, argv);
}
