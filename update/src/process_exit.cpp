/*
 * Flushes every C stream, then exits without running destructors or atexit handlers.
 */
#include "update/process_exit.h"

#include <cstdio>
#include <cstdlib>

namespace trelomat {

void endProcess(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace trelomat
