#include "core/corrections.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace trelomat {

// The corrections are defined as "while the text contains X, delete the first ...". Each such
// rule only ever deletes one kind of byte from a run, so its fixed point is reached in one pass;
// every stage below is a single left-to-right pass that gives exactly the defined result.

namespace {

bool isMark(char c) {
    return c == '!' || c == ',' || c == '.' || c == '?';
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether a blank goes in after the mark at `at`: not before a blank, mark or bar, and not
// inside a number such as "1,5" or "12.30".
bool blankAfterMark(const char* text, size_t at, char next) {
    if (next == ' ' || next == '|' || isMark(next))
        return false;
    return !(isDigit(next) && (text[at] == ',' || text[at] == '.') && at > 0 &&
             isDigit(text[at - 1]));
}

// Writes a stage's output into a scratch buffer that only ever grows, room made beforehand for
// the most the stage can write: no capacity check per byte and no zero-filling per line.
class Appender {
public:
    Appender(std::string& buffer, size_t most) {
        if (buffer.size() < most)
            buffer.resize(std::max(most, 2 * buffer.size()));
        start_ = next_ = buffer.data();
    }
    void push_back(char c) { *next_++ = c; }
    void append(std::string_view bytes) {
        std::memcpy(next_, bytes.data(), bytes.size());
        next_ += bytes.size();
    }
    void append(size_t count, char c) {
        // Mostly no byte or one: a loop beats calling memset.
        for (; count > 0; --count)
            *next_++ = c;
    }
    bool empty() const { return next_ == start_; }
    char back() const { return next_[-1]; }
    std::string_view written() const { return {start_, static_cast<size_t>(next_ - start_)}; }

private:
    char* start_;
    char* next_;
};

// Stage 1: runs of "|" become one; leading and trailing blanks and bars go; blanks after a "|"
// go (which may leave a new "||"), then blanks before a "|"; runs of blanks become one.
std::string_view cleanUpSeparators(std::string_view in, std::string& buffer) {
    Appender out(buffer, in.size());
    size_t first = 0;
    size_t last = in.size();
    while (first < last && (in[first] == ' ' || in[first] == '|'))
        ++first;
    while (last > first && (in[last - 1] == ' ' || in[last - 1] == '|'))
        --last;
    // Collapsing "||" before trimming or after it gives the same text: trimming only removes
    // whole runs at the ends.
    size_t pendingBlanks = 0;
    for (size_t i = first; i < last; ++i) {
        const char c = in[i];
        if (c == '|') {
            if (i > first && in[i - 1] == '|')
                continue;
            pendingBlanks = 0; // blanks before a bar go
            out.push_back('|');
        } else if (c == ' ') {
            if (!out.empty() && out.back() == '|' && pendingBlanks == 0)
                continue; // blanks after a bar go
            ++pendingBlanks;
        } else {
            if (pendingBlanks > 0)
                out.push_back(' '); // a run of blanks becomes one
            pendingBlanks = 0;
            out.push_back(c);
        }
    }
    return out.written();
}

// Stage 2: runs of four or more dots become three; blanks before "?", "!", ",", "." go; a blank
// goes in after a mark followed by anything but a blank, mark or bar, except between a digit,
// a "," or "." and a digit.
std::string_view fixPunctuation(std::string_view in, std::string& buffer) {
    // The removals only shorten the text; the room beyond is for at most one blank per byte.
    Appender removed(buffer, 2 * in.size());
    size_t dots = 0;
    size_t pendingBlanks = 0;
    for (const char c : in) {
        if (c == '.') {
            if (dots++ >= 3)
                continue;
        } else {
            dots = 0;
        }
        if (c == ' ') {
            ++pendingBlanks;
            continue;
        }
        if (!isMark(c))
            removed.append(pendingBlanks, ' ');
        pendingBlanks = 0;
        removed.push_back(c);
    }
    removed.append(pendingBlanks, ' ');

    // Space insertion, in place from the back so each byte moves once.
    char* const out = buffer.data();
    const size_t oldSize = removed.written().size();
    size_t inserts = 0;
    for (size_t i = 0; i + 1 < oldSize; ++i) {
        if (isMark(out[i]) && blankAfterMark(out, i, out[i + 1]))
            ++inserts;
    }
    const size_t newSize = oldSize + inserts;
    size_t write = newSize;
    // The byte before a mark is read where it stands: nothing has moved below position i yet.
    for (size_t i = oldSize; i-- > 0;) {
        const char c = out[i];
        if (i + 1 < oldSize) {
            const char next = out[i + 1 + inserts];
            if (isMark(c) && blankAfterMark(out, i, next)) {
                out[--write] = ' ';
                --inserts;
            }
        }
        out[--write] = c;
    }
    return {out, newSize};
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

// Stage 3: the copy scan that drops or rewrites "/" markers and style and colour tags.
std::string_view copyScan(std::string_view text, const OpcjeKorekty& opcje, std::string& buffer) {
    const size_t n = text.size();
    // At most one "/" more per byte: after a "|" of an all-italic text.
    Appender out(buffer, 2 * n);
    bool allItalic = false;
    size_t i = 0; // zero-based position
    // A "/" that rule 3 drops right after an italic tag is skipped here; positions after it
    // are unaffected because no rule looks back across a tag.
    while (i < n) {
        const char c = text[i];
        if (opcje.slesz && c == '/' && (i == 0 || text[i - 1] == '|' || i + 1 == n)) {
            ++i;
            if (i < n && text[i] == '/')
                out.push_back(' ');
            continue;
        }
        if (c == '{') {
            if (i + 4 >= n) { // fewer than five characters from "{" to the end
                out.push_back('{');
                ++i;
                continue;
            }
            const bool styleTag = isY(text[i + 1]) && text[i + 2] == ':';
            const bool colourTag = isC(text[i + 1]) && text[i + 2] == ':';
            const bool italicHere = opcje.zamiana && styleTag && isI(text[i + 3]) &&
                                    (i == 0 || text[i - 1] == '|' || n == i + 5);
            const bool removed =
                italicHere || (opcje.kroj && styleTag) || (opcje.kolory && colourTag);
            if (removed) {
                const size_t close = text.find('}', i + 1);
                if (close == std::string_view::npos) {
                    // An unterminated tag: the rest of the text is kept as it stands.
                    out.append(text.substr(i));
                    return out.written();
                }
                if (italicHere) {
                    if (!allItalic && !opcje.slesz)
                        out.push_back('/');
                    if (text[i + 1] == 'Y')
                        allItalic = true;
                }
                i = close + 1;
                if (italicHere && i < n && text[i] == '/')
                    ++i;
                continue;
            }
        }
        out.push_back(c);
        if (c == '|' && allItalic && !opcje.slesz && !(i + 1 < n && text[i + 1] == '/'))
            out.push_back('/');
        ++i;
    }
    return out.written();
}

// The bytes that some stage may act on.
constexpr auto kSpecial = [] {
    std::array<bool, 256> special{};
    for (const char c : std::string_view(" |{/!,.?"))
        special[static_cast<unsigned char>(c)] = true;
    return special;
}();

// The stages that would change a text; most lines of a real file need none, and a line with a
// tag or a misplaced mark mostly needs one. Stage 1 acts on a blank or bar at either end, "||",
// "| ", " |" or two blanks; stage 2 on "....", a blank before a mark or a mark glued to the next
// word; stage 3 on a tag or, when markers go, a "/". Neither earlier stage adds or removes a
// "{" or "/", so the need of stage 3 holds for the text it gets.
struct Stages {
    bool cleanUp = false;
    bool punctuation = false;
    bool scan = false;
};

Stages stagesToRun(std::string_view text, const OpcjeKorekty& opcje) {
    const size_t n = text.size();
    Stages stages;
    stages.cleanUp = text[0] == ' ' || text[0] == '|' || text[n - 1] == ' ' || text[n - 1] == '|';
    for (size_t i = 0; i < n; ++i) {
        const char c = text[i];
        if (!kSpecial[static_cast<unsigned char>(c)])
            continue;
        const bool last = i + 1 == n;
        const char next = last ? '\0' : text[i + 1];
        switch (c) {
        case '{':
            stages.scan = true;
            break;
        case '/':
            stages.scan |= opcje.slesz;
            break;
        case '|':
            stages.cleanUp |= next == '|' || next == ' ';
            break;
        case ' ':
            stages.cleanUp |= next == ' ' || next == '|';
            stages.punctuation |= isMark(next);
            break;
        default: // a mark
            if (last)
                break;
            stages.punctuation |=
                blankAfterMark(text.data(), i, next) ||
                (c == '.' && i + 3 < n && next == '.' && text[i + 2] == '.' && text[i + 3] == '.');
        }
        // Once every stage is known to run, the rest of the text cannot change that.
        if (stages.cleanUp && stages.scan && (stages.punctuation || !opcje.interpunkcja))
            break;
    }
    stages.punctuation &= opcje.interpunkcja;
    return stages;
}

} // namespace

void PoprawTekstLinii(std::string_view tekst, const OpcjeKorekty& opcje, std::string& wyjscie) {
    if (tekst.empty())
        return;
    // A stage whose input it would leave as it is gets skipped.
    const Stages stages = stagesToRun(tekst, opcje);
    thread_local std::string cleaned;
    thread_local std::string punctuated;
    thread_local std::string scanned;
    std::string_view text = tekst;
    if (stages.cleanUp)
        text = cleanUpSeparators(text, cleaned);
    // Stage 1 may leave work for stage 2.
    if (opcje.interpunkcja && !text.empty() && (stages.cleanUp || stages.punctuation))
        text = fixPunctuation(text, punctuated);
    if (stages.scan)
        text = copyScan(text, opcje, scanned);
    wyjscie.append(text);
}

} // namespace trelomat
