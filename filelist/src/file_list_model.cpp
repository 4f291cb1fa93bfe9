/*
 * Holds the listed subtitle entries with two running counts, ticked entries and entries whose
 * movie rate is 0, and reports each change to every observer as a kind and a row. setTicked wraps
 * a tick change between count(entry, false) and count(entry, true). replace recounts from scratch
 * and signals Reset. The bulk tick operations adjust ticked_ directly and signal kAllRows.
 */
#include "filelist/file_list_model.h"

#include <sys/stat.h>
#include <utility>

namespace trelomat {

namespace {

// Whether the entry's path is `path`, without building it.
bool hasPath(const plik& entry, const std::string& path) {
    return path.size() == entry.katalog.size() + entry.nazwa.size() &&
           path.compare(0, entry.katalog.size(), entry.katalog) == 0 &&
           path.compare(entry.katalog.size(), std::string::npos, entry.nazwa) == 0;
}

} // namespace

void FileListModel::addObserver(Observer observer) {
    observers_.push_back(std::move(observer));
}

void FileListModel::notify(ListChange::Kind kind, std::size_t row) {
    for (const Observer& observer : observers_)
        observer({kind, row});
}

void FileListModel::count(const plik& entry, bool counted) {
    // Decrementing a zero count would wrap size_t, so count(entry, false) must only undo an
    // earlier count(entry, true) for the same unchanged entry.
    const auto step = [counted](std::size_t& total) { total = counted ? total + 1 : total - 1; };
    if (entry.zaznaczony)
        step(ticked_);
    if (entry.fpsFilmu == 0)
        step(unknownRates_);
}

void FileListModel::replace(std::vector<plik> entries) {
    entries_ = std::move(entries);
    ticked_ = 0;
    unknownRates_ = 0;
    for (const plik& entry : entries_)
        count(entry, true);
    notify(ListChange::Kind::Reset, 0);
}

bool FileListModel::add(const std::string& path, unsigned attributes, FileSystem& fs) {
    // The new entry's row is the old size, because addSubtitleFile appends only on success.
    const std::size_t first = entries_.size();
    if (!addSubtitleFile(entries_, path, attributes, fs))
        return false;
    count(entries_.back(), true);
    notify(ListChange::Kind::Added, first);
    return true;
}

std::optional<std::size_t> FileListModel::find(const std::string& path, FileSystem& fs) const {
    struct stat wanted {};
    const bool reachable = fs.stat(path.c_str(), &wanted) == 0;
    const FileIdentity identity{wanted.st_dev, wanted.st_ino};
    for (std::size_t row = 0; row < entries_.size(); ++row) {
        // Identities are compared only when stat succeeded, so a missing path matches by its bytes
        // alone.
        if (hasPath(entries_[row], path) || (reachable && entries_[row].identity == identity))
            return row;
    }
    return std::nullopt;
}

void FileListModel::setTicked(std::size_t row, bool ticked) {
    plik& entry = entries_.at(row);
    if (entry.zaznaczony == ticked)
        return;
    count(entry, false);
    entry.zaznaczony = ticked;
    count(entry, true);
    notify(ListChange::Kind::Ticks, row);
}

void FileListModel::untick(const std::vector<std::size_t>& rows) {
    for (const std::size_t row : rows) {
        plik& entry = entries_.at(row);
        // Only ticked_ moves here, because fpsFilmu, which unknownRates_ depends on, is unchanged.
        ticked_ -= entry.zaznaczony ? 1 : 0;
        entry.zaznaczony = false;
    }
    notify(ListChange::Kind::Ticks, kAllRows);
}

bool FileListModel::toggle(std::size_t row) {
    // An entry that is not enabled (read-only, hidden, system or a volume label) cannot be ticked
    // this way.
    if (!entries_.at(row).wlaczony)
        return false;
    setTicked(row, !entries_[row].zaznaczony);
    return true;
}

void FileListModel::tickAll() {
    for (plik& entry : entries_)
        entry.zaznaczony = entry.zaznaczony || entry.wlaczony;
    ticked_ = 0;
    for (const plik& entry : entries_)
        ticked_ += entry.zaznaczony ? 1 : 0;
    notify(ListChange::Kind::Ticks, kAllRows);
}

void FileListModel::untickAll() {
    for (plik& entry : entries_)
        entry.zaznaczony = false;
    ticked_ = 0;
    notify(ListChange::Kind::Ticks, kAllRows);
}

} // namespace trelomat
