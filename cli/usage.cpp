#include "commands.h"

#include <cstdio>

int usageError(const std::string& problem) {
    std::fprintf(
        stderr,
        "trelomat-cli: %s\n"
        "usage: trelomat-cli detect FILE...\n"
        "       trelomat-cli probe FILE...\n"
        "       trelomat-cli scan [-r] DIR\n"
        "       trelomat-cli convert [OPTIONS] PATH...\n"
        "options of convert:\n"
        "  --to mdvd|mpl2      convert the timing to this format (default: no conversion)\n"
        "  --fps RATE          rate of files with no movie data: 12, 14.998, 23.976, 24, 25,\n"
        "                      29.97 or 30 (default 23.976)\n"
        "  --keep-colours      keep colour tags\n"
        "  --keep-styles       keep style tags\n"
        "  --keep-italic-tags  do not turn {y:i} into \"/\"\n"
        "  --drop-slashes      remove \"/\" italic markers\n"
        "  --keep-punctuation  no punctuation fixes\n"
        "  --backup            keep FILE.bak\n"
        "  -r, --recursive     with DIR: its subdirectories too\n",
        problem.c_str());
    return 2;
}

void reportProblem(const std::string& path, const std::string& message) {
    std::fprintf(stderr, "trelomat-cli: %s: %s\n", path.c_str(), message.c_str());
}
