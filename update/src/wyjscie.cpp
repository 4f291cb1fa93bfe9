/*
 * Flushes every C stream, then exits without running destructors or atexit handlers.
 */
#include "update/wyjscie.h"

#include <cstdio>
#include <cstdlib>

namespace trelomat {

void zakonczProces(int status) {
    std::fflush(nullptr);
    std::_Exit(status);
}

} // namespace trelomat
