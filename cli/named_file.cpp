#include "commands.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "core/regular_file.h"

#include <cerrno>

using namespace trelomat;

bool reportUnreadable(const std::string& path) {
    // A FIFO or device is no file to read, but not an unreadable one either: detection says so.
    const RegularFile file =
        openRegularFile(FileSystem::real(), path.c_str(), NameCheck::StatFirst);
    if (file || errno == EINVAL || errno == EISDIR)
        return false;
    reportProblem(path, errorBoxText(IoError::fromErrnoValue(errno).what()));
    return true;
}

void reportUnreadable(const std::vector<UnreadableFile>& files) {
    for (const auto& file : files)
        reportProblem(file.path, errorBoxText(IoError::fromErrnoValue(file.error).what()));
}
