/*
 * Both helpers write to stderr under a "trelomat-cli:" prefix; usageError adds the usage text and
 * returns status 2.
 */
#include "commands.h"
#include "usage_text.h"

#include <cstdio>

int usageError(const std::string& problem) {
    std::fprintf(stderr, "trelomat-cli: %s\n%s", problem.c_str(), usageText().c_str());
    return 2;
}

void reportProblem(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "trelomat-cli: %s: %s\n", path.c_str(), message.c_str());
}
