#include "core/corrections_reference.h"

namespace {

// While the text contains `pair`, delete the character at `offset` within its first match.
void deleteWhileContains(std::string& s, const std::string& pair, size_t offset) {
    for (size_t at = s.find(pair); at != std::string::npos; at = s.find(pair))
        s.erase(at + offset, 1);
}

const char* const kDigits = "0123456789";

bool oneOf(char c, const char* set) {
    return std::string(set).find(c) != std::string::npos;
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
    deleteWhileContains(s, "| ", 1);
    deleteWhileContains(s, " |", 0);
    deleteWhileContains(s, "  ", 0);
    if (o.interpunkcja && !s.empty()) {
        deleteWhileContains(s, "....", 0);
        deleteWhileContains(s, " ?", 0);
        deleteWhileContains(s, " !", 0);
        deleteWhileContains(s, " ,", 0);
        deleteWhileContains(s, " .", 0);
        for (size_t p = 1; p < s.size(); ++p) { // 1-based, up to the last-but-one of the grown text
            const bool inNumber =
                oneOf(s[p - 1], ",.") && p >= 2 && oneOf(s[p - 2], kDigits) && oneOf(s[p], kDigits);
            if (oneOf(s[p - 1], "!,.?") && !oneOf(s[p], " !,.?|") && !inNumber)
                s.insert(p, 1, ' ');
        }
    }
    if (s.empty())
        return out;
    // The copy scan, 1-based as defined; the text is re-read at every step.
    bool all = false;
    size_t i = 1;
    auto at = [&](size_t k) { return s[k - 1]; };
    while (i <= s.size()) {
        if (o.slesz && at(i) == '/' && (i == 1 || at(i - 1) == '|' || i == s.size())) {
            ++i;
            if (i <= s.size() && at(i) == '/')
                out += ' ';
            continue;
        }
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
            if (!all && !o.slesz)
                out += '/';
            if (at(i + 1) == 'Y')
                all = true;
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
        if (at(i) == '|' && all && !o.slesz && !(i < s.size() && at(i + 1) == '/'))
            out += '/';
        ++i;
    }
    return out;
}
