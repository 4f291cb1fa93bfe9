/*
 * Picks the command from the first argument and hands it the arguments that follow. Help and
 * version are answered only in that first place.
 */
#include "commands.h"
#include "trelomat/version.h"
#include "usage_text.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <span>

namespace {

int run(int argc, char** argv) {
    if (argc < 2)
        return usageError("no command given");
    // Built after the argc check, so the count argc - 2 is never negative.
    const std::span<char* const> args(argv + 2, static_cast<size_t>(argc - 2));
    const char* command = argv[1];
    if (std::strcmp(command, "--help") == 0 || std::strcmp(command, "-h") == 0) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (std::strcmp(command, "--version") == 0) {
        std::printf("trelomat-cli %s\n", trelomat::kVersion);
        return 0;
    }
    if (std::strcmp(command, "detect") == 0)
        return runDetect(args);
    if (std::strcmp(command, "probe") == 0)
        return runProbe(args);
    if (std::strcmp(command, "scan") == 0)
        return runScan(args);
    if (std::strcmp(command, "convert") == 0)
        return runConvert(args);
    if (std::strcmp(command, "restore") == 0)
        return runRestore(args);
    return usageError(std::string("unknown command '") + command + "'");
}

} // namespace

// Whatever escapes a command (memory running out outside any one file) ends the program with a
// message and status 1, never in terminate.
int main(int argc, char** argv) {
    // The exit status is what the command returns (usage errors give 2), 0 for help and version,
    // and 1 for any exception that reaches here.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // This handler comes before the std::exception one below, which would also catch
        // bad_alloc, so running out of memory gets this fixed text.
        std::fputs("trelomat-cli: Out of memory.\n", stderr);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "trelomat-cli: %s\n", error.what());
    }
    return 1;
}
