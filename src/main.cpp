#include <cstdio>
#include <string>
#include <vector>

#include "CommandLine.h"

int main(int argc, char** argv) {
    CommandLineResult cl = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!cl.error.empty()) {
        std::fprintf(stderr, "orvantis: %s", cl.error.c_str());
        return 2;
    }
    if (cl.options.help) {
        std::fputs(commandLineUsage().c_str(), stdout);
        return 0;
    }
    return 0;
}
