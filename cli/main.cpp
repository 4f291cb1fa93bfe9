#include "commands.h"

#include <cstring>
#include <exception>
#include <span>

int main(int argc, char** argv) {
    if (argc < 2)
        return usageError("no command given");
    const std::span<char* const> args(argv + 2, static_cast<size_t>(argc - 2));
    if (std::strcmp(argv[1], "detect") == 0)
        return runDetect(args);
    return usageError(std::string("unknown command '") + argv[1] + "'");
}
