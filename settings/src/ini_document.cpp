/*
 * Parses INI text into sections of Line records, answers lookups, applies edits in place and
 * writes the text back. parse fills the leading unnamed section until the first header. After
 * that, each header opens a new Section that takes the lines below it. set changes or inserts Line
 * records, and serialize joins them again with each line's own end. Section and value names
 * compare without letter case; values() folds names to lowercase only to keep the first occurrence
 * of each.
 */
#include "ini_document.h"

#include "core/ascii_case.h"
#include "value_codec.h"

#include <algorithm>
#include <unordered_set>

namespace trelomat {
namespace {

// Strips only leading blanks and tabs, so a value's text keeps any trailing ones.
std::string_view leftTrimmed(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    return text;
}

// Expects already trimmed text; an empty line counts as a comment, so it never becomes a header or
// a value.
bool isComment(std::string_view line) {
    return line.empty() || line.front() == ';' || line.front() == '#';
}

} // namespace

IniDocument IniDocument::parse(std::string_view bytes) {
    IniDocument document;
    bool first = true;
    while (!bytes.empty()) {
        const size_t end = bytes.find('\n');
        std::string_view text = bytes.substr(0, end);
        // A last line without LF takes the rest: "a\nb" gives lines "a" and "b". Since serialize
        // writes an end after every line, "b" comes back followed by LF.
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        // One CR before the LF (or at the end of the file) is part of the line's end; any other
        // CR belongs to the line, so a rewrite gives back every line it does not own as it was.
        const bool crlf = text.ends_with('\r');
        if (crlf)
            text.remove_suffix(1);
        // Only the first line decides crlf_, the ending given to lines added later.
        if (std::exchange(first, false))
            document.crlf_ = crlf;

        const std::string_view content = trimmed(text);
        // The trimmed line must start with [ and end with ]; "[Main] x" stays an ordinary line.
        if (!isComment(content) && content.front() == '[' && content.back() == ']') {
            // "[ Main ]" names the section "Main".
            const auto name = trimmed(content.substr(1, content.size() - 2));
            document.sections_.push_back(
                Section{std::string(name), Line{std::string(text), {}, crlf}, {}});
            continue;
        }
        const size_t equals = text.find('=');
        const auto name = trimmed(text.substr(0, equals));
        Line line{std::string(text), {}, crlf};
        // Comment lines, blank lines and lines such as "=x" or "x" are kept as text with no name.
        if (!isComment(content) && equals != std::string_view::npos && !name.empty())
            line.name = name;
        // sections_ always starts with the main group, so back() exists even before any header.
        document.sections_.back().lines.push_back(std::move(line));
    }
    return document;
}

std::string IniDocument::serialize() const {
    std::string out;
    const auto append = [&out](const Line& line) {
        out.append(line.text).append(line.crlf ? "\r\n" : "\n");
    };
    for (const auto& section : sections_) {
        // The main group has no header line of its own.
        if (&section != &sections_.front())
            append(section.header);
        for (const auto& line : section.lines)
            append(line);
    }
    return out;
}

IniDocument::Section* IniDocument::find(std::string_view section) {
    const auto it =
        std::ranges::find_if(sections_.begin() + 1, sections_.end(),
                             [&](const Section& s) { return equalIgnoringCase(s.name, section); });
    // An empty name picks the main group. A "[]" header also has an empty name, but it is never
    // found, because the search starts after the main group.
    return section.empty() ? &sections_.front() : it == sections_.end() ? nullptr : &*it;
}

const IniDocument::Section* IniDocument::find(std::string_view section) const {
    // Reuses the non-const lookup, which does not modify the document.
    return const_cast<IniDocument*>(this)->find(section);
}

bool IniDocument::hasSection(std::string_view section) const {
    return find(section) != nullptr;
}

std::vector<std::pair<std::string, std::string>>
IniDocument::values(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> result;
    const Section* s = find(section);
    if (!s)
        return result;
    std::unordered_set<std::string> seen;
    for (const auto& line : s->lines) {
        if (line.name.empty())
            continue;
        std::string folded = line.name;
        std::ranges::transform(folded, folded.begin(), lowerAscii);
        // A later line with the same name in any case is skipped. The text is everything after the
        // first '=' with leading blanks removed, so "k = v " gives "v ".
        if (seen.insert(std::move(folded)).second)
            result.emplace_back(
                line.name, std::string(leftTrimmed(line.text.substr(line.text.find('=') + 1))));
    }
    return result;
}

void IniDocument::set(std::string_view section, std::string_view name, std::string text) {
    Section* s = find(section);
    if (!s) {
        // Appended, since GCC 12 at -O3 warns falsely (-Wrestrict) about "[" + std::string.
        std::string header = "[";
        header.append(section).append("]");
        // A missing section is appended after all others, its header ending like the file's first
        // line.
        s = &sections_.emplace_back(
            Section{std::string(section), Line{std::move(header), {}, crlf_}, {}});
    }
    std::string lineText = std::string(name) + "=" + text;
    // Only the first matching line is replaced, which is also the one values() reports; later
    // duplicates stay as they are.
    const auto it = std::ranges::find_if(
        s->lines, [&](const Line& line) { return equalIgnoringCase(line.name, name); });
    if (it != s->lines.end()) {
        it->text = std::move(lineText); // the line keeps its end
        return;
    }
    // New values go after the last line that is not blank, so blank lines that end a section
    // stay before the next section's header.
    const auto end = std::ranges::find_if(s->lines.rbegin(), s->lines.rend(), [](const Line& l) {
                         return !trimmed(l.text).empty();
                     }).base();
    // With lines "a=1", blank, blank, the new line becomes the second; in a section holding only
    // blank lines it becomes the first.
    s->lines.insert(end, Line{std::move(lineText), std::string(name), crlf_});
}

} // namespace trelomat
