// quillet-print: prints text files from the command line with the engine of the dialog.
#include <string>
#include <vector>

#include "cli/cli_program.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    return quillet::runCommandLine(args);
}
