#pragma once

#include <span>
#include <string>

// Each command takes the arguments after its name and returns the exit status.
int runDetect(std::span<char* const> args);

// Prints the usage text to stderr and returns the usage-error status 2.
int usageError(const std::string& problem);
