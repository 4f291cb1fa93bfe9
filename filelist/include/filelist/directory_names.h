#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace trelomat {

// The movie names of one directory (isMovieName), indexed once so that each lookup of a movie
// beside a subtitle file costs the same in a folder of 50 names or of 50,000. Only the movies
// are indexed: in a folder of subtitle files the index stays small enough for the processor's
// caches, where one of every name made each lookup a wait for memory.
class DirectoryNames {
public:
    // `names` in listing order; the index points into them, so they must outlive it.
    explicit DirectoryNames(const std::vector<std::string>& names);

    // The movie name that names `wanted` ("Film.avi", "Film.mkv"): the exact name, else the
    // first in listing order that equals it ignoring the letter case of ASCII letters; "" when
    // none does, and for a name that is no movie name.
    std::string_view find(std::string_view wanted) const;

private:
    std::unordered_set<std::string_view> exact_;
    std::unordered_map<std::string, std::string_view> byLowerCase_;
    // The extensions of the indexed names, in lower case: most folders hold one kind of movie,
    // and a lookup of another kind is answered without hashing.
    std::vector<std::string> extensions_;
};

} // namespace trelomat
