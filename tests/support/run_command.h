#pragma once

#include <string>
#include <vector>

namespace testing_support {

struct CommandResult {
    int status = -1; // exit status, or -1 when the process did not exit normally
    std::string out;
    std::string err;
};

// Runs a program with arguments (bytes, no shell) and collects its output.
CommandResult runCommand(const std::string& program, const std::vector<std::string>& args);

} // namespace testing_support
