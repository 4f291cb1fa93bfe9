#include "core/preview.h"

#include "core/line_io.h"
#include "core/line_processing.h"
#include "line_diff.h"

#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

namespace trelomat {

namespace {

// Opens the file for reading with the checks the run makes before it rewrites a file.
FileHandle openAsTheRunDoes(const std::string& path, FileSystem& fs) {
    struct stat info {};
    if (fs.lstat(path.c_str(), &info) != 0)
        IoError::throwLastErrno();
    std::string target = path;
    if (S_ISLNK(info.st_mode)) {
        target = fs.realPath(path.c_str());
        if (target.empty())
            IoError::throwLastErrno();
    }
    FileHandle file(fs, fs.open(target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!file || fs.fstat(file.get(), &info) != 0)
        IoError::throwLastErrno();
    if (!S_ISREG(info.st_mode) || (info.st_mode & 0222) == 0)
        throw IoError(kFileAccessDenied);
    if (fs.access(target.c_str(), W_OK) != 0)
        IoError::throwLastErrno();
    return file;
}

} // namespace

FilePreview previewFile(const RunJob& zadanie, const RunOptions& opcje, FileSystem& fs) {
    if (opcje.format && zadanie.fpsFilmu == 0 && !opcje.fps)
        throw std::invalid_argument("No default frame rate chosen");
    const LineSettings settings = lineSettingsFor(zadanie, opcje);
    FileHandle file = openAsTheRunDoes(zadanie.sciezka, fs);
    LineReader reader(fs, file.get());
    reader.skipByteOrderMark(); // the run keeps it at the start of the file
    LineDiff diff(zadanie.sciezka);
    std::string_view line;
    std::string output;
    while (reader.next(line)) {
        if (line.empty()) {
            diff.change(line, nullptr);
            continue;
        }
        processLine(line, settings, output);
        if (output == line)
            diff.keep(line);
        else
            diff.change(line, &output);
    }
    file.close();
    return {diff.finish(), diff.changedLines()};
}

} // namespace trelomat
