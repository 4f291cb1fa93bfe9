/*
 * Builds unified diffs in a form patch can read, in two ways. wholeDiff compares two complete
 * lists of lines and emits one hunk covering everything between their common start and common end.
 * LineDiff is fed the old lines in order: keep for an unchanged line, change for a line removed
 * and possibly replaced, then finish. It groups the changes into hunks with three lines of
 * context, joins changes that lie close together and writes each hunk's header only once its
 * counts are known.
 */
#include "line_diff.h"

#include <algorithm>

namespace trelomat {

namespace {

constexpr std::size_t kContext = 3;

// A hunk's range: "5" for one line, "5,3" for three; no lines give the line before them.
std::string range(std::size_t start, std::size_t count) {
    // A one-line range omits the count.
    if (count == 1)
        return std::to_string(start);
    // An empty range names the line before it: range(5, 0) gives "4,0", and range(5, 3) gives
    // "5,3".
    return std::to_string(count == 0 ? start - 1 : start) + "," + std::to_string(count);
}

// A name as patch reads it: as it is, or in C quotes, as diff writes it, when a blank or
// another byte would end it early or bend the header line.
std::string headerName(std::string_view name) {
    bool plain = true;
    // Blanks, control bytes, quotes, backslashes and DEL force quoting; bytes from 0x80 up stay as
    // they are.
    for (const char c : name)
        if (static_cast<unsigned char>(c) <= 0x20 || c == '"' || c == '\\' || c == 0x7f)
            plain = false;
    if (plain)
        return std::string(name);
    std::string quoted = "\"";
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            quoted += '\\';
            quoted += c;
        } else if (c == '\t') {
            quoted += "\\t";
        } else if (c == '\n') {
            quoted += "\\n";
        } else if (byte < 0x20 || byte == 0x7f) {
            // Other control bytes become three octal digits: 0x1B gives "\033".
            quoted += '\\';
            quoted += static_cast<char>('0' + (byte >> 6));
            quoted += static_cast<char>('0' + ((byte >> 3) & 7));
            quoted += static_cast<char>('0' + (byte & 7));
        } else {
            quoted += c;
        }
    }
    return quoted + "\"";
}

void appendLine(std::string& text, char mark, std::string_view line) {
    text += mark;
    text.append(line);
    text += '\n';
}

} // namespace

std::string wholeDiff(std::string_view name, const std::vector<std::string_view>& before,
                      const std::vector<std::string_view>& after, std::size_t& changedLines) {
    std::size_t head = 0;
    while (head < before.size() && head < after.size() && before[head] == after[head])
        ++head;
    std::size_t tail = 0;
    // tail is bounded by what head left, so the two never overlap: for before [a,b,a] and after
    // [a,a], head is 1 and tail at most 1.
    while (tail < before.size() - head && tail < after.size() - head &&
           before[before.size() - 1 - tail] == after[after.size() - 1 - tail])
        ++tail;
    const std::size_t removed = before.size() - head - tail;
    const std::size_t added = after.size() - head - tail;
    // The larger side counts: 2 lines removed and 3 added give 3.
    changedLines = std::max(removed, added);
    if (removed == 0 && added == 0)
        return {};
    // Up to kContext lines of leading context, fewer near the start of the file.
    const std::size_t first = head - std::min(head, kContext);
    const std::size_t trailing = std::min(tail, kContext);
    const std::size_t context = head - first + trailing;
    std::string diff = "--- " + headerName(name) + "\n+++ " + headerName(name) + "\n";
    // Worked example: head 5, removed 2, added 1, tail 10 give first 2 and context 6, so the
    // header is "@@ -3,8 +3,7 @@".
    diff += "@@ -" + range(first + 1, removed + context) + " +" +
            range(first + 1, added + context) + " @@\n";
    for (std::size_t i = first; i < head; ++i)
        appendLine(diff, ' ', before[i]);
    // All removed lines come before all added lines.
    for (std::size_t i = head; i < head + removed; ++i)
        appendLine(diff, '-', before[i]);
    for (std::size_t i = head; i < head + added; ++i)
        appendLine(diff, '+', after[i]);
    // The trailing context is taken from before; the tail matched, so after holds the same lines
    // there.
    for (std::size_t i = head + removed; i < head + removed + trailing; ++i)
        appendLine(diff, ' ', before[i]);
    return diff;
}

LineDiff::LineDiff(std::string_view name) : name_(headerName(name)) {}

void LineDiff::keep(std::string_view line) {
    // A pending change is flushed first, so its '-' and '+' lines come ahead of this context line.
    flushChange();
    // In an open hunk, only the first three kept lines after a change go in at once as trailing
    // context; later ones wait in recent_ in case another change follows.
    if (open_ && kept_ < kContext)
        appendContext(line);
    ++kept_;
    recent_.emplace_back(line);
    // recent_ keeps the last three kept lines, ready as leading context for a new hunk.
    if (recent_.size() > kContext)
        recent_.pop_front();
    ++oldLine_;
    ++newLine_;
}

void LineDiff::change(std::string_view line, const std::string* replacement) {
    // Changes further apart than twice the context get hunks of their own.
    if (open_ && kept_ > 2 * kContext)
        closeHunk();
    if (!open_) {
        openHunk();
    } else if (kept_ > kContext) {
        // The kept lines past the first hunk's trailing context join the two changes.
        for (std::size_t i = recent_.size() - (kept_ - kContext); i < recent_.size(); ++i)
            appendContext(recent_[i]);
    }
    kept_ = 0;
    recent_.clear();
    // Removed and added lines are buffered apart, so a run of changes prints every '-' line before
    // every '+' line.
    appendLine(removed_, '-', line);
    ++oldCount_;
    ++oldLine_;
    // A null replacement deletes the line with nothing in its place.
    if (replacement) {
        appendLine(added_, '+', *replacement);
        ++newCount_;
        ++newLine_;
    }
    ++changedLines_;
}

std::string LineDiff::finish() {
    flushChange();
    if (open_)
        closeHunk();
    // With no change at all the result is empty, headers included.
    if (diff_.empty())
        return {};
    return "--- " + name_ + "\n+++ " + name_ + "\n" + diff_;
}

void LineDiff::openHunk() {
    open_ = true;
    // The hunk starts at its first context line: oldLine_ 10 with three recent lines gives 8.
    oldStart_ = oldLine_ - recent_.size() + 1;
    newStart_ = newLine_ - recent_.size() + 1;
    // The counts are reset before the leading context goes in, since appendContext raises both.
    oldCount_ = newCount_ = 0;
    hunk_.clear();
    for (const std::string& line : recent_)
        appendContext(line);
}

void LineDiff::closeHunk() {
    // The header is written on closing because only then are the counts known.
    diff_ += "@@ -" + range(oldStart_, oldCount_) + " +" + range(newStart_, newCount_) + " @@\n";
    diff_ += hunk_;
    open_ = false;
}

void LineDiff::flushChange() {
    hunk_ += removed_;
    hunk_ += added_;
    removed_.clear();
    added_.clear();
}

void LineDiff::appendContext(std::string_view line) {
    appendLine(hunk_, ' ', line);
    // A context line counts on both the old and the new side.
    ++oldCount_;
    ++newCount_;
}

} // namespace trelomat
