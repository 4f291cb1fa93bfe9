#include "core/conversion_run.h"

#include "background_closer.h"
#include "core/line_processing.h"
#include "safe_rewrite.h"
#include "subrip.h"

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <set>
#include <stdexcept>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <tuple>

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
    std::optional<IoError> error;
    bool notSubtitle = false; // the file is no subtitle file: left as it is, no failure
};

// Rewrites one job's file; whatever goes wrong is that file's failure, nothing escapes.
Prepared prepare(const RunJob& job, const RunOptions& options, FileSystem& fs) {
    Prepared result;
    try {
        result.file = rewriteToTemporaries(job, options, fs);
    } catch (const IoError& error) {
        result.error = error;
    } catch (const NotSubtitleFile&) {
        result.notSubtitle = true;
    } catch (const std::bad_alloc&) {
        result.error = IoError::otherFailure(ENOMEM, "Out of memory");
    } catch (const std::exception& error) {
        result.error = IoError::otherFailure(EIO, error.what());
    } catch (...) {
        result.error = IoError::otherFailure(EIO, "Unknown error");
    }
    result.ready = true;
    return result;
}

// For each job of a run to SubRip, the SubRip name it makes when an earlier job, not a repeat,
// makes the same one in the same folder; empty for a job that clashes with none.
std::vector<std::string> subRipClashes(const std::vector<RunJob>& jobs,
                                       const std::vector<bool>& repeated, FileSystem& fs) {
    std::vector<std::string> clashes(jobs.size());
    std::set<std::tuple<dev_t, ino_t, std::string>> names;
    for (size_t job = 0; job < jobs.size(); ++job) {
        if (repeated[job])
            continue;
        const std::string& path = jobs[job].sciezka;
        const size_t slash = path.rfind('/');
        const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
        std::string name = subRipName(slash == std::string::npos ? path : path.substr(slash + 1));
        struct stat info {};
        if (fs.stat(folder.c_str(), &info) != 0)
            continue; // the job fails on its own
        if (!names.emplace(info.st_dev, info.st_ino, name).second)
            clashes[job] = std::move(name);
    }
    return clashes;
}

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
        if (std::any_of(jobs.begin(), jobs.end(),
                        [&](const RunJob& job) { return lacksDefaultRate(job, options, fs); }))
            throw std::invalid_argument("No default frame rate chosen");
        // A file named twice (two paths, a link, a folder and a file in it) is rewritten once:
        // a second pass would read the first one's output and put it in the backup.
        repeat_ = repeatedFiles(jobs_, fs_);
        // Two files of one run that would make one SubRip file: the second fails.
        if (options.format == SubtitleFormat::SubRip)
            subRipClash_ = subRipClashes(jobs_, repeat_, fs_);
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
            lock.unlock();
            Prepared result;
            if (repeat_[job]) {
                result.ready = true;
            } else if (!subRipClash_.empty() && !subRipClash_[job].empty()) {
                result.error = subRipExists(subRipClash_[job]);
                result.ready = true;
            } else
                result = prepare(jobs_[job], options_, fs_);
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

    // Puts the prepared jobs up to `end` in place, and reports the others, in job order.
    void handleGroup(size_t end) {
        while (handled_ < end && !stopped_) {
            size_t other = handled_;
            while (other < end && prepared_[other].file)
                ++other;
            commit(handled_, other);
            if (other < end && !stopped_) {
                const Prepared& prepared = prepared_[other];
                if (prepared.error)
                    fail(other, *prepared.error);
                else if (prepared.notSubtitle && observer_.notSubtitle)
                    observer_.notSubtitle(other);
                finish(other + 1);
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
        if (observer_.progress)
            for (size_t job = from; job < end; ++job)
                observer_.progress(job + 1, jobs_.size());
    }

    void fail(size_t job, const IoError& error) {
        if (!observer_.failed || !observer_.failed(job, error))
            stopped_ = true;
    }

    // Makes the rewritten files of jobs [from, to) durable, then puts each in place of its
    // original.
    void commit(size_t from, size_t to) {
        std::vector<size_t> batch;
        for (size_t job = from; job < to; ++job)
            batch.push_back(job);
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
            if (const auto failed = firstFailure(flushFailed, file); failed) {
                discardRewritten(fs_, file);
                fail(job, *failed);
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
        for (const size_t job : placed) {
            if (const auto failed = firstFailure(renamesFailed, *prepared_[job].file)) {
                fail(job, *failed);
                continue;
            }
            if (observer_.timings)
                observer_.timings(job, prepared_[job].file->timing);
            if (observer_.rewritten)
                observer_.rewritten(job, prepared_[job].file->changed);
        }
        finish(end);
    }

    // The failed flush of a file system that the file's folders are on, if any.
    static std::optional<IoError> firstFailure(const std::map<dev_t, IoError>& failed,
                                               const Rewritten& file) {
        for (const dev_t device : {file.file.folderDevice, file.file.nameFolderDevice})
            if (const auto found = failed.find(device); found != failed.end())
                return found->second;
        return std::nullopt;
    }

    // One flush per file system that holds files or backups of `batch`; the failed ones with
    // their error.
    std::map<dev_t, IoError> flushFileSystems(const std::vector<size_t>& batch) {
        std::map<dev_t, IoError> failed;
        std::set<dev_t> flushed;
        const auto flush = [&](dev_t device, int folder) {
            if (flushed.insert(device).second && fs_.syncfs(folder) != 0)
                failed.emplace(device, IoError::fromErrnoValue(errno));
        };
        for (const size_t job : batch) {
            const AnchoredFile& file = prepared_[job].file->file;
            flush(file.folderDevice, file.folder.get());
            flush(file.nameFolderDevice, file.nameFolder());
        }
        return failed;
    }

    const std::vector<RunJob>& jobs_;
    const RunOptions& options_;
    const RunObserver& observer_;
    FileSystem& fs_;
    std::vector<bool> repeat_;             // the job names a file an earlier job names
    std::vector<std::string> subRipClash_; // the SubRip name an earlier job makes too, if any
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

std::vector<bool> repeatedFiles(const std::vector<RunJob>& jobs, FileSystem& fs) {
    std::vector<bool> repeated(jobs.size(), false);
    std::set<std::string> paths;
    std::set<std::pair<dev_t, ino_t>> files;
    for (size_t job = 0; job < jobs.size(); ++job) {
        struct stat info {};
        const bool named = fs.stat(jobs[job].sciezka.c_str(), &info) == 0;
        const bool newPath = paths.insert(jobs[job].sciezka).second;
        const bool newFile = !named || files.emplace(info.st_dev, info.st_ino).second;
        repeated[job] = !newPath || !newFile;
    }
    return repeated;
}

void convertFiles(const std::vector<RunJob>& jobs, const RunOptions& options,
                  const RunObserver& observer, FileSystem& fs) {
    Run(jobs, options, observer, fs).execute();
}

void runConversion(const std::vector<RunJob>& jobs, const RunOptions& options, FileSystem& fs) {
    std::optional<IoError> first;
    const RunObserver observer{
        .failed =
            [&first](size_t, const IoError& error) {
                if (!first)
                    first = error;
                return false;
            },
        .progress = {},
    };
    convertFiles(jobs, options, observer, fs);
    if (first)
        throw *first;
}

} // namespace trelomat
