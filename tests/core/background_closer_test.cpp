#include "background_closer.h"

#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace trelomat;

namespace {

bool isOpen(int fd) {
    return ::fcntl(fd, F_GETFD) != -1;
}

std::vector<int> openDescriptors(int count) {
    std::vector<int> fds;
    for (int i = 0; i < count; ++i)
        fds.push_back(::open("/dev/null", O_RDONLY | O_CLOEXEC));
    return fds;
}

// Limits the address space to what the process uses now plus 1 MiB: no thread stack fits.
void leaveNoRoomForAThread() {
    long pages = 0;
    std::ifstream("/proc/self/statm") >> pages;
    const rlim_t limit = static_cast<rlim_t>(pages) * ::sysconf(_SC_PAGESIZE) + (1 << 20);
    const rlimit room{limit, limit};
    ::setrlimit(RLIMIT_AS, &room);
}

} // namespace

TEST(BackgroundCloser, ClosesEveryDescriptorByTheTimeItEnds) {
    // More than may wait at once, so handing them over also waits for closes.
    const std::vector<int> fds = openDescriptors(600);
    {
        BackgroundCloser closer;
        for (const int fd : fds) {
            ASSERT_TRUE(isOpen(fd));
            closer.close(FileHandle(FileSystem::real(), fd));
        }
    }
    for (const int fd : fds)
        EXPECT_FALSE(isOpen(fd)) << fd;
}

// Each close happens before close() returns. A process of its own (the test program started
// again) has no thread stack left over from other tests that a new thread could reuse.
TEST(BackgroundCloser, WithNoThreadToBeHadItClosesAtOnce) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto run = [] {
        ::alarm(10); // a close that waits for a thread never made ends the process
        const std::vector<int> fds = openDescriptors(3);
        BackgroundCloser closer;
        leaveNoRoomForAThread();
        try {
            std::thread([] {}).join();
            return 2; // the limit did not stop threads: the case cannot be made here
        } catch (const std::system_error&) {
        }
        for (const int fd : fds) {
            closer.close(FileHandle(FileSystem::real(), fd));
            if (isOpen(fd))
                return 1;
        }
        return 0;
    };
    // 1: a descriptor stayed open, 2: threads could still be made.
    EXPECT_EXIT(::_exit(run()), testing::ExitedWithCode(0), "");
}
