#include "core/conversion_run.h"

#include "background_closer.h"
#include "core/line_io.h"
#include "core/line_processing.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <stdexcept>
#include <thread>
#include <unistd.h>

namespace trelomat {

namespace {

// Workers run ahead of the files put in place by at most this many bytes or files, which
// bounds the disk space that temporaries take.
constexpr size_t kAheadBytes = 256u << 20;
constexpr size_t kAheadFiles = 4096;

// The rate chosen for files whose movie is unknown; nothing when no valid item is chosen.
std::optional<Fps> defaultRate(const OpcjeKonwersji& options) {
    if (options.fps < 0 || options.fps >= static_cast<int>(DomyslneFps.size()))
        return std::nullopt;
    return DomyslneFps[static_cast<size_t>(options.fps)];
}

// A file rewritten into its temporaries, waiting to replace the original.
struct Rewritten {
    dev_t device = 0;
    std::string target;    // the file that gets the new content
    std::string temporary; // the new content
    std::string copy;      // FILE.$$$ with the old content, empty without backups
    std::string backup;    // FILE.bak
    size_t bytes = 0;      // the size of the new content
};

// What a worker hands over for one job: the rewritten file or why it failed.
struct Prepared {
    bool ready = false;
    std::optional<Rewritten> file;
    std::exception_ptr error;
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

// Rewrites one job's file into temporaries; safe to run for several jobs at once.
Rewritten rewrite(const ZadanieKonwersji& zadanie, const OpcjeKonwersji& options, FileSystem& fs) {
    Rewritten file{0, zadanie.sciezka, {}, {}, zadanie.sciezka + ".bak", 0};
    struct stat info {};
    if (fs.lstat(file.target.c_str(), &info) != 0)
        IoError::fromErrno();
    if (S_ISLNK(info.st_mode)) {
        // The link stays a link: the file it points to gets the new content.
        file.target = fs.realPath(zadanie.sciezka.c_str());
        if (file.target.empty())
            IoError::fromErrno();
    }
    FileHandle source(fs, fs.open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!source || fs.fstat(source.get(), &info) != 0)
        IoError::fromErrno();
    if (!S_ISREG(info.st_mode))
        throw IoError(kFileAccessDenied); // a directory or device is no text file to rewrite
    // Renaming needs no right to write the file; without this test a read-only file
    // would be replaced behind its owner's back.
    if ((info.st_mode & 0222) == 0)
        throw IoError(kFileAccessDenied);
    if (fs.access(file.target.c_str(), W_OK) != 0)
        IoError::fromErrno();
    file.device = info.st_dev;
    try {
        FileHandle temporary = createTemporary(fs, file.target, file.temporary);
        if (fs.fchmod(temporary.get(), info.st_mode & 07777) != 0)
            IoError::fromErrno();
        if (info.st_uid != ::geteuid() || info.st_gid != ::getegid())
            fs.fchown(temporary.get(), info.st_uid, info.st_gid); // only root may; best effort
        FileHandle copy;
        std::optional<LineWriter> copyWriter;
        if (options.kopia) {
            file.copy = zadanie.sciezka + ".$$$";
            copy = FileHandle(fs, fs.open(file.copy.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666));
            if (!copy)
                IoError::fromErrno();
            copyWriter.emplace(fs, copy.get());
        }

        UstawieniaLinii settings;
        settings.opcje = options.korekty;
        settings.format = options.format;
        settings.cel = options.typ;
        settings.zrodlo = zadanie.znacznik.size() > 1 ? zadanie.znacznik[1] : '\0';
        settings.fps = zadanie.fpsFilmu != 0 ? zadanie.fpsFilmu : defaultRate(options).value_or(0);

        LineReader reader(fs, source.get());
        LineWriter writer(fs, temporary.get());
        std::string_view line;
        std::string output;
        while (reader.next(line)) {
            if (copyWriter)
                copyWriter->writeLine(line);
            if (line.empty())
                continue;
            przetworzLinie(line, settings, output);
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

// Two workers rewrite files into temporaries while the calling thread puts finished ones in
// place, in job order, a group at a time: one flush of the file system makes a group durable
// before its renames and one more makes the renames durable. The old files are freed on
// background threads.
class Run {
public:
    Run(const std::vector<ZadanieKonwersji>& jobs, const OpcjeKonwersji& options,
        const ObserwatorKonwersji& observer, FileSystem& fs)
        : jobs_(jobs), options_(options), observer_(observer), fs_(fs), prepared_(jobs.size()) {
        // Converting at a rate of 0 would put every subtitle at time 0: refuse before any file
        // is touched when a file needs the default rate and none is chosen.
        const bool needsDefault =
            options.format && std::any_of(jobs.begin(), jobs.end(),
                                          [](const auto& job) { return job.fpsFilmu == 0; });
        if (needsDefault && !defaultRate(options))
            throw std::invalid_argument("No default frame rate chosen");
        findRepeats();
    }

    ~Run() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        for (auto& worker : workers_)
            worker.join();
        // Whatever was rewritten but never put in place goes.
        for (size_t job = handled_; job < prepared_.size(); ++job)
            if (prepared_[job].file)
                removeTemporaries(fs_, *prepared_[job].file);
    }

    void execute() {
        const size_t workers = std::min<size_t>(2, jobs_.size());
        for (size_t i = 0; i < workers; ++i)
            workers_.emplace_back(&Run::work, this);
        while (handled_ < jobs_.size() && !stopped_)
            handleGroup(waitForPrepared());
    }

private:
    // The same file twice must be rewritten one after the other: the second rewrite reads the
    // first one's result, and both would use the same FILE.$$$.
    void findRepeats() {
        waitFor_.assign(jobs_.size(), 0);
        std::map<std::string, size_t> byPath;
        std::map<std::pair<dev_t, ino_t>, size_t> byFile;
        const auto seen = [this](auto& earlier, const auto& key, size_t job) {
            const auto [entry, first] = earlier.try_emplace(key, job);
            if (!first) {
                waitFor_[job] = std::max(waitFor_[job], entry->second + 1);
                entry->second = job;
            }
        };
        for (size_t job = 0; job < jobs_.size(); ++job) {
            seen(byPath, jobs_[job].sciezka, job);
            struct stat info {};
            if (fs_.stat(jobs_[job].sciezka.c_str(), &info) == 0)
                seen(byFile, std::make_pair(info.st_dev, info.st_ino), job);
        }
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [this] {
                return stopping_ || taken_ == jobs_.size() ||
                       (taken_ - handled_ < kAheadFiles && aheadBytes_ < kAheadBytes);
            });
            if (stopping_ || taken_ == jobs_.size())
                return;
            const size_t job = taken_++;
            changed_.wait(lock, [this, job] { return stopping_ || handled_ >= waitFor_[job]; });
            if (stopping_)
                return;
            lock.unlock();
            Prepared result;
            try {
                result.file = rewrite(jobs_[job], options_, fs_);
            } catch (...) {
                result.error = std::current_exception();
            }
            result.ready = true;
            lock.lock();
            if (result.file)
                aheadBytes_ += result.file->bytes;
            prepared_[job] = std::move(result);
            changed_.notify_all();
        }
    }

    // The end of the run of prepared jobs that starts at the next job to handle.
    size_t waitForPrepared() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return prepared_[handled_].ready; });
        size_t end = handled_;
        while (end < prepared_.size() && prepared_[end].ready)
            ++end;
        return end;
    }

