#pragma once

#include "core/conversion_run.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// What the command line of convert asks for.
struct ConvertRequest {
    trelomat::OpcjeKonwersji opcje;
    bool recursive = false;
    std::vector<std::string> paths;
};

// The index in DomyslneFps of a rate written as on the window's list, trailing zeros allowed:
// "25", "25.000" and "29.970" are known, "25.5" and "025" are not.
std::optional<int> fpsIndex(std::string_view rate);

// Parses the arguments after "convert"; on a usage error returns nothing and sets `problem`.
std::optional<ConvertRequest> parseConvert(std::span<char* const> args, std::string& problem);
