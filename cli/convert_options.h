#pragma once

#include "core/conversion_run.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the command line of convert asks for.
struct ConvertRequest {
    trelomat::RunOptions options;
    bool recursive = false;
    bool dryRun = false; // print what would change as a unified diff, change nothing
    std::vector<std::string> paths;
};

// The default rate written as on the window's list, trailing zeros allowed: "25", "25.000" and
// "29.970" are known, "25.5" and "025" are not.
std::optional<trelomat::Fps> rateFromText(std::string_view rate);

// The rates --fps takes, as the usage text lists them: "12, 14.998, ..., 29.97 or 30".
std::string rateChoices();

// The names --to takes, joined by `separator` and the last two by `lastSeparator`:
// targetChoices("|", "|") gives "mdvd|mpl2".
std::string targetChoices(std::string_view separator, std::string_view lastSeparator);

// Parses the arguments after "convert"; on a usage error returns nothing and sets `problem`.
std::optional<ConvertRequest> parseConvert(std::span<char* const> args, std::string& problem);
