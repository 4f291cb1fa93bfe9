#pragma once

#include "core/file_system.h"
#include "filelist/entry.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace trelomat {

// What changed in a FileListModel, as its observers are told.
struct ListChange {
    enum class Kind {
        Reset, // every entry was replaced: the list is new
        Added, // entries were appended from `row` on
        Ticks, // the tick of `row` changed, or of any number of entries when `row` is kAllRows
    };
    Kind kind;
    std::size_t row;

    bool operator==(const ListChange&) const = default;
};

inline constexpr std::size_t kAllRows = static_cast<std::size_t>(-1);

// The file list: its entries in list order, their ticks and the counts the status panels show.
// It alone changes the entries, and it tells each observer what changed after every change, so
// the views and counters that follow it never read a row that is gone. The counts are kept as
// the ticks change, so a tick costs the same in a list of ten entries or of a hundred thousand.
class FileListModel {
public:
    using Observer = std::function<void(const ListChange&)>;

    // Observers are told in the order they were added; each must outlive the list's changes.
    void addObserver(Observer observer);

    const std::vector<plik>& entries() const { return entries_; }
    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    const plik& operator[](std::size_t row) const { return entries_[row]; }
    const plik& at(std::size_t row) const { return entries_.at(row); }
    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

    // Puts `entries` (a walk's, with the identities it read) in place of the list's.
    void replace(std::vector<plik> entries);
    void clear() { replace({}); }

    // Appends an entry for the file `path` with the attribute bits `attributes` when it is a
    // subtitle file (addSubtitleFile); returns whether it did.
    bool add(const std::string& path, unsigned attributes, FileSystem& fs = FileSystem::real());

    // The entry for the file that `path` names, whatever path (links, "..") names it: the first
    // whose path is `path` or whose file, when the entry was made, was the one `path` reaches
    // now. One stat of `path`, however long the list; a file replaced since still matches by its
    // path, and a path that reaches nothing only by its path.
    std::optional<std::size_t> find(const std::string& path,
                                    FileSystem& fs = FileSystem::real()) const;

    // Ticks or unticks an entry, enabled or not: the program may tick what the user cannot.
    void setTicked(std::size_t row, bool ticked);
    // Unticks the entries `rows`, telling the observers once.
    void untick(const std::vector<std::size_t>& rows);
    // The user's tick of one entry: it turns over when the entry is enabled; returns whether it
    // did.
    bool toggle(std::size_t row);
    // Ticks every enabled entry; ticked disabled entries stay ticked.
    void tickAll();
    // Unticks every entry, disabled ones too.
    void untickAll();

    std::size_t tickedCount() const { return ticked_; }
    // The entries whose movie rate is unknown.
    std::size_t unknownRateCount() const { return unknownRates_; }

private:
    void notify(ListChange::Kind kind, std::size_t row);
    // Adds the entry to the counts, or takes it out of them.
    void count(const plik& entry, bool counted);

    std::vector<plik> entries_;
    std::size_t ticked_ = 0;
    std::size_t unknownRates_ = 0;
    std::vector<Observer> observers_;
};

} // namespace trelomat
