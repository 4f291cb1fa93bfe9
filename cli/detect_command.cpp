#include "commands.h"
#include "core/detection.h"

#include <cstdio>

int runDetect(std::span<char* const> args) {
    if (args.empty())
        return usageError("detect needs at least one FILE");
    for (const char* file : args) {
        const std::string result = trelomat::Czynapisy(file);
        std::printf("%s\t%s\n", result.empty() ? "-" : result.c_str(), file);
    }
    return 0;
}
