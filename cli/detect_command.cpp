#include "commands.h"
#include "core/detection.h"
#include "core/error_text.h"
#include "core/errors.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace trelomat;

namespace {

// 0 when the file is there and can be read, else the errno of the failure. Only a regular file
// is opened to see whether it can be read: opening a FIFO or a device could block.
int readProblem(const char* file) {
    struct stat info {};
    if (::stat(file, &info) != 0)
        return errno;
    if (S_ISDIR(info.st_mode))
        return EISDIR;
    if (!S_ISREG(info.st_mode))
        return 0;
    const int fd = ::open(file, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        return errno;
    ::close(fd);
    return 0;
}

} // namespace

int runDetect(std::span<char* const> args) {
    if (args.empty())
        return usageError("detect needs at least one FILE");
    int status = 0;
    for (const char* file : args) {
        if (const int problem = readProblem(file); problem != 0) {
            reportProblem(file, errorBoxText(IoError::fromErrnoValue(problem).what()));
            status = 1;
            continue;
        }
        const auto format = Czynapisy(file);
        const std::string_view result = format ? detectionText(*format) : "-";
        std::printf("%.*s\t%s\n", static_cast<int>(result.size()), result.data(), file);
    }
    return status;
}
