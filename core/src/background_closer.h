#pragma once

#include "core/file_system.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace trelomat {

// Closes descriptors on background threads. The last close of a file that was renamed over or
// deleted frees its blocks, which on a file system mounted with discard waits for the device;
// done here, that wait overlaps the caller's work and the waits of other closes.
class BackgroundCloser final {
public:
    BackgroundCloser() = default;
    BackgroundCloser(const BackgroundCloser&) = delete;
    BackgroundCloser& operator=(const BackgroundCloser&) = delete;
    // Waits until every handed descriptor is closed.
    ~BackgroundCloser();

    // Hands a descriptor over; waits while too many are still open, so a long run cannot run
    // out of descriptors.
    void close(FileHandle handle);

private:
    void work();

    std::mutex mutex_;
    std::condition_variable handed_; // a descriptor waits, or the closer finishes
    std::condition_variable taken_;  // a descriptor was taken off a full queue
    std::deque<FileHandle> waiting_;
    std::vector<std::thread> threads_;
    bool finishing_ = false;
};

} // namespace trelomat
