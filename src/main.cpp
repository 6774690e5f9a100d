/*
 * Starts the program and returns the exit code that RunTavro02 gives back.
 */
#include "shell/Program.h"

int main(int argc, char* argv[])
{
    return RunTavro02(argc, argv);
}
