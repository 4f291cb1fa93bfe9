#include "settings/store.h"

#include "core/ascii_case.h"
#include "core/errors.h"
#include "core/home_directory.h"
#include "core/line_io.h"
#include "core/regular_file.h"
#include "ini_document.h"
#include "settings/errors.h"
#include "value_codec.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace trelomat {
namespace {

constexpr std::string_view kNewFileHeader =
    "; Trelomat settings. Values: name=dword:<decimal>, name=sz:<text>, name=hex:<bytes>\n";

// A settings file larger than this is not one the program wrote: it is not read.
constexpr off_t kLargestFile = 1024 * 1024;

// How long a save waits for another writer's lock before it fails: the window must not freeze
// while another process holds it.
constexpr auto kLockWait = std::chrono::seconds(2);
constexpr auto kLockRetry = std::chrono::milliseconds(10);

// Locks `fd` exclusively within kLockWait; false when another still holds it or locking failed.
bool lockedInTime(FileSystem& fs, int fd) {
    const auto deadline = std::chrono::steady_clock::now() + kLockWait;
    while (fs.flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EWOULDBLOCK || std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(kLockRetry);
    }
    return true;
}

// Reads the whole file; returns 0, or the errno of the failed call. Only a regular file (or a
// link to one) of at most kLargestFile bytes is read: a FIFO or a device could block the start
// or never end, so it fails with EINVAL (a directory with EISDIR), and a larger file with EFBIG.
int readAll(FileSystem& fs, const std::filesystem::path& path, std::string& out) {
    const RegularFile file = openRegularFile(fs, path.c_str(), NameCheck::StatFirst);
    if (!file)
        return errno;
    if (file.info.st_size > kLargestFile)
        return EFBIG;
    char buffer[4096];
    for (;;) {
        const ssize_t n = fs.read(file.handle.get(), buffer, sizeof buffer);
        if (n < 0)
            return errno;
        if (n == 0)
            return 0;
        out.append(buffer, static_cast<size_t>(n));
        if (out.size() > static_cast<size_t>(kLargestFile))
            return EFBIG; // it grew while being read
    }
}

bool writtenInFull(FileSystem& fs, int fd, std::string_view bytes) {
    try {
        writeAll(fs, fd, bytes.data(), bytes.size());
        return true;
    } catch (const IoError&) {
        return false;
    }
}

// Creates the directory and its missing parents; false when one cannot be made.
bool madeDirectories(FileSystem& fs, const std::filesystem::path& directory) {
    std::filesystem::path partial;
    for (const auto& part : directory) {
        partial /= part;
        struct stat info {};
        if (fs.mkdir(partial.c_str(), 0777) != 0 && errno != EEXIST &&
            !(fs.stat(partial.c_str(), &info) == 0 && S_ISDIR(info.st_mode)))
            return false;
    }
    return true;
}

// Writes a fresh file beside the target and renames it over the target, so the target holds
// either its old or its new content at every instant.
bool replaceAtomically(FileSystem& fs, const std::filesystem::path& target,
                       std::string_view bytes) {
    static std::atomic<unsigned> counter{0};
    std::string temporary;
    int fd = -1;
    do {
        temporary = target.string() + "." + std::to_string(::getpid()) + "." +
                    std::to_string(counter.fetch_add(1));
        fd = fs.open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    } while (fd < 0 && errno == EEXIST);
    if (fd < 0)
        return false;
    FileHandle file(fs, fd);
    const bool written =
        writtenInFull(fs, fd, bytes) && fs.fsync(fd) == 0 && fs.close(file.release()) == 0;
    if (!written || fs.rename(temporary.c_str(), target.c_str()) != 0) {
        fs.unlink(temporary.c_str());
        return false;
    }
    // Make the rename itself durable; the new content is in place whatever this reports.
    FileHandle directory(fs, fs.open(target.parent_path().c_str(), O_RDONLY | O_DIRECTORY));
    if (directory)
        fs.fsync(directory.get());
    return true;
}

// A settings file that is a symbolic link (kept in a dotfiles repository) stays a link: the
// file it names is written. A link that names nothing yet is replaced by the file.
std::filesystem::path resolvedTarget(FileSystem& fs, const std::filesystem::path& file) {
    struct stat info {};
    if (fs.lstat(file.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return file;
    const std::string target = fs.realPath(file.c_str());
    return target.empty() ? file : std::filesystem::path(target);
}

} // namespace

std::int32_t StoredGroup::dword(std::string_view name) const {
    const std::string* encoded = find(name);
    if (!encoded)
        throw SettingsError::missing(name);
    const auto value = decodeValue(*encoded);
    if (!value || !std::holds_alternative<std::int32_t>(*value))
        throw SettingsError::wrongType(name);
    return std::get<std::int32_t>(*value);
}

std::string StoredGroup::string(std::string_view name) const {
    const std::string* encoded = find(name);
    if (!encoded)
        return {};
    auto value = decodeValue(*encoded);
    if (!value || !std::holds_alternative<std::string>(*value))
        throw SettingsError::wrongType(name);
    return std::get<std::string>(std::move(*value));
}

Binary StoredGroup::binary(std::string_view name) const {
    const std::string* encoded = find(name);
    if (!encoded)
        throw SettingsError::missing(name);
    auto value = decodeValue(*encoded);
    if (!value || !std::holds_alternative<Binary>(*value))
        throw SettingsError::wrongType(name);
    return std::get<Binary>(std::move(*value));
}

const std::string* StoredGroup::find(std::string_view name) const {
    const auto it = std::ranges::find_if(
        encoded_, [&](const auto& value) { return equalIgnoringCase(value.first, name); });
    return it == encoded_.end() ? nullptr : &it->second;
}

SettingsStore::SettingsStore(std::filesystem::path file, FileSystem& fs)
    : file_(std::move(file)), fs_(fs) {}

std::filesystem::path SettingsStore::defaultFile() {
    std::filesystem::path base;
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config && config[0] == '/') {
        base = config;
    } else {
        base = homeDirectory() / ".config";
    }
    return base / "Trelomat" / "Trelomat.ini";
}

bool SettingsStore::exists() const {
    struct stat info {};
    return fs_.stat(file_.c_str(), &info) == 0;
}

std::optional<StoredGroup> SettingsStore::readGroup(std::string_view group) const {
    std::string bytes;
    if (readAll(fs_, file_, bytes) != 0)
        return std::nullopt;
    const auto document = IniDocument::parse(bytes);
    if (!document.hasSection(group))
        return std::nullopt;
    return StoredGroup(document.values(group));
}

bool SettingsStore::write(std::string_view group, const std::vector<NamedValue>& values,
                          WriteMode mode) {
    const auto failed = [&] {
        return SettingsError::notWritten(values.empty() ? std::string_view() : values.front().name);
    };
    const auto target = resolvedTarget(fs_, file_);
    if (!madeDirectories(fs_, target.parent_path()))
        throw failed();

    // The lock file stays: removing it would let two writers lock different files.
    const auto lockPath = target.string() + ".lock";
    FileHandle lock(fs_, fs_.open(lockPath.c_str(), O_RDWR | O_CREAT, 0600));
    if (!lock)
        throw failed();
    if (!lockedInTime(fs_, lock.get()))
        throw failed();

    std::string bytes;
    const int readError = readAll(fs_, target, bytes);
    if (readError != 0 && readError != ENOENT)
        throw failed(); // rewriting a file we could not read would lose its other values
    const bool present = readError == 0;
    auto document = IniDocument::parse(present ? bytes : kNewFileHeader);
    const bool groupExists = group.empty() ? present : document.hasSection(group);
    if ((mode == WriteMode::ExistingGroup && !groupExists) ||
        (mode == WriteMode::NewGroup && groupExists))
        return false;
    for (const auto& value : values)
        document.set(group, value.name, encodeValue(value.value));
    if (!replaceAtomically(fs_, target, document.serialize()))
        throw failed();
    return true;
}

} // namespace trelomat
