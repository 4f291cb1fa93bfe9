#include "core/conversion_run.h"

#include "core/line_io.h"
#include "core/line_processing.h"

#include <cerrno>
#include <fcntl.h>
#include <map>
#include <optional>
#include <random>
#include <stdexcept>
#include <unistd.h>

namespace trelomat {

namespace {

// Finished files wait for one flush of their file system before they replace the originals;
// a batch ends at this many bytes or files.
constexpr size_t kBatchBytes = 256u << 20;
constexpr size_t kBatchFiles = 4096;

// A file rewritten into its temporaries, waiting to replace the original.
struct Rewritten {
    size_t job;
    dev_t device;
    std::string target;    // the file that gets the new content
    std::string temporary; // the new content
    std::string copy;      // FILE.$$$ with the old content, empty without backups
    std::string backup;    // FILE.bak
};

void removeQuietly(FileSystem& fs, const std::string& path) {
    if (!path.empty())
        fs.unlink(path.c_str());
}

void removeTemporaries(FileSystem& fs, const Rewritten& file) {
    removeQuietly(fs, file.temporary);
    removeQuietly(fs, file.copy);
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
            IoError::fromErrno();
    }
}

class Run {
public:
    Run(const OpcjeKonwersji& options, const ObserwatorKonwersji& observer, FileSystem& fs)
        : options_(options), observer_(observer), fs_(fs) {
        if (options.fps < 0 || options.fps >= static_cast<int>(DomyslneFps.size()))
            throw std::invalid_argument("default frame rate index out of range");
    }

    ~Run() {
        for (const auto& file : pending_)
            removeTemporaries(fs_, file);
    }

    void execute(const std::vector<ZadanieKonwersji>& jobs) {
        for (size_t i = 0; i < jobs.size() && !stopped_; ++i) {
            try {
                rewrite(i, jobs[i]);
            } catch (const IoError& error) {
                fail(i, error);
            }
            if (stopped_ || pendingBytes_ >= kBatchBytes || pending_.size() >= kBatchFiles)
                commit();
            if (observer_.postep)
                observer_.postep(i + 1, jobs.size());
        }
        commit();
    }

private:
    void fail(size_t job, const IoError& error) {
        if (!observer_.blad || !observer_.blad(job, error))
            stopped_ = true;
    }

    // The directory of `path` opened once per file system, for the flushes of a batch.
    void rememberFileSystem(dev_t device, const std::string& path) {
        if (fileSystems_.count(device))
            return;
        const size_t slash = path.rfind('/');
        const std::string directory = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        FileHandle handle(fs_, fs_.open(directory.c_str(), O_RDONLY | O_DIRECTORY));
        if (!handle)
            IoError::fromErrno();
        fileSystems_.emplace(device, std::move(handle));
    }

