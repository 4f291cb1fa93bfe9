/*
 * Checks how errorBoxText finishes a message for the error box. A full stop is added only when the
 * last character sorts after '.': '?', letters, digits and even a final UTF-8 byte get one, while
 * ')', a quote, '!' and '.' do not. A known 'I/O error N' also gains the system's name for N in
 * parentheses.
 */
#include "core/error_text.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

using trelomat::errorBoxText;

TEST(ErrorText, FullStopOnlyAfterCharactersThatSortAfterIt) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Failed to get data for 'kolory'", "Failed to get data for 'kolory'"},
        {"Cannot open file (brak)", "Cannot open file (brak)"},
        {"Disk full", "Disk full."},
        {"I/O error 32", "I/O error 32 (Broken pipe)."},
        {"I/O error 20", "I/O error 20 (Not a directory)."},
        {"I/O error 9999", "I/O error 9999."}, // a number the system does not know
        {"I/O error 20x", "I/O error 20x."},
        {"Already stopped.", "Already stopped."},
        {"Really?", "Really?."},
        {"Done!", "Done!"},
        {"", ""},
        {"Zażółć gęślą jaźń", "Zażółć gęślą jaźń."},
    };
    for (const auto& [message, shown] : cases)
        EXPECT_EQ(errorBoxText(message), shown) << message;
}
