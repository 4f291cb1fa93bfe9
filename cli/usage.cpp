#include "commands.h"

#include <cstdio>

int usageError(const std::string& problem) {
    std::fprintf(stderr,
                 "trelomat-cli: %s\n"
                 "usage: trelomat-cli detect FILE...\n",
                 problem.c_str());
    return 2;
}
