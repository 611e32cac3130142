#include "shell/startup/program.h"

int main(int argc, char** argv)
{
    return shell::programMain(argc, argv);
}
