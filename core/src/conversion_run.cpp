#include "core/conversion_run.h"

#include "background_closer.h"
#include "safe_rewrite.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <sys/resource.h>
#include <thread>

namespace trelomat {

namespace {

// Workers run ahead of the files put in place by at most this many bytes or files, which
// bounds the disk space that temporaries take.
constexpr size_t kAheadBytes = 256u << 20;
constexpr size_t kAheadFiles = 4096;

// Each file rewritten ahead holds two descriptors, locks against other runs, until it is put in
// place: fewer files run ahead when the process may open few descriptors.
size_t filesAhead() {
    struct rlimit limit {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return kAheadFiles;
    return std::clamp<size_t>(limit.rlim_cur / 8, 2, kAheadFiles);
}

// What a worker hands over for one job: the rewritten file or why it failed.
struct Prepared {
    bool ready = false;
    std::optional<Rewritten> file;
    std::exception_ptr error;
};

// Two workers rewrite files into temporaries while the calling thread puts finished ones in
// place, in job order, a group at a time: one flush of the file system makes a group durable
// before its renames and one more makes the renames durable. The old files are freed on
// background threads.
class Run {
public:
    Run(const std::vector<RunJob>& jobs, const RunOptions& options, const RunObserver& observer,
        FileSystem& fs)
        : jobs_(jobs), options_(options), observer_(observer), fs_(fs), prepared_(jobs.size()) {
        // Converting at a rate of 0 would put every subtitle at time 0: refuse before any file
        // is touched when a file needs the default rate and none is chosen.
        const bool needsDefault =
            options.format && std::any_of(jobs.begin(), jobs.end(),
                                          [](const auto& job) { return job.fpsFilmu == 0; });
        if (needsDefault && !options.fps)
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
                discardRewritten(fs_, *prepared_[job].file);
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
                       (taken_ - handled_ < filesAhead_ && aheadBytes_ < kAheadBytes);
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
                result.file = rewriteToTemporaries(jobs_[job], options_, fs_);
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
            IoError::throwLastErrno();
        fileSystems_.emplace(device, std::move(handle));
    }

    // Makes the rewritten files of jobs [from, to) durable, then puts each in place of its
    // original.
    void commit(size_t from, size_t to) {
        std::vector<size_t> batch;
        for (size_t job = from; job < to; ++job) {
            Rewritten& file = *prepared_[job].file;
            try {
                rememberFileSystem(file.device, file.target);
                batch.push_back(job);
            } catch (const IoError& error) {
                commitBatch(batch);
                batch.clear();
                if (stopped_)
                    return;
                discardRewritten(fs_, file);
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
                discardRewritten(fs_, file);
                fail(job, failed->second);
            } else if (const auto error = placeRewritten(file, closer_, fs_)) {
                fail(job, *error);
                if (file.temporary.empty())
                    placed.push_back(job); // only the backup failed
            } else {
                placed.push_back(job);
            }
        }
        // The renames themselves must survive a crash too.
        const auto renamesFailed = flushFileSystems(placed);
        for (const auto& [device, error] : renamesFailed)
            for (const size_t job : placed)
                if (prepared_[job].file->device == device)
                    fail(job, error);
        if (observer_.rewritten)
            for (const size_t job : placed)
                if (!renamesFailed.count(prepared_[job].file->device))
                    observer_.rewritten(job, prepared_[job].file->changed);
        finish(end);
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
                failed.emplace(device, IoError::fromErrnoValue(errno));
        }
        return failed;
    }

    const std::vector<RunJob>& jobs_;
    const RunOptions& options_;
    const RunObserver& observer_;
    FileSystem& fs_;
    std::map<dev_t, FileHandle> fileSystems_;
    std::vector<size_t> waitFor_; // how many jobs must be handled before a job may start
    const size_t filesAhead_ = filesAhead();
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

void convertFiles(const std::vector<RunJob>& zadania, const RunOptions& opcje,
                  const RunObserver& obserwator, FileSystem& fs) {
    Run(zadania, opcje, obserwator, fs).execute();
}

void runConversion(const std::vector<RunJob>& zadania, const RunOptions& opcje, FileSystem& fs) {
    std::optional<IoError> first;
    const RunObserver observer{
        .blad =
            [&first](size_t, const IoError& error) {
                if (!first)
                    first = error;
                return false;
            },
        .postep = {},
    };
    convertFiles(zadania, opcje, observer, fs);
    if (first)
        throw *first;
}

} // namespace trelomat
