#pragma once

namespace trelomat {

// Digits as file contents and file names write them: only 0 to 9, whatever the locale.
constexpr bool isAsciiDigit(char c) {
    return c >= '0' && c <= '9';
}

// The value of a hexadecimal digit in either letter case; -1 for any other byte.
constexpr int hexDigitValue(char c) {
    if (isAsciiDigit(c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace trelomat
