#include "core/corrections.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace trelomat {

// The corrections are defined as "while the text contains X, delete the first ...". Each such
// rule only ever deletes one kind of byte from a run, so its fixed point is reached in one pass.
// The separator and punctuation stages each read the text left to right and write a byte as
// soon as they know it stays, so they are fused into one pass; the tag scan must see the text's
// end and a tag's "}" before it can decide, so it reads the result of that pass.

namespace {

// What the separator and punctuation stages make of a byte.
enum Kind : unsigned char { kPlain, kBlank, kBar, kDot, kMark };

constexpr auto kKinds = [] {
    std::array<Kind, 256> kinds{};
    kinds[' '] = kBlank;
    kinds['|'] = kBar;
    kinds['.'] = kDot;
    kinds['!'] = kinds[','] = kinds['?'] = kMark;
    return kinds;
}();

Kind kindOf(char c) {
    return kKinds[static_cast<unsigned char>(c)];
}

bool isMark(char c) {
    return c == '!' || c == ',' || c == '.' || c == '?';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

bool isLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// What a byte after a mark may make of the blank that would go in between.
enum Follower : unsigned char { kWord, kDigit, kSmall, kClosing, kLead, kQuote };

// ")", "]" and » ” ’ in Windows-1250 (0xBB, 0x94, 0x92) close; UTF-8's C2 BB, E2 80 9D and
// E2 80 99 start with a lead byte. The text is never decoded, so 0xBB counts in every file, even
// where ISO-8859-2 reads it as "ť".
constexpr auto kFollowers = [] {
    std::array<Follower, 256> followers{};
    for (char c = '0'; c <= '9'; ++c)
        followers[static_cast<unsigned char>(c)] = kDigit;
    for (char c = 'a'; c <= 'z'; ++c)
        followers[static_cast<unsigned char>(c)] = kSmall;
    for (const unsigned char c : {')', ']', '\xBB', '\x94', '\x92'})
        followers[c] = kClosing;
    followers[0xC2] = followers[0xE2] = kLead;
    followers['"'] = followers['\''] = kQuote;
    return followers;
}();

// Whether a closing bracket or quote starts at `at`.
bool closesAt(std::string_view text, size_t at) {
    switch (kFollowers[static_cast<unsigned char>(text[at])]) {
    case kClosing:
        return true;
    case kLead:
        return text.substr(at, 2) == "\xC2\xBB" || text.substr(at, 3) == "\xE2\x80\x9D" ||
               text.substr(at, 3) == "\xE2\x80\x99";
    default:
        return false;
    }
}

// Whether a blank goes in between a mark and the byte at `at`, which is no blank, bar or mark.
// `before` is the byte before the mark (0 for none); `joined` tells that nothing stood between
// the two before the blanks in front of marks went.
bool blankAfterMark(char before, char mark, bool joined, std::string_view text, size_t at) {
    switch (kFollowers[static_cast<unsigned char>(text[at])]) {
    case kWord:
        return true;
    case kDigit: // a number: "1,5", "12.30"
        return !((mark == ',' || mark == '.') && isDigit(before));
    case kSmall: // an abbreviation, address or file name: "m.in.", "www.trelomat.pl", "film.avi"
        return !(mark == '.' && joined && isLetter(before));
    case kClosing:
        return false;
    case kLead:
        return !closesAt(text, at);
    case kQuote: {
        // A quote closes what it follows when nothing but a word's end comes after it: «"Idź."».
        const size_t after = at + 1;
        return !(after == text.size() || kindOf(text[after]) != kPlain ||
                 kFollowers[static_cast<unsigned char>(text[after])] == kQuote ||
                 closesAt(text, after));
    }
    }
    return true;
}

// Separators: runs of "|" become one; leading and trailing blanks and bars go; blanks after a
// "|" go (which may leave a new "||"), then blanks before a "|"; runs of blanks become one.
// Punctuation, when `punctuation` is set: runs of four or more dots become three; blanks before
// "?", "!", ",", "." go; a blank goes in after a mark followed by anything but a blank, mark or
// bar, except inside a number or a dotted word and before a closing bracket or quote.
// Writes the result from `out`, which has room for twice the text, and returns its end.
template <bool punctuation> char* tidy(std::string_view in, char* const out) {
    size_t first = 0;
    size_t last = in.size();
    while (first < last && (in[first] == ' ' || in[first] == '|'))
        ++first;
    while (last > first && (in[last - 1] == ' ' || in[last - 1] == '|'))
        --last;
    const std::string_view text = in.substr(0, last);
    char* o = out;
    bool joined = false;   // the last mark written stood right after the byte before it
    bool blank = false;    // a blank waits for the next byte that is neither a blank nor a bar
    bool afterBar = false; // the last byte kept is a bar: the blanks after it go
    size_t dots = 0;       // the dots written in a row
    for (size_t i = first; i < last; ++i) {
        const char c = in[i];
        const Kind kind = kindOf(c);
        if (kind == kBar) {
            // Never true at `first`, which is no bar.
            if (in[i - 1] == '|')
                continue;
            *o++ = '|';
            blank = false;
            afterBar = true;
            dots = 0;
            continue;
        }
        if (kind == kBlank) {
            blank = !afterBar;
            continue;
        }
        afterBar = false;
        const bool blankBefore = blank;
        if (blank) {
            blank = false;
            dots = 0;
            if (!punctuation || kind == kPlain)
                *o++ = ' ';
        }
        if (punctuation && kind != kPlain) {
            if (kind == kDot) {
                if (dots++ >= 3)
                    continue;
            } else {
                dots = 0;
            }
            *o++ = c;
            joined = !blankBefore;
            continue;
        }
        dots = 0;
        if (punctuation && o > out && isMark(o[-1]) &&
            blankAfterMark(o - out >= 2 ? o[-2] : '\0', o[-1], joined, text, i))
            *o++ = ' ';
        *o++ = c;
        // The bytes that follow up to the next blank, bar or mark stay as they are.
        while (i + 1 < last &&
               (punctuation ? kindOf(in[i + 1]) == kPlain : in[i + 1] != ' ' && in[i + 1] != '|'))
            *o++ = in[++i];
    }
    return o;
}

bool isY(char c) {
    return c == 'Y' || c == 'y';
}
bool isC(char c) {
    return c == 'C' || c == 'c';
}
bool isI(char c) {
    return c == 'I' || c == 'i';
}

// The tag scan: drops or rewrites "/" markers and style and colour tags. Writes the result from
// `out`, which has room for twice the text, and returns its end.
char* copyScan(std::string_view text, const OpcjeKorekty& options, char* out) {
    const size_t n = text.size();
    bool allItalic = false;
    size_t i = 0; // zero-based position
    // A "/" that rule 3 drops right after an italic tag is skipped here; positions after it
    // are unaffected because no rule looks back across a tag.
    while (i < n) {
        const char c = text[i];
        if (options.slesz && c == '/' && (i == 0 || text[i - 1] == '|' || i + 1 == n)) {
            ++i;
            if (i < n && text[i] == '/')
                *out++ = ' ';
            continue;
        }
        if (c == '{') {
            if (i + 4 >= n) { // fewer than five characters from "{" to the end
                *out++ = '{';
                ++i;
                continue;
            }
            const bool styleTag = isY(text[i + 1]) && text[i + 2] == ':';
            const bool colourTag = isC(text[i + 1]) && text[i + 2] == ':';
            const bool italicHere = options.zamiana && styleTag && isI(text[i + 3]) &&
                                    (i == 0 || text[i - 1] == '|' || n == i + 5);
            const bool removed =
                italicHere || (options.kroj && styleTag) || (options.kolory && colourTag);
            if (removed) {
                const size_t close = text.find('}', i + 1);
                if (close == std::string_view::npos) {
                    // An unterminated tag: the rest of the text is kept as it stands.
                    std::memcpy(out, text.data() + i, n - i);
                    return out + (n - i);
                }
                if (italicHere) {
                    if (!allItalic && !options.slesz)
                        *out++ = '/';
                    if (text[i + 1] == 'Y')
                        allItalic = true;
                }
                i = close + 1;
                if (italicHere && i < n && text[i] == '/')
                    ++i;
                continue;
            }
        }
        *out++ = c;
        if (c == '|' && allItalic && !options.slesz && !(i + 1 < n && text[i + 1] == '/'))
            *out++ = '/'; // at most one "/" more per byte
        ++i;
        // The bytes that follow up to the next "/", "{" or "|" stay as they are.
        while (i < n && text[i] != '/' && text[i] != '{' && text[i] != '|')
            *out++ = text[i++];
    }
    return out;
}

// A scratch buffer that only ever grows, with room for `most` bytes: no zero-filling per line.
char* room(std::string& buffer, size_t most) {
    if (buffer.size() < most)
        buffer.resize(std::max(most, 2 * buffer.size()));
    return buffer.data();
}

} // namespace

void PoprawTekstLinii(std::string_view lineText, const OpcjeKorekty& options, std::string& out) {
    if (lineText.empty())
        return;
    thread_local std::string tidied;
    thread_local std::string scanned;
    char* const start = room(tidied, 2 * lineText.size());
    char* const end =
        options.interpunkcja ? tidy<true>(lineText, start) : tidy<false>(lineText, start);
    std::string_view text(start, static_cast<size_t>(end - start));
    // Only the tag scan acts on "{" and "/", and the pass before it neither adds nor removes one.
    if (!text.empty() && (std::memchr(lineText.data(), '{', lineText.size()) ||
                          (options.slesz && std::memchr(lineText.data(), '/', lineText.size())))) {
        char* const buffer = room(scanned, 2 * text.size());
        text = {buffer, static_cast<size_t>(copyScan(text, options, buffer) - buffer)};
    }
    out.append(text);
}

} // namespace trelomat
