#include "commands.h"
#include "core/error_text.h"
#include "core/errors.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace trelomat;

bool reportUnreadable(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd >= 0) {
        ::close(fd);
        return false;
    }
    reportProblem(path, errorBoxText(IoError::fromErrnoValue(errno).what()));
    return true;
}