    // Puts the prepared jobs up to `end` in place, and reports the failed ones, in job order.
    void handleGroup(size_t end) {
        while (handled_ < end && !stopped_) {
            size_t failed = handled_;
            while (failed < end && prepared_[failed].file)
                ++failed;
            commit(handled_, failed);
            if (failed < end && !stopped_) {
                try {
                    std::rethrow_exception(prepared_[failed].error);
                } catch (const IoError& error) {
                    fail(failed, error);
                }
                finish(failed + 1);
            }
        }
    }

    // Marks the jobs before `end` as handled, for the workers and the caller.
    void finish(size_t end) {
        size_t bytes = 0;
        for (size_t job = handled_; job < end; ++job)
            if (prepared_[job].file)
                bytes += prepared_[job].file->bytes;
        const size_t from = handled_;
        {
            std::lock_guard lock(mutex_);
            handled_ = end;
            aheadBytes_ -= bytes;
        }
        changed_.notify_all();
        if (observer_.postep)
            for (size_t job = from; job < end; ++job)
                observer_.postep(job + 1, jobs_.size());
    }

    void fail(size_t job, const IoError& error) {
        if (!observer_.blad || !observer_.blad(job, error))
            stopped_ = true;
    }

    // The directory of `path` opened once per file system, for the flushes of a group.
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

