#include "commands.h"
#include "core/detection.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "core/regular_file.h"
#include "listing_arguments.h"

#include <cerrno>
#include <cstdio>

using namespace trelomat;

namespace {

// 0 when the file is there and can be read, else the errno of the failure. Only a regular file
// is opened to see whether it can be read: opening a FIFO or a device could block. Any other
// file that is no directory is no problem: it is simply no subtitle file.
int readProblem(const char* file) {
    if (openRegularFile(FileSystem::real(), file, NameCheck::StatFirst))
        return 0;
    return errno == EINVAL ? 0 : errno;
}

} // namespace

int runDetect(std::span<char* const> args) {
    std::string usage;
    const auto arguments = parseListing("detect", args, usage);
    if (!arguments)
        return usageError(usage);
    if (arguments->names.empty())
        return usageError("detect needs at least one FILE");
    int status = 0;
    std::string record;
    for (const std::string& name : arguments->names) {
        const char* file = name.c_str();
        if (const int problem = readProblem(file); problem != 0) {
            reportProblem(file, errorBoxText(IoError::fromErrnoValue(problem).what()));
            status = 1;
            continue;
        }
        const auto format = Czynapisy(file);
        record.assign(format ? detectionText(*format) : "-").push_back('\t');
        appendNameField(record, name, arguments->nulEnded);
        std::fwrite(record.data(), 1, record.size(), stdout);
    }
    return status;
}
