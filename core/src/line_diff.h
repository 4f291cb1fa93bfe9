#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace trelomat {

// A unified diff between any two lists of lines, for files that are not rewrites of each other
// line by line: one hunk from the first line that differs to the last one, with three lines of
// context. Empty when the lists are equal; `changedLines` gets the larger of the numbers of lines
// removed and added.
std::string wholeDiff(std::string_view name, const std::vector<std::string_view>& before,
                      const std::vector<std::string_view>& after, std::size_t& changedLines);

// Builds a unified diff, with three lines of context, between a file and a rewrite of it that
// maps each old line to at most one new line in the same order. Such a diff needs no search
// for a longest common subsequence: it is written in one pass as the lines come, holding only
// the current hunk.
class LineDiff {
public:
    // `name` goes into both header lines.
    explicit LineDiff(std::string_view name);

    // The next old line stays as it is.
    void keep(std::string_view line);
    // The next old line is removed, and `replacement` takes its place unless it is null.
    void change(std::string_view line, const std::string* replacement);

    // The diff; empty when no line changed.
    std::string finish();
    std::size_t changedLines() const { return changedLines_; }

private:
    void openHunk();
    void closeHunk();
    void flushChange();
    void appendContext(std::string_view line);

    std::string name_;
    std::string diff_;
    std::string hunk_;    // the open hunk's lines
    std::string removed_; // the current run of changed lines: the old ones
    std::string added_;   // and the new ones
    bool open_ = false;
    std::size_t oldLine_ = 0; // old lines before the next one
    std::size_t newLine_ = 0; // new lines before the next one
    std::size_t oldStart_ = 0, oldCount_ = 0, newStart_ = 0, newCount_ = 0;
    std::deque<std::string> recent_; // the last kept lines, up to the context's length
    std::size_t kept_ = 0;           // lines kept since the last change
    std::size_t changedLines_ = 0;
};

} // namespace trelomat
