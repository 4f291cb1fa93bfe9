/*
 * Finds the movie beside a subtitle file and reads its frame rate, running time and picture size.
 * The name aviName derives from the subtitle's name is tried first, then the same stem with each
 * container extension in a fixed order, and the first result with a plausible rate wins.
 * findMovieData takes the name lookup as a callback. PobierzDaneAVI supplies one that checks the
 * exact name with stat and otherwise matches against the directory's listing, which is read at
 * most once per call and shared by every later lookup.
 */
#include "media/movie_lookup.h"

#include "core/ascii_case.h"
#include "media/avi_probe.h"
#include "media/container_probe.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace trelomat {

namespace {

// Tried in this order when no AVI gives a rate.
constexpr std::array<std::string_view, 5> kContainerExtensions = {"mkv", "webm", "mp4", "m4v",
                                                                  "mov"};

// A rate isPlausibleRate rejects turns the whole result into an empty MovieData, which the callers
// below tell apart from a found one by its fps of 0.
MovieData plausible(const MovieData& data) {
    return isPlausibleRate(data.fps) ? data : MovieData{};
}

} // namespace

// Only the text after the last dot counts, in any letter case: "Film.part1.MKV" is a movie name,
// while "Film" without a dot is not. A name ending in a dot gives an empty extension, which
// matches nothing.
bool isMovieName(std::string_view name) {
    const size_t dot = name.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    const std::string_view extension = name.substr(dot + 1);
    return equalIgnoringCase(extension, "avi") ||
           std::any_of(
               kContainerExtensions.begin(), kContainerExtensions.end(),
               [extension](std::string_view movie) { return equalIgnoringCase(extension, movie); });
}

MovieData findMovieData(const std::string& subtitlePath, const MovieNameFinder& find,
                        FileSystem& fs) {
    const size_t nameStart = subtitlePath.rfind('/') + 1; // 0 when there is no directory part
    // The directory keeps its trailing slash, so directory + found is a whole path; for a bare
    // name it is empty and the path stays relative.
    const std::string directory = subtitlePath.substr(0, nameStart);
    const std::string avi = aviName(subtitlePath.substr(nameStart));
    // An AVI that is found but gives no plausible rate does not end the search; the container
    // extensions are still tried.
    if (const std::string found = find(avi); !found.empty())
        if (const MovieData data = plausible(readAviHeader(directory + found, fs)); data.fps != 0)
            return data;
    const std::string stem = avi.substr(0, avi.size() - 3); // "Film."
    // With both Film.mkv and Film.mp4 present, the mkv is read first; a file that gives no
    // plausible rate falls through to the next extension.
    for (const std::string_view extension : kContainerExtensions) {
        const std::string found = find(stem + std::string(extension));
        if (found.empty())
            continue;
        const MovieData data = plausible(readContainerHeader(directory + found, extension, fs));
        if (data.fps != 0)
            return data;
    }
    return {};
}

MovieData PobierzDaneAVI(const std::string& subtitlePath, FileSystem& fs) {
    const size_t nameStart = subtitlePath.rfind('/') + 1;
    const std::string directory = subtitlePath.substr(0, nameStart);
    // It is listed only after an exact stat fails, so a directory whose movie has the exact name
    // is never listed. A failed listing leaves the list empty for every later lookup.
    std::optional<std::vector<std::string>> names; // listed on the first name that is missing
    const auto find = [&](std::string_view wanted) -> std::string {
        struct stat info {};
        const std::string exact = directory + std::string(wanted);
        // Any entry stat succeeds on, whatever its type, returns the name exactly as asked.
        if (fs.stat(exact.c_str(), &info) == 0)
            return std::string(wanted);
        if (!names) {
            names.emplace();
            std::vector<DirectoryEntry> entries;
            // A bare subtitle name has an empty directory, which is listed as the current one.
            if (fs.listDirectory(directory.empty() ? "." : directory.c_str(), entries) == 0)
                for (auto& entry : entries)
                    names->push_back(std::move(entry.name));
        }
        return matchMovieName(wanted, *names);
    };
    return findMovieData(subtitlePath, find, fs);
}

} // namespace trelomat