    // Makes the rewritten files of jobs [from, to) durable, then puts each in place of its
    // original.
    void commit(size_t from, size_t to) {
        std::vector<size_t> batch;
        for (size_t job = from; job < to; ++job) {
            const Rewritten& file = *prepared_[job].file;
            try {
                rememberFileSystem(file.device, file.target);
                batch.push_back(job);
            } catch (const IoError& error) {
                commitBatch(batch);
                batch.clear();
                if (stopped_)
                    return;
                removeTemporaries(fs_, file);
                fail(job, error);
                finish(job + 1);
                if (stopped_)
                    return;
            }
        }
        commitBatch(batch);
    }

    void commitBatch(const std::vector<size_t>& batch) {
        if (batch.empty())
            return;
        const auto flushFailed = flushFileSystems(batch);
        std::vector<size_t> placed;
        size_t end = batch.front();
        // A failure here that ends the run leaves the files after it as they were.
        for (size_t i = 0; i < batch.size() && !stopped_; ++i) {
            const size_t job = batch[i];
            Rewritten& file = *prepared_[job].file;
            end = job + 1;
            if (const auto failed = flushFailed.find(file.device); failed != flushFailed.end()) {
                removeTemporaries(fs_, file);
                fail(job, failed->second);
            } else if (const auto error = place(file)) {
                fail(job, *error);
                if (file.temporary.empty())
                    placed.push_back(job); // only the backup failed
            } else {
                placed.push_back(job);
            }
        }
        // The renames themselves must survive a crash too.
        for (const auto& [device, error] : flushFileSystems(placed))
            for (const size_t job : placed)
                if (prepared_[job].file->device == device)
                    fail(job, error);
        finish(end);
    }

    // Renames the new content over the file and the old content to the backup.
    std::optional<IoError> place(Rewritten& file) {
        // Held open across the rename, the old file is freed by the closer instead of here.
        FileHandle old(fs_, fs_.open(file.target.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
        if (fs_.rename(file.temporary.c_str(), file.target.c_str()) != 0) {
            const IoError error = IoError::zErrno(errno);
            removeTemporaries(fs_, file);
            return error;
        }
        file.temporary.clear();
        if (old)
            closer_.close(std::move(old));
        if (file.copy.empty())
            return std::nullopt;
        // The file is done; should the backup fail, FILE.$$$ keeps the old content.
        const bool backedUp = fs_.rename(file.copy.c_str(), file.backup.c_str()) == 0;
        const int renameError = errno;
        file.copy.clear();
        if (!backedUp)
            return IoError::zErrno(renameError);
        return std::nullopt;
    }

    // One flush per file system that holds files of `batch`; the failed ones with their error.
    std::map<dev_t, IoError> flushFileSystems(const std::vector<size_t>& batch) {
        std::map<dev_t, IoError> failed;
        std::map<dev_t, bool> flushed;
        for (const size_t job : batch) {
            const dev_t device = prepared_[job].file->device;
            if (flushed[device])
                continue;
            flushed[device] = true;
            if (fs_.syncfs(fileSystems_.at(device).get()) != 0)
                failed.emplace(device, IoError::zErrno(errno));
        }
        return failed;
    }

    const std::vector<ZadanieKonwersji>& jobs_;
    const OpcjeKonwersji& options_;
    const ObserwatorKonwersji& observer_;
    FileSystem& fs_;
    std::map<dev_t, FileHandle> fileSystems_;
    std::vector<size_t> waitFor_; // how many jobs must be handled before a job may start
    bool stopped_ = false;

    std::mutex mutex_; // guards what the workers share with the caller, below
    std::condition_variable changed_;
    std::vector<Prepared> prepared_;
    size_t taken_ = 0;      // jobs handed to workers
    size_t handled_ = 0;    // jobs put in place or reported
    size_t aheadBytes_ = 0; // bytes rewritten but not yet handled
    bool stopping_ = false;
    std::vector<std::thread> workers_;
    BackgroundCloser closer_; // the run ends once the old files are freed
};

} // namespace

void konwertujPliki(const std::vector<ZadanieKonwersji>& zadania, const OpcjeKonwersji& opcje,
                    const ObserwatorKonwersji& obserwator, FileSystem& fs) {
    Run(zadania, opcje, obserwator, fs).execute();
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
