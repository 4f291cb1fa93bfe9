#include "commands.h"
#include "core/detection.h"

#include <cstdio>

int runDetect(std::span<char* const> args) {
    if (args.empty())
        return usageError("detect needs at least one FILE");
    for (const char* file : args) {
        const auto format = trelomat::Czynapisy(file);
        const std::string_view result = format ? trelomat::detectionText(*format) : "-";
        std::printf("%.*s\t%s\n", static_cast<int>(result.size()), result.data(), file);
    }
    return 0;
}
