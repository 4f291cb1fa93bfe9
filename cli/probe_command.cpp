#include "commands.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "filelist/entry.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using namespace trelomat;

int runProbe(std::span<char* const> args) {
    if (args.empty())
        return usageError("probe needs at least one FILE");
    int status = 0;
    for (const char* file : args) {
        struct stat info {};
        if (::stat(file, &info) != 0) {
            reportProblem(file, errorBoxText(IoError::fromErrnoValue(errno).what()));
            status = 1;
            continue;
        }
        if (!S_ISDIR(info.st_mode) && reportUnreadable(file)) {
            status = 1;
            continue;
        }
        std::vector<plik> entries;
        if (!addSubtitleFile(entries, file, 0)) {
            reportProblem(file, "not a subtitle file, skipped");
            continue;
        }
        const plik& entry = entries.front();
        std::printf("%.6Lf\t%d\t%d\t%d\t%s\n", entry.fpsFilmu, entry.film.width, entry.film.height,
                    entry.film.seconds, file);
    }
    return status;
}
