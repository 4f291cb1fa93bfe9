#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The arguments of detect, probe and scan: "-z", with scan "-r" or "--recursive", then the
// names. "--" ends the options: every argument after it is a name, "-x.txt" too. "-" alone is a
// name.
struct ListingArguments {
    bool nulEnded = false; // -z
    bool recursive = false;
    std::vector<std::string> names;
};

// Parses the arguments after `command`; on a usage error returns nothing and sets `problem`.
std::optional<ListingArguments> parseListing(std::string_view command, std::span<char* const> args,
                                             std::string& problem);

// Appends `name` with "\", newline and TAB written "\\", "\n" and "\t": one line whatever it
// holds.
void appendEscapedName(std::string& out, std::string_view name);

// Appends `name` as the last field of a record and ends the record: with `nulEnded` the name as
// it is and a NUL byte, else the name with "\", newline and TAB written "\\", "\n" and "\t" and a
// newline, so that each file is one record either way.
void appendNameField(std::string& out, std::string_view name, bool nulEnded);
