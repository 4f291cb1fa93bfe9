/*
 * Tests DirectoryNames lookups over a fixed listing. An exact match wins. Otherwise the result is
 * the first name in listing order that matches when only the letters A to Z fold. Only movie names
 * are indexed.
 */
#include "filelist/directory_names.h"

#include <gtest/gtest.h>

using namespace trelomat;

TEST(DirectoryNames, FindsTheExactNameFirstThenTheFirstInAnyLetterCase) {
    const std::vector<std::string> names = {"a.avi",    "FILM.AVI", "Film.avi",
                                            "film.avi", "Film.mkv", "\xBF\xF3\xB3W.AVI",
                                            "Film.txt", "FILM.WEBM"};
    const DirectoryNames index(names);
    struct Case {
        std::string wanted;
        std::string found;
    };
    // Film.avi matches exactly, so it wins over FILM.AVI even though FILM.AVI comes earlier.
    // Non-ASCII bytes must match byte for byte. A wanted name that is only a prefix or an
    // extension of a listed name, or is empty, finds nothing.
    for (const Case& c : std::vector<Case>{
             {"Film.avi", "Film.avi"},
             {"fILM.avi", "FILM.AVI"}, // the first in listing order
             {"FILM.MKV", "Film.mkv"},
             {"\xBF\xF3\xB3w.avi", "\xBF\xF3\xB3W.AVI"}, // only A to Z fold
             {"\x9F\xF3\xB3w.avi", ""},
             {"film.webm", "FILM.WEBM"},
             {"Film.txt", ""}, // only movies are indexed
             {"Film.av", ""},
             {"Film.avi.x", ""},
             {"", ""},
         })
        EXPECT_EQ(index.find(c.wanted), c.found) << c.wanted;
    EXPECT_EQ(DirectoryNames({}).find("Film.avi"), "");
}
