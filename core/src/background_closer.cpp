#include "background_closer.h"

#include <system_error>

namespace trelomat {

namespace {

// The device serves several frees at once; more threads than this gain nothing measurable.
constexpr size_t kThreads = 8;
constexpr size_t kMostWaiting = 256;

} // namespace

BackgroundCloser::~BackgroundCloser() {
    {
        std::lock_guard lock(mutex_);
        finishing_ = true;
    }
    handed_.notify_all();
    for (auto& thread : threads_)
        thread.join();
}

void BackgroundCloser::close(FileHandle handle) {
    std::unique_lock lock(mutex_);
    try {
        while (threads_.size() < kThreads)
            threads_.emplace_back(&BackgroundCloser::work, this);
    } catch (const std::system_error&) {
        if (threads_.empty()) {
            lock.unlock();
            handle.reset(); // no thread to spare: the caller waits for the free itself
            return;
        }
    }
    taken_.wait(lock, [this] { return waiting_.size() < kMostWaiting; });
    waiting_.push_back(std::move(handle));
    lock.unlock();
    // One descriptor needs one thread: waking them all would only have the rest find nothing.
    handed_.notify_one();
}

void BackgroundCloser::work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        handed_.wait(lock, [this] { return finishing_ || !waiting_.empty(); });
        if (waiting_.empty())
            return;
        FileHandle handle = std::move(waiting_.front());
        waiting_.pop_front();
        const bool wasFull = waiting_.size() + 1 == kMostWaiting;
        lock.unlock();
        if (wasFull)
            taken_.notify_one();
        handle.reset(); // a failed close of a file only read loses nothing
        lock.lock();
    }
}

} // namespace trelomat
