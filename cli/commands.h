#pragma once

#include "filelist/scan.h"

#include <span>
#include <string>
#include <vector>

// Each command takes the arguments after its name and returns the exit status:
// 0 every file done, 1 some file failed, 2 a usage error.
int runDetect(std::span<char* const> args);
int runProbe(std::span<char* const> args);
int runScan(std::span<char* const> args);
int runConvert(std::span<char* const> args);
int runRestore(std::span<char* const> args);

// Prints the usage text to stderr and returns the usage-error status 2.
int usageError(const std::string& problem);

// Prints "trelomat-cli: PATH: MESSAGE" to stderr.
void reportProblem(const std::string& path, const std::string& message);

// A FILE named on the command line that cannot be read is a failure, not "no subtitle file":
// reports it as one and returns true.
bool reportUnreadable(const std::string& path);

// Reports each "*.txt" file that a folder's walk could not read, as a failure.
void reportUnreadable(const std::vector<trelomat::UnreadableFile>& files);
