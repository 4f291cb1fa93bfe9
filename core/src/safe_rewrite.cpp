#include "safe_rewrite.h"

#include "core/line_io.h"
#include "core/line_processing.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
#include <unistd.h>

namespace trelomat {

namespace {

void removeQuietly(FileSystem& fs, const std::string& path) {
    if (!path.empty())
        fs.unlink(path.c_str());
}

// Creates a new file beside `target` under a name of its own that the scan never lists.
FileHandle createTemporary(FileSystem& fs, const std::string& target, std::string& name) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937 random{std::random_device{}()};
    std::uniform_int_distribution<size_t> pick(0, sizeof letters - 2);
    for (;;) {
        name = target + ".";
        for (int i = 0; i < 6; ++i)
            name.push_back(letters[pick(random)]);
        name += ".tmp";
        const int fd = fs.open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
        if (fd >= 0)
            return FileHandle(fs, fd);
        if (errno != EEXIST)
            IoError::throwLastErrno();
    }
}

} // namespace

void removeTemporaries(FileSystem& fs, const Rewritten& file) {
    removeQuietly(fs, file.temporary);
    removeQuietly(fs, file.copy);
}

Rewritten rewriteToTemporaries(const RunJob& zadanie, const RunOptions& options, FileSystem& fs) {
    Rewritten file{0, zadanie.sciezka, {}, {}, zadanie.sciezka + ".bak", 0};
    struct stat info {};
    if (fs.lstat(file.target.c_str(), &info) != 0)
        IoError::throwLastErrno();
    if (S_ISLNK(info.st_mode)) {
        // The link stays a link: the file it points to gets the new content.
        file.target = fs.realPath(zadanie.sciezka.c_str());
        if (file.target.empty())
            IoError::throwLastErrno();
    }
    FileHandle source(fs, fs.open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!source || fs.fstat(source.get(), &info) != 0)
        IoError::throwLastErrno();
    if (!S_ISREG(info.st_mode))
        throw IoError(kFileAccessDenied); // a directory or device is no text file to rewrite
    // Renaming needs no right to write the file; without this test a read-only file
    // would be replaced behind its owner's back.
    if ((info.st_mode & 0222) == 0)
        throw IoError(kFileAccessDenied);
    if (fs.access(file.target.c_str(), W_OK) != 0)
        IoError::throwLastErrno();
    file.device = info.st_dev;
    try {
        FileHandle temporary = createTemporary(fs, file.target, file.temporary);
        if (fs.fchmod(temporary.get(), info.st_mode & 07777) != 0)
            IoError::throwLastErrno();
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
            fs.fchown(temporary.get(), info.st_uid, info.st_gid); // only root may; best effort
        FileHandle copy;
        std::optional<LineWriter> copyWriter;
        if (options.kopia) {
            file.copy = zadanie.sciezka + ".$$$";
            copy = FileHandle(fs, fs.open(file.copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
            if (!copy)
                IoError::throwLastErrno();
            copyWriter.emplace(fs, copy.get());
        }

        LineSettings settings;
        settings.opcje = options.korekty;
        settings.cel = options.format;
        settings.zrodlo = zadanie.znacznik;
        settings.fps = zadanie.fpsFilmu != 0 ? zadanie.fpsFilmu : options.fps.value_or(0);

        LineReader reader(fs, source.get());
        LineWriter writer(fs, temporary.get());
        if (reader.skipByteOrderMark()) { // it stays at the start of the file and of its copy
            writer.append(kUtf8ByteOrderMark);
            if (copyWriter)
                copyWriter->append(kUtf8ByteOrderMark);
        }
        std::string_view line;
        std::string output;
        while (reader.next(line)) {
            if (copyWriter)
                copyWriter->writeLine(line);
            if (line.empty())
                continue;
            processLine(line, settings, output);
            writer.writeLine(output);
            file.bytes += output.size() + 2;
        }
        writer.flush();
        temporary.close();
        if (copyWriter) {
            copyWriter->flush();
            copy.close();
        }
        source.close();
    } catch (...) {
        removeTemporaries(fs, file);
        throw;
    }
    return file;
}

std::optional<IoError> placeRewritten(Rewritten& file, BackgroundCloser& closer, FileSystem& fs) {
    // Held open across the rename, the old file is freed by the closer instead of here.
    FileHandle old(fs, fs.open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (fs.rename(file.temporary.c_str(), file.target.c_str()) != 0) {
        const IoError error = IoError::fromErrnoValue(errno);
        removeTemporaries(fs, file);
        return error;
    }
    file.temporary.clear();
    if (old)
        closer.close(std::move(old));
    if (file.copy.empty())
        return std::nullopt;
    // The file is done; should the backup fail, FILE.$$$ keeps the old content.
    const bool backedUp = fs.rename(file.copy.c_str(), file.backup.c_str()) == 0;
    const int renameError = errno;
    file.copy.clear();
    if (!backedUp)
        return IoError::fromErrnoValue(renameError);
    return std::nullopt;
}

} // namespace trelomat
