#include "core/detection.h"

#include <fcntl.h>

namespace trelomat {

namespace {

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// Reads the first up to three characters of the first line (CRs are never part of a line).
std::string firstCharacters(FileSystem& fs, int fd) {
    std::string head;
    char buffer[64];
    for (;;) {
        const ssize_t n = fs.read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return head; // the end, or a read failure: what was read so far is the line
        for (ssize_t i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (c == '\n')
                return head;
            if (c == '\r')
                continue;
            head.push_back(c);
            if (head.size() == 3)
                return head;
        }
    }
}

} // namespace

std::string_view wynikDlaPierwszejLinii(std::string_view line) {
    if (line.size() < 3)
        return {};
    const char c1 = line[0], c2 = line[1], c3 = line[2];
    if (c1 == '{' && isDigit(c2) && (isDigit(c3) || c3 == '}'))
        return kWynikMDVD;
    if (c1 == '[' && isDigit(c2) && (isDigit(c3) || c3 == ']'))
        return kWynikMPL2;
    if (isDigit(c1) && ((isDigit(c2) && c3 == ':') || (c2 == ':' && isDigit(c3))))
        return kWynikTMP;
    return {};
}

std::string Czynapisy(const std::string& path, FileSystem& fs) {
    // Only regular files are opened: a FIFO or device could block or have side effects.
    struct stat info {};
    if (fs.stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    FileHandle file(fs, fs.open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY));
    if (!file || fs.fstat(file.get(), &info) != 0 || !S_ISREG(info.st_mode))
        return {};
    return std::string(wynikDlaPierwszejLinii(firstCharacters(fs, file.get())));
}

} // namespace trelomat
