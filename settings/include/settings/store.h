#pragma once

#include "core/file_system.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace trelomat {

// Raw bytes of a binary value.
using Binary = std::vector<std::uint8_t>;
// A stored value keeps its type: a 32-bit integer (DWORD), a string of bytes, or raw bytes.
using StoredValue = std::variant<std::int32_t, std::string, Binary>;

struct NamedValue {
    std::string name;
    StoredValue value;
};

// The group that holds the program's own settings; other groups are named sections.
inline constexpr std::string_view kMainGroup = "";

// The values of one group as they were read at one moment. Names match in any letter case.
class StoredGroup {
public:
    explicit StoredGroup(std::vector<std::pair<std::string, std::string>> encoded)
        : encoded_(std::move(encoded)) {}

    // Throws SettingsError: "Failed to get data" when missing, "Invalid data type" otherwise.
    std::int32_t dword(std::string_view name) const;
    // A missing string reads as empty; a value of another type throws "Invalid data type".
    std::string string(std::string_view name) const;
    // Throws like dword(); a binary value may have any length.
    Binary binary(std::string_view name) const;
    bool contains(std::string_view name) const { return find(name) != nullptr; }

private:
    const std::string* find(std::string_view name) const;

    std::vector<std::pair<std::string, std::string>> encoded_;
};

enum class WriteMode {
    CreateGroup,   // create the file and the group when they are absent
    ExistingGroup, // write only into a group that exists already
    NewGroup,      // create the group with these values only when it is absent
};

// A typed INI file. Every write re-reads the file under an exclusive lock on a lock file beside
// it, changes only the values it names and replaces the file atomically, so writers in other
// threads and processes lose nothing and a crash never leaves a half-written file.
class SettingsStore {
public:
    explicit SettingsStore(std::filesystem::path file, FileSystem& fs = FileSystem::real());

    // $XDG_CONFIG_HOME/Trelomat/Trelomat.ini; ~/.config when XDG_CONFIG_HOME is unset or relative.
    static std::filesystem::path defaultFile();

    const std::filesystem::path& file() const { return file_; }
    bool exists() const;

    // The group as it is now; nothing when the file or the group is absent or cannot be read.
    // A file that is not a regular file (a FIFO, a device, a link to one) or that is larger
    // than 1 MB is not read.
    std::optional<StoredGroup> readGroup(std::string_view group) const;

    // Writes the values in their order, all at once. Returns false when `mode` found the group
    // in a state it leaves alone. Throws SettingsError("Failed to set data for '<first name>'")
    // when the file cannot be written, or when another writer still holds the lock after two
    // seconds; the file then holds what it held before.
    bool write(std::string_view group, const std::vector<NamedValue>& values, WriteMode mode);

private:
    std::filesystem::path file_;
    FileSystem& fs_;
};

} // namespace trelomat
