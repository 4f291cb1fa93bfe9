#pragma once

#include "settings/store.h"

#include <optional>
#include <string>
#include <string_view>

namespace trelomat {

// The text of a value in the file: "dword:-1", "sz:/home/ola", "hex:00,00,e0,3f".
std::string encodeValue(const StoredValue& value);

// The value a text stands for; nothing when the text is not a well-formed value of any type.
std::optional<StoredValue> decodeValue(std::string_view text);

// The text without blanks and tabs at either end.
std::string_view trimmed(std::string_view text);

} // namespace trelomat
