/*
 * Prints, for each named file, the rate, movie width, height and seconds that addSubtitleFile
 * records for it, tab-separated before the name field.
 */
#include "commands.h"
#include "core/error_text.h"
#include "core/errors.h"
#include "filelist/entry.h"
#include "listing_arguments.h"

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

using namespace trelomat;

int runProbe(std::span<char* const> args) {
    std::string problem;
    const auto arguments = parseListing("probe", args, problem);
    if (!arguments)
        return usageError(problem);
    if (arguments->names.empty())
        return usageError("probe needs at least one FILE");
    int status = 0;
    std::string record;
    char data[128];
    for (const std::string& name : arguments->names) {
        const char* file = name.c_str();
        struct stat info {};
        if (::stat(file, &info) != 0) {
            reportProblem(file, errorBoxText(IoError::fromErrnoValue(errno).what()));
            status = 1;
            continue;
        }
        // Directories skip the read check and go straight to addSubtitleFile. A file that cannot
        // be opened is reported and fails the run.
        if (!S_ISDIR(info.st_mode) && reportUnreadable(file)) {
            status = 1;
            continue;
        }
        std::vector<plik> entries;
        if (!addSubtitleFile(entries, file, 0)) {
            // Not a failure: the status stays 0 for such a file.
            reportProblem(file, "not a subtitle file, skipped");
            continue;
        }
        const plik& entry = entries.front();
        // The rate is printed with six decimals, as scan prints it.
        std::snprintf(data, sizeof data, "%.6Lf\t%d\t%d\t%d\t", entry.fpsFilmu, entry.film.width,
                      entry.film.height, entry.film.seconds);
        record.assign(data);
        appendNameField(record, name, arguments->nulEnded);
        std::fwrite(record.data(), 1, record.size(), stdout);
    }
    return status;
}
