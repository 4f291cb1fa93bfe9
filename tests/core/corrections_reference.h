#pragma once

#include "core/corrections.h"

#include <string>

// The corrections written rule by rule exactly as they are defined ("while the text contains
// X, delete ..."), slow but plain; the fast implementation must agree with it on every text.
std::string referenceCorrections(std::string text, const trelomat::OpcjeKorekty& options);