    void rewrite(size_t job, const ZadanieKonwersji& zadanie) {
        Rewritten file{job, 0, zadanie.sciezka, {}, {}, zadanie.sciezka + ".bak"};
        struct stat info {};
        if (fs_.lstat(file.target.c_str(), &info) != 0)
            IoError::fromErrno();
        if (S_ISLNK(info.st_mode)) {
            // The link stays a link: the file it points to gets the new content.
            file.target = fs_.realPath(zadanie.sciezka.c_str());
            if (file.target.empty())
                IoError::fromErrno();
        }
        // The same file twice in one batch: the second rewrite must read the first's result.
        for (const auto& waiting : pending_)
            if (waiting.target == file.target) {
                commit();
                break;
            }
        FileHandle source(fs_, fs_.open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (!source || fs_.fstat(source.get(), &info) != 0)
            IoError::fromErrno();
        if (!S_ISREG(info.st_mode))
            throw IoError(kFileAccessDenied); // a directory or device is no text file to rewrite
        // Renaming needs no right to write the file; without this test a read-only file
        // would be replaced behind its owner's back.
        if ((info.st_mode & 0222) == 0)
            throw IoError(kFileAccessDenied);
        if (fs_.access(file.target.c_str(), W_OK) != 0)
            IoError::fromErrno();
        file.device = info.st_dev;
        rememberFileSystem(info.st_dev, file.target);

        try {
            write(zadanie, source, info, file);
        } catch (...) {
            removeTemporaries(fs_, file);
            throw;
        }
        pending_.push_back(std::move(file));
    }

    void write(const ZadanieKonwersji& zadanie, FileHandle& source, const struct stat& info,
               Rewritten& file) {
        FileHandle temporary = createTemporary(fs_, file.target, file.temporary);
        if (fs_.fchmod(temporary.get(), info.st_mode & 07777) != 0)
            IoError::fromErrno();
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
            fs_.fchown(temporary.get(), info.st_uid, info.st_gid); // only root may; best effort
        FileHandle copy;
        std::optional<LineWriter> copyWriter;
        if (options_.kopia) {
            file.copy = zadanie.sciezka + ".$$$";
            copy = FileHandle(fs_, fs_.open(file.copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
            if (!copy)
                IoError::fromErrno();
            copyWriter.emplace(fs_, copy.get());
        }

        UstawieniaLinii settings;
        settings.opcje = options_.korekty;
        settings.format = options_.format;
        settings.cel = options_.typ;
        settings.zrodlo = zadanie.znacznik.size() > 1 ? zadanie.znacznik[1] : '\0';
        settings.fps = zadanie.fpsFilmu != 0 ? zadanie.fpsFilmu : DomyslneFps[options_.fps];

        LineReader reader(fs_, source.get());
        LineWriter writer(fs_, temporary.get());
        std::string_view line;
        std::string output;
        while (reader.next(line)) {
            if (copyWriter)
                copyWriter->writeLine(line);
            if (line.empty())
                continue;
            przetworzLinie(line, settings, output);
            writer.writeLine(output);
            pendingBytes_ += output.size() + 2;
        }
        writer.flush();
        temporary.close();
        if (copyWriter) {
            copyWriter->flush();
            copy.close();
        }
        source.close();
    }

    // Makes every waiting file durable, then puts each in place of its original.
    void commit() {
        if (pending_.empty())
            return;
        std::vector<Rewritten> batch;
        batch.swap(pending_);
        pendingBytes_ = 0;
        const auto flushFailed = flushFileSystems(batch);
        const bool stoppedBefore = stopped_;
        std::vector<Rewritten> placed;
        for (auto& file : batch) {
            if (stopped_ && !stoppedBefore) {
                // A failure in this batch ended the run: the files after it stay as they were.
                removeTemporaries(fs_, file);
            } else if (const auto failed = flushFailed.find(file.device);
                       failed != flushFailed.end()) {
                removeTemporaries(fs_, file);
                fail(file.job, failed->second);
            } else if (fs_.rename(file.temporary.c_str(), file.target.c_str()) != 0) {
                const IoError error = IoError::zErrno(errno);
                removeTemporaries(fs_, file);
                fail(file.job, error);
            } else {
                // The file is done; should the backup fail, FILE.$$$ keeps the old content.
                if (!file.copy.empty() && fs_.rename(file.copy.c_str(), file.backup.c_str()) != 0)
                    fail(file.job, IoError::zErrno(errno));
                placed.push_back(std::move(file));
            }
        }
        // The renames themselves must survive a crash too.
        for (const auto& [device, error] : flushFileSystems(placed))
            for (const auto& file : placed)
                if (file.device == device)
                    fail(file.job, error);
    }

    // One flush per file system that holds files of `files`; the failed ones with their error.
    std::map<dev_t, IoError> flushFileSystems(const std::vector<Rewritten>& files) {
        std::map<dev_t, IoError> failed;
        std::map<dev_t, bool> flushed;
        for (const auto& file : files) {
            if (flushed[file.device])
                continue;
            flushed[file.device] = true;
            if (fs_.syncfs(fileSystems_.at(file.device).get()) != 0)
                failed.emplace(file.device, IoError::zErrno(errno));
        }
        return failed;
    }

    const OpcjeKonwersji& options_;
    const ObserwatorKonwersji& observer_;
    FileSystem& fs_;
    std::map<dev_t, FileHandle> fileSystems_;
    std::vector<Rewritten> pending_;
    size_t pendingBytes_ = 0;
    bool stopped_ = false;
};

} // namespace

void konwertujPliki(const std::vector<ZadanieKonwersji>& zadania, const OpcjeKonwersji& opcje,
                    const ObserwatorKonwersji& obserwator, FileSystem& fs) {
    Run(opcje, obserwator, fs).execute(zadania);
}

void przebiegKonwersji(const std::vector<ZadanieKonwersji>& zadania, const OpcjeKonwersji& opcje,
                       FileSystem& fs) {
    std::optional<IoError> first;
    const ObserwatorKonwersji observer{
        .blad =
            [&first](size_t, const IoError& error) {
                if (!first)
                    first = error;
                return false;
            },
        .postep = {},
    };
    konwertujPliki(zadania, opcje, observer, fs);
    if (first)
        throw *first;
}

} // namespace trelomat
