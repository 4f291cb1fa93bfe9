#pragma once

#include "support/run_command.h"

#include <climits>
#include <fcntl.h>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>

namespace testing_support {

// A chain of directories under `root` whose paths grow past PATH_MAX, made through directory
// descriptors since no path could name the deepest ones. The last directory that a path can
// still name holds `lastReachable` + ".txt" with a name too long to fit, and the first too deep
// holds "deep.txt"; both get `bytes`. Removed with everything in it, the way rm removes deep
// trees.
class DeepTree {
public:
    DeepTree(const std::filesystem::path& root, std::string_view bytes) : top_(root / level()) {
        std::string path = root.string();
        int parent = ::open(root.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        while (parent >= 0 && firstUnreachable_.empty()) {
            if (::mkdirat(parent, level().c_str(), 0755) != 0)
                break;
            const int child = ::openat(parent, level().c_str(), O_RDONLY | O_DIRECTORY);
            ::close(parent);
            parent = child;
            path += "/" + level();
            if (path.size() + 1 < PATH_MAX)
                lastReachable_ = path + "/";
            else if (firstUnreachable_.empty())
                firstUnreachable_ = path + "/";
        }
        if (parent < 0 || firstUnreachable_.empty())
            throw std::runtime_error("cannot build a tree deeper than PATH_MAX");
        ::close(parent);
        longName_ = lastReachable_ + std::string(250, 'n') + ".txt";
        writeAt(longName_, bytes);
        writeAt(firstUnreachable_ + "deep.txt", bytes);
    }
    ~DeepTree() { runCommand("/bin/rm", {"-rf", top_.string()}); }
    DeepTree(const DeepTree&) = delete;
    DeepTree& operator=(const DeepTree&) = delete;

    // The deepest directory a path can name, with its final "/".
    const std::string& lastReachable() const { return lastReachable_; }
    // The shallowest directory no path can name, with its final "/".
    const std::string& firstUnreachable() const { return firstUnreachable_; }
    // The file in lastReachable() whose path is too long.
    const std::string& longName() const { return longName_; }

private:
    static const std::string& level() {
        static const std::string name(200, 'd');
        return name;
    }

    // Writes a file at a path of any length, walking to it one directory at a time.
    static void writeAt(const std::string& path, std::string_view bytes) {
        int dir = ::open("/", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        size_t start = 1;
        for (size_t slash = path.find('/', start); slash != std::string::npos;
             start = slash + 1, slash = path.find('/', start)) {
            const int child =
                ::openat(dir, path.substr(start, slash - start).c_str(), O_RDONLY | O_DIRECTORY);
            ::close(dir);
            dir = child;
        }
        const int file = ::openat(dir, path.substr(start).c_str(), O_WRONLY | O_CREAT, 0644);
        ::close(dir);
        if (file < 0 ||
            ::write(file, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
            throw std::runtime_error("cannot write a file in the deep tree");
        ::close(file);
    }

    std::filesystem::path top_;
    std::string lastReachable_;
    std::string firstUnreachable_;
    std::string longName_;
};

} // namespace testing_support
