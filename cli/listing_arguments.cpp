/*
 * Parses the options shared by detect, probe and scan, and writes each name as the last field of
 * an output record, either escaped onto one line or ended with NUL.
 */
#include "listing_arguments.h"

std::optional<ListingArguments> parseListing(std::string_view command, std::span<char* const> args,
                                             std::string& problem) {
    ListingArguments parsed;
    bool optionsEnd = false;
    for (const char* argument : args) {
        const std::string_view arg = argument;
        // Unlike convert, no option here takes a value, and -r is refused for detect and probe.
        if (optionsEnd || arg.empty() || arg[0] != '-' || arg == "-")
            parsed.names.emplace_back(arg);
        else if (arg == "--")
            optionsEnd = true;
        else if (arg == "-z")
            parsed.nulEnded = true;
        else if (command == "scan" && (arg == "-r" || arg == "--recursive"))
            parsed.recursive = true;
        else {
            problem = "unknown option '" + std::string(arg) + "' of " + std::string(command) +
                      " (put \"--\" before a name that starts with \"-\")";
            return std::nullopt;
        }
    }
    return parsed;
}

// The backslash itself is doubled so the escapes stay unambiguous: a newline becomes "\n", while a
// name holding a backslash and an n becomes "\\n".
void appendEscapedName(std::string& out, std::string_view name) {
    for (const char c : name) {
        if (c == '\\')
            out += "\\\\";
        else if (c == '\n')
            out += "\\n";
        else if (c == '\t')
            out += "\\t";
        else
            out += c;
    }
}

void appendNameField(std::string& out, std::string_view name, bool nulEnded) {
    if (nulEnded) {
        out.append(name);
        out.push_back('\0');
        return;
    }
    appendEscapedName(out, name);
    out.push_back('\n');
}
