#pragma once

#include <string>

// The usage text that follows a usage error's "trelomat-cli: PROBLEM" line.
std::string usageText();
