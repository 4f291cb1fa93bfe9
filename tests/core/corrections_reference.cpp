/*
 * Computes the expected corrected text for a line by applying each rule literally, searching the
 * whole text again after every deletion. The stages run in a fixed order: separator and blank
 * clean-up, then optional punctuation fixes that track dotted-word positions in a parallel flag
 * vector, then a 1-based copy scan that drops or rewrites style, colour and slash tags. Each stage
 * reads the text the one before left, so reordering them changes the results.
 */
#include "core/corrections_reference.h"

#include <cstddef>
#include <vector>

namespace {

// While the text contains `pair`, delete the character at `offset` within its first match, and
// the flag of that character when the text carries flags.
void deleteWhileContains(std::string& s, const std::string& pair, size_t offset,
                         std::vector<bool>* flags = nullptr) {
    // Searching from the start after each erase lets a deletion form a new match, e.g. "|||" loses
    // one bar per pass until "|" remains.
    for (size_t at = s.find(pair); at != std::string::npos; at = s.find(pair)) {
        s.erase(at + offset, 1);
        if (flags)
            flags->erase(flags->begin() + static_cast<std::ptrdiff_t>(at + offset));
    }
}

const char* const kDigits = "0123456789";
const char* const kSmall = "abcdefghijklmnopqrstuvwxyz";
const char* const kCapital = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

bool oneOf(char c, const char* set) {
    return std::string(set).find(c) != std::string::npos;
}

// ")", "]", and » ” ’ in Windows-1250 and in UTF-8.
bool closingAt(const std::string& s, size_t p) {
    for (const char* closing :
         {")", "]", "\xBB", "\x94", "\x92", "\xC2\xBB", "\xE2\x80\x9D", "\xE2\x80\x99"})
        if (s.compare(p, std::string(closing).size(), closing) == 0)
            return true;
    return false;
}

} // namespace

std::string referenceCorrections(std::string s, const trelomat::OpcjeKorekty& o) {
    std::string out;
    if (s.empty())
        return out;
    deleteWhileContains(s, "||", 0);
    while (!s.empty() && (s.front() == ' ' || s.front() == '|'))
        s.erase(0, 1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '|'))
        s.pop_back();
    // Offset 1 removes the blank after the bar and offset 0 in the next call the blank before it,
    // so the separator itself always survives.
    deleteWhileContains(s, "| ", 1);
    deleteWhileContains(s, " |", 0);
    deleteWhileContains(s, "  ", 0);
    if (o.interpunkcja && !s.empty()) {
        deleteWhileContains(s, "....", 0);
        // The dots between a letter and a small letter before any blank goes: "m.in.", "film.avi".
        std::vector<bool> inWord(s.size());
        // The first and last positions stay false, since a dot there lacks a neighbour on one
        // side.
        for (size_t p = 1; p + 1 < s.size(); ++p)
            inWord[p] = s[p] == '.' && (oneOf(s[p - 1], kSmall) || oneOf(s[p - 1], kCapital)) &&
                        oneOf(s[p + 1], kSmall);
        // Passing the flags erases them together with the blanks, so each flag keeps pointing at
        // its dot as the text shifts.
        deleteWhileContains(s, " ?", 0, &inWord);
        deleteWhileContains(s, " !", 0, &inWord);
        deleteWhileContains(s, " ,", 0, &inWord);
        deleteWhileContains(s, " .", 0, &inWord);
        for (size_t p = 1; p < s.size(); ++p) { // 1-based, up to the last-but-one of the grown text
            // A "," or "." between two digits gets no blank, e.g. "3.14" at p = 2 reads '.', '3'
            // and '1'.
            const bool inNumber =
                oneOf(s[p - 1], ",.") && p >= 2 && oneOf(s[p - 2], kDigits) && oneOf(s[p], kDigits);
            const bool closingQuote =
                oneOf(s[p], "\"'") &&
                (p + 1 == s.size() || oneOf(s[p + 1], " |!,.?\"'") || closingAt(s, p + 1));
            if (oneOf(s[p - 1], "!,.?") && !oneOf(s[p], " !,.?|") && !inNumber && !inWord[p - 1] &&
                !closingAt(s, p) && !closingQuote) {
                s.insert(p, 1, ' ');
                // The flag vector grows at the same place so its indices stay aligned with the
                // longer text.
                inWord.insert(inWord.begin() + static_cast<std::ptrdiff_t>(p), false);
            }
        }
    }
    if (s.empty())
        return out;
    // The copy scan, 1-based as defined; the text is re-read at every step.
    bool all = false;
    size_t i = 1;
    auto at = [&](size_t k) { return s[k - 1]; };
    while (i <= s.size()) {
        // A second slash right after a dropped one yields a blank: "//Ala" gives " /Ala".
        if (o.slesz && at(i) == '/' && (i == 1 || at(i - 1) == '|' || i == s.size())) {
            ++i;
            if (i <= s.size() && at(i) == '/')
                out += ' ';
            continue;
        }
        // Requiring i + 3 below the size also keeps the reads at(i + 1) to at(i + 3) below inside
        // the text.
        if (at(i) == '{' && i + 3 >= s.size()) {
            out += '{';
            ++i;
            continue;
        }
        const bool hasClose = s.find('}', i) != std::string::npos;
        if (o.zamiana && at(i) == '{' && oneOf(at(i + 1), "Yy") && at(i + 2) == ':' &&
            oneOf(at(i + 3), "Ii") && (i == 1 || at(i - 1) == '|' || s.size() == i + 4)) {
            if (!hasClose) {
                out += s.substr(i - 1);
                break;
            }
            // Once a capital Y tag has set all, the separators already emit the slash, so a later
            // tag adds none.
            if (!all && !o.slesz)
                out += '/';
            if (at(i + 1) == 'Y')
                all = true;
            // find gives the 0-based index of '}', and adding 2 yields the 1-based position after
            // it: in "{y:i}Ala" the brace sits at 4, so i becomes 6, the 'A'.
            i = s.find('}', i) + 2;
            if (i <= s.size() && at(i) == '/')
                s.erase(i - 1, 1);
            continue;
        }
        if ((o.kroj && at(i) == '{' && oneOf(at(i + 1), "Yy") && at(i + 2) == ':') ||
            (o.kolory && at(i) == '{' && oneOf(at(i + 1), "Cc") && at(i + 2) == ':')) {
            if (!hasClose) {
                out += s.substr(i - 1);
                break;
            }
            i = s.find('}', i) + 2;
            continue;
        }
        out += at(i);
        // Under all, every separator is followed by a slash unless one already comes next in the
        // text.
        if (at(i) == '|' && all && !o.slesz && !(i < s.size() && at(i + 1) == '/'))
            out += '/';
        ++i;
    }
    return out;
}
